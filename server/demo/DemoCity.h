#pragma once
// The demo city: a fictional city with its parent units (OPD), sub-units,
// positions, employees, users at every access level, and a year (2025) of
// recipients, salaries, amount tables, parameters and monthly inputs.
// Deterministic for a seed: every topic draws from its own DemoRandom
// stream, so a change in one topic does not shift the others.
// Each topic is one step of load(); later topics build on earlier ones.
#include "db/Database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct DemoLogin {
    QString nip;
    QString level;
    QString password;
    QString name;
    QString unit;
};

struct DemoOptions {
    quint64 seed = 2025;
    // password of every demo user; printed by the run command
    QString password = QStringLiteral("Demo-TPP-2025");
};

// The year the demo fills: periods 202501..202514.
constexpr int kDemoYear = 2025;
// Transfers between units take effect in this month.
constexpr int kDemoMoveMonth = 7;

struct DemoUnit {
    int id = 0;
    int indukId = 0;
    QString kode;
    QString nama;
    QString jenis;          // pimpinan, sekretariat, bidang, bagian, puskesmas, sekolah, ...
    int atasanId = 0;       // superior unit (0: none)
    // structural head post (empty jabatan: the unit has none)
    QString headJabatan;
    QString headTitle;
    QString headEselon;
    int headKelas = 0;
};

struct DemoJob {
    QString kode;
    QString nama;
    QString jenis;          // struktural, fungsional, pelaksana
    int kelas = 0;
    QString eselon;
    bool kelasKhusus = false;
    bool langka = false;    // scarce profession: a KP component
    qint64 tunjangan = 0;   // structural or functional allowance of the payroll
};

// One employee of the city. Months are 1..12 of the demo year; 13 and 14
// (TPP-13 and TPP-14) follow the employee's state on the parameter's date.
struct DemoEmployee {
    QString nip;
    QString nama;
    QString gelarDepan;
    QString gelarBelakang;
    bool female = false;
    QDate born;
    bool pppk = false;
    int unitIndex = 0;      // into DemoCity::m_units
    int jobIndex = 0;       // into DemoCity::m_jobs
    int movedUnitIndex = -1;// transfer to another unit from kDemoMoveMonth on (-1: none)
    QString golongan;       // rank code at the start of the year
    QString golonganNaik;   // rank after a promotion (empty: none)
    int naikMonth = 0;      // first month of the new rank
    int masaKerja = 0;      // years of service counted for the salary, January
    QDate tmtCpns;          // PNS: start as CPNS; PPPK: start of service
    QDate tmtPns;           // PNS: appointment as PNS (may fall in the year)
    int firstMonth = 1;     // first month as recipient (joiners later)
    int lastMonth = 12;     // last month of service (leavers earlier)
    QString alasanBerhenti;
    bool married = false;
    int children = 0;
    int tanggungan = 0;     // PTKP dependants 0..3
    bool zakat = false;
    QString bank;
    QString norek;
    QString npwp;
    bool user = false;      // one of the demo users
};

class DemoCity {
public:
    DemoCity(Connection &conn, DemoOptions options) : m_conn(conn), m_opt(std::move(options)) {}
    // Loads the whole city into an empty database and returns the demo logins.
    QList<DemoLogin> load();

    // The month whose state TPP-13 / TPP-14 follow (the month of the
    // parameter's "active" date).
    static int stateMonth(int month) { return month == 13 ? 6 : month == 14 ? 3 : month; }
    static QString periode(int month) { return QStringLiteral("%1%2").arg(kDemoYear).arg(month, 2, 10, QLatin1Char('0')); }

private:
    // DemoCity.cpp: organisation and users
    void loadUnits();
    QList<DemoLogin> buildUsers();
    void insertUsers(const QList<DemoLogin> &logins);
    // DemoPersonnel.cpp: positions, unit heads, employees
    void buildJobs();
    void buildEmployees();
    void insertPersonnel();
    // DemoPayroll.cpp: recipients and salaries
    void loadRecipients();
    void loadSalaries();
    // DemoAmounts.cpp: parameters and amount tables
    void loadParameters();
    void loadAmounts();
    // DemoInputs.cpp: per-period lists and monthly inputs
    void loadInputs();

    // helpers shared by the topics
    bool activeIn(const DemoEmployee &e, int month) const;
    int unitIn(const DemoEmployee &e, int month) const;
    QString golonganIn(const DemoEmployee &e, int month) const;
    bool cpnsIn(const DemoEmployee &e, int month) const;
    int jobIndex(const QString &kode) const { return m_jobIndex.value(kode, -1); }
    QByteArray q(const QString &v) const { return m_conn.quote(v); }

    Connection &m_conn;
    DemoOptions m_opt;
    QList<int> m_indukIds;
    QStringList m_indukNames;
    QList<DemoUnit> m_units;
    QHash<int, int> m_unitIndex;       // unit id -> index
    QList<DemoJob> m_jobs;
    QHash<QString, int> m_jobIndex;    // job code -> index
    QList<DemoEmployee> m_emps;
    QList<int> m_vacantHeads;          // unit indexes whose head post is vacant
    QString m_adminNip;                // writer of the demo rows
};
