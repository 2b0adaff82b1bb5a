/*
 * Reads the streams of a compound file from bytes already in memory. The constructor works through
 * the container in order: the 512-byte header, then the allocation table's sector list (109 slots
 * in the header, the rest in an extension chain), then the allocation table itself. After that it
 * walks the directory chain for stream and root entries, and last loads the mini allocation table
 * and the mini stream, which lives in the root entry's chain. stream() finds an entry and hands it
 * to chain(), which follows either the big or the mini table. Every inconsistency throws ZipError
 * through damaged(), and m_bytes is a reference, so the caller's array must outlive the object.
 */
#include "spreadsheet/Compound.h"

#include "spreadsheet/Zip.h"

#include <vector>

namespace sheet {
namespace {

// kEnd ends a sector chain and kFree marks an unused sector; both stop the directory walk.
constexpr quint32 kEnd = 0xFFFFFFFE;
constexpr quint32 kFree = 0xFFFFFFFF;

// Little-endian reads; the bytes are cast to quint8 first so a signed char cannot spread its sign
// bit.
quint16 u16(const char *p) { return static_cast<quint16>(static_cast<quint8>(p[0]) | static_cast<quint8>(p[1]) << 8); }
quint32 u32(const char *p) { return u16(p) | static_cast<quint32>(u16(p + 2)) << 16; }

[[noreturn]] void damaged(const char *what) { throw ZipError(QString::fromUtf8(what)); }

} // namespace

// The header takes up the first sector-sized block, so sector s starts one block later: with
// 512-byte sectors, sector 3 starts at (3+1)<<9 = 2048. Null means the whole sector does not fit
// inside the file.
const char *CompoundFile::sector(quint32 s) const
{
    const quint64 at = (static_cast<quint64>(s) + 1) << m_shift;
    if (at + (1u << m_shift) > static_cast<quint64>(m_bytes.size()))
        return nullptr;
    return m_bytes.constData() + at;
}

QByteArray CompoundFile::chain(quint32 start, quint64 size, bool mini) const
{
    const std::vector<quint32> &fat = mini ? m_miniFat : m_fat;
    const quint32 unit = 1u << (mini ? m_miniShift : m_shift);
    // Caps a stream at 1 GiB before reserving, so a forged size cannot exhaust memory.
    if (size > (1ull << 30))
        damaged("aliran data dalam wadah terlalu besar");
    QByteArray out;
    out.reserve(static_cast<qsizetype>(size));
    quint32 s = start;
    // a chain longer than the table has entries runs in a circle
    for (size_t steps = 0; s != kEnd && static_cast<quint64>(out.size()) < size; ++steps) {
        // steps counts sectors visited, so a chain looping back on itself fails once it exceeds
        // the table's length.
        if (s >= fat.size() || steps > fat.size())
            damaged("rantai sektor wadah rusak");
        const char *p;
        if (mini) {
            // Mini sectors are offsets into m_miniStream: with 64-byte mini sectors, sector 5
            // starts at 320.
            const quint64 at = static_cast<quint64>(s) << m_miniShift;
            if (at + unit > static_cast<quint64>(m_miniStream.size()))
                damaged("sektor kecil di luar wadah");
            p = m_miniStream.constData() + at;
        } else {
            p = sector(s);
            if (!p)
                damaged("sektor di luar file (file terpotong)");
        }
        // The last sector is cut to what remains: a 700-byte stream in 512-byte sectors takes 512
        // bytes and then 188.
        out.append(p, static_cast<qsizetype>(std::min<quint64>(unit, size - static_cast<quint64>(out.size()))));
        s = fat[s];
    }
    if (static_cast<quint64>(out.size()) < size)
        damaged("aliran data wadah lebih pendek dari ukurannya");
    return out;
}

CompoundFile::CompoundFile(const QByteArray &bytes) : m_bytes(bytes)
{
    if (bytes.size() < 512)
        damaged("wadah terlalu pendek (file terpotong)");
    const char *h = bytes.constData();
    m_shift = u16(h + 0x1E);
    m_miniShift = u16(h + 0x20);
    // Only 512- or 4096-byte sectors and 64-byte mini sectors are accepted.
    if ((m_shift != 9 && m_shift != 12) || m_miniShift != 6)
        damaged("kepala wadah tidak dikenal");
    const quint32 fatSectors = u32(h + 0x2C), dirStart = u32(h + 0x30);
    m_miniCutoff = u32(h + 0x38);
    const quint32 miniFatStart = u32(h + 0x3C), miniFatSectors = u32(h + 0x40);
    quint32 difat = u32(h + 0x44);
    const quint32 difatSectors = u32(h + 0x48);
    const quint64 totalSectors = static_cast<quint64>(bytes.size()) >> m_shift;
    // The header's counts cannot exceed the number of sectors the file actually holds.
    if (fatSectors > totalSectors || difatSectors > totalSectors || miniFatSectors > totalSectors)
        damaged("kepala wadah rusak");

    // the sectors of the allocation table: 109 in the header, the rest in a chain
    std::vector<quint32> fatList;
    for (int i = 0; i < 109 && fatList.size() < fatSectors; ++i)
        fatList.push_back(u32(h + 0x4C + 4 * i));
    const quint32 perSector = (1u << m_shift) / 4;
    for (quint32 k = 0; k < difatSectors && fatList.size() < fatSectors; ++k) {
        const char *p = sector(difat);
        if (!p)
            damaged("tabel alokasi wadah terpotong");
        // Each extension sector holds perSector-1 sector numbers, and its last slot links to the
        // next extension sector: 127 plus 1 with 512-byte sectors.
        for (quint32 i = 0; i + 1 < perSector && fatList.size() < fatSectors; ++i)
            fatList.push_back(u32(p + 4 * i));
        difat = u32(p + 4 * (perSector - 1));
    }
    m_fat.reserve(fatList.size() * perSector);
    for (const quint32 s : fatList) {
        const char *p = sector(s);
        if (!p)
            damaged("tabel alokasi wadah terpotong");
        for (quint32 i = 0; i < perSector; ++i)
            m_fat.push_back(u32(p + 4 * i));
    }

    // the directory: a chain of 128-byte entries
    std::vector<quint32> dirSectors;
    // m_fat[s] is read only after the body has checked s against the table, and a list longer than
    // the table means a loop.
    for (quint32 s = dirStart; s != kEnd && s != kFree; s = m_fat[s]) {
        if (s >= m_fat.size() || dirSectors.size() > m_fat.size())
            damaged("direktori wadah rusak");
        dirSectors.push_back(s);
    }
    Entry root;
    for (const quint32 s : dirSectors) {
        const char *p = sector(s);
        if (!p)
            damaged("direktori wadah terpotong");
        for (quint32 off = 0; off + 128 <= (1u << m_shift); off += 128) {
            const char *e = p + off;
            const int type = static_cast<quint8>(e[66]);
            // Names are UTF-16 and their byte length sits at offset 64, capped at the 64-byte name
            // field.
            const int nameBytes = std::min<int>(u16(e + 64), 64);
            // Type 5 is the root, 2 a stream and 1 a storage; storages are parsed but kept
            // nowhere.
            if (type != 1 && type != 2 && type != 5)
                continue;
            Entry en;
            for (int i = 0; i + 1 < nameBytes; i += 2) {
                const quint16 c = u16(e + i);
                if (c == 0)
                    break;
                en.name += QChar(c);
            }
            en.start = u32(e + 116);
            en.size = u32(e + 120);
            // The size's upper half is read only with 4096-byte sectors.
            if (m_shift == 12)
                en.size |= static_cast<quint64>(u32(e + 124)) << 32;
            if (type == 5)
                root = en;
            else if (type == 2)
                m_entries.push_back(en);
        }
    }
    if (miniFatSectors > 0 && miniFatStart != kEnd) {
        const QByteArray mf = chain(miniFatStart, static_cast<quint64>(miniFatSectors) << m_shift, false);
        for (qsizetype i = 0; i + 4 <= mf.size(); i += 4)
            m_miniFat.push_back(u32(mf.constData() + i));
        if (root.start != kEnd && root.size > 0)
            m_miniStream = chain(root.start, root.size, false);
    }
}

QStringList CompoundFile::streams() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        out << e.name;
    return out;
}

QByteArray CompoundFile::stream(const QString &name) const
{
    for (const Entry &e : m_entries)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0) {
            // A present but empty stream gives a non-null empty array, which callers can tell
            // apart from the null returned for a missing name.
            if (e.size == 0)
                return QByteArray("");
            // Streams smaller than the header's cutoff are stored in the mini stream.
            return chain(e.start, e.size, e.size < m_miniCutoff);
        }
    return {};
}

} // namespace sheet
