// Legacy xls (BIFF 2 to 8) through FreeXL.
#include "spreadsheet/OrcusSheet.h"
#include "spreadsheet/SheetBuilder.h"

#include <freexl.h>

namespace sheet {

namespace {
struct XlsHandle {
    const void *h = nullptr;
    ~XlsHandle()
    {
        if (h)
            freexl_close(h);
    }
};

} // namespace

SheetData readXls(const QString &path, const QString &shownName, const ReadOptions &options)
{
    XlsHandle x;
    const QByteArray native = path.toLocal8Bit();
    int rc = freexl_open(native.constData(), &x.h);
    if (rc != FREEXL_OK) {
        if (rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND || rc == FREEXL_CFBF_EMPTY_FAT_CHAIN)
            throw SheetError(notSpreadsheetText(shownName));
        throw SheetError(damagedText(shownName, QStringLiteral("kode FreeXL %1").arg(rc)));
    }
    unsigned info = 0;
    if (freexl_get_info(x.h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        throw SheetError(passwordText(shownName));
    unsigned sheets = 0;
    if (freexl_get_info(x.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        throw SheetError(noWorksheetText(shownName));
    if (freexl_select_active_worksheet(x.h, 0) != FREEXL_OK)
        throw SheetError(damagedText(shownName, QStringLiteral("lembar kerja pertama tidak dapat dipilih")));
    unsigned rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(x.h, &rows, &cols) != FREEXL_OK)
        throw SheetError(damagedText(shownName, QStringLiteral("ukuran lembar kerja tidak terbaca")));

    const int cap = options.maxColumns > 0 ? std::min<int>(cols, options.maxColumns + 256) : cols;
    SheetBuilder b(cap, options.rowsRead);
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(x.h, r, c, &v) != FREEXL_OK)
                throw SheetError(damagedText(shownName, QStringLiteral("sel baris %1 kolom %2").arg(r + 1).arg(c + 1)));
            const int rr = static_cast<int>(r), cc = c;
            switch (v.type) {
            case FREEXL_CELL_INT: b.setText(rr, cc, numberText(v.value.int_value), CellKind::Number); break;
            case FREEXL_CELL_DOUBLE: b.setText(rr, cc, numberText(v.value.double_value), CellKind::Number); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                b.setText(rr, cc, QString::fromUtf8(v.value.text_value), CellKind::Text);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                b.setText(rr, cc, QString::fromUtf8(v.value.text_value), CellKind::Date);
                break;
            default: break;
            }
        }
    }
    return b.finish(options.maxColumns, [](unsigned) { return false; }, 1899, 12, 30);
}

} // namespace sheet
