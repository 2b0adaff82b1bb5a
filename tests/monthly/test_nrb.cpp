// Bureaucratic-reform scores: every OPD of the period in the grid, the
// dialog filled from the row, creation and change, the score boxes (number
// boxes that store what they show), the last change in the list, and the
// server's range checks.
#include "common/DataGrid.h"
#include "monthly/NrbScreen.h"
#include "monthly/input_calls.h"
#include "submissions/test_list_fixture.h"
#include "support/ScriptedPlatform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace fixture;

namespace {
// NIP of the admin_pembangunan user that initTestCase inserts and logs in as; the saves below
// expect it in the NIP Admin column and in updated_by.
const QString kNrb = QStringLiteral("198001012005011008");   // admin_pembangunan

// Scans every data row and compares column 3, the OPD name, with opd. It returns the first match
// or -1, so the tests find a unit by name and never rely on the order of the OPDs in the grid.
int rowOf(const TfmNRB &s, const QString &opd)
{
    for (int r = 0; r < s.sgData->dataRowCount(); ++r)
        if (s.sgData->cell(3, r) == opd)
            return r;
    return -1;
}
} // namespace

// All slots share one database, so rows written by one slot are still there for the next;
// emptyListRefusesUpdate turns the units back on for that reason.
class TestNrb : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

    // Returns the first cell of the first result row as text, so a stored value can be checked in
    // the table itself and not only through the grid.
    QString q(const QString &sql) { return db->sql(sql).value(0, 0); }

private slots:
    void initTestCase()
    {
        // The database is created once for the whole class and filled by load before the admin
        // user is added.
        db = std::make_unique<TestDatabase>(QStringLiteral("nrb"));
        load(*db);
        // The asn row and the users row both carry induk_id 3, the same induk id that loginAs is
        // given, so the screen and the procedures run as this user of that induk.
        db->sql(QStringLiteral("INSERT INTO asn (nip, nama, induk_id) VALUES ('%1', 'Admin NRB', 3);"
                               "INSERT INTO users (nip, level_access, induk_id) VALUES ('%1', 'admin_pembangunan', 3)").arg(kNrb));
        loginAs(kNrb, QStringLiteral("admin_pembangunan"), QStringLiteral("3"));
    }

    void createThenChange()
    {
        ScriptedPlatform pf;
        TfmNRB s;
        // At this access level the screen builds no keyword box, so edKeyword stays null.
        QVERIFY(s.edKeyword == nullptr);
        // Month indexes start at January = 0, so index 3 selects April and the period becomes
        // 202504.
        s.cbBulan->setCurrentIndex(3);   // April
        QVERIFY(s.tampilkanData());
        // every OPD, with or without a score
        QCOMPARE(s.lbJumlahData->text(), QStringLiteral("Jumlah Data : 3"));
        // The visible headers start at column 1; the slice covers columns 1 to 8.
        QCOMPARE(s.sgData->gridModel()->headers().mid(1, 8),
                 (QStringList{"No.", "Periode", "Nama OPD", "NRB Detail", "NRB Pengecualian", "NRB Digunakan", "NIP Admin", "Created At"}));
        // The three columns after Created At are hidden from the user.
        for (int c : {9, 10, 11})
            QVERIFY(s.sgData->isColumnHidden(c));
        const int beta = rowOf(s, QStringLiteral("Dinas Beta"));
        // Dinas Beta has no score for April: both scores read 0.00 and the NRB Digunakan cell is
        // empty.
        QCOMPARE(s.sgData->gridModel()->row(beta).mid(2, 5), (QStringList{"04-2025", "Dinas Beta", "0.00", "0.00", ""}));

        // a unit without a row: created
        s.sgData->setCurrentIndex(s.sgData->model()->index(beta, 3));
        {
            // The dialog reads the grid row selected in its parent. It shows the period as mm-yyyy
            // and keeps unit_id and periode_id in the yyyymm form that the server calls use.
            TfmNRB_Edit d(&s);
            QCOMPARE(d.windowTitle(), QStringLiteral("Update data NRB - 202504"));
            QCOMPARE(d.lbOPD->text(), QStringLiteral("Dinas Beta"));
            QCOMPARE(d.lbPeriode->text(), QStringLiteral("04-2025"));
            QCOMPARE(d.edNRBD->text(), QStringLiteral("0.00"));
            QCOMPARE(d.cbNRB->currentIndex(), 0);
            QCOMPARE(d.unit_id, QStringLiteral("2"));
            QCOMPARE(d.periode_id, QStringLiteral("202504"));
            d.edNRBD->clear();
            // Trace of "8a5,.5x0": 8 is kept, a is dropped, 5 is kept, the comma becomes the
            // point, the second point is dropped, 5 is kept, x is dropped and 0 is kept, which
            // gives "85.50".
            QTest::keyClicks(d.edNRBD, QStringLiteral("8a5,.5x0"));   // letters are ignored, the comma is the point
            QCOMPARE(d.edNRBD->text(), QStringLiteral("85.50"));
            QTest::keyClicks(d.edNRBD, QStringLiteral("1"));          // a third decimal cannot be typed
            QCOMPARE(d.edNRBD->text(), QStringLiteral("85.50"));
            // Backspace removes only the last character; nothing pads the text back to two
            // decimals while typing.
            QTest::keyClick(d.edNRBD, Qt::Key_Backspace);
            QCOMPARE(d.edNRBD->text(), QStringLiteral("85.5"));
            // setText skips the key filter, so whole values can be placed directly.
            d.edNRBP->setText(QStringLiteral("92"));
            // Index 1 is NRB Pengecualian, stored as sumber 1.
            d.cbNRB->setCurrentIndex(1);
            QTest::keyClick(d.edNRBP, Qt::Key_Return);   // Enter runs "Update"
            QCOMPARE(pf.lastText(), QStringLiteral("Data NRB berhasil ditambahkan!"));
            // A successful add closes the dialog as accepted.
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        // After the save the grid shows the stored values, so the row is looked up by name again.
        const int row = rowOf(s, QStringLiteral("Dinas Beta"));
        // 85.5 and 92 are shown with two decimals, the source column names the chosen score, and
        // the NIP Admin column names the logged-in admin.
        QCOMPARE(s.sgData->gridModel()->row(row).mid(3, 5),
                 (QStringList{"Dinas Beta", "85.50", "92.00", "NRB Pengecualian", kNrb}));
        QCOMPARE(q(QStringLiteral("SELECT CONCAT(nrb_reguler, '/', nrb_pengecualian, '/', sumber) FROM tpp_nrb WHERE periode = '202504' AND unit_id = 2")),
                 QStringLiteral("85.50/92.00/1"));

        // the same unit again: changed; the dialog offers the stored values
        s.sgData->setCurrentIndex(s.sgData->model()->index(row, 3));
        // A new dialog on the same row opens with the stored values and the stored source, not
        // with the defaults.
        TfmNRB_Edit d(&s);
        QCOMPARE(d.edNRBD->text(), QStringLiteral("85.50"));
        QCOMPARE(d.cbNRB->currentIndex(), 1);
        d.edNRBD->setText(QStringLiteral("70"));
        d.cbNRB->setCurrentIndex(0);
        // simpan saves directly, without the Enter key.
        d.simpan();
        QCOMPARE(pf.lastText(), QStringLiteral("Data NRB berhasil diubah!"));
        // A change writes updated_by with the NIP of the user who is logged in.
        QCOMPARE(q(QStringLiteral("SELECT CONCAT(nrb_reguler, '/', sumber, '/', updated_by) FROM tpp_nrb WHERE periode = '202504' AND unit_id = 2")),
                 QStringLiteral("70.00/0/") + kNrb);
        // The change log keeps the old and new values of all three fields, including the ones that
        // did not change.
        QCOMPARE(q(QStringLiteral("SELECT keterangan FROM log_aktivitas WHERE aksi = 'nrb_ubah' ORDER BY id DESC LIMIT 1")),
                 QStringLiteral("lama: detail 85.50, pengecualian 92.00, sumber 1; baru: detail 70.00, pengecualian 92.00, sumber 0"));
        // a refused value keeps the dialog open with the server's message
        d.edNRBD->setText(QStringLiteral("100.5"));
        // The server refuses 100.5 and its message is shown with the prefix "Keterangan : ".
        d.simpan();
        QCOMPARE(pf.lastText(), QStringLiteral("Keterangan : Isian NRB Detail harus angka 0 sampai 100 "
                                               "(paling banyak dua angka di belakang titik)."));
    }

    // The score boxes store what they show: Ctrl+A selects the score for
    // the new one typed over it, a decimal comma is the point; the list
    // then names who changed the scores last.
    void scoresStoredAsShown_data()
    {
        // Each data row holds: what is typed, what the box then shows, what the table holds after
        // simpan, and the message shown.
        QTest::addColumn<QString>("typed");     // after Ctrl+A in "NRB Detail"
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("typed over") << "99.25" << "99.25" << "99.25" << "Data NRB berhasil diubah!";
        QTest::newRow("decimal comma") << "74,75" << "74.75" << "74.75" << "Data NRB berhasil diubah!";
        // The box itself takes 150; only the server refuses it, so the table keeps the 74.50
        // inserted below.
        QTest::newRow("above 100") << "150" << "150" << "74.50"
                                   << "Keterangan : Isian NRB Detail harus angka 0 sampai 100 (paling banyak dua angka di "
                                      "belakang titik).";
    }
    void scoresStoredAsShown()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        // NIP of a different user, used as creator so the test can see that the list switches to
        // the last changer.
        const QString other = QStringLiteral("198001012005011001");   // the central administrator
        // Before every data row, period 202506 is reset to a single Dinas Alpha row with a fixed
        // creator and creation time, so each row starts from 74.50.
        db->sql(QStringLiteral("DELETE FROM tpp_nrb WHERE periode = '202506';"
                               "INSERT INTO tpp_nrb (periode, unit_id, nrb_reguler, nrb_pengecualian, sumber, created_by, created_at)"
                               " VALUES ('202506', 1, 74.50, 80, 0, '%1', '2025-06-02 08:00:00')").arg(other));
        ScriptedPlatform pf;
        TfmNRB s;
        // Index 5 is June, which matches period 202506.
        s.cbBulan->setCurrentIndex(5);
        QVERIFY(s.tampilkanData());
        const int alpha = rowOf(s, QStringLiteral("Dinas Alpha"));
        // The seeded row shows sumber 0 as "NRB Detail" and its creator in the NIP Admin column.
        QCOMPARE(s.sgData->gridModel()->row(alpha).mid(4, 4), (QStringList{"74.50", "80.00", "NRB Detail", other}));
        s.sgData->setCurrentIndex(s.sgData->model()->index(alpha, 3));
        TfmNRB_Edit d(&s);
        // Ctrl+A selects the whole score, so the typed text replaces it instead of being appended.
        QTest::keyClick(d.edNRBD, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.edNRBD, typed);
        QCOMPARE(d.edNRBD->text(), shown);
        d.simpan();
        QCOMPARE(pf.lastText(), message);
        QCOMPARE(q(QStringLiteral("SELECT nrb_reguler FROM tpp_nrb WHERE periode = '202506' AND unit_id = 1")), stored);
        // Only a saved value changes the row, so the refused case skips the check of the last
        // change.
        if (stored == shown) {
            // the list shows the last change: who and when, not the creation
            const int row = rowOf(s, QStringLiteral("Dinas Alpha"));
            // Column 7 now names kNrb, not the creator of the row.
            QCOMPARE(s.sgData->cell(7, row), kNrb);
            // The cells compare as text, which orders timestamps of this fixed-width year-first
            // form by time.
            QVERIFY(s.sgData->cell(8, row) > QStringLiteral("2025-06-02 08:00:00"));
        }
    }

    void emptyListRefusesUpdate()
    {
        ScriptedPlatform pf;
        // Turning off every induk unit leaves the list empty; the last line of the slot turns them
        // back on for the slots that follow.
        db->sql(QStringLiteral("UPDATE unit_induk SET aktif = 0"));
        TfmNRB s;
        QVERIFY(s.tampilkanData());
        QCOMPARE(s.lbJumlahData->text(), QStringLiteral("Jumlah Data : 0"));
        // update with no rows shows a message instead of opening the dialog.
        s.update();
        QCOMPARE(pf.lastText(), QStringLiteral("Tidak ada data yang bisa diubah!"));
        db->sql(QStringLiteral("UPDATE unit_induk SET aktif = 1"));
    }

    void serverChecks()
    {
        // r is the NRB Detail score, p the NRB Pengecualian score, sumber the chosen source and
        // unit the unit id; an empty message means the call is accepted.
        struct Case { QString r, p, sumber, unit, message; };
        const QString range = QStringLiteral("Isian %1 harus angka 0 sampai 100 (paling banyak dua angka di belakang titik).");
        // The cases refuse a value that is not a number, an empty score, a negative score, three
        // decimals, a sumber other than 0 or 1, and an unknown unit; the last case shows that 100
        // itself is in range.
        const QList<Case> cases = {
            {"1.2.3", "0", "0", "1", range.arg(QStringLiteral("NRB Detail"))},
            {"", "0", "0", "1", range.arg(QStringLiteral("NRB Detail"))},
            {"50", "-1", "0", "1", range.arg(QStringLiteral("NRB Pengecualian"))},
            {"50", "50.123", "0", "1", range.arg(QStringLiteral("NRB Pengecualian"))},
            {"50", "50", "2", "1", QStringLiteral("Pilihan NRB Digunakan tidak valid: 0 (NRB Detail) atau 1 (NRB Pengecualian).")},
            {"50", "50", "1", "99", QStringLiteral("Unit (OPD) tidak ditemukan.")},
            {"100", "0", "0", "1", QString()},
        };
        // Each call runs as kNrb for period 202505, which no other slot uses, and returns the
        // server's message. The accepted last case creates a row for unit 1 only.
        for (const Case &c : cases)
            QCOMPARE(inputcalls::callAs(*db, kNrb, QStringLiteral("CALL nrb_tambah('202505', '%1', '%2', '%3', '%4', '')")
                                                       .arg(c.unit, c.r, c.p, c.sumber)),
                     c.message);
        // a change of a row that is not there
        QCOMPARE(inputcalls::callAs(*db, kNrb, QStringLiteral("CALL nrb_ubah('202505', '2', '1', '1', '0', '')")),
                 QStringLiteral("Data sudah tidak tersedia!"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot in order of declaration.
QTEST_MAIN(TestNrb)
#include "test_nrb.moc"
