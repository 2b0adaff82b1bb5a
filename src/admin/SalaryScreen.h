#pragma once
// Salary data (`TfmGaji`): the salary rows of a period and the recap of
// rows per period, the entry of one row (`TfmGaji_Edit`) and the import of a
// payroll export (`TfmGaji_Import`, SalaryImport.h).
#include "common/ListScreen.h"

#include <QMap>

class QComboBox;

class TfmGaji : public ListScreen {
    Q_OBJECT
public:
    explicit TfmGaji(QWidget *parent = nullptr);

    // Opening: the recap tab in front, the list and the recap loaded.
    void openFromRibbon();
    // "Refresh Data" of the recap tab; false when the call failed.
    bool refreshRekap();
    // "Import Data" of the recap tab
    void importData();

    QPushButton *btnRefresh = nullptr;
    QPushButton *btnImport = nullptr;
    QLabel *lbJumlahRekap = nullptr;
    DataGrid *sgRekap = nullptr;

protected:
    void tambah() override;
};

class TfmGaji_Edit : public QDialog {
    Q_OBJECT
public:
    explicit TfmGaji_Edit(TfmGaji *list);
    void simpan();

    QLineEdit *edNIP;
    QLineEdit *edNama;
    QLineEdit *edNamaUnit;
    QComboBox *cbGolRu;
    QComboBox *cbIstri;
    QComboBox *cbAnak;
    // "Gaji Pokok" ... "Penghasilan Bersih", by field name (gapok ... bersih)
    QMap<QString, QLineEdit *> edJumlah;
    QPushButton *btnSimpan;

private:
    TfmGaji *m_list;
};
