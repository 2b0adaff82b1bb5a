#pragma once
// Adding a user (`TfmPengguna_Edit`): NIP and access level.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TfmPengguna;

class TfmPengguna_Edit : public QDialog {
    Q_OBJECT
public:
    explicit TfmPengguna_Edit(TfmPengguna *caller);
    void simpan();

    QLineEdit *edNIP;
    QComboBox *cbLevel;
    QPushButton *btnSimpan;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TfmPengguna *m_caller;
};
