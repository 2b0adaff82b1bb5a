#include "monthly/TaxInputs.h"

#include "common/DataGrid.h"
#include "common/ImportDialog.h"
#include "common/ResultExport.h"
#include "platform/Platform.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

ListSpec terSpec()
{
    ListSpec s;
    s.objectName = QStringLiteral("fmTER");
    s.tabCaption = QStringLiteral("Data Pendukung PPh TER");
    s.listCall = QStringLiteral("Call `ter_tampildata`(:var_periode, :var_keyword)");
    s.columns = {{QStringLiteral("Periode"), QStringLiteral("periode"), period::gridText},
                 {QStringLiteral("NIP"), QStringLiteral("nip")},
                 {QStringLiteral("Nama Lengkap"), QStringLiteral("nama_lengkap")},
                 {QStringLiteral("Nama Jabatan"), QStringLiteral("nama_jabatan")},
                 {QStringLiteral("Nama Unit Induk"), QStringLiteral("nama_induk")},
                 {QStringLiteral("Akhir Periode"), QStringLiteral("akhir_periode_formatted")},
                 {QStringLiteral("NIP Admin"), QStringLiteral("nip_admin")},
                 {QStringLiteral("Created At"), QStringLiteral("created_at")}};
    s.fixedColumns = 4;
    s.actions = {};
    return s;
}

ListSpec ptkpSpec()
{
    ListSpec s;
    s.objectName = QStringLiteral("fmPTKP");
    s.tabCaption = QStringLiteral("Data PTKP ASN");
    s.period = false;
    s.listCall = QStringLiteral("Call `ptkp_tampildata`(:var_tahun, :var_keyword)");
    s.columns = {{QStringLiteral("Tahun"), QStringLiteral("tahun")},
                 {QStringLiteral("NIP"), QStringLiteral("nip")},
                 {QStringLiteral("Nama Lengkap"), QStringLiteral("nama_lengkap")},
                 {QStringLiteral("K"), QStringLiteral("k")},
                 {QStringLiteral("T"), QStringLiteral("t")},
                 {QStringLiteral("NIP Admin"), QStringLiteral("nip_admin")},
                 {QStringLiteral("Created At"), QStringLiteral("created_at")}};
    s.fixedColumns = 4;
    s.actions = {};
    return s;
}

} // namespace

TfmTER::TfmTER(QWidget *parent) : ListScreen(terSpec(), parent)
{
    if (edKeyword)   // the keyword box does nothing on Enter here
        disconnect(edKeyword, &QLineEdit::returnPressed, nullptr, nullptr);
    btnExport = addAction(QStringLiteral("btnExport"), QStringLiteral("Eksport data dari simpeg [ UNTUK DIVERIFIKASI ]"));
    auto *marker = new QLabel(QStringLiteral(">>>"), this);
    actionLayout()->insertWidget(actionLayout()->indexOf(btnExport) + 1, marker);
    btnImport = addAction(QStringLiteral("btnImport"), QStringLiteral("Import Data"));
    connect(btnExport, &QPushButton::clicked, this, [this] { exportSimpeg(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { importData(); });
}

void TfmTER::exportSimpeg()
{
    exportResult(this, QStringLiteral("Export data pendukung PPh TER (DARI SIMPEG) - Periode ") + periode + QStringLiteral(" - ")
                           + exportTimeStamp(),
                 QStringLiteral("CALL `ter_ambildata_simpeg_export`(:var_periode) "), {{QStringLiteral("var_periode"), periode}});
}

void TfmTER::importData()
{
    platform().warn(QStringLiteral("Melakukan Import data akan menghapus semua inputan sebelumnya!\r\r"
                                   "Lakukan export excel dulu untuk melakukan backup data!"),
                    this);
    if (!platform().ask(QStringLiteral("Import data pendukung perhitungan PPh TER untuk TPP periode ini?\r\rCatatan :\r"
                                       "- File *.xls sesuai export dari aplikasi\r- sesuaikan data sesuai kondisi data per bulan terkait"),
                        this))
        return;
    ImportCaller c{this, QStringLiteral("Import data pendukung PPh TER"), [this] { return periode; },
                   [this] { tampilkanData(); }, &RowCountX};
    runImport(QStringLiteral("pphter"), c);
}

TfmPTKP::TfmPTKP(QWidget *parent) : ListScreen(ptkpSpec(), parent)
{
    edTahun = new QLineEdit(QString::number(QDate::currentDate().year()), filterGroup());
    edTahun->setObjectName(QStringLiteral("edTahun"));
    edTahun->setMaxLength(4);
    edTahun->setMaximumWidth(70);
    edTahun->setValidator(new QIntValidator(0, 9999, edTahun));
    filterLayout()->insertWidget(0, new QLabel(QStringLiteral("Periode Pajak"), filterGroup()));
    filterLayout()->insertWidget(1, edTahun);
    if (edKeyword)
        disconnect(edKeyword, &QLineEdit::returnPressed, nullptr, nullptr);
    btnImport = addAction(QStringLiteral("btnImport"), QStringLiteral("Import Data"));
    connect(btnImport, &QPushButton::clicked, this, [this] { importData(); });
}

Params TfmPTKP::listParams() const
{
    return {{QStringLiteral("var_tahun"), edTahun->text()}, {QStringLiteral("var_keyword"), keywordText()}};
}

bool TfmPTKP::tampilkanData()
{
    if (!period::yearAccepted(edTahun, this))
        return false;
    return ListScreen::tampilkanData();
}

void TfmPTKP::importData()
{
    const QString year = edTahun->text();
    if (!platform().ask(QStringLiteral("Perhatian :\r\r## Data yang sudah masuk dengan tahun yang sama akan dihapus!\r\r"
                                       "## File excel dengan 4 kolom\r\r - kolom 1 berisi NIP\r - kolom 2 berisi Nama ASN\r"
                                       " - kolom 3 berisi Status Kawin (0/1)\r - kolom 4 berisi Jumlah Tanggungan (0/1/2/3)\r"
                                       "## Header berisi text NIP, NAMA ASN, K & T\r\r## Typo pada inputan bisa menyebabkan "
                                       "data invalid\r\rImport data PTKP untuk periode pajak ")
                            + year + QStringLiteral("?"),
                        this))
        return;
    ImportCaller c{this, QStringLiteral("Import data PTKP Periode Tahun : ") + year, [this] { return edTahun->text(); },
                   [this] { tampilkanData(); }, &RowCountX};
    runImport(QStringLiteral("ptkp"), c);
}
