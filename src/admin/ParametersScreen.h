#pragma once
// Period parameters (`TfmParameter`): every record, added for a regular
// month (`TfmParameter_edit`) or for TPP-13/14 (`TfmParameter1314_Edit`),
// a monthly record changed, records deleted.
#include "common/ListScreen.h"

#include <QMap>

class QDateEdit;
class QDateTimeEdit;
class QLabel;

class TfmParameter : public ListScreen {
    Q_OBJECT
public:
    explicit TfmParameter(QWidget *parent = nullptr);

    QPushButton *btnReload = nullptr;
    // the two entries of the "Tambah" menu
    void tambahBulanan();
    void tambah1314();

protected:
    void tambah() override;   // the menu at the mouse position
    void ubah() override;
};

// The monthly record: add (formAction "tambah") or change ("ubah").
class TfmParameter_edit : public QDialog {
    Q_OBJECT
public:
    TfmParameter_edit(TfmParameter *list, const QString &formAction);
    // "ubah": loads the record of the period; false when the read failed
    bool load(const QString &periode);
    void simpan();

    QString formAction;
    QString periode;
    QString namaperiode;
    QWidget *pnPeriode;
    QComboBox *cbBulan;
    QLineEdit *edTahun;
    // "TL 1" ... "NRB Minimal", by field name (tl1 ... nrb_minimal)
    QMap<QString, QLineEdit *> edPersen;
    QDateTimeEdit *dtBuka;
    QDateTimeEdit *dtTutup;
    QPushButton *btnSimpan;

private:
    TfmParameter *m_list;
};

// The TPP-13/14 record: date of active status and the window.
class TfmParameter1314_Edit : public QDialog {
    Q_OBJECT
public:
    explicit TfmParameter1314_Edit(TfmParameter *list);
    void getPeriode();
    void simpan();

    QString formAction = QStringLiteral("tambah");
    QString periode;
    QString namaperiode;
    QComboBox *cbBulan;
    QLineEdit *edTahun;
    QDateEdit *dtAktif;
    QDateTimeEdit *dtBuka;
    QDateTimeEdit *dtTutup;
    QPushButton *btnSimpan;
    QPushButton *btn1;

private:
    TfmParameter *m_list;
};
