/*
 * Checks and encodes the data rows of a loaded worksheet for one import call. checkCells walks
 * rows from 1 and columns left to right, returning at the first cell it refuses with a message
 * built by refusal. toJson writes the same rows into a JSON array by hand, using its own string
 * escaping and reporting progress through an atomic counter. Both address rows through d.fileRow,
 * so messages and JSON carry the spreadsheet's own row number rather than the sheet index.
 */
#include "common/ImportRows.h"

namespace importrows {

QString rowNumber(int n)
{
    QString digits = QString::number(n);
    // Inserts from the right so earlier insertions do not shift later positions: "1234567" becomes
    // "1234 567" at i = 4, then "1 234 567" at i = 1.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return digits;
}

QString refusal(int fileRow, const QString &column, const QString &reason)
{
    return QStringLiteral("Baris %1, kolom %2: %3").arg(rowNumber(fileRow), column, reason);
}

namespace {
bool readsAsNumber(const QString &t)
{
    bool ok = false;
    t.trimmed().toDouble(&ok);
    return ok;
}
} // namespace

QString checkCells(const sheet::SheetData &d, const ImportKind &kind)
{
    for (int r = 1; r < d.rowCount(); ++r) {
        for (int c = 0; c < kind.columns; ++c) {
            const sheet::CellKind k = d.kind(r, c);
            const QString &label = kind.headers.value(c);
            // Error values and formulas saved without a result are refused in every column, before
            // the column's rule is checked.
            if (k == sheet::CellKind::Error || k == sheet::CellKind::Formula) {
                const QString cell = QStringLiteral("sel %1%2").arg(
                    sheet::cellName(d.fileRow(r), d.fileColumn(c)),
                    d.fileName().isEmpty() ? QString() : QStringLiteral(" di file ") + d.fileName());
                return refusal(d.fileRow(r), label,
                               (k == sheet::CellKind::Error
                                    ? QStringLiteral("%1 berisi nilai kesalahan %2, bukan data. Perbaiki rumus atau "
                                                     "nilainya di file, lalu import lagi.")
                                    : QStringLiteral("%1 berisi rumus %2 yang tersimpan tanpa hasilnya. Buka file di "
                                                     "program spreadsheet, simpan, lalu import lagi."))
                                   .arg(cell, d.text(r, c)));
            }
            // Columns beyond the rules string get CellRule::Any from ImportKind::rule.
            switch (kind.rule(c)) {
            case CellRule::Nip:
                if (k == sheet::CellKind::Number)
                    return refusal(d.fileRow(r), label,
                                   QStringLiteral("NIP tersimpan sebagai angka (%1), sehingga digit terakhirnya sudah "
                                                  "hilang. Simpan kolom NIP sebagai teks, ketik ulang NIP-nya, lalu "
                                                  "import lagi.")
                                       .arg(d.text(r, c)));
                break;
            case CellRule::Text:
                if (k == sheet::CellKind::Number || k == sheet::CellKind::Date)
                    return refusal(d.fileRow(r), label,
                                   QStringLiteral("berisi angka (%1), padahal yang dibutuhkan teks.").arg(d.text(r, c)));
                break;
            case CellRule::Number:
                // Number cells always pass this rule. A date is refused, and so is a text or
                // boolean cell whose text does not parse as a number.
                if (k == sheet::CellKind::Date
                    || ((k == sheet::CellKind::Text || k == sheet::CellKind::Bool) && !readsAsNumber(d.text(r, c))))
                    return refusal(d.fileRow(r), label,
                                   QStringLiteral("berisi \"%1\", padahal yang dibutuhkan angka.").arg(d.text(r, c).left(60)));
                break;
            case CellRule::Any: break;
            }
        }
    }
    return {};
}

namespace {
void appendJsonString(QByteArray &out, const QString &s)
{
    out.append('"');
    const QByteArray u = s.toUtf8();
    for (const char ch : u) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out.append("\\u00").append(hex[c >> 4]).append(hex[c & 15]);
            } else {
                out.append(ch);
            }
        }
    }
    out.append('"');
}
} // namespace

QByteArray toJson(const sheet::SheetData &d, int columns, std::atomic<int> *done, const QList<int> &unsent)
{
    // Converts the 1-based unsent list into per-column flags; numbers outside 1..columns are
    // ignored.
    QList<bool> sent(columns, true);
    for (int c : unsent)
        if (c >= 1 && c <= columns)
            sent[c - 1] = false;
    QByteArray out;
    // Only a size hint: about 12 bytes per cell plus 10 per row.
    out.reserve(d.rowCount() * (columns * 12 + 10));
    out.append('[');
    for (int r = 1; r < d.rowCount(); ++r) {
        if (r > 1)
            out.append(',');
        // Each row array starts with the file row number as a JSON number, so it has columns + 1
        // elements, for example [5,"a",""].
        out.append('[').append(QByteArray::number(d.fileRow(r)));
        for (int c = 0; c < columns; ++c) {
            out.append(',');
            if (sent[c])
                appendJsonString(out, d.text(r, c));
            else
                out.append("\"\"");
        }
        out.append(']');
        // A relaxed store is enough because the value is only a progress count read for display.
        if (done)
            done->store(r, std::memory_order_relaxed);
    }
    out.append(']');
    return out;
}

} // namespace importrows
