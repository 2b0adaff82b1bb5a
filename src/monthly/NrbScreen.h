#pragma once
// Bureaucratic-reform scores per OPD and period (`TfmNRB`) and the dialog
// that sets one unit's scores (`TfmNRB_Edit`).
#include "common/ListScreen.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TfmNRB : public ListScreen {
    Q_OBJECT
public:
    explicit TfmNRB(QWidget *parent = nullptr);

    QPushButton *btnUpdate = nullptr;
    // "Update": the dialog for the selected row
    void update();
};

class TfmNRB_Edit : public QDialog {
    Q_OBJECT
public:
    explicit TfmNRB_Edit(TfmNRB *caller);
    // "Update" of the dialog: creates or changes the unit's row
    void simpan();

    QString unit_id;
    QString periode_id;
    QLabel *lbOPD;
    QLabel *lbPeriode;
    QLineEdit *edNRBD;
    QLineEdit *edNRBP;
    QComboBox *cbNRB;
    QPushButton *btnUpdate;

private:
    TfmNRB *m_caller;
};
