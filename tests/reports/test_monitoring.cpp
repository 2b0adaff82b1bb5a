// Monitoring of the work-discipline inputs: the unit rule of the two modes,
// the calls on the report query and the proposed file names.
#include "db/DataModule.h"
#include "db/ResultSet.h"
#include "db/Session.h"
#include "reports/MonitoringScreen.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

class TestMonitoring : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

    struct Shown {
        int rows = -1;
        QString pdf, csv;
    };

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("monitoring"));
        // processed discipline inputs of two units, as the monitoring reads them
        db->sql(QStringLiteral(
            "DELIMITER $$\n"
            "CREATE OR REPLACE PROCEDURE monitoring_dk(var_periode VARCHAR(6), var_induk VARCHAR(20)) BEGIN\n"
            "  SELECT var_periode AS periode, IF(var_induk = '4', 'Dinas pendidikan', 'Lain') AS nama_opd, '199001012015011001' AS nip,\n"
            "         'Ani' AS nama_lengkap, '1' AS tl1, '0' AS tl2, '0' AS tl3, '0' AS tl4, '0' AS psw1, '0' AS psw2, '0' AS psw3,\n"
            "         '0' AS psw4, '0' AS tmk, '' AS jenis_hukdis, '2025-03-10 08:00:00' AS tanggal_proses,\n"
            "         '10 Maret 2025' AS tanggal_proses_formatted; END$$\n"
            "CREATE OR REPLACE PROCEDURE monitoring_dk_all(var_periode VARCHAR(6)) BEGIN\n"
            "  SELECT var_periode AS periode, 'Semua OPD' AS nama_opd, '199001012015011001' AS nip, 'Ani' AS nama_lengkap,\n"
            "         '1' AS tl1, '0' AS tl2, '0' AS tl3, '0' AS tl4, '0' AS psw1, '0' AS psw2, '0' AS psw3, '0' AS psw4, '0' AS tmk,\n"
            "         '' AS jenis_hukdis, '2025-03-10 08:00:00' AS tanggal_proses, '10 Maret 2025' AS tanggal_proses_formatted\n"
            "  UNION ALL SELECT var_periode, 'Semua OPD', '199001012015011002', 'Budi', '0','0','0','0','0','0','0','0','2','',\n"
            "         '2025-03-10 08:00:00', '10 Maret 2025'; END$$\n"
            "DELIMITER ;\n"));
        db->grantExecute(QStringLiteral("monitoring_dk"));
        db->grantExecute(QStringLiteral("monitoring_dk_all"));
    }

    void unitRuleAndModes()
    {
        ScriptedPlatform pf;
        TfmonDK s;
        Shown shown;
        s.showReport = [&](const ResultSet &rows, const QString &pdf, const QString &csv) { shown = {rows.recordCount(), pdf, csv}; };
        QCOMPARE(s.lblOPD->text(), QStringLiteral("Pilih OPD nya dulu"));
        QVERIFY(s.rbSatuOPD->isChecked());
        s.cetakData();
        QCOMPARE(pf.lastText(), QStringLiteral("Pilih dulu OPD nya!"));
        QCOMPARE(shown.rows, -1);
        // all units need no unit
        s.rbSemuaOPD->setChecked(true);
        s.cbBulan->setCurrentIndex(2);
        s.cetakData();
        QCOMPARE(shown.rows, 2);
        QCOMPARE(shown.pdf, QStringLiteral("Monitoring DK 202503 - SEMUA OPD - Proses - 2025-03-10 08_00_00.pdf"));
        QCOMPARE(dm().zqRpt.recordCount(), 2);   // the report query keeps the rows
        // a unit picked earlier is used again after switching back
        s.setProperty("induk_id", QStringLiteral("4"));
        s.lblOPD->setText(QStringLiteral("Dinas pendidikan"));
        s.rbSemuaOPD->setChecked(true);
        s.rbSatuOPD->setChecked(true);
        s.cetakData();
        QCOMPARE(shown.rows, 1);
        QCOMPARE(shown.csv, QStringLiteral("Monitoring DK 202503 - DINAS PENDIDIKAN - Proses - 2025-03-10 08_00_00.csv"));
        QCOMPARE(pf.shown.size(), 1);
    }

    void failureShowsNoReport()
    {
        ScriptedPlatform pf;
        TfmonDK s;
        bool shown = false;
        s.showReport = [&](const ResultSet &, const QString &, const QString &) { shown = true; };
        s.rbSemuaOPD->setChecked(true);
        db->sql(QStringLiteral("DROP PROCEDURE monitoring_dk_all"));
        s.cetakData();
        QVERIFY(!shown);
        QVERIFY(pf.lastText().startsWith(QStringLiteral("TERJADI KESALAHAN SISTEM\r\rKeterangan : \r")));
    }
};

QTEST_MAIN(TestMonitoring)
#include "test_monitoring.moc"
