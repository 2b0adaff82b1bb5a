#pragma once
// The performance screen `fmKinerja`: three per-period lists on three tabs
// (scores, employees exempt from the deduction for an unscored SKP, superiors
// who did not score), each with its own period filter. The screen's
// `periode` is that of the tab whose list or period routine ran last; the
// score dialog and the import use it.
#include "monthly/PeriodLists.h"

#include <QDialog>

class QComboBox;
class QTabWidget;

class TfmKinerja : public QDialog {
    Q_OBJECT
public:
    explicit TfmKinerja(QWidget *parent = nullptr);

    QTabWidget *pgc1 = nullptr;
    PeriodListScreen *tabNilai = nullptr;
    PeriodListScreen *tabPengecualian = nullptr;
    PeriodListScreen *tabAtasan = nullptr;
    QPushButton *btnTutup = nullptr;

    QString periode;
    QString namaperiode;

    // Brings the first tab to the front and shows its list.
    void openFromRibbon();
    PeriodListScreen *tab(int index) const;
};

// The score dialog: NIP and score 1 to 5 ("Baik" preselected).
class TfmKinerja_Tambah_Nilai : public QDialog {
    Q_OBJECT
public:
    explicit TfmKinerja_Tambah_Nilai(TfmKinerja *screen);

    QString formAction;
    QString datatersedia;
    QLineEdit *edNIP = nullptr;
    QComboBox *cbNilaiSKP = nullptr;
    QPushButton *btnSimpan = nullptr;

    bool simpan();

private:
    TfmKinerja *m_screen;
};
