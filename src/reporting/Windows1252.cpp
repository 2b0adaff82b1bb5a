#include "reporting/Windows1252.h"

#include <QList>

namespace reporting {

namespace {

// Unicode of the bytes 0x80 to 0x9F; 0 where the code page has no character.
// Every other byte stands for the Unicode character of the same number.
constexpr char16_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

int byteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

EncodeResult encodeWindows1252(const QString &text)
{
    EncodeResult r;
    r.bytes.reserve(text.size());
    int line = 1;
    for (char32_t c : text.toUcs4()) {
        const int b = byteOf(c);
        if (b < 0) {
            r.ok = false;
            r.badChar = c;
            r.badLine = line;
            r.bytes.clear();
            return r;
        }
        if (c == U'\n')
            ++line;
        r.bytes.append(static_cast<char>(b));
    }
    return r;
}

QString decodeWindows1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80] ? kHigh[b - 0x80] : 0xFFFD) : QChar(b);
    }
    return out;
}

} // namespace reporting
