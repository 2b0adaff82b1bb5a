#include "spreadsheet/SheetWriter.h"

#include "db/ResultSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <xlsxwriter.h>

namespace sheet {

namespace {

QString cannotWrite(const QString &path, const QString &detail)
{
    return QStringLiteral("File tidak dapat disimpan:\r%1\r\r%2\r\rJika file sedang dibuka di program lain "
                          "(misalnya Excel), tutup dulu file tersebut lalu coba lagi.")
        .arg(path, detail);
}

// A plain decimal number as the numeric columns hold them ("1500000",
// "-12.5"); anything else is written as text.
bool plainNumber(const QString &t, double &value)
{
    if (t.isEmpty() || t.size() > 40)
        return false;
    int digits = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit())
            ++digits;
        else if (!(c == QLatin1Char('.') || (i == 0 && c == QLatin1Char('-'))))
            return false;
    }
    if (digits == 0 || digits > 15)
        return false;
    bool ok = false;
    value = t.toDouble(&ok);
    return ok;
}

// Spreadsheet width units of a text: about one per character.
double widthOf(const QString &t) { return static_cast<double>(t.size()); }

} // namespace

void writeXlsx(const QString &path, const SheetTable &table, const QString &sheetName)
{
    const QFileInfo target(path);
    const QString tmp = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp").arg(target.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    const QByteArray tmpName = QFile::encodeName(tmp);

    lxw_workbook_options opt{};
    opt.constant_memory = LXW_FALSE;
    lxw_workbook *wb = workbook_new_opt(tmpName.constData(), &opt);
    if (!wb)
        throw SheetError(cannotWrite(path, QStringLiteral("Buku kerja tidak dapat dibuat.")));
    const QByteArray sheetUtf8 = sheetName.left(31).toUtf8();
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetUtf8.constData());
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);

    const int cols = static_cast<int>(table.headers.size());
    QVector<double> widths(cols, 0);
    for (int c = 0; c < cols; ++c) {
        worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), table.headers[c].toUtf8().constData(), bold);
        widths[c] = widthOf(table.headers[c]) * 1.1;   // bold is wider
    }
    for (int r = 0; r < table.rowCount; ++r) {
        const lxw_row_t row = static_cast<lxw_row_t>(r + 1);
        for (int c = 0; c < cols; ++c) {
            const QString t = table.cell(r, c);
            if (t.isEmpty())
                continue;
            double v = 0;
            if (c < table.numeric.size() && table.numeric[c] && plainNumber(t, v))
                worksheet_write_number(ws, row, static_cast<lxw_col_t>(c), v, nullptr);
            else
                worksheet_write_string(ws, row, static_cast<lxw_col_t>(c), t.toUtf8().constData(), nullptr);
            widths[c] = std::max(widths[c], widthOf(t));
        }
    }
    for (int c = 0; c < cols; ++c)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), std::min(widths[c] + 2.0, 80.0), nullptr);
    worksheet_freeze_panes(ws, 1, 0);

    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) {
        QFile::remove(tmp);
        throw SheetError(cannotWrite(path, QString::fromUtf8(lxw_strerror(err))));
    }
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(tmp);
        throw SheetError(cannotWrite(path, QStringLiteral("File lama tidak dapat diganti.")));
    }
    if (!QFile::rename(tmp, path)) {
        QFile::remove(tmp);
        throw SheetError(cannotWrite(path, QStringLiteral("File tidak dapat dipindahkan ke tempatnya.")));
    }
}

void writeXlsx(const QString &path, const ResultSet &rs, const QStringList &textFields)
{
    SheetTable t;
    t.headers = rs.columns();
    for (int c = 0; c < t.headers.size(); ++c)
        t.numeric << (rs.isNumeric(c) && !textFields.contains(t.headers[c]));
    t.rowCount = rs.recordCount();
    t.cell = [&rs](int r, int c) { return rs.value(r, c); };
    writeXlsx(path, t);
}

} // namespace sheet
