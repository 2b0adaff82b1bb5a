#pragma once
// The objects of a PDF file written one after the other: numbered objects,
// streams (compressed with Flate), the cross-reference table and the
// trailer. Writes go through a buffer to the file; nothing of a page stays
// in memory once it is written.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <vector>

namespace reporting::pdf {

// Appends a number in the short form PDF readers expect: at most `decimals`
// places, no trailing zeros, no exponent.
void appendNumber(QByteArray &out, double v, int decimals = 3);
// A text as a PDF text string (UTF-16BE with byte-order mark, hexadecimal).
QByteArray textString(const QString &text);

class File {
public:
    explicit File(const QString &path) : m_file(path) {}
    ~File();
    bool open();
    // finishes the file: cross references and trailer; false on a write error
    bool finish(int rootObject, int infoObject);
    bool failed() const { return m_failed; }

    // a number for an object written later
    int reserve();
    // writes object `n` (reserved before) with the given body ("<< ... >>")
    void object(int n, const QByteArray &body);
    // writes object `n` as a stream; `dict` holds the entries beside
    // /Length and /Filter (may be empty)
    void stream(int n, const QByteArray &dict, const QByteArray &data, bool compress = true);

private:
    void begin(int n);
    void write(const QByteArray &bytes);
    void flush();

    QFile m_file;
    QByteArray m_buffer;
    qint64 m_offset = 0;
    std::vector<qint64> m_offsets{0};   // object 0 is the free head
    bool m_failed = false;
};

} // namespace reporting::pdf
