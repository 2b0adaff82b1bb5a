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

namespace sheet {

// A damaged archive; what() is an Indonesian detail for the user.
class ZipError : public std::runtime_error {
public:
    explicit ZipError(const QString &detail) : std::runtime_error(detail.toStdString()), m_detail(detail) {}
    const QString &detail() const { return m_detail; }

private:
    QString m_detail;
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

    const QByteArray &m_bytes;
    QHash<QString, Entry> m_entries;
    bool m_encrypted = false;
};

} // namespace sheet
