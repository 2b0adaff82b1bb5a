// The health-centre head and regional coordinator amounts: one screen and
// one editor for both, each case run on both.
#include "amounts/GroupAmountScreen.h"
#include "amounts/amounts_fixture.h"
#include "common/DataGrid.h"
#include "common/Period.h"
#include "support/ScriptedPlatform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace fixture;

namespace {
// "kapus" selects the health-centre spec; any other string, "korwil" included, selects the
// coordinator spec.
GroupAmountSpec specOf(const QString &group)
{
    return group == QLatin1String("kapus") ? healthCentreHeadAmounts() : coordinatorAmounts();
}

} // namespace

class TestGroup : public QObject, public AmountsCity {
    Q_OBJECT

    void groups()
    {
        // groups is a plain method, not a slot, so Qt Test never runs it itself; each _data slot
        // calls it, so every case runs once per group.
        QTest::addColumn<QString>("group");
        QTest::newRow("kapus") << "kapus";
        QTest::newRow("korwil") << "korwil";
    }

private slots:
    void initTestCase() { start(QStringLiteral("amt_group")); }
    void init() { reset(); }

    void listAndEmptyList_data() { groups(); }
    void listAndEmptyList()
    {
        QFETCH(QString, group);
        // The groups differ in small points checked below: the casing of the count label, the
        // column count of the empty grid, and the admin header.
        const bool kapus = group == QLatin1String("kapus");
        GroupAmountScreen s(specOf(group));
        QVERIFY(s.reloadData());
        QCOMPARE(s.lbJumlahData->text(), kapus ? QStringLiteral("Jumlah Data : 0") : QStringLiteral("Jumlah data : 0"));
        // the coordinators' grid keeps its titled columns
        QCOMPARE(s.sgData->gridModel()->columnCount(), kapus ? 1 : 11);
        QCOMPARE(s.sgData->dataRowCount(), 0);
        // Two rows, one for month 03 and one for month 13 of 2025, both created by kAdmin.
        db->sql(QStringLiteral("INSERT INTO tpp_besaran_%1 (periode, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_total,"
                               " created_by) VALUES ('202503', 2500000, 1500000, 800000, 0, 200000, 2500000, '%2'),"
                               " ('202513', 1, 1, 0, 0, 0, 1, '%2')")
                    .arg(group, kAdmin));
        QVERIFY(s.reloadData());
        QCOMPARE(s.lbJumlahData->text(), kapus ? QStringLiteral("Jumlah Data : 2") : QStringLiteral("Jumlah data : 2"));
        // Eleven headers, starting with an untitled first column.
        QCOMPARE(s.sgData->gridModel()->headers(),
                 (QStringList{"", "No.", "Periode", "Basic TPP", "TPP BK", "TPP PK", "TPP KK", "TPP KP", "TPP Total",
                              kapus ? "Admin" : "NIP Admin", "Created At"}));
        // Row 1 holds the list's second row, numbered 2, which is the 202503 row. Its period shows
        // as month-year, and its amounts use dot thousands separators, so 2500000 shows as
        // 2.500.000.
        QCOMPARE(s.sgData->gridModel()->row(1).mid(1, 9),
                 (QStringList{"2", "03-2025", "2.500.000", "1.500.000", "800.000", "0", "200.000", "2.500.000", kAdmin}));
    }

    // An add with empty amounts is refused like one of zeros (the empty
    // fields then show "0"); the period code comes from the month list
    // ("TPP THR" is month 14); a second add of the period is answered as
    // information and the editor stays open.
    void addAndDuplicate_data() { groups(); }
    void addAndDuplicate()
    {
        QFETCH(QString, group);
        GroupAmountScreen s(specOf(group));
        QVERIFY(s.reloadData());
        QVERIFY(inModal<GroupAmountEditor>([&] { s.btnTambah->click(); }, [&](GroupAmountEditor &d) {
            QCOMPARE(d.windowTitle(), group == QLatin1String("kapus") ? QStringLiteral("Tambah Besaran TPP Kepala Puskesmas")
                                                                     : QStringLiteral("Tambah Besaran TPP Koordinator Wilayah"));
            // Twelve months plus "TPP Ke-13" and "TPP THR", so index 13 is month 14.
            QCOMPARE(d.cbBulan->count(), 14);
            QCOMPARE(d.cbBulan->itemText(12), QStringLiteral("TPP Ke-13"));
            QCOMPARE(d.cbBulan->itemText(13), QStringLiteral("TPP THR"));
            // A new add starts with the current year and an empty basic.
            QCOMPARE(d.edTahun->text(), QString::number(period::currentYear()));
            QVERIFY(d.edBasic->text().isEmpty());
            d.cbBulan->setCurrentIndex(13);
            // The trailing space is accepted: the stored period is 202514.
            d.edTahun->setText(QStringLiteral("2025 "));
            // Empty amounts are refused like zeros, and afterwards every field, the total
            // included, shows "0".
            d.btSimpan->click();
            QCOMPARE(pf->lastKind(), MsgKind::Warning);
            QCOMPARE(pf->lastText(), QStringLiteral("Isikan dahulu nominal Basic TPP nya!"));
            for (QLineEdit *e : {d.edBasic, d.edBebanKerja, d.edPrestasiKerja, d.edKondisiKerja, d.edKelangkaanProfesi, d.edTotal})
                QCOMPARE(e->text(), QStringLiteral("0"));
            // With only the basic filled, the per-account check refuses next.
            d.edBasic->setText(QStringLiteral("2500000"));
            d.btSimpan->click();
            QCOMPARE(pf->lastText(), QStringLiteral("Isikan dahulu nominal TPP nya (per-rekening) !"));
            QVERIFY(d.isVisible());
            // KK 700000 is the only per-account amount, so the total is 700000 and the basic
            // 2500000 stays out.
            d.edKondisiKerja->setText(QStringLiteral("700000"));
            d.btSimpan->click();
            QCOMPARE(pf->lastText(), QStringLiteral("Data berhasil ditambahkan!"));
            QVERIFY(!d.isVisible());
        }));
        QCOMPARE(one(QStringLiteral("SELECT CONCAT_WS(' ', periode, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_total,"
                                    " created_by) FROM tpp_besaran_%1").arg(group)),
                 QStringLiteral("202514 2500000 0 0 700000 0 700000 ") + kBesaran);
        QCOMPARE(s.sgData->dataRowCount(), 1);

        // A second add of period 202514, which already holds a row.
        QVERIFY(inModal<GroupAmountEditor>([&] { s.btnTambah->click(); }, [&](GroupAmountEditor &d) {
            d.cbBulan->setCurrentIndex(13);
            d.edTahun->setText(QStringLiteral("2025"));
            d.edBasic->setText(QStringLiteral("10"));
            d.edBebanKerja->setText(QStringLiteral("5"));
            d.btSimpan->click();
            QCOMPARE(pf->lastKind(), MsgKind::Information);
            QCOMPARE(pf->lastText(), QStringLiteral("Data sudah ada di database!"));
            // jumlah_data holds the count the duplicate lookup found.
            QCOMPARE(d.jumlah_data, 1);
            QVERIFY(d.isVisible());
            // a year the server does not take: refused with the screen's wording
            d.edTahun->setText(QStringLiteral("20x5"));
            // The malformed year is sent on and refused, and the editor stays open.
            d.btSimpan->click();
            QVERIFY(pf->lastText().startsWith(QStringLiteral("Info : Periode tidak valid")));
            QVERIFY(d.isVisible());
        }));
        // One row after both attempts.
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM tpp_besaran_%1").arg(group)), QStringLiteral("1"));
    }

    // "Ubah" takes the row's period and its amounts without the thousands
    // dots; the total never includes the basic.
    void change_data() { groups(); }
    void change()
    {
        QFETCH(QString, group);
        // Seeded total 1500050 = BK 1500000 + KP 50, without the basic 900.
        db->sql(QStringLiteral("INSERT INTO tpp_besaran_%1 (periode, tpp_basic, tpp_bk, tpp_pk, tpp_kk, tpp_kp, tpp_total)"
                               " VALUES ('202513', 900, 1500000, 0, 0, 50, 1500050)")
                    .arg(group));
        GroupAmountScreen s(specOf(group));
        QVERIFY(s.reloadData());
        // cell takes column then row; column 4 is TPP BK, shown with dots.
        QCOMPARE(s.sgData->cell(4, 0), QStringLiteral("1.500.000"));
        QVERIFY(inModal<GroupAmountEditor>([&] { s.btnUbah->click(); }, [&](GroupAmountEditor &d) {
            QCOMPARE(d.aksi, QStringLiteral("ubah"));
            QCOMPARE(d.var_periode, QStringLiteral("202513"));
            // In change mode the combo has no current item, shows the period's month only as
            // placeholder and is disabled; the year is read-only, so the period cannot change.
            QCOMPARE(d.cbBulan->currentText(), QString());
            QCOMPARE(d.cbBulan->placeholderText(), QStringLiteral("TPP Ke-13"));
            QVERIFY(!d.cbBulan->isEnabled());
            QVERIFY(d.edTahun->isReadOnly());
            QCOMPARE(d.edTahun->text(), QStringLiteral("2025"));
            // Amounts are loaded without the dots the grid shows.
            QCOMPARE(d.edBebanKerja->text(), QStringLiteral("1500000"));
            QCOMPARE(d.edTotal->text(), QStringLiteral("1500050"));
            d.edBebanKerja->setText(QStringLiteral("100"));
            // btHitung recalculates: 100 + 0 + 0 + 50 = 150, with the basic 900 left out.
            d.btHitung->click();
            QCOMPARE(d.edTotal->text(), QStringLiteral("150"));
            d.btSimpan->click();
        }));
        // The group editor reports "diupdate" where the job-class editor reports "diubah".
        QCOMPARE(pf->lastText(), QStringLiteral("Data berhasil diupdate!"));
        // The period stays 202513, and updated_by is set to kBesaran.
        QCOMPARE(one(QStringLiteral("SELECT CONCAT_WS(' ', periode, tpp_basic, tpp_bk, tpp_kp, tpp_total, updated_by)"
                                    " FROM tpp_besaran_%1").arg(group)),
                 QStringLiteral("202513 900 100 50 150 ") + kBesaran);
        // The list was loaded again: column 8 is TPP Total.
        QCOMPARE(s.sgData->cell(8, 0), QStringLiteral("150"));
    }

    // No to the question reloads the list; Yes deletes.
    void deleteAnswers_data() { groups(); }
    void deleteAnswers()
    {
        QFETCH(QString, group);
        GroupAmountScreen s(specOf(group));
        QVERIFY(s.reloadData());
        // With no rows, delete reports that there is nothing to delete.
        s.btnHapus->click();
        QCOMPARE(pf->lastText(), QStringLiteral("Tidak ada data yang bisa dihapus!"));
        // 202503 is loaded into the grid; 202504 is inserted after the load, so the grid does not
        // show it yet.
        db->sql(QStringLiteral("INSERT INTO tpp_besaran_%1 (periode) VALUES ('202503')").arg(group));
        QVERIFY(s.reloadData());
        db->sql(QStringLiteral("INSERT INTO tpp_besaran_%1 (periode) VALUES ('202504')").arg(group));
        // The queued No answers the confirmation; the list is loaded again and now shows both
        // rows.
        pf->answers.enqueue(Answer::No);
        s.btnHapus->click();
        QCOMPARE(pf->lastText(), QStringLiteral("Hapus data besaran TPP terpilih?"));
        QCOMPARE(s.sgData->dataRowCount(), 2);
        // The second confirmation has no queued answer and deletes 202504, leaving 202503.
        s.btnHapus->click();
        QCOMPARE(pf->lastText(), QStringLiteral("Data berhasil dihapus!"));
        QCOMPARE(s.sgData->dataRowCount(), 1);
        QCOMPARE(one(QStringLiteral("SELECT periode FROM tpp_besaran_%1").arg(group)), QStringLiteral("202503"));
    }

    // On the health-centre screen any key on a focused "Tutup" closes it.
    void keyOnTutup_data() { groups(); }
    void keyOnTutup()
    {
        QFETCH(QString, group);
        GroupAmountScreen s(specOf(group));
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        // A key on the focused Tutup closes only the health-centre screen; the coordinators'
        // screen stays visible.
        QTest::keyClick(s.btnTutup, Qt::Key_A);
        QCOMPARE(s.isVisible(), group != QLatin1String("kapus"));
    }
};

QTEST_MAIN(TestGroup)
#include "test_group.moc"
