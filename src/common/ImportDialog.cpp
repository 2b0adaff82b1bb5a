/*
 * Builds the shared import dialog and runs it from start to finish. runImport finds the kind, asks
 * for a file and shows the dialog modally. It then calls load, which reads the first worksheet
 * into m_sheet and the grid, layoutGrid, which retitles the grid for the kind, and finally exec.
 * importData runs from the button: it checks the cells in m_sheet, encodes them as JSON and sends
 * one call. m_sheet is the state load fills and importData reads, while the grid only displays.
 * Without a prior load, importData finds no rows and refuses.
 */
#include "common/ImportDialog.h"

#include "common/DataGrid.h"
#include "common/ImportRows.h"
#include "common/Responsive.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"
#include "spreadsheet/SheetReader.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfImportData::TfImportData(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fImportData"));
    auto *outer = new QVBoxLayout(this);
    auto *summary = new QGroupBox(QStringLiteral("[ Summary ]"), this);
    auto *sl = new QHBoxLayout(summary);
    lbJumlah = new QLabel(QStringLiteral("Jumlah Data"), summary);
    lbJumlah->setObjectName(QStringLiteral("lbJumlah"));
    btImport = new QPushButton(QStringLiteral("Import Data"), summary);
    btImport->setObjectName(QStringLiteral("btImport"));
    // Without this, pressing Enter while the button has focus would start the import.
    btImport->setAutoDefault(false);
    sl->addWidget(lbJumlah, 1);
    sl->addWidget(btImport);
    outer->addWidget(summary);

    auto *data = new QGroupBox(QStringLiteral("[ Data siap import ]"), this);
    auto *dl = new QVBoxLayout(data);
    sgImport = new DataGrid(data);
    sgImport->setObjectName(QStringLiteral("sgImport"));
    dl->addWidget(sgImport);
    outer->addWidget(data, 1);

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    outer->addWidget(Gauge1);

    connect(btImport, &QPushButton::clicked, this, [this] { importData(); });
}

int TfImportData::load(const QString &file, int columns)
{
    // Written by the reading task and read by the progress lambda, hence atomic.
    std::atomic<int> rowsRead{0};
    sheet::ReadOptions o;
    o.maxColumns = columns;
    o.rowsRead = &rowsRead;
    // A range of 0..0 makes QProgressBar show a busy indicator instead of a percentage.
    Gauge1->setRange(0, 0);   // the number of rows is known only at the end
    runResponsive([&] { m_sheet = sheet::readFirstSheet(file, o); },
                  [&] { lbJumlah->setText(QStringLiteral("Membaca file ... %1 baris").arg(rowsRead.load())); });
    // An empty file is not refused here; it yields 0 rows. For example, an 18-column kind given a
    // file with 15 used columns throws with 15 and 18 in the message.
    if (m_sheet.rowCount() > 0 && m_sheet.usedColumnCount() < columns)
        throw sheet::SheetError(QStringLiteral("File hanya memiliki %1 kolom, sedangkan import ini membutuhkan %2 kolom.")
                                    .arg(m_sheet.usedColumnCount())
                                    .arg(columns));
    const int n = m_sheet.rowCount();
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(std::max(0, n - 1)));
    // Row 0 holds the file's headers, so data starts at row 1 and there are n-1 data rows; the
    // file headers title the grid only until layoutGrid replaces them.
    for (int r = 1; r < n; ++r) {
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << m_sheet.text(r, c);
        rows.push_back(std::move(row));
    }
    QStringList head;
    for (int c = 0; c < columns; ++c)
        head << m_sheet.text(0, c);
    sgImport->gridModel()->reset(columns, head, std::move(rows), 0);
    sgImport->setColumnWidth(0, 120);
    // std::max keeps an empty sheet at 0 rather than -1.
    lbJumlah->setText(QStringLiteral("Jumlah data : ") + QString::number(std::max(0, n - 1)));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    m_loaded = true;
    // Returns n with the header row included, which is why runImport treats rows <= 1 as empty.
    return n;
}

// Copies the rows out and resets the model with the kind's column count and headers. hiddenColumns
// are 1-based, hence c + 1: the job-class kinds hide {1, 2, 3, 4}, giving grid columns 0 to 3 a
// width of 0.
void TfImportData::layoutGrid(const ImportKind &kind)
{
    GridModel *m = sgImport->gridModel();
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(m->rowCount()));
    for (int r = 0; r < m->rowCount(); ++r)
        rows.push_back(m->row(r));
    m->reset(kind.columns, kind.headers, std::move(rows), kind.fixedColumns);
    for (int c = 0; c < kind.columns; ++c) {
        if (kind.hiddenColumns.contains(c + 1))
            sgImport->setColumnWidth(c, 0);
        else
            sgImport->autoSizeCol(c);
    }
}

bool TfImportData::importData()
{
    // m_busy stays set across encoding and sending, so a click arriving meanwhile returns false
    // instead of starting a second send.
    if (m_busy)
        return false;
    const ImportKind *kind = importKind(pemanggil);
    // Counts data rows only, excluding header row 0.
    const int n = std::max(0, m_sheet.rowCount() - 1);
    if (n == 0) {
        platform().message(MsgKind::Error, QStringLiteral("Tidak ada data yang bisa di-Import!"), this);
        return false;
    }
    if (!kind)
        return false;
    // A refusal shows its text and returns before anything is sent, so the dialog stays open with
    // its rows.
    const QString refused = importrows::checkCells(m_sheet, *kind);
    if (!refused.isEmpty()) {
        platform().warn(refused, this);
        return false;
    }
    if (kind->countBox)
        platform().message(MsgKind::Plain, QStringLiteral("Total data akan diproses : ") + QString::number(n), this);

    m_busy = true;
    Gauge1->setRange(0, n);
    Gauge1->setValue(0);
    std::atomic<int> done{0};
    QByteArray json;
    // toJson stores the row index r, which runs 1..n and matches the 0..n range set above, so the
    // bar ends full.
    runResponsive([&] { json = importrows::toJson(m_sheet, kind->columns, &done, kind->unsentColumns); },
                  [&] { Gauge1->setValue(done.load()); });
    Params p{{kind->keyParam, key ? key() : QString()},
             {QStringLiteral("var_data"), QString::fromUtf8(json)},
             {QStringLiteral("var_nip_admin"), login().nipLogin}};
    // Only the job-class kinds set jenisJabatan; the other kinds send neither parameter.
    if (!kind->jenisJabatan.isEmpty())
        p << qMakePair(QStringLiteral("var_jenis_jabatan"), kind->jenisJabatan)
          << qMakePair(QStringLiteral("var_jenis_asn"), kind->jenisAsn);
    // The data is already copied into p as a QString, so the bytes can be released before the
    // possibly long call.
    json.clear();
    Gauge1->setRange(0, 0);   // the server is storing the rows
    const bool ok = call::run([&](call::Op &op) { runResponsive([&] { op.exec(kind->call, p); }); },
                              {call::Wording::standard(), this, {}});
    // Cleared on both outcomes; the bar shows n on success and 0 on failure.
    m_busy = false;
    Gauge1->setRange(0, n);
    Gauge1->setValue(ok ? n : 0);
    if (!ok)
        return false;
    platform().inform(kind->successText, this);
    // The calling screen refreshes before the dialog closes.
    if (refresh)
        refresh();
    accept();
    return true;
}

FileDialogSpec importFileDialog(ImportDialogFile which)
{
    FileDialogSpec spec;
    spec.title = QStringLiteral("Import Data Gaji ( pilih file export dari aplikasi gaji taspen)");
    // Master lists xlsx before xls and the other dialog lists xls first; both then get the ODS
    // entry.
    if (which == ImportDialogFile::Master)
        spec.filters = {QStringLiteral("File Spreadsheet TPP XLSX|*.xlsx"), QStringLiteral("File Spreadsheet TPP XLS|*.xls")};
    else
        spec.filters = {QStringLiteral("File Gaji Export Taspen XLS|*.xls"), QStringLiteral("File Gaji Export Taspen XLSX|*.xlsx")};
    spec.filters << QStringLiteral("File Spreadsheet ODS|*.ods");
    spec.selectedFilter = 1;
    return spec;
}

bool runImport(const QString &pemanggil, const ImportCaller &caller)
{
    const ImportKind *kind = importKind(pemanggil);
    if (!kind)
        return false;
    // Trimmed, so an empty result is treated as a cancelled dialog.
    const QString file = platform().openFile(importFileDialog(kind->fileDialog), caller.screen).trimmed();
    if (file.isEmpty())
        return false;

    TfImportData dlg(caller.screen);
    dlg.pemanggil = pemanggil;
    dlg.setWindowTitle(caller.caption);
    dlg.key = caller.key;
    dlg.refresh = caller.refresh;
    // A fixed width with a height of 450 when the kind gives one; otherwise the calling screen's
    // size.
    if (kind->dialogWidth > 0)
        dlg.resize(kind->dialogWidth, 450);
    else if (caller.screen)
        dlg.resize(caller.screen->size());
    // shown (modal) while the file is read, so that the progress is seen
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    int rows = 0;
    try {
        rows = dlg.load(file, kind->columns);
    } catch (const sheet::SheetError &e) {
        // Hidden before the message; the dialog itself is destroyed when the function returns.
        dlg.hide();
        platform().message(MsgKind::Error, e.message(), caller.screen);
        return false;
    }
    if (caller.RowCountX)
        *caller.RowCountX = rows;
    // Only a warning; the dialog is still laid out and shown.
    if (kind->warnEmpty && rows <= 1)
        platform().warn(QStringLiteral("Tidak ada data yang bisa diimport!"), caller.screen);
    dlg.layoutGrid(*kind);
    dlg.exec();
    return true;
}
