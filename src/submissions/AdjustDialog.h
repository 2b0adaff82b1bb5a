#pragma once
// "Update data ASN" (`TfPengajuanTPPDetail_UpdateASN`): one employee's
// monthly individual inputs for the submission's period: late arrivals and
// early departures in four classes each, days absent, service fee and zakat.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TfPengajuanTPPDetail;

class TfPengajuanTPPDetail_UpdateASN : public QDialog {
    Q_OBJECT
public:
    TfPengajuanTPPDetail_UpdateASN(TfPengajuanTPPDetail *detail, const QString &nip, const QString &name);

    // Reads the record (creating it when missing) into the controls; false
    // when that failed (the box has been shown; the dialog is not shown).
    bool load();
    // "Simpan"
    void simpan();

    // Sliders and value labels in the order TL 1..4, PSW 1..4, TMK.
    static constexpr int kCounts = 9;
    static const char *const kFields[kCounts];   // "tl1".."psw4", "tmk"
    QSlider *sliders[kCounts] = {};
    QLabel *values[kCounts] = {};
    QSlider *slider(const QString &field) const;
    QLabel *valueLabel(const QString &field) const;

    QLineEdit *edJasaMedis = nullptr;
    QLineEdit *edZakat = nullptr;
    QLineEdit *edPOL = nullptr;
    QPushButton *btSimpan = nullptr;

private:
    int indexOf(const QString &field) const;
    TfPengajuanTPPDetail *m_detail;
    QString m_nip;
};
