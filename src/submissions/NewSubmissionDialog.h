#pragma once
// New submission (`TfmPengajuanTPP_Edit`): one submission of one parent
// unit for the period of the submission list.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TfPengajuanTPP;

class TfmPengajuanTPP_Edit : public QDialog {
    Q_OBJECT
    // written by the unit picker
    Q_PROPERTY(QString induk_id MEMBER induk_id)
public:
    explicit TfmPengajuanTPP_Edit(TfPengajuanTPP *list);

    // Opening from the list: marker "tambah", title with the list's period,
    // no unit, the date prefilled with the 16th of the period's month.
    void prepareNew();
    // "..." : the unit picker
    void pilihUnit();
    // "Simpan"
    void simpan();

    QString formAction;
    QString induk_id;

    QLineEdit *edNamaUnit = nullptr;
    QPushButton *btnPilihUnit = nullptr;
    QLineEdit *edKeterangan = nullptr;
    QLineEdit *medtTanggalPengajuan = nullptr;
    QPushButton *btnSimpan = nullptr;

private:
    TfPengajuanTPP *m_list;
};
