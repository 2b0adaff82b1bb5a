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
        const auto s = ConnectionSettings::load(write(QByteArray("\x00\xff\xfe garbage = = [[[\n", 22)), &problems);
        QCOMPARE(s.port, 30306);
        QCOMPARE(s.host, QStringLiteral("localhost"));
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
