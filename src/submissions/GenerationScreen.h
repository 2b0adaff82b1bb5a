#pragma once
// Bulk generation of the submissions of a period (`TfmGeneratePengajuan`):
// five statements to tick, a warning when the period was generated before,
// a final question, then the server replaces the period's submissions.
#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TfmGeneratePengajuan : public QDialog {
    Q_OBJECT
public:
    explicit TfmGeneratePengajuan(QWidget *parent = nullptr);

    // "Generate Data"
    void generateData();

    QString periode;
    QString namaperiode;

    QComboBox *cbBulan = nullptr;
    QLineEdit *edTahun = nullptr;
    QList<QCheckBox *> pernyataan;   // statements 1..5 (chkPernyataan1..5)
    QPushButton *btnGenerate = nullptr;
};
