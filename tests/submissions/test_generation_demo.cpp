// Bulk generation on the demo city: March 2025 becomes one submission per
// parent unit with active recipients, holding exactly those recipients, and
// each unit administrator's list shows the own unit only.
#include "common/DataGrid.h"
#include "db/Call.h"
#include "submissions/SubmissionList.h"
#include "submissions/test_list_fixture.h"
#include "support/ScriptedPlatform.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

class TestGenerationDemo : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ScriptedPlatform> pf;

    QString q(const QString &sql) { return db->sql(sql).value(0, 0); }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("sub_generation_demo"), true);
        pf = std::make_unique<ScriptedPlatform>();
    }

    void marchOfTheDemoCity()
    {
        const QString admin = db->nipOfLevel(QStringLiteral("administrator"));
        QVERIFY(db->signIn(admin));
        QVERIFY(call::exec(QStringLiteral("Call `pengajuan_generateData`(:var_periode, :var_nip_admin)"),
                           {{"var_periode", "202503"}, {"var_nip_admin", admin}}));
        const QString units = q("SELECT COUNT(DISTINCT induk_id) FROM tpp_penerima WHERE periode = '202503' AND aktif = 1");
        const QString recipients = q("SELECT COUNT(*) FROM tpp_penerima WHERE periode = '202503' AND aktif = 1");
        QVERIFY(recipients.toInt() > 0);
        QCOMPARE(q("SELECT COUNT(*) FROM pengajuan WHERE periode = '202503'"), units);
        QCOMPARE(q("SELECT COUNT(*) FROM pengajuan_detail WHERE periode = '202503'"), recipients);
        // every employee sits in the submission of the unit the recipient row names
        QCOMPARE(q("SELECT COUNT(*) FROM pengajuan_detail d JOIN pengajuan p ON p.id = d.pengajuan_id"
                   " JOIN tpp_penerima r ON r.id = d.penerima_id WHERE d.periode = '202503' AND r.induk_id <> p.induk_id"),
                 QStringLiteral("0"));

        const ResultSet skpd = db->sql(QStringLiteral("SELECT nip, CAST(induk_id AS CHAR) FROM users WHERE level_access = 'admin_skpd'"));
        QVERIFY(skpd.recordCount() > 1);
        for (int r = 0; r < skpd.recordCount(); ++r) {
            fixture::loginAs(skpd.value(r, 0), QStringLiteral("admin_skpd"), skpd.value(r, 1));
            TfPengajuanTPP l;
            l.cbBulan->setCurrentIndex(2);
            l.edTahun->setText(QStringLiteral("2025"));
            QVERIFY(l.tampilkanData());
            const QString own = q(QStringLiteral("SELECT nama_opd FROM unit_induk WHERE id = %1").arg(skpd.value(r, 1)));
            const QString expected = q(QStringLiteral("SELECT COUNT(*) FROM pengajuan WHERE periode = '202503' AND induk_id = %1")
                                           .arg(skpd.value(r, 1)));
            QCOMPARE(QString::number(l.sgData->dataRowCount()), expected);
            for (int row = 0; row < l.sgData->dataRowCount(); ++row)
                QCOMPARE(l.sgData->cell(4, row), own);
        }
    }
};

QTEST_MAIN(TestGenerationDemo)
#include "test_generation_demo.moc"
