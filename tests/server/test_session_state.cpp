// What a caller sets in its own session before a call does not reach the
// routines: a moved clock or time zone, switched-off checks, a chosen
// auto-increment value, a line-wise pattern mode, an open or XA
// transaction, and temporary tables named like the tables, views and
// working tables the routines read. And the server's refusals reach the
// user as plain messages, never as the server's own texts.
#include "small_city.h"

#include <QtTest>

using namespace smallcity;

class TestSessionState : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

    QString q(const QString &sql) { return one(*db, sql); }
    std::unique_ptr<Connection> client()
    {
        db->signIn(kAdmin);
        return db->clientConnection();
    }
    static QString attempt(Connection &c, const QString &sql)
    {
        try {
            c.run(sql.toUtf8());
            return {};
        } catch (const DbError &e) {
            return e.message();
        }
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("session_state"));
        load(*db);
        db->sql(QStringLiteral("INSERT INTO users (nip, level_access, created_by) VALUES ('%1', 'admin_gaji', '')").arg(kAyu));
    }

    // Each row: what the caller sets first, the call, and a query on the
    // stored state with its expected answer.
    void callerSessionStateDoesNotReachTheRoutines_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        const QString leave = QStringLiteral("CALL cuti_tambah('202503', '%1', 'sakit', '')").arg(kAyu);
        // the row and its log line carry the server's time
        const QString serverTime = QStringLiteral(
            "SELECT ABS(TIMESTAMPDIFF(MINUTE, c.created_at, NOW())) < 5"
            " AND ABS(TIMESTAMPDIFF(MINUTE, (SELECT MAX(waktu) FROM log_aktivitas WHERE aksi = 'cuti_tambah'), NOW())) < 5"
            " FROM tpp_cuti c WHERE c.nip = '%1'").arg(kAyu);
        const QString stored = QStringLiteral("SELECT COUNT(*) FROM tpp_cuti WHERE nip = '%1'").arg(kAyu);
        QTest::newRow("clock moved") << "SET SESSION timestamp = UNIX_TIMESTAMP('2037-01-01 00:00:00')" << leave
                                     << serverTime << "1";
        QTest::newRow("time zone moved") << "SET SESSION time_zone = '-11:00'" << leave << serverTime << "1";
        QTest::newRow("chosen auto-increment value")
            << "SET SESSION insert_id = 424242" << leave << "SELECT COUNT(*) FROM tpp_cuti WHERE id = 424242" << "0";
        QTest::newRow("open transaction, then rolled back by the caller")
            << "SET SESSION autocommit = 0" << leave + QStringLiteral(";ROLLBACK") << stored << "1";
        QTest::newRow("XA transaction of the caller")
            << "XA START 'tamu'" << leave << stored << "0";
        QTest::newRow("foreign keys off: a delete leaves no orphans")
            << "SET SESSION foreign_key_checks = 0" << QStringLiteral("CALL pengajuan_hapus('%1', '')")
            << "SELECT (SELECT COUNT(*) FROM pengajuan_detail) + (SELECT COUNT(*) FROM pengajuan_pejabat)" << "0";
        QTest::newRow("line-wise patterns: a NIP hidden between two lines")
            << "SET SESSION default_regex_flags = 'MULTILINE'"
            << QStringLiteral("CALL jf80_tambah('202503', CONCAT('x', CHAR(10), '%1', CHAR(10), 'y'), '')").arg(kAyu)
            << "SELECT COUNT(*) FROM tpp_jf80" << "0";
    }
    void callerSessionStateDoesNotReachTheRoutines()
    {
        QFETCH(QString, setting);
        QFETCH(QString, call);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        // a fresh March: the officials' submission, no leave, no list rows
        db->sql(QStringLiteral("DELETE FROM tpp_cuti; DELETE FROM tpp_jf80; TRUNCATE TABLE log_aktivitas"));
        if (q(QStringLiteral("SELECT COUNT(*) FROM pengajuan")) == QLatin1String("0")) {
            db->signIn(kAdmin);
            db->sql(QStringLiteral("CALL pengajuan_tambah('202503', '1', '2025-03-16', 'Pengajuan Maret', '')"));
            db->sql(QStringLiteral("CALL pejabat_tambah('%1', '%2', 'Kepala Dinas Contoh Kota', '%3', 'Bendahara Pengeluaran', '')")
                        .arg(submission(*db), kAdmin, kAyu));
        }
        call.replace(QLatin1String("%1"), submission(*db));
        auto c = client();
        c->run(setting.toUtf8());
        for (const QString &statement : call.split(QLatin1Char(';')))
            attempt(*c, statement);
        QCOMPARE(q(check), expected);
    }

    // A temporary table of the caller's connection named like a table, a
    // view or a working table is gone before the routine reads anything:
    // the routine reads the real one.
    void temporaryTablesDoNotStandInForTables_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("shadow");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the users: a super admin made up")
            << kAdmin
            << QStringLiteral("CREATE TEMPORARY TABLE users (id INT, nip CHAR(18), level_access VARCHAR(30), induk_id INT,"
                              " status_aktif TINYINT); INSERT INTO users VALUES (1, '%1', 'super_admin', NULL, 1)").arg(kAdmin)
            << QStringLiteral("CALL profil_load('%1')").arg(kAdmin) << "level" << "administrator";
        QTest::newRow("the rights: a user shut out of the own profile")
            << kAyu
            << "CREATE TEMPORARY TABLE tpp_hak_akses (prosedur VARCHAR(64) PRIMARY KEY, levels VARCHAR(400));"
               " INSERT INTO tpp_hak_akses VALUES ('profil_load', 'super_admin')"
            << QStringLiteral("CALL profil_load('%1')").arg(kAyu) << "level" << "admin_gaji";
        QTest::newRow("a view: no employee known")
            << kAdmin << "CREATE TEMPORARY TABLE v_asn_kini (nip CHAR(18))"
            << QStringLiteral("CALL cuti_tampildata('202503', '')") << "rows" << "1";
        QTest::newRow("a working table: rows the file does not hold")
            << kAdmin
            << QStringLiteral("CREATE TEMPORARY TABLE tmp_impor (nr INT PRIMARY KEY, c1 TEXT); INSERT INTO tmp_impor VALUES (9, '%1')").arg(kBudi)
            << QStringLiteral("CALL jf80_import('202503', '[[2, \"%1\"]]', '')").arg(kAyu) << "stored" << kAyu;
    }
    void temporaryTablesDoNotStandInForTables()
    {
        QFETCH(QString, user);
        QFETCH(QString, shadow);
        QFETCH(QString, call);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        db->sql(QStringLiteral("DELETE FROM tpp_jf80; DELETE FROM tpp_cuti;"
                               "INSERT INTO tpp_cuti (periode, nip, jenis_cuti) VALUES ('202503', '%1', 'sakit')").arg(kAyu));
        // a user's account makes no temporary table; were it let to (an
        // operator's grant), the routines still read the real tables
        QVERIFY(db->signIn(user));
        QVERIFY(!attempt(db->userConnection(), QStringLiteral("CREATE TEMPORARY TABLE x (n INT)")).isEmpty());
        db->allowTemporaryTables(true);
        Connection &c = db->userConnection();
        for (const QString &statement : shadow.split(QLatin1Char(';')))
            c.run(statement.toUtf8());
        QString refusal;
        ResultSet rows;
        try {
            rows = db->admin().run(call.toUtf8());   // on the same connection
        } catch (const DbError &e) {
            refusal = e.message();
        }
        const QStringList left = temporaryTables(c, QStringList{QStringLiteral("users"), QStringLiteral("tpp_hak_akses"),
                                                                QStringLiteral("v_asn_kini")} + kWorkingTables);
        db->allowTemporaryTables(false);
        if (check == QLatin1String("level"))
            QCOMPARE(rows.field(QStringLiteral("level_access")), expected);
        else if (check == QLatin1String("refusal"))
            QCOMPARE(refusal, expected);
        else if (check == QLatin1String("rows"))
            QCOMPARE(QString::number(rows.recordCount()), expected);
        else
            QCOMPARE(q(QStringLiteral("SELECT GROUP_CONCAT(nip) FROM tpp_jf80")), expected);
        // and the stand-in is gone from the connection
        QCOMPARE(left, QStringList());
    }

    // After a call, whether it passed or was refused half-way, the caller's
    // connection holds no working table to rename, alter or read, and no
    // statement a routine prepared.
    void nothingIsLeftForTheCaller_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("import") << QStringLiteral("CALL jf80_import('202503', '[[2, \"%1\"]]', '')").arg(kAyu);
        QTest::newRow("import refused at its last row")
            << QStringLiteral("CALL jf80_import('202503', '[[2, \"%1\"], [3, \"123\"]]', '')").arg(kAyu);
        QTest::newRow("amount import refused after staging")
            << "CALL besaran_jfjp_import('202503', 'fungsional', 'pns', '[[2, \"X\"]]', '')";
        QTest::newRow("recipients pull") << "CALL penerima_tarikdata_langsung('202503', '2025-03-01', '')";
        QTest::newRow("empty amounts") << "CALL besaran_jfjp_tampildata_nominal_kosong('202503', 'pelaksana', 'pns')";
    }
    void nothingIsLeftForTheCaller()
    {
        QFETCH(QString, call);
        auto c = client();
        attempt(*c, call);
        QCOMPARE(temporaryTables(*c, kWorkingTables), QStringList());
        QVERIFY(!attempt(*c, QStringLiteral("RENAME TABLE tmp_impor TO users")).isEmpty());
        QVERIFY(attempt(*c, QStringLiteral("DEALLOCATE PREPARE tpp_impor_muat_s")).contains(QStringLiteral("Unknown prepared statement")));
    }

    // The set-up derives the names from the database: every table and view,
    // and every working table a routine makes.
    void everyTableNameIsGuarded()
    {
        const QString body = q(QStringLiteral("SELECT ROUTINE_DEFINITION FROM information_schema.ROUTINES"
                                              " WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_NAME = 'tpp_sesi_buang_bayangan'"));
        const ResultSet names = db->sql(QStringLiteral(
            "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"
            " UNION SELECT 'tmp_impor' UNION SELECT 'tmp_tarik' UNION SELECT 'tmp_besaran_kosong'"));
        QVERIFY(names.recordCount() > 50);
        QStringList missing;
        for (int r = 0; r < names.recordCount(); ++r)
            if (!body.contains(QLatin1Char('`') + names.value(r, 0) + QLatin1Char('`')))
                missing << names.value(r, 0);
        QCOMPARE(missing, QStringList());
    }

    // Every public procedure sets the session state before it does
    // anything else: called with empty values on a connection with a moved
    // clock and a stand-in for a table, each leaves the real clock and no
    // stand-in behind, whether it passed or refused.
    void everyPublicProcedureSetsTheSessionState()
    {
        const ResultSet procs = db->sql(QStringLiteral(
            "SELECT h.prosedur, (SELECT COUNT(*) FROM information_schema.PARAMETERS p WHERE p.SPECIFIC_SCHEMA = DATABASE()"
            " AND p.SPECIFIC_NAME = h.prosedur AND p.ORDINAL_POSITION > 0) FROM tpp_hak_akses h ORDER BY h.prosedur"));
        QStringList untouched;
        QVERIFY(db->signIn(kSuper));
        db->allowTemporaryTables(true);   // as an operator's mistaken grant would
        for (int r = 0; r < procs.recordCount(); ++r) {
            Connection &c = db->userConnection();
            c.run("SET SESSION timestamp = UNIX_TIMESTAMP('2001-01-01')");
            c.run("CREATE TEMPORARY TABLE asn (nip CHAR(18))");
            QStringList args;
            for (int i = 0; i < procs.value(r, 1).toInt(); ++i)
                args << QStringLiteral("NULL");
            bool ran = true;
            try {
                db->admin().run(QStringLiteral("CALL %1(%2)").arg(procs.value(r, 0), args.join(QLatin1Char(','))).toUtf8());
            } catch (const DbError &e) {
                ran = e.code() != 1370;   // a procedure of another level: the server refused it, nothing ran
            }
            Connection &after = db->userConnection();   // reopened when the call ended it
            if (ran && (after.run("SELECT YEAR(NOW())").value(0, 0) == QLatin1String("2001")
                        || !temporaryTables(after, {QStringLiteral("asn")}).isEmpty()))
                untouched << procs.value(r, 0);
            after.run("SET SESSION timestamp = DEFAULT");
            after.run("DROP TEMPORARY TABLE IF EXISTS asn");
        }
        db->allowTemporaryTables(false);
        QCOMPARE(untouched, QStringList());
    }

    // Every public procedure answers empty and over-long values with a
    // refusal or with the server's "too long" for one of its own parameters
    // (which the client words as "Isian <parameter> terlalu panjang."),
    // never with another server text.
    void everyPublicProcedureAnswersBadValuesPlainly()
    {
        const ResultSet procs = db->sql(QStringLiteral(
            "SELECT h.prosedur, (SELECT GROUP_CONCAT(p.PARAMETER_NAME) FROM information_schema.PARAMETERS p"
            " WHERE p.SPECIFIC_SCHEMA = DATABASE() AND p.SPECIFIC_NAME = h.prosedur AND p.ORDINAL_POSITION > 0)"
            " FROM tpp_hak_akses h ORDER BY h.prosedur"));
        QStringList raw;
        for (const QString &value : {QStringLiteral("NULL"), QStringLiteral("''"), QStringLiteral("REPEAT('9', 2000)")}) {
            for (int r = 0; r < procs.recordCount(); ++r) {
                QVERIFY(db->signIn(kSuper));
                const QStringList params = procs.value(r, 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
                QStringList args;
                for (int i = 0; i < params.size(); ++i)
                    args << value;
                try {
                    db->admin().run(QStringLiteral("CALL %1(%2)").arg(procs.value(r, 0), args.join(QLatin1Char(','))).toUtf8());
                } catch (const DbError &e) {
                    const bool ownParameter = e.code() == 1406
                        && std::any_of(params.cbegin(), params.cend(), [&](const QString &p) {
                               return e.message().contains(QLatin1Char('\'') + p + QLatin1Char('\''));
                           });
                    if (!e.isRefusal() && !ownParameter)
                        raw << QStringLiteral("%1(%2): %3").arg(procs.value(r, 0), value, e.message());
                }
            }
        }
        QCOMPARE(raw, QStringList());
    }

    // A pull refused for a period already processed for more units than one
    // message can name names as many as fit and counts the rest.
    void refusalOfAProcessedPeriodFitsOneMessage()
    {
        QVERIFY(db->signIn(kAdmin));
        db->sql(QStringLiteral(
            "INSERT INTO unit_induk (id, kode, nama_opd)"
            " SELECT 100 + seq, CONCAT('X', seq), CONCAT('Dinas Pemberdayaan Masyarakat dan Desa Nomor ', seq) FROM seq_1_to_40;"
            "INSERT INTO pengajuan (periode, induk_id, tanggal_pengajuan, keterangan, created_by)"
            " SELECT '202503', id, '2025-03-16', 'Pengajuan Maret', '' FROM unit_induk WHERE id > 100;"
            "INSERT INTO tpp_hasil_reguler (id, periode, id_pengajuan, nip, tanggal_proses)"
            " SELECT 900000 + p.id, '202503', p.id, '%1', NOW() FROM pengajuan p WHERE p.induk_id > 100").arg(kAyu));
        auto c = client();
        const QString refusal = attempt(*c, QStringLiteral("CALL penerima_tarikdata_langsung('202503', '2025-03-02', '')"));
        db->sql(QStringLiteral("DELETE FROM tpp_hasil_reguler WHERE id > 900000; DELETE FROM pengajuan WHERE induk_id > 100;"
                               "DELETE FROM unit_induk WHERE id > 100"));
        QVERIFY2(refusal.startsWith(QLatin1String("Tarik data dibatalkan: pengajuan periode Maret 2025 sudah diproses untuk unit: "
                                                  "Dinas Pemberdayaan Masyarakat dan Desa Nomor 1, ")),
                 qPrintable(refusal));
        QVERIFY2(refusal.contains(QRegularExpression(QStringLiteral("Nomor \\d+ dan \\d+ unit lainnya\\. Data penerima"))),
                 qPrintable(refusal));
        QVERIFY(refusal.endsWith(QLatin1String("hapus dulu pengajuan tersebut di menu Pengajuan TPP.")));
        QVERIFY(refusal.size() <= 512);
    }
};

QTEST_GUILESS_MAIN(TestSessionState)
#include "test_session_state.moc"
