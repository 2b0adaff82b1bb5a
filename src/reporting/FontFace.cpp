#include "reporting/FontFace.h"

#include "reporting/Fonts.h"

#include <QFont>
#include <QPointF>

namespace reporting {

FontFace::FontFace(const QString &family, bool bold)
{
    QFont f = familyFont(family);
    f.setBold(bold);
    f.setPixelSize(100);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    m_raw = QRawFont::fromFont(f);
    if (!m_raw.isValid() || m_raw.unitsPerEm() <= 0)
        return;
    m_unitsPerEm = qRound(m_raw.unitsPerEm());
    m_raw.setPixelSize(m_unitsPerEm);
    m_trueType = !m_raw.fontTable("glyf").isEmpty() && !m_raw.fontTable("loca").isEmpty();
    m_valid = m_trueType || !m_raw.fontTable("CFF ").isEmpty();
    m_bold = m_raw.weight() >= QFont::DemiBold;
    m_ascent = m_raw.ascent() / m_unitsPerEm;
    m_descent = m_raw.descent() / m_unitsPerEm;
    m_chars.assign(0x10000, Entry());
}

const FontFace::Entry &FontFace::entry(char16_t c) const
{
    Entry &e = m_chars[c];
    if (e.advance < 0) {
        const QChar ch(c);
        quint32 g = 0;
        int n = 1;
        if (QChar::isSurrogate(c) || !m_raw.glyphIndexesForChars(&ch, 1, &g, &n) || n != 1)
            g = 0;
        e.glyph = g;
        e.advance = static_cast<float>(glyphAdvance(g) / m_unitsPerEm);
    }
    return e;
}

double FontFace::width(QStringView text, double sizePt) const
{
    if (!m_valid)
        return 0;
    double em = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            std::vector<quint32> g;
            glyphs(text.mid(i, 2), g);
            em += glyphAdvance(g.empty() ? 0 : g[0]) / m_unitsPerEm;
            ++i;
            continue;
        }
        em += entry(c).advance;
    }
    return em * sizePt;
}

void FontFace::glyphs(QStringView text, std::vector<quint32> &out) const
{
    out.clear();
    if (!m_valid)
        return;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            quint32 g[2] = {0, 0};
            int n = 2;
            if (!m_raw.glyphIndexesForChars(text.data() + i, 2, g, &n) || n < 1)
                g[0] = 0;
            out.push_back(g[0]);
            ++i;
            continue;
        }
        out.push_back(entry(c).glyph);
    }
}

double FontFace::glyphAdvance(quint32 glyph) const
{
    QPointF adv;
    if (!m_raw.advancesForGlyphIndexes(&glyph, &adv, 1, QRawFont::UseDesignMetrics))
        return 0;
    return adv.x();
}

QString FontFace::postScriptName() const
{
    // a PDF name: letters and digits only
    QString name = m_raw.familyName() + (m_bold ? QStringLiteral("-Bold") : QString());
    QString out;
    for (const QChar c : name)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out += c;
        else if (c == QLatin1Char('-'))
            out += c;
    return out.isEmpty() ? QStringLiteral("Font") : out;
}

QByteArray FontFace::table(const char tag[4]) const
{
    return m_raw.fontTable(tag);
}

} // namespace reporting
