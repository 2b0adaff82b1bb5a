/*
 * Turns the rows of the stored tax results into two outputs for the tax office: an xlsx list, and
 * one bulk-import XML file per withholder's tax number. writeList copies each row through the
 * kList column table into an in-memory table, adds a total row after each unit and one for all
 * rows, and hands the table to sheet::writeXlsx. buildXml first sorts each row into either a
 * left-out note or its withholder's group, then writes one document per group. Both read fields by
 * name from the same ResultSet.
 */
#include "close/TaxFiles.h"

#include "reporting/Reporting.h"
#include "spreadsheet/SheetWriter.h"

#include <QXmlStreamWriter>

namespace taxfile {

namespace {

// One list column: its header, the result field it reads, whether the sheet treats it as a number,
// and whether it adds into the totals. A numeric column such as the TER rate need not be summed.
struct ListColumn {
    const char *header;
    const char *field;
    bool numeric;
    bool summed;
};

// The order here is the sheet's column order; writeList puts the total labels into column 1, so
// Unit Induk must stay second.
const ListColumn kList[] = {
    {"Kode Unit", "kode_unit", false, false},
    {"Unit Induk", "nama_opd", false, false},
    {"NPWP Pemotong", "npwp_pemotong", false, false},
    {"NITKU", "nitku", false, false},
    {"NIP", "nip", false, false},
    {"Nama", "nama_lengkap", false, false},
    {"Jenis ASN", "jenis_asn", false, false},
    {"Jabatan", "nama_jabatan", false, false},
    {"NPWP/NIK ASN", "npwp_asn", false, false},
    {"NPWP/NIK Tercatat", "npwp_asn_tercatat", false, false},
    {"Status PTKP", "status_ptkp", false, false},
    {"Kategori TER", "kategori_ter", false, false},
    {"Tarif TER (%)", "tarif_ter", true, false},
    {"Bruto Gaji", "bruto_gaji", true, true},
    {"TPP", "tpp", true, true},
    {"Bruto Sebulan", "bruto", true, true},
    {"PPh 21 Sebulan", "pph21_sebulan", true, true},
    {"PPh 21 atas Gaji", "pph21_gaji", true, true},
    {"PPh 21 atas TPP", "pph21_tpp", true, true},
    {"Kurang Potong", "kurang_potong", true, true},
    {"PPh 21 TPP Dipotong", "pph21_tpp_dipotong", true, true},
    {"PPh 21 Jasa Pelayanan", "pph21_jasa_pelayanan", true, true},
    {"Masa Pajak Terakhir", "akhir_periode", false, false},
    {"Tanggal Potong", "tanggal_potong", false, false},
};

// buildXml leaves out any row whose status_ptkp is not one of these exact texts, so a difference
// in case or spacing counts as unknown.
const QStringList kStatus = {QStringLiteral("TK/0"), QStringLiteral("TK/1"), QStringLiteral("TK/2"), QStringLiteral("TK/3"),
                             QStringLiteral("K/0"),  QStringLiteral("K/1"),  QStringLiteral("K/2"),  QStringLiteral("K/3"),
                             QStringLiteral("HB/0"), QStringLiteral("HB/1"), QStringLiteral("HB/2"), QStringLiteral("HB/3")};

QString periodPart(const QString &periode) { return reporting::safeFileName(periode.left(10)); }

// An empty value becomes an empty element marked nil in the XML Schema instance namespace.
// buildXml declares that namespace on the root as xsi, so the attribute comes out as xsi:nil.
void element(QXmlStreamWriter &w, const char *name, const QString &value)
{
    if (value.isEmpty()) {
        w.writeEmptyElement(QLatin1String(name));
        w.writeAttribute(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("nil"), QStringLiteral("true"));
        return;
    }
    w.writeTextElement(QLatin1String(name), value);
}

} // namespace

int XmlSet::slips() const
{
    int n = 0;
    for (const XmlFile &f : files)
        n += f.slips;
    return n;
}

QString listFileName(const QString &periode)
{
    return QStringLiteral("PPh21 TPP ") + periodPart(periode) + QStringLiteral(" - Daftar per Pemotong.xlsx");
}

QString xmlFileName(const QString &periode, const QString &tin)
{
    return QStringLiteral("BPMP ") + periodPart(periode) + QStringLiteral(" - NPWP ") + reporting::safeFileName(tin)
           + QStringLiteral(".xml");
}

// The rate becomes an exact count of hundredths of a percent: its fraction is padded or cut to two
// digits, so "1.5" gives 150, "2" gives 200 and "2.345" gives 234. Gross 5000000 at "1.5" gives
// 5000000 x 150 / 10000 = 75000. Integer division drops the remainder, and text that toLongLong
// cannot read counts as 0.
qint64 slipTax(const QString &gross, const QString &rate)
{
    const qint64 g = gross.trimmed().toLongLong();
    const QString r = rate.trimmed();
    const int dot = static_cast<int>(r.indexOf(QLatin1Char('.')));
    const QString whole = dot < 0 ? r : r.left(dot);
    const QString frac = (dot < 0 ? QString() : r.mid(dot + 1)).leftJustified(2, QLatin1Char('0')).left(2);
    const qint64 hundredths = whole.toLongLong() * 100 + frac.toLongLong();
    return g * hundredths / 10000;
}

void writeList(const QString &path, const ResultSet &rows)
{
    const int cols = static_cast<int>(std::size(kList));
    std::vector<int> index;
    sheet::SheetTable t;
    for (const ListColumn &c : kList) {
        t.headers << QString::fromUtf8(c.header);
        t.numeric << c.numeric;
        index.push_back(rows.fieldIndex(QLatin1String(c.field)));
    }
    const int unitColumn = 1;
    std::vector<QStringList> out;
    std::vector<qint64> unitSum(static_cast<size_t>(cols), 0), citySum(static_cast<size_t>(cols), 0);
    // Writes the label in the unit column, the running sum in each summed column and blanks
    // elsewhere, then zeroes that sum. citySum is passed only once, after the loop, so it covers
    // every row.
    auto totalRow = [&](const QString &label, std::vector<qint64> &sum) {
        QStringList line;
        for (int c = 0; c < cols; ++c)
            line << (c == unitColumn ? label : kList[c].summed ? QString::number(sum[static_cast<size_t>(c)]) : QString());
        out.push_back(line);
        std::fill(sum.begin(), sum.end(), 0);
    };
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList line;
        for (int c = 0; c < cols; ++c) {
            QString v = rows.value(r, index[static_cast<size_t>(c)]);
            // "1" shows as Ya, and any other value, empty included, shows as "-".
            if (qstrcmp(kList[c].field, "akhir_periode") == 0)
                v = v == QLatin1String("1") ? QStringLiteral("Ya") : QStringLiteral("-");
            // Summed values are read as whole numbers, so a text with decimals or with no number
            // adds 0.
            if (kList[c].summed) {
                unitSum[static_cast<size_t>(c)] += v.toLongLong();
                citySum[static_cast<size_t>(c)] += v.toLongLong();
            }
            line << v;
        }
        out.push_back(line);
        // Rows must come grouped by induk_id: a unit total follows the last row before the id
        // changes, so a unit split over several runs gets one total per run. With no rows, only
        // the grand total, all zeros, is written.
        const bool lastOfUnit = r + 1 == rows.recordCount()
                                || rows.value(r + 1, QStringLiteral("induk_id")) != rows.value(r, QStringLiteral("induk_id"));
        if (lastOfUnit)
            totalRow(QStringLiteral("JUMLAH ") + rows.value(r, QStringLiteral("nama_opd")), unitSum);
    }
    totalRow(QStringLiteral("JUMLAH SELURUH UNIT"), citySum);
    t.rowCount = static_cast<int>(out.size());
    t.cell = [&out](int r, int c) { return out[static_cast<size_t>(r)].value(c); };
    sheet::writeXlsx(path, t, QStringLiteral("PPh 21"));
}

XmlSet buildXml(const ResultSet &rows, const QString &periode)
{
    XmlSet set;
    // The period's first four characters are the year and the next two the month, which loses its
    // leading zero: "202403" gives month "3" and year "2024".
    const QString month = QString::number(periode.mid(4, 2).toInt());
    const QString year = periode.left(4);
    // the slips of each withholder's tax number, in the order of the rows
    QStringList order;
    QHash<QString, QList<int>> byTin;
    // The checks run in order and only the first failing one is reported. For example, a unit
    // without a withholder hides every other reason for its employees.
    for (int r = 0; r < rows.recordCount(); ++r) {
        auto v = [&](const char *f) { return rows.value(r, QLatin1String(f)); };
        QString reason;
        if (v("npwp_pemotong").isEmpty() || v("nitku").isEmpty())
            reason = QStringLiteral("unit belum memiliki NPWP/NITKU pemotong pajak");
        else if (v("akhir_periode") == QLatin1String("1"))
            reason = QStringLiteral("masa pajak terakhir: dilaporkan dengan bukti potong tahunan (A1)");
        else if (v("bruto").toLongLong() <= 0)
            reason = QStringLiteral("penghasilan bruto 0");
        else if (v("npwp_asn").isEmpty())
            reason = QStringLiteral("NPWP/NIK ASN belum ada atau tidak valid");
        else if (!kStatus.contains(v("status_ptkp")))
            reason = QStringLiteral("status PTKP \"%1\" tidak dikenal").arg(v("status_ptkp"));
        if (!reason.isEmpty()) {
            set.leftOut << v("nama_opd") + QStringLiteral(" - ") + v("nama_lengkap") + QStringLiteral(" (") + v("nip")
                               + QStringLiteral("): ") + reason;
            continue;
        }
        // order keeps each tax number where it first appears, so the files follow row order, while
        // byTin collects each number's row indexes.
        const QString tin = v("npwp_pemotong");
        if (!byTin.contains(tin))
            order << tin;
        byTin[tin] << r;
    }
    for (const QString &tin : order) {
        XmlFile f;
        f.tin = tin;
        f.fileName = xmlFileName(periode, tin);
        QXmlStreamWriter w(&f.data);
        w.setAutoFormatting(true);
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("MmPayrollBulk"));
        w.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
        w.writeTextElement(QStringLiteral("TIN"), tin);
        w.writeStartElement(QStringLiteral("ListOfMmPayroll"));
        // Each slip repeats the period and the fixed texts. Row values are written as text,
        // unformatted, with "-" for a blank position. The passport is always empty and so nil.
        for (int r : byTin.value(tin)) {
            auto v = [&](const char *field) { return rows.value(r, QLatin1String(field)); };
            w.writeStartElement(QStringLiteral("MmPayroll"));
            element(w, "TaxPeriodMonth", month);
            element(w, "TaxPeriodYear", year);
            element(w, "CounterpartOpt", QStringLiteral("Resident"));
            element(w, "CounterpartPassport", QString());
            element(w, "CounterpartTin", v("npwp_asn"));
            element(w, "StatusTaxExemption", v("status_ptkp"));
            element(w, "Position", v("nama_jabatan").trimmed().isEmpty() ? QStringLiteral("-") : v("nama_jabatan").trimmed());
            element(w, "TaxCertificate", QStringLiteral("N/A"));
            element(w, "TaxObjectCode", QStringLiteral("21-100-01"));
            element(w, "Gross", v("bruto"));
            element(w, "Rate", v("tarif_ter"));
            element(w, "IDPlaceOfBusinessActivity", v("nitku"));
            element(w, "WithholdingDate", v("tanggal_potong"));
            w.writeEndElement();
            ++f.slips;
        }
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
        set.files << f;
    }
    return set;
}

} // namespace taxfile
