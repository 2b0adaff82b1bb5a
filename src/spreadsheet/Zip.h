#pragma once
// The entries of a zip archive (the package of an xlsx or ods file), read
// from the file's bytes in memory: the central directory, stored and
// deflated entries (zip64 included), each entry checked against its CRC.
// Entry names are found regardless of case and of "\" for "/", as the
// packages' part names are.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <stdexcept>
#include <string_view>

namespace sheet {

// A damaged archive; what() is an Indonesian detail for the user.
class ZipError : public std::runtime_error {
public:
    explicit ZipError(const QString &detail) : std::runtime_error(detail.toStdString()), m_detail(detail) {}
    const QString &detail() const { return m_detail; }

private:
    QString m_detail;
};

// The unpacked bytes of a large entry (a worksheet of megabytes). Its memory
// is asked for in huge pages where the system offers them: a fresh process
// otherwise spends more time on the page faults of a 20 MB worksheet than on
// unpacking it.
class LargeEntry {
public:
    LargeEntry() = default;
    explicit LargeEntry(size_t size);
    ~LargeEntry();
    LargeEntry(LargeEntry &&o) noexcept : m_data(o.m_data), m_size(o.m_size), m_found(o.m_found) { o.m_data = nullptr; }
    LargeEntry &operator=(LargeEntry &&o) noexcept;
    LargeEntry(const LargeEntry &) = delete;
    LargeEntry &operator=(const LargeEntry &) = delete;

    char *data() { return m_data; }
    std::string_view view() const { return {m_data ? m_data : "", m_size}; }
    bool found() const { return m_found; }

private:
    friend class ZipArchive;
    char *m_data = nullptr;
    size_t m_size = 0;
    bool m_found = false;
};

class ZipArchive {
public:
    // bytes must outlive the archive. Throws ZipError when the archive's
    // directory cannot be read.
    explicit ZipArchive(const QByteArray &bytes);

    bool contains(const QString &name) const;
    // An entry's contents; a null QByteArray for a missing entry. Throws
    // ZipError for an entry that cannot be unpacked or fails its CRC, and
    // for an encrypted one (encrypted() tells which).
    QByteArray read(const QString &name) const;
    // The same into memory of its own, for a large entry; found() is false
    // for a missing one.
    LargeEntry readLarge(const QString &name) const;
    // True when the archive holds an entry encrypted with a password.
    bool encrypted() const { return m_encrypted; }

private:
    struct Entry {
        quint64 offset = 0;       // of the local header
        quint64 packed = 0;
        quint64 size = 0;
        quint32 crc = 0;
        quint16 method = 0;
        bool encrypted = false;
    };
    static QString key(const QString &name);
    // The entry of a name (nullptr when missing); throws for one too large.
    const Entry *entry(const QString &name) const;
    // Checks the entry, unpacks its en.size bytes into out, checks its CRC.
    void unpack(const Entry &en, const QString &name, char *out) const;

    const QByteArray &m_bytes;
    QHash<QString, Entry> m_entries;
    bool m_encrypted = false;
};

} // namespace sheet
