/*
 * Runs database work inside one connect–close cycle and turns any DbError into a message box.
 * run() is the core: it connects, hands the steps an Op bound to the chosen query, then always
 * closes the shared query and the connection before reporting. open() and exec() each wrap a
 * single statement in it, and Wording picks the message text for each kind of failure.
 */
#include "app/Call.h"

#include "app/DataModule.h"
#include "common/Platform.h"

namespace call {

namespace {
const QString kStandard = QStringLiteral("TERJADI KESALAHAN SISTEM\r\rKeterangan : \r");
}

Wording Wording::standard() { return {kStandard, true, kStandard}; }
Wording Wording::amounts()
{
    const QString p = QStringLiteral("Terjadi kesalahan!\r\rInfo : ");
    return {p, true, p};
}
Wording Wording::exports()
{
    const QString p = QStringLiteral("Terjadi kesalahan sistem!\r\rInfo : ");
    return {p, true, p};
}
Wording Wording::messageOnly() { return {QString(), true, QString()}; }
Wording Wording::profileLoad() { return {QStringLiteral("Gagal terhubung ke Server!"), false, QString()}; }
Wording Wording::processing() { return {QStringLiteral("Gagal terhubung ke Sistem !"), false, QStringLiteral("Error! \r")}; }
Wording Wording::systemSave() { return {QStringLiteral("Gagal terhubung ke Sistem !"), false, kStandard}; }

ResultSet Op::open(const QString &text, const Params &params)
{
    m_q.setSql(text);
    m_q.setParams(params);
    m_q.open();
    return m_q.result();
}

void Op::exec(const QString &text, const Params &params)
{
    m_q.setSql(text);
    m_q.setParams(params);
    m_q.execute();
}

// Connection failures use connectText, with the server's message appended only when
// connectShowsMessage is set; other failures always append the message to callPrefix. For example
// profileLoad() shows just its connect text on a connect failure and the bare message otherwise.
QString failureText(const DbError &e, const Wording &w)
{
    if (e.kind() == DbError::Kind::Connect)
        return w.connectShowsMessage ? w.connectText + e.message() : w.connectText;
    return w.callPrefix + e.message();
}

bool run(const std::function<void(Op &)> &steps, const Options &options)
{
    DataModule &d = dm();
    std::optional<DbError> failure;
    {
        // The busy cursor's scope ends before the failure box, so the normal cursor is back while
        // the box is shown.
        BusyCursor busy;
        try {
            d.ServerConnect();
            Op op(options.query ? *options.query : d.zq1);
            steps(op);
        } catch (const DbError &e) {
            failure = e;
        }
        d.zq1.close();   // the shared query keeps nothing between operations
        d.ServerClose();
    }
    if (!failure)
        return true;
    if (options.beforeFailureBox)
        options.beforeFailureBox();
    platform().message(options.box, failureText(*failure, options.wording), options.parent);
    return false;
}

std::optional<ResultSet> open(const QString &text, const Params &params, const Options &options)
{
    ResultSet rs;
    if (!run([&](Op &op) { rs = op.open(text, params); }, options))
        return std::nullopt;
    return rs;
}

bool exec(const QString &text, const Params &params, const Options &options)
{
    return run([&](Op &op) { op.exec(text, params); }, options);
}

} // namespace call
