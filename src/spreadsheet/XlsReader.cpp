// Legacy xls workbooks: the BIFF8 records (Excel 97 to 2003, and BIFF5/7 of
// Excel 5 and 95) of the workbook stream of the compound file. Read are the
// shared strings (SST with its CONTINUE records), the cell formats and number
// formats (to tell dates), the date system, and of the first worksheet its
// cell records: LABELSST, LABEL, RSTRING, NUMBER, RK, MULRK, BOOLERR, and
// FORMULA with its last calculated result (a text result in the STRING
// record after it).
#include "spreadsheet/Compound.h"
#include "spreadsheet/Readers.h"
#include "spreadsheet/SheetBuilder.h"
#include "spreadsheet/Zip.h"

#include <QHash>

#include <cstring>

namespace sheet {
namespace {

quint16 u16(const char *p) { return static_cast<quint16>(static_cast<quint8>(p[0]) | static_cast<quint8>(p[1]) << 8); }
quint32 u32(const char *p) { return u16(p) | static_cast<quint32>(u16(p + 2)) << 16; }
double f64(const char *p)
{
    quint64 u = u32(p) | static_cast<quint64>(u32(p + 4)) << 32;
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

// Thrown with a detail for the damaged-file message.
struct Broken {
    QString detail;
};

enum Rec : quint16 {
    BOF = 0x0809, EOF_ = 0x000A, CONTINUE = 0x003C, FILEPASS = 0x002F, CODEPAGE = 0x0042, DATEMODE = 0x0022,
    FORMAT = 0x041E, XF = 0x00E0, SST = 0x00FC, BOUNDSHEET = 0x0085, LABELSST = 0x00FD, LABEL = 0x0204,
    RSTRING = 0x00D6, NUMBER = 0x0203, RK = 0x027E, MULRK = 0x00BD, FORMULA = 0x0006, STRING = 0x0207, BOOLERR = 0x0205,
};

struct Record {
    quint16 type = 0;
    const char *data = nullptr;
    quint16 size = 0;
    size_t at = 0;   // offset in the stream
};

// The records of the stream from an offset on.
class Records {
public:
    Records(const QByteArray &s, size_t from) : m_s(s), m_pos(from) {}
    bool next(Record &r)
    {
        const size_t n = static_cast<size_t>(m_s.size());
        if (m_pos + 4 > n)
            return false;
        r.at = m_pos;
        r.type = u16(m_s.constData() + m_pos);
        r.size = u16(m_s.constData() + m_pos + 2);
        if (m_pos + 4 + r.size > n)
            throw Broken{QStringLiteral("catatan BIFF terpotong pada posisi %1").arg(m_pos)};
        r.data = m_s.constData() + m_pos + 4;
        m_pos += 4 + r.size;
        return true;
    }
    // The CONTINUE records right after the current one.
    bool peekContinue(Record &r)
    {
        const size_t n = static_cast<size_t>(m_s.size());
        if (m_pos + 4 > n || u16(m_s.constData() + m_pos) != CONTINUE)
            return false;
        return next(r);
    }

private:
    const QByteArray &m_s;
    size_t m_pos;
};

// A record's body and its CONTINUE records read as one: a string's characters
// may go on in the next piece, which then starts with a fresh option byte.
class Pieces {
public:
    void add(const char *p, size_t n) { m_parts.push_back({p, n}); }
    bool atEnd()
    {
        settle();
        return m_part >= m_parts.size();
    }
    quint8 byte()
    {
        settle();
        if (m_part >= m_parts.size())
            throw Broken{QStringLiteral("teks dalam catatan BIFF terpotong")};
        return static_cast<quint8>(m_parts[m_part].first[m_pos++]);
    }
    quint16 word() { const quint16 lo = byte(); return static_cast<quint16>(lo | byte() << 8); }
    quint32 dword() { const quint32 lo = word(); return lo | static_cast<quint32>(word()) << 16; }
    void skip(size_t n)
    {
        while (n > 0) {
            settle();
            if (m_part >= m_parts.size())
                throw Broken{QStringLiteral("teks dalam catatan BIFF terpotong")};
            const size_t take = std::min(n, m_parts[m_part].second - m_pos);
            m_pos += take;
            n -= take;
        }
    }
    // cch characters, 16-bit or 8-bit (the low bytes of UTF-16) as the
    // option byte says, carried on across pieces.
    QString chars(int cch, bool wide)
    {
        QString s;
        s.reserve(cch);
        while (s.size() < cch) {
            if (m_part < m_parts.size() && m_pos >= m_parts[m_part].second) {
                ++m_part;
                m_pos = 0;
                if (m_part >= m_parts.size())
                    break;
                wide = byte() & 1;
                continue;
            }
            if (m_part >= m_parts.size())
                break;
            if (wide)
                s += QChar(word());
            else
                s += QChar(byte());
        }
        if (s.size() < cch)
            throw Broken{QStringLiteral("teks dalam catatan BIFF terpotong")};
        return s;
    }
    // An XLUnicodeRichExtendedString (the shared strings, BIFF8 cell texts).
    QString unicodeString(bool wideLength = true)
    {
        const int cch = wideLength ? word() : byte();
        const quint8 flags = byte();
        const int runs = (flags & 0x08) ? word() : 0;
        const quint32 ext = (flags & 0x04) ? dword() : 0;
        QString s = chars(cch, flags & 1);
        skip(static_cast<size_t>(runs) * 4);
        skip(ext);
        return s;
    }

private:
    void settle()
    {
        while (m_part < m_parts.size() && m_pos >= m_parts[m_part].second) {
            ++m_part;
            m_pos = 0;
        }
    }
    std::vector<std::pair<const char *, size_t>> m_parts;
    size_t m_part = 0;
    size_t m_pos = 0;
};

// 8-bit texts of BIFF5/7 in the workbook's code page (Windows-1252, the
// Western code page; others read as Latin-1).
QString codePageText(const char *p, int n, int codePage)
{
    static const char16_t cp1252[32] = {0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                        0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    QString s;
    s.reserve(n);
    for (int i = 0; i < n; ++i) {
        const quint8 c = static_cast<quint8>(p[i]);
        s += (codePage == 1252 && c >= 0x80 && c < 0xA0) ? QChar(cp1252[c - 0x80]) : QChar(c);
    }
    return s;
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    case 0x2B: return QStringLiteral("#GETTING_DATA");
    default: return QStringLiteral("#ERR%1").arg(code);
    }
}

double rkValue(quint32 rk)
{
    double v;
    if (rk & 0x02) {
        v = static_cast<double>(static_cast<qint32>(rk) >> 2);
    } else {
        const quint64 bits = static_cast<quint64>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 0x01) ? v / 100 : v;
}

class Workbook {
public:
    Workbook(const QByteArray &stream, const ReadOptions &o) : m_s(stream), m_o(o) {}

    // The globals; returns the offset of the first worksheet's BOF, or -1.
    qint64 readGlobals(bool &password)
    {
        Records rs(m_s, 0);
        Record r;
        if (!rs.next(r) || r.type != BOF || r.size < 4)
            throw Broken{QStringLiteral("awal buku kerja BIFF tidak ditemukan")};
        const quint16 version = u16(r.data);
        if (version == 0x0600)
            m_biff8 = true;
        else if (version != 0x0500)
            throw Broken{QStringLiteral("versi BIFF %1 tidak dikenal").arg(version, 4, 16, QLatin1Char('0'))};
        qint64 first = -1;
        while (rs.next(r)) {
            switch (r.type) {
            case EOF_: return first;
            case FILEPASS: password = true; return -1;
            case CODEPAGE:
                if (r.size >= 2)
                    m_codePage = u16(r.data);
                break;
            case DATEMODE:
                if (r.size >= 2 && u16(r.data) == 1)
                    m_system = DateSystem::From1904;
                break;
            case FORMAT: {
                if (r.size < 3)
                    break;
                const quint16 id = u16(r.data);
                QString code;
                if (m_biff8) {
                    Pieces p;
                    p.add(r.data + 2, r.size - 2u);
                    Record c;
                    while (rs.peekContinue(c))
                        p.add(c.data, c.size);
                    code = p.unicodeString();
                } else {
                    const int n = std::min<int>(static_cast<quint8>(r.data[2]), r.size - 3);
                    code = codePageText(r.data + 3, n, m_codePage);
                }
                m_formats.insert(id, formatCodeStyle(code));
                break;
            }
            case XF:
                if (r.size >= 4)
                    m_xfFormat.push_back(u16(r.data + 2));
                break;
            case SST: {
                if (r.size < 8)
                    throw Broken{QStringLiteral("daftar teks bersama (SST) rusak")};
                Pieces p;
                p.add(r.data + 8, r.size - 8u);
                Record c;
                while (rs.peekContinue(c))
                    p.add(c.data, c.size);
                const quint32 unique = u32(r.data + 4);
                m_sst.reserve(std::min<quint32>(unique, 1u << 20));
                for (quint32 i = 0; i < unique && !p.atEnd(); ++i)
                    m_sst.push_back(p.unicodeString());
                break;
            }
            case BOUNDSHEET: {
                // the first sheet that is a worksheet (not a chart, macro or module sheet)
                if (r.size >= 6 && first < 0 && static_cast<quint8>(r.data[5]) == 0)
                    first = u32(r.data);
                break;
            }
            default: break;
            }
        }
        return first;
    }

    SheetData readSheet(qint64 at)
    {
        if (at < 0 || at >= m_s.size())
            throw Broken{QStringLiteral("letak lembar kerja pertama di luar file")};
        Records rs(m_s, static_cast<size_t>(at));
        Record r;
        if (!rs.next(r) || r.type != BOF)
            throw Broken{QStringLiteral("awal lembar kerja pertama tidak ditemukan")};
        SheetBuilder b(m_o.maxColumns > 0 ? m_o.maxColumns + 256 : 1024, m_o.rowsRead);
        b.setSharedStrings(&m_sst);
        int depth = 1;
        int pendingRow = -1, pendingCol = -1;   // a formula whose text result follows
        while (depth > 0 && rs.next(r)) {
            if (r.type == BOF) {
                ++depth;   // an embedded chart: its records are not cells
                continue;
            }
            if (r.type == EOF_) {
                --depth;
                continue;
            }
            if (depth != 1)
                continue;
            const bool cell = r.type == LABELSST || r.type == LABEL || r.type == RSTRING || r.type == NUMBER
                              || r.type == RK || r.type == MULRK || r.type == FORMULA || r.type == BOOLERR;
            if (cell && r.size < 6)
                throw Broken{QStringLiteral("catatan sel terpotong pada posisi %1").arg(r.at)};
            const int row = cell ? u16(r.data) : 0, col = cell ? u16(r.data + 2) : 0;
            const unsigned xf = cell ? u16(r.data + 4) : 0;
            if (cell)
                pendingRow = -1;
            switch (r.type) {
            case LABELSST: {
                if (r.size < 10)
                    throw Broken{QStringLiteral("sel %1 terpotong").arg(cellName(row + 1, col + 1))};
                const quint32 i = u32(r.data + 6);
                if (i >= m_sst.size())
                    throw Broken{QStringLiteral("sel %1 merujuk teks bersama ke-%2, padahal hanya ada %3")
                                     .arg(cellName(row + 1, col + 1)).arg(i + 1).arg(m_sst.size())};
                b.setShared(row, col, i);
                break;
            }
            case LABEL:
            case RSTRING:
                b.setText(row, col, text(r, rs, 6), CellKind::Text);
                break;
            case NUMBER:
                if (r.size < 14)
                    throw Broken{QStringLiteral("sel %1 terpotong").arg(cellName(row + 1, col + 1))};
                b.setNumber(row, col, f64(r.data + 6), xf);
                break;
            case RK:
                if (r.size < 10)
                    throw Broken{QStringLiteral("sel %1 terpotong").arg(cellName(row + 1, col + 1))};
                b.setNumber(row, col, rkValue(u32(r.data + 6)), xf);
                break;
            case MULRK:
                for (int k = 0; 4 + 6 * k + 6 + 2 <= r.size; ++k)
                    b.setNumber(row, col + k, rkValue(u32(r.data + 4 + 6 * k + 2)), u16(r.data + 4 + 6 * k));
                break;
            case BOOLERR:
                if (r.size < 8)
                    throw Broken{QStringLiteral("sel %1 terpotong").arg(cellName(row + 1, col + 1))};
                if (r.data[7])
                    b.setText(row, col, errorText(static_cast<quint8>(r.data[6])), CellKind::Error);
                else
                    b.setText(row, col, r.data[6] ? QStringLiteral("True") : QStringLiteral("False"), CellKind::Bool);
                break;
            case FORMULA: {
                if (r.size < 14)
                    throw Broken{QStringLiteral("sel %1 terpotong").arg(cellName(row + 1, col + 1))};
                const char *v = r.data + 6;
                if (u16(v + 6) != 0xFFFF) {
                    b.setNumber(row, col, f64(v), xf);
                    break;
                }
                switch (static_cast<quint8>(v[0])) {
                case 0: pendingRow = row; pendingCol = col; b.clear(row, col); break;
                case 1: b.setText(row, col, v[2] ? QStringLiteral("True") : QStringLiteral("False"), CellKind::Bool); break;
                case 2: b.setText(row, col, errorText(static_cast<quint8>(v[2])), CellKind::Error); break;
                default: b.clear(row, col); break;   // an empty text
                }
                break;
            }
            case STRING:
                if (pendingRow >= 0)
                    b.setText(pendingRow, pendingCol, text(r, rs, 0), CellKind::Text);
                pendingRow = -1;
                break;
            default: break;
            }
        }
        std::vector<NumberStyle> styles;
        styles.reserve(m_xfFormat.size());
        for (const quint16 f : m_xfFormat)
            styles.push_back(m_formats.contains(f) ? m_formats.value(f) : builtinFormatStyle(f));
        return b.finish(m_o.maxColumns, styles, m_system);
    }

private:
    // The text of a LABEL, RSTRING or STRING record from offset `from`.
    QString text(const Record &r, Records &rs, int from)
    {
        if (r.size < from + 2)
            throw Broken{QStringLiteral("teks sel terpotong pada posisi %1").arg(r.at)};
        if (!m_biff8) {
            const int n = std::min<int>(u16(r.data + from), r.size - from - 2);
            return codePageText(r.data + from + 2, n, m_codePage);
        }
        Pieces p;
        p.add(r.data + from, r.size - static_cast<size_t>(from));
        Record c;
        while (rs.peekContinue(c))
            p.add(c.data, c.size);
        return p.unicodeString();
    }

    const QByteArray &m_s;
    const ReadOptions &m_o;
    bool m_biff8 = false;
    int m_codePage = 1252;
    DateSystem m_system = DateSystem::From1900;
    QHash<quint16, NumberStyle> m_formats;
    std::vector<quint16> m_xfFormat;
    std::vector<QString> m_sst;
};

} // namespace

SheetData readXls(const CompoundFile &file, const QString &shownName, const ReadOptions &options)
{
    QByteArray stream = file.stream(QStringLiteral("Workbook"));
    if (stream.isNull())
        stream = file.stream(QStringLiteral("Book"));
    if (stream.isNull())
        throw SheetError(notSpreadsheetText(shownName));
    try {
        Workbook wb(stream, options);
        bool password = false;
        const qint64 first = wb.readGlobals(password);
        if (password)
            throw SheetError(passwordText(shownName));
        if (first < 0)
            throw SheetError(noWorksheetText(shownName));
        return wb.readSheet(first);
    } catch (const Broken &b) {
        throw SheetError(damagedText(shownName, b.detail));
    }
}

} // namespace sheet
