// The settings file: values, defaults, and nonsense that is reported and
// replaced by the defaults instead of stopping the program.
#include "db/Settings.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSettings : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString write(const QByteArray &content)
    {
        const QString path = dir.filePath(QStringLiteral("tpp.ini"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        return path;
    }

private slots:
    void values()
    {
        QStringList problems;
        const auto s = ConnectionSettings::load(
            write("[server]\nhost=db.kota.example\nport=30306\ndatabase=tpp_kota\nuser=operator\npassword=\"p;w=d#1\"\n"), &problems);
        QVERIFY(problems.isEmpty());
        QCOMPARE(s.host, QStringLiteral("db.kota.example"));
        QCOMPARE(s.port, 30306);
        QCOMPARE(s.database, QStringLiteral("tpp_kota"));
        QCOMPARE(s.user, QStringLiteral("operator"));
        QCOMPARE(s.password, QStringLiteral("p;w=d#1"));
    }

    // A file path as written: backslashes are no escapes (a Windows path),
    // quotes go, a doubled backslash stands for one.
    void pathsAsWritten_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("path");
        QTest::newRow("Windows path") << QByteArray("C:\\Program Files\\TPP\\ca.pem")
                                      << QStringLiteral("C:\\Program Files\\TPP\\ca.pem");
        QTest::newRow("in quotes") << QByteArray("\"D:\\tpp\\new\\ca.pem\"") << QStringLiteral("D:\\tpp\\new\\ca.pem");
        QTest::newRow("escaped") << QByteArray("C:\\\\tpp\\\\ca.pem") << QStringLiteral("C:\\tpp\\ca.pem");
        QTest::newRow("Unix path") << QByteArray("/etc/tpp/ca.pem") << QStringLiteral("/etc/tpp/ca.pem");
    }
    void pathsAsWritten()
    {
        QFETCH(QByteArray, written);
        QFETCH(QString, path);
        const auto s = ConnectionSettings::load(write("[server]\r\nhost=db\r\nssl_ca=" + written + "\r\nsocket=" + written + "\r\n"));
        QCOMPARE(s.sslCa, path);
        QCOMPARE(s.socket, path);
        QVERIFY(s.sslRequired);
    }

    void defaultsWithoutFile()
    {
        QStringList problems;
        const auto s = ConnectionSettings::load(dir.filePath(QStringLiteral("missing.ini")), &problems);
        QCOMPARE(problems.size(), 1);
        QCOMPARE(s.host, QStringLiteral("localhost"));
        QCOMPARE(s.port, 30306);
        QCOMPARE(s.database, QStringLiteral("tpp"));
        QVERIFY(s.password.isEmpty());
    }

    void nonsense_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        QTest::newRow("port text") << QByteArray("[server]\nport=abc\n") << "[server] port: Port server tidak valid: abc";
        QTest::newRow("port range") << QByteArray("[server]\nport=70000\n") << "[server] port: Port server tidak valid: 70000";
        QTest::newRow("database with quote") << QByteArray("[server]\ndatabase=tpp`x\n") << "[server] database: Nama database tidak valid: tpp`x";
        QTest::newRow("host with blank") << QByteArray("[server]\nhost=db kota\n") << "[server] host: Nama server tidak valid: db kota";
    }
    void nonsense()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        QStringList problems;
        const auto s = ConnectionSettings::load(write(content), &problems);
        QCOMPARE(problems, QStringList{problem});
        QCOMPARE(s.port, 30306);
        QCOMPARE(s.database, QStringLiteral("tpp"));
        QCOMPARE(s.host, QStringLiteral("localhost"));
    }

    void binaryGarbageKeepsDefaults()
    {
        QStringList problems;
        const QString path = write(QByteArray("\x00\xff\xfe garbage = = [[[\n", 22));
        const auto s = ConnectionSettings::load(path, &problems);
        QCOMPARE(s.port, 30306);
        QCOMPARE(s.host, QStringLiteral("localhost"));
        QCOMPARE(problems, QStringList{QStringLiteral("File pengaturan bukan file teks (berisi data biner): %1").arg(path)});
    }

    // What the ini reader passes over silently is named, with its line.
    void garbageIsNamed_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("no [server] section") << QByteArray("[client]\nhost=db.kota.example\n")
                                             << QStringList{QStringLiteral("Bagian [server] tidak ada di file pengaturan: %1")};
        QTest::newRow("a line that is no setting") << QByteArray("[server]\nhost=db\nthis is not a setting\n")
                                                   << QStringList{QStringLiteral("Baris 3 bukan pengaturan (kunci=nilai): this is not a setting")};
        QTest::newRow("a misspelt key") << QByteArray("[server]\nhots=db.kota.example\n")
                                        << QStringList{QStringLiteral("[server] hots: kunci tidak dikenal (baris 2)")};
        QTest::newRow("comments and blank lines") << QByteArray("; TLS\n\n[server]\n# the host\nhost=db\n") << QStringList();
    }
    void garbageIsNamed()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, problems);
        QStringList got;
        const QString path = write(content);
        ConnectionSettings::load(path, &got);
        for (QString &p : problems)
            p = p.arg(path);
        QCOMPARE(got, problems);
    }

    // The client's file holds no account and no password: such lines are
    // named as lines to delete.
    void clientFileHoldsNoPassword()
    {
        const QString path = write("[server]\nhost=db\nuser=tpp\npassword=rahasia\n");
        QCOMPARE(ConnectionSettings::clientProblems(path),
                 (QStringList{QStringLiteral("[server] password: file pengaturan aplikasi tidak menyimpan kata sandi; hapus baris ini "
                                             "(setiap pengguna login dengan NIP dan kata sandinya sendiri)"),
                              QStringLiteral("[server] user: tidak dipakai lagi; hapus baris ini (akun server dibentuk dari database dan NIP)")}));
        QCOMPARE(ConnectionSettings::clientProblems(write("[server]\nhost=db\nssl=1\n")), QStringList());
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
