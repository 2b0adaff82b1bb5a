#pragma once
// The per-period lists of employees under special rules: functional officials
// and CPNS/PPPK paid 80 %, regional coordinators and exclusions. Each is a
// list screen described as data (PeriodListDef); what they add to the list
// screen: the period column shown "MM-YYYY", "Tambah" through the NIP entry
// dialog (or the exclusion dialog), and "Import Data" through the import
// engine with the list's own question.
#include "common/ListScreen.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

struct PeriodListDef {
    ListSpec list;
    QString nipTarget;                                         // formAction of the NIP entry dialog
    std::function<QString(const ListScreen &)> tambahCaption;
    QString importKind;                                        // empty: no import
    QString importQuestion;
    QString importCaption;                                     // followed by the period name
    bool enterShows = true;                                    // Enter in the keyword box runs "Tampilkan Data"
};

class PeriodListScreen : public ListScreen {
    Q_OBJECT
public:
    PeriodListScreen(PeriodListDef def, QWidget *parent = nullptr);

    bool tampilkanData() override;
    // "Import Data": the question, then the import engine.
    void importData();

    QPushButton *btnImport = nullptr;
    int RowCountX = 0;
    int jumlahdatatersedia = 0;
    // Runs after every "Tampilkan Data" that succeeded and after every period
    // recomputation (the performance screen keeps the period of its tabs).
    std::function<void(const ListScreen &)> periodChanged;

    // The period routine of this list: recomputes and returns `periode`.
    QString periodeNow();

protected:
    void tambah() override;

private:
    PeriodListDef m_def;
};

class TfmFungsional80 : public PeriodListScreen {
    Q_OBJECT
public:
    explicit TfmFungsional80(QWidget *parent = nullptr);
};

class TfmCPNSPPPK80 : public PeriodListScreen {
    Q_OBJECT
public:
    explicit TfmCPNSPPPK80(QWidget *parent = nullptr);
};

class TfmKorwil : public PeriodListScreen {
    Q_OBJECT
public:
    explicit TfmKorwil(QWidget *parent = nullptr);
};

class TfmPengecualian : public PeriodListScreen {
    Q_OBJECT
public:
    explicit TfmPengecualian(QWidget *parent = nullptr);

protected:
    void tambah() override;
};

// The exclusion entry dialog: NIP and reason.
class TfmPengecualian_Edit : public QDialog {
    Q_OBJECT
public:
    explicit TfmPengecualian_Edit(TfmPengecualian *screen);

    QString formAction;
    QLineEdit *edNIP = nullptr;
    QLineEdit *edAlasan = nullptr;
    QPushButton *btnSimpan = nullptr;

    bool simpan();

private:
    TfmPengecualian *m_screen;
};

// Columns of the lists (after the hidden key and "No."): Periode, NIP, Nama
// Lengkap, then the two of the list, NIP Admin, Created At.
QList<ListColumn> periodListColumns(const ListColumn &fifth, const ListColumn &sixth);
