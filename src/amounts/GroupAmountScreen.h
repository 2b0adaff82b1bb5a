#pragma once
// The one amount per period of a whole group of positions: the additional
// amount of health-centre heads (`TfmBesaranKapus`, editor
// `TfmBesaranKapus_Edit`) and the amount of regional coordinators
// (`TfmBesaranKorwil`, editor `TfmBesaranKorwil_Edit`). Both lists show every
// stored period; one screen and one editor built from what differs
// (GroupAmountSpec).
#include "db/Call.h"

#include <QDialog>

class DataGrid;
class GroupAmountScreen;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

struct GroupAmountSpec {
    QString objectName;          // "fmBesaranKapus"
    QString editorName;          // "fmBesaranKapus_Edit"
    QString listCall, cekCall, tambahCall, ubahCall, hapusCall;
    QString counterText;         // "Jumlah Data : "
    QString adminTitle;          // title of grid column 9
    bool emptyKeepsHeaders = false;
    call::Wording listWording = call::Wording::standard();
    QString addTitle, changeTitle;
    // any key pressed while "Tutup" has the focus closes the screen
    bool anyKeyOnTutupCloses = false;
};

GroupAmountSpec healthCentreHeadAmounts();
GroupAmountSpec coordinatorAmounts();

class GroupAmountEditor : public QDialog {
    Q_OBJECT
public:
    GroupAmountEditor(const GroupAmountSpec &spec, GroupAmountScreen *screen);

    // "Tambah": month list filled and its first entry chosen, the current
    // year, amounts empty.
    void prepareAdd();
    // "Ubah" of a list row: the period of its "Periode" cell (month box
    // showing the month's name, disabled; year read-only) and its amounts
    // as plain digits.
    void prepareChange(const QString &id, const QString &periodCell, const QStringList &amountCells);
    // "Hitung Total" (also at the start of every save)
    void hitungTotal();
    // "Simpan"; true when written.
    bool simpan();

    QString aksi;
    QString var_periode;
    QString record_id;
    int jumlah_data = 0;

    QComboBox *cbBulan = nullptr;
    QLineEdit *edTahun = nullptr;
    QLineEdit *edBasic = nullptr;
    QLineEdit *edBebanKerja = nullptr;
    QLineEdit *edPrestasiKerja = nullptr;
    QLineEdit *edKondisiKerja = nullptr;
    QLineEdit *edKelangkaanProfesi = nullptr;
    QPushButton *btHitung = nullptr;
    QLineEdit *edTotal = nullptr;
    QPushButton *btSimpan = nullptr;

    // The month names of the editor's list, "TPP Ke-13" and "TPP THR" last.
    static QStringList monthNames();

private:
    QList<QLineEdit *> perAccountBoxes() const;
    const GroupAmountSpec &m_spec;
    GroupAmountScreen *m_screen;
};

class GroupAmountScreen : public QDialog {
    Q_OBJECT
public:
    explicit GroupAmountScreen(GroupAmountSpec spec, QWidget *parent = nullptr);

    const GroupAmountSpec &spec() const { return m_spec; }

    // "Reload Data"; false when the list failed.
    bool reloadData();
    void tambah();
    void ubah();
    void hapus();

    QPushButton *btnReload = nullptr;
    QPushButton *btnTambah = nullptr;
    QPushButton *btnUbah = nullptr;
    QPushButton *btnHapus = nullptr;
    QLabel *lbJumlahData = nullptr;
    DataGrid *sgData = nullptr;
    QPushButton *btnTutup = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GroupAmountSpec m_spec;
};
