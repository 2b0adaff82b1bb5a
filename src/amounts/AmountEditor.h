#pragma once
// The amount editor (`TfmBesaranTPP_Edit`): adds or changes one structural,
// functional or executor amount. The opening screen sets the mode, the kind
// and the fields it knows; the editor keeps the total equal to the sum of the
// eight per-account amounts, checks its fields, writes, and asks the screen
// to show its list again after every write.
#include <QDialog>
#include <QList>

class AmountTableScreen;
class QLabel;
class QLineEdit;
class QPushButton;

// What each kind of amount stands for on the server and in the pickers.
struct AmountKind {
    QString jenisBesaran;      // "struktural", "fungsional-pns", ...
    QString jabatan;           // var_jabatan: "fungsional" or "pelaksana" ("" for structural)
    QString jenisAsn;          // var_jenis_asn: "pns" or "pppk"
    QString unitMode;          // unit picker marker
    QString unitCaption;
    QString jobMode;           // job picker marker ("" for structural)
};
// The kind named by jenisBesaran; nullptr for a name not in the table.
const AmountKind *amountKind(const QString &jenisBesaran);

class TfmBesaranTPP_Edit : public QDialog {
    Q_OBJECT
    // written by the unit and job pickers
    Q_PROPERTY(QString kode_unit MEMBER kode_unit)
    Q_PROPERTY(QString kode_jabatan MEMBER kode_jabatan)
public:
    explicit TfmBesaranTPP_Edit(AmountTableScreen *screen);

    // Opening: mode ("tambah" or "ubah"), kind, title, the job picker shown
    // or hidden, the fields cleared.
    void prepare(const QString &action, const QString &kind, const QString &title, bool jobPicker);
    // Job and unit names empty, the amounts and the total "0"; the unit and
    // job keys stay as they are.
    void clearFields();
    // Shows or hides the four additional amounts and their column label.
    void showAdditional(bool fields, bool label);
    // The eight per-account amounts, BK .. KP then their additional twins.
    QList<QLineEdit *> perAccountBoxes() const;

    void pilihUnit();
    void pilihJabatan();
    // "Simpan": checks, duplicate check (add), write; true when written.
    bool simpan();

    QString formAction;
    QString jenisBesaran;
    QString periode;
    QString kode_unit;
    QString kode_jabatan;
    int jumlahdatatersedia = 0;

    QLineEdit *edNamaJabatan = nullptr;
    QPushButton *btnPilihJabatan = nullptr;
    QLineEdit *edNamaUnit = nullptr;
    QPushButton *btnPilihUnit = nullptr;
    QLineEdit *edBasic = nullptr;
    QLineEdit *edBK = nullptr, *edBK1 = nullptr;
    QLineEdit *edPK = nullptr, *edPK1 = nullptr;
    QLineEdit *edKK = nullptr, *edKK1 = nullptr;
    QLineEdit *edKP = nullptr, *edKP1 = nullptr;
    QLineEdit *edTotal = nullptr;
    QLabel *lb8 = nullptr;
    QLabel *lb9 = nullptr;
    QPushButton *btnSimpan = nullptr;

private:
    void hitungTotal();
    AmountTableScreen *m_screen;
};
