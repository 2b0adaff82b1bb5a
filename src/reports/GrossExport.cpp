#include "reports/GrossExport.h"

#include "common/Period.h"
#include "common/ResultExport.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfExportTPPBruto::TfExportTPPBruto(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fExportTPPBruto"));
    setWindowTitle(QStringLiteral("Export Data - TPP Bruto Bulanan"));
    auto *v = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Export Data"));
    auto *pl = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    cbBulan = new QComboBox(page);
    cbBulan->setObjectName(QStringLiteral("cbBulan"));
    cbBulan->addItems(period::monthNames());
    cbBulan->setMaxVisibleItems(14);
    cbBulan->setCurrentIndex(QDate::currentDate().month() - 1);
    edTahun = new QLineEdit(QStringLiteral("2025"), page);
    edTahun->setObjectName(QStringLiteral("edTahun"));
    edTahun->setMaxLength(4);
    edTahun->setMaximumWidth(70);
    row->addWidget(new QLabel(QStringLiteral("Periode TPP"), page));
    row->addWidget(cbBulan);
    row->addWidget(edTahun);
    row->addStretch(1);
    pl->addLayout(row);
    btnExport = new QPushButton(QStringLiteral("Export TPP Bruto"), page);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnExport->setAutoDefault(false);
    pl->addWidget(btnExport, 0, Qt::AlignLeft);
    btnExportKurangPotong = new QPushButton(QStringLiteral("Export Kurang Potong PPh 21"), page);
    btnExportKurangPotong->setObjectName(QStringLiteral("btnExportKurangPotong"));
    btnExportKurangPotong->setAutoDefault(false);
    btnExportKurangPotong->setToolTip(QStringLiteral("ASN yang PPh 21 bulan ini melebihi TPP-nya, sehingga sisanya belum terpotong"));
    pl->addWidget(btnExportKurangPotong, 0, Qt::AlignLeft);
    pl->addStretch(1);
    v->addWidget(tabs);
    btnTutup = new QPushButton(QStringLiteral("Tutup"), this);
    btnTutup->setObjectName(QStringLiteral("btnTutup"));
    btnTutup->setAutoDefault(false);
    v->addWidget(btnTutup, 0, Qt::AlignRight);
    connect(btnTutup, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExport, &QPushButton::clicked, this, [this] {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Export data TPP Bruto - PNS"), this, [this] { exportJenis(QStringLiteral("PNS")); });
        menu.addAction(QStringLiteral("Export data TPP Bruto - PPPK"), this, [this] { exportJenis(QStringLiteral("PPPK")); });
        menu.exec(QCursor::pos());
    });
    connect(btnExportKurangPotong, &QPushButton::clicked, this, &TfExportTPPBruto::exportKurangPotong);
}

bool TfExportTPPBruto::takePeriode()
{
    if (!period::yearAccepted(edTahun, this))
        return false;
    period::getPeriode(cbBulan, edTahun, periode, namaperiode);
    return true;
}

void TfExportTPPBruto::exportJenis(const QString &jenis)
{
    if (!takePeriode())
        return;
    const QString name = QStringLiteral("Export TPP Bruto %1 - Periode %2 - ").arg(jenis, periode) + exportTimeStamp();
    // a period without processed submissions of the kind writes no file;
    // the dialog stays open for another period
    const ExportOutcome r = exportResult(this, name, QStringLiteral("CALL `export_tpp_bruto`(:var_periode, :var_jenis) "),
                                         {{QStringLiteral("var_periode"), periode}, {QStringLiteral("var_jenis"), jenis}}, {},
                                         QStringLiteral("Tidak ada data TPP Bruto %1 periode %2 yang bisa di Export!\r\r"
                                                        "Data TPP Bruto tersedia setelah pengajuan TPP periode tersebut diproses.")
                                             .arg(jenis, namaperiode));
    if (r == ExportOutcome::Done || r == ExportOutcome::Cancelled)
        accept();
}

void TfExportTPPBruto::exportKurangPotong()
{
    if (!takePeriode())
        return;
    const QString name = QStringLiteral("Export Kurang Potong PPh 21 - Periode %1 - ").arg(periode) + exportTimeStamp();
    exportResult(this, name, QStringLiteral("CALL `tpp_kurang_potong_tampil`(:var_periode)"),
                 {{QStringLiteral("var_periode"), periode}}, {},
                 QStringLiteral("Tidak ada ASN dengan PPh 21 kurang potong pada periode %1 yang bisa di Export!").arg(namaperiode));
}
