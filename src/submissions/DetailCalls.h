#pragma once
// Calls of the submission detail and its dialogs. They follow the one call
// pattern and name the logged-in user on the connection first
// (@tpp_nip_login), so that the server can refuse a unit administrator who
// reads another unit's submission; reads carry no acting NIP of their own.
#include "app/Call.h"

namespace detailcall {

bool run(const std::function<void(call::Op &)> &steps, QWidget *parent,
         const call::Wording &wording = call::Wording::standard());
std::optional<ResultSet> open(const QString &text, const Params &params, QWidget *parent);
bool exec(const QString &text, const Params &params, QWidget *parent);

} // namespace detailcall
