// Main window: version gate, login and its failures, the level table,
// logout, close, and the ribbon entries that open screens.
#include "admin/PasswordDialog.h"
#include "db/City.h"
#include "db/DataModule.h"
#include "db/Session.h"
#include "shell/Levels.h"
#include "shell/MainWindow.h"
#include "shell/Ribbon.h"
#include "shell/Screens.h"
#include "support/Modal.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

// Drives one shared TfMain window against a test database and a scripted platform, checking the
// version gate, logins that succeed or fail, the ribbon entries each user level sees, logout,
// closing and the screens the ribbon opens. initTestCase builds the database, platform and window
// once. The window's terminate hook only sets a flag, so a refused start or a confirmed close can
// be checked without ending the run. init clears the recorded messages and that flag before each
// test, so message counts are per test. Many tests log out first and restore the rows or settings
// they changed, because later tests reuse the same window and database.
class TestMainWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    // Collects the message boxes the window shows in shown, with kind and text, and hands out
    // answers queued in answers, so tests check the text and never meet a real dialog.
    std::unique_ptr<ScriptedPlatform> pf;
    // Lives for the whole run, so login state, settings and the remembered city carry from one
    // test into the next.
    std::unique_ptr<TfMain> w;
    // Set by the window's terminate hook and cleared by init before each test.
    bool terminated = false;

    // Takes the same path as a user, pressing Return in the password box; callers read the outcome
    // afterwards through isLoggedIn and pf->shown.
    void loginAs(const QString &nip, const QString &pass)
    {
        w->edNIP->setText(nip);
        w->edPassword->setText(pass);
        QTest::keyClick(w->edPassword, Qt::Key_Return);
    }
    // Row id 1 of app_versi holds the minimum version. The message is padded with spaces, and
    // versionGate expects it trimmed in the refusal box.
    void setMinimumVersion(int major, int minor)
    {
        db->sql(QStringLiteral("UPDATE app_versi SET major = %1, minor = %2, message = '  Perbarui aplikasi Anda.  ' WHERE id = 1")
                    .arg(major).arg(minor));
    }

private slots:
    void initTestCase()
    {
        // The window reads its connection through dm().fd, whose settings some tests swap for
        // broken ones and then set back to these.
        db = std::make_unique<TestDatabase>(QStringLiteral("mainwindow"), true);
        pf = std::make_unique<ScriptedPlatform>();
        w = std::make_unique<TfMain>();
        // Replaces the real exit, so a refused version or a confirmed close only sets the flag.
        w->terminate = [this] { terminated = true; };
    }
    void init()
    {
        // Each test counts only the messages it caused itself.
        pf->clear();
        terminated = false;
    }

    void startState()
    {
        // Runs before any login because test slots run in declaration order; the local version
        // here, 2025.4, is the one the version gate compares against.
        QCOMPARE(w->statusPanel(0)->text(), QStringLiteral("Versi Aplikasi : 2025.4   "));
        QVERIFY(w->ribbon()->isHidden());
        QVERIFY(!w->pnlLogin->isHidden());
        QVERIFY(!w->pnl2->isHidden());
        // Eighteen is the NIP length; the unknown-NIP row of loginFailures uses eighteen digits.
        QCOMPARE(w->edNIP->maxLength(), 18);
        QCOMPARE(w->ribbon()->tabCaption(), w->windowTitle());
        // program-wide formats whatever the regional settings
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral("."));
    }

    // The local version is 2025.4, so the comparison goes by major and then minor: 2024.9 runs
    // although 9 is above 4, while 2025.5 and 2026.0 are refused.
    void versionGate_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("runs");
        QTest::newRow("2025.4") << 2025 << 4 << true;
        QTest::newRow("2025.0") << 2025 << 0 << true;
        QTest::newRow("2024.9") << 2024 << 9 << true;
        QTest::newRow("2020.3") << 2020 << 3 << true;
        QTest::newRow("2025.5") << 2025 << 5 << false;
        QTest::newRow("2026.0") << 2026 << 0 << false;
    }
    void versionGate()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, runs);
        setMinimumVersion(major, minor);
        QCOMPARE(w->versionGate(), runs);
        // A refusal must also call terminate, and a pass must not.
        QCOMPARE(terminated, !runs);
        if (runs) {
            QCOMPARE(pf->shown.size(), 0);
        } else {
            QCOMPARE(pf->shown.size(), 1);
            QCOMPARE(pf->shown[0].kind, MsgKind::Information);
            // The box trims the padded message and uses \r as its line separator, naming the
            // required version first and the local version second.
            QCOMPARE(pf->shown[0].text,
                     QStringLiteral("APLIKASI TIDAK DAPAT DIJALANKAN,\r\rKeterangan : \rPerbarui aplikasi Anda.\r\r"
                                    "Versi aplikasi minimal : %1.%2\r\rVersi aplikasi lokal : 2025.4").arg(major).arg(minor));
        }
        // Restored so later tests pass the gate.
        setMinimumVersion(2025, 4);
    }

    void unreachableServerAtGateAndLogin()
    {
        ConnectionSettings s = db->settings();
        // Port 1 makes the connection fail while the rest of the settings stay valid.
        s.port = 1;
        dm().fd.setSettings(s);
        // A connection error at the gate shows a system-error box but does not stop the program.
        QVERIFY(w->versionGate());   // the program goes on with the login panel
        QVERIFY(pf->lastText().startsWith(QStringLiteral("TERJADI KESALAHAN SISTEM\r\rKeterangan : \rCan't connect")));
        pf->clear();
        loginAs(db->nipOfLevel(QStringLiteral("administrator")), TestDatabase::demoPassword());
        QCOMPARE(pf->shown.size(), 1);
        // At login the driver's message is shown on its own, without the system-error wrapper.
        QVERIFY(pf->lastText().startsWith(QStringLiteral("Can't connect")));
        QVERIFY(!w->isLoggedIn());
        // Restores the working connection for the tests that follow.
        dm().fd.setSettings(db->settings());
    }

    void loginFailures_data()
    {
        QTest::addColumn<QString>("nip");
        QTest::addColumn<QString>("pass");
        // Rows that give a level name instead of a NIP are resolved to that level's NIP in the
        // test body.
        QTest::newRow("wrong password") << QStringLiteral("admin_skpd") << QStringLiteral("salah");
        QTest::newRow("unknown NIP") << QStringLiteral("199999999999999999") << TestDatabase::demoPassword();
        QTest::newRow("empty") << QString() << QString();
        // A password made of quotes and an OR clause has to fail like any other wrong password.
        QTest::newRow("injection") << QStringLiteral("admin_skpd") << QStringLiteral("' OR '1'='1");
    }
    void loginFailures()
    {
        QFETCH(QString, nip);
        QFETCH(QString, pass);
        // An empty value or one that starts with a digit is used as it stands.
        if (!nip.isEmpty() && !nip[0].isDigit())
            nip = db->nipOfLevel(nip);
        w->show();
        loginAs(nip, pass);
        QCOMPARE(pf->shown.size(), 1);
        QCOMPARE(pf->shown[0].kind, MsgKind::Warning);
        // Every failure case gives the same generic warning, whatever the cause.
        QCOMPARE(pf->shown[0].text, QStringLiteral("Login gagal !"));
        QCOMPARE(w->edNIP->text(), nip);
        // The NIP stays for a retry, but the password box is emptied.
        QVERIFY(w->edPassword->text().isEmpty());
        QVERIFY(!w->isLoggedIn());
    }

    // A one-time password (the set-up's) opens a login in which the server
    // takes nothing but a new password: the client asks for one and logs in
    // with it.
    void oneTimePasswordAtFirstLogin()
    {
        w->logout();
        const QString nip = db->nipOfLevel(QStringLiteral("admin_gaji"));
        const QString once = db->accounts().oneTimePassword(nip);
        // The first lambda starts the login; the second works the password dialog once it is
        // shown, and the returned flag must be true.
        const bool asked = fixture::inModal<TfUbahKataSandi>([&] { loginAs(nip, once); }, [&](TfUbahKataSandi &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Ganti Kata Sandi"));
            // The old-password box stays hidden, since the one-time password was already typed at
            // login.
            QVERIFY(d.edPassLama->isHidden());
            QCOMPARE(d.lbUsername->text(), nip);
            d.edPassBaru1->setText(QStringLiteral("Baru-1"));
            d.edPassBaru2->setText(QStringLiteral("Baru-1"));
            // "Baru-1" has six characters, under the eight-character minimum, so a warning appears
            // and the dialog stays open.
            d.simpan();   // too short: refused before anything is sent
            d.edPassBaru1->setText(TestDatabase::demoPassword());
            d.edPassBaru2->setText(TestDatabase::demoPassword());
            d.simpan();
        });
        QVERIFY(asked);
        // In order: the notice about the one-time password, the too-short warning, then
        // confirmation of the change.
        QCOMPARE(pf->shown.size(), 3);
        QCOMPARE(pf->shown[0].text, QStringLiteral("Informasi : \r\rKata sandi ini hanya untuk login pertama. Silakan buat kata sandi baru."));
        QCOMPARE(pf->shown[1].text, QStringLiteral("Kata sandi minimal 8 digit!"));
        QCOMPARE(pf->shown[2].text, QStringLiteral("Informasi : \r\rKata sandi berhasil diubah."));
        QVERIFY(w->isLoggedIn());
        QCOMPARE(login().nipLogin, nip);
        w->logout();
    }

    // Too many wrong passwords in a row block the account; the login says
    // so (the right password included) until a higher level lifts it.
    void blockedAccount()
    {
        const int limit = db->passwordErrorLimit();
        // Zero means the server sets no limit, so no number of failures would block the account.
        if (limit == 0)
            QSKIP("the test server sets no max_password_errors");
        w->logout();
        const QString nip = db->nipOfLevel(QStringLiteral("admin_besaran"));
        for (int i = 0; i < limit; ++i)
            db->connectFromAnotherAddress(nip, QStringLiteral("salah"));
        loginAs(nip, TestDatabase::demoPassword());
        QCOMPARE(pf->shown.size(), 1);
        // Even the right password is refused with the server's block text.
        QCOMPARE(pf->lastText(), QStringLiteral("Login ditolak: ") + blockedText());
        QVERIFY(!w->isLoggedIn());
        QVERIFY(w->edPassword->text().isEmpty());
        // Once the block is lifted, the same password logs in.
        db->accounts().unblock(nip);
        loginAs(nip, TestDatabase::demoPassword());
        QVERIFY(w->isLoggedIn());
        w->logout();
    }

    // A database the set-up has not made ready for logins with the server's
    // accounts (or a wrong database in the settings file) is named at the
    // version gate.
    void databaseWithoutAccounts()
    {
        ConnectionSettings s = db->settings();
        // A database name with no accounts set up; the source path has to appear in the message.
        s.database = QStringLiteral("tpp_test_belum_ada");
        s.source = QStringLiteral("/etc/tpp/tpp.ini");
        dm().fd.setSettings(s);
        QVERIFY(w->versionGate());
        // The message names the database, the host from the settings, the rejected account and the
        // settings file to check.
        QCOMPARE(pf->lastText(),
                 QStringLiteral("TERJADI KESALAHAN SISTEM\r\rKeterangan : \rDatabase tpp_test_belum_ada di server 127.0.0.1 belum "
                                "disiapkan untuk aplikasi ini (akun tpp_test_belum_ada.versi ditolak server).\r\rPeriksa database "
                                "di bagian [server] file pengaturan /etc/tpp/tpp.ini, atau minta pengelola server menjalankan "
                                "tpp-dbsetup untuk database ini."));
        dm().fd.setSettings(db->settings());
    }

    void enterInNipBoxLogsIn()
    {
        w->logout();
        w->edNIP->setText(db->nipOfLevel(QStringLiteral("admin_kelasjab")));
        w->edPassword->setText(TestDatabase::demoPassword());
        // Enter in the NIP box logs in too, with both boxes already filled.
        QTest::keyClick(w->edNIP, Qt::Key_Enter);
        QVERIFY(w->isLoggedIn());
        QCOMPARE(pf->shown.size(), 0);
        w->logout();
    }

    void inactiveUserCannotLogIn()
    {
        const QString nip = db->nipOfLevel(QStringLiteral("admin_mutasi"));
        // An inactive user gets the same generic failure as a wrong password; the flag is set back
        // to 1 afterwards.
        db->sql(QStringLiteral("UPDATE users SET status_aktif = 0 WHERE nip = '%1'").arg(nip));
        loginAs(nip, TestDatabase::demoPassword());
        QCOMPARE(pf->lastText(), QStringLiteral("Login gagal !"));
        QVERIFY(!w->isLoggedIn());
        db->sql(QStringLiteral("UPDATE users SET status_aktif = 1 WHERE nip = '%1'").arg(nip));
    }

    void levels_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QStringList>("entries");
        // The four fixed entries that every known level sees, placed after its own entries.
        const QStringList always = {QStringLiteral("Profil User"), QStringLiteral("Aplikasi"), QStringLiteral("Logout"), QStringLiteral("Tutup")};
        QStringList all;
        for (const RibbonEntry &e : ribbonEntries())
            all << e.caption;
        // Both central levels see every ribbon entry, in ribbon order.
        QTest::newRow("super_admin") << "super_admin" << all;
        QTest::newRow("administrator") << "administrator" << all;
        QTest::newRow("admin_skpd") << "admin_skpd" << (QStringList{"Pengajuan TPP"} + always);
        QTest::newRow("admin_pembangunan") << "admin_pembangunan" << (QStringList{"NRB"} + always);
        QTest::newRow("admin_jabatan") << "admin_jabatan"
                                       << (QStringList{"Kepala Puskesmas", "PLT/PLH", "Koordinator Wilayah", "Fungsional (TPP 80%)",
                                                       "CPNS-PPPK (TPP 80%)"} + always);
        QTest::newRow("admin_mutasi") << "admin_mutasi"
                                      << (QStringList{"Fungsional (TPP 80%)", "CPNS-PPPK (TPP 80%)", "ASN Dikecualikan"} + always);
        QTest::newRow("admin_besaran") << "admin_besaran" << (QStringList{"Besaran TPP"} + always);
        // "Export TPP" is in the "Laporan" pane, which comes after "Setting"
        QTest::newRow("admin_gaji") << "admin_gaji"
                                    << QStringList{"Tutup Periode", "Gaji ASN", "PPh TER", "PTKP", "Profil User", "Export TPP",
                                                   "Aplikasi", "Logout", "Tutup"};
        // A level with no entries of its own sees only the fixed four.
        QTest::newRow("admin_kelasjab") << "admin_kelasjab" << always;
    }
    void levels()
    {
        QFETCH(QString, level);
        QFETCH(QStringList, entries);
        // every level after a logout from a central administrator
        w->logout();
        // Each level logs in after a super_admin session, so nothing the widest view showed may
        // survive the logout.
        loginAs(db->nipOfLevel(QStringLiteral("super_admin")), TestDatabase::demoPassword());
        QVERIFY(w->isLoggedIn());
        w->logout();
        QVERIFY(!w->isLoggedIn());
        QVERIFY(w->statusPanel(2)->text().isEmpty());
        // Focus returns to the NIP box, unless the window is not active, as in offscreen runs.
        QCOMPARE(w->focusWidget() == w->edNIP || !w->isActiveWindow(), true);
        loginAs(db->nipOfLevel(level), TestDatabase::demoPassword());
        QCOMPARE(pf->shown.size(), 0);
        QVERIFY(w->isLoggedIn());
        QCOMPARE(w->ribbon()->visibleEntries(), entries);
        QCOMPARE(login().user_level, level);
        // Panel 2 shows the logged-in NIP, and panel 1 the server host.
        QCOMPARE(w->statusPanel(2)->text(), db->nipOfLevel(level));
        QVERIFY(!w->statusPanel(3)->text().isEmpty());
        QVERIFY(!w->statusPanel(4)->text().isEmpty());
        QVERIFY(w->pnlLogin->isHidden());
        QVERIFY(w->pnl2->isHidden());
        QVERIFY(w->edNIP->text().isEmpty());
        QCOMPARE(w->statusPanel(1)->text(), QStringLiteral("Server : ") + db->settings().host);
        // the main window fits its screen: panes wider than the window scroll sideways
        QApplication::processEvents();
        // The window must not need more width than the screen offers.
        QVERIFY(w->minimumSizeHint().width() <= w->screen()->availableGeometry().width());
        QScrollArea *panes = w->ribbon()->paneArea();
        // The pane area gets a scroll range exactly when its contents are wider than the viewport.
        QCOMPARE(panes->horizontalScrollBar()->maximum() > 0, panes->widget()->minimumSizeHint().width() > panes->viewport()->width());
        // the captions of the visible panes never run into each other
        int lastEnd = -1;
        for (const QString &pane : ribbonPanes()) {
            if (!w->ribbon()->isPaneShown(pane))
                continue;
            auto *cap = w->ribbon()->findChild<QLabel *>(QStringLiteral("lbPane") + pane);
            QVERIFY(cap);
            const int text = cap->fontMetrics().horizontalAdvance(cap->text());
            // Caption text is centred in its label, so a label at x 200 that is 100 wide with 60
            // of text starts at 220; the next caption must begin at 12 or more past the previous
            // text's end.
            const int left = cap->mapTo(w->ribbon(), QPoint(0, 0)).x() + (cap->width() - text) / 2;
            QVERIFY2(left - lastEnd >= 12, qPrintable(pane));
            lastEnd = left + text;
        }
    }

    // The city's name is a setting of the server, read at login: the
    // titles, the about box and the messages name it; an empty setting
    // keeps the name the program starts with.
    void cityNameFromTheServer_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("city");
        QTest::newRow("the demo city") << "Sukamaju" << "Sukamaju";
        // The setting is trimmed, and an empty one keeps the default Lorindah.
        QTest::newRow("another city") << "  Kota Baru Lestari " << "Kota Baru Lestari";
        QTest::newRow("empty: the default") << "" << "Lorindah";
    }
    void cityNameFromTheServer()
    {
        QFETCH(QString, setting);
        QFETCH(QString, city);
        db->sql(QStringLiteral("UPDATE pengaturan SET nilai = '%1' WHERE kunci = 'nama_kota'").arg(setting));
        w->logout();
        loginAs(db->nipOfLevel(QStringLiteral("admin_skpd")), TestDatabase::demoPassword());
        QVERIFY(w->isLoggedIn());
        QCOMPARE(w->windowTitle(), QStringLiteral("TPP ASN Kota ") + city);
        QCOMPARE(w->ribbon()->tabCaption(), w->windowTitle());
        QCOMPARE(QGuiApplication::applicationDisplayName(), w->windowTitle());
        QVERIFY(w->pnl2->text().contains(QStringLiteral("Pemerintah Kota ") + city + QStringLiteral(" - ")));
        QString author;
        // The zero timer fires while the about box is up; it reads the author label and accepts
        // the dialog so that showAbout returns.
        QTimer::singleShot(0, this, [&] {
            author = w->currentScreen()->findChild<QLabel *>(QStringLiteral("lbAuthor"))->text();
            static_cast<QDialog *>(w->currentScreen())->accept();
        });
        w->showAbout();
        QVERIFY(author.endsWith(QStringLiteral("Kota ") + city));
        // Set back to the demo city for later tests.
        db->sql(QStringLiteral("UPDATE pengaturan SET nilai = 'Sukamaju' WHERE kunci = 'nama_kota'"));
    }

    // The workstation remembers the city of the last login: a main window
    // started later names it before anyone logs in.
    void cityNameRemembered()
    {
        db->sql(QStringLiteral("UPDATE pengaturan SET nilai = 'Kota Tepian' WHERE kunci = 'nama_kota'"));
        w->logout();
        loginAs(db->nipOfLevel(QStringLiteral("admin_skpd")), TestDatabase::demoPassword());
        QVERIFY(w->isLoggedIn());
        // The server value changes after the login, so the later window can only show the city
        // stored on the workstation.
        db->sql(QStringLiteral("UPDATE pengaturan SET nilai = 'Sukamaju' WHERE kunci = 'nama_kota'"));
        // Clears the name held in memory, as at program start.
        city::setName(QString());   // as a program that has just started
        TfMain later;
        later.terminate = [] {};
        // The title puts "Kota " before the stored name, hence the doubled word.
        QCOMPARE(later.windowTitle(), QStringLiteral("TPP ASN Kota Kota Tepian"));
        QVERIFY(later.pnl2->text().contains(QStringLiteral("Pemerintah Kota Kota Tepian - ")));
        // Deleting the stored file and restoring brings back the built-in default.
        QFile::remove(city::localSettingsPath());
        city::restore();
        QCOMPARE(city::name(), QStringLiteral("Lorindah"));
    }

    void unknownLevelSeesOnlyFixedEntries()
    {
        // The lookup is case-sensitive: a level that does not match exactly gets no entries and no
        // panes.
        QVERIFY(levelView(QStringLiteral("Administrator")).entries.isEmpty());   // exact, case-sensitive
        QVERIFY(levelView(QStringLiteral("tamu")).panes.isEmpty());
    }

    void tutup()
    {
        // The answer No keeps the program running; the answer Yes, queued below, calls terminate.
        pf->answers.enqueue(Answer::No);
        w->tutup();
        QCOMPARE(pf->lastText(), QStringLiteral("Tutup Aplikasi?"));
        QVERIFY(!terminated);
        pf->answers.enqueue(Answer::Yes);
        w->tutup();
        QVERIFY(terminated);
    }

    void screensOpenFreshAndSized()
    {
        w->logout();
        loginAs(db->nipOfLevel(QStringLiteral("administrator")), TestDatabase::demoPassword());
        QStringList seen;
        QList<QWidget *> instances;
        // open the parameters screen and the users screen twice; close each at once
        for (const QString &entry : {QStringLiteral("Parameter"), QStringLiteral("Pengguna"), QStringLiteral("Pengguna")}) {
            // The entry is captured by value because the loop variable changes before the timer
            // fires.
            QTimer::singleShot(0, this, [&, entry] {
                QWidget *s = w->currentScreen();
                QVERIFY(s);
                instances << s;
                // each opening starts from the initial state
                if (auto *kw = s->findChild<QLineEdit *>(QStringLiteral("edKeyword"))) {
                    QVERIFY(kw->text().isEmpty());
                    kw->setText(QStringLiteral("sisa"));
                }
                const RibbonEntry *re = ribbonEntry(entry);
                // the share of the main window, unless the screen cannot be
                // that small, and never beyond the screen's available area
                const QSize min = s->minimumSizeHint();
                const QRect avail = w->screen()->availableGeometry();
                // Room is the available area less the main window's frame. For example, a
                // 1920x1040 area and a frame 2 wider and 32 taller leave 1918x1008; a window 1600
                // wide with share 0.8 gives 1280, which beats a minimum hint of 900 and fits in
                // 1918.
                const QSize room = avail.size() - (w->frameGeometry().size() - w->geometry().size());
                const bool sized = s->width() == std::min<long>(room.width(), std::max<long>(min.width(), std::lround(w->width() * re->width)))
                                   && s->height() == std::min<long>(room.height(), std::max<long>(min.height(), std::lround(w->height() * re->height)))
                                   && avail.contains(s->frameGeometry());
                // Records the actual size on a mismatch, so a failure shows the numbers.
                seen << s->objectName() + (sized ? QStringLiteral(" sized") : QStringLiteral(" %1x%2").arg(s->width()).arg(s->height()));
                // Closing the screen lets openEntry return to the loop.
                static_cast<QDialog *>(s)->reject();
            });
            w->openEntry(entry);
        }
        QCOMPARE(seen, (QStringList{QStringLiteral("fmParameter sized"), QStringLiteral("fmPengguna sized"),
                                    QStringLiteral("fmPengguna sized")}));
        QCOMPARE(pf->shown.size(), 0);
    }

    void everyEntryOpensItsScreen()
    {
        // as super admin every entry of the ribbon and of the amount menu opens
        // a screen of its own and loads it without a failure box
        w->logout();
        loginAs(db->nipOfLevel(QStringLiteral("super_admin")), TestDatabase::demoPassword());
        // These captions, and an empty one, are not expected to open a screen here and are
        // skipped.
        const QStringList ownActions{QStringLiteral("Profil User"), QStringLiteral("Aplikasi"), QStringLiteral("Logout"),
                                     QStringLiteral("Tutup"), QStringLiteral("Besaran TPP"), QString()};
        QStringList captions;
        for (const RibbonEntry &e : ribbonEntries())
            captions << e.caption;
        for (const RibbonEntry &e : amountMenuEntries())
            captions << e.caption;
        QStringList failures;
        for (const QString &caption : captions) {
            if (ownActions.contains(caption))
                continue;
            QString opened;
            QTimer::singleShot(0, this, [&] {
                if (QWidget *s = w->currentScreen()) {
                    opened = s->objectName();
                    static_cast<QDialog *>(s)->reject();
                }
            });
            // Cleared for each caption, so any box is charged to the entry that caused it.
            pf->shown.clear();
            w->openEntry(caption);
            // A caption fails if no screen opened or if any box appeared; the first box's text is
            // kept.
            if (opened.isEmpty() || !pf->shown.isEmpty())
                failures << caption + QStringLiteral(": ") + (opened.isEmpty() ? QStringLiteral("no screen") : pf->shown.first().text);
        }
        // Comparing against an empty list prints every failing caption at once.
        QCOMPARE(failures, QStringList());
    }
};

// Creates the application and runs the slots above in declaration order.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
