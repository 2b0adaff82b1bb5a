// The submission detail on the demo city, end to end with the server's own
// requirement check and processing: a unit administrator opens the unit's
// March submission, passes the checks and processes it; a central
// administrator processes the unit's TPP-13. The processed rows stay in the
// report query of the month kind, one per employee of the grid.
#include "common/DataGrid.h"
#include "db/DataModule.h"
#include "submissions/SubmissionDetail.h"
#include "submissions/test_detail_fixture.h"
#include "support/ScriptedPlatform.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace detailfixture;

class TestDetailDemo : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    QString unitAdmin, unit, unitName, central;

    // a submission of the unit for the period with all its active recipients
    QString createSubmission(const QString &periode)
    {
        db->sql(QStringLiteral("INSERT INTO pengajuan (periode, induk_id, keterangan, created_by) VALUES ('%1', %2, 'Uji', '%3')")
                    .arg(periode, unit, central));
        const QString id = db->sql(QStringLiteral("SELECT MAX(id) FROM pengajuan WHERE periode = '%1' AND induk_id = %2")
                                       .arg(periode, unit)).value(0, 0);
        db->sql(QStringLiteral("INSERT INTO pengajuan_detail (pengajuan_id, periode, nip, penerima_id) "
                               "SELECT %1, periode, nip, id FROM tpp_penerima WHERE periode = '%2' AND induk_id = %3 AND aktif = 1")
                    .arg(id, periode, unit));
        db->sql(QStringLiteral("CALL tpp_demo_pejabat('%1', '%2')").arg(periode, central));
        return id;
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("detail_demo"), true);
        unitAdmin = db->nipOfLevel(QStringLiteral("admin_skpd"));
        central = db->nipOfLevel(QStringLiteral("super_admin"));
        QVERIFY(!unitAdmin.isEmpty() && !central.isEmpty());
        unit = db->sql(QStringLiteral("SELECT induk_id FROM users WHERE nip = '%1'").arg(unitAdmin)).value(0, 0);
        unitName = db->sql(QStringLiteral("SELECT nama_opd FROM unit_induk WHERE id = %1").arg(unit)).value(0, 0);
    }

    void unitAdministratorProcessesMarch()
    {
        const QString id = createSubmission(QStringLiteral("202503"));
        db->sql(QStringLiteral("CALL tpp_demo_input_pajak('202503', '%1')").arg(central));
        // processing is open now
        db->sql(QStringLiteral("UPDATE tpp_parameter_periodik SET tanggal_buka = NULL, tanggal_tutup = NULL WHERE periode = '202503'"));
        const int employees = db->sql(QStringLiteral("SELECT COUNT(*) FROM pengajuan_detail WHERE pengajuan_id = %1").arg(id))
                                  .value(0, 0).toInt();
        QVERIFY(employees > 10);

        ScriptedPlatform pf;
        loginAs(unitAdmin, QStringLiteral("admin_skpd"), unit);
        auto d = openDetail({id, QStringLiteral("202503"), QStringLiteral("03-2025"), unitName, true});
        QCOMPARE(d->sgData->dataRowCount(), employees);
        QVERIFY(d->lbPaNip->text().size() > 10);   // the officials are shown
        d->cbSorting->setCurrentIndex(2);
        d->btnReload->click();
        QCOMPARE(d->sgData->gridModel()->columnCount(), 24);
        QVERIFY2(pf.shown.isEmpty(), qPrintable(pf.lastText()));

        d->btnProsesPengajuan->click();
        QCOMPARE(pf.lastText(), QStringLiteral("Pemrosesan data selesai, siap dicetak!"));
        QCOMPARE(pf.shown.size(), 3);   // the two confirmations and the end
        QCOMPARE(dm().zqRpt.recordCount(), employees);
        QCOMPARE(dm().zqRpt.field(QStringLiteral("nama_opd")), unitName);
        QVERIFY(!dm().zqRpt.field(QStringLiteral("tanggal_proses")).isEmpty());
        QVERIFY(d->btCetakLampiran->isEnabled());
        QVERIFY(d->btExportBank->isEnabled());
    }

    void centralAdministratorProcessesTpp13()
    {
        const QString id = createSubmission(QStringLiteral("202513"));
        ScriptedPlatform pf;
        loginAs(central, QStringLiteral("super_admin"));
        auto d = openDetail({id, QStringLiteral("202513"), QStringLiteral("13-2025"), unitName, false});
        QVERIFY(!d->btnUpdateDataIndividu->isEnabled());
        QVERIFY(d->sgData->dataRowCount() > 10);
        d->btnProsesPengajuan->click();
        QCOMPARE(pf.lastText(), QStringLiteral("Pemrosesan data selesai, siap dicetak!"));
        QVERIFY(dm().zq1314.recordCount() > 0);
        QVERIFY(dm().zq1314.recordCount() <= d->sgData->dataRowCount());
        QVERIFY(d->btCetakLampiran->isEnabled());
        QVERIFY(!d->btExportBank->isEnabled());
    }
};

QTEST_MAIN(TestDetailDemo)
#include "test_detail_demo.moc"
