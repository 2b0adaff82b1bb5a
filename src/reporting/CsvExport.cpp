#include "reporting/CsvExport.h"

#include "reporting/Windows1252.h"

#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <map>

namespace reporting {

namespace {

// positions closer than this (points) are one column or one line
long long key(double pt) { return std::llround(pt * 10.0); }

} // namespace

QString csvValue(const QString &text)
{
    QString v = text;
    while (v.endsWith(QLatin1Char('\n')) || v.endsWith(QLatin1Char('\r')))
        v.chop(1);
    QString clean;
    clean.reserve(v.size());
    for (int i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c == QLatin1Char('\n')) {
            // the lines of a multi-line cell stay apart
            if (!clean.isEmpty() && !clean.endsWith(QLatin1Char(' ')))
                clean += QLatin1Char(' ');
            continue;
        }
        if (c.unicode() >= 32)
            clean += c;
    }
    if (clean.contains(QLatin1Char(',')) || clean.contains(QLatin1Char('"'))) {
        clean.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + clean + QLatin1Char('"');
    }
    return clean;
}

QString csvText(const Document &d)
{
    QString out;
    for (const Page &page : d.pages) {
        std::map<long long, int> columns;
        std::map<long long, std::vector<const PageItem *>> lines;
        for (const PageItem &item : page.items) {
            if (!item.isText())
                continue;
            columns.emplace(key(item.rect().left()), 0);
            lines[key(item.rect().top())].push_back(&item);
        }
        int n = 0;
        for (auto &c : columns)
            c.second = n++;
        for (auto &line : lines) {
            QStringList fields(n);
            bool any = false;
            for (const PageItem *item : line.second) {
                const QString v = csvValue(page.valueOf(*item));
                fields[columns[key(item->rect().left())]] = v;
                any = any || !v.isEmpty();
            }
            if (any)
                out += fields.join(QLatin1Char(','));
            out += QLatin1String("\r\n");
        }
    }
    return out;
}

bool writeCsv(const Document &d, const QString &path, QString *error)
{
    const QString text = csvText(d);
    const EncodeResult enc = encodeWindows1252(text);
    if (!enc.ok) {
        if (error)
            *error = QStringLiteral("File CSV tidak dibuat: karakter \"%1\" (U+%2) pada baris %3 tidak dapat ditulis "
                                    "dalam kode ANSI Windows-1252.\rPerbaiki data tersebut lalu ekspor ulang.")
                         .arg(QString::fromUcs4(&enc.badChar, 1))
                         .arg(QString::number(static_cast<uint>(enc.badChar), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                         .arg(enc.badLine);
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(enc.bytes) != enc.bytes.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("File CSV tidak dapat ditulis: ") + path + QStringLiteral("\r") + f.errorString();
        return false;
    }
    return true;
}

} // namespace reporting
