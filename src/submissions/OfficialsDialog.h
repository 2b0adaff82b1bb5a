#pragma once
// The signing officials of a submission (`TfmPejabat_Edit`): budget user
// (PA) and treasurer, each with NIP and position title.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TfPengajuanTPPDetail;

class TfmPejabat_Edit : public QDialog {
    Q_OBJECT
public:
    explicit TfmPejabat_Edit(TfPengajuanTPPDetail *detail);

    // The stored officials; an empty title shows the default one.
    void fill(const QString &paNip, const QString &paJabatan, const QString &bendaharaNip, const QString &bendaharaJabatan);
    // "Simpan": checks, then adds or changes, reloads the detail and closes.
    void simpan();

    QLineEdit *edpan = nullptr;
    QLineEdit *edpaj = nullptr;
    QLineEdit *edben = nullptr;
    QLineEdit *edbej = nullptr;
    QPushButton *btnSimpan = nullptr;

private:
    TfPengajuanTPPDetail *m_detail;
};
