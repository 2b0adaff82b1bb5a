#pragma once
// "Rincian Perhitungan": one processed employee's figures of the
// submission's period as a sequence of steps, grouped by the part of the
// computation, as the server derives them from the stored result of the
// processing (procedure tpp_rincian_perhitungan). Opened from the
// submission detail for the current row; prints and exports to PDF through
// the report engine (template report/tpp_rincian.json).
#include "db/ResultSet.h"
#include "submissions/SubmissionPrint.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;

class CalculationDetailsDialog : public QDialog {
    Q_OBJECT
public:
    // rows: the result of tpp_rincian_perhitungan (one row per step)
    explicit CalculationDetailsDialog(const ResultSet &rows, QWidget *parent = nullptr);

    // The print of the steps: template, dataset "frxRincian" and the proposed
    // names "Rincian Perhitungan TPP <periode> - <NIP> - <NAMA>.pdf" / ".csv".
    PrintJob printJob() const;
    // "Cetak": the report preview, from which the user prints or exports
    void cetak();

    QLabel *lbNama = nullptr;
    QLabel *lbNip = nullptr;
    QLabel *lbJabatan = nullptr;
    QLabel *lbPeriode = nullptr;
    QTreeWidget *tvRincian = nullptr;
    QPushButton *btnCetak = nullptr;
    QPushButton *btnTutup = nullptr;

    // shows the print (tests replace it): the job of printJob()
    std::function<void(const PrintJob &)> showReport;

private:
    ResultSet m_rows;
};

// Asks the server for the steps of employee `nip` in submission `idPengajuan`
// and shows them; a failure (not processed, no access) is shown as a warning.
void openCalculationDetails(QWidget *parent, const QString &idPengajuan, const QString &nip);
