#pragma once
// Users of the program (`TfmPengguna`): list by level, add, delete, switch
// active, set a password.
#include "common/ListScreen.h"

class QComboBox;
class QPushButton;

// Access levels as the users screen names them, in filter order (without
// "Semua Data").
struct LevelChoice {
    QString shown;
    QString code;
};
const QList<LevelChoice> &userLevelChoices();

class TfmPengguna : public ListScreen {
    Q_OBJECT
public:
    explicit TfmPengguna(QWidget *parent = nullptr);

    QComboBox *cbLevel = nullptr;
    QPushButton *btnUbahPassword = nullptr;
    QPushButton *btnUbahKeaktifan = nullptr;

    void ubahKeaktifan();
    void ubahPassword();

protected:
    QString listCallText() const override;
    Params listParams() const override;
    void tambah() override;
};
