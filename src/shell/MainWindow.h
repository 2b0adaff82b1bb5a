#pragma once
// The main window `fMain`: login panel before a login, the ribbon after it,
// the status bar, the version gate at first show, and the opening of every
// screen from the ribbon.
#include <QMainWindow>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QMenu;
class Ribbon;
class BackgroundArea;

class TfMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfMain(QWidget *parent = nullptr);

    // Version gate; false when the program must end (the box was shown).
    bool versionGate();
    // "Login" button / Enter in either login box.
    void btnloginClick();
    void logout();
    // "Tutup": asks, and ends the program on Yes.
    void tutup();
    void showAbout();
    // Opens the screen of a ribbon entry (or of the amount menu).
    void openEntry(const QString &caption);
    bool isLoggedIn() const;

    // True when the server's minimum version lets this program run.
    static bool versionAllowed(int serverMajor, int serverMinor);

    Ribbon *ribbon() const { return m_ribbon; }
    QLabel *statusPanel(int i) const { return m_panels[i]; }
    QLineEdit *edNIP = nullptr;
    QLineEdit *edPassword = nullptr;
    QPushButton *btnlogin = nullptr;
    QWidget *pnlLogin = nullptr;
    QLabel *pnl2 = nullptr;
    QMenu *pmBesaran = nullptr;

    // What "end the program" does (tests replace it).
    std::function<void()> terminate;
    // The last screen opened from the ribbon, while it is shown (tests).
    QWidget *currentScreen() const { return m_current; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void profileLoad();
    // A one-time password was accepted: the server takes nothing but a new
    // password on its connection.
    void changeOneTimePassword(const QString &nip, const QString &password);
    // window title, ribbon tab and header with the city's name
    void showCityName();
    void applyLevel(const QString &level);
    void openScreen(const struct RibbonEntry &entry);
    void openProfile();

    Ribbon *m_ribbon;
    BackgroundArea *m_background;
    QLabel *m_panels[6];
    bool m_gateDone = false;
    bool m_closing = false;
    QWidget *m_current = nullptr;
};

TfMain *fMain();
