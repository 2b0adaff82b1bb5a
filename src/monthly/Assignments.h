#pragma once
// Assignments of an employee to a unit for one period: acting officials
// (`TfmPLT`, dialog `TfmPLT_Edit`) and heads of health centres (`TfmKapus`,
// dialog `TfmKapus_Edit`). The two pairs are twins; an AssignmentSpec holds
// what differs.
#include "common/ListScreen.h"

class QCheckBox;
class QLineEdit;

struct AssignmentSpec {
    ListSpec list;
    QString dialogObjectName;
    QString dialogCaption;           // followed by the list's `periode`
    QString formAction;              // "fmPLT" or "fmKapus"
    QString pickerAction;            // the unit picker's marker
    bool acting = true;              // the class check box and the read-only unit box
    QString cekNipCall;
    QString tambahCall;
};

const AssignmentSpec &actingSpec();
const AssignmentSpec &healthCentreSpec();

class AssignmentScreen : public ListScreen {
    Q_OBJECT
public:
    AssignmentScreen(const AssignmentSpec &spec, QWidget *parent);
    const AssignmentSpec &assignmentSpec() const { return m_assignment; }

protected:
    void tambah() override;

private:
    const AssignmentSpec &m_assignment;
};

class TfmPLT : public AssignmentScreen {
    Q_OBJECT
public:
    explicit TfmPLT(QWidget *parent = nullptr) : AssignmentScreen(actingSpec(), parent) {}
};

class TfmKapus : public AssignmentScreen {
    Q_OBJECT
public:
    explicit TfmKapus(QWidget *parent = nullptr) : AssignmentScreen(healthCentreSpec(), parent) {}
};

class AssignmentDialog : public QDialog {
    Q_OBJECT
    // written by the unit picker
    Q_PROPERTY(QString kode_unit MEMBER kode_unit)
    Q_PROPERTY(QString kelas_unit MEMBER kelas_unit)
public:
    explicit AssignmentDialog(AssignmentScreen *caller);
    // "...": the unit picker
    void pilihUnit();
    void simpan();

    QString formAction;
    QString kode_unit;
    QString kelas_unit;
    int jumlahdatatersedia = 0;

    QLineEdit *edNIP;
    QLineEdit *edUnit;
    QPushButton *btnPilihUnit;
    QCheckBox *chkKelasLebihTinggi = nullptr;
    QPushButton *btnSimpan;

private:
    AssignmentScreen *m_caller;
};
