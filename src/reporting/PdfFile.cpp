/*
 * Produces a PDF file as bytes written front to back: open() writes the header, callers reserve()
 * object numbers and fill them with object() or stream(), and finish() writes the cross-reference
 * table and trailer. Every byte passes through write(), which keeps m_offset as the logical
 * position including bytes still buffered, so begin() can record an object's offset before its
 * bytes reach disk. m_offsets holds one slot per number, -1 until written, and finish() turns it
 * into the table. Failures of the underlying file only set m_failed, which finish() reports.
 */
#include "reporting/PdfFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace reporting::pdf {

namespace {
// Buffered bytes go to disk once they reach 2^20 bytes, so the buffer stays near this size unless
// a single write is larger.
constexpr qsizetype kFlushAt = 1 << 20;
// Flate at its fastest level: page contents are short, repetitive drawing
// operators, which even the fastest level shrinks to a fifth.
constexpr int kCompression = 1;
}

// Rounds to a whole number of 10^-decimals units first and then works in integers: 12.5 with 3
// decimals becomes 12500, whole 12, fraction 500, stripped to 5 with one place, giving "12.5";
// -0.0004 rounds to 0 and prints "0" with no sign.
void appendNumber(QByteArray &out, double v, int decimals)
{
    static const long long kScale[] = {1, 10, 100, 1000, 10000};
    const long long scale = kScale[std::clamp(decimals, 0, 4)];
    long long n = std::llround(v * static_cast<double>(scale));
    if (n < 0) {
        out += '-';
        n = -n;
    }
    char buf[32];
    int len = 0;
    long long whole = n / scale;
    long long frac = n % scale;
    // the fraction without its trailing zeros
    int places = decimals;
    while (places > 0 && frac % 10 == 0 && frac != 0) {
        frac /= 10;
        --places;
    }
    // A zero fraction prints no decimal point at all, so 3.0 becomes "3".
    if (frac == 0)
        places = 0;
    char tmp[24];
    int t = 0;
    // Digits of the whole part come out lowest first into tmp and are copied back reversed; the
    // do-while emits "0" for a zero whole part.
    do {
        tmp[t++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (t > 0)
        buf[len++] = tmp[--t];
    if (places > 0) {
        buf[len++] = '.';
        // The fraction's digits are filled from the right so its leading zeros stay: fraction 5
        // with two places gives "05".
        for (int i = places - 1; i >= 0; --i) {
            buf[len + i] = static_cast<char>('0' + frac % 10);
            frac /= 10;
        }
        len += places;
    }
    out.append(buf, len);
}

// Each UTF-16 code unit becomes four hex digits after the FEFF byte-order mark, so a character
// outside the BMP appears as its two surrogates; "A" gives <FEFF0041>.
QByteArray textString(const QString &text)
{
    QByteArray out("<FEFF");
    out.reserve(8 + text.size() * 4);
    static const char hex[] = "0123456789ABCDEF";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        out += hex[(u >> 12) & 15];
        out += hex[(u >> 8) & 15];
        out += hex[(u >> 4) & 15];
        out += hex[u & 15];
    }
    out += '>';
    return out;
}

File::~File()
{
    if (m_file.isOpen())
        m_file.close();
}

bool File::open()
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_failed = true;
        return false;
    }
    // a binary comment after the header marks the file as binary
    write(QByteArray("%PDF-1.6\n%\xE2\xE3\xCF\xD3\n"));
    return true;
}

// Numbers are handed out in order from 1, since slot 0 is filled from the start; the -1 tells
// finish() the number was never written.
int File::reserve()
{
    m_offsets.push_back(-1);
    return static_cast<int>(m_offsets.size()) - 1;
}

void File::begin(int n)
{
    // The logical offset counts buffered bytes, so the recorded position is right even before a
    // flush.
    m_offsets[static_cast<size_t>(n)] = m_offset;
    QByteArray head = QByteArray::number(n);
    head += " 0 obj\n";
    write(head);
}

void File::object(int n, const QByteArray &body)
{
    begin(n);
    write(body);
    write(QByteArray("\nendobj\n"));
}

// /Length is the size of the bytes actually written, the compressed ones when compress is set; the
// caller's entries follow /Length and /Filter inside the same dictionary.
void File::stream(int n, const QByteArray &dict, const QByteArray &data, bool compress)
{
    begin(n);
    QByteArray packed;
    if (compress) {
        // qCompress writes a 4-byte length before the zlib stream
        packed = qCompress(data, kCompression).mid(4);
    }
    const QByteArray &body = compress ? packed : data;
    QByteArray head("<< /Length ");
    head += QByteArray::number(body.size());
    if (compress)
        head += " /Filter /FlateDecode";
    if (!dict.isEmpty()) {
        head += ' ';
        head += dict;
    }
    head += " >>\nstream\n";
    write(head);
    write(body);
    write(QByteArray("\nendstream\nendobj\n"));
}

void File::write(const QByteArray &bytes)
{
    m_buffer += bytes;
    m_offset += bytes.size();
    if (m_buffer.size() >= kFlushAt)
        flush();
}

void File::flush()
{
    if (m_buffer.isEmpty())
        return;
    // A short write only marks the file failed; the buffer is cleared either way.
    if (m_file.write(m_buffer) != m_buffer.size())
        m_failed = true;
    m_buffer.clear();
}

bool File::finish(int rootObject, int infoObject)
{
    // startxref must point at the "xref" keyword, so its offset is taken before the table is
    // written. Each table line is exactly 20 bytes with a ten-digit offset, one for every number
    // from 0 to the last reserved.
    const qint64 xref = m_offset;
    QByteArray x("xref\n0 ");
    x += QByteArray::number(static_cast<qsizetype>(m_offsets.size()));
    x += "\n0000000000 65535 f \n";
    char line[32];
    for (size_t i = 1; i < m_offsets.size(); ++i) {
        if (m_offsets[i] < 0) {
            // a number reserved and never written: a free entry
            x += "0000000000 00000 f \n";
            continue;
        }
        std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(m_offsets[i]));
        x += line;
    }
    x += "trailer\n<< /Size ";
    x += QByteArray::number(static_cast<qsizetype>(m_offsets.size()));
    x += " /Root ";
    x += QByteArray::number(rootObject);
    x += " 0 R /Info ";
    x += QByteArray::number(infoObject);
    x += " 0 R >>\nstartxref\n";
    x += QByteArray::number(xref);
    x += "\n%%EOF\n";
    write(x);
    flush();
    m_file.close();
    // Closing can itself fail while the last bytes go out, so the device error is checked after
    // close().
    if (m_file.error() != QFileDevice::NoError)
        m_failed = true;
    return !m_failed;
}

} // namespace reporting::pdf
