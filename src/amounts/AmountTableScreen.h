#pragma once
// The structural amounts screen (`TfmBesaranStruktural`) and the four
// functional and executor amount screens (`TfmBesaranFungsionalPNS`,
// `TfmBesaranFungsionalPPPK`, `TfmBesaranPelaksana`,
// `TfmBesaranPelaksanaPPPK`): one screen, built from a table of what
// differs (AmountTableSpec).
//
// The first tab lists the amounts stored for the period last displayed, the
// second the units (structural) or posts (functional, executor) that still
// have none. Add, change, export and import act on the period last displayed
// ("Tampilkan Data" sets it), whatever the month and year boxes show since.
#include "common/GridColumns.h"
#include "db/Database.h"

#include <QDialog>
#include <functional>

class AmountTableScreen;
class DataGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// How the editor shows the four additional amounts when opened one way:
// the fields and their column label shown or hidden. Stored additional
// amounts are always loaded for a change, shown or not.
struct AdditionalView {
    bool fields = true;
    bool label = true;
};

struct AmountTableSpec {
    QString objectName;          // "fmBesaranStruktural"
    QString tabsName;            // "pgBesaranStruktural"
    QString filledTabName;       // "tabBesaranStrukturalTerisi"
    QString emptyTabName;        // "tabBesaranStrukturalKosong"
    QString kind;                // editor kind: "struktural", "fungsional-pns", ...
    QString jabatan;             // var_jabatan of the functional and executor calls
    QString asn;                 // var_asn
    QString titleName;           // "Struktural", "Fungsional PNS", ... in the editor titles
    QString deleteName;          // "struktural", "fungsional PNS", ... in the delete question
    QString exportName;          // "Export Besaran Struktural - Periode "
    QString emptyExportName;     // second tab's export; empty: no such button
    QString importKind;          // "tppstruktural", "tppfungsionalpns", ...
    QString importQuestion;
    QString importCaption;
    AdditionalView addView, addEmptyView, changeView;

    bool structural() const { return kind == QLatin1String("struktural"); }
};

// The five screens.
AmountTableSpec structuralAmounts();
AmountTableSpec functionalPnsAmounts();
AmountTableSpec functionalPppkAmounts();
AmountTableSpec executorPnsAmounts();
AmountTableSpec executorPppkAmounts();

class AmountTableScreen : public QDialog {
    Q_OBJECT
public:
    explicit AmountTableScreen(AmountTableSpec spec, QWidget *parent = nullptr);

    const AmountTableSpec &spec() const { return m_spec; }

    // "Tampilkan Data": first tab, year check, period, both lists. False
    // when refused or when the first list failed.
    bool tampilkanData();
    // "Tambah" on the first tab, "Tambah" on the second tab, "Ubah".
    void tambah();
    void tambahKosong();
    void ubah();
    // "Hapus": confirmation, re-check, delete, list shown again.
    void hapus();
    // "Export Data" of the first tab, and of the second where there is one.
    void exportData();
    void exportKosong();
    // "Import Data": warning, question, file, the import dialog.
    void importData();

    QString periode;
    QString namaperiode;
    int RowCountX = 0;
    int jumlahdatatersedia = 0;

    QComboBox *cbBulan = nullptr;
    QLineEdit *edTahun = nullptr;
    QLineEdit *edNamaUnit = nullptr;
    QPushButton *btnClearKeyword = nullptr;
    QLineEdit *edNamaJabatan = nullptr;
    QPushButton *btnClearJabatan = nullptr;
    QPushButton *btTampilData = nullptr;
    QTabWidget *tabs = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnTambah = nullptr;
    QPushButton *btnUbah = nullptr;
    QPushButton *btnHapus = nullptr;
    QLabel *lbJumlahDataSTTerisi = nullptr;
    DataGrid *sgData = nullptr;
    QPushButton *btnTambahBesaranKosong = nullptr;
    QPushButton *btnExportKosong = nullptr;
    QLabel *lbJumlahDataSTKosong = nullptr;
    DataGrid *sgDataKosong = nullptr;
    QPushButton *btnTutup = nullptr;

private:
    void getPeriode();
    Params listParams(bool filters) const;
    void writeExport(const QString &name, const QString &callText);
    // A fresh editor in the mode, filled by `fill`, shown modally.
    void runEditor(const QString &action, bool jobPicker, const AdditionalView &view,
                   const std::function<void(class TfmBesaranTPP_Edit &)> &fill = {});

    AmountTableSpec m_spec;
};
