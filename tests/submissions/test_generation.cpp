// Bulk generation: the five statements, the questions and their order, the
// earlier-generation count, and what the server makes of a period.
#include "db/Call.h"
#include "submissions/GenerationScreen.h"
#include "submissions/test_list_fixture.h"
#include "support/ScriptedPlatform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace fixture;

class TestGeneration : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ScriptedPlatform> pf;

    std::unique_ptr<TfmGeneratePengajuan> screenFor(int month, bool tickAll = true)
    {
        auto s = std::make_unique<TfmGeneratePengajuan>();
        s->cbBulan->setCurrentIndex(month - 1);
        for (QCheckBox *c : s->pernyataan)
            c->setChecked(tickAll);
        return s;
    }
    QString q(const QString &sql) { return db->sql(sql).value(0, 0); }
    QString mainQuestion(const QString &namaperiode)
    {
        return QStringLiteral("Lakukan proses generate data untuk bulan ") + namaperiode
               + QStringLiteral("?\r\rPerhatian:\rData pengajuan di periode tsb akan ditimpa!\rProses ini tidak bisa di UNDO!");
    }
    // per submission of the period: unit, generated flag and employees
    QString periodState(const QString &periode)
    {
        return q(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(p.induk_id, ':', p.digenerate, ':', "
                                "(SELECT GROUP_CONCAT(d.nip ORDER BY d.nip) FROM pengajuan_detail d WHERE d.pengajuan_id = p.id))"
                                " ORDER BY p.induk_id SEPARATOR ' ') FROM pengajuan p WHERE p.periode = '%1'")
                     .arg(periode));
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("sub_generation"));
        load(*db);
        pf = std::make_unique<ScriptedPlatform>();
    }
    void init()
    {
        clearSubmissions(*db);
        pf->clear();
        pf->answers.clear();
        loginAdmin();
    }

    void startState()
    {
        TfmGeneratePengajuan s;
        QCOMPARE(s.cbBulan->count(), 14);
        QCOMPARE(s.cbBulan->itemText(13), QStringLiteral("TPP-14"));
        QCOMPARE(s.cbBulan->currentText(), QStringLiteral("Januari"));
        QCOMPARE(s.edTahun->text(), QStringLiteral("2025"));
        QCOMPARE(s.pernyataan.size(), 5);
        for (QCheckBox *c : s.pernyataan)
            QVERIFY(!c->isChecked());
        // each statement's text wraps beside its box; a click on the text ticks it
        s.show();
        auto *text = s.findChild<QLabel *>(QStringLiteral("lbPernyataan2"));
        QVERIFY(text);
        QVERIFY(text->wordWrap());
        QVERIFY(text->text().startsWith(QStringLiteral("Saya menyatakan bahwa inputan data Parameter TPP")));
        QCOMPARE(s.pernyataan[1]->accessibleName(), text->text());
        QTest::mouseClick(text, Qt::LeftButton);
        QVERIFY(s.pernyataan[1]->isChecked());
        QTest::mouseClick(text, Qt::LeftButton);
        QVERIFY(!s.pernyataan[1]->isChecked());
    }

    void statementsFirst_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<int>("missing");
        QTest::newRow("none") << QList<int>{} << 1;
        QTest::newRow("1, 2 and 4") << QList<int>{1, 2, 4} << 3;
        QTest::newRow("all but 5") << QList<int>{1, 2, 3, 4} << 5;
        QTest::newRow("2 to 5") << QList<int>{2, 3, 4, 5} << 1;
    }
    void statementsFirst()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(int, missing);
        auto s = screenFor(3, false);
        for (int i : ticked)
            s->pernyataan[i - 1]->setChecked(true);
        s->show();
        QVERIFY(QTest::qWaitForWindowActive(s.get()));
        const int calls = pf->busyCount;
        s->btnGenerate->click();
        QCOMPARE(pf->busyCount, calls);
        QCOMPARE(pf->shown.size(), 1);
        QCOMPARE(pf->lastKind(), MsgKind::Information);
        QCOMPARE(pf->lastText(), QStringLiteral("Silahkan check pernyataan %1 dahulu!").arg(missing));
        QVERIFY(s->pernyataan[missing - 1]->hasFocus());
    }

    void questionsAndTheirOrder_data()
    {
        QTest::addColumn<int>("earlier");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("generated");
        QTest::newRow("first time, yes") << 0 << QList<int>{int(Answer::Yes)} << 1 << true;
        QTest::newRow("first time, no") << 0 << QList<int>{int(Answer::No)} << 1 << false;
        QTest::newRow("twice before, no to the warning") << 2 << QList<int>{int(Answer::No)} << 1 << false;
        QTest::newRow("twice before, no to the main question")
            << 2 << QList<int>{int(Answer::Yes), int(Answer::No)} << 2 << false;
        QTest::newRow("twice before, yes") << 2 << QList<int>{int(Answer::Yes), int(Answer::Yes)} << 2 << true;
    }
    void questionsAndTheirOrder()
    {
        QFETCH(int, earlier);
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        QFETCH(bool, generated);
        for (int i = 0; i < earlier; ++i)
            db->sql(QStringLiteral("INSERT INTO pengajuan_log (log_jenis, periode) VALUES ('GeneratePengajuan', '202503')"));
        db->sql(QStringLiteral("INSERT INTO pengajuan_log (log_jenis, periode) VALUES ('GeneratePengajuan', '202504'),"
                               " ('LainLain', '202503')"));
        const QString old = addSubmission(*db, 3);
        auto s = screenFor(3);
        s->show();
        for (int a : answers)
            pf->answers << Answer(a);
        s->btnGenerate->click();
        QList<ShownMessage> asked;
        for (const ShownMessage &m : pf->shown)
            if (m.kind == MsgKind::Question)
                asked << m;
        QCOMPARE(asked.size(), questions);
        if (earlier > 0)
            QCOMPARE(asked[0].text,
                     QStringLiteral("Pengajuan data di periode ini, sebelumnya sudah digenerate sebanyak 2 kali.\rJika ada pengajuan "
                                    "yang sudah diproses oleh admin OPD akan berakibat kesalahan data pada proses rekon data "
                                    "keuangan.\r\rLanjut proses generate data?"));
        if (questions == (earlier > 0 ? 2 : 1))
            QCOMPARE(asked.last().text, mainQuestion(QStringLiteral("Maret 2025")));
        QCOMPARE(q(QStringLiteral("SELECT COUNT(*) FROM pengajuan WHERE id = %1").arg(old)), QString(generated ? "0" : "1"));
        QCOMPARE(s->isVisible(), !generated);
        if (generated) {
            QCOMPARE(pf->lastText(), QStringLiteral("proses generate data pengajuan TPP periode Maret 2025 berhasil dilakukan!"));
            QCOMPARE(pf->lastKind(), MsgKind::Information);
            QCOMPARE(q("SELECT COUNT(*) FROM pengajuan_log WHERE log_jenis = 'GeneratePengajuan' AND periode = '202503'"),
                     QString::number(earlier + 1));
        } else {
            QCOMPARE(pf->lastKind(), MsgKind::Question);   // no message after a No
        }
    }

    void generationReplacesThePeriod()
    {
        addSubmission(*db, 1);
        addSubmission(*db, 3);
        addSubmission(*db, 1, QStringLiteral("202504"));
        auto s = screenFor(13);
        s->show();
        s->btnGenerate->click();
        QCOMPARE(pf->lastText(), QStringLiteral("proses generate data pengajuan TPP periode TPP-13 2025 berhasil dilakukan!"));
        QCOMPARE(periodState("202513"), QStringLiteral("1:1:199001012015011001 2:1:199001012015011005"));
        // a TPP-13 period has no month of its own: the date of the generation, a real date
        QCOMPARE(q("SELECT COUNT(*) FROM pengajuan WHERE periode = '202513' AND tanggal_pengajuan REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2}$'"
                   " AND ABS(DATEDIFF(STR_TO_DATE(tanggal_pengajuan, '%Y-%m-%d'), CURDATE())) <= 1"),
                 QStringLiteral("2"));

        pf->clear();
        pf->answers.clear();
        s = screenFor(3);
        s->btnGenerate->click();
        // one per unit with active recipients; the switched-off one stays out; other periods untouched
        QCOMPARE(periodState("202503"),
                 QStringLiteral("1:1:199001012015011001,199001012015011002,199001012015011003 2:1:199001012015011005,199001012015011006"));
        QCOMPARE(q("SELECT COUNT(*) FROM pengajuan WHERE periode = '202504'"), QStringLiteral("1"));
        QCOMPARE(q("SELECT CONCAT(tanggal_pengajuan, ' / ', keterangan, ' / ', created_by) FROM pengajuan WHERE periode = '202503'"
                   " AND induk_id = 2"),
                 QStringLiteral("2025-03-16 / Pengajuan TPP Maret 2025 Dinas Beta / ") + kAdmin);
        QCOMPARE(q("SELECT CONCAT(jumlah_pengajuan, '/', jumlah_asn, '/', nip_admin) FROM pengajuan_log WHERE periode = '202503'"),
                 QStringLiteral("2/5/") + kAdmin);
        auto logs = call::open(QStringLiteral("Call `log_select`(:var_log, :var_periode)"),
                               {{"var_log", "GeneratePengajuan"}, {"var_periode", "202503"}});
        QVERIFY(logs);
        QCOMPARE(logs->recordCount(), 1);
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("periode");
        QTest::addColumn<QString>("nip");
        QTest::addColumn<QString>("message");
        QTest::newRow("unit administrator") << "202503" << kSkpdAlpha
                                            << "Akses ditolak: hak akses Admin TPP OPD tidak diizinkan menjalankan fungsi ini.";
        QTest::newRow("no recipients") << "202505" << kAdmin
                                       << "Generate data dibatalkan: belum ada data Penerima TPP yang aktif untuk periode Mei 2025. "
                                          "Isi dulu data di form Penerima TPP.";
        QTest::newRow("bad period") << "202515" << kAdmin
                                    << "Periode tidak valid: gunakan format tahun dan bulan 01 sampai 14 (misalnya 202503).";
    }
    void refusalsChangeNothing()
    {
        QFETCH(QString, periode);
        QFETCH(QString, nip);
        QFETCH(QString, message);
        addSubmission(*db, 1, periode);
        const QString before = periodState(periode);
        TestDatabase::loginAs(nip, QString());
        QVERIFY(!call::exec(QStringLiteral("Call `pengajuan_generateData`(:var_periode, :var_nip_admin)"),
                            {{"var_periode", periode}, {"var_nip_admin", nip}}));
        QCOMPARE(pf->lastText(), QStringLiteral("Keterangan : ") + message);
        QCOMPARE(periodState(periode), before);
        QCOMPARE(q("SELECT COUNT(*) FROM pengajuan_log"), QStringLiteral("0"));
    }

    void processedSubmissionIsNotReplaced()
    {
        if (q("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'tpp_hasil_reguler'")
            != QLatin1String("1"))
            QSKIP("no result table in this database");
        const QString processed = addSubmission(*db, 2);
        addSubmission(*db, 1);
        db->sql(QStringLiteral("INSERT INTO tpp_hasil_reguler (id, periode, id_pengajuan, nip, tanggal_proses)"
                               " VALUES (1, '202503', %1, '199001012015011005', NOW())").arg(processed));
        const QString before = periodState("202503");
        auto s = screenFor(3);
        s->show();
        s->btnGenerate->click();
        QCOMPARE(pf->lastKind(), MsgKind::Warning);
        QVERIFY(pf->lastText().contains(QStringLiteral("sudah diproses oleh admin OPD untuk unit: Dinas Beta.")));
        QVERIFY(s->isVisible());
        QCOMPARE(periodState("202503"), before);
        db->sql(QStringLiteral("DELETE FROM tpp_hasil_reguler"));
    }
};

QTEST_MAIN(TestGeneration)
#include "test_generation.moc"
