// The amount tables on the demo city: the "Besaran TPP" menu opening every
// screen, and the spreadsheet round trip of every table kind: an exported
// table imported unchanged leaves the stored table as it was, and an amount
// edited in the file is the only change after the import.
#include "amounts/AmountTableScreen.h"
#include "amounts/GroupAmountScreen.h"
#include "amounts/SpecialAmountsScreen.h"
#include "amounts/amounts_fixture.h"
#include "common/DataGrid.h"
#include "shell/MainWindow.h"
#include "shell/Screens.h"
#include "spreadsheet/SheetReader.h"
#include "support/ScriptedPlatform.h"
#include "support/Workbooks.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
// A period of the demo year that no processed submission reads.
const QString kOpen = QStringLiteral("202508");
constexpr int kAugust = 8;

// The file's rows back as a workbook, with one cell replaced; the amount
// columns (from firstAmount on) stay numbers.
void rewrite(const QString &path, int firstAmount, int row, int column, qint64 value, int totalColumn)
{
    const sheet::SheetData x = sheet::readFirstSheet(path);
    fixture::Rows rows;
    for (int r = 0; r < x.rowCount(); ++r) {
        QVariantList cells;
        for (int c = 0; c < x.usedColumnCount(); ++c) {
            const QString t = x.text(r, c);
            if (r == 0 || c < firstAmount)
                cells << t;
            else
                cells << t.toLongLong();
        }
        if (r == row) {
            const qint64 old = cells[column].toLongLong();
            cells[column] = value;
            cells[totalColumn] = cells[totalColumn].toLongLong() - old + value;
        }
        rows << cells;
    }
    fixture::xlsx(path, rows);
}
} // namespace

class TestAmountsDemo : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ScriptedPlatform> pf;
    QTemporaryDir dir;

    // The period's stored amounts of one table as text rows, in key order.
    QStringList table(const QString &which, const QString &periode = kOpen)
    {
        QString sql;
        const QString amounts = QStringLiteral("tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_bk_tambahan, tpp_pk_tambahan,"
                                               " tpp_kk_tambahan, tpp_kp_tambahan, tpp_total");
        if (which == QLatin1String("struktural"))
            sql = QStringLiteral("SELECT CONCAT_WS(' ', unit_id, %1) FROM tpp_besaran_struktural WHERE periode = '%2'"
                                 " ORDER BY unit_id");
        else if (which == QLatin1String("khusus"))
            sql = QStringLiteral("SELECT CONCAT_WS(' ', nip, %1) FROM tpp_besaran_khusus WHERE periode = '%2' ORDER BY nip");
        else
            sql = QStringLiteral("SELECT CONCAT_WS(' ', jenis_jabatan_id, jenis_asn, unit_id, jabatan_kode, %1)"
                                 " FROM tpp_besaran_jfjp WHERE periode = '%2' ORDER BY 1");
        const ResultSet rs = db->sql(sql.arg(amounts, periode));
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.value(r, 0);
        return out;
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("amt_demo"), true);
        pf = std::make_unique<ScriptedPlatform>();
        QCOMPARE(db->sql(QStringLiteral("SELECT tpp_periode_diproses('%1')").arg(kOpen)).value(0, 0), QStringLiteral("0"));
    }
    void init()
    {
        pf->clear();
        pf->answers.clear();
        pf->files.clear();
    }

    // The menu of the main window opens each screen with its title, its
    // share of the main window and its first action run.
    void menuOpensEveryScreen()
    {
        TfMain w;
        w.terminate = [] {};
        w.resize(1400, 900);
        w.show();
        w.edNIP->setText(db->nipOfLevel(QStringLiteral("admin_besaran")));
        w.edPassword->setText(TestDatabase::demoPassword());
        w.btnloginClick();
        QVERIFY(w.isLoggedIn());
        pf->clear();
        QStringList captions, seen;
        for (QAction *a : w.pmBesaran->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions, (QStringList{"Besaran TPP Struktural", "Besaran TPP Fungsional PNS", "Besaran TPP Fungsional PPPK",
                                        "Besaran TPP Pelaksana PPPK", "Besaran TPP Pelaksana PNS",
                                        "Besaran TPP Kepala Puskesmas", "Besaran TPP Koordinator Wilayah", "-",
                                        "Besaran TPP Khusus"}));
        for (QAction *a : w.pmBesaran->actions()) {
            if (a->isSeparator())
                continue;
            const RibbonEntry *e = nullptr;
            for (const RibbonEntry &m : amountMenuEntries())
                if (m.caption == a->text())
                    e = &m;
            QVERIFY(e);
            QTimer::singleShot(0, this, [&, e] {
                auto *s = qobject_cast<QDialog *>(w.currentScreen());
                QVERIFY(s);
                // the share of the main window, unless the screen cannot be
                // that small, and never beyond the screen's available area
                const QSize min = s->minimumSizeHint();
                const QRect avail = w.screen()->availableGeometry();
                const QSize room = avail.size() - (w.frameGeometry().size() - w.geometry().size());
                const bool sized =
                    s->width() == std::min<long>(room.width(), std::max<long>(min.width(), std::lround(w.width() * e->width)))
                    && s->height() == std::min<long>(room.height(), std::max<long>(min.height(), std::lround(w.height() * e->height)));
                // the first action ran: the counter shows the rows of January 2025 (or of every period)
                QLabel *counter = s->findChild<QLabel *>(QStringLiteral("lbJumlahDataSTTerisi"));
                if (!counter)
                    counter = s->findChild<QLabel *>(QStringLiteral("lbJumlahData"));
                QVERIFY(counter);
                seen << s->objectName() + QLatin1Char('|') + s->windowTitle() + (sized ? QString() : QStringLiteral("|size"))
                            + (counter->text().endsWith(QLatin1String(": 0")) ? QStringLiteral("|empty") : QString());
                s->reject();
            });
            a->trigger();
        }
        QCOMPARE(seen, (QStringList{"fmBesaranStruktural|Besaran TPP ASN - Jabatan Struktural",
                                    "fmBesaranFungsionalPNS|Besaran TPP ASN - Jabatan Fungsional PNS",
                                    "fmBesaranFungsionalPPPK|Besaran TPP ASN - Jabatan Fungsional PPPK",
                                    "fmBesaranPelaksanaPPPK|Besaran TPP ASN - Jabatan Pelaksana PPPK",
                                    "fmBesaranPelaksana|Besaran TPP ASN - Jabatan Pelaksana PNS",
                                    "fmBesaranKapus|Tambahan Besaran TPP ASN - Jabatan Kepala Puskesmas",
                                    "fmBesaranKorwil|Besaran TPP ASN - Jabatan Koordinator Wilayah",
                                    "fmBesaranKhusus|Besaran TPP ASN - Besaran TPP Khusus"}));
        QVERIFY2(pf->shown.isEmpty(), qPrintable(pf->lastText()));
        w.logout();
    }

    // Export, import unchanged, edit one amount in the file, import again.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("firstAmount");   // first amount column of the file (0-based)
        QTest::addColumn<int>("edited");        // column of the amount edited
        QTest::newRow("struktural") << "struktural" << 5 << 7;
        QTest::newRow("fungsional pns") << "fungsional-pns" << 8 << 10;
        QTest::newRow("fungsional pppk") << "fungsional-pppk" << 8 << 9;
        QTest::newRow("pelaksana pns") << "pelaksana-pns" << 8 << 14;
        QTest::newRow("pelaksana pppk") << "pelaksana-pppk" << 8 << 12;
        QTest::newRow("khusus") << "khusus" << 4 << 8;
    }
    void roundTrip()
    {
        QFETCH(QString, which);
        QFETCH(int, firstAmount);
        QFETCH(int, edited);
        QVERIFY(db->signIn(db->nipOfLevel(QStringLiteral("admin_besaran"))));
        const QStringList before = table(which);
        const QStringList otherPeriod = table(which, QStringLiteral("202507"));
        QVERIFY(before.size() > 0);
        const QString file = dir.filePath(which + QStringLiteral(".xlsx"));
        std::unique_ptr<QDialog> screen;
        std::function<void()> exportIt, importIt;
        if (which == QLatin1String("khusus")) {
            auto *s = new TfmBesaranKhusus;
            screen.reset(s);
            s->cbBulan->setCurrentIndex(kAugust - 1);
            QVERIFY(s->tampilkanData());
            exportIt = [s] { s->btnExport->click(); };
            importIt = [s] { s->btnImport->click(); };
        } else {
            AmountTableSpec spec = which == QLatin1String("struktural")        ? structuralAmounts()
                                   : which == QLatin1String("fungsional-pns")  ? functionalPnsAmounts()
                                   : which == QLatin1String("fungsional-pppk") ? functionalPppkAmounts()
                                   : which == QLatin1String("pelaksana-pns")   ? executorPnsAmounts()
                                                                               : executorPppkAmounts();
            auto *s = new AmountTableScreen(spec);
            screen.reset(s);
            s->cbBulan->setCurrentIndex(kAugust - 1);
            QVERIFY(s->tampilkanData());
            exportIt = [s] { s->btnExport->click(); };
            importIt = [s] { s->btnImport->click(); };
        }
        pf->files.enqueue(file);
        exportIt();
        QCOMPARE(pf->lastText(), QStringLiteral("Data berhasil di Export!"));
        const int rows = sheet::readFirstSheet(file).rowCount() - 1;
        QVERIFY(rows > 0);

        pf->answers.enqueue(Answer::Yes);
        pf->files.enqueue(file);
        QVERIFY(fixture::pressImport(importIt));
        QVERIFY2(pf->lastText().contains(QStringLiteral("sukses")), qPrintable(pf->lastText()));
        QCOMPARE(table(which), before);

        // one amount of the first row edited (the total follows it)
        rewrite(file, firstAmount, 1, edited, 123456, firstAmount + 9);
        pf->answers.enqueue(Answer::Yes);
        pf->files.enqueue(file);
        QVERIFY(fixture::pressImport(importIt));
        QVERIFY2(pf->lastText().contains(QStringLiteral("sukses")), qPrintable(pf->lastText()));
        const QStringList after = table(which);
        QCOMPARE(after.size(), before.size());
        int changed = 0;
        for (int i = 0; i < after.size(); ++i)
            if (after[i] != before[i]) {
                ++changed;
                QVERIFY2(after[i].contains(QStringLiteral(" 123456 ")), qPrintable(after[i]));
            }
        QCOMPARE(changed, 1);
        QCOMPARE(table(which, QStringLiteral("202507")), otherPeriod);
    }
};

QTEST_MAIN(TestAmountsDemo)
#include "test_amounts_demo.moc"
