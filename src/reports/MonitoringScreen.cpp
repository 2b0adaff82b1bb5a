#include "reports/MonitoringScreen.h"

#include "common/Modal.h"
#include "common/Period.h"
#include "common/Pickers.h"
#include "db/Call.h"
#include "db/DataModule.h"
#include "platform/Platform.h"
#include "reporting/Reporting.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfmonDK::TfmonDK(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmonDK"));
    auto *outer = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("Monitoring - Inputan Disiplin Kerja"));
    outer->addWidget(tabs);
    auto *v = new QVBoxLayout(page);
    auto *filter = new QGroupBox(QStringLiteral("[ Filter Data ]"), page);
    auto *g = new QGridLayout(filter);
    cbBulan = new QComboBox(filter);
    cbBulan->setObjectName(QStringLiteral("cbBulan"));
    cbBulan->addItems(period::monthNames());
    cbBulan->setMaxVisibleItems(14);
    edTahun = new QLineEdit(QStringLiteral("2025"), filter);
    edTahun->setObjectName(QStringLiteral("edTahun"));
    edTahun->setMaxLength(4);
    edTahun->setMaximumWidth(70);
    lblOPD = new QLabel(QStringLiteral("Pilih OPD nya dulu"), filter);
    lblOPD->setObjectName(QStringLiteral("lblOPD"));
    btnPilihOPD = new QPushButton(QStringLiteral("..."), filter);
    btnPilihOPD->setObjectName(QStringLiteral("btnPilihOPD"));
    btnPilihOPD->setMaximumWidth(32);
    rbSemuaOPD = new QRadioButton(QStringLiteral("Semua OPD"), filter);
    rbSemuaOPD->setObjectName(QStringLiteral("rbSemuaOPD"));
    rbSatuOPD = new QRadioButton(QStringLiteral("Satu OPD"), filter);
    rbSatuOPD->setObjectName(QStringLiteral("rbSatuOPD"));
    rbSatuOPD->setChecked(true);
    auto *periodRow = new QHBoxLayout;
    periodRow->addWidget(cbBulan);
    periodRow->addWidget(edTahun);
    periodRow->addStretch(1);
    auto *unitRow = new QHBoxLayout;
    unitRow->addWidget(lblOPD, 1);
    unitRow->addWidget(btnPilihOPD);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(rbSemuaOPD);
    modeRow->addWidget(rbSatuOPD);
    modeRow->addStretch(1);
    g->addWidget(new QLabel(QStringLiteral("Periode TPP"), filter), 0, 0);
    g->addLayout(periodRow, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("OPD"), filter), 1, 0);
    g->addLayout(unitRow, 1, 1);
    g->addLayout(modeRow, 2, 1);
    v->addWidget(filter);
    v->addStretch(1);
    auto *buttons = new QHBoxLayout;
    btnCetak = new QPushButton(QStringLiteral("Cetak Data"), this);
    btnCetak->setObjectName(QStringLiteral("btnCetak"));
    btnTutup = new QPushButton(QStringLiteral("Tutup"), this);
    btnTutup->setObjectName(QStringLiteral("btnTutup"));
    for (QPushButton *b : {btnPilihOPD, btnCetak, btnTutup})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(btnCetak);
    buttons->addWidget(btnTutup);
    outer->addLayout(buttons);
    connect(btnPilihOPD, &QPushButton::clicked, this, &TfmonDK::pilihOPD);
    connect(btnCetak, &QPushButton::clicked, this, &TfmonDK::cetakData);
    connect(btnTutup, &QPushButton::clicked, this, &QDialog::reject);
    showReport = [this](const ResultSet &rows, const QString &pdfName, const QString &csvName) {
        reporting::showPreview(reporting::templatePath(QString::fromLatin1(reporting::kMonitoringDk)),
                               {{QStringLiteral("frxMonitoringDK"), rows}}, pdfName, csvName, this);
    };
    clearUnit();
}

QString TfmonDK::induk_id() const { return property("induk_id").toString(); }

void TfmonDK::clearUnit()
{
    setProperty("induk_id", QString());
    lblOPD->setText(QStringLiteral("Pilih OPD nya dulu"));
}

void TfmonDK::pilihOPD()
{
    TfpUnit p(this);
    p.prepare(QStringLiteral("fmonDK"));
    showModal(p);
}

void TfmonDK::cetakData()
{
    const bool all = rbSemuaOPD->isChecked();
    if (!all && induk_id().isEmpty()) {
        platform().warn(QStringLiteral("Pilih dulu OPD nya!"), this);
        return;
    }
    period::getPeriode(cbBulan, edTahun, periode, namaperiode);
    ResultSet rows;
    call::Options o{call::Wording::standard(), this, {}, &dm().zqRpt};
    const bool ok = call::run([&](call::Op &op) {
        rows = all ? op.open(QStringLiteral("Call `monitoring_dk_all`(:var_periode)"), {{QStringLiteral("var_periode"), periode}})
                   : op.open(QStringLiteral("Call `monitoring_dk`(:var_periode, :var_induk)"),
                             {{QStringLiteral("var_periode"), periode}, {QStringLiteral("var_induk"), induk_id()}});
    }, o);
    if (!ok)
        return;
    showReport(rows, reporting::monitoringName(rows, QStringLiteral(".pdf")), reporting::monitoringName(rows, QStringLiteral(".csv")));
}
