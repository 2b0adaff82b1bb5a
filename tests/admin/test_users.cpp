// Users screen and password dialog: level filter, add, delete, active
// toggle, both password modes with their checks, the generator, and the
// server's refusal of non-central administrators.
#include "admin/PasswordDialog.h"
#include "admin/UserEditDialog.h"
#include "admin/UsersScreen.h"
#include "common/DataGrid.h"
#include "db/Accounts.h"
#include "db/Call.h"
#include "db/Session.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>

class TestUsers : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

    void loginAs(const QString &level)
    {
        QVERIFY(db->signIn(db->nipOfLevel(level)));
        login().user_level_description = QStringLiteral("Deskripsi ") + level;
    }
    QString newAsn(const QString &nip)
    {
        db->sql(QStringLiteral("INSERT INTO asn (nip, nama, induk_id) VALUES ('%1', 'Pegawai Baru', 4)").arg(nip));
        return nip;
    }
    int rowOf(const TfmPengguna &s, const QString &nip)
    {
        for (int r = 0; r < s.sgData->dataRowCount(); ++r)
            if (s.sgData->cell(2, r) == nip)
                return r;
        return -1;
    }
    // the server lets the user's account in with the password
    bool passwordWorks(const QString &nip, const QString &pw)
    {
        try {
            return db->connectAs(nip, pw)->run("CALL login_cek_2('" + nip.toUtf8() + "', '', 'x')").value(0, 0)
                   == QLatin1String("1");
        } catch (const DbError &) {
            return false;
        }
    }

private slots:
    void initTestCase() { db = std::make_unique<TestDatabase>(QStringLiteral("users"), true); }

    void levelFilterAndButtons()
    {
        ScriptedPlatform pf;
        loginAs(QStringLiteral("administrator"));
        TfmPengguna s;
        QCOMPARE(s.cbLevel->currentText(), QStringLiteral("Admin TPP OPD"));
        QVERIFY(!s.btnUbahPassword->isHidden());
        QVERIFY(!s.btnUbahKeaktifan->isHidden());
        QVERIFY(s.btnUbah->isHidden());
        QVERIFY(s.tampilkanData());
        QCOMPARE(s.lbJumlahData->text(), QStringLiteral("Jumlah Data : 4"));   // the demo's unit administrators
        QCOMPARE(s.sgData->gridModel()->headers(),
                 (QStringList{QString(), "No.", "NIP", "Nama Lengkap", "Nama Unit", "Hak Akses", "Status", "Created At", "Created By"}));
        s.cbLevel->setCurrentIndex(0);   // "Semua Data": every user
        QVERIFY(s.tampilkanData());
        QCOMPARE(s.lbJumlahData->text(), QStringLiteral("Jumlah Data : %1").arg(db->logins.size()));
        loginAs(QStringLiteral("admin_skpd"));
        TfmPengguna other;
        QVERIFY(other.btnUbahPassword->isHidden());
        QVERIFY(other.btnUbahKeaktifan->isHidden());
    }

    void addUser()
    {
        ScriptedPlatform pf;
        loginAs(QStringLiteral("administrator"));
        TfmPengguna s;
        TfmPengguna_Edit d(&s);
        QCOMPARE(d.windowTitle(), QStringLiteral("Tambah Admin Baru"));
        QCOMPARE(d.cbLevel->currentText(), QStringLiteral("Admin TPP OPD"));
        d.edNIP->setText(QStringLiteral("19900101201501100"));   // 17 digits
        d.simpan();
        QCOMPARE(pf.lastText(), QStringLiteral("Inputkan NIP yang valid (18 Digit)!"));
        const QString nip = newAsn(QStringLiteral("199001012015011001"));
        d.edNIP->setText(nip);
        d.cbLevel->setCurrentIndex(7);   // "Admin Gaji"
        d.simpan();
        QCOMPARE(pf.lastKind(), MsgKind::Information);
        QCOMPARE(pf.lastText(), QStringLiteral("Admin berhasil ditambahakan!"));
        QCOMPARE(db->sql(QStringLiteral("SELECT level_access, created_by FROM users WHERE nip = '%1'").arg(nip)).row(0),
                 (QStringList{"admin_gaji", login().nipLogin}));
        // a new user cannot log in before a password is set
        QVERIFY(!passwordWorks(nip, QString()));
        // a second add of the same NIP is refused by the server, the dialog stays
        TfmPengguna_Edit again(&s);
        again.edNIP->setText(nip);
        again.simpan();
        QCOMPARE(pf.lastText(), QStringLiteral("Keterangan : NIP %1 sudah terdaftar sebagai admin.").arg(nip));
        QCOMPARE(again.result(), 0);
    }

    void toggleAndDelete()
    {
        ScriptedPlatform pf;
        loginAs(QStringLiteral("administrator"));
        const QString nip = newAsn(QStringLiteral("199202022016022002"));
        QVERIFY(db->sql(QStringLiteral("CALL user_tambah('%1', 'admin_skpd', '%2')").arg(nip, login().nipLogin)).isEmpty());
        TfmPengguna s;
        QVERIFY(s.tampilkanData());
        const int r = rowOf(s, nip);
        QVERIFY(r >= 0);
        s.sgData->setCurrentIndex(s.sgData->model()->index(r, 2));
        // No still reloads the list; Yes toggles
        pf.answers.enqueue(Answer::No);
        s.ubahKeaktifan();
        QCOMPARE(pf.lastText(), QStringLiteral("Ubah keaktifan user ini?"));
        s.sgData->setCurrentIndex(s.sgData->model()->index(rowOf(s, nip), 2));
        pf.answers.enqueue(Answer::Yes);
        s.ubahKeaktifan();
        QCOMPARE(pf.lastText(), QStringLiteral("Status keaktifan user berhasil diubah!"));
        QCOMPARE(s.sgData->cell(6, rowOf(s, nip)), QStringLiteral("Tidak Aktif"));
        // delete with the name in the question
        s.sgData->setCurrentIndex(s.sgData->model()->index(rowOf(s, nip), 2));
        pf.answers.enqueue(Answer::Yes);
        s.hapus();
        QCOMPARE(pf.shown[pf.shown.size() - 2].text, QStringLiteral("Hapus data admin dibawah ini? \r\rNama Admin : Pegawai Baru"));
        QCOMPARE(pf.lastText(), QStringLiteral("Data berhasil dihapus!"));
        QCOMPARE(rowOf(s, nip), -1);
    }

    void serverRefusesOtherLevels_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("add") << "CALL user_tambah('%1', 'admin_skpd', '%2')";
        QTest::newRow("toggle") << "CALL user_ubahkeaktifan('%3', '%2')";
        QTest::newRow("password") << "CALL user_ubah_sandi('%1', 'Rahasia-123', '%2')";
        QTest::newRow("delete") << "CALL user_hapus('%3', '%2')";
    }
    void serverRefusesOtherLevels()
    {
        QFETCH(QString, statement);
        ScriptedPlatform pf;
        const QString target = db->nipOfLevel(QStringLiteral("admin_gaji"));
        const QString skpd = db->nipOfLevel(QStringLiteral("admin_skpd"));
        const QString targetId = db->sql(QStringLiteral("SELECT id FROM users WHERE nip = '%1'").arg(target)).value(0, 0);
        QVERIFY(db->signIn(skpd));
        try {
            db->admin().run(statement.arg(target, skpd, targetId).toUtf8());
            QFAIL("the server accepted a change by a unit administrator");
        } catch (const DbError &e) {
            // a password of another user needs a higher level; the rest, a central administrator
            QCOMPARE(e.message(), statement.contains(QLatin1String("sandi"))
                                      ? QStringLiteral("Akses ditolak: kata sandi pengguna lain hanya dapat diubah oleh hak "
                                                       "akses yang lebih tinggi.")
                                      : QStringLiteral("Akses ditolak: hak akses Admin TPP OPD tidak diizinkan menjalankan fungsi ini."));
        }
        // an administrator cannot change a super admin either
        if (statement.contains(QLatin1String("sandi"))) {
            QVERIFY(db->signIn(db->nipOfLevel(QStringLiteral("administrator"))));
            try {
                db->admin().run(statement.arg(db->nipOfLevel(QStringLiteral("super_admin")), db->nipOfLevel(QStringLiteral("administrator"))).toUtf8());
                QFAIL("an administrator changed a super admin");
            } catch (const DbError &e) {
                QCOMPARE(e.message(), QStringLiteral("Akses ditolak: kata sandi pengguna lain hanya dapat diubah oleh hak "
                                                     "akses yang lebih tinggi."));
            }
        }
    }

    void passwordByUser()
    {
        ScriptedPlatform pf;
        loginAs(QStringLiteral("admin_besaran"));
        const QString nip = login().nipLogin;
        TfUbahKataSandi d;
        QVERIFY(d.prepareByUser());
        QCOMPARE(d.windowTitle(), QStringLiteral("Profil Admin"));
        QCOMPARE(d.lbUsername->text(), nip);
        QCOMPARE(d.lbLevel->text(), login().user_level_description);
        QVERIFY(!d.lbNama->text().isEmpty());
        QVERIFY(!d.edPassLama->isHidden());
        struct Case { QString old, p1, p2, message; };
        const QList<Case> refused = {
            {QStringLiteral("salah"), QStringLiteral("Baru-12345"), QStringLiteral("Baru-12345"), QStringLiteral("Kata sandi lama tidak sesuai!")},
            {TestDatabase::demoPassword(), QStringLiteral("Baru-12"), QStringLiteral("Baru-12"), QStringLiteral("Kata sandi minimal 8 digit!")},
            {TestDatabase::demoPassword(), QStringLiteral("Baru-123"), QStringLiteral("Baru-124"), QStringLiteral("Konfirmasi password baru tidak sama!")},
        };
        for (const Case &c : refused) {
            d.edPassLama->setText(c.old);
            d.edPassBaru1->setText(c.p1);
            d.edPassBaru2->setText(c.p2);
            d.simpan();
            QCOMPARE(pf.lastText(), c.message);
            QVERIFY(passwordWorks(nip, TestDatabase::demoPassword()));
        }
        // exactly 8 characters are accepted
        d.edPassLama->setText(TestDatabase::demoPassword());
        d.edPassBaru1->setText(QStringLiteral("Baru-123"));
        d.edPassBaru2->setText(QStringLiteral("Baru-123"));
        d.simpan();
        QCOMPARE(pf.lastText(), QStringLiteral("Informasi : \r\rKata sandi berhasil diubah, silahkan logout dan login kembali di aplikasi TPP!"));
        QVERIFY(passwordWorks(nip, QStringLiteral("Baru-123")));
        QVERIFY(!passwordWorks(nip, TestDatabase::demoPassword()));
        QVERIFY(pf.clipboard.isEmpty());
        // nothing in clear in the log; the server keeps the password's key
        QCOMPARE(db->sql(QStringLiteral("SELECT COUNT(*) FROM log_aktivitas WHERE keterangan LIKE '%Baru-123%'")).value(0, 0), QStringLiteral("0"));
        QCOMPARE(db->sql(QStringLiteral("SELECT JSON_VALUE(Priv, '$.authentication_string') FROM mysql.global_priv WHERE User = '%1.%2'")
                             .arg(db->settings().database, nip)).value(0, 0),
                 accounts::passwordKey(QStringLiteral("Baru-123")));
    }

    void passwordByAdmin()
    {
        ScriptedPlatform pf;
        loginAs(QStringLiteral("administrator"));
        const QString target = db->nipOfLevel(QStringLiteral("admin_jabatan"));
        TfUbahKataSandi d;
        d.prepareByAdmin(target, QStringLiteral("Nama Target"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Ubah Kata Sandi"));
        QVERIFY(d.edPassLama->isHidden());
        QCOMPARE(d.lbLevel->text(), QStringLiteral("Admin Utama"));
        d.edPassBaru1->setText(QStringLiteral("1234567"));
        d.edPassBaru2->setText(QStringLiteral("1234567"));
        d.simpan();
        QCOMPARE(pf.lastText(), QStringLiteral("Kata sandi minimal 8 digit!"));
        QVERIFY(pf.clipboard.isEmpty());
        d.generatePassword();
        const QString pw = d.edPassBaru1->text();
        QCOMPARE(d.edPassBaru2->text(), pw);
        QCOMPARE(d.edPassBaru1->echoMode(), QLineEdit::Normal);
        pf.clock = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58));
        d.simpan();
        QVERIFY(pf.lastText().endsWith(QStringLiteral("Informasi terkait password baru sudah dicopy ke clipboard.")));
        // the desktop's line ends, the time of the workstation's clock
#ifdef Q_OS_WIN
        const QString nl = QStringLiteral("\r\n");
#else
        const QString nl = QStringLiteral("\n");
#endif
        QCOMPARE(pf.clipboard, QStringLiteral("Perubahan data admin aplikasi TPP") + nl + QStringLiteral("Waktu 2026-12-31 23:59:58") + nl
                                   + nl + QStringLiteral("NIP  : ") + target + nl + QStringLiteral("Pass : ") + pw);
        QVERIFY(passwordWorks(target, pw));
    }

    void generatedPasswords()
    {
        for (int i = 0; i < 2000; ++i) {
            const QString pw = TfUbahKataSandi::makePassword([](int n) { return static_cast<int>(QRandomGenerator::global()->bounded(n)); });
            QCOMPARE(pw.size(), 10);
            int upper = 0, sign = 0;
            for (QChar c : pw) {
                upper += c.isUpper();
                sign += QStringLiteral("#$%&*@").contains(c);
                QVERIFY(c.isLower() || c.isUpper() || c.isDigit() || QStringLiteral("#$%&*@").contains(c));
            }
            QVERIFY(upper <= 1);
            QVERIFY(sign <= 1);
        }
    }
};

QTEST_MAIN(TestUsers)
#include "test_users.moc"
