#pragma once
// A face of the report's font embedded in a PDF file as a composite font:
// texts are written as two-byte glyph numbers; the file carries the glyph
// widths, a map back to the characters (so that text can be searched and
// copied) and the font program: for TrueType outlines only the glyphs used,
// for PostScript (CFF) outlines the whole font.
#include "reporting/FontFace.h"
#include "reporting/PdfFile.h"

#include <QHash>
#include <vector>

namespace reporting::pdf {

class EmbeddedFont {
public:
    EmbeddedFont(const FontFace &face, File &file, int index);

    const FontFace &face() const { return m_face; }
    // the object number of the font, for the pages' resources
    int object() const { return m_type0; }
    // the font's resource name ("/F1")
    const QByteArray &name() const { return m_name; }

    // Appends a text as a hexadecimal string of glyph numbers ("<0024004F>")
    // and notes its glyphs; false when the face lacks a glyph for one of its
    // characters.
    bool appendText(QByteArray &out, QStringView text);

    // Writes the font's objects; false when its tables are unusable.
    bool write();

private:
    QByteArray fontProgram() const;
    QByteArray trueTypeSubset() const;
    QByteArray toUnicode() const;
    QByteArray widths() const;

    const FontFace &m_face;
    File &m_file;
    QByteArray m_name;
    int m_type0 = 0;
    std::vector<quint32> m_glyphs;          // scratch for appendText
    QHash<quint32, QString> m_used;         // glyph -> characters it shows
};

} // namespace reporting::pdf
