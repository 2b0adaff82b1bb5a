#pragma once
// The report preview: page navigation, zoom, search, page set-up, print,
// export to PDF and CSV.
#include "reporting/PageModel.h"

#include <QDialog>
#include <QPrinter>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace reporting {

class PageView;

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    PreviewDialog(Document doc, QString defaultPdfName, QString defaultCsvName, QWidget *parent = nullptr);
    ~PreviewDialog() override;

    const Document &document() const { return m_doc; }
    PageView *view() const { return m_view; }
    QPrinter *printer() const { return m_printer.get(); }
    QLineEdit *searchBox() const { return m_search; }
    // the item of the last match (page, item), -1 when none
    int hitPage() const { return m_hitItem < 0 ? -1 : m_hitPage; }
    int hitItem() const { return m_hitItem; }

    void print();
    void pageSetup();
    void savePdf();
    void saveCsv();
    // finds the next item holding the text (case ignored), after the last hit
    bool findNext(const QString &text);

private:
    void saveAs(const QString &title, const QString &filter, const QString &suffix, const QString &name,
                bool (*write)(const Document &, const QString &, QWidget *));
    void zoomChosen(int index);
    void pageChanged(int page);

    Document m_doc;
    QString m_pdfName;
    QString m_csvName;
    PageView *m_view = nullptr;
    QSpinBox *m_page = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoom = nullptr;
    QLineEdit *m_search = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    bool m_fitToPrinter = false;
    int m_hitPage = 0;
    int m_hitItem = -1;
};

} // namespace reporting
