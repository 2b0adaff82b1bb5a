#include "common/ResultExport.h"

#include "db/Call.h"
#include "platform/Platform.h"
#include "spreadsheet/SheetWriter.h"

#include <QDateTime>

QString exportTimeStamp() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd hhmmss")); }

ExportOutcome exportResult(QWidget *parent, const QString &proposedName, const QString &callText, const Params &params,
                           const QStringList &textFields, const QString &emptyText)
{
    FileDialogSpec spec;
    spec.defaultSuffix = QStringLiteral("xlsx");
    spec.filters = {QStringLiteral("File Excel|*.xlsx")};
    spec.fileName = proposedName;
    QString file = platform().saveFile(spec, parent);
    if (file.isEmpty())
        return ExportOutcome::Cancelled;
    if (!file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    const auto rs = call::open(callText, params, {call::Wording::exports(), parent, {}});
    if (!rs)
        return ExportOutcome::Failed;
    if (rs->recordCount() == 0 && !emptyText.isEmpty()) {
        platform().warn(emptyText, parent);
        return ExportOutcome::Empty;
    }
    try {
        BusyCursor busy;
        sheet::writeXlsx(file, *rs, textFields);
    } catch (const sheet::SheetError &e) {
        platform().warn(QStringLiteral("Terjadi kesalahan sistem!\r\rInfo : ") + e.message(), parent);
        return ExportOutcome::Failed;
    }
    platform().inform(QStringLiteral("Data berhasil di Export!"), parent);
    return ExportOutcome::Done;
}
