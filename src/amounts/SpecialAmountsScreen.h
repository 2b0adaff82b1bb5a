#pragma once
// Special amounts of single employees (`TfmBesaranKhusus`), in practice of
// the excepted job classes: the period's list, add one through the editor
// (`TfmBesaranTPPKhusus_Edit`), delete, export the excepted employees as a
// sheet to fill in, and import the filled sheet (the rows of the NIPs in the
// file are replaced; other employees' amounts stay).
#include "common/ListScreen.h"

class QLineEdit;
class QPushButton;

class TfmBesaranKhusus : public ListScreen {
    Q_OBJECT
public:
    explicit TfmBesaranKhusus(QWidget *parent = nullptr);

    // "Export Data ASN dengan Kelas Jabatan Pengecualian" and "Import Data"
    // take the period from the boxes as they are at the click.
    void exportData();
    void importData();

    int RowCountX = 0;
    int jumlahdatatersedia = 0;
    QLineEdit *edNamaASN = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnImport = nullptr;

protected:
    Params listParams() const override;
    void tambah() override;
};

class TfmBesaranTPPKhusus_Edit : public QDialog {
    Q_OBJECT
public:
    explicit TfmBesaranTPPKhusus_Edit(TfmBesaranKhusus *screen);

    // Opening for an add: marker, title with the screen's period, fields
    // cleared.
    void prepareAdd();
    void pilihASN();
    // "Simpan"; true when written.
    bool simpan();

    QString formAction;
    int jumlahdatatersedia = 0;

    QLineEdit *edNip = nullptr;
    QPushButton *btnPilihASN = nullptr;
    QLineEdit *edNama = nullptr;
    QLineEdit *edKeterangan = nullptr;
    QLineEdit *edBasic = nullptr;
    QLineEdit *edBK = nullptr;
    QLineEdit *edPK = nullptr;
    QLineEdit *edKK = nullptr;
    QLineEdit *edKP = nullptr;
    QLineEdit *edTotal = nullptr;
    QPushButton *btnSimpan = nullptr;

private:
    TfmBesaranKhusus *m_screen;
};
