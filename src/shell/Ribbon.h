#pragma once
// The ribbon of the main window: one tab with the application title, panes
// with captions, large buttons with icons. Built from the ribbon table. The
// panes scroll sideways where the window is narrower than they are.
#include <QHash>
#include <QWidget>

class QFrame;
class QLabel;
class QScrollArea;
class QToolButton;

class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget *parent = nullptr);

    void setTabCaption(const QString &caption);
    QString tabCaption() const;
    QToolButton *button(const QString &caption) const { return m_buttons.value(caption); }
    QFrame *pane(const QString &name) const { return m_panes.value(name); }
    void setPaneVisible(const QString &name, bool visible);
    bool isPaneShown(const QString &name) const;
    // captions of the entries currently shown (pane and entry visible), in order
    QStringList visibleEntries() const;

    // the panes' area; it scrolls sideways when the window is narrower
    QScrollArea *paneArea() const { return m_scroll; }

signals:
    void entryClicked(const QString &caption);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void fitHeight();

    QLabel *m_tab;
    QScrollArea *m_scroll;
    QFrame *m_body;
    QHash<QString, QFrame *> m_panes;
    QHash<QString, QToolButton *> m_buttons;
};
