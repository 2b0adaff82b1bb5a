#include "support/Workbooks.h"

#include <QDate>
#include <QFile>
#include <QtEndian>

#include <xlsxwriter.h>

#include <stdexcept>

namespace fixture {

namespace {

void save(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write fixture");
}

void writeSheet(lxw_workbook *wb, lxw_worksheet *ws, const Rows &rows, lxw_format *dateFormat)
{
    (void)wb;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant &v = rows[r][c];
            const auto rr = static_cast<lxw_row_t>(r);
            const auto cc = static_cast<lxw_col_t>(c);
            switch (v.typeId()) {
            case QMetaType::QString: worksheet_write_string(ws, rr, cc, v.toString().toUtf8().constData(), nullptr); break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Double: worksheet_write_number(ws, rr, cc, v.toDouble(), nullptr); break;
            case QMetaType::Bool: worksheet_write_boolean(ws, rr, cc, v.toBool(), nullptr); break;
            default:
                if (v.canConvert<ErrorValue>())
                    worksheet_write_string(ws, rr, cc, v.value<ErrorValue>().text.toUtf8().constData(), nullptr);
                break;
            case QMetaType::QDate: {
                const QDate d = v.toDate();
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, rr, cc, &dt, dateFormat);
                break;
            }
            }
        }
    }
}

quint32 crc32(const QByteArray &data)
{
    static quint32 table[256];
    static bool ready = false;
    if (!ready) {
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data)
        crc = table[(crc ^ static_cast<quint8>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void put16(QByteArray &b, int v) { b.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF)); }
void put32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void putDouble(QByteArray &b, double d)
{
    quint64 u;
    memcpy(&u, &d, 8);
    put32(b, static_cast<quint32>(u));
    put32(b, static_cast<quint32>(u >> 32));
}
void set32(QByteArray &b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

QByteArray record(int type, const QByteArray &body)
{
    QByteArray r;
    put16(r, type);
    put16(r, static_cast<int>(body.size()));
    return r + body;
}

QByteArray bof(int kind)
{
    QByteArray b;
    put16(b, 0x0600);
    put16(b, kind);
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 6);
    return record(0x0809, b);
}

QByteArray xlString16(const QString &s)   // XLUnicodeString, UTF-16
{
    QByteArray b;
    put16(b, static_cast<int>(s.size()));
    b.append('\x01');
    for (const QChar c : s)
        put16(b, c.unicode());
    return b;
}

} // namespace

void xlsx(const QString &path, const Rows &rows, const QList<Rows> &moreSheets)
{
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook *wb = workbook_new(name.constData());
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    writeSheet(wb, workbook_add_worksheet(wb, nullptr), rows, date);
    for (const Rows &more : moreSheets)
        writeSheet(wb, workbook_add_worksheet(wb, nullptr), more, date);
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw std::runtime_error("cannot write xlsx fixture");
}

QByteArray zipStored(const QList<QPair<QString, QByteArray>> &files)
{
    QByteArray out, central;
    for (const auto &f : files) {
        const QByteArray name = f.first.toUtf8();
        const quint32 crc = crc32(f.second);
        const quint32 offset = static_cast<quint32>(out.size());
        QByteArray local;
        put32(local, 0x04034b50);
        put16(local, 20); put16(local, 0); put16(local, 0);   // version, flags, stored
        put16(local, 0); put16(local, 0x21);                   // time, date
        put32(local, crc);
        put32(local, static_cast<quint32>(f.second.size()));
        put32(local, static_cast<quint32>(f.second.size()));
        put16(local, static_cast<int>(name.size())); put16(local, 0);
        out += local + name + f.second;
        QByteArray c;
        put32(c, 0x02014b50);
        put16(c, 20); put16(c, 20); put16(c, 0); put16(c, 0);
        put16(c, 0); put16(c, 0x21);
        put32(c, crc);
        put32(c, static_cast<quint32>(f.second.size()));
        put32(c, static_cast<quint32>(f.second.size()));
        put16(c, static_cast<int>(name.size())); put16(c, 0); put16(c, 0); put16(c, 0); put16(c, 0);
        put32(c, 0);
        put32(c, offset);
        central += c + name;
    }
    QByteArray end;
    put32(end, 0x06054b50);
    put16(end, 0); put16(end, 0);
    put16(end, static_cast<int>(files.size())); put16(end, static_cast<int>(files.size()));
    put32(end, static_cast<quint32>(central.size()));
    put32(end, static_cast<quint32>(out.size()));
    put16(end, 0);
    return out + central + end;
}

void ods(const QString &path, const Rows &rows)
{
    QString body;
    for (const QVariantList &row : rows) {
        body += QStringLiteral("<table:table-row>");
        for (const QVariant &v : row) {
            switch (v.typeId()) {
            case QMetaType::QString:
                body += QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>")
                            .arg(v.toString().toHtmlEscaped());
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Double:
                body += QStringLiteral("<table:table-cell office:value-type=\"float\" office:value=\"%1\"><text:p>%1</text:p></table:table-cell>")
                            .arg(QString::number(v.toDouble(), 'g', 17));
                break;
            case QMetaType::QDate:
                body += QStringLiteral("<table:table-cell office:value-type=\"date\" office:date-value=\"%1\"><text:p>%1</text:p></table:table-cell>")
                            .arg(v.toDate().toString(Qt::ISODate));
                break;
            default:
                if (v.canConvert<ErrorValue>())
                    body += QStringLiteral("<table:table-cell office:value-type=\"float\" office:value=\"0\" "
                                           "calcext:value-type=\"error\"><text:p>%1</text:p></table:table-cell>")
                                .arg(v.value<ErrorValue>().text.toHtmlEscaped());
                else
                    body += QStringLiteral("<table:table-cell/>");
                break;
            }
        }
        body += QStringLiteral("</table:table-row>");
    }
    const QString content = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet><table:table table:name=\"Sheet1\">%1</table:table>"
        "</office:spreadsheet></office:body></office:document-content>").arg(body);
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    save(path, zipStored({{QStringLiteral("mimetype"), QByteArray("application/vnd.oasis.opendocument.spreadsheet")},
                          {QStringLiteral("META-INF/manifest.xml"), manifest},
                          {QStringLiteral("content.xml"), content.toUtf8()}}));
}

void compoundFile(const QString &path, const QString &streamName, const QByteArray &streamIn)
{
    // Version 3, 512-byte sectors: the stream (at least 4096 bytes, so that it
    // lives in regular sectors), one directory sector, one FAT sector.
    QByteArray stream = streamIn;
    const quint32 size = static_cast<quint32>(stream.size());
    if (size < 4096)
        throw std::runtime_error("compound file stream too small");
    stream.append(QByteArray((512 - stream.size() % 512) % 512, '\0'));
    const quint32 streamSectors = static_cast<quint32>(stream.size() / 512);
    const quint32 dirSector = streamSectors, fatSector = streamSectors + 1;
    if (fatSector + 1 > 128)
        throw std::runtime_error("compound file fixture too large");
    QByteArray h;
    h.append(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    h.append(QByteArray(16, '\0'));
    put16(h, 0x003E); put16(h, 0x0003); put16(h, 0xFFFE); put16(h, 9); put16(h, 6);
    h.append(QByteArray(6, '\0'));
    put32(h, 0);            // directory sectors (v3: 0)
    put32(h, 1);            // FAT sectors
    put32(h, dirSector);
    put32(h, 0);
    put32(h, 4096);
    put32(h, 0xFFFFFFFE); put32(h, 0);   // mini FAT
    put32(h, 0xFFFFFFFE); put32(h, 0);   // DIFAT
    put32(h, fatSector);
    for (int i = 1; i < 109; ++i)
        put32(h, 0xFFFFFFFF);

    auto entry = [](const QString &name, int type, quint32 child, quint32 start, quint32 len) {
        QByteArray e;
        for (const QChar c : name)
            put16(e, c.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, name.isEmpty() ? 0 : static_cast<int>((name.size() + 1) * 2));
        e.append(static_cast<char>(type));
        e.append('\x01');
        put32(e, 0xFFFFFFFF); put32(e, 0xFFFFFFFF); put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        put32(e, start);
        put32(e, len);
        put32(e, 0);
        return e;
    };
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0)
                     + entry(streamName, 2, 0xFFFFFFFF, 0, size)
                     + entry(QString(), 0, 0xFFFFFFFF, 0, 0) + entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    QByteArray fat;
    for (quint32 i = 0; i < streamSectors; ++i)
        put32(fat, i + 1 == streamSectors ? 0xFFFFFFFE : i + 1);
    put32(fat, 0xFFFFFFFE);   // directory
    put32(fat, 0xFFFFFFFD);   // the FAT sector itself
    while (fat.size() < 512)
        put32(fat, 0xFFFFFFFF);
    save(path, h + stream + dir + fat);
}

void xls(const QString &path, const Rows &rows, bool password)
{
    // Shared strings, and the sheet's cell records.
    QStringList strings;
    QByteArray cells;
    int maxCols = 0;
    for (int r = 0; r < rows.size(); ++r) {
        maxCols = std::max(maxCols, static_cast<int>(rows[r].size()));
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant &v = rows[r][c];
            QByteArray b;
            put16(b, r);
            put16(b, c);
            switch (v.typeId()) {
            case QMetaType::QString: {
                int i = static_cast<int>(strings.indexOf(v.toString()));
                if (i < 0) {
                    strings << v.toString();
                    i = static_cast<int>(strings.size()) - 1;
                }
                put16(b, 0);
                put32(b, static_cast<quint32>(i));
                cells += record(0x00FD, b);
                break;
            }
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Double:
                put16(b, 0);
                putDouble(b, v.toDouble());
                cells += record(0x0203, b);
                break;
            case QMetaType::QDate:
                put16(b, 1);   // the date cell format
                putDouble(b, static_cast<double>(QDate(1899, 12, 30).daysTo(v.toDate())));
                cells += record(0x0203, b);
                break;
            case QMetaType::Bool:   // BOOLERR with a boolean
                put16(b, 0);
                b.append(v.toBool() ? '\x01' : '\x00').append('\x00');
                cells += record(0x0205, b);
                break;
            default:
                if (v.canConvert<ErrorValue>()) {   // BOOLERR with an error code
                    const QString e = v.value<ErrorValue>().text;
                    put16(b, 0);
                    b.append(e == QLatin1String("#DIV/0!") ? '\x07' : e == QLatin1String("#VALUE!") ? '\x0F' : '\x2A').append('\x01');
                    cells += record(0x0205, b);
                }
                break;
            }
        }
    }
    QByteArray sst;
    put32(sst, static_cast<quint32>(strings.size()));
    put32(sst, static_cast<quint32>(strings.size()));
    for (const QString &s : std::as_const(strings))
        sst += xlString16(s);

    auto xf = [](int fmt) {
        QByteArray b;
        put16(b, 0); put16(b, fmt); put16(b, 0x0001);
        b.append(QByteArray(14, '\0'));
        return record(0x00E0, b);
    };
    QByteArray globals = bof(0x0005);
    if (password) {
        QByteArray fp;
        put16(fp, 0); put16(fp, 0x1234); put16(fp, 0x5678);
        globals += record(0x002F, fp);
    }
    QByteArray cp;
    put16(cp, 0x04B0);
    globals += record(0x0042, cp);
    globals += record(0x00E1, QByteArray(4200, '\0'));   // padding: the stream must reach 4096 bytes
    globals += xf(0) + xf(14);
    globals += record(0x00FC, sst);
    QByteArray bs;
    put32(bs, 0);   // patched below
    bs.append('\0').append('\0');
    bs.append(static_cast<char>(6)).append('\0').append("Sheet1");
    const int boundsheetAt = static_cast<int>(globals.size()) + 4;
    globals += record(0x0085, bs);
    globals += record(0x000A, QByteArray());

    QByteArray sheet = bof(0x0010);
    QByteArray dim;
    put32(dim, 0);
    put32(dim, static_cast<quint32>(rows.size()));
    put16(dim, 0);
    put16(dim, maxCols);
    put16(dim, 0);
    sheet += record(0x0200, dim) + cells + record(0x000A, QByteArray());
    set32(globals, boundsheetAt, static_cast<quint32>(globals.size()));
    compoundFile(path, QStringLiteral("Workbook"), globals + sheet);
}

} // namespace fixture
