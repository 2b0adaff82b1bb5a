#pragma once
// Windows-1252 (the Western "ANSI" code page of Windows). Qt 6 has no
// encoder for it, so it is a small table here.
#include <QByteArray>
#include <QString>

namespace reporting {

struct EncodeResult {
    QByteArray bytes;
    bool ok = true;
    char32_t badChar = 0;   // the first character without a Windows-1252 form
    int badLine = 0;        // its line, 1 = first
};

// Encodes the whole text or nothing: a character that has no Windows-1252
// form stops the encoding (no replacement character is ever written).
EncodeResult encodeWindows1252(const QString &text);
QString decodeWindows1252(const QByteArray &bytes);

} // namespace reporting
