#pragma once
// One face of the report's font (regular or bold), read once: the advance
// width of each character as a share of the em, the glyph of each character
// and the font's own tables, so that the layout measures and the PDF writer
// draws and embeds the same glyphs. Widths are the font's design advances
// without kerning, as the painter draws them.
#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <vector>

namespace reporting {

class FontFace {
public:
    FontFace(const QString &family, bool bold);

    // false when the system has no usable outline font for the family
    bool isValid() const { return m_valid; }
    // the face found is bold (a bold request may fall back to a regular face,
    // which the painter then emboldens)
    bool isBold() const { return m_bold; }
    // "glyf" (TrueType outlines) or "CFF " (OpenType with PostScript outlines)
    bool hasTrueTypeOutlines() const { return m_trueType; }

    // width of a text in points at the given size
    double width(QStringView text, double sizePt) const;
    double ascent() const { return m_ascent; }    // share of the em
    double descent() const { return m_descent; }  // share of the em, positive
    int unitsPerEm() const { return m_unitsPerEm; }

    // The glyphs of a text, one per character (surrogate pairs give one);
    // 0 marks a character the face has no glyph for.
    void glyphs(QStringView text, std::vector<quint32> &out) const;
    // the glyph of a character of the basic plane (0: none)
    quint32 glyph(char16_t c) const { return entry(c).glyph; }
    // advance of a glyph in font units
    double glyphAdvance(quint32 glyph) const;
    QString postScriptName() const;
    QByteArray table(const char tag[4]) const;

private:
    struct Entry {
        float advance = -1;   // share of the em; negative: not looked up yet
        quint32 glyph = 0;
    };
    const Entry &entry(char16_t c) const;

    QRawFont m_raw;   // at one pixel per font unit: advances in font units
    bool m_valid = false;
    bool m_bold = false;
    bool m_trueType = false;
    int m_unitsPerEm = 1000;
    double m_ascent = 0.8;
    double m_descent = 0.2;
    // glyph and advance of each character of the basic plane, filled on
    // first use
    mutable std::vector<Entry> m_chars;
};

} // namespace reporting
