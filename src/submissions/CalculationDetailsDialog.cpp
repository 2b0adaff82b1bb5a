#include "submissions/CalculationDetailsDialog.h"

#include "db/Call.h"
#include "reporting/Reporting.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr const char *kTemplate = "tpp_rincian.json";

QLabel *valueLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral(": ") + text, parent);
    l->setObjectName(objectName);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

CalculationDetailsDialog::CalculationDetailsDialog(const ResultSet &rows, QWidget *parent) : QDialog(parent), m_rows(rows)
{
    setObjectName(QStringLiteral("fRincianPerhitungan"));
    setWindowTitle(QStringLiteral("Rincian Perhitungan TPP"));
    auto *outer = new QVBoxLayout(this);

    auto *who = new QFormLayout;
    lbNama = valueLabel(QStringLiteral("lbNama"), rows.field(QStringLiteral("nama_lengkap")), this);
    lbNip = valueLabel(QStringLiteral("lbNip"), rows.field(QStringLiteral("nip_formatted")), this);
    lbJabatan = valueLabel(QStringLiteral("lbJabatan"),
                           rows.field(QStringLiteral("nama_jabatan")) + QStringLiteral(" (") + rows.field(QStringLiteral("jenis_asn"))
                               + QLatin1Char(' ') + rows.field(QStringLiteral("golru_formatted")) + QLatin1Char(')'),
                           this);
    lbPeriode = valueLabel(QStringLiteral("lbPeriode"),
                           rows.field(QStringLiteral("periode")) + QStringLiteral(" || ") + rows.field(QStringLiteral("nama_opd"))
                               + QStringLiteral(" || diproses ") + rows.field(QStringLiteral("tanggal_proses_formatted")),
                           this);
    who->addRow(QStringLiteral("Nama"), lbNama);
    who->addRow(QStringLiteral("NIP"), lbNip);
    who->addRow(QStringLiteral("Jabatan"), lbJabatan);
    who->addRow(QStringLiteral("Periode"), lbPeriode);
    outer->addLayout(who);

    // one branch per part of the computation, its steps below it
    tvRincian = new QTreeWidget(this);
    tvRincian->setObjectName(QStringLiteral("tvRincian"));
    tvRincian->setColumnCount(3);
    tvRincian->setHeaderLabels({QStringLiteral("Uraian"), QStringLiteral("Aturan / Sumber"), QStringLiteral("Nilai")});
    tvRincian->setRootIsDecorated(false);
    tvRincian->setUniformRowHeights(false);
    tvRincian->setWordWrap(true);
    QTreeWidgetItem *part = nullptr;
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QString bagian = rows.value(r, QStringLiteral("bagian"));
        if (!part || part->text(0) != bagian) {
            part = new QTreeWidgetItem(tvRincian, {bagian});
            part->setFirstColumnSpanned(true);
            QFont bold = part->font(0);
            bold.setBold(true);
            part->setFont(0, bold);
        }
        auto *step = new QTreeWidgetItem(part, {rows.value(r, QStringLiteral("uraian")), rows.value(r, QStringLiteral("aturan")),
                                                rows.value(r, QStringLiteral("nilai_teks"))});
        step->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        step->setToolTip(1, step->text(1));
    }
    tvRincian->expandAll();
    tvRincian->header()->setStretchLastSection(false);
    tvRincian->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tvRincian->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    tvRincian->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    outer->addWidget(tvRincian, 1);

    auto *bottom = new QHBoxLayout;
    btnCetak = new QPushButton(QStringLiteral("Cetak"), this);
    btnCetak->setObjectName(QStringLiteral("btnCetak"));
    btnCetak->setAutoDefault(false);
    btnTutup = new QPushButton(QStringLiteral("Tutup"), this);
    btnTutup->setObjectName(QStringLiteral("btnTutup"));
    btnTutup->setAutoDefault(false);
    bottom->addStretch(1);
    bottom->addWidget(btnCetak);
    bottom->addWidget(btnTutup);
    outer->addLayout(bottom);

    showReport = [this](const PrintJob &job) {
        reporting::showPreview(reporting::templatePath(job.templateFile), job.datasets, job.pdfName, job.csvName, this);
    };
    connect(btnCetak, &QPushButton::clicked, this, &CalculationDetailsDialog::cetak);
    connect(btnTutup, &QPushButton::clicked, this, &QDialog::reject);
}

PrintJob CalculationDetailsDialog::printJob() const
{
    PrintJob job;
    job.templateFile = QString::fromLatin1(kTemplate);
    job.datasets.insert(QStringLiteral("frxRincian"), m_rows);
    const QString base = QStringLiteral("Rincian Perhitungan TPP ") + m_rows.field(QStringLiteral("periode")) + QStringLiteral(" - ")
        + m_rows.field(QStringLiteral("nip")) + QStringLiteral(" - ") + m_rows.field(QStringLiteral("nama_lengkap")).toUpper();
    job.pdfName = reporting::safeFileName(base) + QStringLiteral(".pdf");
    job.csvName = reporting::safeFileName(base) + QStringLiteral(".csv");
    job.rows = m_rows.recordCount();
    return job;
}

void CalculationDetailsDialog::cetak() { showReport(printJob()); }

void openCalculationDetails(QWidget *parent, const QString &idPengajuan, const QString &nip)
{
    auto rows = call::open(QStringLiteral("CALL `tpp_rincian_perhitungan`(:var_id, :var_nip_asn)"),
                           {{QStringLiteral("var_id"), idPengajuan}, {QStringLiteral("var_nip_asn"), nip}},
                           {call::Wording::standard(), parent});
    if (!rows)
        return;
    CalculationDetailsDialog d(*rows, parent);
    if (parent && parent->window())
        d.resize(parent->window()->width() * 7 / 10, parent->window()->height() * 8 / 10);
    d.exec();
}
