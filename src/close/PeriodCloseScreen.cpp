/*
 * Builds the period-close dialog. A month box and a year field choose the period, and four tabs
 * show a per-unit status board, charts, a combined requirement-check list and the tax office
 * exports, all filled from stored procedures. Each action first calls readPeriod, which sets
 * periode and namaperiode from the boxes. The grids' current rows index into m_board and m_lines,
 * so each list is replaced together with its grid. The bulk processing and printing runs reload
 * the board before and after, emit runStarted with their StepRun, and keep their summaries for
 * lastProcess and lastPrint.
 */
#include "close/PeriodCloseScreen.h"

#include "close/CloseCharts.h"
#include "close/FixScreens.h"
#include "close/StepRun.h"
#include "close/TaxFiles.h"
#include "close/WithholdersScreen.h"
#include "common/DataGrid.h"
#include "common/Modal.h"
#include "common/Period.h"
#include "common/ResultExport.h"
#include "common/Responsive.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"
#include "spreadsheet/SheetWriter.h"
#include "submissions/DetailProcessing.h"
#include "submissions/SubmissionDetail.h"
#include "submissions/SubmissionList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// In a QDialog, push buttons are auto-default unless told otherwise, so pressing Enter (in the
// year field, for example) could click one of them. Turning this off keeps Enter from starting any
// of these actions.
QPushButton *button(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}

QLabel *label(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(objectName);
    return l;
}

// The folder chosen in a save dialog that proposes a file of the folder.
QString chooseFile(QWidget *parent, const QString &title, const QString &filter, const QString &suffix, const QString &name)
{
    FileDialogSpec spec;
    spec.title = title;
    spec.filters = {filter};
    spec.defaultSuffix = suffix;
    spec.fileName = name;
    // Whitespace is trimmed. An empty result from a cancelled dialog stays empty, and every caller
    // checks for that before writing.
    QString path = platform().saveFile(spec, parent).trimmed();
    // The suffix is compared without case and appended only when missing. With suffix "xlsx",
    // "Cek.XLSX" is kept, "Cek" becomes "Cek.xlsx" and "Cek.csv" becomes "Cek.csv.xlsx".
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        path += QLatin1Char('.') + suffix;
    return path;
}

} // namespace

// templateDir starts as printall's default folder, and it is the template folder that cetakSemua
// hands to printall::run.
PeriodCloseScreen::PeriodCloseScreen(QWidget *parent) : QDialog(parent), templateDir(printall::defaultTemplateDir())
{
    setObjectName(QStringLiteral("fTutupPeriode"));
    auto *outer = new QVBoxLayout(this);

    auto *filter = new QGroupBox(QStringLiteral("[ Periode ]"), this);
    auto *fl = new QHBoxLayout(filter);
    cbBulan = new QComboBox(filter);
    cbBulan->setObjectName(QStringLiteral("cbBulan"));
    cbBulan->addItems(period::monthNamesThr());
    cbBulan->setMaxVisibleItems(14);
    // currentMonth counts from 1 while combo indices start at 0, so month 3 selects index 2, the
    // third entry of monthNamesThr.
    cbBulan->setCurrentIndex(period::currentMonth() - 1);
    edTahun = new QLineEdit(QString::number(period::currentYear()), filter);
    edTahun->setObjectName(QStringLiteral("edTahun"));
    // This only limits typing to four characters; whether the year is accepted is decided later in
    // readPeriod through period::yearAccepted.
    edTahun->setMaxLength(4);
    edTahun->setMaximumWidth(70);
    btnTampil = button(QStringLiteral("btnTampil"), QStringLiteral("Tampilkan Data"), filter);
    fl->addWidget(new QLabel(QStringLiteral("Bulan"), filter));
    fl->addWidget(cbBulan);
    fl->addWidget(new QLabel(QStringLiteral("Tahun"), filter));
    fl->addWidget(edTahun);
    fl->addWidget(btnTampil);
    fl->addStretch(1);
    outer->addWidget(filter);

    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    outer->addWidget(pgc1, 1);

    // the status board
    auto *papan = new QWidget(pgc1);
    auto *pl = new QVBoxLayout(papan);
    auto *pa = new QHBoxLayout;
    btnProsesSemua = button(QStringLiteral("btnProsesSemua"), QStringLiteral("Proses Semua"), papan);
    chkBelumDiproses = new QCheckBox(QStringLiteral("Hanya yang belum diproses"), papan);
    chkBelumDiproses->setObjectName(QStringLiteral("chkBelumDiproses"));
    // The doubled ampersand shows one literal "&", because a single one would mark the next letter
    // as a keyboard shortcut.
    btnCetakSemua = button(QStringLiteral("btnCetakSemua"), QStringLiteral("Cetak && Ekspor Semua"), papan);
    btnBukaPengajuan = button(QStringLiteral("btnBukaPengajuan"), QStringLiteral("Buka Pengajuan"), papan);
    pa->addWidget(btnProsesSemua);
    pa->addWidget(chkBelumDiproses);
    pa->addSpacing(16);
    pa->addWidget(btnCetakSemua);
    pa->addWidget(btnBukaPengajuan);
    pa->addStretch(1);
    pl->addLayout(pa);
    sgPapan = new DataGrid(papan);
    sgPapan->setObjectName(QStringLiteral("sgPapan"));
    pl->addWidget(sgPapan, 1);
    lbJumlahData = label(QStringLiteral("lbJumlahData"), QStringLiteral("Jumlah Data : 0"), papan);
    pl->addWidget(lbJumlahData);
    // Tabs are added in a fixed order: Status Unit 0, Grafik 1, Cek Persyaratan 2, PPh 21 3.
    // cekPersyaratan switches to index 2, so inserting a tab before that one changes which tab it
    // shows.
    pgc1->addTab(papan, QStringLiteral("Status Unit"));

    // the charts
    grafik = new CloseCharts(pgc1);
    pgc1->addTab(grafik, QStringLiteral("Grafik"));

    // the period-wide check
    auto *cek = new QWidget(pgc1);
    auto *cl = new QVBoxLayout(cek);
    auto *ca = new QHBoxLayout;
    btnCek = button(QStringLiteral("btnCek"), QStringLiteral("Cek Persyaratan Periode"), cek);
    btnPerbaiki = button(QStringLiteral("btnPerbaiki"), QStringLiteral("Buka Layar Perbaikan"), cek);
    btnExportCek = button(QStringLiteral("btnExportCek"), QStringLiteral("Export xlsx"), cek);
    ca->addWidget(btnCek);
    ca->addWidget(btnPerbaiki);
    ca->addWidget(btnExportCek);
    ca->addStretch(1);
    cl->addLayout(ca);
    sgCek = new DataGrid(cek);
    sgCek->setObjectName(QStringLiteral("sgCek"));
    cl->addWidget(sgCek, 1);
    lbJumlahCek = label(QStringLiteral("lbJumlahCek"), QStringLiteral("Jumlah Data : 0"), cek);
    cl->addWidget(lbJumlahCek);
    pgc1->addTab(cek, QStringLiteral("Cek Persyaratan"));

    // the tax office's files
    auto *pajak = new QWidget(pgc1);
    auto *tl = new QVBoxLayout(pajak);
    auto *ta = new QHBoxLayout;
    btnDaftarPajak = button(QStringLiteral("btnDaftarPajak"), QStringLiteral("Export Daftar PPh 21 (xlsx)"), pajak);
    btnXmlPajak = button(QStringLiteral("btnXmlPajak"), QStringLiteral("Export XML Bukti Potong Bulanan (BPMP)"), pajak);
    btnPemotong = button(QStringLiteral("btnPemotong"), QStringLiteral("Data Pemotong Pajak"), pajak);
    ta->addWidget(btnDaftarPajak);
    ta->addWidget(btnXmlPajak);
    ta->addWidget(btnPemotong);
    ta->addStretch(1);
    tl->addLayout(ta);
    auto *info = label(QStringLiteral("lbInfoPajak"),
                       QStringLiteral("PPh 21 yang dipotong atas TPP per unit pemotong, dari hasil proses yang tersimpan "
                                      "(bulan 01 s/d 12). Daftar xlsx memuat setiap ASN dengan bruto gaji, TPP, tarif TER, "
                                      "PPh 21 atas gaji dan atas TPP, kurang potong, serta jumlah per unit. File XML memuat "
                                      "satu bukti potong bulanan per ASN untuk setiap NPWP pemotong: bruto sebulan (gaji dan "
                                      "TPP) dan tarif TER, sehingga bruto x tarif = PPh 21 sebulan; masa pajak terakhir "
                                      "(Desember) dilaporkan dengan bukti potong tahunan dan tidak dimasukkan."),
                       pajak);
    info->setWordWrap(true);
    tl->addWidget(info);
    // The same taxFileNote text is appended to the summary that exportXmlPajak shows after
    // writing.
    lbCatatanPajak = label(QStringLiteral("lbCatatanPajak"), taxFileNote(), pajak);
    lbCatatanPajak->setWordWrap(true);
    lbCatatanPajak->setStyleSheet(QStringLiteral("font-weight: bold"));
    tl->addWidget(lbCatatanPajak);
    tl->addStretch(1);
    pgc1->addTab(pajak, QStringLiteral("PPh 21 Kantor Pajak"));

    auto *bottom = new QHBoxLayout;
    btnTutup = button(QStringLiteral("btnTutup"), QStringLiteral("Tutup"), this);
    bottom->addStretch(1);
    bottom->addWidget(btnTutup);
    outer->addLayout(bottom);

    connect(btnTampil, &QPushButton::clicked, this, &PeriodCloseScreen::tampilkanData);
    connect(btnProsesSemua, &QPushButton::clicked, this, &PeriodCloseScreen::prosesSemua);
    connect(btnCetakSemua, &QPushButton::clicked, this, &PeriodCloseScreen::cetakSemua);
    connect(btnBukaPengajuan, &QPushButton::clicked, this, &PeriodCloseScreen::bukaPengajuan);
    // The signal's row index is ignored. bukaPengajuan reads the grid's current data row instead,
    // so activation opens the unit on the selected row.
    connect(sgPapan, &DataGrid::rowActivated, this, [this](int) { bukaPengajuan(); });
    connect(btnCek, &QPushButton::clicked, this, &PeriodCloseScreen::cekPersyaratan);
    connect(btnPerbaiki, &QPushButton::clicked, this, &PeriodCloseScreen::perbaiki);
    // Likewise perbaiki takes sgCek's current data row, not the signal's index.
    connect(sgCek, &DataGrid::rowActivated, this, [this](int) { perbaiki(); });
    connect(btnExportCek, &QPushButton::clicked, this, &PeriodCloseScreen::exportCek);
    connect(btnDaftarPajak, &QPushButton::clicked, this, &PeriodCloseScreen::exportDaftarPajak);
    connect(btnXmlPajak, &QPushButton::clicked, this, &PeriodCloseScreen::exportXmlPajak);
    connect(btnPemotong, &QPushButton::clicked, this, &PeriodCloseScreen::pemotongPajak);
    connect(grafik, &CloseCharts::exportRequested, this, &PeriodCloseScreen::eksporGrafik);
    connect(btnTutup, &QPushButton::clicked, this, &QDialog::reject);

    // the salary administrator reads, prints and exports; processing and
    // the submissions' screens are the central administrators'
    const bool central = login().isCentralAdmin();
    // Hidden for anyone who is not a central administrator. The print, check, chart and tax
    // controls stay visible to everyone.
    for (QWidget *w : std::initializer_list<QWidget *>{btnProsesSemua, chkBelumDiproses, btnBukaPengajuan})
        w->setVisible(central);
}

// Resets both boxes to today's month and year even when the dialog was used before, replacing any
// period chosen earlier.
void PeriodCloseScreen::openFromRibbon()
{
    cbBulan->setCurrentIndex(period::currentMonth() - 1);
    edTahun->setText(QString::number(period::currentYear()));
    // the board loads once the window is open: the reading keeps the event
    // loop running, which belongs to the window's own
    QTimer::singleShot(0, this, [this] { tampilkanData(); });
}

// periode and namaperiode are written only when the year is accepted. On refusal they keep the
// last accepted period, and every caller stops.
bool PeriodCloseScreen::readPeriod()
{
    if (!period::yearAccepted(edTahun, this))
        return false;
    period::getPeriode(cbBulan, edTahun, periode, namaperiode);
    return true;
}

// Decided from periode alone, so it reflects the last period readPeriod accepted, not boxes
// changed since then. The tax exports and the processing checklist branch on it.
bool PeriodCloseScreen::regular() const { return processing::isRegular(periode); }

// Both procedures run inside one call::run wrapped in runResponsive. The trend call passes
// periode.left(4) as its year, so periode is expected to start with the four-digit year. When
// call::run reports failure, neither the grid nor m_board changes and false is returned, which
// prosesSemua and cetakSemua treat as a reason to stop.
bool PeriodCloseScreen::tampilkanData()
{
    if (!readPeriod())
        return false;
    ResultSet board, trend;
    const bool ok = call::run([&](call::Op &op) {
        runResponsive([&] {
            board = op.open(QStringLiteral("Call `tutup_papan`(:var_periode)"), {{QStringLiteral("var_periode"), periode}});
            trend = op.open(QStringLiteral("Call `tutup_tren`(:var_tahun)"), {{QStringLiteral("var_tahun"), periode.left(4)}});
        });
    }, {call::Wording::standard(), this, {}});
    if (!ok)
        return false;
    // m_board is replaced before the grid is filled from it. This keeps grid rows and m_board
    // indices in step for bukaPengajuan and for the runs' candidate lists.
    m_board = board::rows(board);
    board::fill(sgPapan, m_board);
    const BoardTotals t = board::totals(m_board);
    // All counts come from board::totals over these same rows; only the paid total passes through
    // board::amount.
    lbJumlahData->setText(QStringLiteral("Jumlah Data : %1 unit | pengajuan %2 | diproses %3 | dicetak %4 | dikunci %5 | "
                                         "dibayar %6")
                              .arg(t.units).arg(t.submissions).arg(t.processed).arg(t.printed).arg(t.locked)
                              .arg(board::amount(t.dibayar)));
    // The year chart gets the trend rows with the year text, and the progress chart gets the board
    // rows with the period's name.
    grafik->setYear(trend, periode.left(4));
    grafik->setProgress(m_board, namaperiode);
    return true;
}

// Reloads the board together with the across-unit check, so the list and the board come from the
// same calls. Only central administrators also get a requirement check per submission.
bool PeriodCloseScreen::cekPersyaratan()
{
    if (!readPeriod())
        return false;
    ResultSet board, across;
    QList<QPair<BoardRow, ResultSet>> checks;
    // the requirement check of a submission is for the levels that process
    // (the server's rights); the salary administrator sees the checks
    // across the units
    const bool withRequirements = login().isCentralAdmin();
    const bool ok = call::run([&](call::Op &op) {
        runResponsive([&] {
            board = op.open(QStringLiteral("Call `tutup_papan`(:var_periode)"), {{QStringLiteral("var_periode"), periode}});
            across = op.open(QStringLiteral("Call `tutup_cek_periode`(:var_periode)"), {{QStringLiteral("var_periode"), periode}});
            // Each qualifying unit costs one more procedure call inside the same responsive call.
            // Units without a submission, or with no ASN, get no requirement lines.
            for (const BoardRow &r : board::rows(board))
                if (withRequirements && r.hasSubmission() && r.asn > 0)
                    checks.append({r, op.open(QStringLiteral("call `pengajuan_detail_cek_requirement`(:var_id) "),
                                              {{QStringLiteral("var_id"), r.idPengajuan}})});
        });
    }, {call::Wording::standard(), this, {}});
    if (!ok)
        return false;
    // The board is parsed again from the same result set, so m_board equals the rows that picked
    // the requirement checks.
    m_board = board::rows(board);
    board::fill(sgPapan, m_board);
    // what stops the processing first, then the warnings; within each, unit
    // by unit in the board's order: its requirement check, then what the
    // checks across the units found there
    const QList<CheckLine> acrossLines = periodcheck::periodLines(across);
    QList<CheckLine> all;
    for (const BoardRow &r : m_board) {
        // Lines are gathered only for units present on the board; an across-unit line whose
        // indukId matches no board row never reaches the list.
        for (const auto &[unit, rq] : checks)
            if (unit.indukId == r.indukId)
                all << periodcheck::requirementLines(rq, unit.indukId, unit.namaOpd, unit.idPengajuan);
        for (const CheckLine &l : acrossLines)
            if (l.indukId == r.indukId)
                all << l;
    }
    m_lines.clear();
    // Two stable passes over the gathered list. Example: units A then B, where A has a requirement
    // warning and an across-unit blocking line and B has a blocking requirement line. The result
    // is A's blocking line, B's blocking line, then A's warning.
    for (const bool blocking : {true, false})
        for (const CheckLine &l : all)
            if (l.blocking() == blocking)
                m_lines << l;
    // Column 0 holds each line's index in m_lines and is later given zero width; column 1 holds
    // the 1-based number. The first line therefore reads "0", "1", then periodcheck's cells.
    QStringList head{QString(), QStringLiteral("No.")};
    head << periodcheck::headers();
    std::vector<QStringList> cells;
    int blocking = 0;
    for (int i = 0; i < m_lines.size(); ++i) {
        QStringList line{QString::number(i), QString::number(i + 1)};
        line << periodcheck::cells(m_lines[i]);
        cells.push_back(line);
        blocking += m_lines[i].blocking() ? 1 : 0;
    }
    // With no lines the grid shows its empty state instead of a model reset.
    if (cells.empty()) {
        sgCek->showEmpty();
    } else {
        sgCek->gridModel()->reset(static_cast<int>(head.size()), head, std::move(cells), 2);
        sgCek->setColumnWidth(0, 0);
        for (int c = 1; c < head.size(); ++c)
            sgCek->autoSizeCol(c);
    }
    // Example: 5 lines of which 2 are blocking give "Jumlah Data : 5 (wajib diperbaiki: 2,
    // peringatan: 3)". Without the administrator's requirement checks, a suffix notes that the
    // per-submission check is for administrators only.
    lbJumlahCek->setText(QStringLiteral("Jumlah Data : %1 (wajib diperbaiki: %2, peringatan: %3)")
                             .arg(m_lines.size()).arg(blocking).arg(m_lines.size() - blocking)
                         + (withRequirements ? QString()
                                             : QStringLiteral(" | cek persyaratan per pengajuan: khusus administrator")));
    // Index 2 is the Cek Persyaratan tab as added in the constructor.
    pgc1->setCurrentIndex(2);
    // The success message appears only when nothing at all was found, warnings included.
    if (m_lines.isEmpty())
        platform().inform(QStringLiteral("Semua pengajuan periode %1 memenuhi persyaratan.").arg(namaperiode), this);
    return true;
}

// Exports m_lines as the last cekPersyaratan left it. An empty list means either no check has run
// or the last one found nothing.
void PeriodCloseScreen::exportCek()
{
    if (m_lines.isEmpty()) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa di-Export!\r\rKlik Cek Persyaratan Periode terlebih dahulu."), this);
        return;
    }
    const QString path = chooseFile(this, QStringLiteral("Export Cek Persyaratan"), QStringLiteral("File Excel|*.xlsx"),
                                    QStringLiteral("xlsx"),
                                    QStringLiteral("Cek Persyaratan TPP %1 %2").arg(periode, exportTimeStamp()));
    if (path.isEmpty())
        return;
    sheet::SheetTable t;
    t.headers = QStringList{QStringLiteral("Periode")} + periodcheck::headers();
    t.rowCount = static_cast<int>(m_lines.size());
    // The cell function puts the Periode column first, so sheet column c maps to periodcheck's
    // column c - 1. QStringList::value returns an empty string past the end.
    t.cell = [this](int r, int c) { return c == 0 ? periode : periodcheck::cells(m_lines[r]).value(c - 1); };
    // A SheetError from writing becomes a warning and nothing is reported as saved. BusyCursor
    // lives only inside the try block, so it ends before any message box.
    try {
        BusyCursor busy;
        sheet::writeXlsx(path, t, QStringLiteral("Cek Persyaratan"));
    } catch (const sheet::SheetError &e) {
        platform().warn(QStringLiteral("Terjadi kesalahan sistem!\r\rInfo : ") + e.message(), this);
        return;
    }
    platform().fileSaved(path, this);
}

void PeriodCloseScreen::perbaiki()
{
    // Checking the row against m_lines covers both an empty grid and no selection.
    const int row = sgCek->currentDataRow();
    if (row < 0 || row >= m_lines.size()) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa diperbaiki!"), this);
        return;
    }
    // When fixscreen::open returns true only the board is reloaded; the check list keeps its lines
    // until the check runs again.
    if (fixscreen::open(m_lines[row], periode, this))
        tampilkanData();
}

// Opens the selected unit's submission by building a CheckLine that names the "Pengajuan TPP"
// screen and handing it to fixscreen::open, the same path that check lines take. The board is
// reloaded whatever the screen returned.
void PeriodCloseScreen::bukaPengajuan()
{
    const int row = sgPapan->currentDataRow();
    if (row < 0 || row >= m_board.size()) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa di-Proses!"), this);
        return;
    }
    const BoardRow &u = m_board[row];
    // A unit without a submission has nothing to open, so only an informational message is shown.
    if (!u.hasSubmission()) {
        platform().inform(QStringLiteral("Unit %1 belum memiliki pengajuan pada periode %2.").arg(u.namaOpd, namaperiode), this);
        return;
    }
    CheckLine l;
    l.indukId = u.indukId;
    l.unit = u.namaOpd;
    l.idPengajuan = u.idPengajuan;
    l.layar = QStringLiteral("Pengajuan TPP");
    fixscreen::open(l, periode, this);
    tampilkanData();
}

void PeriodCloseScreen::prosesSemua()
{
    // Reloading first makes the candidates reflect the server's current state; a failed load stops
    // here.
    if (!tampilkanData())
        return;
    const QList<BoardRow> units = processall::candidates(m_board, chkBelumDiproses->isChecked());
    if (units.isEmpty()) {
        platform().warn(QStringLiteral("Tidak ada pengajuan yang bisa diproses pada periode %1!").arg(namaperiode), this);
        return;
    }
    // processing::checkRegionalSettings can refuse before any question is asked.
    if (!processing::checkRegionalSettings(this))
        return;
    if (!platform().ask(QStringLiteral("Proses semua pengajuan periode %1 (%2 pengajuan)?\r\r"
                                       "Setiap pengajuan diperiksa (Cek Persyaratan) lalu diproses sendiri-sendiri; "
                                       "yang belum siap atau dikunci dilewati dan disebutkan di akhir.")
                            .arg(namaperiode).arg(units.size()), this))
        return;
    if (!platform().ask(processing::checklist(regular()), this))
        return;
    // what no single submission's check sees (an employee claimed by the
    // wrong unit, a recipient in no submission) holds its unit back too
    const auto across = call::open(QStringLiteral("Call `tutup_cek_periode`(:var_periode)"),
                                   {{QStringLiteral("var_periode"), periode}}, {call::Wording::standard(), this, {}});
    // A failed read of the across-unit check ends here, before any StepRun exists, so nothing is
    // processed.
    if (!across)
        return;
    StepRun run(QStringLiteral("Proses Semua - ") + namaperiode, this);
    placeDialog(run);
    // Emitted before the run begins, while run lives on this method's stack; a receiver must not
    // keep the pointer after the method returns. The same holds in cetakSemua.
    emit runStarted(&run);
    m_process = processall::run(run, units, regular(), periodcheck::periodLines(*across));
    tampilkanData();
    platform().inform(m_process.text(namaperiode), this);
}

// Offers only units whose submission has been processed, as printall::candidates selects. The save
// dialog chooses both the output folder and the combined PDF's name; the unit files are written
// beside it under their own names.
void PeriodCloseScreen::cetakSemua()
{
    if (!tampilkanData())
        return;
    const QList<BoardRow> units = printall::candidates(m_board);
    if (units.isEmpty()) {
        platform().warn(QStringLiteral("Belum ada pengajuan yang sudah diproses pada periode %1!").arg(namaperiode), this);
        return;
    }
    const QString path = chooseFile(this, QStringLiteral("Cetak & Ekspor Semua: folder tujuan dan nama file gabungan"),
                                    QStringLiteral("File PDF|*.pdf"), QStringLiteral("pdf"),
                                    printall::combinedFileName(periode));
    if (path.isEmpty())
        return;
    const QFileInfo target(path);
    StepRun run(QStringLiteral("Cetak & Ekspor Semua - ") + namaperiode, this);
    placeDialog(run);
    emit runStarted(&run);
    m_print = printall::run(run, units, periode, target.absolutePath(), target.fileName(), templateDir);
    tampilkanData();
    platform().inform(m_print.text(namaperiode), this);
    // The folder is opened even when the run was cancelled or some units failed.
    platform().openFolder(target.absolutePath());
}

void PeriodCloseScreen::exportDaftarPajak()
{
    if (!readPeriod())
        return;
    // Only regular periods have the tax list. An empty result from tutup_pajak_daftar means
    // nothing has been processed yet, and no file dialog is shown.
    if (!regular()) {
        platform().warn(QStringLiteral("Daftar PPh 21 untuk kantor pajak hanya untuk bulan 01 s/d 12."), this);
        return;
    }
    auto rows = call::open(QStringLiteral("Call `tutup_pajak_daftar`(:var_periode)"), {{QStringLiteral("var_periode"), periode}},
                           {call::Wording::exports(), this, {}});
    if (!rows)
        return;
    if (rows->isEmpty()) {
        platform().warn(QStringLiteral("Belum ada hasil proses pada periode %1!").arg(namaperiode), this);
        return;
    }
    const QString path = chooseFile(this, QStringLiteral("Export Daftar PPh 21"), QStringLiteral("File Excel|*.xlsx"),
                                    QStringLiteral("xlsx"), taxfile::listFileName(periode));
    if (path.isEmpty())
        return;
    try {
        BusyCursor busy;
        taxfile::writeList(path, *rows);
    } catch (const sheet::SheetError &e) {
        platform().warn(QStringLiteral("Terjadi kesalahan sistem!\r\rInfo : ") + e.message(), this);
        return;
    }
    platform().fileSaved(path, this);
}

// Builds one or more XML files from the same tax list. The save dialog only chooses a folder: each
// file is written there under the name buildXml gave it, and the first file's name is the one
// proposed.
void PeriodCloseScreen::exportXmlPajak()
{
    if (!readPeriod())
        return;
    if (!regular()) {
        platform().warn(QStringLiteral("Bukti potong bulanan (BPMP) hanya untuk bulan 01 s/d 12; PPh atas TPP-13 dan TPP-14 "
                                       "bersifat final."), this);
        return;
    }
    auto rows = call::open(QStringLiteral("Call `tutup_pajak_daftar`(:var_periode)"), {{QStringLiteral("var_periode"), periode}},
                           {call::Wording::exports(), this, {}});
    if (!rows)
        return;
    const taxfile::XmlSet set = taxfile::buildXml(*rows, periode);
    QString leftOut;
    if (!set.leftOut.isEmpty()) {
        // Left-out ASN are listed up to ten. With 13 left out, the message names 10 and adds "dan
        // 3 lainnya".
        leftOut = QStringLiteral("\r\rTidak dimasukkan : %1 ASN").arg(set.leftOut.size());
        for (int i = 0; i < set.leftOut.size() && i < 10; ++i)
            leftOut += QStringLiteral("\r- ") + set.leftOut[i];
        if (set.leftOut.size() > 10)
            leftOut += QStringLiteral("\r- dan %1 lainnya (lihat Daftar PPh 21)").arg(set.leftOut.size() - 10);
    }
    // With no file built, the warning says whether the list itself was empty or only no slip could
    // be made, and it still lists the left-out ASN.
    if (set.files.isEmpty()) {
        platform().warn((rows->isEmpty() ? QStringLiteral("Belum ada hasil proses pada periode %1!").arg(namaperiode)
                                         : QStringLiteral("Tidak ada bukti potong yang bisa dibuat."))
                            + leftOut, this);
        return;
    }
    const QString path = chooseFile(this, QStringLiteral("Export XML Bukti Potong: folder tujuan"), QStringLiteral("File XML|*.xml"),
                                    QStringLiteral("xml"), set.files.first().fileName);
    if (path.isEmpty())
        return;
    // Only the chosen path's folder is used; the file name typed in the dialog is dropped.
    const QDir dir = QFileInfo(path).absoluteDir();
    QStringList written;
    for (const taxfile::XmlFile &f : set.files) {
        QSaveFile out(dir.filePath(f.fileName));
        // QSaveFile replaces each target only on commit, and a short write counts as failure. The
        // loop stops at the first failing file, leaving the files already written in place.
        if (!out.open(QIODevice::WriteOnly) || out.write(f.data) != f.data.size() || !out.commit()) {
            platform().warn(QStringLiteral("Terjadi kesalahan sistem!\r\rInfo : file tidak dapat ditulis: ")
                                + QDir::toNativeSeparators(dir.filePath(f.fileName)), this);
            return;
        }
        written << QStringLiteral("%1 (%2 bukti potong)").arg(f.fileName).arg(f.slips);
    }
    // The summary gives the file count, the total from set.slips(), each file's own slip count,
    // then the left-out list and the tax note.
    platform().inform(QStringLiteral("%1 file XML (%2 bukti potong) ditulis ke folder %3:\r- ")
                          .arg(set.files.size()).arg(set.slips()).arg(QDir::toNativeSeparators(dir.absolutePath()))
                          + written.join(QStringLiteral("\r- ")) + leftOut + QStringLiteral("\r\r") + taxFileNote(), this);
    platform().openFolder(dir.absolutePath());
}

void PeriodCloseScreen::pemotongPajak()
{
    // The withholders screen is loaded before exec so it opens with data, and it runs modally on
    // its own.
    WithholdersScreen s(this);
    placeDialog(s, WindowShare(0.8, 0.7));
    s.tampilkanData();
    s.exec();
}

void PeriodCloseScreen::eksporGrafik()
{
    // readPeriod refreshes periode only for the proposed file name; the charts keep whatever
    // tampilkanData last drew.
    if (!readPeriod())
        return;
    grafik->exportWithDialog(QStringLiteral("Grafik TPP %1 %2").arg(periode, exportTimeStamp()));
}
