#pragma once
// A small city for the computation tests: one parent unit with a few
// sub-units, an administrator, and helpers that add an employee with every
// input the processing needs (recipient row, salary, TER and PTKP rows,
// performance score), submissions and monthly inputs. The figures of each
// test are computed by hand in the test's comments.
#include "support/TestDatabase.h"

#include <QString>

class ComputationFixture {
public:
    explicit ComputationFixture(TestDatabase &db) : m_db(db) {}

    static QString admin() { return QStringLiteral("199001012015011001"); }
    // An 18-digit NIP for employee number n.
    static QString nip(int n) { return QStringLiteral("1980010120050110%1").arg(n, 2, 10, QLatin1Char('0')); }

    // Units 10 (field, executor posts), 11 (health centre), 12 and 13 (units
    // whose head posts are acted for), parent units 1 and 2, the administrator.
    void createCity()
    {
        m_db.sql(QStringLiteral(
            "INSERT INTO unit_induk (id, kode, nama_opd) VALUES (1, 'X.01', 'Dinas Uji Coba'), (2, 'X.02', 'Badan Uji NRB'),"
            " (3, 'X.03', 'Dinas Uji Setahun');"
            "INSERT INTO unit (id, induk_id, kode, nama_unit, jenis_unit) VALUES (10, 1, 'X.01.01', 'Bidang Satu', 'bidang'),"
            " (11, 1, 'X.01.02', 'UPT Puskesmas Satu', 'puskesmas'), (12, 1, 'X.01.03', 'Bidang Dua', 'bidang'),"
            " (13, 1, 'X.01.04', 'Seksi Tiga', 'bidang'), (20, 2, 'X.02.01', 'Bidang NRB', 'bidang');"
            "INSERT INTO jabatan (kode, nama_jabatan, jenis_jabatan_id, kelas_jabatan) VALUES"
            " ('JP1', 'Pengadministrasi Umum', 'pelaksana', 5);"
            "INSERT INTO asn (nip, nama, gelar_depan, jenis_asn) VALUES ('%1', 'Admin Uji', 'Dr.', 'PNS');"
            "INSERT INTO asn_detail (nip, golongan_kode) VALUES ('%1', '4B');"
            "INSERT INTO users (nip, level_access) VALUES ('%1', 'administrator');").arg(admin()));
    }

    // Parameters and amounts of a period: executor amount of unit 10 for PNS
    // 2 000 000 / 1 500 000 / 500 000 / 0 (total 4 000 000) and for PPPK
    // 1 200 000 / 900 000 / 300 000 / 0 (2 400 000), the same in unit 20;
    // executors of unit 12: 4 000 000 / 2 000 000 / 0 / 0 (6 000 000);
    // structural amounts of unit 12 (5 000 000 / 3 000 000 / 1 000 000 /
    // 1 000 000) and unit 13 (1 000 000 / 1 000 000 / 0 / 0); coordinators
    // 3 000 000 / 2 000 000 / 1 000 000 / 0; health-centre heads 1 000 000 /
    // 500 000 / 0 / 0. Discipline: TL and PSW 0.5 / 1 / 1.25 / 1.5, TK 3,
    // penalties 10 / 20 / 30, NRB minimum 80.
    void addPeriod(const QString &p)
    {
        m_db.sql(QStringLiteral(
            "INSERT INTO tpp_parameter_periodik (periode, tl1, tl2, tl3, tl4, psw1, psw2, psw3, psw4, tk, hukdis1, hukdis2,"
            " hukdis3, nrb_minimal) VALUES ('%1', 0.5, 1, 1.25, 1.5, 0.5, 1, 1.25, 1.5, 3, 10, 20, 30, 80);"
            "INSERT INTO tpp_besaran_jfjp (periode, unit_id, jenis_jabatan_id, jenis_asn, jabatan_kode, tpp_basic, tpp_bk,"
            " tpp_pk, tpp_kk, tpp_kp, tpp_total) VALUES"
            " ('%1', 10, 'pelaksana', 'pns', 'JP1', 3000000, 2000000, 1500000, 500000, 0, 4000000),"
            " ('%1', 10, 'pelaksana', 'pppk', 'JP1', 2000000, 1200000, 900000, 300000, 0, 2400000),"
            " ('%1', 20, 'pelaksana', 'pns', 'JP1', 3000000, 2000000, 1500000, 500000, 0, 4000000),"
            " ('%1', 12, 'pelaksana', 'pns', 'JP1', 5000000, 4000000, 2000000, 0, 0, 6000000);"
            "INSERT INTO tpp_besaran_struktural (periode, unit_id, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_total) VALUES"
            " ('%1', 12, 8000000, 5000000, 3000000, 1000000, 1000000, 10000000),"
            " ('%1', 13, 1500000, 1000000, 1000000, 0, 0, 2000000);"
            "INSERT INTO tpp_besaran_korwil (periode, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_total)"
            " VALUES ('%1', 5000000, 3000000, 2000000, 1000000, 0, 6000000);"
            "INSERT INTO tpp_besaran_kapus (periode, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_total)"
            " VALUES ('%1', 1000000, 1000000, 500000, 0, 0, 1500000);").arg(p));
    }

    struct Employee {
        int n = 0;
        QString name;
        QString jenis = QStringLiteral("PNS");
        QString golru = QStringLiteral("3A");
        int induk = 1;
        int unit = 10;
        qint64 gapok = 4000000;   // no other salary component
        qint64 kotor = 0;         // 0: kotor = gapok
        int k = 1, t = 0;         // PTKP K/0
        int score = 4;            // 0: no score row
        QString tmt;              // start of service (PPPK)
    };

    // The employee in period p: recipient row, salary, TER row (not the end
    // of the tax period), PTKP of the year, performance score.
    void addEmployee(const Employee &e, const QString &p, const QString &akhir = QStringLiteral("0"))
    {
        const QString n = nip(e.n);
        m_db.sql(QStringLiteral(
            "INSERT IGNORE INTO asn (nip, nama, jenis_asn) VALUES ('%1', '%2', '%3');"
            "INSERT INTO tpp_penerima (periode, nip, jenis_asn, induk_id, unit_id, jabatan_kode, jenis_jabatan_id,"
            " nama_jabatan, kelas_jabatan, golru, norek, tmt_kerja) VALUES ('%4', '%1', '%3', %5, %6, 'JP1', 'pelaksana',"
            " 'Pengadministrasi Umum', 5, '%7', 'REK-%1', %8);")
                     .arg(n, e.name, e.jenis, p).arg(e.induk).arg(e.unit).arg(e.golru,
                          e.tmt.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + e.tmt + QLatin1Char('\'')));
        if (p.mid(4).toInt() > 12)
            return;
        m_db.sql(QStringLiteral(
            "INSERT INTO tpp_gaji (tglgaji, nip, kdpangkat, gapok, kotor) VALUES ('%1-%2-01', '%3', '%4', %5, %5);"
            "INSERT INTO tpp_ter (periode, nip, akhir_periode) VALUES ('%6', '%3', '%7');"
            "INSERT IGNORE INTO tpp_ptkp (tahun, nip, k, t) VALUES ('%1', '%3', %8, %9);")
                     .arg(p.left(4), p.mid(4), n, e.golru).arg(e.gapok).arg(p, akhir).arg(e.k).arg(e.t));
        if (e.kotor > 0)
            m_db.sql(QStringLiteral("UPDATE tpp_gaji SET kotor = %1 WHERE nip = '%2' AND periode = '%3'").arg(e.kotor).arg(n, p));
        if (e.score > 0)
            m_db.sql(QStringLiteral("INSERT INTO tpp_kinerja_nilai (periode, nip, nilai) VALUES ('%1', '%2', %3)")
                         .arg(p, n).arg(e.score));
    }

    // A submission of parent unit `induk` holding the given employees.
    void addSubmission(int id, const QString &p, const QList<int> &employees, int induk = 1)
    {
        m_db.sql(QStringLiteral("INSERT INTO pengajuan (id, periode, induk_id) VALUES (%1, '%2', %3);"
                                "INSERT INTO pengajuan_pejabat (pengajuan_id, pa_nip, pa_jabatan, bendahara_nip,"
                                " bendahara_jabatan) VALUES (%1, '%4', 'Pengguna Anggaran', '%4', 'Bendahara Pengeluaran')")
                     .arg(id).arg(p).arg(induk).arg(admin()));
        for (int e : employees)
            m_db.sql(QStringLiteral("INSERT INTO pengajuan_detail (pengajuan_id, periode, nip) VALUES (%1, '%2', '%3')")
                         .arg(id).arg(p, nip(e)));
    }

    // A row of a per-period list table (periode, nip[, extra columns]).
    void list(const QString &table, const QString &p, int e, const QString &extraCols = {}, const QString &extraVals = {})
    {
        m_db.sql(QStringLiteral("INSERT INTO %1 (periode, nip%2) VALUES ('%3', '%4'%5)")
                     .arg(table, extraCols.isEmpty() ? QString() : QStringLiteral(", ") + extraCols, p, nip(e),
                          extraVals.isEmpty() ? QString() : QStringLiteral(", ") + extraVals));
    }

    // Monthly individual inputs of an employee.
    void subdetail(const QString &p, int e, const QString &cols, const QString &vals)
    {
        m_db.sql(QStringLiteral("INSERT INTO pengajuan_subdetail (periode, nip, %1) VALUES ('%2', '%3', %4)")
                     .arg(cols, p, nip(e), vals));
    }

    // Runs a processing call; returns the rows, or the error message in *error.
    ResultSet process(const QString &procedure, int id, QString *error = nullptr, const QString &nipAdmin = admin())
    {
        try {
            // the acting user is the session's
            TestDatabase::loginAs(nipAdmin, QString());
            return m_db.admin().run(QStringLiteral("CALL %1('%2', '%3')").arg(procedure).arg(id).arg(nipAdmin).toUtf8());
        } catch (const DbError &e) {
            if (error)
                *error = e.message();
            return {};
        }
    }

    // Row of the result that belongs to employee n (-1 when absent).
    static int rowOf(const ResultSet &rs, int n)
    {
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.value(r, QStringLiteral("nip")) == nip(n))
                return r;
        return -1;
    }

private:
    TestDatabase &m_db;
};
