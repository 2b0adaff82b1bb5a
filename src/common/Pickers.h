#pragma once
// The three pickers: units (`TfpUnit`), jobs (`TfpJabatan`) and recipients
// (`TfpPenerima`). Their caller markers and lists are data in Pickers.cpp.
//
//     TfpUnit p(this);
//     p.prepare(QStringLiteral("fmPengajuanTPP_Edit"));
//     p.exec();          // "Pilih Data" has written induk_id and edNamaUnit
#include "common/Picker.h"

#include <functional>

class TfpUnit : public PickerDialog {
    Q_OBJECT
public:
    explicit TfpUnit(QWidget *caller);
};

class TfpJabatan : public PickerDialog {
    Q_OBJECT
public:
    explicit TfpJabatan(QWidget *caller);
};

class TfpPenerima : public PickerDialog {
    Q_OBJECT
public:
    explicit TfpPenerima(QWidget *caller);

    // "fmBesaranTPPKhusus_Edit": the period of the special-amount screen
    QString periode;
    // "fPengajuanTPPDetail": the submission the chosen ASN is moved into, and
    // the detail's "Tampilkan Data", run after the choice
    QString id_pengajuan;
    std::function<void()> reloadCaller;

    void pilihData() override;

protected:
    Params searchParams() const override;
};
