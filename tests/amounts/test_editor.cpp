// The amount editor: the total rule and the checks of "Simpan" (one table of
// cases), what it writes for each kind and mode, the pickers writing into
// it, and "Ubah" keeping the stored additional amounts on every screen.
#include "amounts/AmountEditor.h"
#include "amounts/AmountTableScreen.h"
#include "amounts/amounts_fixture.h"
#include "common/DataGrid.h"
#include "common/Pickers.h"
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace fixture;

namespace {
// Matches the kind string against four names and returns that spec. Any other string falls through
// to the executor PPPK spec, so "pelaksana-pppk" reaches its spec only through this fallback.
AmountTableSpec specOf(const QString &kind)
{
    if (kind == QLatin1String("struktural"))
        return structuralAmounts();
    if (kind == QLatin1String("fungsional-pns"))
        return functionalPnsAmounts();
    if (kind == QLatin1String("fungsional-pppk"))
        return functionalPppkAmounts();
    if (kind == QLatin1String("pelaksana-pns"))
        return executorPnsAmounts();
    return executorPppkAmounts();
}

} // namespace

// The slots share one fixture database. initTestCase starts it once, and init resets it before
// each slot and each data row, so rows written by one case are gone in the next.
class TestEditor : public QObject, public AmountsCity {
    Q_OBJECT

    std::unique_ptr<AmountTableScreen> screen(const QString &kind)
    {
        // The month is set to index 2 and the year to 2025 before any load, so tampilkanData and
        // every editor opened from this screen work on that period. The caller owns the returned
        // screen.
        auto s = std::make_unique<AmountTableScreen>(specOf(kind));
        s->cbBulan->setCurrentIndex(2);   // Maret
        s->edTahun->setText(QStringLiteral("2025"));
        return s;
    }

private slots:
    // Runs once before the first slot. Qt Test calls init before every slot and before every data
    // row of a data-driven slot.
    void initTestCase() { start(QStringLiteral("amt_editor")); }
    void init() { reset(); }

    // The total is the sum of the eight per-account amounts (the basic never
    // enters it); "Simpan" refuses in the order of its checks, then writes.
    void totalAndChecks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("job");
        // The nine entries pair by index with edBasic followed by perAccountBoxes(). The order
        // that method returns must therefore match the order listed here.
        QTest::addColumn<QStringList>("amounts");   // basic, BK, PK, KK, KP, BK1, PK1, KK1, KP1
        QTest::addColumn<QString>("total");
        // A non-empty message also requires exactly one warning, that text, the expected focus and
        // no row in either table.
        QTest::addColumn<QString>("message");       // empty: written
        // The object name of the widget expected to hold focus after a refusal. It is unused on
        // rows that are written.
        QTest::addColumn<QString>("focus");
        // Holds eight zeros for the per-account part: one basic value plus z makes a full
        // nine-entry row, and z.mid(1) gives seven for rows that set BK themselves.
        const QStringList z = {"0", "0", "0", "0", "0", "0", "0", "0"};
        // The basic check comes first. BK 100 gives a total of 100, yet the row is refused on the
        // basic, with focus on edBasic.
        QTest::newRow("basic 0") << "struktural" << "11" << "" << QStringList{"0", "100", "0", "0", "0", "0", "0", "0", "0"}
                                 << "100" << "Isikan dahulu nominal Basic TPP nya!" << "edBasic";
        // With the basic filled and all eight per-account boxes at zero, the total is 0 and the
        // second check fires, focusing edBK.
        QTest::newRow("only basic") << "struktural" << "11" << "" << (QStringList{"5000000"} + z) << "0"
                                    << "Isikan dahulu nominal TPP nya (per-rekening) !" << "edBK";
        // empty is refused like 0 (the empty boxes then show "0")
        QTest::newRow("empty form") << "struktural" << "11" << "" << QStringList(9, QString()) << "0"
                                    << "Isikan dahulu nominal Basic TPP nya!" << "edBasic";
        // An emptied basic is refused like 0 even though BK still makes the total 100.
        QTest::newRow("basic emptied") << "struktural" << "11" << "" << QStringList{"", "100", "0", "0", "0", "0", "0", "0", "0"}
                                       << "100" << "Isikan dahulu nominal Basic TPP nya!" << "edBasic";
        // "00" counts as zero for the basic check, here on an executor kind with a job set.
        QTest::newRow("basic 00") << "pelaksana-pns" << "11" << "P1" << QStringList{"00", "100", "0", "0", "0", "0", "0", "0", "0"}
                                  << "100" << "Isikan dahulu nominal Basic TPP nya!" << "edBasic";
        // BK emptied beside seven zeros gives a total of 0 and the per-account refusal.
        QTest::newRow("BK emptied, the rest 0") << "struktural" << "11" << "" << (QStringList{"5000000", ""} + z.mid(1)) << "0"
                                                << "Isikan dahulu nominal TPP nya (per-rekening) !" << "edBK";
        // A single unit in KP, the fifth box, passes both amount checks; the total is 1 and the
        // row is written.
        QTest::newRow("KP 1") << "struktural" << "11" << "" << QStringList{"5000000", "0", "0", "0", "1", "0", "0", "0", "0"}
                              << "1" << "" << "";
        // Empty BK counts as 0: 0 + 300 + 0 + 0 + 0 + 0 + 0 + 50 = 350. The basic 900 stays out,
        // and BK is stored as "0".
        QTest::newRow("empty counts 0") << "pelaksana-pns" << "11" << "P1"
                                        << QStringList{"900", "", "300", "0", "0", "0", "0", "0", "50"} << "350" << "" << "";
        // The eight per-account boxes give 8 × 99999999 = 799999992. The basic's 99999999 stays
        // out of the total.
        QTest::newRow("eight full fields") << "fungsional-pppk" << "12" << "F2"
                                           << QStringList{"99999999", "99999999", "99999999", "99999999", "99999999",
                                                          "99999999", "99999999", "99999999", "99999999"}
                                           << "799999992" << "" << "";
        // a hidden additional field filled by the screen enters the total and is sent
        QTest::newRow("hidden twin") << "fungsional-pns" << "11" << "F1"
                                     << QStringList{"100", "0", "0", "0", "0", "250", "0", "0", "0"} << "250" << "" << "";
        // The amounts pass, so the missing job is what refuses the save; the expected focus is
        // edNamaUnit, not a job field.
        QTest::newRow("no job") << "fungsional-pns" << "11" << "" << QStringList{"100", "5", "0", "0", "0", "0", "0", "0", "0"}
                                << "5" << "Pilih dahulu nama jabatannya!" << "edNamaUnit";
        // With the job set and the unit empty, the unit refusal appears, also expecting focus on
        // edNamaUnit.
        QTest::newRow("no unit") << "pelaksana-pppk" << "" << "P1"
                                 << QStringList{"100", "5", "0", "0", "0", "0", "0", "0", "0"} << "5"
                                 << "Pilih dahulu unitnya!" << "edNamaUnit";
    }
    // Each row opens an editor over a loaded, visible screen and fills the boxes. It then checks
    // the live total, calls simpan, and compares either the warning or the stored row.
    void totalAndChecks()
    {
        QFETCH(QString, kind);
        QFETCH(QString, unit);
        QFETCH(QString, job);
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        auto s = screen(kind);
        // The list is loaded before the editor exists, so the final grid count of 1 shows that a
        // write makes the screen load its list again.
        QVERIFY(s->tampilkanData());
        s->show();
        TfmBesaranTPP_Edit d(s.get());
        // The last argument is false only for the struktural kind.
        d.prepare(QStringLiteral("tambah"), kind, QStringLiteral("t"), kind != QLatin1String("struktural"));
        // The first argument is false only for fungsional-pns, whose additional fields are hidden;
        // the "hidden twin" row shows that a hidden box still enters the total.
        d.showAdditional(kind != QLatin1String("fungsional-pns"), false);
        // Setting the codes directly skips the pickers; an empty string stands for an unchosen
        // unit or job.
        d.kode_unit = unit;
        d.kode_jabatan = job;
        // The basic box goes first so that amounts[i] lines up with the order of the amounts
        // column.
        QList<QLineEdit *> boxes = QList<QLineEdit *>{d.edBasic} + d.perAccountBoxes();
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(amounts[i]);
        // The total is checked before the dialog is shown or saved, so the editor must recompute
        // it as each box changes.
        QCOMPARE(d.edTotal->text(), total);
        d.show();
        // Waiting for exposure makes focusWidget meaningful after a refused save.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // simpan returns whether a row was written; an empty expected message predicts true.
        const bool written = d.simpan();
        QCOMPARE(written, message.isEmpty());
        // Counting both tables means a refusal must leave nothing anywhere, and a write must add
        // exactly one row in total.
        const int rows = one(QStringLiteral("SELECT (SELECT COUNT(*) FROM tpp_besaran_struktural)"
                                            " + (SELECT COUNT(*) FROM tpp_besaran_jfjp)")).toInt();
        if (!written) {
            // After a refusal no box is left empty, because empty boxes are rewritten as "0".
            for (QLineEdit *e : boxes)   // what is refused is what the boxes show
                QVERIFY(!e->text().isEmpty());
            // Exactly one message is expected, so a refusal stops at its first failed check.
            QCOMPARE(pf->shown.size(), 1);
            QCOMPARE(pf->lastKind(), MsgKind::Warning);
            QCOMPARE(pf->lastText(), message);
            QCOMPARE(d.focusWidget() ? d.focusWidget()->objectName() : QString(), focus);
            QCOMPARE(rows, 0);
            return;
        }
        QCOMPARE(pf->lastText(), QStringLiteral("Data berhasil ditambahkan!"));
        QCOMPARE(rows, 1);
        // Struktural rows have their own table; the four job-class kinds share tpp_besaran_jfjp.
        const QString table = kind == QLatin1String("struktural") ? QStringLiteral("tpp_besaran_struktural")
                                                                  : QStringLiteral("tpp_besaran_jfjp");
        const ResultSet r = db->sql(QStringLiteral("SELECT periode, unit_id, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp,"
                                                   " tpp_bk_tambahan, tpp_pk_tambahan, tpp_kk_tambahan, tpp_kp_tambahan,"
                                                   " tpp_total, created_by FROM ") + table);
        QCOMPARE(r.field(QStringLiteral("periode")), kPeriode);
        QCOMPARE(r.field(QStringLiteral("unit_id")), unit);
        QStringList stored;
        // Result columns 2 to 11 are tpp_basic through tpp_total: nine amounts, then the total
        // compared with the total column.
        for (int c = 2; c <= 11; ++c)
            stored << r.value(0, c);
        QStringList expected;
        // Empty input is expected to be stored as "0". For example, the "empty counts 0" row
        // expects "0" for tpp_bk.
        for (const QString &a : amounts)
            expected << (a.isEmpty() ? QStringLiteral("0") : a);
        QCOMPARE(stored, expected + QStringList{total});
        QCOMPARE(r.field(QStringLiteral("created_by")), kBesaran);
        // the screen showed its list again
        QCOMPARE(s->sgData->dataRowCount(), 1);
    }

    // A second add of the same key is answered as information, nothing is
    // written, and the editor stays open; the duplicate check is sent with
    // the job-class kinds of the screen.
    void duplicateStaysOpen()
    {
        // This PPPK executor row for unit 21 and job P1 makes the later add with the same unit and
        // job a duplicate.
        addJob(*db, QStringLiteral("pelaksana"), QStringLiteral("pppk"), 21, QStringLiteral("P1"), {1, 2, 0, 0, 0, 0, 0, 0, 0});
        // the same job as PNS is another key
        addJob(*db, QStringLiteral("pelaksana"), QStringLiteral("pns"), 11, QStringLiteral("P1"), {1, 2, 0, 0, 0, 0, 0, 0, 0});
        auto s = screen(QStringLiteral("pelaksana-pppk"));
        QVERIFY(s->tampilkanData());
        QVERIFY(inModal<TfmBesaranTPP_Edit>([&] { s->btnTambah->click(); }, [&](TfmBesaranTPP_Edit &d) {
            // The job picker is visible on this job-class screen when adding.
            QVERIFY(d.btnPilihJabatan->isVisible());
            d.kode_unit = QStringLiteral("21");
            d.kode_jabatan = QStringLiteral("P1");
            d.edBasic->setText(QStringLiteral("10"));
            // Basic 10 and BK 7 pass the amount checks, so the answer below comes from the
            // duplicate lookup.
            d.edBK->setText(QStringLiteral("7"));
            d.btnSimpan->click();
            QCOMPARE(pf->lastKind(), MsgKind::Information);
            QCOMPARE(pf->lastText(), QStringLiteral("Data sudah ada di database!"));
            // jumlahdatatersedia holds the count the lookup found. It is 1 because the PNS row
            // with the same unit and job does not match a PPPK add.
            QCOMPARE(d.jumlahdatatersedia, 1);
            QVERIFY(d.isVisible());
            // Still only the two seeded rows.
            QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM tpp_besaran_jfjp")), QStringLiteral("2"));
            // another unit is no duplicate
            d.kode_unit = QStringLiteral("11");
            // Unit 11 has no PPPK P1 row, so the same editor now writes and closes.
            d.btnSimpan->click();
            QCOMPARE(pf->lastText(), QStringLiteral("Data berhasil ditambahkan!"));
            QVERIFY(!d.isVisible());
        }));
        // Only the new row matches unit 11 and pppk. Its job class and ASN type come from the
        // screen, and its total of 7 comes from BK alone.
        QCOMPARE(one(QStringLiteral("SELECT CONCAT(jenis_jabatan_id, ' ', jenis_asn, ' ', tpp_total) FROM tpp_besaran_jfjp"
                                    " WHERE unit_id = 11 AND jenis_asn = 'pppk'")),
                 QStringLiteral("pelaksana pppk 7"));
    }

    // A refused write keeps the editor open with its values after the list
    // was shown again; the server's refusal is shown.
    void refusedWriteKeepsEditor()
    {
        // The seeded row carries kProcessed; the server's refusal below is expected to mention
        // that the data was processed.
        addStructural(*db, 11, {1000, 100, 0, 0, 0, 0, 0, 0, 0}, kProcessed);
        auto s = screen(QStringLiteral("struktural"));
        // This overrides the month set by screen() before the list is loaded.
        s->cbBulan->setCurrentIndex(1);   // Februari: already processed
        QVERIFY(s->tampilkanData());
        QCOMPARE(s->sgData->dataRowCount(), 1);
        QVERIFY(inModal<TfmBesaranTPP_Edit>([&] { s->btnUbah->click(); }, [&](TfmBesaranTPP_Edit &d) {
            d.edBK->setText(QStringLiteral("150"));
            // Clearing drops the messages from loading, so the last text comes from this save.
            pf->clear();
            // The save sends BK 150 and is refused, yet the editor stays visible and keeps 150 in
            // its box.
            d.btnSimpan->click();
            QVERIFY(d.isVisible());
            QCOMPARE(d.edBK->text(), QStringLiteral("150"));
        }));
        // The refusal only needs to contain this phrase, not match it whole.
        QVERIFY(pf->lastText().contains(QStringLiteral("sudah diproses")));
        // The stored BK is still the seeded 100.
        QCOMPARE(one(QStringLiteral("SELECT tpp_bk FROM tpp_besaran_struktural")), QStringLiteral("100"));
    }

    // The pickers write into the editor's own fields.
    void pickersFillTheEditor()
    {
        // Holds the first tab title of the last picker opened, so each picker's caption can be
        // checked after it closes.
        QString caption;
        // Types the keyword, runs the search and presses Pilih; the assertions rely on the first
        // result being the expected row.
        const auto pick = [&](PickerDialog &p, const QString &keyword) {
            caption = p.pgc1->tabText(0);
            p.edKeyword->setText(keyword);
            QVERIFY(p.cariData());
            p.btnPilih->click();
        };
        auto s = screen(QStringLiteral("struktural"));
        QVERIFY(s->tampilkanData());
        QVERIFY(inModal<TfmBesaranTPP_Edit>([&] { s->btnTambah->click(); }, [&](TfmBesaranTPP_Edit &d) {
            // The struktural editor has no job picker.
            QVERIFY(!d.btnPilihJabatan->isVisible());
            QCOMPARE(d.windowTitle(), QStringLiteral("Tambah data besaran TPP Struktural - Periode Maret 2025"));
            // On struktural, picking the unit also fills the job name, and kode_unit becomes 21.
            QVERIFY(inModal<TfpUnit>([&] { d.btnPilihUnit->click(); }, [&](TfpUnit &p) { pick(p, QStringLiteral("Dua")); }));
            QCOMPARE(caption, QStringLiteral("Pilih Unit (Untuk input besaran TPP Struktural)"));
            QCOMPARE(d.kode_unit, QStringLiteral("21"));
            QCOMPARE(d.edNamaJabatan->text(), QStringLiteral("Kepala Bidang Dua"));
            // The unit field shows two names joined by " | ".
            QCOMPARE(d.edNamaUnit->text(), QStringLiteral("Bidang Dua | Dinas Beta"));
        }));

        auto f = screen(QStringLiteral("pelaksana-pns"));
        QVERIFY(f->tampilkanData());
        QVERIFY(inModal<TfmBesaranTPP_Edit>([&] { f->btnTambah->click(); }, [&](TfmBesaranTPP_Edit &d) {
            // On an executor screen the job is picked first and fills both kode_jabatan and the
            // job name.
            QVERIFY(inModal<TfpJabatan>([&] { d.btnPilihJabatan->click(); },
                                        [&](TfpJabatan &p) { pick(p, QStringLiteral("Keuangan")); }));
            QCOMPARE(caption, QStringLiteral("Pilih Jabatan"));
            QCOMPARE(d.kode_jabatan, QStringLiteral("P2"));
            QCOMPARE(d.edNamaJabatan->text(), QStringLiteral("Pengelola Keuangan"));
            QVERIFY(inModal<TfpUnit>([&] { d.btnPilihUnit->click(); }, [&](TfpUnit &p) { pick(p, QStringLiteral("Melati")); }));
            // the executor kinds search the functional unit list
            QCOMPARE(caption, QStringLiteral("Pilih Unit (Untuk input besaran TPP Pelaksana PNS)"));
            // The unit picked by the keyword "Melati" has code 12.
            QCOMPARE(d.kode_unit, QStringLiteral("12"));
            QCOMPARE(d.edNamaUnit->text(), QStringLiteral("Puskesmas Melati | Dinas Alpha"));
        }));
    }

    // "Ubah" on every screen loads the stored additional amounts (shown or
    // hidden as the screen wants them), shows their true sum as the total,
    // and saving an edited BK keeps them.
    void changeKeepsAdditionalAmounts_data()
    {
        QTest::addColumn<QString>("kind");
        // False only for fungsional-pns, whose additional fields stay hidden while still being
        // loaded.
        QTest::addColumn<bool>("shown");
        QTest::newRow("struktural") << "struktural" << true;
        QTest::newRow("fungsional pns") << "fungsional-pns" << false;
        QTest::newRow("fungsional pppk") << "fungsional-pppk" << true;
        QTest::newRow("pelaksana pns") << "pelaksana-pns" << true;
        QTest::newRow("pelaksana pppk") << "pelaksana-pppk" << true;
    }
    void changeKeepsAdditionalAmounts()
    {
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        // amountKind supplies the jabatan and jenisAsn used to seed a job row of the same kind as
        // the screen.
        const AmountKind *k = amountKind(kind);
        // Nine amounts: basic, BK, PK, KK, KP, then the four additional ones. KP is 0.
        const QList<qint64> a = {4000000, 1000000, 800000, 300000, 0, 100000, 20000, 3000, 400};
        const QString table = kind == QLatin1String("struktural") ? QStringLiteral("tpp_besaran_struktural")
                                                                  : QStringLiteral("tpp_besaran_jfjp");
        // Struktural is seeded on unit 21; every other kind uses unit 11, with job F1 for
        // functional and P1 otherwise.
        if (kind == QLatin1String("struktural"))
            addStructural(*db, 21, a);
        else
            addJob(*db, k->jabatan, k->jenisAsn, 11, k->jabatan == QLatin1String("fungsional") ? QStringLiteral("F1")
                                                                                                  : QStringLiteral("P1"), a);
        auto s = screen(kind);
        QVERIFY(s->tampilkanData());
        s->show();
        QVERIFY(inModal<TfmBesaranTPP_Edit>([&] { s->btnUbah->click(); }, [&](TfmBesaranTPP_Edit &d) {
            QCOMPARE(d.formAction, QStringLiteral("ubah"));
            QCOMPARE(d.periode, kPeriode);
            // In change mode the job picker is hidden on every kind, including the job-class
            // screens where adding shows it.
            QVERIFY(!d.btnPilihJabatan->isVisible());
            QCOMPARE(d.edBK1->isVisible(), shown);
            QCOMPARE(d.lb9->isVisible(), shown);
            // The additional values are loaded whether or not their boxes are visible.
            QCOMPARE((QStringList{d.edBK1->text(), d.edPK1->text(), d.edKK1->text(), d.edKP1->text()}),
                     (QStringList{"100000", "20000", "3000", "400"}));
            // 1000000 + 800000 + 300000 + 0 + 100000 + 20000 + 3000 + 400 = 2223400; the basic
            // 4000000 stays out.
            QCOMPARE(d.edTotal->text(), QStringLiteral("2223400"));
            d.edBK->setText(QStringLiteral("1200000"));
            // Raising BK by 200000 gives 2423400 at once, before any save.
            QCOMPARE(d.edTotal->text(), QStringLiteral("2423400"));
            d.btnSimpan->click();
        }));
        QCOMPARE(pf->lastText(), QStringLiteral("Data berhasil diubah!"));
        // After saving, the four additional amounts are unchanged, and the total includes them.
        QCOMPARE(one(QStringLiteral("SELECT CONCAT_WS(' ', tpp_bk, tpp_bk_tambahan, tpp_pk_tambahan, tpp_kk_tambahan,"
                                    " tpp_kp_tambahan, tpp_total) FROM ") + table),
                 QStringLiteral("1200000 100000 20000 3000 400 2423400"));
        // the change is logged with the old and the new amounts
        QCOMPARE(one(QStringLiteral("SELECT CONCAT_WS(' ', nip_admin, JSON_VALUE(nilai_lama, '$.tpp_bk'),"
                                    " JSON_VALUE(nilai_baru, '$.tpp_bk'), JSON_VALUE(nilai_baru, '$.tpp_kp_tambahan'),"
                                    " JSON_VALUE(nilai_baru, '$.tpp_total')) FROM log_aktivitas WHERE aksi LIKE '%_ubah'")),
                 kBesaran + QStringLiteral(" 1000000 1200000 400 2423400"));
    }
};

QTEST_MAIN(TestEditor)
#include "test_editor.moc"
