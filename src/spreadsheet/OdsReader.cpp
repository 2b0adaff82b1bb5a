// OpenDocument spreadsheets (ods): the first table of content.xml. A cell's
// value is taken from its value attributes (office:value-type with
// office:value, office:date-value, office:time-value, office:boolean-value,
// office:string-value), never from the number style it is shown in; a text
// from its paragraphs (lines joined by a line break, text:s spaces and
// text:tab tabs kept, annotations left out). Repeated rows and cells
// (number-rows-repeated, number-columns-repeated) are read as often as they
// are repeated, and merged-away (covered) cells keep their columns.
#include "spreadsheet/Readers.h"
#include "spreadsheet/SheetBuilder.h"
#include "spreadsheet/Zip.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace sheet {
namespace {

const QLatin1String kOffice("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QLatin1String kTable("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QLatin1String kText("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QLatin1String kCalcExt("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");

constexpr qint64 kMaxRows = 1048576;
constexpr qint64 kMaxColumns = 16384;
// cells set through repeats, beyond which a file is refused rather than
// filling the memory
constexpr qint64 kMaxCells = 20'000'000;

struct Broken {
    QString detail;
};

bool is(const QXmlStreamReader &r, QLatin1String ns, const char *name)
{
    return r.namespaceUri() == ns && r.name() == QLatin1String(name);
}

// The next child element of the element just started; false at its end.
bool nextChild(QXmlStreamReader &r)
{
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::EndElement)
            return false;
        if (t == QXmlStreamReader::StartElement)
            return true;
    }
    return false;
}

// ODF white space: within the character data of a paragraph, spaces, tabs and
// line ends collapse to one space, and none is kept at the paragraph's start;
// <text:s text:c="n"/>, <text:tab/> and <text:line-break/> are kept.
class Paragraph {
public:
    void characters(QStringView s)
    {
        for (const QChar c : s) {
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                if (!m_space) {
                    m_text += QLatin1Char(' ');
                    m_space = true;
                }
            } else {
                m_text += c;
                m_space = false;
            }
        }
    }
    void literal(const QString &s)
    {
        m_text += s;
        m_space = false;
    }
    QString take()
    {
        QString t = std::move(m_text);
        m_text.clear();
        m_space = true;
        return t;
    }

private:
    QString m_text;
    bool m_space = true;   // at the start, or after a collapsed space
};

// The inside of a text element (a paragraph, a span, a link), up to its end.
void readText(QXmlStreamReader &r, Paragraph &p)
{
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::EndElement)
            return;
        if (t == QXmlStreamReader::Characters) {
            p.characters(r.text());
        } else if (t == QXmlStreamReader::StartElement) {
            if (is(r, kText, "s")) {
                const int n = r.attributes().value(kText, QLatin1String("c")).toInt();
                p.literal(QString(std::max(1, std::min(n, 10000)), QLatin1Char(' ')));
                r.skipCurrentElement();
            } else if (is(r, kText, "tab")) {
                p.literal(QStringLiteral("\t"));
                r.skipCurrentElement();
            } else if (is(r, kText, "line-break")) {
                p.literal(QStringLiteral("\n"));
                r.skipCurrentElement();
            } else if (r.namespaceUri() == kText && !is(r, kText, "note") && !is(r, kText, "ruby-text")) {
                readText(r, p);   // span, a, sequence, date, ...
            } else {
                r.skipCurrentElement();   // annotations, frames, notes
            }
        }
    }
}

// A duration "PT12H30M00S" ("-P1DT2H" and fractions of seconds allowed) as
// a time text; hours beyond a day are counted on ("36:00:00").
QString durationText(QStringView v)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(-)?P(?:(\d+)D)?(?:T(?:(\d+)H)?(?:(\d+)M)?(?:(\d+(?:\.\d*)?)S)?)?$)"));
    const QRegularExpressionMatch m = re.match(v.trimmed().toString());
    if (!m.hasMatch())
        return {};
    const double secs = m.captured(2).toDouble() * 86400 + m.captured(3).toDouble() * 3600 + m.captured(4).toDouble() * 60
                        + m.captured(5).toDouble();
    const long long total = std::llround(secs);
    const QString t = QStringLiteral("%1:%2:%3")
                          .arg(total / 3600, 2, 10, QLatin1Char('0'))
                          .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
                          .arg(total % 60, 2, 10, QLatin1Char('0'));
    return m.capturedLength(1) ? QStringLiteral("-") + t : t;
}

struct Cell {
    CellKind kind = CellKind::Empty;
    QString text;
    double number = 0;
};

// A cell (its start tag just read), up to its end.
Cell readCell(QXmlStreamReader &r)
{
    const QXmlStreamAttributes a = r.attributes();
    const QStringView type = a.value(kOffice, QLatin1String("value-type"));
    const bool error = a.value(kCalcExt, QLatin1String("value-type")) == QLatin1String("error");
    // the paragraphs, only where the text is the value
    const bool wantText = error || type.isEmpty() || type == QLatin1String("string");
    QStringList paragraphs;
    while (nextChild(r)) {
        if (wantText && is(r, kText, "p")) {
            Paragraph p;
            readText(r, p);
            paragraphs << p.take();
        } else {
            r.skipCurrentElement();
        }
    }
    Cell c;
    if (error) {
        c.kind = CellKind::Error;
        c.text = paragraphs.join(QLatin1Char('\n'));
        if (c.text.isEmpty())
            c.text = QStringLiteral("#N/A");
        return c;
    }
    if (type == QLatin1String("float") || type == QLatin1String("percentage") || type == QLatin1String("currency")) {
        bool ok = false;
        c.number = a.value(kOffice, QLatin1String("value")).toDouble(&ok);
        if (!ok)
            throw Broken{QStringLiteral("nilai angka \"%1\" tidak terbaca").arg(a.value(kOffice, QLatin1String("value")).left(40))};
        c.kind = CellKind::Number;
    } else if (type == QLatin1String("date")) {
        c.text = isoDateText(a.value(kOffice, QLatin1String("date-value")));
        if (c.text.isEmpty())
            throw Broken{QStringLiteral("tanggal \"%1\" tidak terbaca").arg(a.value(kOffice, QLatin1String("date-value")).left(40))};
        c.kind = CellKind::Date;
    } else if (type == QLatin1String("time")) {
        c.text = durationText(a.value(kOffice, QLatin1String("time-value")));
        if (c.text.isEmpty())
            throw Broken{QStringLiteral("waktu \"%1\" tidak terbaca").arg(a.value(kOffice, QLatin1String("time-value")).left(40))};
        c.kind = CellKind::Date;
    } else if (type == QLatin1String("boolean")) {
        const QStringView v = a.value(kOffice, QLatin1String("boolean-value"));
        c.kind = CellKind::Bool;
        c.text = v == QLatin1String("true") || v == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False");
    } else {
        c.text = a.hasAttribute(kOffice, QLatin1String("string-value")) ? a.value(kOffice, QLatin1String("string-value")).toString()
                                                                        : paragraphs.join(QLatin1Char('\n'));
        c.kind = c.text.isEmpty() ? CellKind::Empty : CellKind::Text;
    }
    return c;
}

qint64 repeat(const QXmlStreamReader &r, const char *name)
{
    const QStringView v = r.attributes().value(kTable, QLatin1String(name));
    if (v.isEmpty())
        return 1;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok || n < 1)
        throw Broken{QStringLiteral("jumlah ulang \"%1\" tidak sah").arg(v.left(20))};
    return n;
}

class TableReader {
public:
    explicit TableReader(SheetBuilder &b) : m_b(b) {}

    // The table's rows, its start tag just read, up to its end.
    void read(QXmlStreamReader &r)
    {
        while (!r.atEnd()) {
            const auto t = r.readNext();
            if (t == QXmlStreamReader::EndElement && is(r, kTable, "table"))
                return;
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (is(r, kTable, "table-row"))
                readRow(r);
            else if (is(r, kTable, "table") || r.namespaceUri() != kTable)
                r.skipCurrentElement();   // a table inside the table, shapes, forms
            // header rows, row groups: their rows are read
        }
    }

private:
    void readRow(QXmlStreamReader &r)
    {
        const qint64 rows = repeat(r, "number-rows-repeated");
        qint64 col = 0;
        while (nextChild(r)) {
            if (!is(r, kTable, "table-cell") && !is(r, kTable, "covered-table-cell")) {
                r.skipCurrentElement();
                continue;
            }
            const qint64 cols = repeat(r, "number-columns-repeated");
            const Cell c = readCell(r);
            if (c.kind != CellKind::Empty) {
                if (m_row + rows > kMaxRows || col + cols > kMaxColumns)
                    throw Broken{QStringLiteral("sel di luar batas lembar kerja pada baris %1").arg(m_row + 1)};
                m_cells += rows * cols;
                if (m_cells > kMaxCells)
                    throw Broken{QStringLiteral("lembar kerja terlalu besar (lebih dari %1 sel)").arg(kMaxCells)};
                for (qint64 i = 0; i < rows; ++i)
                    for (qint64 k = 0; k < cols; ++k) {
                        const int rr = static_cast<int>(m_row + i), cc = static_cast<int>(col + k);
                        if (c.kind == CellKind::Number)
                            m_b.setNumber(rr, cc, c.number);
                        else
                            m_b.setText(rr, cc, c.text, c.kind);
                    }
            }
            col += cols;
        }
        m_row += rows;
    }

    SheetBuilder &m_b;
    qint64 m_row = 0;
    qint64 m_cells = 0;
};

} // namespace

SheetData readOds(const ZipArchive &zip, const QString &shownName, const ReadOptions &options)
{
    try {
        if (zip.encrypted() || zip.read(QStringLiteral("META-INF/manifest.xml")).contains("encryption-data"))
            throw SheetError(passwordText(shownName));
        const QByteArray content = zip.read(QStringLiteral("content.xml"));
        if (content.isNull())
            throw Broken{QStringLiteral("content.xml tidak ada dalam paket")};
        SheetBuilder b(options.maxColumns > 0 ? options.maxColumns + 256 : 1024, options.rowsRead);
        QXmlStreamReader r(content);
        bool found = false;
        while (!found && !r.atEnd()) {
            if (r.readNext() == QXmlStreamReader::StartElement && is(r, kTable, "table")) {
                found = true;
                TableReader(b).read(r);
            }
        }
        if (r.hasError())
            throw Broken{QStringLiteral("content.xml: %1 (baris %2)").arg(r.errorString()).arg(r.lineNumber())};
        if (!found)
            throw SheetError(noWorksheetText(shownName));
        return b.finish(options.maxColumns, {}, DateSystem::From1900);
    } catch (const Broken &e) {
        throw SheetError(damagedText(shownName, e.detail));
    } catch (const ZipError &e) {
        throw SheetError(damagedText(shownName, e.detail()));
    }
}

} // namespace sheet
