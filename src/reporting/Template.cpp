#include "reporting/Template.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace reporting {

// ---------------------------------------------------------------- Expr

Expr::Expr(const QString &source) : m_source(source)
{
    QString literal;
    int i = 0;
    while (i < source.size()) {
        const QChar c = source[i];
        const int close = c == QLatin1Char('{') ? source.indexOf(QLatin1Char('}'), i + 1) : -1;
        if (close < 0) {
            literal += c;
            ++i;
            continue;
        }
        const QString name = source.mid(i + 1, close - i - 1).trimmed();
        Segment s;
        s.literal = literal;
        literal.clear();
        if (name == QLatin1String("#row"))
            s.special = Row;
        else if (name == QLatin1String("#page"))
            s.special = Page;
        else if (name == QLatin1String("#pages"))
            s.special = Pages;
        else if (name == QLatin1String("#kota"))
            s.special = City;
        else
            s.field = name;
        m_segments.push_back(s);
        i = close + 1;
    }
    if (!literal.isEmpty() || m_segments.empty())
        m_segments.push_back(Segment{literal, QString(), None});
}

QString Expr::singleField() const
{
    if (m_segments.size() == 1 && m_segments[0].literal.isEmpty())
        return m_segments[0].field;
    return {};
}

QStringList Expr::fields() const
{
    QStringList out;
    for (const Segment &s : m_segments)
        if (!s.field.isEmpty())
            out << s.field;
    return out;
}

Format Column::formatOf(int line) const
{
    if (formats.empty())
        return Format::Text;
    return formats[static_cast<size_t>(std::min<int>(line, static_cast<int>(formats.size()) - 1))];
}

QStringList Template::fields(const QString &dataset) const
{
    QSet<QString> seen;
    QStringList out;
    auto add = [&](const Expr &e) {
        for (const QString &f : e.fields())
            if (!seen.contains(f)) {
                seen.insert(f);
                out << f;
            }
    };
    const bool main = dataset == this->dataset;
    if (main) {
        for (const Label &l : labels)
            add(l.value);
        add(footer);
        for (const Expr &e : signatureLeft)
            add(e);
        for (const Expr &e : signatureRight)
            add(e);
    }
    for (const Section &s : sections) {
        if (s.dataset != dataset)
            continue;
        if (!s.groupBy.isEmpty() && !seen.contains(s.groupBy)) {
            seen.insert(s.groupBy);
            out << s.groupBy;
        }
        for (const Column &c : s.columns)
            for (const Expr &e : c.lines)
                add(e);
        for (const auto &row : s.fixedRows)
            for (const Expr &e : row)
                add(e);
    }
    return out;
}

// ---------------------------------------------------------------- reading

namespace {

struct ParseError {
    QString text;
};

[[noreturn]] void fail(const QString &where, const QString &what)
{
    throw ParseError{where.isEmpty() ? what : where + QStringLiteral(": ") + what};
}

// Refuses keys the format does not know, so that a typing error in a
// template is reported instead of silently ignored. "note" is a free remark.
void checkKeys(const QJsonObject &o, std::initializer_list<const char *> allowed, const QString &where)
{
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool ok = it.key() == QLatin1String("note");
        for (const char *a : allowed)
            ok = ok || it.key() == QLatin1String(a);
        if (!ok)
            fail(where, QStringLiteral("kunci \"%1\" tidak dikenal").arg(it.key()));
    }
}

QString text(const QJsonObject &o, const char *key, const QString &where, const QString &dflt = QString())
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return dflt;
    if (!v.isString())
        fail(where, QStringLiteral("\"%1\" harus berupa teks").arg(QLatin1String(key)));
    return v.toString();
}

double number(const QJsonObject &o, const char *key, const QString &where, double dflt)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return dflt;
    if (!v.isDouble() || v.toDouble() <= 0)
        fail(where, QStringLiteral("\"%1\" harus berupa angka lebih dari 0").arg(QLatin1String(key)));
    return v.toDouble();
}

bool flag(const QJsonObject &o, const char *key, const QString &where, bool dflt)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return dflt;
    if (!v.isBool())
        fail(where, QStringLiteral("\"%1\" harus true atau false").arg(QLatin1String(key)));
    return v.toBool();
}

// a text or a list of texts
QStringList texts(const QJsonObject &o, const char *key, const QString &where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return {};
    if (v.isString())
        return {v.toString()};
    if (!v.isArray())
        fail(where, QStringLiteral("\"%1\" harus berupa teks atau daftar teks").arg(QLatin1String(key)));
    QStringList out;
    for (const QJsonValue &e : v.toArray()) {
        if (!e.isString())
            fail(where, QStringLiteral("\"%1\" harus berisi teks saja").arg(QLatin1String(key)));
        out << e.toString();
    }
    return out;
}

std::vector<Expr> exprs(const QStringList &list)
{
    std::vector<Expr> out;
    for (const QString &s : list)
        out.emplace_back(s);
    return out;
}

PageSpec pageSpec(const QJsonObject &o, const QString &where, const PageSpec &dflt)
{
    checkKeys(o, {"width", "height", "margin"}, where);
    PageSpec p;
    p.widthMm = number(o, "width", where, dflt.widthMm);
    p.heightMm = number(o, "height", where, dflt.heightMm);
    p.marginMm = number(o, "margin", where, dflt.marginMm);
    if (2 * p.marginMm >= std::min(p.widthMm, p.heightMm))
        fail(where, QStringLiteral("margin terlalu besar untuk ukuran kertas"));
    return p;
}

int alignment(const QString &name, Format f, const QString &where)
{
    if (name.isEmpty())
        return f == Format::Number ? 0x2 /*AlignRight*/ : 0x1 /*AlignLeft*/;
    if (name == QLatin1String("left"))
        return 0x1;
    if (name == QLatin1String("right"))
        return 0x2;
    if (name == QLatin1String("center"))
        return 0x4;
    fail(where, QStringLiteral("\"align\" harus left, center atau right"));
}

Format formatCode(const QString &code, const QString &where)
{
    if (code == QLatin1String("N"))
        return Format::Number;
    if (code == QLatin1String("T"))
        return Format::Text;
    fail(where, QStringLiteral("format \"%1\" tidak dikenal (N atau T)").arg(code));
}

// Reads a column or a group of columns; appends leaves to s.columns and
// header cells to s.header; returns the depth below this node (1 for a leaf).
int readColumn(const QJsonValue &v, Section &s, int level, const QString &where)
{
    if (!v.isObject())
        fail(where, QStringLiteral("kolom harus berupa objek"));
    const QJsonObject o = v.toObject();
    HeaderCell cell;
    cell.text = text(o, "header", where);
    cell.level = level;
    cell.firstColumn = static_cast<int>(s.columns.size());
    if (o.contains(QLatin1String("columns"))) {
        checkKeys(o, {"header", "columns"}, where);
        const QJsonArray children = o.value(QLatin1String("columns")).toArray();
        if (children.isEmpty())
            fail(where, QStringLiteral("kelompok kolom tanpa kolom"));
        int depth = 0;
        for (int i = 0; i < children.size(); ++i)
            depth = std::max(depth, readColumn(children[i], s, level + 1,
                                               where + QStringLiteral(".columns[%1]").arg(i)));
        cell.lastColumn = static_cast<int>(s.columns.size()) - 1;
        s.header.push_back(cell);
        return depth + 1;
    }
    checkKeys(o, {"header", "number", "width", "value", "lines", "format", "align", "total"}, where);
    Column c;
    c.header = cell.text;
    c.number = text(o, "number", where);
    c.width = number(o, "width", where, 10);
    QStringList lines = texts(o, "lines", where);
    if (o.contains(QLatin1String("value"))) {
        if (!lines.isEmpty())
            fail(where, QStringLiteral("pakai \"value\" atau \"lines\", bukan keduanya"));
        lines = QStringList{text(o, "value", where)};
    }
    c.lines = exprs(lines);
    for (const QString &f : texts(o, "format", where))
        c.formats.push_back(formatCode(f, where));
    c.align = alignment(text(o, "align", where), c.formatOf(0), where);
    c.total = flag(o, "total", where, false);
    s.columns.push_back(c);
    cell.lastColumn = cell.firstColumn;
    cell.leaf = true;
    s.header.push_back(cell);
    return 1;
}

Section readSection(const QJsonObject &o, const Template &t, const PageSpec &page, const QString &where)
{
    checkKeys(o, {"name", "dataset", "title", "page", "groupBy", "groupTotals", "summary", "signatures",
                  "columnNumbers", "width", "columns", "rows"}, where);
    Section s;
    s.name = text(o, "name", where);
    s.dataset = text(o, "dataset", where, t.dataset);
    if (s.dataset.isEmpty())
        fail(where, QStringLiteral("\"dataset\" belum ditentukan"));
    s.title = texts(o, "title", where);
    s.page = o.contains(QLatin1String("page"))
        ? pageSpec(o.value(QLatin1String("page")).toObject(), where + QStringLiteral(".page"), page)
        : page;
    s.groupBy = text(o, "groupBy", where);
    s.groupTotals = flag(o, "groupTotals", where, false);
    s.summary = flag(o, "summary", where, false);
    s.signatures = flag(o, "signatures", where, false);
    s.numbers = flag(o, "columnNumbers", where, true);
    s.widthMm = number(o, "width", where, 0);
    const QJsonArray columns = o.value(QLatin1String("columns")).toArray();
    if (columns.isEmpty())
        fail(where, QStringLiteral("tabel tanpa kolom"));
    int depth = 0;
    for (int i = 0; i < columns.size(); ++i)
        depth = std::max(depth, readColumn(columns[i], s, 0, where + QStringLiteral(".columns[%1]").arg(i)));
    s.headerDepth = depth;
    if (o.contains(QLatin1String("rows"))) {
        const QJsonArray rows = o.value(QLatin1String("rows")).toArray();
        for (int r = 0; r < rows.size(); ++r) {
            const QString rw = where + QStringLiteral(".rows[%1]").arg(r);
            QJsonObject holder;
            holder.insert(QStringLiteral("row"), rows[r]);
            const QStringList cells = texts(holder, "row", rw);
            if (cells.size() != static_cast<int>(s.columns.size()))
                fail(rw, QStringLiteral("jumlah sel %1, jumlah kolom %2").arg(cells.size()).arg(s.columns.size()));
            s.fixedRows.push_back(exprs(cells));
        }
    }
    if ((s.groupTotals || s.summary)
        && std::none_of(s.columns.begin(), s.columns.end(), [](const Column &c) { return c.total; }))
        fail(where, QStringLiteral("jumlah diminta tetapi tidak ada kolom dengan \"total\": true"));
    return s;
}

void readTemplate(const QJsonObject &o, Template &t)
{
    checkKeys(o, {"format", "title", "dataset", "font", "thousandsSeparator", "page", "labelWidth",
                  "labels", "footer", "signatures", "sections"}, QString());
    if (text(o, "format", QString()) != QLatin1String("tpp-report/1"))
        fail(QString(), QStringLiteral("\"format\" harus \"tpp-report/1\""));
    t.title = text(o, "title", QString());
    t.dataset = text(o, "dataset", QString());
    if (o.contains(QLatin1String("font"))) {
        const QJsonObject f = o.value(QLatin1String("font")).toObject();
        checkKeys(f, {"family", "size", "titleSize"}, QStringLiteral("font"));
        t.fontFamily = text(f, "family", QStringLiteral("font"), t.fontFamily);
        t.fontSize = number(f, "size", QStringLiteral("font"), t.fontSize);
        t.titleFontSize = number(f, "titleSize", QStringLiteral("font"), t.titleFontSize);
    }
    t.grouping = text(o, "thousandsSeparator", QString(), t.grouping);
    const PageSpec page = pageSpec(o.value(QLatin1String("page")).toObject(), QStringLiteral("page"), PageSpec());
    t.labelWidthMm = number(o, "labelWidth", QString(), t.labelWidthMm);
    const QJsonArray labels = o.value(QLatin1String("labels")).toArray();
    for (int i = 0; i < labels.size(); ++i) {
        const QString w = QStringLiteral("labels[%1]").arg(i);
        const QJsonObject l = labels[i].toObject();
        checkKeys(l, {"caption", "value"}, w);
        t.labels.push_back(Label{text(l, "caption", w), Expr(text(l, "value", w))});
    }
    t.footer = Expr(text(o, "footer", QString()));
    if (o.contains(QLatin1String("signatures"))) {
        const QJsonObject s = o.value(QLatin1String("signatures")).toObject();
        checkKeys(s, {"left", "right"}, QStringLiteral("signatures"));
        t.signatureLeft = exprs(texts(s, "left", QStringLiteral("signatures")));
        t.signatureRight = exprs(texts(s, "right", QStringLiteral("signatures")));
    }
    const QJsonArray sections = o.value(QLatin1String("sections")).toArray();
    if (sections.isEmpty())
        fail(QString(), QStringLiteral("template tidak berisi tabel (\"sections\")"));
    for (int i = 0; i < sections.size(); ++i)
        t.sections.push_back(readSection(sections[i].toObject(), t, page, QStringLiteral("sections[%1]").arg(i)));
}

} // namespace

bool parseTemplate(const QByteArray &json, Template *out, QString *error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (doc.isNull() || !doc.isObject()) {
        // line number of the offset, for the person editing the file
        const int line = static_cast<int>(json.left(pe.offset).count('\n')) + 1;
        if (error)
            *error = QStringLiteral("format JSON salah pada baris %1: %2").arg(line).arg(pe.errorString());
        return false;
    }
    Template t;
    try {
        readTemplate(doc.object(), t);
    } catch (const ParseError &e) {
        if (error)
            *error = e.text;
        return false;
    }
    *out = std::move(t);
    return true;
}

bool loadTemplate(const QString &path, Template *out, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("File template laporan tidak dapat dibuka: ") + path;
        return false;
    }
    QString detail;
    if (!parseTemplate(f.readAll(), out, &detail)) {
        if (error)
            *error = QStringLiteral("File template laporan tidak valid: ") + path + QStringLiteral("\r") + detail;
        return false;
    }
    return true;
}

} // namespace reporting
