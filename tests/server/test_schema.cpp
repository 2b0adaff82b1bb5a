// The tables the spreadsheet imports write directly: the exact statements the
// import dialog sends must run on the schema, replace what they should and
// keep what they should. (The salary import goes through its procedure.)
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

const QString kNip1 = QStringLiteral("199001012015011001");
const QString kNip2 = QStringLiteral("199202022016022002");
const QString kNip3 = QStringLiteral("199303032017031003");

// "delete ... where periode="<key>" and nip in (" + NIP lines + ")", as the
// import dialog builds it line by line
QString nipListDelete(const QString &table, const QString &keyColumn, const QString &key, const QStringList &nips)
{
    // The key goes inside double quotes, as the dialog writes it, so the statement runs only where
    // the server reads a double-quoted text as a string. Each NIP then gets its own line.
    QStringList lines{QStringLiteral("delete from %1 where %2=\"%3\" and nip in (").arg(table, keyColumn, key)};
    for (int i = 0; i < nips.size(); ++i) {
        lines << QLatin1Char('\'') + nips[i] + QLatin1Char('\'');
        // Every NIP line but the last is followed by a "," line, and the last by an empty line.
        // For {a, b} the lines are the header, 'a', ",", 'b', "" and ")", joined by newlines.
        lines << (i + 1 < nips.size() ? QStringLiteral(",") : QString());
    }
    lines << QStringLiteral(")");
    return lines.join(QLatin1Char('\n'));
}

// header line, one "('a','b'" line per row closed by ")," or ")", and the tail
QString insert(const QString &header, const QList<QStringList> &rows, const QString &tail)
{
    QStringList lines{header};
    for (int i = 0; i < rows.size(); ++i) {
        // Values are joined with "','" and go in unescaped, so none may hold a single quote. The
        // row {202503, n, A1} becomes the line ('202503','n','A1' and is closed by the "),"/")"
        // line after it.
        lines << QStringLiteral("('") + rows[i].join(QStringLiteral("','")) + QLatin1Char('\'');
        lines << (i + 1 < rows.size() ? QStringLiteral("),") : QStringLiteral(")"));
    }
    // An empty tail adds no line. The whole-period kinds pass none, so a duplicate key there is an
    // error rather than an update.
    if (!tail.isEmpty())
        lines << tail;
    return lines.join(QLatin1Char('\n'));
}

// On a duplicate key the tail only sets periode and nip to their own values, so the stored row
// keeps all its other columns. That is why a NIP named twice in one file keeps its first row.
const QString kPeriodTail = QStringLiteral(" ON DUPLICATE KEY UPDATE periode = VALUES (periode), nip = VALUES (nip) ");

} // namespace

class TestSchema : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

    // Returns the first column of the first row, for single-value queries.
    QString one(const QString &sql) { return db->sql(sql).value(0, 0); }
    void run(const QString &sql)
    {
        try {
            // Runs on the admin connection. A DbError becomes a test failure that shows the
            // message and the whole statement, so only statements expected to succeed belong here.
            db->admin().run(sql.toUtf8());
        } catch (const DbError &e) {
            QFAIL(qPrintable(e.message() + QStringLiteral("\n") + sql));
        }
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("schema"));
        // The seed the rows below rely on: unit ids 1 and 2 (used by the jfjp rows), the position
        // codes F.X and P.X, and three ASNs whose NIPs must match kNip1 to kNip3.
        db->sql(QStringLiteral(
            "INSERT INTO unit_induk (id, kode, nama_opd) VALUES (1, '1.01', 'Dinas Uji');\n"
            "INSERT INTO unit (id, induk_id, kode, nama_unit) VALUES (1, 1, '1.01.00', 'Sekretariat'), (2, 1, '1.01.01', 'Bidang');\n"
            "INSERT INTO jabatan (kode, nama_jabatan, jenis_jabatan_id, kelas_jabatan) VALUES "
            "('F.X', 'Analis', 'fungsional', 8), ('P.X', 'Pengadministrasi', 'pelaksana', 5);\n"
            "INSERT INTO asn (nip, nama) VALUES ('199001012015011001', 'Satu'), ('199202022016022002', 'Dua'), "
            "('199303032017031003', 'Tiga');\n"));
    }

    // NIP-list kinds: the file's NIPs are replaced, the others stay; a file
    // that names a NIP twice keeps its first row (the tail renews only the key)
    void nipListImports_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("values");   // after periode and nip
        QTest::addColumn<int>("checked");          // index of the value that changes
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("changes");  // new value, value of the repeated row
        QTest::newRow("fungsional80") << "tpp_jf80" << "INSERT INTO tpp_jf80 (periode, nip, nip_admin) VALUES  "
                                      << QStringList{"A1"} << 0 << "nip_admin" << QStringList{"A2", "A3"};
        QTest::newRow("cpnspppk80") << "tpp_cpnspppk80" << "INSERT INTO tpp_cpnspppk80 (periode, nip, nip_admin) VALUES  "
                                    << QStringList{"A1"} << 0 << "nip_admin" << QStringList{"A2", "A3"};
        QTest::newRow("pengecualian") << "tpp_pengecualian_periodik"
                                      << "INSERT INTO tpp_pengecualian_periodik (periode, nip, alasan, created_by) VALUES  "
                                      << QStringList{"Tugas belajar", "A1"} << 0 << "alasan" << QStringList{"Cuti", "Lain"};
        QTest::newRow("kinerja") << "tpp_kinerja_nilai" << "INSERT INTO tpp_kinerja_nilai (periode, nip, nilai, nip_admin) VALUES  "
                                 << QStringList{"4", "A1"} << 0 << "nilai" << QStringList{"2", "5"};
        QTest::newRow("tppkhusus")
            << "tpp_besaran_khusus"
            << "INSERT INTO tpp_besaran_khusus (periode, nip, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan, "
               "tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan, tpp_total, keterangan, created_by) VALUES  "
            << QStringList{"9000000", "4000000", "3000000", "1000000", "1000000", "0", "0", "0", "0", "9000000",
                           "TPP Khusus Kelas Pengecualian", "A1"}
            << 9 << "tpp_total" << QStringList{"9500000", "1"};
    }
    void nipListImports()
    {
        QFETCH(QString, table);
        QFETCH(QString, header);
        QFETCH(QStringList, values);
        QFETCH(int, checked);
        QFETCH(QString, column);
        QFETCH(QStringList, changes);
        const QString p = QStringLiteral("202503");
        // Builds periode, NIP and then the row's values, with the value at `checked` replaced. For
        // tppkhusus index 9 is tpp_total.
        const auto row = [&](const QString &nip, const QString &value) {
            QStringList r = values;
            r[checked] = value;
            return QStringList{p, nip} + r;
        };
        const QString old = values[checked];
        // Trace for fungsional80: NIP1, NIP2 and NIP3 are stored with A1. The delete names NIP2
        // twice, which IN treats as once. The second insert sets NIP1 and NIP2 to A2, and its
        // repeated NIP2 row (A3) only renews the key. The result is A2,A2,A1.
        run(insert(header, {row(kNip1, old), row(kNip2, old), row(kNip3, old)}, kPeriodTail));
        run(nipListDelete(table, QStringLiteral("periode"), p, {kNip1, kNip2, kNip2}));
        run(insert(header, {row(kNip1, changes[0]), row(kNip2, changes[0]), row(kNip2, changes[1])}, kPeriodTail));
        // The import changes values but never the number of rows in the period.
        QCOMPARE(db->sql(QStringLiteral("SELECT %1 FROM %2 WHERE periode = '202503' ORDER BY nip").arg(column, table)).recordCount(), 3);
        const ResultSet rs = db->sql(QStringLiteral("SELECT GROUP_CONCAT(%1 ORDER BY nip) FROM %2").arg(column, table));
        QCOMPARE(rs.value(0, 0), QStringList({changes[0], changes[0], old}).join(QLatin1Char(',')));
        // Empties the table so that a rerun of this row starts from nothing.
        run(QStringLiteral("DELETE FROM %1").arg(table));
    }

    void ptkpImportByYear()
    {
        const QString header = QStringLiteral("INSERT INTO tpp_ptkp (tahun, nip, k, t, created_by) VALUES  ");
        const QString tail = QStringLiteral(" ON DUPLICATE KEY UPDATE tahun = VALUES (tahun), nip = VALUES (nip) ");
        run(insert(header, {{"2024", kNip1, "0", "0", "A"}, {"2025", kNip1, "0", "0", "A"}, {"2025", kNip2, "1", "1", "A"}}, tail));
        // Only kNip1 in 2025 is deleted. Its 2024 row and kNip2's 2025 row stay, which the count
        // of 3 below checks.
        run(nipListDelete(QStringLiteral("tpp_ptkp"), QStringLiteral("tahun"), QStringLiteral("2025"), {kNip1}));
        run(insert(header, {{"2025", kNip1, "1", "3", "A"}}, tail));
        // Ordered by year, row 1 is kNip1's 2025 row, now holding the new k and t.
        QCOMPARE(db->sql(QStringLiteral("SELECT tahun, k, t FROM tpp_ptkp WHERE nip = '%1' ORDER BY tahun").arg(kNip1)).row(1),
                 (QStringList{"2025", "1", "3"}));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM tpp_ptkp")), QStringLiteral("3"));
    }

    // whole-period kinds: afterwards the period (of that job and ASN kind)
    // holds exactly the imported rows; a duplicate key is refused
    void wholePeriodImports()
    {
        const QString ter = QStringLiteral("INSERT INTO tpp_ter (periode, nip, akhir_periode, nip_admin) VALUES  ");
        run(insert(ter, {{"202503", kNip1, "0", "A"}, {"202503", kNip2, "0", "A"}, {"202504", kNip1, "0", "A"}}, {}));
        // A whole-period delete names only the period, so 202504 survives. The expected text is
        // 202503+NIP3+1, then 202504+NIP1+0.
        run(QStringLiteral("delete from tpp_ter where periode=\"202503\" "));
        run(insert(ter, {{"202503", kNip3, "1", "A"}}, {}));
        QCOMPARE(one(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(periode, nip, akhir_periode) ORDER BY periode) FROM tpp_ter")),
                 QStringLiteral("202503") + kNip3 + QStringLiteral("1,202504") + kNip1 + QStringLiteral("0"));

        const QString st = QStringLiteral(
            "INSERT INTO tpp_besaran_struktural (periode, unit_id, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan, "
            "tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan, tpp_total, created_by) VALUES  ");
        const QStringList stRow{"202503", "1", "5000000", "2000000", "2000000", "500000", "0", "0", "0", "0", "0", "4500000", "A"};
        // Deleting first lets the first insert below succeed even if rows are left from an earlier
        // run.
        run(QStringLiteral("delete from tpp_besaran_struktural where periode=\"202503\" "));
        run(insert(st, {stRow}, {}));
        bool refused = false;
        try {
            // Called directly rather than through run(), which would turn the expected error into
            // a test failure. With no tail, the same row inserted again must be refused.
            db->admin().run(insert(st, {stRow}, {}).toUtf8());
        } catch (const DbError &) {
            refused = true;
        }
        QVERIFY(refused);

        const QString jf = QStringLiteral(
            "INSERT INTO tpp_besaran_jfjp (periode, unit_id, jenis_jabatan_id, jenis_asn, jabatan_kode, tpp_basic, tpp_bk, "
            "tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan, tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan,  tpp_total, "
            "created_by) VALUES  ");
        // Only the unit, position kind, ASN kind and position code vary between rows. All amounts
        // are fixed.
        const auto jfRow = [](const char *unit, const char *jenis, const char *asn, const char *kode) {
            return QStringList{"202503", unit, jenis, asn, kode, "4000000", "2000000", "1000000", "500000", "0", "0", "0",
                               "0", "0", "3500000", "A"};
        };
        run(insert(jf, {jfRow("1", "fungsional", "pns", "F.X"), jfRow("2", "fungsional", "pns", "F.X"),
                        jfRow("1", "fungsional", "pppk", "F.X"), jfRow("1", "pelaksana", "pns", "P.X")}, {}));
        // The delete is narrowed to fungsional/pns, so both such rows (units 1 and 2) go while the
        // pppk and pelaksana rows stay. After unit 2 is inserted again, three rows remain in the
        // order checked below.
        run(QStringLiteral("delete from tpp_besaran_jfjp where periode=\"202503\" and jenis_jabatan_id='fungsional' and jenis_asn='pns' "));
        run(insert(jf, {jfRow("2", "fungsional", "pns", "F.X")}, {}));
        QCOMPARE(one(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(unit_id, jenis_jabatan_id, jenis_asn) ORDER BY unit_id, "
                                    "jenis_jabatan_id, jenis_asn) FROM tpp_besaran_jfjp")),
                 QStringLiteral("1fungsionalpppk,1pelaksanapns,2fungsionalpns"));
    }
};

// Runs each private slot in turn on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
