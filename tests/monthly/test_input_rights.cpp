// Rights of the monthly-input and reference-data procedures, walked over
// every public procedure of their files: each starts with the access check
// and is declared with its levels; without a session and as an inactive user
// it is refused, every level outside the declaration is refused, and the
// declared levels pass the access check (their call then stops at the value
// checks, so that nothing is written).
#include "monthly/input_calls.h"
#include "submissions/test_list_fixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

using namespace fixture;

namespace {
struct Declared {
    QString file;
    QString procedure;
    QStringList levels;
};

// The procedure files under test, read from the server's procedures directory; both tests expect
// 41 public procedures across these six.
const QStringList kFiles = {"510_leave_discipline.sql", "520_acting_heads.sql", "530_nrb.sql", "600_recipients.sql",
                            "610_salaries.sql", "620_parameters.sql"};

// Returns the file's text as UTF-8, or an empty string when the file cannot be opened, so an
// unreadable file yields no procedures and the count checks fail instead of the test stopping
// early.
QString source(const QString &file)
{
    QFile f(QDir(QStringLiteral(TPP_SERVER_DIR "/procedures")).filePath(file));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

class TestInputRights : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    // Every procedure is called once per entry in levelsAreEnforced, so each level that the
    // declarations can name needs a user here or it is never tried.
    QHash<QString, QString> nipOf;   // level -> a user of it

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("input_rights"));
        load(*db);
        // The first four levels use users that the fixture loads; the loop below adds one user for
        // each remaining level.
        nipOf = {{"administrator", kAdmin}, {"super_admin", kSuper}, {"admin_skpd", kSkpdAlpha}, {"admin_gaji", kGaji}};
        // Suffixes run from 20 to 24, one per level, keeping every generated NIP at 18 digits.
        int i = 20;
        for (const char *level : {"admin_pembangunan", "admin_jabatan", "admin_mutasi", "admin_besaran", "admin_kelasjab"}) {
            const QString nip = QStringLiteral("1980010120050110%1").arg(i++);
            // Each added level gets an employee row and a user row sharing the NIP, both under
            // induk_id 3.
            db->sql(QStringLiteral("INSERT INTO asn (nip, nama, induk_id) VALUES ('%1', 'Pengguna %2', 3);"
                                   "INSERT INTO users (nip, level_access, induk_id) VALUES ('%1', '%2', 3)").arg(nip, QLatin1String(level)));
            nipOf.insert(QString::fromLatin1(level), nip);
        }
    }

    void everyPublicProcedureDeclaresItsLevels()
    {
        const QString head = QStringLiteral("CREATE OR REPLACE PROCEDURE ");
        int publicProcedures = 0;
        for (const QString &file : kFiles) {
            // Splitting on the header leaves the text before the first procedure in parts[0], so
            // the loop starts at 1 and each later part begins with a procedure name.
            const QStringList parts = source(file).split(head);
            for (qsizetype i = 1; i < parts.size(); ++i) {
                // The name is everything before the first opening parenthesis, e.g. cuti_tambah
                // from cuti_tambah(IN p_periode ...).
                const QString name = parts[i].section(QLatin1Char('('), 0, 0);
                if (name.startsWith(QLatin1String("tpp_")))
                    continue;   // internal helpers, called by the public procedures only
                ++publicProcedures;
                // the access check comes before anything else the body does
                const QString body = parts[i].section(QStringLiteral("BEGIN"), 1);
                // The check has to name the procedure it sits in, so a body copied from another
                // procedure without renaming the call fails here.
                const qsizetype access = body.indexOf(QStringLiteral("CALL tpp_akses('%1', v_nip, v_level, v_induk);").arg(name));
                QVERIFY2(access >= 0, qPrintable(file + ": " + name));
                // A statement keyword starting a line at four-space indentation; any such
                // statement before the access call fails, while DECLARE lines are not matched.
                static const QRegularExpression statement(QStringLiteral("\\n    (SET|SELECT|INSERT|UPDATE|DELETE|CALL|START) "));
                QVERIFY2(!body.left(access).contains(statement), qPrintable(file + ": " + name));
            }
        }
        // Fixed count: adding or removing a public procedure in these files means changing this
        // number and the one in levelsAreEnforced.
        QCOMPARE(publicProcedures, 41);
    }

    void levelsAreEnforced()
    {
        // Only a CALL tpp_hak at the start of a line counts; the levels must be lowercase letters,
        // underscores and commas with no spaces.
        const QRegularExpression decl(QStringLiteral("\\nCALL tpp_hak\\('(\\w+)', '([a-z_,]+)'\\);"));
        QList<Declared> declared;
        for (const QString &file : kFiles) {
            auto it = decl.globalMatch(source(file));
            while (it.hasNext()) {
                const auto m = it.next();
                declared.append({file, m.captured(1), m.captured(2).split(QLatin1Char(','))});
            }
        }
        QCOMPARE(declared.size(), 41);
        // The row counts of four tables, joined into one string, are compared after all the calls
        // to show that none of them wrote a row.
        const QString before = db->sql(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM tpp_cuti), (SELECT COUNT(*) FROM tpp_penerima), "
                                                      "(SELECT COUNT(*) FROM tpp_gaji), (SELECT COUNT(*) FROM tpp_parameter_periodik))"))
                                   .value(0, 0);
        for (const Declared &d : declared) {
            // Counts the procedure's parameters in the current schema so that each call gets
            // exactly that many arguments.
            const int params = db->sql(QStringLiteral("SELECT COUNT(*) FROM information_schema.PARAMETERS WHERE SPECIFIC_SCHEMA = DATABASE() "
                                                      "AND SPECIFIC_NAME = '%1' AND ROUTINE_TYPE = 'PROCEDURE'").arg(d.procedure))
                                   .value(0, 0).toInt();
            QStringList args;
            for (int i = 0; i < params; ++i)
                args << QStringLiteral("'x'");
            const QString statement = QStringLiteral("CALL %1(%2)").arg(d.procedure, args.join(QLatin1Char(',')));
            for (auto it = nipOf.cbegin(); it != nipOf.cend(); ++it) {
                const QString answer = inputcalls::callAs(*db, it.value(), statement);
                // Any answer other than the refusal text passes for a declared level, including a
                // value-check message.
                if (d.levels.contains(it.key()))
                    QVERIFY2(!answer.startsWith(QLatin1String("Akses ditolak")), qPrintable(d.procedure + " " + it.key() + ": " + answer));
                else
                    QCOMPARE(answer, inputcalls::refusedLevel(*db, it.key()));
            }
            // An empty NIP means no session and kInactive is a deactivated user; both must get
            // kNoSession whatever the procedure's levels.
            for (const QString &nobody : {QString(), kInactive})
                QCOMPARE(inputcalls::callAs(*db, nobody, statement), inputcalls::kNoSession);
            // what the set-up recorded for the grants
            QCOMPARE(db->sql(QStringLiteral("SELECT levels FROM tpp_hak_akses WHERE prosedur = '%1'").arg(d.procedure)).value(0, 0),
                     d.levels.join(QLatin1Char(',')));
        }
        // the levels of the screens
        const auto levelsOf = [&](const QString &procedure) {
            // Returns the declared levels of a procedure, or an empty list if it has none, so a
            // procedure that is not declared fails its comparison below.
            for (const Declared &d : declared)
                if (d.procedure == procedure)
                    return d.levels;
            return QStringList();
        };
        QCOMPARE(levelsOf(QStringLiteral("gaji_import")), (QStringList{"administrator", "super_admin", "admin_gaji"}));
        QCOMPARE(levelsOf(QStringLiteral("nrb_ubah")), (QStringList{"administrator", "super_admin", "admin_pembangunan"}));
        QCOMPARE(levelsOf(QStringLiteral("kapus_tambah")), (QStringList{"administrator", "super_admin", "admin_jabatan"}));
        QCOMPARE(levelsOf(QStringLiteral("penerima_tarikdata_langsung")), (QStringList{"administrator", "super_admin"}));
        QCOMPARE(levelsOf(QStringLiteral("hukdis_tambah")), (QStringList{"administrator", "super_admin"}));
        QCOMPARE(levelsOf(QStringLiteral("parameter_periodik_ubah")), (QStringList{"administrator", "super_admin"}));
        // The same four counts as before the calls; any change means that a call with the 'x'
        // arguments got as far as writing.
        QCOMPARE(db->sql(QStringLiteral("SELECT CONCAT((SELECT COUNT(*) FROM tpp_cuti), (SELECT COUNT(*) FROM tpp_penerima), "
                                        "(SELECT COUNT(*) FROM tpp_gaji), (SELECT COUNT(*) FROM tpp_parameter_periodik))")).value(0, 0),
                 before);
    }
};

QTEST_MAIN(TestInputRights)
#include "test_input_rights.moc"
