#include "submissions/SubmissionPrint.h"

#include "db/DataModule.h"
#include "platform/Platform.h"
#include "reporting/Reporting.h"

namespace {
QString withExtension(QString name, const QString &extension)
{
    const int dot = static_cast<int>(name.lastIndexOf(QLatin1Char('.')));
    if (dot > 0)
        name.truncate(dot);
    return name + extension;
}

// Shows the job's preview; a warning when no processed rows are there
// (nothing processed on this screen yet, or the processing failed).
void show(const PrintJob &job, QWidget *parent)
{
    if (job.rows == 0) {
        platform().warn(QStringLiteral("Belum ada data hasil proses yang bisa dicetak!\r\rSilahkan klik Proses Cetakan terlebih dahulu."),
                        parent);
        return;
    }
    reporting::showPreview(reporting::templatePath(job.templateFile), job.datasets, job.pdfName, job.csvName, parent);
}
} // namespace

PrintJob attachmentJob(bool regular)
{
    const ResultSet &rows = regular ? dm().zqRpt.result() : dm().zq1314.result();
    PrintJob job;
    job.templateFile = QString::fromLatin1(regular ? reporting::kLampiranTer : reporting::kLampiran1314);
    job.datasets.insert(regular ? QStringLiteral("frxReport") : QStringLiteral("frx1314"), rows);
    job.pdfName = reporting::lampiranPdfName(rows);
    job.csvName = withExtension(job.pdfName, QStringLiteral(".csv"));
    job.rows = rows.recordCount();
    return job;
}

PrintJob bankListJob()
{
    const ResultSet &rows = dm().zqRpt.result();
    PrintJob job;
    job.templateFile = QString::fromLatin1(reporting::kBank);
    job.datasets.insert(QStringLiteral("frxReport"), rows);
    job.pdfName = reporting::bankPdfName();
    job.csvName = reporting::bankCsvName(rows);
    job.rows = rows.recordCount();
    return job;
}

void printAttachment(QWidget *parent, bool regular) { show(attachmentJob(regular), parent); }

void exportBankList(QWidget *parent) { show(bankListJob(), parent); }
