#include "Clones.h"
#include "BenchDatabase.h"

#include "db/Database.h"
#include "support/TestDatabase.h"

#include <cstdio>

#include <QStringList>

namespace bench {

namespace {

// Tables with a NIP column that are not the employee's own rows.
const QStringList kNotCloned = {
    QStringLiteral("users"), QStringLiteral("log_aktivitas"), QStringLiteral("tpp_plt"), QStringLiteral("tpp_kapus"),
    QStringLiteral("tpp_korwil"), QStringLiteral("pengajuan_log"), QStringLiteral("unit_struktural"), QStringLiteral("unit_jabatan")};

} // namespace

int cloneEmployees(Connection &admin, int copies)
{
    admin.run("DROP TEMPORARY TABLE IF EXISTS bench_nip");
    admin.run("CREATE TEMPORARY TABLE bench_nip (nip CHAR(18) NOT NULL, baru CHAR(18) NOT NULL PRIMARY KEY, KEY (nip)) ENGINE=InnoDB");
    // the demo's own employees (NIPs from "19" and "20"), not earlier clones
    for (int k = 0; k < copies; ++k)
        admin.run(QStringLiteral("INSERT IGNORE INTO bench_nip SELECT a.nip, CONCAT('%1', SUBSTRING(a.nip, 3)) FROM asn a"
                                 " WHERE LEFT(a.nip, 2) IN ('19', '20') AND NOT EXISTS (SELECT 1 FROM asn b"
                                 " WHERE b.nip = CONCAT('%1', SUBSTRING(a.nip, 3)))")
                      .arg(30 + k)
                      .toUtf8());
    const ResultSet tables = admin.run(
        "SELECT c.table_name FROM information_schema.columns c JOIN information_schema.tables t"
        " ON t.table_schema = c.table_schema AND t.table_name = c.table_name AND t.table_type = 'BASE TABLE'"
        " WHERE c.table_schema = DATABASE() AND c.column_name = 'nip' ORDER BY c.table_name = 'asn' DESC, c.table_name");
    for (int i = 0; i < tables.recordCount(); ++i) {
        const QString table = tables.value(i, 0);
        if (kNotCloned.contains(table))
            continue;
        const ResultSet cols = admin.run(QStringLiteral("SELECT column_name FROM information_schema.columns"
                                                        " WHERE table_schema = DATABASE() AND table_name = '%1'"
                                                        " AND extra NOT LIKE '%auto_increment%' AND extra NOT LIKE '%GENERATED%'"
                                                        " ORDER BY ordinal_position")
                                             .arg(table)
                                             .toUtf8());
        QStringList names, values;
        for (int c = 0; c < cols.recordCount(); ++c) {
            const QString name = cols.value(c, 0);
            names << QLatin1Char('`') + name + QLatin1Char('`');
            values << (name == QLatin1String("nip") ? QStringLiteral("m.baru") : QStringLiteral("t.`%1`").arg(name));
        }
        admin.run(QStringLiteral("INSERT IGNORE INTO `%1` (%2) SELECT %3 FROM `%1` t JOIN bench_nip m ON m.nip = t.nip")
                      .arg(table, names.join(QLatin1Char(',')), values.join(QLatin1Char(',')))
                      .toUtf8());
    }
    admin.run("DROP TEMPORARY TABLE bench_nip");
    admin.run("ANALYZE TABLE asn, tpp_penerima, tpp_gaji, pengajuan_detail, tpp_hasil_reguler, tpp_riwayat_pajak");
    return admin.run("SELECT COUNT(*) FROM asn").value(0, 0).toInt();
}

int processedCity(TestDatabase &db, const QString &nip, int recipients)
{
    db.sql(QStringLiteral("CALL tpp_demo_proses('%1')").arg(nip));
    const auto active = [&] {
        return db.sql(QStringLiteral("SELECT COUNT(*) FROM tpp_penerima WHERE periode = '%1' AND aktif = 1").arg(kBenchPeriod))
            .value(0, 0)
            .toInt();
    };
    const int demo = active();
    const int copies = demo >= recipients ? 0 : (recipients + demo - 1) / demo - 1;
    const int employees = cloneEmployees(db.admin(), copies);
    const int now = active();
    std::printf("demo city processed (January to March, TPP-13) and cloned %d times: %d employees, %d recipients in April\n",
                copies, employees, now);
    db.sql(QStringLiteral("INSERT INTO pengajuan (id, periode, induk_id, keterangan) SELECT %1, '%2', MIN(id), 'bench' FROM unit_induk")
               .arg(kBenchSubmission)
               .arg(kBenchPeriod));
    return now;
}

void fillSubmission(Connection &admin, int employees)
{
    admin.run(QStringLiteral("DELETE FROM tpp_hasil_reguler WHERE id_pengajuan = %1").arg(kBenchSubmission).toUtf8());
    admin.run(QStringLiteral("DELETE FROM pengajuan_detail WHERE pengajuan_id = %1").arg(kBenchSubmission).toUtf8());
    admin.run(QStringLiteral("INSERT INTO pengajuan_detail (pengajuan_id, periode, nip) SELECT %1, periode, nip FROM tpp_penerima"
                             " WHERE periode = '%2' AND aktif = 1 ORDER BY nip LIMIT %3")
                  .arg(kBenchSubmission)
                  .arg(kBenchPeriod)
                  .arg(employees)
                  .toUtf8());
    waitForRest(admin);
}

} // namespace bench
