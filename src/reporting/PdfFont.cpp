/*
 * Turns a font face into the PDF objects of a composite font and builds the embedded font program
 * from the face's sfnt tables. appendText() is where glyphs are recorded into m_used, and
 * widths(), toUnicode() and the TrueType subset are all built from m_used, so every text must pass
 * through appendText() before write(). The constructor reserves the Type0 number so pages can name
 * the font early; write() reserves four more and fills all five. Font programs are assembled by
 * sfnt(), which lays out the table directory, pads each table to four bytes and sets the head
 * checksum.
 */
#include "reporting/PdfFont.h"

#include <QtEndian>
#include <algorithm>
#include <map>

namespace reporting::pdf {

namespace {

const char kHex[] = "0123456789ABCDEF";

// Big-endian reads that yield 0 past the end of the data, so a truncated table reads as zeros
// rather than outside the array.
quint16 u16(const QByteArray &b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromBigEndian<quint16>(b.constData() + at) : 0;
}
quint32 u32(const QByteArray &b, qsizetype at)
{
    return at + 4 <= b.size() ? qFromBigEndian<quint32>(b.constData() + at) : 0;
}
void put16(QByteArray &b, quint16 v)
{
    b += static_cast<char>(v >> 8);
    b += static_cast<char>(v & 0xff);
}
void put32(QByteArray &b, quint32 v)
{
    put16(b, static_cast<quint16>(v >> 16));
    put16(b, static_cast<quint16>(v & 0xffff));
}

void appendHex16(QByteArray &out, quint32 v)
{
    out += kHex[(v >> 12) & 15];
    out += kHex[(v >> 8) & 15];
    out += kHex[(v >> 4) & 15];
    out += kHex[v & 15];
}

// The sfnt checksum: the data read as big-endian 32-bit words with the last word zero-padded,
// summed with wrap-around.
quint32 checksum(const QByteArray &t)
{
    quint32 sum = 0;
    QByteArray padded = t;
    while (padded.size() % 4)
        padded += '\0';
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += qFromBigEndian<quint32>(padded.constData() + i);
    return sum;
}

// An sfnt file from its tables (sorted by tag, as the format asks).
QByteArray sfnt(quint32 version, std::map<QByteArray, QByteArray> tables)
{
    // pow2 is the largest power of two not above the table count and log2 its exponent; with 9
    // tables they are 8 and 3, giving searchRange 128, entrySelector 3 and rangeShift 144 - 128 =
    // 16.
    const quint16 n = static_cast<quint16>(tables.size());
    quint16 pow2 = 1, log2 = 0;
    while (pow2 * 2 <= n) {
        pow2 *= 2;
        ++log2;
    }
    QByteArray out;
    put32(out, version);
    put16(out, n);
    put16(out, static_cast<quint16>(pow2 * 16));
    put16(out, log2);
    put16(out, static_cast<quint16>(n * 16 - pow2 * 16));
    // The map is taken by value, so zeroing checkSumAdjustment here alters only this copy; it must
    // be zero while the table and file checksums are taken.
    auto head = tables.find("head");
    const bool hasHead = head != tables.end() && head->second.size() >= 12;
    if (hasHead)
        qToBigEndian<quint32>(0, head->second.data() + 8);   // checkSumAdjustment, set below
    // Table data starts after the 12-byte header and one 16-byte directory entry per table; each
    // offset is where the padded body has reached, so every table starts on a four-byte boundary.
    const quint32 first = 12 + 16 * n;
    quint32 headOffset = 0;
    QByteArray body;
    for (const auto &[tag, data] : tables) {
        const quint32 offset = first + static_cast<quint32>(body.size());
        if (tag == "head")
            headOffset = offset;
        out += tag;
        put32(out, checksum(data));
        put32(out, offset);
        put32(out, static_cast<quint32>(data.size()));
        body += data;
        while (body.size() % 4)
            body += '\0';
    }
    out += body;
    // The whole-file sum exists only once all tables are in place; checkSumAdjustment is then set
    // to the format's constant minus that sum, at the head table's offset plus 8.
    if (hasHead)
        qToBigEndian<quint32>(0xB1B0AFBAu - checksum(out), out.data() + headOffset + 8);
    return out;
}

} // namespace

EmbeddedFont::EmbeddedFont(const FontFace &face, File &file, int index)
    : m_face(face), m_file(file), m_name("/F" + QByteArray::number(index))
{
    m_type0 = m_file.reserve();
}

// Glyphs come from the face for the whole text; each is then paired with the next character, a
// surrogate pair counting as one. A glyph of 0, or one above 0xFFFF that four hex digits cannot
// hold, makes the text incomplete but is still written. The characters first met for a glyph are
// the ones kept for the ToUnicode map.
bool EmbeddedFont::appendText(QByteArray &out, QStringView text)
{
    m_face.glyphs(text, m_glyphs);
    out += '<';
    qsizetype ch = 0;
    bool complete = true;
    for (const quint32 g : m_glyphs) {
        const qsizetype len = (ch + 1 < text.size() && text[ch].isHighSurrogate() && text[ch + 1].isLowSurrogate()) ? 2 : 1;
        if (g == 0 || g > 0xffff)
            complete = false;
        appendHex16(out, g);
        auto it = m_used.find(g);
        if (it == m_used.end())
            m_used.insert(g, text.mid(ch, len).toString());
        ch += len;
    }
    out += '>';
    return complete;
}

// Sorted glyph numbers are grouped into runs of consecutive numbers, each written as first [w1 w2
// ...] in thousandths of an em with one decimal: glyphs 3, 4, 5 and 9 give [3 [a b c] 9 [d] ].
// With 2048 units per em an advance of 1229 becomes 600.1.
QByteArray EmbeddedFont::widths() const
{
    QList<quint32> glyphs = m_used.keys();
    std::sort(glyphs.begin(), glyphs.end());
    const double scale = 1000.0 / m_face.unitsPerEm();
    QByteArray w("[");
    for (qsizetype i = 0; i < glyphs.size();) {
        // a run of consecutive glyphs shares one entry
        qsizetype j = i;
        while (j + 1 < glyphs.size() && glyphs[j + 1] == glyphs[j] + 1)
            ++j;
        w += QByteArray::number(glyphs[i]);
        w += " [";
        for (qsizetype k = i; k <= j; ++k) {
            if (k > i)
                w += ' ';
            appendNumber(w, m_face.glyphAdvance(glyphs[k]) * scale, 1);
        }
        w += "] ";
        i = j + 1;
    }
    w += ']';
    return w;
}

// Maps each used glyph back to the UTF-16 units it stood for, in bfchar blocks of at most 100
// entries; 250 glyphs make blocks of 100, 100 and 50.
QByteArray EmbeddedFont::toUnicode() const
{
    QList<quint32> glyphs = m_used.keys();
    std::sort(glyphs.begin(), glyphs.end());
    QByteArray c("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                 "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                 "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                 "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n");
    for (qsizetype i = 0; i < glyphs.size(); i += 100) {
        const qsizetype n = std::min<qsizetype>(100, glyphs.size() - i);
        c += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype k = i; k < i + n; ++k) {
            c += '<';
            appendHex16(c, glyphs[k]);
            c += "> <";
            for (const QChar ch : m_used.value(glyphs[k]))
                appendHex16(c, ch.unicode());
            c += ">\n";
        }
        c += "endbfchar\n";
    }
    c += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return c;
}

QByteArray EmbeddedFont::trueTypeSubset() const
{
    const QByteArray head = m_face.table("head");
    const QByteArray maxp = m_face.table("maxp");
    const QByteArray loca = m_face.table("loca");
    const QByteArray glyf = m_face.table("glyf");
    // An empty result, here or for a too-short loca, makes write() report the font unusable.
    if (head.size() < 54 || maxp.size() < 6)
        return {};
    // indexToLocFormat at byte 50 of head selects 32-bit loca entries; short entries store half
    // the offset, hence the doubling. numGlyphs is at byte 4 of maxp.
    const bool longOffsets = u16(head, 50) == 1;
    const int numGlyphs = u16(maxp, 4);
    auto offsetOf = [&](int g) -> quint32 {
        return longOffsets ? u32(loca, 4 * g) : 2u * u16(loca, 2 * g);
    };
    if (loca.size() < (numGlyphs + 1) * (longOffsets ? 4 : 2))
        return {};

    // the glyphs used, .notdef and every component of a composite glyph
    std::vector<bool> keep(static_cast<size_t>(numGlyphs), false);
    // Glyph 0 starts the list and numbers at or past numGlyphs are dropped; the keep flags make a
    // glyph reached twice, or a composite pointing back to one already seen, be handled once.
    std::vector<int> todo{0};
    for (auto it = m_used.constBegin(); it != m_used.constEnd(); ++it)
        if (static_cast<int>(it.key()) < numGlyphs)
            todo.push_back(static_cast<int>(it.key()));
    while (!todo.empty()) {
        const int g = todo.back();
        todo.pop_back();
        if (keep[static_cast<size_t>(g)])
            continue;
        keep[static_cast<size_t>(g)] = true;
        const quint32 start = offsetOf(g), end = offsetOf(g + 1);
        // Empty glyphs and those whose data would pass the end of glyf are kept without being
        // examined; a negative contour count marks a composite.
        if (end <= start + 10 || end > static_cast<quint32>(glyf.size()))
            continue;
        if (static_cast<qint16>(u16(glyf, start)) >= 0)
            continue;
        // a composite glyph: follow its components
        qsizetype at = start + 10;
        // Each component record after the 10-byte glyph header holds flags and a glyph index, then
        // two arguments of two bytes each when bit 0x0001 is set or one byte each otherwise, then
        // an optional scale of 2, 4 or 8 bytes; bit 0x0020 says another component follows.
        for (;;) {
            const quint16 flags = u16(glyf, at);
            const quint16 component = u16(glyf, at + 2);
            if (component < numGlyphs)
                todo.push_back(component);
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
            if (!(flags & 0x0020) || at >= end)
                break;
        }
    }

    // glyph numbers stay as they are: unused glyphs become empty
    QByteArray newGlyf, newLoca;
    // loca gets numGlyphs + 1 entries, the last marking the end of glyf; a dropped glyph's entry
    // equals the next one, which makes it empty. Padding to four bytes keeps every offset even, so
    // halving it for short entries loses nothing.
    for (int g = 0; g <= numGlyphs; ++g) {
        const quint32 off = static_cast<quint32>(newGlyf.size());
        if (longOffsets)
            put32(newLoca, off);
        else
            put16(newLoca, static_cast<quint16>(off / 2));
        if (g == numGlyphs || !keep[static_cast<size_t>(g)])
            continue;
        const quint32 start = offsetOf(g), end = offsetOf(g + 1);
        if (end > start && end <= static_cast<quint32>(glyf.size()))
            newGlyf += glyf.mid(start, end - start);
        while (newGlyf.size() % 4)
            newGlyf += '\0';
    }

    // head and maxp go in unchanged, which fits because glyph numbers and the loca format stay as
    // they were; no cmap is carried, as the CID font maps CIDs straight to glyph numbers.
    std::map<QByteArray, QByteArray> tables{{"head", head}, {"maxp", maxp}, {"loca", newLoca}, {"glyf", newGlyf}};
    for (const char *tag : {"hhea", "hmtx", "cvt ", "fpgm", "prep"}) {
        const QByteArray t = m_face.table(tag);
        if (!t.isEmpty())
            tables[QByteArray(tag)] = t;
    }
    return sfnt(0x00010000, std::move(tables));
}

QByteArray EmbeddedFont::fontProgram() const
{
    // PostScript outlines are embedded whole as an OpenType file; without a CFF table there is
    // nothing to embed and the empty result makes write() fail.
    if (m_face.hasTrueTypeOutlines())
        return trueTypeSubset();
    std::map<QByteArray, QByteArray> tables;
    for (const char *tag : {"CFF ", "cmap", "head", "hhea", "hmtx", "maxp", "name", "OS/2", "post"}) {
        const QByteArray t = m_face.table(tag);
        if (!t.isEmpty())
            tables[QByteArray(tag)] = t;
    }
    if (!tables.count("CFF "))
        return {};
    return sfnt(0x4F54544F /* OTTO */, std::move(tables));
}

bool EmbeddedFont::write()
{
    const QByteArray program = fontProgram();
    if (program.isEmpty())
        return false;
    const bool trueType = m_face.hasTrueTypeOutlines();
    const int cid = m_file.reserve(), descriptor = m_file.reserve(), fontFile = m_file.reserve(),
              unicode = m_file.reserve();

    // a subset carries a tag of six capitals before its name
    QByteArray base = m_face.postScriptName().toLatin1();
    if (trueType) {
        QByteArray tag;
        // The tag depends on the PostScript name and the number of glyphs used, six letters taken
        // from the hash in base 26; only TrueType subsets get one, since the CFF font is embedded
        // whole.
        quint32 h = qHash(base) ^ static_cast<quint32>(m_used.size() * 2654435761u);
        for (int i = 0; i < 6; ++i, h /= 26)
            tag += static_cast<char>('A' + h % 26);
        base = tag + '+' + base;
    }

    const QByteArray head = m_face.table("head");
    const double scale = 1000.0 / m_face.unitsPerEm();
    QByteArray bbox("[");
    for (int i = 0; i < 4; ++i) {
        if (i)
            bbox += ' ';
        // The box is xMin, yMin, xMax, yMax, signed 16-bit at bytes 36 to 43 of head, scaled to
        // the 1000-unit glyph space and rounded; with 2048 units per em, -1024 becomes -500.
        appendNumber(bbox, static_cast<qint16>(u16(head, 36 + 2 * i)) * scale, 0);
    }
    bbox += ']';

    QByteArray t0("<< /Type /Font /Subtype /Type0 /BaseFont /");
    t0 += base + " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cid) + " 0 R] /ToUnicode "
          + QByteArray::number(unicode) + " 0 R >>";
    m_file.object(m_type0, t0);

    QByteArray c("<< /Type /Font /Subtype ");
    c += trueType ? "/CIDFontType2" : "/CIDFontType0";
    c += " /BaseFont /" + base
         + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
         + QByteArray::number(descriptor) + " 0 R /W " + widths();
    if (trueType)
        c += " /CIDToGIDMap /Identity";
    c += " >>";
    m_file.object(cid, c);

    QByteArray d("<< /Type /FontDescriptor /FontName /");
    // Flags 32 is the nonsymbolic flag; ascent and descent are scaled to 1000 units, descent
    // negated as PDF expects.
    d += base + " /Flags 32 /FontBBox " + bbox + " /ItalicAngle 0 /Ascent ";
    appendNumber(d, m_face.ascent() * 1000, 0);
    d += " /Descent ";
    appendNumber(d, -m_face.descent() * 1000, 0);
    d += " /CapHeight ";
    appendNumber(d, m_face.ascent() * 1000, 0);
    d += m_face.isBold() ? " /StemV 140" : " /StemV 80";
    d += trueType ? " /FontFile2 " : " /FontFile3 ";
    d += QByteArray::number(fontFile) + " 0 R >>";
    m_file.object(descriptor, d);

    // /Length1 gives the uncompressed size of the TrueType program; the CFF program is marked as
    // an OpenType file. Both streams are Flate-compressed by the default of File::stream.
    m_file.stream(fontFile, trueType ? QByteArray("/Length1 " + QByteArray::number(program.size()))
                                     : QByteArray("/Subtype /OpenType"),
                  program);
    m_file.stream(unicode, QByteArray(), toUnicode());
    return true;
}

} // namespace reporting::pdf
