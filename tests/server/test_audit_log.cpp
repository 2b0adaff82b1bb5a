// The activity log: every write records who, when (the server's clock),
// what, and the old and the new values; an import records the rows it
// replaced and wrote as a count and a checksum that a reviewer can
// recompute; a failed login writes none of the texts typed into it; and no
// statement, whoever sends it, changes or deletes a line.
#include "small_city.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

using namespace smallcity;

class TestAuditLog : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

    QString q(const QString &sql) { return one(*db, sql); }
    QJsonObject json(const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

    // The checksum of a set of rows as docs/security.md tells a reviewer to
    // compute it: every column in the table's order, rows in key order.
    QString reviewersChecksum(const QString &table, const QString &where)
    {
        const QString columns = q(QStringLiteral("SELECT GROUP_CONCAT(CONCAT('`', COLUMN_NAME, '`') ORDER BY ORDINAL_POSITION)"
                                                 " FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1'")
                                      .arg(table));
        db->sql(QStringLiteral("SET SESSION group_concat_max_len = 1073741824"));
        return q(QStringLiteral("SELECT SHA2(IFNULL(GROUP_CONCAT(JSON_ARRAY(%1) ORDER BY id SEPARATOR '\\n'), ''), 256) FROM %2 WHERE %3")
                     .arg(columns, table, where));
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("audit_log"));
        load(*db);
    }

    // Each write: the call, the action its line names, and whether the line
    // holds the old and the new values.
    void everyWriteIsRecorded_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<bool>("old");
        QTest::addColumn<bool>("now");
        const QString leaveId = QStringLiteral("(SELECT MAX(id) FROM tpp_cuti)");
        QTest::newRow("leave added") << QStringLiteral("CALL cuti_tambah('202503', '%1', 'sakit', '')").arg(kAyu)
                                     << "cuti_tambah" << false << true;
        QTest::newRow("leave deleted") << QStringLiteral("CALL cuti_hapus(%1, '')").arg(leaveId) << "cuti_hapus" << true << false;
        QTest::newRow("list row added") << QStringLiteral("CALL korwil_tambah('202503', '%1', '')").arg(kAyu)
                                        << "korwil_tambah" << false << true;
        QTest::newRow("list row deleted") << "CALL korwil_hapus((SELECT MAX(id) FROM tpp_korwil), '')" << "korwil_hapus" << true
                                          << false;
        QTest::newRow("NRB added") << "CALL nrb_tambah('202503', '1', '90', '80', '0', '')" << "nrb_tambah" << false << true;
        QTest::newRow("NRB changed") << "CALL nrb_ubah('202503', '1', '95', '80', '1', '')" << "nrb_ubah" << true << true;
        QTest::newRow("parameters changed")
            << "CALL parameter_periodik_ubah('202503', '1', '2', '3', '4', '1', '2', '3', '4', '5', '10', '20', '30', '0', '0',"
               " '2025-03-01 00:00:00', '2025-12-31 00:00:00', '')"
            << "parameter_periodik_ubah" << true << true;
        QTest::newRow("recipient switched off") << "CALL penerima_ubahkeaktifan((SELECT MIN(id) FROM tpp_penerima), '')"
                                                << "penerima_ubahkeaktifan" << true << true;
        QTest::newRow("submission locked") << "CALL pengajuan_lock_by_id((SELECT MAX(id) FROM pengajuan), '')"
                                           << "pengajuan_lock_by_id" << true << true;
        QTest::newRow("officials changed")
            << QStringLiteral("CALL pejabat_ubah((SELECT MAX(id) FROM pengajuan), '%1', 'Kepala Dinas Contoh Kota Baru', '%2',"
                              " 'Bendahara Pengeluaran', '')").arg(kSuper, kAyu)
            << "pejabat_ubah" << true << true;
        QTest::newRow("monthly inputs stored")
            << QStringLiteral("CALL pengajuan_subdetail_ubah('0', '0', '1', '0', '0', '0', '0', '0', '0', '0', '0', '0', '202503', '%1', '')")
                   .arg(kAyu)
            << "pengajuan_subdetail_ubah" << false << true;
        QTest::newRow("user added") << QStringLiteral("CALL user_tambah('%1', 'admin_gaji', '')").arg(kBudi) << "user_tambah"
                                    << false << true;
        QTest::newRow("user switched off") << "CALL user_ubahkeaktifan((SELECT MAX(id) FROM users), '')" << "user_ubahkeaktifan"
                                           << true << true;
        QTest::newRow("user deleted") << "CALL user_hapus((SELECT MAX(id) FROM users), '')" << "user_hapus" << true << false;
        QTest::newRow("submission deleted") << "CALL pengajuan_hapus((SELECT MAX(id) FROM pengajuan), '')" << "pengajuan_hapus"
                                            << true << false;
    }
    void everyWriteIsRecorded()
    {
        QFETCH(QString, call);
        QFETCH(QString, aksi);
        QFETCH(bool, old);
        QFETCH(bool, now);
        QVERIFY(db->signIn(kAdmin));
        // the keys the call names, as the user's screen has them (the
        // user's account reads no table)
        static const QRegularExpression key(QStringLiteral("\\((SELECT (?:MAX|MIN)\\(id\\) FROM \\w+)\\)"));
        for (QRegularExpressionMatch m = key.match(call); m.hasMatch(); m = key.match(call))
            call.replace(m.captured(0), QLatin1Char('\'') + db->sql(m.captured(1)).value(0, 0) + QLatin1Char('\''));
        // the caller's own clock does not date the line
        Connection &user = db->userConnection();
        user.run("SET SESSION timestamp = UNIX_TIMESTAMP('2030-06-01')");
        try {
            user.run(call.toUtf8());
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message()));
        }
        if (user.isConnected())
            user.run("SET SESSION timestamp = DEFAULT");
        const ResultSet line = db->sql(QStringLiteral(
            "SELECT nip_admin, aksi, ABS(TIMESTAMPDIFF(SECOND, waktu, NOW())) < 120, nilai_lama IS NOT NULL AND JSON_VALID(nilai_lama),"
            " nilai_baru IS NOT NULL AND JSON_VALID(nilai_baru) FROM log_aktivitas ORDER BY id DESC LIMIT 1"));
        QCOMPARE(line.value(0, 0), kAdmin);
        QCOMPARE(line.value(0, 1), aksi);
        QCOMPARE(line.value(0, 2), QStringLiteral("1"));
        QCOMPARE(line.value(0, 3), QString::number(old));
        QCOMPARE(line.value(0, 4), QString::number(now));
    }

    // The line of an import proves which rows it replaced and wrote: their
    // number and the checksum a reviewer recomputes from a copy of the data.
    void importRecordsWhatItReplaced()
    {
        QVERIFY(db->signIn(kAdmin));
        db->sql(QStringLiteral("DELETE FROM tpp_jf80; CALL jf80_tambah('202503', '%1', '')").arg(kAyu));
        const QString replaced = reviewersChecksum(QStringLiteral("tpp_jf80"), QStringLiteral("periode = '202503'"));
        db->sql(QStringLiteral("CALL jf80_import('202503', '[[2, \"%1\"], [3, \"%2\"]]', '')").arg(kAyu, kBudi));
        const QString written = reviewersChecksum(QStringLiteral("tpp_jf80"), QStringLiteral("periode = '202503'"));
        const ResultSet line = db->sql(QStringLiteral(
            "SELECT keterangan, nilai_lama, nilai_baru FROM log_aktivitas WHERE aksi = 'jf80_import' ORDER BY id DESC LIMIT 1"));
        QCOMPARE(line.value(0, 0), QStringLiteral("periode 202503, 2 baris"));
        const QJsonObject before = json(line.value(0, 1)), after = json(line.value(0, 2));
        QCOMPARE(before.value(QStringLiteral("tabel")).toString(), QStringLiteral("tpp_jf80"));
        QCOMPARE(before.value(QStringLiteral("baris")).toInt(), 1);
        QCOMPARE(before.value(QStringLiteral("sha256")).toString(), replaced);
        QCOMPARE(after.value(QStringLiteral("baris")).toInt(), 2);
        QCOMPARE(after.value(QStringLiteral("sha256")).toString(), written);
        QVERIFY(replaced != written);
    }

    // No line changes or goes, whoever asks: here the server's own
    // administrative account.
    void theLogCannotBeChanged_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("change") << "UPDATE log_aktivitas SET keterangan = 'tidak terjadi'" << "Log aktivitas tidak dapat diubah.";
        QTest::newRow("delete") << "DELETE FROM log_aktivitas" << "Log aktivitas tidak dapat dihapus.";
        QTest::newRow("replace") << "REPLACE INTO log_aktivitas (id, aksi) SELECT MAX(id), 'palsu' FROM log_aktivitas"
                                 << "Log aktivitas tidak dapat dihapus.";
    }
    void theLogCannotBeChanged()
    {
        QFETCH(QString, statement);
        QFETCH(QString, refusal);
        const QString before = db->sql(QStringLiteral("CHECKSUM TABLE log_aktivitas")).value(0, 1);
        QString message;
        try {
            db->admin().run(statement.toUtf8());
        } catch (const DbError &e) {
            message = e.message();
        }
        QCOMPARE(message, refusal);
        QCOMPARE(db->sql(QStringLiteral("CHECKSUM TABLE log_aktivitas")).value(0, 1), before);
    }

    // Whatever a failed login records, the words typed into the NIP and
    // the server name are not in it.
    void failedLoginWritesNoFreeText()
    {
        const QString typed = QStringLiteral("Pembayaran disetujui oleh Walikota");
        const QString before = q(QStringLiteral("SELECT IFNULL(MAX(id), 0) FROM log_aktivitas"));
        // the server refuses the login before any routine runs
        QVERIFY_THROWS_EXCEPTION(DbError, db->connectAs(typed, typed + QStringLiteral("; catatan")));
        // and the login row of a user who did log in keeps only a host name
        QVERIFY(db->signIn(kAdmin));
        db->userConnection().run("CALL login_cek_2('" + kAdmin.toUtf8() + "', '', "
                                 + db->admin().quote(typed + QStringLiteral("; catatan")) + ")");
        db->userConnection().run("CALL login_cek_2(" + db->admin().quote(typed) + ", '', 'db.kota.go.id')");
        QCOMPARE(q(QStringLiteral("SELECT COUNT(*) FROM log_aktivitas WHERE id > %1 AND CONCAT_WS(' ', nip_admin, objek,"
                                  " keterangan, nilai_lama, nilai_baru) LIKE '%Walikota%'").arg(before)),
                 QStringLiteral("0"));
        QCOMPARE(q(QStringLiteral("SELECT COUNT(*) FROM log_aktivitas WHERE id > %1 AND aksi = 'login'").arg(before)),
                 QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestAuditLog)
#include "test_audit_log.moc"
