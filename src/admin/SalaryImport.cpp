/*
 * Imports a payroll spreadsheet into the salary data of TfmGaji. load reads the first sheet under
 * runResponsive, shows it in the preview and maps each of the 20 field names to the column whose
 * header matches it. mapping keeps one column index per field, -1 when unmapped, and showMapping
 * mirrors it in the mapping grid. importData requires the statement and a complete mapping. It
 * then builds the rows with mappedRows, checks them against salaryKind, turns them into JSON and
 * stores them with a single gaji_import call. On success it refreshes the list and its summary.
 */
#include "admin/SalaryImport.h"

#include "admin/SalaryScreen.h"
#include "common/DataGrid.h"
#include "common/ImportDialog.h"
#include "common/ImportKinds.h"
#include "common/ImportRows.h"
#include "common/Inputs.h"
#include "common/Responsive.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"
#include "spreadsheet/SheetReader.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every failure message of importData starts with this text, whether the client refused the rows
// or the server did.
const QString kFailed = QStringLiteral("Gagal melakukan Insert & Update DATA!");

// How the client checks each mapped field: the NIP must be a text cell, the
// counts and amounts numbers; the server checks every value again.
ImportKind salaryKind()
{
    // columns, headers and the 20 characters of rules line up position by position with the 20
    // names of fieldNames; adding or moving a field means changing all three together.
    ImportKind k;
    k.columns = 20;
    k.headers = TfmGaji_Import::fieldNames();
    k.rules = QStringLiteral("-n--dddddddddddddddd");
    return k;
}

// "3/1/2025" (month/day/year, as the payroll writes it, with or without a
// time) or a date cell's "2025-03-01": the date as "yyyy-mm-dd"; anything
// else as it is, for the server to refuse with its row.
QString salaryDate(const QString &text, sheet::CellKind kind)
{
    // Only the part before the first space is parsed, so a time after the date is dropped.
    const QString t = text.trimmed().section(QLatin1Char(' '), 0, 0);
    // A cell already typed as a date keeps only its first 10 characters.
    if (kind == sheet::CellKind::Date)
        return t.left(10);
    // "M/d/yyyy" accepts one- or two-digit month and day, and the result is reformatted with zero
    // padding.
    const QDate mdy = QDate::fromString(t, QStringLiteral("M/d/yyyy"));
    if (mdy.isValid())
        return mdy.toString(QStringLiteral("yyyy-MM-dd"));
    // The untrimmed original text is returned, so the server sees exactly what the cell held.
    return text;
}

} // namespace

const QStringList &TfmGaji_Import::fieldNames()
{
    // This order is the order of mapping, of the columns built by mappedRows and of salaryKind's
    // rules. mappedRows treats index 0 (tglgaji) and index 2 (nama) specially.
    static const QStringList names = {"tglgaji", "nip",    "nama",   "kdpangkat", "gapok",   "jistri", "janak",
                                      "tjistri", "tjanak", "tjeselon", "tjfungsi", "tjumum", "tjberas", "tjkk",
                                      "tjkm",    "tbulat", "kotor",  "tjaskes",   "ppajak",  "bersih"};
    return names;
}

TfmGaji_Import::TfmGaji_Import(TfmGaji *list) : QDialog(list), m_list(list)
{
    setObjectName(QStringLiteral("fmGaji_Import"));
    setWindowTitle(QStringLiteral("Import Data Gaji ASN (file *.xlsx)"));
    auto *outer = new QVBoxLayout(this);
    auto *fileRow = new QHBoxLayout;
    btnPilihFile = inputs::button(this, QStringLiteral("btnPilihFile"), QStringLiteral("Pilih File"));
    edFile = new QLineEdit(this);
    edFile->setObjectName(QStringLiteral("edFile"));
    edFile->setReadOnly(true);
    edKeterangan = new QLineEdit(this);
    edKeterangan->setObjectName(QStringLiteral("edKeterangan"));
    edKeterangan->setReadOnly(true);
    edKeterangan->setMaximumWidth(200);
    fileRow->addWidget(btnPilihFile);
    fileRow->addWidget(edFile, 1);
    fileRow->addWidget(new QLabel(QStringLiteral("Keterangan"), this));
    fileRow->addWidget(edKeterangan);
    outer->addLayout(fileRow);

    auto *middle = new QHBoxLayout;
    auto *mapBox = new QGroupBox(QStringLiteral("[ Mapping Index Kolom ]"), this);
    auto *ml = new QVBoxLayout(mapBox);
    sgMapping = new DataGrid(mapBox);
    sgMapping->setObjectName(QStringLiteral("sgMapping"));
    ml->addWidget(sgMapping);
    mapBox->setMaximumWidth(260);
    auto *previewBox = new QGroupBox(QStringLiteral("[ Preview Data ]"), this);
    auto *pl = new QVBoxLayout(previewBox);
    sgPreview = new DataGrid(previewBox);
    sgPreview->setObjectName(QStringLiteral("sgPreview"));
    pl->addWidget(sgPreview);
    middle->addWidget(mapBox);
    middle->addWidget(previewBox, 1);
    outer->addLayout(middle, 1);

    chkPernyataan = new QCheckBox(QStringLiteral("Saya menyatakan bahwa data yang diimport sudah sesuai dan sama dengan data "
                                                 "keluaran dari database gaji (aplikasi gaji Taspen)"), this);
    chkPernyataan->setObjectName(QStringLiteral("chkPernyataan"));
    outer->addWidget(chkPernyataan);
    auto *bottom = new QHBoxLayout;
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    btnImport = inputs::button(this, QStringLiteral("btnImport"), QStringLiteral("Import Data"));
    bottom->addWidget(Gauge1, 1);
    bottom->addWidget(btnImport);
    outer->addLayout(bottom);

    // Every field starts unmapped, so importData refuses until a loaded file supplies all 20
    // headers.
    for (int i = 0; i < fieldNames().size(); ++i)
        mapping << -1;
    showMapping();
    // Until a file is loaded, the preview shows an empty two-column placeholder.
    sgPreview->gridModel()->reset(2, {QString(), QString()}, {QStringList{QString(), QString()}}, 1);
    connect(btnPilihFile, &QPushButton::clicked, this, &TfmGaji_Import::pilihFile);
    connect(btnImport, &QPushButton::clicked, this, &TfmGaji_Import::importData);

    // The dialog takes 70% of the size of the list's parent, or of the list itself when it has no
    // parent.
    const QWidget *main = list->parentWidget() ? list->parentWidget() : list;
    resize(qRound(main->width() * 0.7), qRound(main->height() * 0.7));
}

void TfmGaji_Import::showMapping()
{
    std::vector<QStringList> rows;
    // "No." is 1-based, while "Index" is the 0-based preview column, left blank when the field is
    // unmapped.
    for (int i = 0; i < fieldNames().size(); ++i)
        rows.push_back({QString::number(i + 1), fieldNames()[i], mapping[i] < 0 ? QString() : QString::number(mapping[i])});
    sgMapping->gridModel()->reset(3, {QStringLiteral("No."), QStringLiteral("Nama Kolom"), QStringLiteral("Index")},
                                  std::move(rows), 1);
    for (int c = 0; c < 3; ++c)
        sgMapping->autoSizeCol(c);
}

void TfmGaji_Import::pilihFile()
{
    // A cancelled or blank selection leaves the current file, preview and mapping untouched.
    const QString file = platform().openFile(importFileDialog(ImportDialogFile::Taspen), this).trimmed();
    if (!file.isEmpty())
        load(file);
}

bool TfmGaji_Import::load(const QString &file)
{
    // The file name is shown before reading, so it is visible while the read runs and after a
    // failed read.
    edFile->setText(file);
    std::atomic<int> rowsRead{0};
    sheet::ReadOptions o;
    o.rowsRead = &rowsRead;
    // A 0..0 range turns the bar into a busy indicator, since the total number of rows is not
    // known while reading.
    Gauge1->setRange(0, 0);
    sheet::SheetData data;
    try {
        // The reader counts rows into rowsRead as it goes, and the second callback shows that
        // count in edKeterangan.
        runResponsive([&] { data = sheet::readFirstSheet(file, o); },
                      [&] { edKeterangan->setText(QStringLiteral("Membaca file ... %1 baris").arg(rowsRead.load())); });
    } catch (const sheet::SheetError &e) {
        Gauge1->setRange(0, 100);
        edKeterangan->clear();
        platform().message(MsgKind::Error, e.message(), this);
        return false;
    }
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    // m_sheet is replaced only after a successful read, so a failed read leaves the previous
    // file's data in place.
    m_sheet = std::move(data);
    const int rows = m_sheet.rowCount();
    const int cols = m_sheet.columnCount();
    // the used range's first row is the preview's header row
    QStringList head;
    for (int c = 0; c < cols; ++c)
        head << m_sheet.text(0, c);
    std::vector<QStringList> body;
    // qMax keeps the reserve count at zero for an empty sheet, where rows - 1 would be negative.
    body.reserve(static_cast<size_t>(qMax(0, rows - 1)));
    for (int r = 1; r < rows; ++r) {
        QStringList row;
        row.reserve(cols);
        for (int c = 0; c < cols; ++c)
            row << m_sheet.text(r, c);
        body.push_back(std::move(row));
    }
    // At least one column is kept, so a sheet with no columns still gives the grid a valid shape.
    sgPreview->gridModel()->reset(qMax(cols, 1), head, std::move(body), 1);
    for (int c = 0; c < cols; ++c)
        sgPreview->autoSizeCol(c);
    // Both counts include the header row.
    edKeterangan->setText(QStringLiteral("Row : %1 , Col : %2").arg(rows).arg(cols));
    // each field takes the column whose header is its name, whatever the
    // case and the blanks around it ("NIP", " Tglgaji "); the last such
    // column wins
    for (int i = 0; i < fieldNames().size(); ++i) {
        // Each field is reset first, so a field missing from the new file does not keep its column
        // from the previous file. For example, a header " NIP " trimmed and compared without case
        // matches "nip".
        mapping[i] = -1;
        for (int c = 0; c < cols; ++c)
            if (head[c].trimmed().compare(fieldNames()[i], Qt::CaseInsensitive) == 0)
                mapping[i] = c;
    }
    showMapping();
    return true;
}

sheet::SheetData TfmGaji_Import::mappedRows() const
{
    // Row 0 of the result holds the field names, and rows 1 to n-1 mirror the sheet's data rows.
    // Every mapping entry must be 0 or more, which importData checks before calling this.
    const int n = m_sheet.rowCount();
    const int fields = static_cast<int>(fieldNames().size());
    if (n == 0)
        return {};
    sheet::SheetData out(n, fields, fields, m_sheet.firstRow(), 1);
    out.setFileName(m_sheet.fileName());
    std::vector<int> fileColumns;
    for (int f = 0; f < fields; ++f) {
        out.set(0, f, fieldNames()[f], sheet::CellKind::Text);
        // Each field records the file column it was mapped from, taken through m_sheet.fileColumn.
        fileColumns.push_back(m_sheet.fileColumn(mapping[f]));
    }
    out.setFileColumns(std::move(fileColumns));
    for (int r = 1; r < n; ++r) {
        for (int f = 0; f < fields; ++f) {
            const int c = mapping[f];
            QString text = m_sheet.text(r, c);
            // The source cell's kind is carried over, so the client-side check still sees a number
            // cell as a number.
            const sheet::CellKind kind = m_sheet.kind(r, c);
            if (f == 0)
                text = salaryDate(text, kind);
            else if (f == 2)
                text.replace(QLatin1Char('\''), QLatin1Char('`'));
            out.set(r, f, std::move(text), kind);
        }
    }
    return out;
}

bool TfmGaji_Import::importData()
{
    if (!chkPernyataan->isChecked()) {
        platform().inform(QStringLiteral("Pernyataan wajib di-centang, silahkan cek!"), this);
        return false;
    }
    // All unmapped fields are gathered, so the message can list every missing header at once. The
    // list is added only when a sheet with rows is loaded.
    QStringList missing;
    for (int i = 0; i < fieldNames().size(); ++i)
        if (mapping[i] < 0)
            missing << fieldNames()[i];
    if (!missing.isEmpty()) {
        QString text = QStringLiteral("Ada index wajib yang tidak tersedia di file excel yang dipilih, cek di kolom mapping index!");
        if (m_sheet.rowCount() > 0)
            text += QStringLiteral("\r\rKolom yang tidak ditemukan di baris judul: ") + missing.join(QStringLiteral(", "));
        platform().message(MsgKind::Error, text, this);
        return false;
    }
    platform().inform(QStringLiteral("Proses Import data gaji akan dimulai,\rProses akan berjalan dalam beberapa detik, \r"
                                     "Tergantung performa komputer yang dipakai.\rSilahkan ditunggu sampai proses selesai!\r\r"
                                     "Catatan :\rImport data gaji akan menimpa data sebelumnya \rdi periode gaji yang sama"),
                      this);
    // The header row is not counted, so a sheet with only headers gives n = 0 and is refused
    // below.
    const int n = qMax(0, m_sheet.rowCount() - 1);
    platform().message(MsgKind::Plain, QStringLiteral("Total data akan diproses : ") + QString::number(n), this);

    // the rows as the server takes them; a row the client can already tell
    // is wrong (an NIP stored as a number, text in an amount) stops here
    const sheet::SheetData rows = mappedRows();
    // An empty string from checkCells means every cell passed.
    QString refused = n == 0 ? QStringLiteral("Tidak ada data yang bisa di-Import!") : importrows::checkCells(rows, salaryKind());
    bool ok = false;
    if (refused.isEmpty()) {
        Gauge1->setRange(0, n);
        std::atomic<int> done{0};
        QByteArray json;
        // The bar now runs from 0 to n and follows done as each row is serialised.
        runResponsive([&] { json = importrows::toJson(rows, 20, &done); }, [&] { Gauge1->setValue(done.load()); });
        const Params p = {{QStringLiteral("var_data"), QString::fromUtf8(json)},
                          {QStringLiteral("var_nip_admin"), login().nipLogin}};
        // The parameter holds its own decoded copy, so the byte array can be released before the
        // long server call.
        json.clear();
        Gauge1->setRange(0, 0);   // the server is storing the rows
        const QString prefix = kFailed + QStringLiteral("\r\r");
        // The exec runs under runResponsive, as the file read and the JSON build do. Every failure
        // message the wording produces begins with kFailed.
        ok = call::run([&](call::Op &op) { runResponsive([&] { op.exec(QStringLiteral("Call `gaji_import`(:var_data, :var_nip_admin)"), p); }); },
                       {{prefix, true, prefix, prefix}, this, {}, nullptr, MsgKind::Error});
        Gauge1->setRange(0, n);
        // The bar shows full on success and returns to zero on failure.
        Gauge1->setValue(ok ? n : 0);
    } else {
        platform().message(MsgKind::Error, kFailed + QStringLiteral("\r\r") + refused, this);
    }
    if (!ok)   // nothing was stored: the file and the statement stay for another try
        return false;
    platform().inform(QStringLiteral("Insert dan Update data sukses!"), this);
    // Both the list and its summary are refreshed before the dialog closes with accept.
    m_list->tampilkanData();
    m_list->refreshRekap();
    accept();
    return true;
}
