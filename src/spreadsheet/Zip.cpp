#include "spreadsheet/Zip.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace sheet {
namespace {

// Entries larger than this are not unpacked: no import file comes near it,
// and a forged size must not make the program ask for all its memory.
constexpr quint64 kMaxEntry = 1ull << 30;

quint16 u16(const char *p) { return static_cast<quint16>(static_cast<quint8>(p[0]) | static_cast<quint8>(p[1]) << 8); }
quint32 u32(const char *p) { return u16(p) | static_cast<quint32>(u16(p + 2)) << 16; }
quint64 u64(const char *p) { return u32(p) | static_cast<quint64>(u32(p + 4)) << 32; }

QString broken(const char *what) { return QString::fromUtf8(what); }

} // namespace

QString ZipArchive::key(const QString &name)
{
    QString k = name.toLower();
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (k.startsWith(QLatin1Char('/')))
        k.remove(0, 1);
    return k;
}

ZipArchive::ZipArchive(const QByteArray &bytes) : m_bytes(bytes)
{
    const char *b = bytes.constData();
    const quint64 n = static_cast<quint64>(bytes.size());
    // the end record: the last signature within the 64 KB comment limit
    qint64 eocd = -1;
    for (qint64 i = static_cast<qint64>(n) - 22; i >= 0 && i >= static_cast<qint64>(n) - 22 - 65535; --i)
        if (b[i] == 'P' && b[i + 1] == 'K' && b[i + 2] == 5 && b[i + 3] == 6) {
            eocd = i;
            break;
        }
    if (eocd < 0)
        throw ZipError(broken("arsip zip tidak utuh (file terpotong)"));
    const char *e = b + eocd;
    quint64 count = u16(e + 10), dirSize = u32(e + 12), dirOffset = u32(e + 16);
    if ((count == 0xFFFF || dirSize == 0xFFFFFFFF || dirOffset == 0xFFFFFFFF) && eocd >= 20
        && u32(e - 20) == 0x07064b50) {
        const quint64 at = u64(e - 20 + 8);
        if (at + 56 > n || u32(b + at) != 0x06064b50)
            throw ZipError(broken("direktori zip64 tidak terbaca"));
        count = u64(b + at + 32);
        dirSize = u64(b + at + 40);
        dirOffset = u64(b + at + 48);
    }
    if (dirOffset > n || dirSize > n - dirOffset)
        throw ZipError(broken("direktori arsip zip di luar file"));
    quint64 p = dirOffset;
    for (quint64 i = 0; i < count; ++i) {
        if (p + 46 > n || u32(b + p) != 0x02014b50)
            throw ZipError(broken("direktori arsip zip rusak"));
        const char *h = b + p;
        Entry en;
        const quint16 flags = u16(h + 8);
        en.method = u16(h + 10);
        en.crc = u32(h + 16);
        en.packed = u32(h + 20);
        en.size = u32(h + 24);
        const quint16 nameLen = u16(h + 28), extraLen = u16(h + 30), commentLen = u16(h + 32);
        en.offset = u32(h + 42);
        if (p + 46 + nameLen + extraLen + commentLen > n)
            throw ZipError(broken("direktori arsip zip rusak"));
        // zip64: the sizes and the offset that do not fit 32 bits, in this order
        const char *x = h + 46 + nameLen;
        const char *xe = x + extraLen;
        while (x + 4 <= xe) {
            const quint16 id = u16(x), len = u16(x + 2);
            if (id == 0x0001) {
                const char *v = x + 4, *ve = x + 4 + std::min<int>(len, static_cast<int>(xe - x - 4));
                if (en.size == 0xFFFFFFFF && v + 8 <= ve) { en.size = u64(v); v += 8; }
                if (en.packed == 0xFFFFFFFF && v + 8 <= ve) { en.packed = u64(v); v += 8; }
                if (en.offset == 0xFFFFFFFF && v + 8 <= ve) en.offset = u64(v);
            }
            x += 4 + len;
        }
        en.encrypted = flags & 1;
        m_encrypted = m_encrypted || en.encrypted;
        const QString name = QString::fromUtf8(h + 46, nameLen);
        if (!m_entries.contains(key(name)))
            m_entries.insert(key(name), en);
        p += 46 + nameLen + extraLen + commentLen;
    }
}

bool ZipArchive::contains(const QString &name) const { return m_entries.contains(key(name)); }

void ZipArchive::unpack(const Entry &en, const QString &name, char *out) const
{
    if (en.encrypted)
        throw ZipError(QStringLiteral("bagian %1 terenkripsi").arg(name));
    const char *b = m_bytes.constData();
    const quint64 n = static_cast<quint64>(m_bytes.size());
    if (en.offset + 30 > n || u32(b + en.offset) != 0x04034b50)
        throw ZipError(QStringLiteral("bagian %1 tidak ditemukan di tempatnya").arg(name));
    const quint64 data = en.offset + 30 + u16(b + en.offset + 26) + u16(b + en.offset + 28);
    if (data > n || en.packed > n - data)
        throw ZipError(QStringLiteral("bagian %1 terpotong").arg(name));
    if (en.method == 0) {
        if (en.packed != en.size)
            throw ZipError(QStringLiteral("ukuran bagian %1 tidak cocok").arg(name));
        if (en.size)
            std::memcpy(out, b + data, static_cast<size_t>(en.size));
    } else if (en.method == 8) {
        struct Free {
            void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
        };
        const std::unique_ptr<libdeflate_decompressor, Free> d(libdeflate_alloc_decompressor());
        if (!d)
            throw std::bad_alloc();
        size_t got = 0;
        const libdeflate_result r = libdeflate_deflate_decompress(d.get(), b + data, static_cast<size_t>(en.packed), out,
                                                                  static_cast<size_t>(en.size), &got);
        if (r != LIBDEFLATE_SUCCESS || got != en.size)
            throw ZipError(QStringLiteral("bagian %1 tidak dapat dibuka (data terkompresi rusak)").arg(name));
    } else {
        throw ZipError(QStringLiteral("bagian %1 dikompresi dengan metode %2 yang tidak dikenal").arg(name).arg(en.method));
    }
    if (libdeflate_crc32(0, out, static_cast<size_t>(en.size)) != en.crc)
        throw ZipError(QStringLiteral("bagian %1 rusak (CRC tidak cocok)").arg(name));
}

const ZipArchive::Entry *ZipArchive::entry(const QString &name) const
{
    const auto it = m_entries.constFind(key(name));
    if (it == m_entries.constEnd())
        return nullptr;
    if (it->size > kMaxEntry)
        throw ZipError(QStringLiteral("bagian %1 terlalu besar (%2 MB)").arg(name).arg(it->size >> 20));
    return &*it;
}

QByteArray ZipArchive::read(const QString &name) const
{
    const Entry *it = entry(name);
    if (!it)
        return {};
    if (it->size == 0) {
        unpack(*it, name, nullptr);
        return QByteArray("");   // an empty entry is there, not missing
    }
    QByteArray out(static_cast<qsizetype>(it->size), Qt::Uninitialized);
    unpack(*it, name, out.data());
    return out;
}

LargeEntry ZipArchive::readLarge(const QString &name) const
{
    const Entry *it = entry(name);
    if (!it)
        return {};
    LargeEntry out(static_cast<size_t>(it->size));
    unpack(*it, name, out.data());
    return out;
}

namespace {
constexpr size_t kHugePage = 2u << 20;
}

LargeEntry::LargeEntry(size_t size) : m_size(size), m_found(true)
{
    if (size == 0)
        return;
#ifdef MADV_HUGEPAGE
    if (size >= kHugePage) {
        const size_t bytes = (size + kHugePage - 1) / kHugePage * kHugePage;
        m_data = static_cast<char *>(std::aligned_alloc(kHugePage, bytes));
        if (m_data)
            madvise(m_data, bytes, MADV_HUGEPAGE);
    }
#endif
    if (!m_data)
        m_data = static_cast<char *>(std::malloc(size));
    if (!m_data)
        throw std::bad_alloc();
}

LargeEntry::~LargeEntry() { std::free(m_data); }

LargeEntry &LargeEntry::operator=(LargeEntry &&o) noexcept
{
    if (this != &o) {
        std::free(m_data);
        m_data = o.m_data;
        m_size = o.m_size;
        m_found = o.m_found;
        o.m_data = nullptr;
    }
    return *this;
}

} // namespace sheet
