#include "submissions/DetailCalls.h"

#include "app/Session.h"

namespace detailcall {

bool run(const std::function<void(call::Op &)> &steps, QWidget *parent, const call::Wording &wording)
{
    return call::run([&](call::Op &op) {
        op.exec(QStringLiteral("SET @tpp_nip_login = :var_nip"), {{QStringLiteral("var_nip"), login().nipLogin}});
        steps(op);
    }, {wording, parent, {}});
}

std::optional<ResultSet> open(const QString &text, const Params &params, QWidget *parent)
{
    ResultSet rs;
    if (!run([&](call::Op &op) { rs = op.open(text, params); }, parent))
        return std::nullopt;
    return rs;
}

bool exec(const QString &text, const Params &params, QWidget *parent)
{
    return run([&](call::Op &op) { op.exec(text, params); }, parent);
}

} // namespace detailcall
