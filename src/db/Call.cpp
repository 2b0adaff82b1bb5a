#include "db/Call.h"

#include "db/DataModule.h"
#include "platform/Platform.h"

#include <QRegularExpression>

namespace call {

namespace {
const QString kStandard = QStringLiteral("TERJADI KESALAHAN SISTEM\r\rKeterangan : \r");

// The field a value error names: "column 'var_periode'", "column
// ``.``.`var_n`" (parameters) or "column 'nama'", without the parameters'
// "var_" or "v" prefix; empty for any other error.
QString fieldOf(const DbError &e)
{
    switch (e.code()) {
    case 1048: case 1264: case 1292: case 1366: case 1406: break;
    default: return {};
    }
    static const QRegularExpression column(QStringLiteral("column (?:'|(?:``\\.)*`)([A-Za-z0-9_]+)['`]"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = column.match(e.message());
    if (!m.hasMatch())
        return {};
    QString f = m.captured(1);
    static const QRegularExpression prefix(QStringLiteral("^(?:var_|v(?=[a-z]{3}))"));
    f.remove(prefix);
    return f;
}
}

Wording Wording::standard() { return {kStandard, true, kStandard}; }
Wording Wording::amounts()
{
    const QString p = QStringLiteral("Terjadi kesalahan!\r\rInfo : ");
    return {p, true, p, QStringLiteral("Info : ")};
}
Wording Wording::exports()
{
    const QString p = QStringLiteral("Terjadi kesalahan sistem!\r\rInfo : ");
    return {p, true, p, QStringLiteral("Info : ")};
}
Wording Wording::messageOnly() { return {QString(), true, QString(), QString()}; }
Wording Wording::profileLoad() { return {QStringLiteral("Gagal terhubung ke Server!"), false, QString(), QString()}; }
Wording Wording::processing()
{
    Wording w{QStringLiteral("Gagal terhubung ke Sistem !"), false, QStringLiteral("Error! \r")};
    // the same submission processed at the same moment elsewhere (another
    // workstation, or another node of a cluster)
    w.conflictText = QStringLiteral("Pengajuan ini sedang diproses di tempat lain. Silakan coba lagi setelah proses tersebut selesai.");
    return w;
}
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

QString failureText(const DbError &e, const Wording &w)
{
    if (e.kind() == DbError::Kind::Connect)
        return w.connectShowsMessage ? w.connectText + e.message() : w.connectText;
    if (e.isRefusal())
        return w.refusalPrefix + e.message();
    // a value the server cannot take for a parameter or a column: name the
    // field instead of showing the server's text
    if (const QString field = fieldOf(e); !field.isEmpty()) {
        switch (e.code()) {
        case 1406: return w.refusalPrefix + QStringLiteral("Isian %1 terlalu panjang.").arg(field);
        case 1048: return w.refusalPrefix + QStringLiteral("Isian %1 wajib diisi.").arg(field);
        case 1264:
        case 1292:
        case 1366: return w.refusalPrefix + QStringLiteral("Isian %1 tidak valid.").arg(field);
        default: break;
        }
    }
    // the server's statement time limit ended the call (its writes were
    // rolled back)
    if (e.code() == 1969)
        return w.refusalPrefix
               + QStringLiteral("Permintaan dihentikan server karena melewati batas waktu. Tidak ada data yang diubah; "
                                "silakan coba lagi.");
    // an operator ended the call on the server (KILL QUERY): the routines'
    // writes were rolled back, and nobody else's work was in the way
    if (e.code() == 1317)
        return w.refusalPrefix
               + QStringLiteral("Permintaan dihentikan di server sebelum selesai. Tidak ada data yang diubah; "
                                "silakan coba lagi.");
    // a refusal whose message the server could not carry (over 512 characters)
    if (e.code() == 1648)
        return w.refusalPrefix
               + QStringLiteral("Permintaan ini ditolak server, tetapi keterangannya terlalu panjang untuk dikirim. "
                                "Tidak ada data yang diubah.");
    if (e.isConflict())
        return w.refusalPrefix + w.conflictText;
    return w.callPrefix + e.message();
}

void reportFailure(const DbError &e, const Wording &w, QWidget *parent, MsgKind box)
{
    platform().message(box, failureText(e, w), parent);
    if (e.isSessionEnded())
        emit dm().sessionEnded();
}

bool run(const std::function<void(Op &)> &steps, const Options &options)
{
    DataModule &d = dm();
    std::optional<DbError> failure;
    {
        BusyCursor busy;
        try {
            d.ServerConnect();
            Op op(options.query ? *options.query : d.zq1);
            steps(op);
        } catch (const DbError &e) {
            failure = d.explain(e);
        }
        d.zq1.close();   // the shared query keeps nothing between operations
        d.ServerClose();
    }
    if (!failure)
        return true;
    if (options.beforeFailureBox)
        options.beforeFailureBox();
    reportFailure(*failure, options.wording, options.parent, options.box);
    return false;
}

std::optional<DbError> runAs(const QString &nip, const QString &password, const std::function<void(Op &)> &steps)
{
    DataModule &d = dm();
    std::optional<DbError> failure;
    BusyCursor busy;
    try {
        d.ServerConnectAs(nip, password);
        Op op(d.zq1);
        steps(op);
    } catch (const DbError &e) {
        failure = e;
    }
    d.zq1.close();
    d.ServerClose();
    return failure;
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
