// A processing, a TPP-13/14 processing and a generation interrupted at each
// statement: the previous stored state stays whole (or, past the commit, the
// new one is whole), also when the caller sends COMMIT after the
// interruption, and no working table is left in the caller's connection.
// Two processings of one submission at once are serialised.
//
// How a statement is reached: the test copies a routine with one statement
// added after the chosen statement, a locking read of a row the test holds
// (`uji_jeda`), so the call waits there; the test then interrupts it (KILL
// QUERY or KILL from a second connection, the session's max_statement_time,
// or a kill -9 of the server) and compares the stored state. The routines
// are restored afterwards.
#include "computation/ComputationFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <thread>

namespace {

enum class Stop { KillQuery, KillConnection, Timeout };

const char *stopName(Stop s)
{
    return s == Stop::KillQuery ? "KILL QUERY" : s == Stop::KillConnection ? "KILL" : "max_statement_time";
}

// A statement of a routine's own block: where it ends (after its ";") and
// whether the pause may follow it (not inside IF/WHILE, not in the DECLARE
// section nor in the exit handler, not after a RETURN).
struct Statement {
    int end;
    QString text;
    bool pausable;
};

// The statements of the body of a CREATE PROCEDURE/FUNCTION text, split at
// the semicolons outside quotes, comments and brackets.
QList<Statement> statementsOf(const QString &create)
{
    QList<Statement> out;
    const QRegularExpression begin(QStringLiteral("\\bBEGIN\\b"), QRegularExpression::CaseInsensitiveOption);
    int i = static_cast<int>(create.indexOf(begin)) + 5;
    int start = i, depth = 0, paren = 0;
    bool handler = false;
    while (i < create.size()) {
        const QChar c = create[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            for (++i; i < create.size() && create[i] != c; ++i)
                if (create[i] == QLatin1Char('\\'))
                    ++i;
        } else if (c == QLatin1Char('-') && create.mid(i, 3) == QLatin1String("-- ")) {
            while (i < create.size() && create[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('(')) {
            ++paren;
        } else if (c == QLatin1Char(')')) {
            --paren;
        } else if (c == QLatin1Char(';') && paren == 0) {
            QString text = create.mid(start, i - start);
            // without leading comments and blanks
            text = text.replace(QRegularExpression(QStringLiteral("--[^\\n]*")), QString()).simplified();
            const QString head = text.toUpper();
            if (head.startsWith(QLatin1String("DECLARE EXIT HANDLER")) || head.startsWith(QLatin1String("DECLARE CONTINUE HANDLER")))
                handler = true;
            else if (handler && head == QLatin1String("END"))
                handler = false;
            else if (!handler && (head.startsWith(QLatin1String("IF ")) || head.startsWith(QLatin1String("WHILE "))))
                ++depth;
            else if (!handler && (head.startsWith(QLatin1String("END IF")) || head.startsWith(QLatin1String("END WHILE"))))
                --depth;
            // (nothing after a RETURN is reached)
            out.append({i + 1, text, !handler && depth == 0 && !head.startsWith(QLatin1String("DECLARE"))
                                          && !head.startsWith(QLatin1String("RETURN"))});
            start = i + 1;
        }
        ++i;
    }
    // a pause may not stand between two declarations
    for (int k = 0; k + 1 < out.size(); ++k)
        if (out[k + 1].text.startsWith(QLatin1String("DECLARE"), Qt::CaseInsensitive))
            out[k].pausable = false;
    return out;
}

const QString kPause = QStringLiteral(" SELECT id INTO @uji_jeda FROM uji_jeda WHERE id = 1 FOR UPDATE;");

} // namespace

class TestInterruption : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ComputationFixture> fx;
    QHash<QString, QString> original;   // routine -> its CREATE text

    using E = ComputationFixture::Employee;
    QString nip(int n) const { return ComputationFixture::nip(n); }

    // The CREATE text of a routine ("PROCEDURE" or "FUNCTION").
    QString createText(const QString &kind, const QString &name)
    {
        return db->sql(QStringLiteral("SHOW CREATE %1 %2").arg(kind, name)).value(0, 2);
    }
    // Replaces a routine by another text, made in the SQL mode it was made in.
    void replaceRoutine(const QString &kind, const QString &name, const QString &create)
    {
        const QString mode = db->sql(QStringLiteral("SHOW CREATE %1 %2").arg(kind, name)).value(0, 1);
        db->sql(QStringLiteral("DROP %1 %2").arg(kind, name));
        db->admin().run("SET @uji_mode = @@SESSION.sql_mode");
        db->admin().run("SET SESSION sql_mode = " + db->admin().quote(mode));
        db->admin().run(create.toUtf8());
        db->admin().run("SET SESSION sql_mode = @uji_mode");
    }

    // The regular processing of February's submission, its inputs before
    // (no late arrivals of employee 1) and after the change (three), and its
    // stored state: the results and the month's tax history.
    QString regularCall() const
    {
        return QStringLiteral("CALL tpp_process_reguler_ter('500', '%1')").arg(ComputationFixture::admin());
    }
    QString regularInputs() const
    {
        return QStringLiteral("DELETE FROM pengajuan_subdetail WHERE periode = '202502' AND nip = '%1'").arg(nip(1));
    }
    QString regularChange() const
    {
        return QStringLiteral("INSERT INTO pengajuan_subdetail (periode, nip, tl1) VALUES ('202502', '%1', 3)").arg(nip(1));
    }
    static QString regularState()
    {
        return QStringLiteral(
            "SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(CONCAT_WS(',', nip, tpp_diterima) ORDER BY nip) FROM tpp_hasil_reguler"
            " WHERE id_pengajuan = 500), (SELECT GROUP_CONCAT(ter_nominal ORDER BY nip) FROM tpp_riwayat_pajak WHERE periode = '202502'))");
    }
    // Processes with the inputs before, then changes them: returns the state.
    QString processedThenChanged()
    {
        db->sql(regularInputs());
        TestDatabase::loginAs(ComputationFixture::admin(), QString());
        db->admin().run(regularCall().toUtf8());
        const QString before = db->sql(regularState()).value(0, 0);
        db->sql(regularChange());
        return before;
    }
    // The routine with the pause after its first statement that begins with
    // `head` (kept in `original` until restored).
    void pauseAfter(const QString &kind, const QString &name, const QString &head)
    {
        const QString create = createText(kind, name);
        original.insert(name, kind + QLatin1Char('\n') + create);
        for (const Statement &st : statementsOf(create))
            if (st.text.startsWith(head)) {
                replaceRoutine(kind, name, create.left(st.end) + kPause + create.mid(st.end));
                return;
            }
        QFAIL(qPrintable(QStringLiteral("%1: no statement %2").arg(name, head)));
    }
    void restore(const QString &name)
    {
        const QString v = original.take(name);
        replaceRoutine(v.section(QLatin1Char('\n'), 0, 0), name, v.section(QLatin1Char('\n'), 1));
    }

    // A connection of the administrative route that holds the pause row.
    std::unique_ptr<Connection> holdPause()
    {
        auto c = std::make_unique<Connection>();
        c->setSettings(db->adminSettings());
        c->connect();
        c->run("START TRANSACTION");
        c->run("SELECT id FROM uji_jeda WHERE id = 1 FOR UPDATE");
        return c;
    }
    // Waits until connection `id` waits at the pause; false after 60 s.
    bool pausedAt(const QString &id)
    {
        for (int i = 0; i < 600; ++i) {
            if (db->sql(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1"
                                       " AND INFO LIKE '%uji_jeda%'").arg(id)).value(0, 0) == QLatin1String("1"))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    // Runs `call` on a client connection with the routine paused after
    // statement `k` and stopped by `stop`; then, where the connection
    // survives, sends COMMIT and checks that no working table is left in it.
    // Returns the error of the call ("" when it completed).
    QString interrupted(const QString &call, Stop stop, const QStringList &workingTables)
    {
        TestDatabase::loginAs(ComputationFixture::admin(), QString());
        auto caller = db->clientConnection();
        const QString id = caller->run("SELECT CONNECTION_ID()").value(0, 0);
        if (stop == Stop::Timeout)
            caller->run("SET SESSION max_statement_time = 2");
        auto holder = holdPause();
        QString error;
        std::thread t([&] {
            try {
                caller->run(call.toUtf8());
            } catch (const DbError &e) {
                error = QStringLiteral("%1 %2").arg(e.code()).arg(e.message());
            }
        });
        if (stop != Stop::Timeout) {
            if (!pausedAt(id)) {
                holder->run("COMMIT");
                t.join();
                return QStringLiteral("never paused: ") + error;
            }
            db->sql(QStringLiteral("%1 %2").arg(stop == Stop::KillQuery ? QStringLiteral("KILL QUERY") : QStringLiteral("KILL"), id));
        }
        t.join();
        holder->run("COMMIT");
        if (stop != Stop::KillConnection) {
            // a hostile caller commits what may be left of the transaction
            caller->run("COMMIT");
            caller->run("SET SESSION max_statement_time = 0");
            for (const QString &w : workingTables) {
                bool reachable = true;
                try {
                    caller->run(QStringLiteral("SELECT COUNT(*) FROM %1").arg(w).toUtf8());
                } catch (const DbError &) {
                    reachable = false;
                }
                if (reachable)
                    return QStringLiteral("working table %1 left in the caller's connection").arg(w);
            }
        }
        return error.isEmpty() ? QStringLiteral("(completed)") : error;
    }

    // Interrupts `call` after every pausable statement of each routine, by
    // each stop, and checks the stored state (`state`, a query of one value)
    // against the state before (`prepare` run and a normal call made first),
    // or after the routine's COMMIT against the state a completed call leaves.
    void everyStatement(const QString &call, const QList<QPair<QString, QString>> &routines, const QList<Stop> &stops,
                        const QString &prepare, const QString &change, const QString &state,
                        const QStringList &workingTables)
    {
        // the state a completed call leaves after `change`
        db->sql(prepare);
        TestDatabase::loginAs(ComputationFixture::admin(), QString());
        db->admin().run(call.toUtf8());
        db->sql(change);
        db->admin().run(call.toUtf8());
        const QString completed = db->sql(state).value(0, 0);
        int points = 0;
        for (const auto &[kind, name] : routines) {
            const QString create = createText(kind, name);
            original.insert(name, kind + QLatin1Char('\n') + create);
            const QList<Statement> statements = statementsOf(create);
            bool committed = false;
            for (int k = 0; k < statements.size(); ++k) {
                if (statements[k].text.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0)
                    committed = true;
                if (!statements[k].pausable)
                    continue;
                replaceRoutine(kind, name, create.left(statements[k].end) + kPause + create.mid(statements[k].end));
                for (const Stop stop : stops) {
                    db->sql(prepare);
                    TestDatabase::loginAs(ComputationFixture::admin(), QString());
                    db->admin().run(call.toUtf8());
                    const QString before = db->sql(state).value(0, 0);
                    QVERIFY(before != completed);
                    db->sql(change);
                    const QString outcome = interrupted(call, stop, workingTables);
                    const QString where = QStringLiteral("%1 after \"%2\" (%3): %4")
                                              .arg(name, statements[k].text.left(70), QLatin1String(stopName(stop)), outcome);
                    QVERIFY2(!outcome.startsWith(QLatin1String("never paused")) && !outcome.startsWith(QLatin1String("working table")),
                             qPrintable(where));
                    const QString after = db->sql(state).value(0, 0);
                    QVERIFY2(after == (committed ? completed : before),
                             qPrintable(QStringLiteral("%1\n  stored %2\n  expected %3").arg(where, after, committed ? completed : before)));
                    ++points;
                }
            }
            replaceRoutine(kind, name, create);
            original.remove(name);
        }
        qInfo("%d interruptions", points);
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("interruption"));
        fx = std::make_unique<ComputationFixture>(*db);
        fx->createCity();
        db->sql(QStringLiteral("CREATE TABLE uji_jeda (id INT PRIMARY KEY) ENGINE=InnoDB; INSERT INTO uji_jeda VALUES (1)"));
        for (const char *p : {"202502", "202503"})
            fx->addPeriod(QString::fromLatin1(p));
        // February: a PNS, a PPPK with a service fee, an excluded employee
        for (int n : {1, 2, 3}) {
            E e;
            e.n = n;
            e.name = QStringLiteral("Pegawai %1 Jeda").arg(n);
            if (n == 2) {
                e.jenis = QStringLiteral("PPPK");
                e.golru = QStringLiteral("9");
            }
            fx->addEmployee(e, QStringLiteral("202502"));
            fx->addEmployee(e, QStringLiteral("202503"));
            fx->addEmployee(e, QStringLiteral("202513"));
        }
        fx->subdetail(QStringLiteral("202502"), 2, QStringLiteral("jasa_medis"), QStringLiteral("500000"));
        fx->list(QStringLiteral("tpp_pengecualian_periodik"), QStringLiteral("202502"), 3, QStringLiteral("alasan"),
                 QStringLiteral("'tugas belajar'"));
        fx->addSubmission(500, QStringLiteral("202502"), {1, 2, 3});
        db->sql(QStringLiteral("INSERT INTO tpp_parameter_periodik (periode, tanggal_aktif) VALUES ('202513', '2025-02-10')"));
        fx->addSubmission(501, QStringLiteral("202513"), {1, 2, 3});
    }

    void cleanupTestCase()
    {
        // a routine left changed by a failed check is put back
        for (const QString &name : original.keys())
            restore(name);
    }

    // The routine's statements as the test finds them: the writes of a
    // processing are the single statement that calls its store function.
    void statementsAreFound()
    {
        const QList<Statement> s = statementsOf(createText(QStringLiteral("PROCEDURE"), QStringLiteral("tpp_proses_reguler")));
        int pausable = 0, stores = 0;
        for (const Statement &st : s) {
            pausable += st.pausable;
            stores += st.text.contains(QLatin1String("tpp_hasil_reguler_simpan"));
            QVERIFY2(!st.pausable || !st.text.startsWith(QLatin1String("DECLARE")), qPrintable(st.text));
        }
        QVERIFY(pausable > 20);
        QCOMPARE(stores, 1);
    }

    // Regular processing: February's submission, first processed with one
    // employee's late arrivals at 0, then with 3 (another figure of TPP).
    void regularProcessing()
    {
        const QString state = QStringLiteral(
            "SELECT CONCAT_WS('|',"
            " (SELECT GROUP_CONCAT(CONCAT_WS(',', nip, tpp_dp_jumlah, pph21_tpp, tpp_diterima, japel_diterima) ORDER BY nip)"
            "    FROM tpp_hasil_reguler WHERE id_pengajuan = 500),"
            " (SELECT GROUP_CONCAT(CONCAT_WS(',', nip, gaji_bruto_tpp, ter_nominal) ORDER BY nip) FROM tpp_riwayat_pajak"
            "   WHERE periode = '202502'),"
            // results and tax history of one run: one time stamp
            " (SELECT COUNT(DISTINCT tanggal_proses) FROM (SELECT tanggal_proses FROM tpp_hasil_reguler WHERE id_pengajuan = 500"
            "   UNION ALL SELECT tanggal_proses FROM tpp_riwayat_pajak WHERE periode = '202502') x),"
            // one log line per completed processing since the last reset
            " (SELECT COUNT(*) FROM log_aktivitas WHERE aksi = 'ProsesTPP' AND objek = '500' AND id > @uji_log))");
        everyStatement(regularCall(),
                       {{QStringLiteral("PROCEDURE"), QStringLiteral("tpp_proses_reguler")},
                        {QStringLiteral("FUNCTION"), QStringLiteral("tpp_hasil_reguler_simpan")}},
                       {Stop::KillQuery, Stop::KillConnection},
                       regularInputs() + QStringLiteral("; SELECT IFNULL(MAX(id), 0) INTO @uji_log FROM log_aktivitas"),
                       regularChange(), state,
                       {QStringLiteral("tmp_hasil"), QStringLiteral("tmp_riwayat"), QStringLiteral("tmp_sejarah"),
                        QStringLiteral("tmp_daftar"), QStringLiteral("tmp_pph"), QStringLiteral("tmp_ter"),
                        QStringLiteral("tmp_tambahan")});
    }

    // The statement time limit, at every statement of the store.
    void regularProcessingTimeLimit()
    {
        everyStatement(regularCall(), {{QStringLiteral("FUNCTION"), QStringLiteral("tpp_hasil_reguler_simpan")}}, {Stop::Timeout},
                       regularInputs(), regularChange(), regularState(), {QStringLiteral("tmp_hasil")});
    }

    // TPP-13: first with employee 3 excluded from the period, then not.
    void tpp13Processing()
    {
        const QString state = QStringLiteral(
            "SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(CONCAT_WS(',', nip, tpp_dp_jumlah, pajak_nominal, tpp_diterima) ORDER BY nip)"
            " FROM tpp_hasil_1314 WHERE id_pengajuan = 501),"
            " (SELECT COUNT(*) FROM log_aktivitas WHERE aksi = 'ProsesTPP1314' AND objek = '501' AND id > @uji_log))");
        everyStatement(QStringLiteral("CALL tpp_process_1314_final('501', '%1')").arg(ComputationFixture::admin()),
                       {{QStringLiteral("PROCEDURE"), QStringLiteral("tpp_proses_1314")},
                        {QStringLiteral("FUNCTION"), QStringLiteral("tpp_hasil_1314_simpan")}},
                       {Stop::KillQuery}, QStringLiteral(
                           "INSERT IGNORE INTO tpp_pengecualian_periodik (periode, nip, alasan) VALUES ('202513', '%1', 'cuti');"
                           " SELECT IFNULL(MAX(id), 0) INTO @uji_log FROM log_aktivitas").arg(nip(3)),
                       QStringLiteral("DELETE FROM tpp_pengecualian_periodik WHERE periode = '202513' AND nip = '%1'").arg(nip(3)),
                       state, {QStringLiteral("tmp_hasil"), QStringLiteral("tmp_1314"), QStringLiteral("tmp_tambahan")});
    }

    // Generation of March: first with employee 3 no active recipient, then
    // active (the submissions and their employees are replaced).
    void generation()
    {
        const QString state = QStringLiteral(
            "SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(CONCAT(p.induk_id, ':', p.tanggal_pengajuan, ':', d.nip) ORDER BY d.nip)"
            " FROM pengajuan p JOIN pengajuan_detail d ON d.pengajuan_id = p.id WHERE p.periode = '202503'),"
            " (SELECT COUNT(*) FROM pengajuan WHERE periode = '202503'),"
            " (SELECT COUNT(*) FROM pengajuan_log WHERE periode = '202503' AND id > @uji_log))");
        everyStatement(QStringLiteral("CALL pengajuan_generateData('202503', '%1')").arg(ComputationFixture::admin()),
                       {{QStringLiteral("PROCEDURE"), QStringLiteral("tpp_pengajuan_generate")},
                        {QStringLiteral("FUNCTION"), QStringLiteral("tpp_pengajuan_generate_simpan")}},
                       {Stop::KillQuery, Stop::KillConnection}, QStringLiteral(
                           "UPDATE tpp_penerima SET aktif = 0 WHERE periode = '202503' AND nip = '%1';"
                           " SELECT IFNULL(MAX(id), 0) INTO @uji_log FROM pengajuan_log").arg(nip(3)),
                       QStringLiteral("UPDATE tpp_penerima SET aktif = 1 WHERE periode = '202503' AND nip = '%1'").arg(nip(3)),
                       state, {});
    }

    // A temporary table of the caller's session that bears the name of a
    // working table is never read as one: here one that would exclude
    // employee 1 and one that would tax every gross at 50 %.
    void callersTableIsNotReadAsAWorkingTable()
    {
        db->sql(regularInputs());
        TestDatabase::loginAs(ComputationFixture::admin(), QString());
        // a user's account makes no temporary table; were it let to (an
        // operator's grant), the processing still reads its own
        QVERIFY_THROWS_EXCEPTION(DbError, db->userConnection().run("CREATE TEMPORARY TABLE tmp_daftar (nip CHAR(18))"));
        db->allowTemporaryTables(true);
        Connection &c = db->userConnection();
        c.run("CREATE TEMPORARY TABLE tmp_daftar (nip CHAR(18) PRIMARY KEY, c80 TINYINT, j80 TINYINT, kw TINYINT,"
              " px TINYINT, px_alasan VARCHAR(200), pl_unit INT, pl_kelas TINYINT, kp_unit INT, jenis_cuti VARCHAR(12),"
              " jenis_hukdis VARCHAR(10), kx TINYINT, ka TINYINT)");
        c.run(QStringLiteral("INSERT INTO tmp_daftar (nip, px, px_alasan) VALUES ('%1', 1, 'palsu')").arg(nip(1)).toUtf8());
        c.run("CREATE TEMPORARY TABLE tmp_ter (kategori CHAR(1), bruto_dari BIGINT, bruto_sampai BIGINT, tarif DECIMAL(5,2))");
        c.run("INSERT INTO tmp_ter VALUES ('A', 0, 9223372036854775807, 50.0), ('B', 0, 9223372036854775807, 50.0),"
              " ('C', 0, 9223372036854775807, 50.0)");
        const ResultSet rs = c.run(regularCall().toUtf8());   // on the connection that holds them
        const int r = ComputationFixture::rowOf(rs, 1);
        QVERIFY(r >= 0);
        QCOMPARE(rs.value(r, QStringLiteral("tpp_dp_jumlah")), QStringLiteral("4000000"));
        QCOMPARE(rs.value(r, QStringLiteral("ter_persen")), QStringLiteral("1.50"));
        QVERIFY_THROWS_EXCEPTION(DbError, c.run("SELECT COUNT(*) FROM tmp_daftar"));
        db->allowTemporaryTables(false);
    }

    // Two processings of one submission at once: both complete, one after
    // the other (the second waits for the first's commit), and the stored
    // result is one run's; a caller who will not wait gets the clear message.
    void twoProcessingsAtOnce()
    {
        TestDatabase::loginAs(ComputationFixture::admin(), QString());
        const QString call = QStringLiteral("CALL tpp_process_reguler_ter('500', '%1')").arg(ComputationFixture::admin());
        QString errors[2];
        std::thread runs[2];
        for (int i = 0; i < 2; ++i)
            runs[i] = std::thread([&, i] {
                try {
                    db->clientConnection()->run(call.toUtf8());
                } catch (const DbError &e) {
                    errors[i] = e.message();
                }
            });
        for (auto &t : runs)
            t.join();
        QVERIFY2(errors[0].isEmpty(), qPrintable(errors[0]));
        QVERIFY2(errors[1].isEmpty(), qPrintable(errors[1]));
        QCOMPARE(db->sql(QStringLiteral("SELECT COUNT(DISTINCT tanggal_proses) FROM (SELECT tanggal_proses FROM tpp_hasil_reguler"
                                        " WHERE id_pengajuan = 500 UNION ALL SELECT tanggal_proses FROM tpp_riwayat_pajak"
                                        " WHERE periode = '202502') x")).value(0, 0), QStringLiteral("1"));

        // the submission held by another processing, and a caller that waits 1 s
        auto holder = holdPause();
        holder->run("SELECT id FROM pengajuan WHERE id = 500 FOR UPDATE");
        auto caller = db->clientConnection();
        caller->run("SET SESSION innodb_lock_wait_timeout = 1");
        QString message;
        try {
            caller->run(call.toUtf8());
        } catch (const DbError &e) {
            message = e.message();
        }
        holder->run("COMMIT");
        QCOMPARE(message, QStringLiteral("Pengajuan ini sedang diproses di tempat lain. Silakan coba lagi setelah proses tersebut selesai."));
    }

    // A second KILL QUERY that lands while the exit handler runs skips the
    // rest of it (its ROLLBACK too) and leaves the transaction open to the
    // caller: the store is one statement, so the first kill, inside it,
    // already took all of it back, and the caller's COMMIT commits nothing.
    void secondKillDuringTheHandler()
    {
        const QString before = processedThenChanged();
        // a pause after the store's delete of the results and one first in the handler
        pauseAfter(QStringLiteral("FUNCTION"), QStringLiteral("tpp_hasil_reguler_simpan"), QStringLiteral("DELETE FROM tpp_hasil_reguler"));
        pauseAfter(QStringLiteral("PROCEDURE"), QStringLiteral("tpp_proses_reguler"), QStringLiteral("DECLARE EXIT HANDLER"));

        auto caller = db->clientConnection();
        const QString id = caller->run("SELECT CONNECTION_ID()").value(0, 0);
        auto holder = holdPause();
        QString error;
        std::thread t([&] {
            try {
                caller->run(regularCall().toUtf8());
            } catch (const DbError &e) {
                error = e.message();
            }
        });
        QVERIFY(pausedAt(id));
        db->sql(QStringLiteral("KILL QUERY %1").arg(id));
        QTest::qWait(300);
        QVERIFY(pausedAt(id));   // now in the handler
        db->sql(QStringLiteral("KILL QUERY %1").arg(id));
        t.join();
        holder->run("COMMIT");
        QVERIFY(!error.isEmpty());
        QCOMPARE(caller->run("SELECT @@in_transaction").value(0, 0), QStringLiteral("1"));
        caller->run("COMMIT");
        QCOMPARE(db->sql(regularState()).value(0, 0), before);
        restore(QStringLiteral("tpp_hasil_reguler_simpan"));
        restore(QStringLiteral("tpp_proses_reguler"));
        // the next processing on that connection drops what was left and completes
        caller->run(regularCall().toUtf8());
        QVERIFY(db->sql(regularState()).value(0, 0) != before);
    }

    // The server killed (kill -9) while the store of a processing has deleted
    // the old result and not yet written the new one: after the restart the
    // old result and tax history are there, whole.
    void serverKilledDuringTheStore()
    {
        if (!TestDatabase::serverRestartable())
            QSKIP("the server runs on another system, whose shell kills and restarts it");
        const QString pidFile = qEnvironmentVariable("TPP_TEST_DATA") + QStringLiteral("/mariadb.pid");
        if (!QFile::exists(pidFile))
            QSKIP("the test server's data folder (TPP_TEST_DATA) is not known");
        const QString before = processedThenChanged();
        pauseAfter(QStringLiteral("FUNCTION"), QStringLiteral("tpp_hasil_reguler_simpan"), QStringLiteral("DELETE FROM tpp_hasil_reguler"));
        auto caller = db->clientConnection();
        const QString id = caller->run("SELECT CONNECTION_ID()").value(0, 0);
        auto holder = holdPause();
        std::thread t([&] {
            try {
                caller->run(regularCall().toUtf8());
            } catch (const DbError &) {
            }
        });
        const bool paused = pausedAt(id);
        QProcess::execute(QStringLiteral("bash"), {QStringLiteral("-c"),
            QStringLiteral("kill -9 \"$(cat '%1')\"; sleep 1; rm -f '%2/mariadb.sock'")
                .arg(pidFile, qEnvironmentVariable("TPP_TEST_DATA"))});
        t.join();
        holder.reset();
        caller.reset();
        QVERIFY(paused);
        QVERIFY(TestDatabase::restartServer());
        QCOMPARE(db->sql(regularState()).value(0, 0), before);
        restore(QStringLiteral("tpp_hasil_reguler_simpan"));
    }
};

QTEST_MAIN(TestInterruption)
#include "test_interruption.moc"
