// "Rincian Perhitungan" of the submission detail: the current row's processed
// figures as steps grouped by the part of the computation, the refusals on
// the way there, and the print through the report engine. The stored result
// of Citra (submission 1, March) is a small hand-made row: the server reads
// and explains whatever the processing stored.
#include "common/DataGrid.h"
#include "reporting/Reporting.h"
#include "submissions/CalculationDetailsDialog.h"
#include "submissions/SubmissionDetail.h"
#include "submissions/test_detail_fixture.h"
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace detailfixture;

class TestCalculationDetails : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TfPengajuanTPPDetail> detail;

    void selectNip(const QString &nip)
    {
        for (int r = 0; r < detail->sgData->dataRowCount(); ++r)
            if (detail->sgData->cell(2, r) == nip)
                detail->sgData->setCurrentIndex(detail->sgData->model()->index(r, 2));
        QCOMPARE(detail->currentNip(), nip);
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("calculation_details"));
        load(*db);
        // Citra (III/a, K/0) in March: TPP 2 500 000, medium penalty 20 points: 80 % = 2 000 000;
        // bruto 4 160 000 + 2 000 000 + 80 000 = 6 240 000, TER A 0.75 % = 46 800; BPJS 1 % 20 000;
        // paid 2 000 000 - 46 800 - 20 000 = 1 933 200
        db->sql(QStringLiteral(
            "INSERT INTO tpp_hasil_reguler (id, periode, id_pengajuan, nip, nip_formatted, nama_lengkap, nama_jabatan, nama_opd,"
            " jenis_asn, golru_formatted, sumber_besaran, nama_unit, golongan, tpp_basic, tpp_bk, tpp_total, rasio_bkx, rasio_bk,"
            " tpp_dp1_jumlah, prk_awal, prk, dk_awal, hukdis, potongan_hukdis, dk, prosentase_tpp, tpp_dp_bk, tpp_dp_jumlah,"
            " bpjs_bruto, bpjs_bruto_tpp, bpjs_netto, bpjs_tpp_ppu, bpjs_tpp_apbd, status_tunjangan, ter_level, gaji_bruto,"
            " gaji_bruto_tpp, ter_persen, ter_nominal, iuran_pensiun, biaya_jabatan, netto_gajitpp, pph21_tpp_all, pph21_tpp,"
            " tpp_diterima, nip_admin, tanggal_proses)"
            " VALUES (103, '202503', 1, '%1', '19800101 200501 2 013', 'Citra', 'Pengadministrasi Umum', 'Dinas Alpha', 'PNS',"
            " 'III/a', 'pelaksana', 'Bidang Zeta', 'III', 2000000, 2500000, 2500000, 100, 100, 2500000, 70, 70, 30, 'Sedang', 20,"
            " 10, 80, 2000000, 2000000, 4000000, 6000000, 6000000, 20000, 80000, 'K/0', 'A', 4160000, 6240000, 0.75, 46800,"
            " 320000, 312000, 5608000, 46800, 46800, 1933200, '%2', '2025-03-20 10:00:00')").arg(kCitra, kSuper));
    }
    void init() { loginSuper(); }

    void refusals_data()
    {
        QTest::addColumn<QString>("submission");
        QTest::addColumn<QString>("nip");   // the row to select; empty: none
        QTest::addColumn<QString>("message");
        QTest::newRow("no employee") << "6" << "" << "Tidak ada data yang bisa ditampilkan!";
        QTest::newRow("not processed") << "1" << kAndi
            << "Keterangan : ASN ini belum diproses pada pengajuan ini. Klik Proses Cetakan terlebih dahulu.";
    }
    void refusals()
    {
        QFETCH(QString, submission);
        QFETCH(QString, nip);
        QFETCH(QString, message);
        ScriptedPlatform pf;
        detail = openDetail(detailfixture::submission(submission, submission == QLatin1String("6") ? QStringLiteral("202505")
                                                                                                  : QStringLiteral("202503")));
        if (!nip.isEmpty())
            selectNip(nip);
        detail->btRincianPerhitungan->click();
        QCOMPARE(pf.lastText(), message);
        QCOMPARE(pf.lastKind(), MsgKind::Warning);
    }

    void showsTheStepsByPart()
    {
        ScriptedPlatform pf;
        detail = openDetail(submission(QStringLiteral("1")));
        QCOMPARE(detail->btRincianPerhitungan->text(), QStringLiteral("Rincian Perhitungan"));
        selectNip(kCitra);
        QStringList parts, labels;
        QString penalty, paid;
        int steps = 0;
        PrintJob job;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<CalculationDetailsDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            QCOMPARE(d->objectName(), QStringLiteral("fRincianPerhitungan"));
            labels = {d->lbNama->text(), d->lbNip->text(), d->lbJabatan->text(), d->lbPeriode->text()};
            for (int i = 0; i < d->tvRincian->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *part = d->tvRincian->topLevelItem(i);
                parts << part->text(0);
                for (int c = 0; c < part->childCount(); ++c) {
                    ++steps;
                    if (part->child(c)->text(0) == QLatin1String("Hukuman disiplin sedang"))
                        penalty = part->child(c)->text(1) + QLatin1Char('|') + part->child(c)->text(2);
                    if (part->child(c)->text(0) == QLatin1String("TPP diterima"))
                        paid = part->child(c)->text(2);
                }
            }
            d->showReport = [&](const PrintJob &j) { job = j; };
            d->btnCetak->click();
            d->reject();
        });
        detail->btRincianPerhitungan->click();
        QVERIFY2(pf.shown.isEmpty(), qPrintable(pf.lastText()));
        QCOMPARE(labels, (QStringList{": Citra", ": 19800101 200501 2 013", ": Pengadministrasi Umum (PNS III/a)",
                                      ": 202503 || Dinas Alpha || diproses 20-03-2025 10:00:00"}));
        QCOMPARE(parts, (QStringList{"1. Besaran TPP", "2. Potongan produktivitas dan disiplin", "3. TPP setelah potongan",
                                     "4. BPJS Kesehatan", "5. PPh 21 bulan ini", "6. PPh 21 atas TPP", "7. Yang diterima"}));
        QCOMPARE(penalty, QStringLiteral("hukuman disiplin bulan ini|20 poin"));
        QCOMPARE(paid, QStringLiteral("1.933.200"));
        QCOMPARE(steps, job.rows);

        // the print: the steps of the same rows through the report engine
        QCOMPARE(job.templateFile, QStringLiteral("tpp_rincian.json"));
        QCOMPARE(job.pdfName, QStringLiteral("Rincian Perhitungan TPP 202503 - %1 - CITRA.pdf").arg(kCitra));
        QCOMPARE(job.csvName, QStringLiteral("Rincian Perhitungan TPP 202503 - %1 - CITRA.csv").arg(kCitra));
        reporting::Document doc;
        QString error;
        QVERIFY2(reporting::prepare(QStringLiteral(TPP_SOURCE_ROOT "/report/") + job.templateFile, job.datasets, &doc, &error),
                 qPrintable(error));
        QStringList texts;
        for (int p = 0; p < doc.pageCount(); ++p)
            texts += doc.pageTexts(p);
        for (const char *t : {"RINCIAN PERHITUNGAN", ": Citra", ": 19800101 200501 2 013", "2. Potongan produktivitas dan disiplin",
                              "Hukuman disiplin sedang", "1.933.200", "6. PPh 21 atas TPP"})
            QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
        QVERIFY(texts.last().endsWith(QStringLiteral("Halaman %1 dari %1").arg(doc.pageCount())));
    }
};

QTEST_MAIN(TestCalculationDetails)
#include "test_calculation_details.moc"
