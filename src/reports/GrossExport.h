#pragma once
// The gross TPP export `fExportTPPBruto`: a period and, from a small menu,
// PNS or PPPK; the server's `export_tpp_bruto` result is written to an xlsx
// file as the server shaped it. The same period's list of employees whose
// tax exceeded the month's TPP (the tax not withheld, "kurang potong") is
// exported beside it for the finance office.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TfExportTPPBruto : public QDialog {
    Q_OBJECT
public:
    explicit TfExportTPPBruto(QWidget *parent = nullptr);

    QComboBox *cbBulan = nullptr;
    QLineEdit *edTahun = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnExportKurangPotong = nullptr;
    QPushButton *btnTutup = nullptr;
    QString periode;
    QString namaperiode;

    // An entry of the menu: jenis "PNS" or "PPPK". Closes the dialog after a
    // successful export and after a cancelled save dialog.
    void exportJenis(const QString &jenis);
    // "Export Kurang Potong PPh 21": the period's list; the dialog stays open.
    void exportKurangPotong();

private:
    // The year checked and the period taken from the boxes.
    bool takePeriode();
};
