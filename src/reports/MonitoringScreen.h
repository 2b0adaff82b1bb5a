#pragma once
// Monitoring of the work-discipline inputs (`TfmonDK`): the processed
// lateness, early-leave, absence and penalty inputs of one unit or of all
// units for a period, shown in the report preview.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfmonDK : public QDialog {
    Q_OBJECT
public:
    explicit TfmonDK(QWidget *parent = nullptr);

    // "Cetak Data"; the preview is shown through `showReport` (tests replace it)
    void cetakData();

    QString periode;
    QString namaperiode;
    QString induk_id() const;
    void clearUnit();

    QComboBox *cbBulan;
    QLineEdit *edTahun;
    QLabel *lblOPD;
    QPushButton *btnPilihOPD;
    QRadioButton *rbSemuaOPD;
    QRadioButton *rbSatuOPD;
    QPushButton *btnCetak;
    QPushButton *btnTutup;

    // shows the monitoring report; arguments: rows, PDF name, CSV name
    std::function<void(const class ResultSet &, const QString &, const QString &)> showReport;

private:
    void pilihOPD();
};
