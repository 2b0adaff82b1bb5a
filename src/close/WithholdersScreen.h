#pragma once
// The withholders of the units' income tax (`fmPemotongPajak`): for each
// parent unit the tax number (NPWP) and the place-of-business id (NITKU)
// that the tax office's files carry. Central administrators change one unit
// ("Ubah"), remove it ("Hapus") or import a file (the layout of "Export
// Data": Kode Unit Induk, Nama Unit Induk, NPWP Pemotong, NITKU); the salary
// administrator only reads.
#include "common/ListScreen.h"

class QLineEdit;
class QPushButton;

class WithholdersScreen : public ListScreen {
    Q_OBJECT
public:
    explicit WithholdersScreen(QWidget *parent = nullptr);

    void hapus() override;
    void rowAction(int dataRow) override;
    void importData();
    void exportData();

    QPushButton *btnImport = nullptr;
    QPushButton *btnExport = nullptr;

protected:
    void ubah() override;
};

// "Ubah": the two numbers of one unit.
class WithholderEditDialog : public QDialog {
    Q_OBJECT
public:
    WithholderEditDialog(WithholdersScreen *list, const QString &indukId, const QString &unit, const QString &npwp,
                         const QString &nitku);
    // false when refused (the dialog stays open with its input)
    bool simpan();

    QLineEdit *edNPWP;
    QLineEdit *edNITKU;
    QPushButton *btnSimpan;

private:
    WithholdersScreen *m_list;
    QString m_indukId;
};

// The note on the tax office's file shown on the screens that make it.
QString taxFileNote();
