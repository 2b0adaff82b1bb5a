#include "amounts/AmountExport.h"

#include "db/Call.h"
#include "platform/Platform.h"
#include "spreadsheet/SheetWriter.h"

#include <QDateTime>

namespace amounts {

bool exportToFile(QWidget *screen, const QString &proposedName, const QString &callText, const Params &params)
{
    FileDialogSpec spec;
    spec.title = QStringLiteral("Export Data");
    spec.filters = {QStringLiteral("File Excel|*.xlsx")};
    spec.defaultSuffix = QStringLiteral("xlsx");
    spec.fileName = proposedName + QStringLiteral(" - ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd HHmmss"));
    const QString path = platform().saveFile(spec, screen);
    if (path.isEmpty())
        return false;
    const call::Wording wording = call::Wording::exports();
    auto rs = call::open(callText, params, {wording, screen, {}});
    if (!rs)
        return false;
    try {
        BusyCursor busy;
        sheet::writeXlsx(path, *rs);
    } catch (const sheet::SheetError &e) {
        platform().warn(wording.callPrefix + e.message(), screen);
        return false;
    }
    platform().inform(QStringLiteral("Data berhasil di Export!"), screen);
    return true;
}

} // namespace amounts
