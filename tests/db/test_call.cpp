// The call layer: values bound into call texts arrive unchanged, failures are
// worded as the screens ask and leave the connection closed, and every
// operation reconnects from scratch.
#include "db/Call.h"
#include "db/DataModule.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QtTest>

class TestCall : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("call"));
        db->sql(QStringLiteral(
            "CREATE TABLE echo_log (id INT AUTO_INCREMENT PRIMARY KEY, v LONGTEXT);\n"
            "DELIMITER $$\n"
            "CREATE PROCEDURE test_echo(var_a LONGTEXT, var_b LONGTEXT) BEGIN "
            "INSERT INTO echo_log (v) VALUES (var_a); SELECT var_a AS a, var_b AS b, CHAR_LENGTH(var_a) AS n; END$$\n"
            "CREATE PROCEDURE test_fail() BEGIN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Periode sudah dikunci'; END$$\n"
            "CREATE PROCEDURE test_refuse(var_state CHAR(5)) BEGIN\n"
            "  IF var_state = '45001' THEN SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = 'Periode sudah dikunci'; END IF;\n"
            "  IF var_state = '45002' THEN SIGNAL SQLSTATE '45002' SET MESSAGE_TEXT = 'Akses ditolak'; END IF;\n"
            "  IF var_state = '40001' THEN SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213,\n"
            "     MESSAGE_TEXT = 'Deadlock found when trying to get lock; try restarting transaction'; END IF;\n"
            "END$$\n"
            "CREATE PROCEDURE test_narrow(var_keyword VARCHAR(5)) BEGIN SELECT var_keyword; END$$\n"
            "CREATE PROCEDURE test_count(var_jumlah INT) BEGIN SELECT var_jumlah; END$$\n"
            "CREATE PROCEDURE test_required(var_nama LONGTEXT) BEGIN\n"
            "  INSERT INTO echo_required (nama) VALUES (var_nama); END$$\n"
            "CREATE PROCEDURE test_wordy() BEGIN\n"
            "  DECLARE m TEXT DEFAULT CONCAT('Ditolak untuk unit: ', REPEAT('Dinas Contoh, ', 60));\n"
            "  SIGNAL SQLSTATE '45001' SET MESSAGE_TEXT = m; END$$\n"
            "DELIMITER ;\n"
            "CREATE TABLE echo_required (nama VARCHAR(20) NOT NULL);\n"));
        for (const char *p : {"test_echo", "test_fail", "test_refuse", "test_narrow", "test_count", "test_required", "test_wordy"})
            db->grantExecute(QString::fromLatin1(p));
    }

    void valuesArriveUnchanged_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("quotes") << QStringLiteral("O'Brien \"x\" `y`");
        QTest::newRow("backslashes") << QStringLiteral("C:\\data\\'; \\\\ end\\");
        QTest::newRow("semicolon and injection") << QStringLiteral("1'); DROP TABLE echo_log; -- ");
        QTest::newRow("placeholder lookalike") << QStringLiteral(":var_b and :nothing");
        QTest::newRow("non-ascii") << QStringLiteral("Ñoño Śląsk 日本語 😀 Ä");
        QTest::newRow("control chars") << QStringLiteral("a\tb\nc\rd") + QChar(0) + QStringLiteral("e");
        QTest::newRow("empty") << QString();
        QTest::newRow("long") << QString(200000, QLatin1Char('x')) + QStringLiteral("'end");
    }
    void valuesArriveUnchanged()
    {
        QFETCH(QString, value);
        ScriptedPlatform pf;
        auto rs = call::open(QStringLiteral("Call `test_echo`(:var_a, :var_b) "),
                             {{QStringLiteral("var_a"), value}, {QStringLiteral("var_b"), QStringLiteral("b'")}});
        QVERIFY(rs);
        QCOMPARE(pf.shown.size(), 0);
        QCOMPARE(rs->field(QStringLiteral("a")), value);
        QCOMPARE(rs->field(QStringLiteral("b")), QStringLiteral("b'"));
        QCOMPARE(rs->intField(QStringLiteral("n")), static_cast<int>(value.toUcs4().size()));
        QCOMPARE(db->sql(QStringLiteral("SELECT v FROM echo_log ORDER BY id DESC LIMIT 1")).value(0, 0), value);
        QVERIFY(!dm().fd.isConnected());
    }

    void missingParameterIsAnError()
    {
        ScriptedPlatform pf;
        QVERIFY(!call::open(QStringLiteral("Call `test_echo`(:var_a, :var_b)"), {{QStringLiteral("var_a"), QStringLiteral("1")}}));
        QCOMPARE(pf.lastText(), QStringLiteral("TERJADI KESALAHAN SISTEM\r\rKeterangan : \rParameter 'var_b' tidak diisi"));
    }

    void failureWordings_data()
    {
        QTest::addColumn<int>("wording");
        QTest::addColumn<QString>("expected");
        QTest::newRow("standard") << 0 << QStringLiteral("TERJADI KESALAHAN SISTEM\r\rKeterangan : \rPeriode sudah dikunci");
        QTest::newRow("amounts") << 1 << QStringLiteral("Terjadi kesalahan!\r\rInfo : Periode sudah dikunci");
        QTest::newRow("exports") << 2 << QStringLiteral("Terjadi kesalahan sistem!\r\rInfo : Periode sudah dikunci");
        QTest::newRow("message only") << 3 << QStringLiteral("Periode sudah dikunci");
        QTest::newRow("processing") << 4 << QStringLiteral("Error! \rPeriode sudah dikunci");
    }
    void failureWordings()
    {
        QFETCH(int, wording);
        QFETCH(QString, expected);
        const call::Wording w[] = {call::Wording::standard(), call::Wording::amounts(), call::Wording::exports(),
                                   call::Wording::messageOnly(), call::Wording::processing()};
        ScriptedPlatform pf;
        call::Options o;
        o.wording = w[wording];
        QVERIFY(!call::exec(QStringLiteral("CALL `test_fail`() "), {}, o));
        QCOMPARE(pf.shown.size(), 1);
        QCOMPARE(pf.shown[0].kind, MsgKind::Warning);
        QCOMPARE(pf.shown[0].text, expected);
        QVERIFY(!dm().fd.isConnected());
        QCOMPARE(pf.busyDepth, 0);
    }

    // A refusal by the server's rules or rights is no system fault; a
    // collision with another user's work is never shown raw.
    void refusalsArePlainWarnings_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("wording");
        QTest::addColumn<QString>("expected");
        QTest::newRow("rule") << "CALL test_refuse('45001')" << 0 << "Keterangan : Periode sudah dikunci";
        QTest::newRow("right") << "CALL test_refuse('45002')" << 0 << "Keterangan : Akses ditolak";
        QTest::newRow("rule on an amount screen") << "CALL test_refuse('45001')" << 1 << "Info : Periode sudah dikunci";
        QTest::newRow("rule at login") << "CALL test_refuse('45001')" << 3 << "Periode sudah dikunci";
        QTest::newRow("deadlock") << "CALL test_refuse('40001')" << 0
                                  << "Keterangan : Data yang sama sedang diubah atau diproses oleh pengguna lain. "
                                     "Silakan coba lagi sebentar lagi.";
        QTest::newRow("deadlock while processing") << "CALL test_refuse('40001')" << 4
                                                   << "Keterangan : Pengajuan ini sedang diproses di tempat lain. "
                                                      "Silakan coba lagi setelah proses tersebut selesai.";
        QTest::newRow("too long") << "CALL test_narrow('abcdefgh')" << 0 << "Keterangan : Isian keyword terlalu panjang.";
        QTest::newRow("not a number") << "CALL test_count('tiga')" << 0 << "Keterangan : Isian jumlah tidak valid.";
        QTest::newRow("out of range") << "CALL test_count('99999999999')" << 0 << "Keterangan : Isian jumlah tidak valid.";
        QTest::newRow("null where a value is needed") << "CALL test_required(NULL)" << 0
                                                      << "Keterangan : Isian nama wajib diisi.";
        QTest::newRow("message longer than the server carries")
            << "CALL test_wordy()" << 0
            << "Keterangan : Permintaan ini ditolak server, tetapi keterangannya terlalu panjang untuk dikirim. "
               "Tidak ada data yang diubah.";
    }
    void refusalsArePlainWarnings()
    {
        QFETCH(QString, call);
        QFETCH(int, wording);
        QFETCH(QString, expected);
        const call::Wording w[] = {call::Wording::standard(), call::Wording::amounts(), call::Wording::exports(),
                                   call::Wording::messageOnly(), call::Wording::processing()};
        ScriptedPlatform pf;
        call::Options o;
        o.wording = w[wording];
        QVERIFY(!call::exec(call, {}, o));
        QCOMPARE(pf.shown.size(), 1);
        QCOMPARE(pf.shown[0].kind, MsgKind::Warning);
        QCOMPARE(pf.shown[0].text, expected);
    }

    // A call the server itself ended (an operator's KILL QUERY, the
    // statement time limit) says so, and is never taken for another user's
    // work.
    void endedByTheServer_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("KILL QUERY") << 1317u
                                    << "Keterangan : Permintaan dihentikan di server sebelum selesai. Tidak ada data yang "
                                       "diubah; silakan coba lagi.";
        QTest::newRow("time limit") << 1969u
                                    << "Keterangan : Permintaan dihentikan server karena melewati batas waktu. Tidak ada data "
                                       "yang diubah; silakan coba lagi.";
    }
    void endedByTheServer()
    {
        QFETCH(uint, code);
        QFETCH(QString, expected);
        const DbError e(DbError::Kind::Statement, QStringLiteral("Query execution was interrupted"), code,
                        QStringLiteral("70100"));
        QVERIFY(!e.isConflict());
        QCOMPARE(call::failureText(e, call::Wording::standard()), expected);
    }

    void unreachableServer()
    {
        ScriptedPlatform pf;
        ConnectionSettings s = db->settings();
        s.port = 1;   // nothing listens there
        dm().fd.setSettings(s);
        call::Options o;
        o.wording = call::Wording::processing();
        QVERIFY(!call::exec(QStringLiteral("CALL `test_fail`() "), {}, o));
        QCOMPARE(pf.lastText(), QStringLiteral("Gagal terhubung ke Sistem !"));
        QVERIFY(!call::exec(QStringLiteral("CALL `test_fail`() ")));
        QVERIFY(pf.lastText().startsWith(QStringLiteral("TERJADI KESALAHAN SISTEM\r\rKeterangan : \rCan't connect")));
        dm().fd.setSettings(db->settings());
    }

    void statusTextAfterConnect()
    {
        ScriptedPlatform pf;
        QString text;
        const auto c = connect(&dm(), &DataModule::serverTextChanged, this, [&](const QString &t) { text = t; });
        QVERIFY(call::open(QStringLiteral("Call `test_echo`(:var_a, :var_b)"),
                           {{QStringLiteral("var_a"), QString()}, {QStringLiteral("var_b"), QString()}}));
        disconnect(c);
        QCOMPARE(text, QStringLiteral("Server : ") + db->settings().host);
    }

    void callAfterServerRestartSucceeds()
    {
        if (!TestDatabase::serverRestartable())
            QSKIP("the server runs on another system, whose shell kills and restarts it");
        ScriptedPlatform pf;
        const Params p{{QStringLiteral("var_a"), QStringLiteral("1")}, {QStringLiteral("var_b"), QStringLiteral("2")}};
        QVERIFY(call::open(QStringLiteral("Call `test_echo`(:var_a, :var_b)"), p));
        QVERIFY(TestDatabase::restartServer());
        auto rs = call::open(QStringLiteral("Call `test_echo`(:var_a, :var_b)"), p);
        QVERIFY(rs);
        QCOMPARE(rs->field(QStringLiteral("b")), QStringLiteral("2"));
        QCOMPARE(pf.shown.size(), 0);
    }
};

QTEST_MAIN(TestCall)
#include "test_call.moc"
