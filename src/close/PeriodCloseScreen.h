#pragma once
// "Tutup Periode" (`fTutupPeriode`): the month of the whole city in one
// place, for the central administrators (and, reading only, the salary
// administrator).
//
//   "Status Unit"      the status board of the period (StatusBoard.h) with
//                      "Proses Semua" (ProcessAll.h) and "Cetak & Ekspor
//                      Semua" (PrintAll.h); a double-click opens the unit's
//                      submission
//   "Grafik"           the city's totals over the year and the units'
//                      progress (CloseCharts.h), printed and exported
//   "Cek Persyaratan"  the requirement check of every submission and the
//                      checks across the units in one list (PeriodCheck.h),
//                      exported to xlsx, each line opening the screen where
//                      it is fixed (FixScreens.h)
//   "PPh 21"           the tax withheld for the tax office: the xlsx list
//                      and the XML of the monthly withholding slips
//                      (TaxFiles.h), and the withholders (WithholdersScreen.h)
//
// "Tampilkan Data" loads the board and the charts again at any time.
#include "close/PeriodCheck.h"
#include "close/PrintAll.h"
#include "close/ProcessAll.h"
#include "close/StatusBoard.h"

#include <QDialog>

class CloseCharts;
class DataGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class StepRun;

class PeriodCloseScreen : public QDialog {
    Q_OBJECT
public:
    explicit PeriodCloseScreen(QWidget *parent = nullptr);

    // The ribbon's step before showing: the current month and year, loaded.
    void openFromRibbon();

    // "Tampilkan Data": the board of the period and the charts; false when
    // refused or failed.
    bool tampilkanData();
    // "Cek Persyaratan Periode"; false when refused or failed.
    bool cekPersyaratan();
    void exportCek();
    void perbaiki();
    void prosesSemua();
    void cetakSemua();
    void bukaPengajuan();
    void exportDaftarPajak();
    void exportXmlPajak();
    void pemotongPajak();
    void eksporGrafik();

    QString periode;
    QString namaperiode;

    QComboBox *cbBulan = nullptr;
    QLineEdit *edTahun = nullptr;
    QPushButton *btnTampil = nullptr;
    QTabWidget *pgc1 = nullptr;
    // "Status Unit"
    QPushButton *btnProsesSemua = nullptr;
    QCheckBox *chkBelumDiproses = nullptr;
    QPushButton *btnCetakSemua = nullptr;
    QPushButton *btnBukaPengajuan = nullptr;
    DataGrid *sgPapan = nullptr;
    QLabel *lbJumlahData = nullptr;
    // "Grafik"
    CloseCharts *grafik = nullptr;
    // "Cek Persyaratan"
    QPushButton *btnCek = nullptr;
    QPushButton *btnExportCek = nullptr;
    QPushButton *btnPerbaiki = nullptr;
    DataGrid *sgCek = nullptr;
    QLabel *lbJumlahCek = nullptr;
    // "PPh 21"
    QPushButton *btnDaftarPajak = nullptr;
    QPushButton *btnXmlPajak = nullptr;
    QPushButton *btnPemotong = nullptr;
    QLabel *lbCatatanPajak = nullptr;
    QPushButton *btnTutup = nullptr;

    const QList<BoardRow> &boardRows() const { return m_board; }
    const QList<CheckLine> &checkLines() const { return m_lines; }
    const ProcessSummary &lastProcess() const { return m_process; }
    const PrintSummary &lastPrint() const { return m_print; }

    // The report templates' folder (the folder "report" beside the program;
    // tests give the source tree's).
    QString templateDir;

signals:
    // a long run begins (tests cancel it from here)
    void runStarted(StepRun *run);

private:
    // The period of the boxes; false (after the warning) for a wrong year.
    bool readPeriod();
    bool regular() const;

    QList<BoardRow> m_board;
    QList<CheckLine> m_lines;
    ProcessSummary m_process;
    PrintSummary m_print;
};
