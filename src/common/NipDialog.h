#pragma once
// The NIP entry dialog `fInputNIP`: adds one NIP to a per-period list through
// that list's own procedure. The calling screen names the list (`formAction`,
// table of targets in NipDialog.cpp), gives the period routine of the list
// (recomputed at the moment of the save) and its "Tampilkan Data", which runs
// when the dialog closes, after a save or on Esc alike.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

class TfInputNIP : public QDialog {
    Q_OBJECT
public:
    explicit TfInputNIP(QWidget *parent = nullptr);

    QString formAction;
    QLineEdit *edNIP = nullptr;
    QPushButton *btnSimpan = nullptr;
    // the calling screen's period routine: recomputes and returns `periode`
    std::function<QString()> periode;

    // "Simpan" or Enter: true when the NIP was added (the dialog then closes).
    bool simpan();
};

// The NIP box of the entry dialogs: 18 characters at most, digits only.
QLineEdit *newNipEdit(QWidget *parent);
// The "Simpan" button of the entry dialogs (Enter belongs to the boxes).
QPushButton *newSaveButton(QWidget *parent);

// The call text of a target, empty for an unknown one.
QString nipTargetCall(const QString &formAction);

// Creates the dialog for the target, centred, with the caption and an empty
// NIP box, shows it modally and reads the calling list again when it closes.
void openNipDialog(QWidget *caller, const QString &formAction, const QString &caption,
                   const std::function<QString()> &periode, const std::function<void()> &refresh);
