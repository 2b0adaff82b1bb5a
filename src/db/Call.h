#pragma once
// The one call pattern. An operation opens the connection, runs its calls on
// the shared query `zq1`, copies what it needs, closes the connection, and
// turns any failure into one warning box with the wording the screen asks
// for. Screens say what to call:
//
//     auto rows = call::open("Call `user_tampildata_all`(:var_keyword)",
//                            {{"var_keyword", keyword}});
//     if (!rows) return;            // the box has been shown
//
// and for several calls on one connection:
//
//     call::run([&](call::Op &op) {
//         if (op.open("Call `plt_cek_id`(:var_id)", {{"var_id", id}}).isEmpty()) ...
//         op.exec("Call `plt_hapus`(:var_id, :var_nip)", {...});
//     });
#include "db/Database.h"
#include "platform/Platform.h"

#include <functional>
#include <optional>

class QWidget;

namespace call {

// How a failure is worded. A failed connect shows connectText (followed by
// the error's message when connectShowsMessage); a failed call shows
// callPrefix followed by the error's message. A refusal by the server's rules
// or rights (its own SQLSTATE, see DbError::isRefusal) is no fault: it shows
// refusalPrefix and the server's message, and a collision with another
// user's work shows refusalPrefix and a plain request to try again.
struct Wording {
    QString connectText;
    bool connectShowsMessage = true;
    QString callPrefix;
    QString refusalPrefix = QStringLiteral("Keterangan : ");
    QString conflictText = QStringLiteral("Data yang sama sedang diubah atau diproses oleh pengguna lain. "
                                          "Silakan coba lagi sebentar lagi.");

    static Wording standard();     // "TERJADI KESALAHAN SISTEM\r\rKeterangan : \r" + message
    static Wording amounts();      // "Terjadi kesalahan!\r\rInfo : " + message
    static Wording exports();      // "Terjadi kesalahan sistem!\r\rInfo : " + message
    static Wording messageOnly();  // the message alone
    static Wording profileLoad();  // connect: "Gagal terhubung ke Server!"; call: message alone
    static Wording processing();   // connect: "Gagal terhubung ke Sistem !"; call: "Error! \r" + message
    static Wording systemSave();   // connect: "Gagal terhubung ke Sistem !"; call: standard
};

// The steps of one operation, on the shared query.
class Op {
public:
    explicit Op(Query &q) : m_q(q) {}
    ResultSet open(const QString &text, const Params &params = {});
    void exec(const QString &text, const Params &params = {});
    Query &query() { return m_q; }

private:
    Query &m_q;
};

struct Options {
    Wording wording = Wording::standard();
    QWidget *parent = nullptr;
    // Runs after a failure and before its box is shown (for example: load
    // the list again after a failed delete).
    std::function<void()> beforeFailureBox;
    // The query the steps run on: the shared query `zq1` when empty, or a
    // report query (`zqRpt`, `zq1314`), which keeps the last result it opened
    // after the connection has closed.
    Query *query = nullptr;
    // The kind of the failure box (a warning unless the screen says "error box").
    MsgKind box = MsgKind::Warning;
};

// Runs the steps as one operation; false when it failed (the box was shown).
bool run(const std::function<void(Op &)> &steps, const Options &options = {});
// Runs the steps on a connection opened as the account of `nip` with a
// password as typed (the login, the check of the own old password, a new
// password after a one-time one): the server checks the password as it lets
// the connection in. Shows nothing: returns the failure, if any, for the
// caller to word (DbError::isLoginRefused, isAccountBlocked,
// mustChangePassword tell the server's refusals apart).
std::optional<DbError> runAs(const QString &nip, const QString &password, const std::function<void(Op &)> &steps);
// One call whose result is read.
std::optional<ResultSet> open(const QString &text, const Params &params = {}, const Options &options = {});
// One call whose result is not read.
bool exec(const QString &text, const Params &params = {}, const Options &options = {});

// The text a failure shows with the given wording.
QString failureText(const DbError &e, const Wording &w);
// Shows the failure's box; after a refused session the data module says so
// (the main window returns to the login).
void reportFailure(const DbError &e, const Wording &w, QWidget *parent, MsgKind box = MsgKind::Warning);

} // namespace call
