#pragma once
// TPP recipients of a period (`TfmPenerimaTPP`): the list, the active
// switch, and the pull from the personnel data through its confirmation
// dialog (`TfmPenerimaTPP_TarikData`).
#include "common/ListScreen.h"

class QCheckBox;
class QDateEdit;

class TfmPenerimaTPP : public ListScreen {
    Q_OBJECT
public:
    explicit TfmPenerimaTPP(QWidget *parent = nullptr);

    QPushButton *btnImport = nullptr;
    QPushButton *btnUnlock = nullptr;

    // "Ubah keaktifan"
    void ubahKeaktifan();
    // "Tarik Data dari Simpeg"
    void tarikData();
    // "Hapus" carries no action on this screen
    void hapus() override {}
};

class TfmPenerimaTPP_TarikData : public QDialog {
    Q_OBJECT
public:
    explicit TfmPenerimaTPP_TarikData(TfmPenerimaTPP *list);
    // "Tarik Data Dari Simpeg"
    void tarikData();

    QDateEdit *dtTanggal;
    QCheckBox *chkKonfirmasi;
    QPushButton *btnTarik;

private:
    TfmPenerimaTPP *m_list;
};
