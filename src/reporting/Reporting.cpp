#include "reporting/Reporting.h"

#include "common/Modal.h"
#include "platform/Platform.h"
#include "reporting/CsvExport.h"
#include "reporting/PreviewDialog.h"
#include "reporting/Render.h"

#include <QCoreApplication>
#include <QDir>

namespace reporting {

QString templatePath(const QString &fileName)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("report/") + fileName);
}

bool prepare(const QString &path, const Datasets &datasets, Document *out, QString *error)
{
    Template t;
    if (!loadTemplate(path, &t, error))
        return false;
    *out = layout(t, datasets);
    return true;
}

bool showPreview(const QString &path, const Datasets &datasets, const QString &defaultPdfName,
                 const QString &defaultCsvName, QWidget *parent)
{
    Document doc;
    QString error;
    {
        BusyCursor busy;
        if (!prepare(path, datasets, &doc, &error)) {
            platform().warn(error, parent);
            return false;
        }
    }
    PreviewDialog dlg(std::move(doc), defaultPdfName, defaultCsvName, parent);
    showModal(dlg, WindowShare(0.9, 0.9));
    return true;
}

namespace {

// Runs a writer under the busy cursor; a failure is shown as a warning.
bool writeShowingFailure(bool (*write)(const Document &, const QString &, QString *), const Document &d,
                         const QString &path, QWidget *parent)
{
    QString error;
    bool ok;
    {
        BusyCursor busy;
        ok = write(d, path, &error);
    }
    if (!ok)
        platform().warn(error, parent);
    return ok;
}

} // namespace

bool exportPdf(const Document &d, const QString &path, QWidget *parent)
{
    return writeShowingFailure(writePdf, d, path, parent);
}

bool exportCsv(const Document &d, const QString &path, QWidget *parent)
{
    return writeShowingFailure(writeCsv, d, path, parent);
}

QString safeFileName(const QString &name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += (c.unicode() < 32 || forbidden.contains(c)) ? QLatin1Char('_') : c;
    while (out.endsWith(QLatin1Char(' ')) || out.endsWith(QLatin1Char('.')))
        out.chop(1);
    return out;
}

namespace {

// "<prefix> <periode> - <NAMA OPD> - <kind> - <tanggal_proses><extension>"
QString exportName(const QString &prefix, const ResultSet &rows, const QString &kind, const QString &extension)
{
    const QString base = prefix + QLatin1Char(' ') + rows.field(QStringLiteral("periode")) + QStringLiteral(" - ")
        + rows.field(QStringLiteral("nama_opd")).toUpper() + QStringLiteral(" - ") + kind + QStringLiteral(" - ")
        + rows.field(QStringLiteral("tanggal_proses"));
    return safeFileName(base) + extension;
}

} // namespace

QString lampiranPdfName(const ResultSet &rows)
{
    return exportName(QStringLiteral("TPP"), rows, QStringLiteral("Lampiran"), QStringLiteral(".pdf"));
}

QString bankCsvName(const ResultSet &rows)
{
    return exportName(QStringLiteral("TPP"), rows, QStringLiteral("Pemindahbukuan Bank"), QStringLiteral(".csv"));
}

QString bankPdfName() { return QStringLiteral("TIDAK BOLEH DI EKSPOR PDF, PILIH SIMPAN CSV.pdf"); }

QString monitoringName(const ResultSet &rows, const QString &extension)
{
    return exportName(QStringLiteral("Monitoring DK"), rows, QStringLiteral("Proses"), extension);
}

} // namespace reporting
