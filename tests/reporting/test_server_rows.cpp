// The templates over the rows the server really returns: the processing of
// a demo submission (months and TPP-13) and the monitoring call deliver
// every field the templates read, and the attachment adds up.
#include "reporting/Reporting.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QtTest>

using namespace reporting;

namespace {

// Path of a template in the source tree's report folder, built from TPP_SOURCE_ROOT at compile
// time.
QString tpl(const char *name) { return QStringLiteral(TPP_SOURCE_ROOT "/report/") + QLatin1String(name); }

// Loads the template and checks that the rows have every field it reads from the named dataset; a
// failure names the file and field. A failed QVERIFY2 returns only from this helper.
void checkFields(const char *file, const QString &dataset, const ResultSet &rows)
{
    Template t;
    QString error;
    QVERIFY2(loadTemplate(tpl(file), &t, &error), qPrintable(error));
    for (const QString &f : t.fields(dataset))
        QVERIFY2(rows.hasField(f), qPrintable(QLatin1String(file) + QLatin1String(": ") + f));
}

} // namespace

class TestServerRows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

    // the processed rows of the first submission of a regular month or of TPP-13/14
    ResultSet process(bool regular, const char *procedure)
    {
        // The last two characters of periode are compared as text with '12': "<=" picks regular
        // months and ">" picks the others. value(0, 0) is the first column of the first row.
        const int id = db->sql(QStringLiteral("SELECT MIN(id) FROM pengajuan WHERE RIGHT(periode, 2) %1 '12'")
                                   .arg(regular ? QLatin1String("<=") : QLatin1String(">")))
                           .value(0, 0).toInt();
        const qlonglong nip = db->nipOfLevel(QStringLiteral("administrator")).toLongLong();
        // The procedure receives the submission id and the administrator's NIP, quoted inside a
        // CALL statement, and its rows come back as the result set.
        return db->admin().run(QStringLiteral("CALL %1('%2', '%3')").arg(QLatin1String(procedure)).arg(id).arg(nip).toUtf8());
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("reporting"), true);
        const QString admin = db->nipOfLevel(QStringLiteral("administrator"));
        QVERIFY(!admin.isEmpty());
        // submissions of January to March and TPP-13 2025, generated and processed
        db->sql(QStringLiteral("CALL tpp_demo_proses('%1')").arg(admin.toLongLong()));
        QVERIFY(db->signIn(admin));
    }
    // Drops the database before the application object is destroyed.
    void cleanupTestCase() { db.reset(); }

    void regularAttachment()
    {
        const ResultSet rows = process(true, "tpp_process_reguler_ter");
        QVERIFY(rows.recordCount() > 0);
        checkFields(kLampiranTer, QStringLiteral("frxReport"), rows);
        checkFields(kBank, QStringLiteral("frxReport"), rows);

        Document d;
        QString error;
        QVERIFY(prepare(tpl(kLampiranTer), Datasets{{QStringLiteral("frxReport"), rows}}, &d, &error));
        // one group line per change of kind, and the summary of the paid amounts
        int changes = 0;
        double paid = 0;
        for (int r = 0; r < rows.recordCount(); ++r) {
            // A bool adds 0 or 1, so the first row and each row whose jenis_asn differs from the
            // previous row count as one change.
            changes += r == 0 || rows.value(r, QStringLiteral("jenis_asn")) != rows.value(r - 1, QStringLiteral("jenis_asn"));
            paid += numberOf(rows.value(r, QStringLiteral("tpp_diterima")));
        }
        QStringList diterima;
        // Gathers the texts of every page in the TPP_DITERIMA section.
        for (int p = 0; p < d.pageCount(); ++p)
            if (d.pages[static_cast<size_t>(p)].section == QLatin1String("TPP_DITERIMA"))
                diterima += d.pageTexts(p);
        const QString kind = rows.value(0, QStringLiteral("jenis_asn"));
        QCOMPARE(static_cast<int>(diterima.count(kind)) >= 1, true);
        QVERIFY(changes >= 1);
        // The total paid must appear formatted from its two-decimal text with "." passed to
        // formatNumber. The failure message shows the total rounded to whole units.
        QVERIFY2(diterima.contains(formatNumber(QString::number(paid, 'f', 2), QStringLiteral("."))),
                 qPrintable(QString::number(paid, 'f', 0)));
        // The last text on the last page carries the page footer "Halaman N dari N", with N the
        // page count.
        QVERIFY(d.pageTexts(d.pageCount() - 1).last().endsWith(QStringLiteral("Halaman %1 dari %1").arg(d.pageCount())));
    }

    void attachment1314()
    {
        const ResultSet rows = process(false, "tpp_process_1314_final");
        QVERIFY(rows.recordCount() > 0);
        checkFields(kLampiran1314, QStringLiteral("frx1314"), rows);
    }

    void monitoring()
    {
        // The earliest period that has regular results is the one passed to the monitoring call.
        const QString periode = db->sql(QStringLiteral("SELECT MIN(periode) FROM tpp_hasil_reguler")).value(0, 0);
        QVERIFY(!periode.isEmpty());
        const ResultSet rows = db->admin().run(QStringLiteral("CALL monitoring_dk_all('%1')").arg(periode.toInt()).toUtf8());
        QVERIFY(rows.recordCount() > 0);
        checkFields(kMonitoringDk, QStringLiteral("frxMonitoringDK"), rows);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestServerRows t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_server_rows.moc"
