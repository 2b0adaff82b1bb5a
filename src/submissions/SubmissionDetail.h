#pragma once
// The detail of one submission (`TfPengajuanTPPDetail`): its employees with
// their monthly inputs, the signing officials, the individual adjustments,
// the move of an employee from another submission of the same unit, and the
// processing whose rows the attachment and the bank list print.
#include <QDialog>
#include <QString>

class DataGrid;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

struct SubmissionOpen {
    QString id_pengajuan;      // key of the submission
    QString periode;           // period code, e.g. "202503"
    QString periodShown;       // as the list shows it, e.g. "03-2025"
    QString unitName;          // name of the parent unit
    bool updateAsnEnabled = true;   // false for TPP-13 and TPP-14
};

class TfPengajuanTPPDetail : public QDialog {
    Q_OBJECT
public:
    explicit TfPengajuanTPPDetail(QWidget *parent = nullptr);

    // Takes over the submission from the list: key, period, tab caption and
    // the state of "Update data ASN".
    void setSubmission(const SubmissionOpen &s);

    // "Tampilkan Data": employees and officials of the submission.
    void tampilkanData();
    // "Proses Cetakan"
    void prosesCetakan();
    // "Update data ASN" on the current row (also the pop-up entry and a double-click)
    void updateDataASN();
    // "Update" of the officials group
    void updatePejabat();
    // "Pindahkan data ASN ke Pengajuan ini"
    void pindahkanASN();
    // "Rincian Perhitungan" of the current row's processed figures
    void rincianPerhitungan();

    QString id_pengajuan;
    QString periode;
    QString tabCaption() const;
    // NIP and name of the current row
    QString currentNip() const;
    QString currentName() const;
    bool regular() const;

    QTabWidget *pgc1 = nullptr;
    QPushButton *btnProsesPengajuan = nullptr;
    QPushButton *btCetakLampiran = nullptr;
    QPushButton *btExportBank = nullptr;
    QPushButton *btRincianPerhitungan = nullptr;
    QPushButton *btnPindahkanASN = nullptr;
    QPushButton *btnUpdateDataIndividu = nullptr;
    QPushButton *btnPejabat_update = nullptr;
    QLabel *lbPaNip = nullptr;
    QLabel *lbPaJabatan = nullptr;
    QLabel *lbBendaharaNip = nullptr;
    QLabel *lbBendaharaJabatan = nullptr;
    QComboBox *cbSorting = nullptr;
    QPushButton *btnReload = nullptr;
    QLabel *lbJumlahData = nullptr;
    DataGrid *sgData = nullptr;
    QMenu *pmGrid = nullptr;
    QPushButton *btnTutup = nullptr;

    // Grid headers and result fields for a sort position ("Nama Unit" only when 2).
    static QStringList headersFor(int sort);
    static QStringList fieldsFor(int sort);

private:
    QList<QLabel *> officialLabels() const;
};

// Creates the detail screen (first tab "Pengajuan TPP || <period> || <unit>",
// 90 % x 80 % of the main window), loads it and shows it modally.
void openSubmissionDetail(QWidget *list, const SubmissionOpen &s);
