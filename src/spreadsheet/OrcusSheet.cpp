// xlsx and ods through liborcus: an import factory of our own that keeps the
// cells of the first worksheet and the number formats needed to tell dates
// from numbers, and ignores everything else.
#include "spreadsheet/OrcusSheet.h"

#include "spreadsheet/SheetBuilder.h"

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <QHash>
#include <QXmlStreamReader>
#include <memory>

namespace os = orcus::spreadsheet;
namespace oi = orcus::spreadsheet::iface;

namespace sheet {
namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Shared string table. Every id handed back is an index into items, and the builder reads items
// directly (see setSharedStrings in readWithOrcus).
class Strings : public oi::import_shared_strings {
public:
    std::vector<QString> items;
    QHash<QString, size_t> index;
    QString segments;

    // append always adds a new entry, even for a repeated text; add reuses the index of an equal
    // text instead.
    size_t append(std::string_view s) override
    {
        items.push_back(qs(s));
        return items.size() - 1;
    }
    size_t add(std::string_view s) override
    {
        const QString t = qs(s);
        auto it = index.constFind(t);
        if (it != index.constEnd())
            return *it;
        items.push_back(t);
        index.insert(t, items.size() - 1);
        return items.size() - 1;
    }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(os::color_elem_t, os::color_elem_t, os::color_elem_t, os::color_elem_t) override {}
    // A rich-text string arrives as segments whose formatting is dropped; commit_segments stores
    // their joined text and clears the buffer for the next string.
    void append_segment(std::string_view s) override { segments += qs(s); }
    size_t commit_segments() override
    {
        items.push_back(segments);
        segments.clear();
        return items.size() - 1;
    }
    // An id outside the table reads as an empty text instead of failing.
    const QString &at(size_t i) const
    {
        static const QString empty;
        return i < items.size() ? items[i] : empty;
    }
};

// Only the number formats and the cell formats that point at them.
class Styles : public oi::import_styles {
public:
    QHash<size_t, QString> codes;        // number format id -> code
    size_t fmtId = 0;
    QString fmtCode;
    // Position in this vector equals the cell format's index, because every commit_cell_xf pushes
    // exactly one entry.
    std::vector<size_t> xfNumFmt;        // cell format index -> number format id
    size_t curNumFmt = 0;

    // Asked per cell format index while the builder finishes, to decide whether a number is a
    // date.
    bool isDate(unsigned xf) const { return xfIsDate(codes, xfNumFmt, xf); }

    void set_number_format_count(size_t) override {}
    void set_number_format_identifier(size_t id) override { fmtId = id; }
    void set_number_format_code(std::string_view s) override { fmtCode = qs(s); }
    // The id and code are buffered by the two setters and stored here; the code is cleared so it
    // cannot carry over.
    size_t commit_number_format() override
    {
        codes.insert(fmtId, fmtCode);
        fmtCode.clear();
        return fmtId;
    }
    void set_xf_number_format(size_t index) override { curNumFmt = index; }
    // Resetting curNumFmt gives a format that sets no number format id 0 instead of the previous
    // one's id.
    size_t commit_cell_xf() override
    {
        xfNumFmt.push_back(curNumFmt);
        curNumFmt = 0;
        return xfNumFmt.size() - 1;
    }
    // Cell style formats and differential formats are not stored, but they must reset curNumFmt so
    // their number format does not leak into the next cell format.
    size_t commit_cell_style_xf() override { curNumFmt = 0; return 0; }
    size_t commit_dxf() override { curNumFmt = 0; return 0; }

    void set_font_count(size_t) override {}
    void set_font_bold(bool) override {}
    void set_font_italic(bool) override {}
    void set_font_name(std::string_view) override {}
    void set_font_size(double) override {}
    void set_font_underline(os::underline_t) override {}
    void set_font_underline_width(os::underline_width_t) override {}
    void set_font_underline_mode(os::underline_mode_t) override {}
    void set_font_underline_type(os::underline_type_t) override {}
    void set_font_underline_color(os::color_elem_t, os::color_elem_t, os::color_elem_t, os::color_elem_t) override {}
    void set_font_color(os::color_elem_t, os::color_elem_t, os::color_elem_t, os::color_elem_t) override {}
    void set_strikethrough_style(os::strikethrough_style_t) override {}
    void set_strikethrough_type(os::strikethrough_type_t) override {}
    void set_strikethrough_width(os::strikethrough_width_t) override {}
    void set_strikethrough_text(os::strikethrough_text_t) override {}
    size_t commit_font() override { return 0; }
    void set_fill_count(size_t) override {}
    void set_fill_pattern_type(os::fill_pattern_t) override {}
    void set_fill_fg_color(os::color_elem_t, os::color_elem_t, os::color_elem_t, os::color_elem_t) override {}
    void set_fill_bg_color(os::color_elem_t, os::color_elem_t, os::color_elem_t, os::color_elem_t) override {}
    size_t commit_fill() override { return 0; }
    void set_border_count(size_t) override {}
    void set_border_style(os::border_direction_t, os::border_style_t) override {}
    void set_border_color(os::border_direction_t, os::color_elem_t, os::color_elem_t, os::color_elem_t,
                          os::color_elem_t) override {}
    void set_border_width(os::border_direction_t, double, orcus::length_unit_t) override {}
    size_t commit_border() override { return 0; }
    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    size_t commit_cell_protection() override { return 0; }
    void set_cell_xf_count(size_t) override {}
    void set_cell_style_xf_count(size_t) override {}
    void set_dxf_count(size_t) override {}
    void set_xf_font(size_t) override {}
    void set_xf_fill(size_t) override {}
    void set_xf_border(size_t) override {}
    void set_xf_protection(size_t) override {}
    void set_xf_style_xf(size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(os::hor_alignment_t) override {}
    void set_xf_vertical_alignment(os::ver_alignment_t) override {}
    void set_cell_style_count(size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(size_t) override {}
    void set_cell_style_builtin(size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    size_t commit_cell_style() override { return 0; }
};

class Settings : public oi::import_global_settings {
public:
    // The default origin 1899-12-30 is what finish receives when the workbook sets none.
    int year = 1899, month = 12, day = 30;
    os::formula_grammar_t grammar = os::formula_grammar_t::xlsx;
    void set_origin_date(int y, int m, int d) override { year = y; month = m; day = d; }
    void set_default_formula_grammar(os::formula_grammar_t g) override { grammar = g; }
    os::formula_grammar_t get_default_formula_grammar() const override { return grammar; }
    void set_character_set(orcus::character_set_t) override {}
};

// A1-style references ("B7", "$B$7", "A1:C9"), as the xlsx reader resolves
// the cell positions of a sheet.
class References : public oi::import_reference_resolver {
public:
    // Letters count in base 26 with A=1, since a[i]&0x1f maps both 'A' and 'a' to 1. For "$AB$12",
    // col = 1*26+2 = 28 and row = 12, giving zero-based column 27 and row 11. Trailing characters
    // or a missing letter or number throw.
    os::src_address_t resolve_address(std::string_view a) override
    {
        os::src_address_t r{0, 0, 0};
        size_t i = 0;
        long col = 0, row = 0;
        while (i < a.size() && a[i] == '$')
            ++i;
        while (i < a.size() && ((a[i] >= 'A' && a[i] <= 'Z') || (a[i] >= 'a' && a[i] <= 'z'))) {
            col = col * 26 + ((a[i] & 0x1f));
            ++i;
        }
        while (i < a.size() && a[i] == '$')
            ++i;
        while (i < a.size() && a[i] >= '0' && a[i] <= '9') {
            row = row * 10 + (a[i] - '0');
            ++i;
        }
        if (i != a.size() || col == 0 || row == 0)
            throw std::invalid_argument("invalid cell reference");
        r.row = static_cast<os::row_t>(row - 1);
        r.column = static_cast<os::col_t>(col - 1);
        return r;
    }
    // A reference without a colon becomes a one-cell range.
    os::src_range_t resolve_range(std::string_view range) override
    {
        const size_t colon = range.find(':');
        if (colon == std::string_view::npos) {
            const os::src_address_t a = resolve_address(range);
            return {a, a};
        }
        return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};

// A formula cell counts with its last calculated result.
class Formula : public oi::import_formula {
public:
    SheetBuilder *b = nullptr;
    const Strings *strings = nullptr;
    int row = 0, col = 0;
    enum { None, Num, Str, Bool } kind = None;
    double num = 0;
    QString str;

    // Each formula cell starts with no result, so a result left over from the previous formula is
    // not reused.
    void set_position(os::row_t r, os::col_t c) override { row = r; col = c; kind = None; }
    void set_formula(os::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view v) override { kind = Str; str = qs(v); }
    void set_result_value(double v) override { kind = Num; num = v; }
    void set_result_bool(bool v) override { kind = Bool; num = v ? 1 : 0; }
    void set_result_empty() override { kind = None; }
    // Sheets other than the first have no builder, so nothing is written. A formula without a
    // cached result clears its cell. The state is reset afterwards.
    void commit() override
    {
        if (!b)
            return;
        switch (kind) {
        case Num: b->setNumber(row, col, num); break;
        case Str: b->setText(row, col, str, CellKind::Text); break;
        case Bool: b->setText(row, col, num != 0 ? QStringLiteral("True") : QStringLiteral("False"), CellKind::Bool); break;
        case None: b->clear(row, col); break;
        }
        kind = None;
        str.clear();
    }
};

class Sheet : public oi::import_sheet {
public:
    Sheet(SheetBuilder *b, const Strings *s) : m_b(b), m_s(s)
    {
        m_formula.b = b;
        m_formula.strings = s;
    }
    // Only the first sheet offers a formula handler.
    oi::import_formula *get_formula() override { return m_b ? &m_formula : nullptr; }
    void set_auto(os::row_t r, os::col_t c, std::string_view s) override
    {
        if (!m_b)
            return;
        bool ok = false;
        // A text that reads entirely as a number is stored as a number; anything else stays as
        // text.
        const double v = qs(s).toDouble(&ok);
        if (ok)
            m_b->setNumber(r, c, v);
        else
            m_b->setText(r, c, qs(s), CellKind::Text);
    }
    void set_string(os::row_t r, os::col_t c, os::string_id_t id) override
    {
        // Only the string id is stored; the builder resolves it against the shared table.
        if (m_b)
            m_b->setShared(r, c, static_cast<uint32_t>(id));
    }
    void set_value(os::row_t r, os::col_t c, double v) override
    {
        if (m_b)
            m_b->setNumber(r, c, v);
    }
    void set_bool(os::row_t r, os::col_t c, bool v) override
    {
        if (m_b)
            m_b->setText(r, c, v ? QStringLiteral("True") : QStringLiteral("False"), CellKind::Bool);
    }
    void set_date_time(os::row_t r, os::col_t c, int y, int mo, int d, int h, int mi, double s) override
    {
        if (m_b)
            m_b->setText(r, c, dateTimeText(y, mo, d, h, mi, s), CellKind::Date);
    }
    void set_format(os::row_t r, os::col_t c, size_t xf) override
    {
        // The cell format index is recorded so finish can ask Styles whether the cell holds a
        // date.
        if (m_b)
            m_b->setFormat(r, c, static_cast<unsigned>(xf));
    }
    // Range formats and fill-down are ignored; only per-cell formats matter for dates.
    void set_format(os::row_t, os::col_t, os::row_t, os::col_t, size_t) override {}
    void fill_down_cells(os::row_t, os::col_t, os::row_t) override {}
    // Reports the full xlsx grid of 1048576 rows and 16384 columns.
    os::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

private:
    SheetBuilder *m_b;
    const Strings *m_s;
    Formula m_formula;
};

// Keeps the first sheet; every later sheet is read into nothing.
class Factory : public oi::import_factory {
public:
    explicit Factory(SheetBuilder &b) : m_b(b) {}
    oi::import_global_settings *get_global_settings() override { return &settings; }
    oi::import_shared_strings *get_shared_strings() override { return &strings; }
    oi::import_styles *get_styles() override { return &styles; }
    oi::import_reference_resolver *get_reference_resolver(os::formula_ref_context_t) override { return &references; }
    oi::import_sheet *append_sheet(os::sheet_t, std::string_view name) override
    {
        // Only the first appended sheet gets the builder; later sheets get null, so their setters
        // do nothing. Every sheet is still kept so lookups by name or index find it.
        m_sheets.push_back(std::make_unique<Sheet>(m_sheets.empty() ? &m_b : nullptr, &strings));
        m_names.push_back(std::string(name));
        return m_sheets.back().get();
    }
    oi::import_sheet *get_sheet(std::string_view name) override
    {
        for (size_t i = 0; i < m_names.size(); ++i)
            if (m_names[i] == name)
                return m_sheets[i].get();
        return nullptr;
    }
    oi::import_sheet *get_sheet(os::sheet_t index) override
    {
        return index >= 0 && static_cast<size_t>(index) < m_sheets.size() ? m_sheets[static_cast<size_t>(index)].get() : nullptr;
    }
    void finalize() override {}

    // Becomes true as soon as the library appends any sheet, even an empty one.
    bool hasSheet() const { return !m_sheets.empty(); }
    Settings settings;
    Strings strings;
    Styles styles;
    References references;

private:
    SheetBuilder &m_b;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    std::vector<std::string> m_names;
};

// Cells that keep their text in the cell itself (t="inlineStr", as some
// programs write them): the xlsx reader of the library skips them, so they
// are read here from the first worksheet's XML.
void readInlineStrings(std::string_view bytes, SheetBuilder &b, References &refs)
{
    // The workbook bytes are opened again as a zip archive, independently of the library's own
    // read.
    orcus::zip_archive_stream_blob blob(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    orcus::zip_archive zip(&blob);
    zip.load();
    const QByteArray path = firstSheetPath(zip);
    if (path.isEmpty())
        return;
    const QByteArray xml = zipEntry(zip, path.constData());
    if (!xml.contains("inlineStr"))
        return;
    QXmlStreamReader x(xml);
    // A row without r counts on from the previous row, and a cell without r takes the next column;
    // both start at -1 so the first ones land on 0.
    int row = -1, col = -1;
    bool inlineCell = false, inPhonetic = false;
    QString text;
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement:
            if (x.name() == QLatin1String("row")) {
                const auto r = x.attributes().value(QLatin1String("r"));
                // The r attribute of a row is one-based and is converted here.
                row = r.isEmpty() ? row + 1 : r.toInt() - 1;
                col = -1;
            } else if (x.name() == QLatin1String("c")) {
                const auto r = x.attributes().value(QLatin1String("r"));
                if (r.isEmpty()) {
                    ++col;
                } else {
                    // Throws std::invalid_argument for a malformed reference, through References.
                    const os::src_address_t a = refs.resolve_address(r.toUtf8().toStdString());
                    row = a.row;
                    col = a.column;
                }
                inlineCell = x.attributes().value(QLatin1String("t")) == QLatin1String("inlineStr");
                text.clear();
            } else if (x.name() == QLatin1String("rPh")) {
                // Phonetic runs hold t elements of their own, which must not be added to the
                // cell's text.
                inPhonetic = true;
            } else if (inlineCell && !inPhonetic && x.name() == QLatin1String("t")) {
                // readElementText consumes the element up to its end tag, so the t end tag never
                // reaches the EndElement case; the texts of several runs are joined.
                text += x.readElementText();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (x.name() == QLatin1String("rPh"))
                inPhonetic = false;
            else if (x.name() == QLatin1String("c") && inlineCell) {
                // Written when the cell closes, even when its text is empty.
                b.setText(row, col, text, CellKind::Text);
                inlineCell = false;
            }
            break;
        default: break;
        }
    }
    // XML errors leave as std::runtime_error carrying the reader's message.
    if (x.hasError())
        throw std::runtime_error(x.errorString().toStdString());
}

} // namespace

QByteArray zipEntry(orcus::zip_archive &zip, const char *name)
{
    std::vector<unsigned char> out;
    // A missing or unreadable entry gives a null array, which callers treat as absent.
    if (!zip.read_file_entry(name, out))
        return {};
    // the library ends the entry with a terminating zero
    while (!out.empty() && out.back() == 0)
        out.pop_back();
    // Any genuine trailing zero bytes are stripped along with the terminator.
    return QByteArray(reinterpret_cast<const char *>(out.data()), static_cast<qsizetype>(out.size()));
}

// The path in the archive of the workbook's first worksheet.
QByteArray firstSheetPath(orcus::zip_archive &zip)
{
    QString rid;
    QXmlStreamReader wb(zipEntry(zip, "xl/workbook.xml"));
    while (!wb.atEnd() && rid.isEmpty()) {
        // Only the first sheet element is used; its attribute is matched by local name "id" in any
        // namespace.
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute &a : wb.attributes())
                if (a.name() == QLatin1String("id"))
                    rid = a.value().toString();
    }
    QXmlStreamReader rels(zipEntry(zip, "xl/_rels/workbook.xml.rels"));
    while (!rels.atEnd()) {
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship")
            && rels.attributes().value(QLatin1String("Id")) == rid) {
            const QString target = rels.attributes().value(QLatin1String("Target")).toString();
            // A relative Target is resolved against xl/, so "worksheets/sheet1.xml" becomes
            // "xl/worksheets/sheet1.xml"; an absolute one only loses its leading slash.
            return (target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target).toUtf8();
        }
    }
    // Empty when no relationship matches, and readInlineStrings then does nothing.
    return {};
}

bool xfIsDate(const QHash<size_t, QString> &codes, const std::vector<size_t> &xfNumFmt, unsigned xf)
{
    // A format index outside the table is never a date.
    if (xf >= xfNumFmt.size())
        return false;
    const size_t id = xfNumFmt[xf];
    auto it = codes.constFind(id);
    // A code declared in the file takes precedence; otherwise the id is tested as a built-in date
    // format.
    if (it != codes.constEnd())
        return isDateFormatCode(*it);
    return isBuiltinDateFormat(static_cast<int>(id));
}

SheetData readOrcus(OrcusFormat format, std::string_view bytes, const ReadOptions &options, bool &hadSheet)
{
    if (format == OrcusFormat::Xlsx) {
        SheetData fast;
        // For xlsx the quicker scanXlsx is tried first; only when it returns false is the workbook
        // read through the library.
        if (scanXlsx(bytes, options, fast)) {
            hadSheet = true;
            return fast;
        }
    }
    return readWithOrcus(format, bytes, options, hadSheet);
}

SheetData readWithOrcus(OrcusFormat format, std::string_view bytes, const ReadOptions &options, bool &hadSheet)
{
    SheetBuilder b(options.maxColumns > 0 ? options.maxColumns + 256 : 1024, options.rowsRead);
    Factory f(b);
    // The builder keeps a pointer to the strings vector, which must stay alive until finish; f
    // lives until the end of this function.
    b.setSharedStrings(&f.strings.items);
    if (format == OrcusFormat::Xlsx) {
        orcus::orcus_xlsx app(&f);
        app.read_stream(bytes);
        // Inline-string cells are written after the library's pass, at their own positions.
        readInlineStrings(bytes, b, f.references);
    } else {
        orcus::orcus_ods app(&f);
        app.read_stream(bytes);
    }
    // Reports whether the library appended any sheet, so the caller can tell a workbook with no
    // sheet from an empty one.
    hadSheet = f.hasSheet();
    // finish takes the date test for cell formats and the workbook's origin date, 1899-12-30
    // unless the file sets another.
    return b.finish(options.maxColumns, [&](unsigned xf) { return f.styles.isDate(xf); }, f.settings.year,
                    f.settings.month, f.settings.day);
}

} // namespace sheet
