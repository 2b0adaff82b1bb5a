#pragma once
// The streams of a compound file (the container of a legacy xls workbook and
// of a password-protected xlsx), read from the file's bytes in memory:
// header, sector allocation table (with its extension), directory, and the
// mini stream for small streams.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sheet {

class CompoundFile {
public:
    // Throws ZipError (Zip.h: a damaged container, with an Indonesian detail).
    explicit CompoundFile(const QByteArray &bytes);

    // The names of the streams, in directory order.
    QStringList streams() const;
    // A stream found by its name regardless of case; null when missing.
    QByteArray stream(const QString &name) const;

private:
    struct Entry {
        QString name;
        quint32 start = 0;
        quint64 size = 0;
    };
    QByteArray chain(quint32 start, quint64 size, bool mini) const;
    const char *sector(quint32 s) const;

    const QByteArray &m_bytes;
    int m_shift = 9;
    int m_miniShift = 6;
    quint32 m_miniCutoff = 4096;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    QByteArray m_miniStream;
    std::vector<Entry> m_entries;
};

} // namespace sheet
