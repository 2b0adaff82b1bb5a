/*
 * A preview dialog over its own copy of the document: a toolbar drives a PageView for paging, zoom
 * and search, and its buttons print, export or change the page set-up. The view owns the current
 * page and zoom; its signals update the page box and zoom label, while the box and buttons call
 * back into the view. One QPrinter made in the constructor keeps the chosen printer and page
 * layout between printing and page set-up. m_hitPage and m_hitItem carry the last search hit so
 * repeated findNext calls walk through the hits in order.
 */
#include "reporting/PreviewDialog.h"

#include "common/Modal.h"
#include "platform/Platform.h"
#include "reporting/PageView.h"
#include "reporting/Render.h"
#include "reporting/Reporting.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace reporting {

namespace {

// Flat, text-only tool buttons; the tooltip falls back to the label.
QToolButton *button(QWidget *parent, const QString &name, const QString &text, const QString &tip = QString())
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip.isEmpty() ? text : tip);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// These follow the two fit entries in the zoom box, so box index i maps to kZooms[i - 2].
const double kZooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};

} // namespace

PreviewDialog::PreviewDialog(Document doc, QString defaultPdfName, QString defaultCsvName, QWidget *parent)
    : QDialog(parent), m_doc(std::move(doc)), m_pdfName(std::move(defaultPdfName)),
      m_csvName(std::move(defaultCsvName)), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("fPreview"));
    setWindowTitle(QStringLiteral("Pratinjau - ") + m_doc.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto *bar = new QHBoxLayout;
    auto *btnPrint = button(this, QStringLiteral("btnCetak"), QStringLiteral("Cetak"));
    auto *btnPdf = button(this, QStringLiteral("btnPdf"), QStringLiteral("Ekspor PDF"));
    auto *btnCsv = button(this, QStringLiteral("btnCsv"), QStringLiteral("Ekspor CSV"));
    auto *btnSetup = button(this, QStringLiteral("btnPengaturanHalaman"), QStringLiteral("Pengaturan Halaman"));
    auto *btnFirst = button(this, QStringLiteral("btnHalamanPertama"), QStringLiteral("|<"), QStringLiteral("Halaman pertama"));
    auto *btnPrev = button(this, QStringLiteral("btnHalamanSebelum"), QStringLiteral("<"), QStringLiteral("Halaman sebelumnya"));
    auto *btnNext = button(this, QStringLiteral("btnHalamanBerikut"), QStringLiteral(">"), QStringLiteral("Halaman berikutnya"));
    auto *btnLast = button(this, QStringLiteral("btnHalamanTerakhir"), QStringLiteral(">|"), QStringLiteral("Halaman terakhir"));
    auto *btnZoomOut = button(this, QStringLiteral("btnPerkecil"), QStringLiteral("-"), QStringLiteral("Perkecil"));
    auto *btnZoomIn = button(this, QStringLiteral("btnPerbesar"), QStringLiteral("+"), QStringLiteral("Perbesar"));
    auto *btnFind = button(this, QStringLiteral("btnCari"), QStringLiteral("Cari"));
    auto *btnClose = new QPushButton(QStringLiteral("Tutup"), this);
    btnClose->setObjectName(QStringLiteral("btnTutup"));
    // Enter belongs to the search and page boxes; Esc and "Tutup" close
    btnClose->setAutoDefault(false);

    m_page = new QSpinBox(this);
    m_page->setObjectName(QStringLiteral("edHalaman"));
    // The spin box needs a valid range even for a document without pages, hence at least 1.
    m_page->setRange(1, std::max(1, m_doc.pageCount()));
    m_pageCount = new QLabel(QStringLiteral("dari %1").arg(m_doc.pageCount()), this);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cbZoom"));
    m_zoom->addItem(QStringLiteral("Lebar halaman"));
    m_zoom->addItem(QStringLiteral("Satu halaman"));
    for (double z : kZooms)
        m_zoom->addItem(QStringLiteral("%1 %").arg(qRound(z * 100)));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edCari"));
    m_search->setPlaceholderText(QStringLiteral("Cari teks"));
    m_search->setClearButtonEnabled(true);
    // room for a full name with its titles
    m_search->setMinimumWidth(m_search->fontMetrics().horizontalAdvance(
        QStringLiteral("Dr. Hj. Nur Aisyah Rahmawati Kusumaningrum, S.Kep., M.Kes.")));

    for (QWidget *w : std::initializer_list<QWidget *>{btnPrint, btnPdf, btnCsv, btnSetup})
        bar->addWidget(w);
    bar->addSpacing(12);
    for (QWidget *w : std::initializer_list<QWidget *>{btnFirst, btnPrev, m_page, m_pageCount, btnNext, btnLast})
        bar->addWidget(w);
    bar->addSpacing(12);
    for (QWidget *w : std::initializer_list<QWidget *>{btnZoomOut, m_zoom, btnZoomIn})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(m_search, 1);
    bar->addWidget(btnFind);
    bar->addSpacing(12);
    bar->addWidget(btnClose);

    // printing and page set-up start on the report's own paper, in millimetres
    if (!m_doc.pages.empty())
        m_printer->setPageLayout(pageLayout(m_doc.pages.front()));

    m_view = new PageView(m_doc, this);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addLayout(bar);
    main->addWidget(m_view, 1);
    resize(1100, 760);

    connect(btnPrint, &QToolButton::clicked, this, &PreviewDialog::print);
    connect(btnPdf, &QToolButton::clicked, this, &PreviewDialog::savePdf);
    connect(btnCsv, &QToolButton::clicked, this, &PreviewDialog::saveCsv);
    connect(btnSetup, &QToolButton::clicked, this, &PreviewDialog::pageSetup);
    connect(btnFirst, &QToolButton::clicked, this, [this] { m_view->showPage(0); });
    connect(btnPrev, &QToolButton::clicked, this, [this] { m_view->showPage(m_view->currentPage() - 1); });
    connect(btnNext, &QToolButton::clicked, this, [this] { m_view->showPage(m_view->currentPage() + 1); });
    connect(btnLast, &QToolButton::clicked, this, [this] { m_view->showPage(m_doc.pageCount() - 1); });
    // Each step scales the current zoom by 1.25, so four steps out from 100 % reach about 41 %.
    connect(btnZoomIn, &QToolButton::clicked, this, [this] { m_view->setZoom(m_view->zoom() * 1.25); });
    connect(btnZoomOut, &QToolButton::clicked, this, [this] { m_view->setZoom(m_view->zoom() / 1.25); });
    connect(btnFind, &QToolButton::clicked, this, [this] { findNext(m_search->text()); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { findNext(m_search->text()); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The view counts pages from 0 and the box from 1, hence -1 here and +1 in pageChanged.
    connect(m_page, &QSpinBox::editingFinished, this, [this] { m_view->showPage(m_page->value() - 1); });
    connect(m_zoom, &QComboBox::activated, this, &PreviewDialog::zoomChosen);
    connect(m_view, &PageView::currentPageChanged, this, &PreviewDialog::pageChanged);
    // While a fixed-percent entry is selected, its text follows the view's actual zoom; the two
    // fit entries keep their names.
    connect(m_view, &PageView::zoomChanged, this, [this](double z) {
        if (m_zoom->currentIndex() > 1)
            m_zoom->setItemText(m_zoom->currentIndex(), QStringLiteral("%1 %").arg(qRound(z * 100)));
    });
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, m_search, [this] { m_search->setFocus(); m_search->selectAll(); });
    m_view->setFocus();
}

PreviewDialog::~PreviewDialog() = default;

void PreviewDialog::zoomChosen(int index)
{
    if (index == 0)
        m_view->setFit(PageView::Fit::Width);
    else if (index == 1)
        m_view->setFit(PageView::Fit::Page);
    else
        m_view->setZoom(kZooms[index - 2]);
}

void PreviewDialog::pageChanged(int page)
{
    // The blocker keeps the spin box from signalling while it follows the view.
    const QSignalBlocker block(m_page);
    m_page->setValue(page + 1);
}

void PreviewDialog::print()
{
    QPrintDialog dlg(m_printer.get(), this);
    dlg.setWindowTitle(QStringLiteral("Cetak"));
    dlg.setMinMax(1, std::max(1, m_doc.pageCount()));
    if (showModal(dlg) != QDialog::Accepted)
        return;
    BusyCursor busy;
    // A page range prints a copy holding only those pages, from clamped to at least 1 and to to at
    // most the page count: with 10 pages a range of 3 to 12 copies indices 2 to 9.
    if (m_printer->printRange() == QPrinter::PageRange && m_printer->fromPage() > 0) {
        Document part = m_doc;
        const int from = std::max(1, m_printer->fromPage()), to = std::min(m_doc.pageCount(), m_printer->toPage());
        part.pages.assign(m_doc.pages.begin() + (from - 1), m_doc.pages.begin() + std::max(from, to));
        printDocument(part, *m_printer, m_fitToPrinter);
        return;
    }
    printDocument(m_doc, *m_printer, m_fitToPrinter);
}

void PreviewDialog::pageSetup()
{
    QPageSetupDialog dlg(m_printer.get(), this);
    dlg.setWindowTitle(QStringLiteral("Pengaturan Halaman"));
    if (showModal(dlg) == QDialog::Accepted)
        m_fitToPrinter = true;   // from now on pages are fitted to the chosen paper
}

// Shared by both exports: an empty path means the save dialog was cancelled, and the platform is
// told of the file only when the write function returns true.
void PreviewDialog::saveAs(const QString &title, const QString &filter, const QString &suffix, const QString &name,
                           bool (*write)(const Document &, const QString &, QWidget *))
{
    FileDialogSpec spec;
    spec.title = title;
    spec.filters = QStringList{filter};
    spec.defaultSuffix = suffix;
    spec.fileName = name;
    const QString path = platform().saveFile(spec, this);
    if (!path.isEmpty() && write(m_doc, path, this))
        platform().fileSaved(path, this);
}

void PreviewDialog::savePdf()
{
    saveAs(QStringLiteral("Ekspor ke PDF"), QStringLiteral("File PDF|*.pdf"), QStringLiteral("pdf"), m_pdfName, exportPdf);
}

void PreviewDialog::saveCsv()
{
    saveAs(QStringLiteral("Ekspor ke CSV"), QStringLiteral("File CSV|*.csv"), QStringLiteral("csv"), m_csvName, exportCsv);
}

// Returns true on a hit, which the view highlights and which becomes the starting point of the
// next call.
bool PreviewDialog::findNext(const QString &text)
{
    const int pages = m_doc.pageCount();
    if (text.isEmpty() || pages == 0)
        return false;
    // from the item after the last hit, round the whole report once
    int page = m_hitItem < 0 ? m_view->currentPage() : m_hitPage;
    // With no previous hit m_hitItem is -1, so the search starts at item 0 of the current page.
    int item = m_hitItem + 1;
    // pages + 1 passes revisit the starting page from item 0, catching the items before the start:
    // with 3 pages, starting on page 1 at item 5, the passes are page 1 from 5, pages 2 and 0,
    // then page 1 from 0.
    for (int step = 0; step <= pages; ++step) {
        const Page &pg = m_doc.pages[static_cast<size_t>(page)];
        const auto &items = pg.items;
        for (int i = item; i < static_cast<int>(items.size()); ++i) {
            // Only text items count, compared case-insensitively with the page's value for the
            // item.
            if (items[static_cast<size_t>(i)].isText()
                && pg.valueOf(items[static_cast<size_t>(i)]).contains(text, Qt::CaseInsensitive)) {
                m_hitPage = page;
                m_hitItem = i;
                m_view->highlight(page, i);
                return true;
            }
        }
        page = (page + 1) % pages;
        item = 0;
    }
    // After a full round without a hit the state resets, so the next search begins again at the
    // current page.
    m_hitItem = -1;
    m_view->highlight(-1, -1);
    platform().inform(QStringLiteral("Teks \"%1\" tidak ditemukan.").arg(text), this);
    return false;
}

} // namespace reporting
