#include "common/Inputs.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace inputs {

namespace {

class KeyFilter : public QObject {
public:
    KeyFilter(QObject *parent, std::function<bool(QKeyEvent *)> swallow) : QObject(parent), m_swallow(std::move(swallow)) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && m_swallow(static_cast<QKeyEvent *>(e)))
            return true;
        return QObject::eventFilter(o, e);
    }

private:
    std::function<bool(QKeyEvent *)> m_swallow;
};

void addFilter(QWidget *w, std::function<bool(QKeyEvent *)> swallow)
{
    w->installEventFilter(new KeyFilter(w, std::move(swallow)));
}

} // namespace

void digitsOnly(QLineEdit *box, int maxLength)
{
    box->setMaxLength(maxLength);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
}

void allowTyped(QLineEdit *box, const QString &allowed, bool backspace)
{
    addFilter(box, [allowed, backspace](QKeyEvent *k) {
        if (k->key() == Qt::Key_Backspace)
            return !backspace;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape)
            return false;
        const QString t = k->text();
        if (t.isEmpty())
            return false;
        for (QChar c : t)
            if (!allowed.contains(c))
                return true;
        return false;
    });
}

void onEnter(QWidget *widget, std::function<void()> action)
{
    addFilter(widget, [action = std::move(action)](QKeyEvent *k) {
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            return false;
        action();
        return true;
    });
}

QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

} // namespace inputs
