// The period close without a server: the file names of "Cetak & Ekspor
// Semua", the lines a requirement check turns into (also fields the check
// may learn later), and the tax office's XML from a small hand-made list.
#include "close/PeriodCheck.h"
#include "close/PrintAll.h"
#include "close/TaxFiles.h"

#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Builds a ResultSet from hand-written rows, appended in the given order, so the check and tax
// code can be fed without a server; each row must match the columns in count and order.
ResultSet table(const QStringList &columns, const QList<QStringList> &rows)
{
    ResultSet rs(columns);
    for (const QStringList &r : rows)
        rs.appendRow(r);
    return rs;
}

struct Slip {
    QString tin;                          // root TIN of the file
    QStringList names;                    // element names in order
    // Maps each element name to its text; QHash::insert replaces, so a name repeated in one slip
    // keeps only its last text.
    QHash<QString, QString> values;
    QStringList nil;                      // elements with xsi:nil="true"
};

// Walks every start element in document order. A TIN element sets the number given to each
// MmPayroll slip that follows, so a TIN that comes after the slips is never attached. Each
// MmPayroll opens a new Slip, and every later start element except ListOfMmPayroll is recorded in
// it. Elements before the first MmPayroll, other than TIN, are skipped because cur is still null.
QList<Slip> readSlips(const QByteArray &xml)
{
    QList<Slip> out;
    QXmlStreamReader r(xml);
    QString tin;
    Slip *cur = nullptr;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QString name = r.name().toString();
        if (name == QLatin1String("TIN")) {
            // readElementText consumes up to the matching end element, so the loop resumes after
            // the TIN.
            tin = r.readElementText();
        } else if (name == QLatin1String("MmPayroll")) {
            out.append(Slip{tin, {}, {}, {}});
            // The pointer is taken again after each append, so it always refers to the newest slip
            // in the list.
            cur = &out.last();
        } else if (cur && name != QLatin1String("ListOfMmPayroll")) {
            cur->names << name;
            // The nil attribute is matched by namespace URI and local name, so any prefix bound to
            // the XMLSchema-instance namespace counts.
            if (r.attributes().value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("nil"))
                == QLatin1String("true"))
                cur->nil << name;
            cur->values.insert(name, r.readElementText());
        }
    }
    // A parse error ends the loop through atEnd, and the slips read so far are still returned; a
    // broken file then shows up as a count mismatch plus this warning.
    if (r.hasError())
        qWarning() << r.errorString();
    return out;
}

} // namespace

class TestCloseFiles : public QObject {
    Q_OBJECT
private slots:
    // Each row traces one rule: names are upper-cased and characters a file system rejects become
    // "_". For example, in `Sosial: Bantuan/Rehab "Khusus" <x>|*?` each of `: / " < > | * ?` turns
    // into one underscore, giving `_X____` at the end.
    void unitFileNames_data()
    {
        QTest::addColumn<QString>("kode");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "2.01" << "Dinas Pendidikan" << "TPP 202504 - 2.01 - DINAS PENDIDIKAN - Lampiran.pdf";
        QTest::newRow("characters no file system takes")
            << "2/06" << "Dinas Sosial: Bantuan/Rehab \"Khusus\" <x>|*?" << "TPP 202504 - 2_06 - DINAS SOSIAL_ BANTUAN_REHAB _KHUSUS_ _X____ - Lampiran.pdf";
        // The line break becomes a space and the trailing ". . " is stripped, while the dot inside
        // the code 3.01 stays.
        QTest::newRow("blanks and dots at the end, a line break inside")
            << "3.01" << "Badan\nPerencanaan. . " << "TPP 202504 - 3.01 - BADAN PERENCANAAN - Lampiran.pdf";
        // 150 letters are cut to 100 before the suffix is added.
        QTest::newRow("a long name is cut") << "9" << QString(150, QLatin1Char('a'))
                                            << "TPP 202504 - 9 - " + QString(100, QLatin1Char('A')) + " - Lampiran.pdf";
        // An empty code drops its whole " - " segment rather than leaving an empty one.
        QTest::newRow("no code") << "" << "Inspektorat" << "TPP 202504 - INSPEKTORAT - Lampiran.pdf";
    }
    void unitFileNames()
    {
        QFETCH(QString, kode);
        QFETCH(QString, unit);
        QFETCH(QString, expected);
        // Passing nullptr as the taken set asks for the bare name with no uniqueness tracking.
        QCOMPARE(printall::unitFileName(QStringLiteral("202504"), kode, unit, nullptr), expected);
    }

    void unitFileNamesStayUniqueWhateverTheCase()
    {
        // The taken set holds lower-cased names and is seeded with the combined file name, so no
        // unit file can collide with it.
        QSet<QString> taken{printall::combinedFileName(QStringLiteral("202504")).toLower()};
        const QString a = printall::unitFileName(QStringLiteral("202504"), QStringLiteral("1"), QStringLiteral("Dinas A"), &taken);
        // "dinas a" differs from "Dinas A" only in case, so it counts as taken and gets " (2)".
        const QString b = printall::unitFileName(QStringLiteral("202504"), QStringLiteral("1"), QStringLiteral("dinas a"), &taken);
        // The "?" becomes "_", which makes this name distinct, so it needs no counter.
        const QString c = printall::unitFileName(QStringLiteral("202504"), QStringLiteral("1"), QStringLiteral("Dinas A?"), &taken);
        QCOMPARE(a, QStringLiteral("TPP 202504 - 1 - DINAS A - Lampiran.pdf"));
        QCOMPARE(b, QStringLiteral("TPP 202504 - 1 - DINAS A (2) - Lampiran.pdf"));
        QCOMPARE(c, QStringLiteral("TPP 202504 - 1 - DINAS A_ - Lampiran.pdf"));
        // a unit named like the period's files never takes their name
        const QString all = printall::unitFileName(QStringLiteral("202504"), QString(), QStringLiteral("Semua Perangkat Daerah"), &taken);
        // Compared case-insensitively because the taken set treats names that differ only in case
        // as the same.
        QVERIFY(all.compare(printall::combinedFileName(QStringLiteral("202504")), Qt::CaseInsensitive) != 0);
    }

    void requirementLines_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("values");
        // Each expected line joins nama, masalah, sifat and layar with "|"; an empty nama marks a
        // line about the whole submission rather than one person.
        QTest::addColumn<QStringList>("expected");   // "nama|masalah|sifat|layar"
        // The check's output is a single row; counts and comma-separated name lists arrive as
        // strings.
        const QStringList base = {"jml_kelas_khusus", "jml_parameter", "jml_pejabat", "status_lock", "jumlah_gaji_kosong",
                                  "nama_gaji_kosong", "jumlah_ter_kosong", "nama_ter_kosong", "jumlah_ptkp_kosong",
                                  "nama_ptkp_kosong", "pengajuan_buka"};
        // With the counts needed present and no problems counted, the check yields no lines at
        // all.
        QTest::newRow("ready") << base << QStringList{"0", "1", "1", "0", "0", "", "0", "", "0", "", "1"} << QStringList{};
        // Missing parameters and missing officials each give a Wajib line, while status_lock 1
        // gives only a Peringatan line.
        QTest::newRow("no parameters, no officials, locked")
            << base << QStringList{"0", "0", "0", "1", "0", "", "0", "", "0", "", "0"}
            << QStringList{"|Parameter TPP periode ini belum tersedia|Wajib|Parameter",
                           "|Pejabat penandatangan (Pengguna Anggaran dan Bendahara) belum diisi|Wajib|Pengajuan TPP",
                           "|Pengajuan dikunci: tidak ikut Proses Semua|Peringatan|Pengajuan TPP"};
        // jumlah_gaji_kosong 5 with three names gives one line per name plus "dan 2 ASN lainnya"
        // (5 − 3 = 2). jml_kelas_khusus 2 appears as a count inside a single line, and the one
        // PTKP name gives one line.
        QTest::newRow("five salaries missing, three named")
            << base << QStringList{"2", "1", "1", "0", "5", "Ayu, Budi, Citra", "0", "", "1", "Dodi", "1"}
            << QStringList{"|Besaran TPP Khusus belum tersedia untuk 2 ASN kelas pengecualian|Wajib|Besaran TPP Khusus",
                           "Ayu|Data gaji belum tersedia|Wajib|Gaji ASN", "Budi|Data gaji belum tersedia|Wajib|Gaji ASN",
                           "Citra|Data gaji belum tersedia|Wajib|Gaji ASN",
                           "dan 2 ASN lainnya|Data gaji belum tersedia|Wajib|Gaji ASN",
                           "Dodi|Data PTKP belum tersedia|Wajib|PTKP"};
        // a check that learns to name more is listed without a change here
        QTest::newRow("fields the check may add")
            << QStringList{"jml_parameter", "jml_pejabat", "jumlah_gaji_negatif", "nama_gaji_negatif", "jumlah_besaran_kosong",
                           "nama_besaran_kosong", "keterangan_ter", "jumlah_lain"}
            << QStringList{"1", "1", "1", "Eko", "2", "Fajar, Gita", "Kategori TER X tidak ada di tabel tarif", "0"}
            << QStringList{"Eko|Cek persyaratan: gaji negatif|Wajib|Gaji ASN",
                           "Fajar|Cek persyaratan: besaran kosong|Wajib|Pengajuan TPP",
                           "Gita|Cek persyaratan: besaran kosong|Wajib|Pengajuan TPP",
                           "|Kategori TER X tidak ada di tabel tarif|Wajib|PPh TER"};
    }
    void requirementLines()
    {
        QFETCH(QStringList, columns);
        QFETCH(QStringList, values);
        QFETCH(QStringList, expected);
        const QList<CheckLine> lines =
            periodcheck::requirementLines(table(columns, {values}), QStringLiteral("7"), QStringLiteral("Dinas X"), QStringLiteral("70"));
        QStringList got;
        for (const CheckLine &l : lines) {
            QCOMPARE(l.unit, QStringLiteral("Dinas X"));
            QCOMPARE(l.idPengajuan, QStringLiteral("70"));
            got << QStringList{l.nama, l.masalah, l.sifat, l.layar}.join(QLatin1Char('|'));
        }
        QCOMPARE(got, expected);
        // The test expects firstBlocking to be empty only when there are no lines or the first
        // line is a warning; for these rows that means only "ready" gives an empty result.
        QCOMPARE(periodcheck::firstBlocking(lines).isEmpty(), expected.isEmpty() || expected.first().contains(QLatin1String("|Peringatan|")));
    }

    void slipTax_data()
    {
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<qlonglong>("tax");
        QTest::newRow("two decimals") << "12345678" << "1.50" << 185185LL;
        // "1.5" and "1.50" give the same result, so the number of decimals in the rate does not
        // matter.
        QTest::newRow("one decimal") << "12345678" << "1.5" << 185185LL;
        QTest::newRow("whole rate") << "10000001" << "2" << 200000LL;
        QTest::newRow("quarter") << "7654321" << "0.25" << 19135LL;
        // 199 × 0.5% = 0.995 rounds down to 0.
        QTest::newRow("rounded down, never up") << "199" << "0.50" << 0LL;
        QTest::newRow("zero rate") << "5400000" << "0.00" << 0LL;
    }
    void slipTax()
    {
        QFETCH(QString, gross);
        QFETCH(QString, rate);
        QFETCH(qlonglong, tax);
        QCOMPARE(taxfile::slipTax(gross, rate), tax);
    }

    // Two withholders (one tax number shared by two places of business is
    // one file), and every reason to leave a slip out.
    void withholdingSlips()
    {
        const QStringList cols = {"induk_id", "kode_unit", "nama_opd", "npwp_pemotong", "nitku", "nip", "nama_lengkap",
                                  "nama_jabatan", "npwp_asn", "status_ptkp", "tarif_ter", "bruto", "pph21_sebulan",
                                  "akhir_periode", "tanggal_potong"};
        // w1 serves Dinas A and Dinas B under two NITKU suffixes but still forms one file; w2
        // serves Dinas C.
        const QString w1 = QStringLiteral("0123456789012345"), w2 = QStringLiteral("9876543210987654");
        // Of the nine rows, Ayu, Budi and Citra go to w1's file and Dodi to w2's. Eko (no NPWP),
        // Fajar (gross 0), Gita (no PTKP), Hadi (unit without NPWP/NITKU) and Indah (akhir_periode
        // 1) are each left out for one reason.
        const ResultSet rs = table(cols, {
            {"1", "1.01", "Dinas A", w1, w1 + "000000", "198001012005011001", "Ayu", "Analis & \"Perencana\" <1>",
             "3275000000000001", "K/1", "1.50", "12345678", "185185", "0", "2025-04-16"},
            {"1", "1.01", "Dinas A", w1, w1 + "000000", "198001012005011002", "Budi", "", "3275000000000002", "TK/0",
             "0.25", "5400000", "13500", "0", "2025-04-16"},
            {"2", "1.02", "Dinas B", w1, w1 + "000001", "198001012005011003", "Citra", "Bendahara", "3275000000000003",
             "K/3", "2.00", "10000001", "200000", "0", "2025-04-30"},
            {"3", "1.03", "Dinas C", w2, w2 + "000000", "198001012005011004", "Dodi", "Staf", "3275000000000004", "K/0",
             "0.75", "6000000", "45000", "0", "2025-04-16"},
            {"3", "1.03", "Dinas C", w2, w2 + "000000", "198001012005011005", "Eko", "Staf", "", "K/0", "0.75", "6000000",
             "45000", "0", "2025-04-16"},
            {"3", "1.03", "Dinas C", w2, w2 + "000000", "198001012005011006", "Fajar", "Staf", "3275000000000006", "K/0",
             "0.00", "0", "0", "0", "2025-04-16"},
            {"3", "1.03", "Dinas C", w2, w2 + "000000", "198001012005011007", "Gita", "Staf", "3275000000000007", "",
             "0.75", "6000000", "45000", "0", "2025-04-16"},
            {"4", "1.04", "Dinas D", "", "", "198001012005011008", "Hadi", "Staf", "3275000000000008", "K/0", "0.75",
             "6000000", "45000", "0", "2025-04-16"},
            {"1", "1.01", "Dinas A", w1, w1 + "000000", "198001012005011009", "Indah", "Staf", "3275000000000009", "K/0",
             "0.00", "6000000", "0", "1", "2025-04-16"},
        });
        const taxfile::XmlSet set = taxfile::buildXml(rs, QStringLiteral("202504"));
        QCOMPARE(set.files.size(), 2);
        // The file name is built from the period and the withholder's number.
        QCOMPARE(set.files[0].fileName, QStringLiteral("BPMP 202504 - NPWP ") + w1 + QStringLiteral(".xml"));
        QCOMPARE(set.files[0].slips, 3);
        QCOMPARE(set.files[1].slips, 1);
        // Five slips are left out, so 3 + 1 + 5 = 9 rows are each accounted for once.
        QCOMPARE(set.leftOut.size(), 5);
        const QStringList reasons = {"Eko (198001012005011005): NPWP/NIK ASN belum ada", "Fajar (198001012005011006): penghasilan bruto 0",
                                     "Gita (198001012005011007): status PTKP", "Hadi (198001012005011008): unit belum memiliki NPWP/NITKU",
                                     "Indah (198001012005011009): masa pajak terakhir"};
        // Reasons are matched as substrings in any order, so entries may carry more text than the
        // expected phrase.
        for (const QString &r : reasons) {
            bool found = false;
            for (const QString &l : set.leftOut)
                found = found || l.contains(r);
            QVERIFY2(found, qPrintable(r));
        }

        // This is the exact child order every slip must have.
        const QStringList order = {"TaxPeriodMonth", "TaxPeriodYear", "CounterpartOpt", "CounterpartPassport", "CounterpartTin",
                                   "StatusTaxExemption", "Position", "TaxCertificate", "TaxObjectCode", "Gross", "Rate",
                                   "IDPlaceOfBusinessActivity", "WithholdingDate"};
        const QByteArray xml = set.files[0].data;
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        // The xsi prefix has to be declared on the root for the nil attributes to resolve.
        QVERIFY(xml.contains("<MmPayrollBulk xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"));
        const QList<Slip> slips = readSlips(xml);
        QCOMPARE(slips.size(), 3);
        // Slips are compared with rs by index, which works because the first three rows of rs are
        // file 1's slips in the same order.
        for (int i = 0; i < slips.size(); ++i) {
            const Slip &s = slips[i];
            QCOMPARE(s.tin, w1);
            QCOMPARE(s.names, order);
            // Only CounterpartPassport is empty-by-nil; every other element carries text.
            QCOMPARE(s.nil, QStringList{QStringLiteral("CounterpartPassport")});
            QCOMPARE(s.values.value("TaxPeriodMonth"), QStringLiteral("4"));
            QCOMPARE(s.values.value("TaxPeriodYear"), QStringLiteral("2025"));
            QCOMPARE(s.values.value("CounterpartOpt"), QStringLiteral("Resident"));
            QCOMPARE(s.values.value("TaxCertificate"), QStringLiteral("N/A"));
            QCOMPARE(s.values.value("TaxObjectCode"), QStringLiteral("21-100-01"));
            // gross x rate is the tax of the month that the list holds
            QCOMPARE(taxfile::slipTax(s.values.value("Gross"), s.values.value("Rate")), rs.value(i, "pph21_sebulan").toLongLong());
            QCOMPARE(s.values.value("CounterpartTin"), rs.value(i, "npwp_asn"));
            QCOMPARE(s.values.value("IDPlaceOfBusinessActivity"), rs.value(i, "nitku"));
        }
        // The &, quotes and angle brackets read back unchanged, so the writer must escape them.
        QCOMPARE(slips[0].values.value("Position"), QStringLiteral("Analis & \"Perencana\" <1>"));
        // An empty position is written as "-".
        QCOMPARE(slips[1].values.value("Position"), QStringLiteral("-"));
        // Citra's own withholding date is kept per slip, even though it shares a file with rows
        // dated 2025-04-16.
        QCOMPARE(slips[2].values.value("WithholdingDate"), QStringLiteral("2025-04-30"));
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class lives in this
// .cpp file.
QTEST_MAIN(TestCloseFiles)
#include "test_close_files.moc"
