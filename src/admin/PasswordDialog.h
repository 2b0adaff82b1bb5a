#pragma once
// Changing a password (`TfUbahKataSandi`): the own one ("by_user", with the
// old password, which the server checks by letting a connection in with it),
// another user's ("by_admin", the new one goes to the clipboard with the
// NIP), or the first one after a one-time password ("sekali_pakai": the
// server accepts nothing else on a connection made with it). The server is
// sent the key derived from a new password (db/Accounts.h), never the
// password itself.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TfUbahKataSandi : public QDialog {
    Q_OBJECT
public:
    explicit TfUbahKataSandi(QWidget *parent = nullptr);

    // Self-service mode; false (after a warning) when the name could not be read.
    bool prepareByUser();
    // Administrator mode for the user of a list row.
    void prepareByAdmin(const QString &nip, const QString &nama);
    // A new password after the one-time password the login was given.
    void prepareOneTime(const QString &nip, const QString &oneTimePassword);

    void simpan();
    void generatePassword();
    // the clipboard text of the administrator mode
    QString clipboardText(const QDateTime &now) const;

    // A password of 10 characters: lower-case letters and digits unlimited,
    // at most one upper-case letter and at most one of "#$%&*@". draw(n)
    // returns a uniform number in [0, n).
    static QString makePassword(const std::function<int(int)> &draw);
    // The level description of a level code ("" when unknown).
    static QString levelDescription(const QString &code);

    QString formAction;
    QLabel *lbUsername;
    QLabel *lbLevel;
    QLabel *lbNama;
    QLabel *lbPassLama;
    QLineEdit *edPassLama;
    QLineEdit *edPassBaru1;
    QLineEdit *edPassBaru2;
    QPushButton *btnSimpan;
    QPushButton *btnGenerate;

private:
    // the title, the mode, the NIP shown, empty fields, the old password
    // asked or not
    void prepare(const QString &title, const QString &action, const QString &nip, bool askOld);
    // the checks of a new password before anything is sent; false (after
    // the warning) when it is refused
    bool newPasswordAccepted();
    void saveByUser();
    void saveOneTime();
    QString m_oneTime;
};
