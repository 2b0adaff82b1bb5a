#include "shell/MainWindow.h"

#include "admin/PasswordDialog.h"
#include "common/Modal.h"
#include "db/Call.h"
#include "db/City.h"
#include "db/DataModule.h"
#include "db/Formats.h"
#include "db/Session.h"
#include "platform/Platform.h"
#include "shell/AppInfo.h"
#include "shell/Levels.h"
#include "shell/Ribbon.h"
#include "shell/Screens.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
TfMain *g_main = nullptr;

// Shows each typed password character as "#".
class HashMaskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *o, const QWidget *w, QStyleHintReturn *r) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '#';
        return QProxyStyle::styleHint(hint, o, w, r);
    }
};
} // namespace

// The background picture, stretched to the window, with the login panel
// anchored to its lower right corner.
class BackgroundArea : public QWidget {
public:
    explicit BackgroundArea(QWidget *parent) : QWidget(parent)
    {
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets/background.jpg"));
        m_picture.load(path);   // a missing picture leaves a plain gradient
    }
    QWidget *anchored = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (!m_picture.isNull()) {
            p.drawPixmap(rect(), m_picture);
        } else {
            QLinearGradient g(rect().topLeft(), rect().bottomRight());
            g.setColorAt(0, QColor(0x1d, 0x3f, 0x66));
            g.setColorAt(1, QColor(0xe8, 0xf1, 0xf8));
            p.fillRect(rect(), g);
        }
    }
    void resizeEvent(QResizeEvent *) override
    {
        if (anchored) {
            anchored->adjustSize();
            anchored->move(width() - anchored->width() - 40, height() - anchored->height() - 40);
        }
    }

private:
    QPixmap m_picture;
};

TfMain *fMain() { return g_main; }

TfMain::TfMain(QWidget *parent) : QMainWindow(parent)
{
    g_main = this;
    setObjectName(QStringLiteral("fMain"));
    terminate = [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); }); };

    auto *central = new QWidget(this);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_ribbon = new Ribbon(central);
    m_ribbon->hide();
    v->addWidget(m_ribbon);
    pnl2 = new QLabel(central);
    pnl2->setObjectName(QStringLiteral("pnl2"));
    pnl2->setAlignment(Qt::AlignCenter);
    pnl2->setWordWrap(true);
    pnl2->setStyleSheet(QStringLiteral("#pnl2 { background: #1d3f66; color: white; font-size: 18pt; font-weight: bold; padding: 14px; }"));
    v->addWidget(pnl2);
    m_background = new BackgroundArea(central);
    v->addWidget(m_background, 1);
    setCentralWidget(central);

    // login panel
    pnlLogin = new QWidget(m_background);
    pnlLogin->setObjectName(QStringLiteral("pnlLogin"));
    pnlLogin->setAttribute(Qt::WA_StyledBackground, true);
    pnlLogin->setStyleSheet(QStringLiteral("#pnlLogin { background: rgba(255,255,255,235); border: 1px solid #9fb7d6; border-radius: 6px; }"));
    auto *form = new QFormLayout(pnlLogin);
    form->setContentsMargins(18, 16, 18, 16);
    auto *loginTitle = new QLabel(QStringLiteral("Login"), pnlLogin);
    loginTitle->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: bold; color: #1d3f66;"));
    form->addRow(loginTitle);
    edNIP = new QLineEdit(pnlLogin);
    edNIP->setObjectName(QStringLiteral("edNIP"));
    edNIP->setMaxLength(18);
    edNIP->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), edNIP));
    edNIP->setMinimumWidth(220);
    edPassword = new QLineEdit(pnlLogin);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
    edPassword->setMaxLength(200);
    auto *mask = new HashMaskStyle;
    mask->setParent(edPassword);
    edPassword->setStyle(mask);
    form->addRow(QStringLiteral("NIP"), edNIP);
    form->addRow(QStringLiteral("Password"), edPassword);
    auto *buttons = new QHBoxLayout;
    btnlogin = new QPushButton(QStringLiteral("Login"), pnlLogin);
    btnlogin->setObjectName(QStringLiteral("btnlogin"));
    auto *btnAplikasi = new QPushButton(QStringLiteral("Aplikasi"), pnlLogin);
    btnAplikasi->setObjectName(QStringLiteral("btnAplikasiLogin"));
    buttons->addStretch(1);
    buttons->addWidget(btnAplikasi);
    buttons->addWidget(btnlogin);
    form->addRow(buttons);
    m_background->anchored = pnlLogin;
    connect(btnlogin, &QPushButton::clicked, this, &TfMain::btnloginClick);
    connect(edNIP, &QLineEdit::returnPressed, this, &TfMain::btnloginClick);
    connect(edPassword, &QLineEdit::returnPressed, this, &TfMain::btnloginClick);
    connect(btnAplikasi, &QPushButton::clicked, this, &TfMain::showAbout);

    // status bar: version, server, NIP, name, level, empty
    for (int i = 0; i < 6; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("stPanel%1").arg(i + 1));
        if (i < 5)
            m_panels[i]->setAlignment(Qt::AlignCenter);
        m_panels[i]->setMinimumWidth(i == 5 ? 0 : 120);
        m_panels[i]->setContentsMargins(6, 0, 6, 0);
        statusBar()->addWidget(m_panels[i], i == 5 ? 1 : 0);
    }
    connect(&dm(), &DataModule::serverTextChanged, m_panels[1], &QLabel::setText);
    // a session the server no longer accepts: close the open screens and
    // show the login again
    connect(&dm(), &DataModule::sessionEnded, this, [this] {
        QTimer::singleShot(0, this, [this] {
            for (int guard = 0; guard < 32; ++guard) {
                QWidget *w = QApplication::activeModalWidget();
                if (!w || w == this || !w->close())
                    break;
            }
            logout();
        });
    });

    // the amount-table menu
    pmBesaran = new QMenu(this);
    pmBesaran->setObjectName(QStringLiteral("pmBesaran"));
    for (const RibbonEntry &e : amountMenuEntries()) {
        if (e.caption.isEmpty()) {
            pmBesaran->addSeparator();
            continue;
        }
        QAction *a = pmBesaran->addAction(e.caption);
        a->setObjectName(e.objectName);
        connect(a, &QAction::triggered, this, [this, c = e.caption] { openEntry(c); });
    }
    connect(m_ribbon, &Ribbon::entryClicked, this, &TfMain::openEntry);

    // set-up, in order
    // centred, then maximised (also where no window manager maximises)
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        move(s->availableGeometry().center() - rect().center());
        setGeometry(s->availableGeometry());
    }
    setWindowState(Qt::WindowMaximized);
    setWindowTitle(QString());
    formats::apply();
    // the city of the last login on this workstation, until the server names it
    city::restore();
    m_panels[0]->setText(QStringLiteral("Versi Aplikasi : ") + QString::number(appinfo::kMajor) + QLatin1Char('.')
                         + QString::number(appinfo::kMinor) + QStringLiteral("   "));
    showCityName();
    setWindowState(Qt::WindowMaximized);
}

void TfMain::showCityName()
{
    m_ribbon->setTabCaption(appinfo::shortTitle());
    setWindowTitle(appinfo::shortTitle());
    pnl2->setText(appinfo::longTitle());
    QGuiApplication::setApplicationDisplayName(appinfo::shortTitle());
}

bool TfMain::isLoggedIn() const { return !m_ribbon->isHidden(); }

void TfMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (!m_gateDone) {
        m_gateDone = true;
        QTimer::singleShot(0, this, [this] {
            versionGate();
            edNIP->setFocus();
        });
    }
}

bool TfMain::versionAllowed(int major, int minor)
{
    return major < appinfo::kMajor || (major == appinfo::kMajor && minor <= appinfo::kMinor);
}

bool TfMain::versionGate()
{
    bool refused = false;
    call::run([&](call::Op &op) {
        const ResultSet rs = op.open(QStringLiteral("call `tpp_version_check`() "));
        const int major = rs.intField(QStringLiteral("major"));
        const int minor = rs.intField(QStringLiteral("minor"));
        const QString message = rs.field(QStringLiteral("message")).trimmed();
        if (!versionAllowed(major, minor)) {
            refused = true;
            platform().inform(QStringLiteral("APLIKASI TIDAK DAPAT DIJALANKAN,\r\rKeterangan : \r") + message + QStringLiteral("\r")
                                  + QStringLiteral("\r") + QStringLiteral("Versi aplikasi minimal : ") + QString::number(major)
                                  + QStringLiteral(".") + QString::number(minor) + QStringLiteral("\r") + QStringLiteral("\r")
                                  + QStringLiteral("Versi aplikasi lokal : ") + appinfo::versionText(),
                              this);
        }
    }, {call::Wording::standard(), this, {}});
    if (refused) {
        m_closing = true;
        terminate();
        return false;
    }
    return true;
}

void TfMain::btnloginClick()
{
    // a new login starts without the previous one's credentials
    endLogin();
    const QString nip = edNIP->text();
    const QString password = edPassword->text();
    bool accepted = false;
    // the server checks the password as it opens the connection
    const std::optional<DbError> failure = call::runAs(nip, password, [&](call::Op &op) {
        const ResultSet rs = op.open(QStringLiteral("CALL `login_cek_2`(:nip, :pass, :servername) "),
                                     {{QStringLiteral("nip"), nip},
                                      // the password never travels in a statement
                                      {QStringLiteral("pass"), QString()},
                                      {QStringLiteral("servername"), dm().fd.settings().host}});
        if (rs.recordCount() > 0 && rs.field(QStringLiteral("login_status")) == QLatin1String("1")) {
            dm().activateRole(rs.field(QStringLiteral("level_access")));
            LoginState &l = login();
            l.nipLogin = rs.field(QStringLiteral("nip"));
            l.levelUser = rs.field(QStringLiteral("level_access"));
            l.user_level = l.levelUser;
            l.sandi = password;
            accepted = true;
        }
    });
    if (accepted && !failure) {
        profileLoad();
        return;
    }
    if (failure && failure->mustChangePassword()) {
        changeOneTimePassword(nip, password);
        return;
    }
    if (failure && failure->isAccountBlocked()) {
        platform().warn(QStringLiteral("Login ditolak: ") + blockedText(), this);
    } else if (failure && !failure->isLoginRefused()) {
        // the server cannot be reached, TLS failed, ...: the message alone
        endLogin();
        platform().warn(failure->message(), this);
        return;
    } else {
        // the same answer for an unknown NIP, a wrong password and an
        // account that may not log in
        platform().warn(QStringLiteral("Login gagal !"), this);
    }
    endLogin();
    edPassword->clear();
    edNIP->setFocus();
}

void TfMain::changeOneTimePassword(const QString &nip, const QString &password)
{
    platform().inform(QStringLiteral("Informasi : \r\rKata sandi ini hanya untuk login pertama. Silakan buat kata sandi baru."),
                      this);
    TfUbahKataSandi dlg(this);
    dlg.prepareOneTime(nip, password);
    m_current = &dlg;
    showModal(dlg);
    m_current = nullptr;
    if (dlg.result() == QDialog::Accepted) {
        // the login goes on with the new password
        edPassword->setText(dlg.edPassBaru1->text());
        btnloginClick();
        return;
    }
    edPassword->clear();
    edNIP->setFocus();
}

void TfMain::profileLoad()
{
    call::run([&](call::Op &op) {
        const ResultSet rs = op.open(QStringLiteral("CALL `profil_load`(:nip) "), {{QStringLiteral("nip"), login().nipLogin}});
        // the city the server serves names the titles, messages and signatures
        city::setName(op.open(QStringLiteral("CALL `pengaturan_kota`() ")).field(QStringLiteral("nama_kota")));
        city::remember();
        showCityName();
        LoginState &s = login();
        s.user_namalengkap = rs.field(QStringLiteral("nama_lengkap"));
        s.user_username = rs.field(QStringLiteral("nip"));
        s.nipLogin = s.user_username;
        s.user_unit = rs.field(QStringLiteral("induk_id"));
        s.user_unit_nama = rs.field(QStringLiteral("nama_opd"));
        s.user_level = rs.field(QStringLiteral("level_access"));
        s.user_level_description = rs.field(QStringLiteral("level_description"));
        m_panels[2]->setText(s.user_username);
        m_panels[3]->setText(s.user_namalengkap);
        m_panels[4]->setText(s.user_level_description);
        edNIP->clear();
        edPassword->clear();
        applyLevel(s.user_level);
    }, {call::Wording::profileLoad(), this, {}});
}

void TfMain::applyLevel(const QString &level)
{
    for (const QString &p : {QStringLiteral("Master"), QStringLiteral("Transaksi"), QStringLiteral("Laporan")})
        m_ribbon->setPaneVisible(p, false);
    for (const RibbonEntry &e : ribbonEntries())
        if (e.levelDependent)
            m_ribbon->button(e.caption)->hide();
    m_ribbon->show();
    pnl2->hide();
    pnlLogin->hide();
    const LevelView v = levelView(level);
    for (const QString &p : v.panes)
        m_ribbon->setPaneVisible(p, true);
    for (const QString &e : v.entries)
        m_ribbon->button(e)->show();
}

void TfMain::logout()
{
    endLogin();
    m_ribbon->hide();
    pnlLogin->show();
    edNIP->setFocus();
    pnl2->show();
    for (int i = 2; i <= 4; ++i)
        m_panels[i]->clear();
}

void TfMain::tutup()
{
    if (platform().ask(QStringLiteral("Tutup Aplikasi?"), this)) {
        m_closing = true;
        endLogin();
        terminate();
    }
}

void TfMain::closeEvent(QCloseEvent *e)
{
    if (m_closing || platform().ask(QStringLiteral("Tutup Aplikasi?"), this)) {
        m_closing = true;
        endLogin();
        e->accept();
    } else {
        e->ignore();
    }
}

void TfMain::showAbout()
{
    QDialog d(this);
    d.setObjectName(QStringLiteral("fAbout"));
    d.setWindowTitle(QStringLiteral("Tentang Aplikasi"));
    auto *v = new QVBoxLayout(&d);
    auto line = [&](const QString &text, const char *name, const QString &style = {}) {
        auto *l = new QLabel(text, &d);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignCenter);
        if (!style.isEmpty())
            l->setStyleSheet(style);
        v->addWidget(l);
    };
    line(appinfo::shortTitle(), "lbProduct", QStringLiteral("font-size: 14pt; font-weight: bold; color: #1d3f66;"));
    line(m_panels[0]->text(), "lbVersion");
    line(QStringLiteral("Desember 2025"), "lbDate");
    line(QStringLiteral("Dikembangkan oleh Badan Kepegawaian dan Pengembangan SDM Kota ") + city::name(), "lbAuthor");
    line(QStringLiteral("bersama Tim Pengembang Sistem Informasi Keuangan Daerah"), "lbTeam");
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok, &d);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    v->addWidget(box);
    m_current = &d;
    showModal(d);
    m_current = nullptr;
}

void TfMain::openEntry(const QString &caption)
{
    if (caption == QLatin1String("Logout"))
        return logout();
    if (caption == QLatin1String("Tutup"))
        return tutup();
    if (caption == QLatin1String("Aplikasi"))
        return showAbout();
    if (caption == QLatin1String("Profil User"))
        return openProfile();
    if (caption == QLatin1String("Besaran TPP")) {
        pmBesaran->popup(QCursor::pos());
        return;
    }
    const RibbonEntry *entry = ribbonEntry(caption);
    if (!entry) {
        for (const RibbonEntry &e : amountMenuEntries())
            if (e.caption == caption)
                entry = &e;
    }
    if (entry)
        openScreen(*entry);
}

void TfMain::openProfile()
{
    TfUbahKataSandi d(this);
    if (!d.prepareByUser())
        return;
    m_current = &d;
    showModal(d);
    m_current = nullptr;
}

void TfMain::openScreen(const RibbonEntry &entry)
{
    const ScreenDef def = screenFor(entry.caption);
    if (!def.create)
        return;
    QDialog *d = def.create(this);
    d->setWindowTitle(entry.windowTitle);
    if (auto *tabs = d->findChild<QTabWidget *>()) {
        for (int i = 0; i < entry.tabCaptions.size() && i < tabs->count(); ++i)
            tabs->setTabText(i, entry.tabCaptions[i]);
    }
    // a share of this window, never larger than the screen, centred over it
    placeDialog(*d, WindowShare(entry.width, entry.height));
    if (def.beforeShow)
        def.beforeShow(d);
    m_current = d;
    d->exec();
    m_current = nullptr;
    delete d;
}
