// The server side of submissions: who may create, delete, lock, unlock and
// generate, what the per-unit list returns, and the refusals' wording.
#include "db/Call.h"
#include "setup/SqlScript.h"
#include "submissions/test_list_fixture.h"
#include "support/ScriptedPlatform.h"

#include <QFile>
#include <QtTest>

using namespace fixture;

class TestListRights : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ScriptedPlatform> pf;

    // The server's message of a refused call; empty when the call succeeded.
    QString refusal(const QString &text, const Params &params)
    {
        pf->clear();
        if (call::exec(text, params))
            return {};
        return pf->lastText().mid(QStringLiteral("Keterangan : ").size());
    }
    QString one(const QString &sql) { return db->sql(sql).value(0, 0); }
    QString count(const QString &where)
    {
        return db->sql(QStringLiteral("SELECT COUNT(*) FROM pengajuan WHERE ") + where).value(0, 0);
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("sub_rights"));
        load(*db);
        pf = std::make_unique<ScriptedPlatform>();
    }
    void init()
    {
        clearSubmissions(*db);
        loginAdmin();   // every call acts as a central administrator unless a test logs in otherwise
    }

    // Every change of a submission is for central administrators only,
    // whatever unit the submission belongs to.
    void changesNeedACentralAdministrator_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("nip");
        QTest::addColumn<QString>("message");
        const QString skpd = QStringLiteral("Akses ditolak: hak akses Admin TPP OPD tidak diizinkan menjalankan fungsi ini.");
        const QString gaji = QStringLiteral("Akses ditolak: hak akses Admin Gaji tidak diizinkan menjalankan fungsi ini.");
        const QString inactive = QStringLiteral("Sesi login tidak ditemukan atau sudah berakhir. Silakan login kembali.");
        for (const char *a : {"tambah", "hapus own unit", "hapus other unit", "lock own unit", "unlock other unit", "generate"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 / admin_skpd").arg(a))) << a << kSkpdAlpha << skpd;
            QTest::newRow(qPrintable(QStringLiteral("%1 / admin_gaji").arg(a))) << a << kGaji << gaji;
            QTest::newRow(qPrintable(QStringLiteral("%1 / inactive").arg(a))) << a << kInactive << inactive;
            QTest::newRow(qPrintable(QStringLiteral("%1 / unknown").arg(a))) << a << QStringLiteral("999999999999999999") << inactive;
            QTest::newRow(qPrintable(QStringLiteral("%1 / administrator").arg(a))) << a << kAdmin << QString();
            QTest::newRow(qPrintable(QStringLiteral("%1 / super_admin").arg(a))) << a << kSuper << QString();
        }
    }
    void changesNeedACentralAdministrator()
    {
        QFETCH(QString, action);
        QFETCH(QString, nip);
        QFETCH(QString, message);
        const QString own = addSubmission(*db, 1);
        const QString other = addSubmission(*db, 2, kPeriode, 1);
        const QString before = db->sql(QStringLiteral("SELECT GROUP_CONCAT(id, status_lock ORDER BY id) FROM pengajuan")).value(0, 0);
        QString text;
        Params p;
        if (action == QLatin1String("tambah")) {
            text = QStringLiteral("Call `pengajuan_tambah`(:var_periode, :var_unit_id, :var_tanggal, :var_keterangan, :var_nip_admin)");
            p = {{"var_periode", "202504"}, {"var_unit_id", "1"}, {"var_tanggal", "2025-04-16"}, {"var_keterangan", "Reguler April"},
                 {"var_nip_admin", nip}};
        } else if (action == QLatin1String("generate")) {
            text = QStringLiteral("Call `pengajuan_generateData`(:var_periode, :var_nip_admin)");
            p = {{"var_periode", kPeriode}, {"var_nip_admin", nip}};
        } else {
            const QString id = action.endsWith(QLatin1String("own unit")) ? own : other;
            text = action.startsWith(QLatin1String("hapus")) ? QStringLiteral("Call `pengajuan_hapus`(:var_id, :var_nip)")
                   : action.startsWith(QLatin1String("lock")) ? QStringLiteral("CALL `pengajuan_lock_by_id`(:var_id, :var_nip) ")
                                                              : QStringLiteral("CALL `pengajuan_unlock_by_id`(:var_id, :var_nip) ");
            p = {{"var_id", id}, {"var_nip", nip}};
        }
        TestDatabase::loginAs(nip, QString());
        QCOMPARE(refusal(text, p), message);
        const QString after = db->sql(QStringLiteral("SELECT GROUP_CONCAT(id, status_lock ORDER BY id) FROM pengajuan")).value(0, 0);
        QCOMPARE(after == before, !message.isEmpty());
    }

    void perUnitListIsFilteredByTheUnitGiven()
    {
        addSubmission(*db, 1);
        addSubmission(*db, 2);
        addSubmission(*db, 1, QStringLiteral("202504"));
        auto rs = call::open(QStringLiteral("Call `pengajuan_tampildata_per_opd`(:var_periode, :var_keyword, :var_induk)"),
                             {{"var_periode", kPeriode}, {"var_keyword", ""}, {"var_induk", "1"}});
        QVERIFY(rs);
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(rs->field("nama_unit"), QStringLiteral("Dinas Alpha"));
        for (const QString &induk : {QString(), QStringLiteral("  "), QStringLiteral("1 OR 1=1"), QStringLiteral("1abc")}) {
            rs = call::open(QStringLiteral("Call `pengajuan_tampildata_per_opd`(:var_periode, :var_keyword, :var_induk)"),
                            {{"var_periode", kPeriode}, {"var_keyword", ""}, {"var_induk", induk}});
            QVERIFY(rs);
            QCOMPARE(rs->recordCount(), 0);
        }
    }

    // The logged-in user named on the connection: a unit administrator reads
    // the own unit only, a central administrator every unit.
    void readsFollowTheLoggedInUser()
    {
        addSubmission(*db, 1);
        addSubmission(*db, 2);
        const Params all{{"var_periode", kPeriode}, {"var_keyword", ""}};
        const Params unit2{{"var_periode", kPeriode}, {"var_keyword", ""}, {"var_induk", "2"}};
        const Params unit1{{"var_periode", kPeriode}, {"var_keyword", ""}, {"var_induk", "1"}};
        const QString semua = QStringLiteral("Call `pengajuan_tampildata_semua`(:var_periode, :var_keyword)");
        const QString perOpd = QStringLiteral("Call `pengajuan_tampildata_per_opd`(:var_periode, :var_keyword, :var_induk)");
        loginSkpdAlpha();
        QCOMPARE(refusal(semua, all), QStringLiteral("Akses ditolak: hak akses Admin TPP OPD tidak diizinkan menjalankan fungsi ini."));
        QCOMPARE(refusal(perOpd, unit2), QStringLiteral("Akses ditolak: data ini milik unit lain."));
        auto own = call::open(perOpd, unit1);
        QVERIFY(own);
        QCOMPARE(own->recordCount(), 1);
        loginAdmin();
        auto every = call::open(semua, all);
        QVERIFY(every);
        QCOMPARE(every->recordCount(), 2);
        login() = LoginState();
    }

    void listRowsAndKeyword()
    {
        const QString id = addSubmission(*db, 2, kPeriode, 1, QStringLiteral("Susulan O'Brien"));
        db->sql(QStringLiteral("INSERT INTO pengajuan_detail (pengajuan_id, periode, nip) VALUES (%1, '202503', '199001012015011005'),"
                               " (%1, '202503', '199001012015011006');"
                               "INSERT INTO tpp_nrb (periode, unit_id, nrb_reguler, nrb_pengecualian, sumber) VALUES ('202503', 2, 87.5, 90, 0)")
                    .arg(id));
        addSubmission(*db, 1);
        auto rs = call::open(QStringLiteral("Call `pengajuan_tampildata_semua`(:var_periode, :var_keyword)"),
                             {{"var_periode", kPeriode}, {"var_keyword", "O'Brien"}});
        QVERIFY(rs);
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(rs->field("id"), id);
        QCOMPARE(rs->field("periode"), kPeriode);
        QCOMPARE(rs->field("tanggal_pengajuan"), QStringLiteral("2025-03-16"));
        QCOMPARE(rs->field("nama_unit"), QStringLiteral("Dinas Beta"));
        QCOMPARE(rs->field("nrb"), QStringLiteral("87.50"));
        QCOMPARE(rs->field("jumlah"), QStringLiteral("2"));
        QCOMPARE(rs->field("status_lock_text"), QStringLiteral("Terkunci"));
        QCOMPARE(rs->field("created_by"), kAdmin);
        QVERIFY(!rs->field("created_at").isEmpty());
        db->sql(QStringLiteral("DELETE FROM tpp_nrb"));
    }

    void newSubmissionTakesTheUnclaimedRecipients()
    {
        const QString tambah =
            QStringLiteral("Call `pengajuan_tambah`(:var_periode, :var_unit_id, :var_tanggal, :var_keterangan, :var_nip_admin)");
        auto add = [&](const QString &unit, const QString &ket, const QString &periode = QStringLiteral("202503"),
                       const QString &tanggal = QStringLiteral("2025-03-16")) {
            return refusal(tambah, {{"var_periode", periode}, {"var_unit_id", unit}, {"var_tanggal", tanggal},
                                    {"var_keterangan", ket}, {"var_nip_admin", kAdmin}});
        };
        const QString duplicate = QStringLiteral("Pengajuan TPP unit induk ini untuk periode tersebut sudah ada! "
                                                 "Satu unit induk hanya memiliki satu pengajuan per periode.");
        QCOMPARE(add("1", "Reguler Maret"), QString());
        // one submission per unit and period, whatever its description
        QCOMPARE(add("1", "Susulan Maret"), duplicate);
        QCOMPARE(add("1", "Reguler Maret"), duplicate);
        QCOMPARE(add("1", "Reguler April", "202504", "2025-04-16"), QString());   // another period
        QCOMPARE(add("2", "Reguler Maret Beta"), QString());                       // another unit
        QCOMPARE(db->sql("SELECT GROUP_CONCAT(CONCAT(p.periode, '/', p.induk_id, ':', c) ORDER BY p.id) FROM (SELECT p.id, p.periode, "
                         "p.induk_id, COUNT(d.id) c FROM pengajuan p LEFT JOIN pengajuan_detail d ON d.pengajuan_id = p.id"
                         " GROUP BY p.id) p").value(0, 0),
                 QStringLiteral("202503/1:3,202504/1:0,202503/2:2"));
        QVERIFY(add("9", "Unit tidak ada").contains(QStringLiteral("Unit induk tidak ditemukan")));
        QVERIFY(add("1", "Periode salah", "202515").contains(QStringLiteral("Periode tidak valid")));
        QVERIFY(add("1", "Tanggal salah", "202503", "2025-3-16").contains(QStringLiteral("Tanggal pengajuan tidak valid")));
        QCOMPARE(count("1"), QStringLiteral("3"));
    }

    // The key holds whatever route a row takes, and an older database that
    // holds two submissions of one unit and period stops its upgrade with
    // the pairs named instead of failing on the key.
    void oneSubmissionPerUnitAndPeriod()
    {
        addSubmission(*db, 1);
        bool refused = false;
        try {
            db->admin().run("INSERT INTO pengajuan (periode, induk_id, keterangan) VALUES ('202503', 1, 'Kedua')");
        } catch (const DbError &e) {
            refused = e.message().contains(QStringLiteral("uq_pengajuan_periode_induk"));
        }
        QVERIFY(refused);

        QFile f(QStringLiteral(TPP_SERVER_DIR "/schema/151_pengajuan_unik.sql"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<SqlStatement> upgrade = splitSqlScript(QString::fromUtf8(f.readAll()));
        auto runUpgrade = [&]() -> QString {
            try {
                for (const SqlStatement &st : upgrade)
                    db->admin().run(st.text.toUtf8());
            } catch (const DbError &e) {
                return e.message();
            }
            return {};
        };
        QCOMPARE(runUpgrade(), QString());   // again on a database that has the key: nothing changes
        db->sql(QStringLiteral("ALTER TABLE pengajuan DROP INDEX uq_pengajuan_periode_induk"));
        addSubmission(*db, 1, kPeriode, 0, QStringLiteral("Kedua"));
        QCOMPARE(runUpgrade(), QStringLiteral("Ada lebih dari satu pengajuan untuk unit induk dan periode yang sama "
                                              "(periode 202503 unit induk 1): gabungkan atau hapus dulu, lalu jalankan "
                                              "pemutakhiran lagi."));
        db->sql(QStringLiteral("DELETE FROM pengajuan WHERE keterangan = 'Kedua'"));
        QCOMPARE(runUpgrade(), QString());
        QCOMPARE(one(QStringLiteral("SELECT NON_UNIQUE FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE()"
                                    " AND TABLE_NAME = 'pengajuan' AND INDEX_NAME = 'uq_pengajuan_periode_induk' LIMIT 1")),
                 QStringLiteral("0"));
    }

    void lockCheckReportsTheState()
    {
        const QString open = addSubmission(*db, 1);
        const QString locked = addSubmission(*db, 2, kPeriode, 1);
        for (const auto &[id, state] : {std::pair{open, 0}, std::pair{locked, 1}}) {
            auto rs = call::open(QStringLiteral("call `pengajuan_detail_cek_requirement`(:var_id) "), {{"var_id", id}});
            QVERIFY(rs);
            QCOMPARE(rs->intField("status_lock"), state);
        }
    }
};

QTEST_MAIN(TestListRights)
#include "test_list_rights.moc"
