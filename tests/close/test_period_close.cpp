// The period close on the demo city: the status board against the stored
// results, the charts, the period-wide check naming broken inputs, "Proses
// Semua" with units held back and one refused by the server, "Cetak & Ekspor
// Semua" with its files, the tax office's list and XML against the withheld
// tax, the withholders' import, and who may do what.
//
// April 2025 is generated (one submission per unit, officials from the
// personnel data) and then broken on purpose, unit by unit (brokenUnits).
#include "close/CloseCharts.h"
#include "close/PeriodCloseScreen.h"
#include "close/StepRun.h"
#include "close/TaxFiles.h"
#include "close/WithholdersScreen.h"
#include "admin/SalaryScreen.h"
#include "common/DataGrid.h"
#include "db/Call.h"
#include "db/Session.h"
#include "spreadsheet/SheetReader.h"
#include "submissions/DetailProcessing.h"
#include "support/Modal.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"
#include "support/Workbooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString kApril = QStringLiteral("202504");

// How April is broken: the unit (by code), what is done to one of its
// employees, and the line the period-wide check then shows.
struct Broken {
    const char *kode;
    const char *sql;        // %1: the employee's NIP, %2: the submission of unit 2.08
    const char *masalah;
    const char *layar;
    bool byName;            // the line names the employee by name (else by NIP)
};

const Broken kBroken[] = {
    {"1.02", "DELETE FROM tpp_gaji WHERE periode = '202504' AND nip = '%1'", "Data gaji belum tersedia", "Gaji ASN", true},
    {"1.03", "DELETE FROM tpp_ptkp WHERE tahun = '2025' AND nip = '%1'", "Data PTKP belum tersedia", "PTKP", true},
    {"2.06", "DELETE j FROM pengajuan_pejabat j JOIN pengajuan_detail d ON d.pengajuan_id = j.pengajuan_id"
             " WHERE d.periode = '202504' AND d.nip = '%1'",
     "Pejabat penandatangan (Pengguna Anggaran dan Bendahara) belum diisi", "Pengajuan TPP", false},
    // claimed by unit 2.08: the line is that unit's
    {"2.07", "UPDATE pengajuan_detail SET pengajuan_id = %2 WHERE periode = '202504' AND nip = '%1'",
     "Terdaftar sebagai penerima TPP di Dinas Lingkungan Hidup, tetapi ada di pengajuan unit ini", "Pengajuan TPP", false},
};

} // namespace

class TestPeriodClose : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ScriptedPlatform> pf;
    QString admin;
    QHash<QString, QString> brokenNip;    // unit code -> the employee broken there
    QString refusedNip;                   // of unit 2.09, refused by the processing
    QTemporaryDir dir;

    QString q(const QString &sql) { return db->sql(sql).value(0, 0); }
    QString unitName(const QString &kode) { return q(QStringLiteral("SELECT nama_opd FROM unit_induk WHERE kode = '%1'").arg(kode)); }

    void openPeriod(PeriodCloseScreen &s, int month, int year = 2025)
    {
        s.templateDir = QStringLiteral(TPP_SOURCE_ROOT "/report");
        s.cbBulan->setCurrentIndex(month - 1);
        s.edTahun->setText(QString::number(year));
    }

    // one employee of the unit's April submission (the first by name)
    QString employeeOf(const QString &kode)
    {
        return q(QStringLiteral("SELECT d.nip FROM pengajuan_detail d JOIN pengajuan p ON p.id = d.pengajuan_id"
                                " JOIN unit_induk i ON i.id = p.induk_id JOIN asn a ON a.nip = d.nip"
                                " WHERE p.periode = '202504' AND i.kode = '%1' ORDER BY a.nama, d.nip LIMIT 1").arg(kode));
    }

    const CheckLine *lineOf(const QList<CheckLine> &lines, const QString &unit, const QString &masalah)
    {
        for (const CheckLine &l : lines)
            if (l.unit == unit && l.masalah.startsWith(masalah))
                return &l;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("close"), true);
        pf = std::make_unique<ScriptedPlatform>();
        QVERIFY(dir.isValid());
        admin = db->nipOfLevel(QStringLiteral("administrator"));
        db->sql(QStringLiteral("CALL tpp_pengajuan_generate('202504', '%1')").arg(admin));
        db->sql(QStringLiteral("CALL tpp_demo_pejabat('202504', '%1')").arg(admin));
        QCOMPARE(q("SELECT COUNT(*) FROM pengajuan WHERE periode = '202504'"), QStringLiteral("29"));
        QVERIFY(db->signIn(admin));
    }

    // The generated period before anything is done: every unit made by the
    // generation with all its active recipients, nothing processed.
    void boardBeforeProcessing()
    {
        PeriodCloseScreen s;
        openPeriod(s, 4);
        QVERIFY(s.tampilkanData());
        QCOMPARE(s.boardRows().size(), 29);
        for (const BoardRow &b : s.boardRows()) {
            QCOMPARE(b.status, QStringLiteral("Belum diproses"));
            QCOMPARE(b.dibuat, QStringLiteral("Generate"));
            QCOMPARE(b.asn, b.penerima);
            QCOMPARE(b.tpp, qint64(0));
        }
    }

    void brokenUnits()
    {
        const QString claimer = q("SELECT p.id FROM pengajuan p JOIN unit_induk i ON i.id = p.induk_id"
                                  " WHERE p.periode = '202504' AND i.kode = '2.08'");
        for (const Broken &b : kBroken) {
            const QString nip = employeeOf(QLatin1String(b.kode));
            QVERIFY(!nip.isEmpty());
            brokenNip.insert(QLatin1String(b.kode), nip);
            db->sql(QString::fromUtf8(b.sql).replace(QLatin1String("%1"), nip).replace(QLatin1String("%2"), claimer));
        }
        // accepted by the requirement check, refused by the processing
        refusedNip = employeeOf(QStringLiteral("2.09"));
        db->sql(QStringLiteral("UPDATE tpp_ter SET akhir_periode = 'mungkin' WHERE periode = '202504' AND nip = '%1'").arg(refusedNip));
    }

    void periodCheckNamesBrokenInputs_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kBroken)); ++i)
            QTest::newRow(kBroken[i].kode) << i;
    }
    void periodCheckNamesBrokenInputs()
    {
        QFETCH(int, index);
        const Broken &b = kBroken[index];
        PeriodCloseScreen s;
        openPeriod(s, 4);
        QVERIFY(s.cekPersyaratan());
        // the claimed employee is the claiming unit's line
        const QString unit = unitName(index == 3 ? QStringLiteral("2.08") : QLatin1String(b.kode));
        const CheckLine *l = lineOf(s.checkLines(), unit, QString::fromUtf8(b.masalah));
        QVERIFY2(l, qPrintable(unit + QStringLiteral(": ") + QLatin1String(b.masalah)));
        QCOMPARE(l->sifat, QStringLiteral("Wajib"));
        QCOMPARE(l->layar, QString::fromUtf8(b.layar));
        const QString nip = brokenNip.value(QLatin1String(b.kode));
        if (b.byName)
            QCOMPARE(l->nama, q(QStringLiteral("SELECT nama FROM asn WHERE nip = '%1'").arg(nip)));
        else if (index == 3)
            QCOMPARE(l->nip, nip);
        // the grid shows it, and nothing is said about the healthy units
        QVERIFY(s.sgCek->dataRowCount() == s.checkLines().size());
        for (const CheckLine &c : s.checkLines())
            QVERIFY2(!c.blocking() || QStringList({unitName("1.02"), unitName("1.03"), unitName("2.06"), unitName("2.08")}).contains(c.unit),
                     qPrintable(c.unit + QStringLiteral(": ") + c.masalah));
    }

    // The list goes to xlsx as shown, and a line opens the screen where it
    // is fixed with the period and the employee filled in.
    void checkLinesExportAndLeadToTheirScreen()
    {
        PeriodCloseScreen s;
        openPeriod(s, 4);
        QVERIFY(s.cekPersyaratan());
        const QString file = dir.filePath(QStringLiteral("cek.xlsx"));
        pf->files.enqueue(file);
        s.exportCek();
        const sheet::SheetData sheet = sheet::readFirstSheet(file);
        QCOMPARE(sheet.rowCount(), int(s.checkLines().size()) + 1);
        QCOMPARE(sheet.text(0, 5), QStringLiteral("Masalah"));
        QCOMPARE(sheet.text(1, 0), kApril);

        const QString unit = unitName(QStringLiteral("1.02"));
        int row = -1;
        for (int i = 0; i < s.checkLines().size() && row < 0; ++i)
            if (s.checkLines()[i].unit == unit && s.checkLines()[i].layar == QLatin1String("Gaji ASN"))
                row = i;
        QVERIFY(row >= 0);
        s.sgCek->setCurrentIndex(s.sgCek->model()->index(row, 3));
        QString keyword, year;
        int month = -1;
        QVERIFY(fixture::inModal<TfmGaji>([&] { s.perbaiki(); }, [&](TfmGaji &g) {
            keyword = g.edKeyword->text();
            year = g.edTahun->text();
            month = g.cbBulan->currentIndex();
        }));
        QCOMPARE(keyword, s.checkLines()[row].nama);
        QCOMPARE(year, QStringLiteral("2025"));
        QCOMPARE(month, 3);
    }

    // A cancelled run stops after the unit it is on; a whole run processes
    // every ready unit, each in its own call, holds back the broken ones and
    // goes on after the one the server refuses.
    void processAllHoldsBackAndGoesOn()
    {
        PeriodCloseScreen s;
        openPeriod(s, 4);
        connect(&s, &PeriodCloseScreen::runStarted, this, [](StepRun *run) {
            connect(run, &StepRun::stepDone, run, [run](int) { run->cancel(); });
        });
        pf->clear();
        s.prosesSemua();
        QVERIFY(s.lastProcess().cancelled);
        QCOMPARE(s.lastProcess().outcomes.size(), 1);
        QCOMPARE(s.lastProcess().outcomes[0].kind, UnitOutcome::Kind::Processed);
        QVERIFY(pf->lastText().startsWith(QStringLiteral("Proses Semua periode April 2025 dibatalkan setelah 1 dari 29 pengajuan.")));
        s.disconnect(this);

        pf->clear();
        s.prosesSemua();
        // two confirmations, then the summary
        QCOMPARE(pf->shown.size(), 3);
        QCOMPARE(pf->shown[1].text, processing::checklist(true));
        const ProcessSummary &r = s.lastProcess();
        QVERIFY(!r.cancelled);
        QCOMPARE(r.outcomes.size(), 29);
        QCOMPARE(r.count(UnitOutcome::Kind::Processed), 24);
        const struct {
            QString kode;
            UnitOutcome::Kind kind;
            QString reason;
        } held[] = {
            {"1.02", UnitOutcome::Kind::NotReady,
             "Data gaji belum tersedia: " + q(QStringLiteral("SELECT nama FROM asn WHERE nip = '%1'").arg(brokenNip["1.02"]))},
            {"1.03", UnitOutcome::Kind::NotReady,
             "Data PTKP belum tersedia: " + q(QStringLiteral("SELECT nama FROM asn WHERE nip = '%1'").arg(brokenNip["1.03"]))},
            {"2.06", UnitOutcome::Kind::NotReady, "Pejabat penandatangan"},
            {"2.08", UnitOutcome::Kind::NotReady, "Terdaftar sebagai penerima TPP di Dinas Lingkungan Hidup"},
        };
        for (const auto &h : held) {
            const UnitOutcome *o = r.of(unitName(h.kode));
            QVERIFY2(o, qPrintable(h.kode));
            QCOMPARE(o->kind, h.kind);
            QVERIFY2(o->reason.startsWith(h.reason), qPrintable(o->reason));
            QVERIFY(pf->lastText().contains(unitName(h.kode) + QStringLiteral(" (belum siap): ") + o->reason));
        }
        // the server's refusal names the employee; later units were processed
        const UnitOutcome *refused = r.of(unitName(QStringLiteral("2.09")));
        QVERIFY(refused && refused->kind != UnitOutcome::Kind::Processed);
        QVERIFY2(refused->reason.contains(refusedNip), qPrintable(refused->reason));
        QCOMPARE(r.outcomes.last().kind, UnitOutcome::Kind::Processed);
        QVERIFY(pf->lastText().contains(QStringLiteral("Diproses : 24 pengajuan")));
        QCOMPARE(q("SELECT COUNT(DISTINCT id_pengajuan) FROM tpp_hasil_reguler WHERE periode = '202504'"), QStringLiteral("24"));
        QCOMPARE(q("SELECT COUNT(*) FROM tpp_hasil_reguler h JOIN unit_induk i ON i.id = h.induk_id"
                   " WHERE h.periode = '202504' AND i.kode IN ('1.02', '1.03', '2.06', '2.08', '2.09')"),
                 QStringLiteral("0"));
        int processedRows = 0;
        for (const UnitOutcome &o : r.outcomes)
            processedRows += o.kind == UnitOutcome::Kind::Processed ? o.rows : 0;
        QCOMPARE(QString::number(processedRows), q("SELECT COUNT(*) FROM tpp_hasil_reguler WHERE periode = '202504'"));
        // the board shows it
        int processed = 0;
        for (const BoardRow &b : s.boardRows())
            processed += b.status == QLatin1String("Diproses") ? 1 : 0;
        QCOMPARE(processed, 24);
    }

    // Every unit's row and the totals are the stored results' sums; what is
    // paid is the TPP less tax and BPJS plus what the TPP could not bear.
    void boardMatchesStoredResults()
    {
        PeriodCloseScreen s;
        openPeriod(s, 4);
        QVERIFY(s.tampilkanData());
        const ResultSet sums = db->sql(QStringLiteral(
            "SELECT i.nama_opd, COUNT(h.nip), IFNULL(SUM(h.tpp_dp_jumlah), 0), IFNULL(SUM(h.pph21_tpp), 0),"
            " IFNULL(SUM(h.pph21_kurang_potong), 0), IFNULL(SUM(h.bpjs_tpp_ppu), 0), IFNULL(SUM(h.tpp_diterima), 0),"
            " IFNULL(MAX(DATE_FORMAT(h.tanggal_proses, '%Y-%m-%d %H:%i:%s')), '')"
            " FROM unit_induk i LEFT JOIN tpp_hasil_reguler h ON h.induk_id = i.id AND h.periode = '202504'"
            " WHERE i.aktif = 1 GROUP BY i.kode, i.nama_opd ORDER BY i.kode"));
        QCOMPARE(sums.recordCount(), 29);
        QCOMPARE(s.boardRows().size(), 29);
        qint64 tpp = 0, paid = 0;
        int processed = 0;
        for (int r = 0; r < sums.recordCount(); ++r) {
            const BoardRow &b = s.boardRows()[r];
            QCOMPARE(b.namaOpd, sums.value(r, 0));
            QCOMPARE(QString::number(b.diproses), sums.value(r, 1));
            QCOMPARE(QString::number(b.tpp), sums.value(r, 2));
            QCOMPARE(QString::number(b.pph21), sums.value(r, 3));
            QCOMPARE(QString::number(b.kurangPotong), sums.value(r, 4));
            QCOMPARE(QString::number(b.bpjs), sums.value(r, 5));
            QCOMPARE(QString::number(b.dibayar), sums.value(r, 6));
            QCOMPARE(b.diprosesPada, sums.value(r, 7));
            QCOMPARE(b.dibayar, b.tpp - b.pph21 - b.bpjs + b.kurangPotong);
            QCOMPARE(b.status, b.processed() ? QStringLiteral("Diproses") : QStringLiteral("Belum diproses"));
            QCOMPARE(b.diprosesOleh, b.processed() ? admin : QString());
            processed += b.processed() ? 1 : 0;
            tpp += b.tpp;
            paid += b.dibayar;
        }
        QCOMPARE(processed, 24);
        QVERIFY(tpp > 0);
        QCOMPARE(QString::number(tpp), q("SELECT SUM(tpp_dp_jumlah) FROM tpp_hasil_reguler WHERE periode = '202504'"));
        // the totals row at the bottom of the grid
        const int last = s.sgPapan->dataRowCount() - 1;
        QCOMPARE(last, 29);
        const QStringList head = board::headers();
        QCOMPARE(s.sgPapan->cell(2 + head.indexOf(QStringLiteral("Nama Unit Induk")), last), QStringLiteral("JUMLAH (29 unit)"));
        QCOMPARE(s.sgPapan->cell(2 + head.indexOf(QStringLiteral("Diproses")), last), QStringLiteral("24 unit"));
        QCOMPARE(s.sgPapan->cell(2 + head.indexOf(QStringLiteral("TPP")), last), board::amount(tpp));
        QCOMPARE(s.sgPapan->cell(2 + head.indexOf(QStringLiteral("Dibayar")), last), board::amount(paid));
        QCOMPARE(board::amount(1234567), QStringLiteral("1.234.567"));
    }

    void chartsShowTheYearAndTheUnits()
    {
        PeriodCloseScreen s;
        openPeriod(s, 4);
        QVERIFY(s.tampilkanData());
        const BarChart &year = s.grafik->yearChart();
        QCOMPARE(year.series.size(), 3);
        QCOMPARE(year.categories.size(), 14);
        QCOMPARE(year.series[0].values.size(), 14);
        const double april = q("SELECT SUM(tpp_dp_jumlah) FROM tpp_hasil_reguler WHERE periode = '202504'").toDouble() / 1e6;
        const double pph = q("SELECT SUM(pph21_tpp) FROM tpp_hasil_reguler WHERE periode = '202504'").toDouble() / 1e6;
        const double bpjs = q("SELECT SUM(bpjs_tpp_ppu_all + bpjs_tpp_apbd_all) FROM tpp_hasil_reguler WHERE periode = '202504'").toDouble() / 1e6;
        QCOMPARE(year.series[0].values[3], april);
        QCOMPARE(year.series[1].values[3], pph);
        QCOMPARE(year.series[2].values[3], bpjs);
        for (const BarSeries &series : year.series)
            QCOMPARE(series.values[4], 0.0);
        QCOMPARE(year.title, QStringLiteral("Total TPP, PPh 21 dan BPJS kota per periode, tahun 2025 (juta rupiah)"));
        const PieChart &pie = s.grafik->progressChart();
        QCOMPARE(pie.total(), 29.0);
        QCOMPARE(pie.slices.size(), 2);   // processed and not yet processed
        QVERIFY(pie.slices[0].label.startsWith(QStringLiteral("Belum diproses: ")));
        QVERIFY(pie.title.startsWith(QStringLiteral("Progres 29 unit, periode ")));

        // printable and exportable: a picture and a PDF page
        for (const QString &name : {QStringLiteral("grafik.png"), QStringLiteral("grafik.pdf")}) {
            pf->files.enqueue(dir.filePath(name));
            s.eksporGrafik();
            const qint64 size = QFileInfo(dir.filePath(name)).size();
            // an empty page is about 1 kB; the charts' bars and texts several
            // (fewer where the fonts are subset smaller, as on Windows)
            QVERIFY2(size > 4000, qPrintable(QStringLiteral("%1: %2 bytes").arg(name).arg(size)));
        }
        QImage img(dir.filePath(QStringLiteral("grafik.png")));
        QCOMPARE(img.size(), QSize(2000, 2400));
        // not blank: the bars' colour is somewhere on the upper half
        int coloured = 0;
        for (int y = 200; y < 1300; y += 10)
            for (int x = 200; x < 1900; x += 10)
                coloured += QColor(img.pixel(x, y)).saturation() > 60 ? 1 : 0;
        QVERIFY(coloured > 100);
    }

    // Nothing to show yet (no processed period in the year, no unit in the
    // period): zero bars on a 0 .. 1 axis and an empty circle, drawn on any
    // device at any size. The value axis takes round steps that cover the
    // values in at most the marks the height holds.
    void chartsWithoutData()
    {
        CloseCharts c;
        c.setYear(ResultSet(), QStringLiteral("2031"));
        c.setProgress({}, QStringLiteral("Januari 2031"));
        for (const BarSeries &series : c.yearChart().series)
            QCOMPARE(series.values, QList<double>(14, 0.0));
        QVERIFY(c.progressChart().slices.isEmpty());
        QCOMPARE(c.progressChart().total(), 0.0);
        QCOMPARE(c.progressChart().title, QStringLiteral("Progres 0 unit, periode Januari 2031"));
        for (const QSize size : {QSize(1, 1), QSize(90, 60), QSize(2480, 3508)}) {
            QImage img(size, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            c.paint(p, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        const QString file = dir.filePath(QStringLiteral("kosong.pdf"));
        QString error;
        QVERIFY2(c.exportTo(file, &error), qPrintable(error));
        QVERIFY(QFileInfo(file).size() > 1000);

        struct Case {
            double low, high;
            int most;
            chart::Ticks expected;
        };
        const Case cases[] = {
            {0, 0, 5, {0, 1, 1}},            // all zero
            {0, 0.3, 5, {0, 1, 1}},          // whole millions only
            {0, 97, 5, {0, 100, 20}},
            {0, 100, 5, {0, 100, 20}},       // a value on a mark gets no extra step
            {0, 12345.6, 8, {0, 14000, 2000}},
            {-3, 7, 5, {-5, 10, 5}},         // rounding out both ends needs a wider step
        };
        for (const Case &k : cases) {
            const chart::Ticks t = chart::niceTicks(k.low, k.high, k.most, 1);
            const QString row = QStringLiteral("%1..%2").arg(k.low).arg(k.high);
            QVERIFY2(t.low == k.expected.low && t.high == k.expected.high && t.step == k.expected.step,
                     qPrintable(row + QStringLiteral(": %1..%2 by %3").arg(t.low).arg(t.high).arg(t.step)));
            QVERIFY2(t.count() <= k.most, qPrintable(row));
        }
    }

    // One PDF per processed unit named by period and unit, the combined
    // file, the period's bank list; the board records the print.
    void printAndExportAll()
    {
        db->sql(QStringLiteral("UPDATE unit_induk SET nama_opd = 'Dinas Komunikasi: Informatika/Statistik \"Persandian\"'"
                               " WHERE kode = '2.10'"));
        QDir out(dir.filePath(QStringLiteral("cetak")));
        QVERIFY(out.mkpath(QStringLiteral(".")));
        PeriodCloseScreen s;
        openPeriod(s, 4);
        pf->files.enqueue(out.filePath(QStringLiteral("Gabungan April.pdf")));
        pf->openedFolders.clear();
        s.cetakSemua();
        const PrintSummary &p = s.lastPrint();
        QVERIFY2(p.failures.isEmpty(), qPrintable(p.failures.join(QLatin1Char('\n'))));
        QCOMPARE(p.unitFiles.size(), 24);
        QCOMPARE(p.combinedFile, QStringLiteral("Gabungan April.pdf"));
        QCOMPARE(p.bankFile, QStringLiteral("TPP 202504 - SEMUA PERANGKAT DAERAH - Pemindahbukuan Bank.csv"));
        QVERIFY(p.unitFiles.contains(QStringLiteral(
            "TPP 202504 - 2.10 - DINAS KOMUNIKASI_ INFORMATIKA_STATISTIK _PERSANDIAN_ - Lampiran.pdf")));
        QStringList expected = p.unitFiles;
        expected << p.combinedFile << p.bankFile;
        QStringList onDisk = out.entryList(QDir::Files);
        onDisk.sort();
        expected.sort();
        QCOMPARE(onDisk, expected);   // nothing half-written left behind
        QVERIFY(p.unitFiles.contains(QStringLiteral("TPP 202504 - 2.01 - DINAS PENDIDIKAN - Lampiran.pdf")));
        QCOMPARE(QString::number(p.employees), q("SELECT COUNT(*) FROM tpp_hasil_reguler WHERE periode = '202504'"));

        // the combined file holds every unit's pages: its page objects
        // counted, and read by poppler where it is installed (not on Windows)
        QFile combined(out.filePath(p.combinedFile));
        QVERIFY(combined.open(QIODevice::ReadOnly));
        int pageObjects = 0;
        for (auto it = QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)")).globalMatch(QString::fromLatin1(combined.readAll()));
             it.hasNext(); it.next())
            ++pageObjects;
        QCOMPARE(pageObjects, p.pages);
        if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
            QProcess info;
            info.start(QStringLiteral("pdfinfo"), {out.filePath(p.combinedFile)});
            QVERIFY(info.waitForFinished(60000));
            const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
            QVERIFY(pages.hasMatch());
            QCOMPARE(pages.captured(1).toInt(), p.pages);
        }
        for (const QString &f : p.unitFiles) {
            QFile pdf(out.filePath(f));
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
        }

        // the bank list: one line per processed employee, the total paid
        QFile csv(out.filePath(p.bankFile));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(csv.readAll());
        const QRegularExpression nipLine(QStringLiteral("^\\d+,\\d{18},"), QRegularExpression::MultilineOption);
        QCOMPARE(QString::number(text.count(nipLine)), q("SELECT COUNT(*) FROM tpp_hasil_reguler WHERE periode = '202504'"));
        const QString paid = q("SELECT SUM(tpp_diterima) FROM tpp_hasil_reguler WHERE periode = '202504'");
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral(",%1(?!\\d)").arg(paid))), qPrintable(paid));

        QCOMPARE(pf->openedFolders.value(0), out.absolutePath());
        int printed = 0;
        for (const BoardRow &b : s.boardRows())
            printed += b.status == QLatin1String("Dicetak") && !b.dicetakPada.isEmpty() ? 1 : 0;
        QCOMPARE(printed, 24);
        QCOMPARE(q("SELECT COUNT(*) FROM tpp_pengajuan_cetak c JOIN pengajuan p ON p.id = c.pengajuan_id WHERE p.periode = '202504'"),
                 QStringLiteral("24"));
    }

    // The withholders come in through the import engine; a wrong number
    // refuses the whole file by its row and column.
    void withholdersImport_data()
    {
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown unit") << QStringList{"9.99", "x", "0123456789012345", ""}
                                      << "Baris 3, kolom Kode Unit Induk: kode unit induk \"9.99\" tidak dikenal.";
        QTest::newRow("14 digits") << QStringList{"1.02", "x", "01234567890123", ""}
                                   << "Baris 3, kolom NPWP Pemotong: NPWP Pemotong \"01234567890123\" bukan NPWP 15 atau 16 angka.";
        QTest::newRow("place of another tax number") << QStringList{"1.02", "x", "0123456789012345", "9999999999999999000000"}
                                                     << "Baris 3, kolom NITKU: NITKU 9999999999999999000000 tidak diawali NPWP pemotong 0123456789012345.";
        QTest::newRow("a unit twice") << QStringList{"1.01", "x", "0123456789012345", ""}
                                      << "Baris 3, kolom Kode Unit Induk: unit ini sudah ada di baris 2.";
    }
    void withholdersImport()
    {
        QFETCH(QStringList, row);
        QFETCH(QString, message);
        const QString before = q("SELECT COUNT(*) FROM tpp_pemotong_pajak");
        const QString json = QStringLiteral("[[2, \"1.01\", \"x\", \"0123456789012345\", \"\"], [3, \"%1\", \"%2\", \"%3\", \"%4\"]]")
                                 .arg(row[0], row[1], row[2], row[3]);
        pf->clear();
        QVERIFY(!call::exec(QStringLiteral("Call `pemotong_pajak_import`(:var_data, :var_nip_admin)"),
                            {{QStringLiteral("var_data"), json}, {QStringLiteral("var_nip_admin"), admin}}));
        QCOMPARE(pf->lastText(), QStringLiteral("Keterangan : ") + message);
        QCOMPARE(q("SELECT COUNT(*) FROM tpp_pemotong_pajak"), before);
    }

    // The list and the slips of April against the stored results.
    void taxFilesForTheTaxOffice()
    {
        // every unit but 5.05 through the import dialog; 2.01 and 2.02 share
        // the city's tax number with places of their own, 1.01 gives the
        // older 15 digits and no place (the head office's is taken)
        const ResultSet units = db->sql(QStringLiteral("SELECT kode, nama_opd FROM unit_induk WHERE aktif = 1 AND kode <> '5.05' ORDER BY kode"));
        fixture::Rows rows{{QStringLiteral("Kode Unit Induk"), QStringLiteral("Nama Unit Induk"), QStringLiteral("NPWP Pemotong"), QStringLiteral("NITKU")}};
        for (int r = 0; r < units.recordCount(); ++r) {
            const QString kode = units.value(r, 0);
            QString npwp = QStringLiteral("00112233445566%1").arg(r + 10, 2, 10, QLatin1Char('0'));
            QString nitku;
            if (kode == QLatin1String("2.01") || kode == QLatin1String("2.02")) {
                npwp = QStringLiteral("0999888777666555");
                nitku = npwp + (kode == QLatin1String("2.01") ? QStringLiteral("000001") : QStringLiteral("000002"));
            }
            if (kode == QLatin1String("1.01"))
                npwp = QStringLiteral("12.345.678.9-012.345");
            rows << QVariantList{kode, units.value(r, 1), npwp, nitku};
        }
        const QString importFile = dir.filePath(QStringLiteral("pemotong.xlsx"));
        fixture::xlsx(importFile, rows);
        WithholdersScreen w;
        pf->files.enqueue(importFile);
        QVERIFY(fixture::pressImport([&] { w.importData(); }));
        QCOMPARE(q("SELECT COUNT(*) FROM tpp_pemotong_pajak"), QString::number(units.recordCount()));
        QCOMPARE(q("SELECT CONCAT(w.npwp, ' ', w.nitku) FROM tpp_pemotong_pajak w JOIN unit_induk i ON i.id = w.induk_id WHERE i.kode = '1.01'"),
                 QStringLiteral("0123456789012345 0123456789012345000000"));

        PeriodCloseScreen s;
        openPeriod(s, 4);
        // the list: one total per unit and one for the city
        const QString list = dir.filePath(QStringLiteral("pph21.xlsx"));
        pf->files.enqueue(list);
        s.exportDaftarPajak();
        const sheet::SheetData sheet = sheet::readFirstSheet(list);
        const int stored = q("SELECT COUNT(*) FROM tpp_hasil_reguler WHERE periode = '202504'").toInt();
        QCOMPARE(sheet.rowCount(), 1 + stored + 24 + 1);
        const int last = sheet.rowCount() - 1;
        QCOMPARE(sheet.text(last, 1), QStringLiteral("JUMLAH SELURUH UNIT"));
        auto column = [&](const QString &h) {
            for (int c = 0; c < sheet.usedColumnCount(); ++c)
                if (sheet.text(0, c) == h)
                    return c;
            return -1;
        };
        QCOMPARE(sheet.text(last, column(QStringLiteral("PPh 21 atas TPP"))),
                 q("SELECT SUM(pph21_tpp) FROM tpp_hasil_reguler WHERE periode = '202504'"));
        QCOMPARE(sheet.text(last, column(QStringLiteral("Bruto Sebulan"))),
                 q("SELECT SUM(gaji_bruto_tpp) FROM tpp_hasil_reguler WHERE periode = '202504'"));

        // the slips: one file per withholder's tax number
        QDir xmlDir(dir.filePath(QStringLiteral("xml")));
        QVERIFY(xmlDir.mkpath(QStringLiteral(".")));
        pf->files.enqueue(xmlDir.filePath(QStringLiteral("x.xml")));
        pf->clear();
        s.exportXmlPajak();
        QVERIFY2(pf->lastText().contains(QStringLiteral("file XML")), qPrintable(pf->lastText()));
        QVERIFY(pf->lastText().contains(taxFileNote()));
        const QStringList files = xmlDir.entryList({QStringLiteral("*.xml")}, QDir::Files);
        const int withholders = q("SELECT COUNT(DISTINCT w.npwp) FROM tpp_pemotong_pajak w WHERE EXISTS (SELECT 1 FROM tpp_hasil_reguler h"
                                  " WHERE h.periode = '202504' AND h.induk_id = w.induk_id)").toInt();
        QCOMPARE(files.size(), withholders);
        // the stored month of every employee who gets a slip, by tax number
        const QString slipped = QStringLiteral(
            " FROM tpp_hasil_reguler h JOIN tpp_penerima r ON r.periode = h.periode AND r.nip = h.nip"
            " JOIN tpp_pemotong_pajak w ON w.induk_id = h.induk_id WHERE h.periode = '202504' AND tpp_npwp16(r.npwp) <> ''"
            " AND h.akhir_periode = 0 AND h.gaji_bruto_tpp > 0");
        QMultiHash<QString, QStringList> byTin;
        const ResultSet st = db->sql(QStringLiteral("SELECT tpp_npwp16(r.npwp), h.ter_nominal, h.gaji_pajak, h.pph21_tpp,"
                                                    " h.pph_japel_ter, h.gaji_bruto_tpp, w.nitku") + slipped);
        for (int r = 0; r < st.recordCount(); ++r)
            byTin.insert(st.value(r, 0), {st.value(r, 1), st.value(r, 2), st.value(r, 3), st.value(r, 4), st.value(r, 5), st.value(r, 6)});
        int slips = 0;
        qint64 tppTax = 0;
        for (const QString &f : files) {
            QFile file(xmlDir.filePath(f));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QXmlStreamReader x(&file);
            QString tin, gross, rate, counterpart, place;
            while (!x.atEnd()) {
                x.readNext();
                if (x.isEndElement() && x.name() == QLatin1String("MmPayroll")) {
                    ++slips;
                    QStringList s;
                    for (const QStringList &c : byTin.values(counterpart))
                        if (c[4] == gross)
                            s = c;
                    QVERIFY2(!s.isEmpty(), qPrintable(counterpart + QLatin1Char(' ') + gross));
                    // gross x rate is the TER withheld in the month: on the
                    // salary (the payroll's) and on the TPP (this system's)
                    QCOMPARE(QString::number(taxfile::slipTax(gross, rate)), s[0]);
                    QCOMPARE(s[0].toLongLong() - s[1].toLongLong(), s[2].toLongLong() + s[3].toLongLong());
                    QCOMPARE(place, s[5]);
                    QVERIFY(place.startsWith(tin));
                    tppTax += s[2].toLongLong();
                }
                if (!x.isStartElement())
                    continue;
                if (x.name() == QLatin1String("TIN"))
                    tin = x.readElementText();
                else if (x.name() == QLatin1String("Gross"))
                    gross = x.readElementText();
                else if (x.name() == QLatin1String("Rate"))
                    rate = x.readElementText();
                else if (x.name() == QLatin1String("CounterpartTin"))
                    counterpart = x.readElementText();
                else if (x.name() == QLatin1String("IDPlaceOfBusinessActivity"))
                    place = x.readElementText();
            }
            QVERIFY2(!x.hasError(), qPrintable(x.errorString()));
            QVERIFY(f.startsWith(QStringLiteral("BPMP 202504 - NPWP ") + tin));
        }
        // every stored employee with a tax number and a withholder, before
        // the last month of the tax period, has a slip
        QCOMPARE(QString::number(slips), q(QStringLiteral("SELECT COUNT(*)") + slipped));
        QCOMPARE(QString::number(tppTax), q(QStringLiteral("SELECT SUM(h.pph21_tpp)") + slipped));
        // the unit without a withholder and the employees without a tax number are named
        QVERIFY(pf->lastText().contains(QStringLiteral("Tidak dimasukkan : ")));
    }

    void rights_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("allowed");
        const QStringList reads = {"CALL tutup_papan('202504')", "CALL tutup_tren('2025')", "CALL tutup_cek_periode('202504')",
                                   "CALL tutup_pajak_daftar('202504')", "CALL pemotong_pajak_tampildata('')",
                                   "CALL tutup_hasil_tampil('%1')"};
        const QStringList writes = {"CALL pemotong_pajak_ubah('1', '0123456789012345', '', '')",
                                    "CALL pemotong_pajak_hapus('1', '')", "CALL pemotong_pajak_import('[]', '')"};
        for (const QString &c : reads + writes + QStringList{"CALL tutup_cetak_catat('%1', '')"})
            QTest::newRow(qPrintable("admin_skpd " + c)) << "admin_skpd" << c << false;
        for (const QString &c : reads + QStringList{"CALL tutup_cetak_catat('%1', '')"})
            QTest::newRow(qPrintable("admin_gaji " + c)) << "admin_gaji" << c << true;
        for (const QString &c : writes + QStringList{"CALL tpp_process_reguler_ter('%1', '')"})
            QTest::newRow(qPrintable("admin_gaji " + c)) << "admin_gaji" << c << false;
    }
    void rights()
    {
        QFETCH(QString, level);
        QFETCH(QString, call);
        QFETCH(bool, allowed);
        const QString id = q("SELECT MIN(id_pengajuan) FROM tpp_hasil_reguler WHERE periode = '202504'");
        QVERIFY(db->signIn(db->nipOfLevel(level)));
        auto c = db->clientConnection();
        QString state;
        try {
            c->run((call.contains(QLatin1String("%1")) ? call.arg(id) : call).toUtf8());
        } catch (const DbError &e) {
            state = e.sqlState();
        }
        QVERIFY(db->signIn(admin));
        // a procedure of another level: the level's role may not execute it,
        // and the server refuses it before it runs
        QCOMPARE(state, allowed ? QString() : QStringLiteral("42000"));
    }

    // The salary administrator reads and exports; processing and the
    // withholders' changes are not offered.
    void salaryAdministratorReadsOnly()
    {
        QVERIFY(db->signIn(db->nipOfLevel(QStringLiteral("admin_gaji"))));
        PeriodCloseScreen s;
        openPeriod(s, 4);
        pf->clear();
        QVERIFY(s.tampilkanData());
        // the requirement check of a submission is not the salary
        // administrator's: the list holds the checks across the units
        QVERIFY(s.cekPersyaratan());
        QVERIFY(lineOf(s.checkLines(), unitName(QStringLiteral("2.08")), QStringLiteral("Terdaftar sebagai penerima TPP")));
        QVERIFY(!lineOf(s.checkLines(), unitName(QStringLiteral("1.02")), QStringLiteral("Data gaji")));
        QVERIFY(s.lbJumlahCek->text().contains(QStringLiteral("khusus administrator")));
        QCOMPARE(pf->shown.size(), 0);
        QVERIFY(s.btnProsesSemua->isHidden());
        QVERIFY(s.chkBelumDiproses->isHidden());
        QVERIFY(!s.btnCetakSemua->isHidden());
        WithholdersScreen w;
        QVERIFY(w.tampilkanData());
        QVERIFY(w.btnUbah->isHidden() && w.btnHapus->isHidden() && w.btnImport->isHidden());
        QVERIFY(!w.btnExport->isHidden());
        QVERIFY(db->signIn(admin));
    }
};

QTEST_MAIN(TestPeriodClose)
#include "test_period_close.moc"
