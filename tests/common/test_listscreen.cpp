// The list-screen machinery: period codes and names, year bounds, loading
// into the grid (key, "No.", counter, column sizing, empty grid), the
// keyword, and deleting with confirmation and re-check.
#include "common/DataGrid.h"
#include "common/ListScreen.h"
#include "db/Session.h"
#include "support/ScriptedPlatform.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
ListSpec itemSpec()
{
    ListSpec s;
    s.objectName = QStringLiteral("fmItem");
    s.tabCaption = QStringLiteral("Data Item");
    s.trimKeyword = true;
    s.listCall = QStringLiteral("Call `item_tampildata`(:var_periode, :var_keyword)");
    s.columns = {{QStringLiteral("Periode"), QStringLiteral("periode")}, {QStringLiteral("Nama ASN"), QStringLiteral("nama")}};
    s.cekIdCall = QStringLiteral("Call `item_cek_id`(:var_id)");
    s.hapusCall = QStringLiteral("Call `item_hapus`(:var_id, :var_nip)");
    s.deleteQuestion = [](const ListScreen &l) {
        return QStringLiteral("Hapus data item dibawah ini? \r\rPeriode : ") + l.namaperiode + QStringLiteral("\r")
               + QStringLiteral("Nama ASN : ") + l.currentValue(QStringLiteral("Nama ASN"));
    };
    return s;
}
} // namespace

class TestListScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

    int calls() { return db->sql(QStringLiteral("SELECT COUNT(*) FROM item_calls")).value(0, 0).toInt(); }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("listscreen"));
        db->sql(QStringLiteral(
            "CREATE TABLE item (id INT PRIMARY KEY, periode CHAR(6), nama VARCHAR(200));\n"
            "CREATE TABLE item_calls (id INT AUTO_INCREMENT PRIMARY KEY, what VARCHAR(200));\n"
            "DELIMITER $$\n"
            "CREATE PROCEDURE item_tampildata(var_periode VARCHAR(10), var_keyword VARCHAR(100)) BEGIN\n"
            "  INSERT INTO item_calls (what) VALUES (CONCAT('list ', var_periode, ' [', var_keyword, ']'));\n"
            "  SELECT id, periode, nama FROM item WHERE periode = var_periode AND LOCATE(var_keyword, nama) > 0 ORDER BY id; END$$\n"
            "CREATE PROCEDURE item_cek_id(var_id VARCHAR(10)) BEGIN SELECT id FROM item WHERE id = var_id; END$$\n"
            "CREATE PROCEDURE item_hapus(var_id VARCHAR(10), var_nip VARCHAR(18)) BEGIN\n"
            "  INSERT INTO item_calls (what) VALUES (CONCAT('hapus ', var_id, ' by ', var_nip)); DELETE FROM item WHERE id = var_id; END$$\n"
            "DELIMITER ;\n"
            "INSERT INTO item VALUES (1, '202514', 'Ani'), (2, '202514', 'Budi Santoso Wibowo Panjang Sekali'), (3, '202501', 'Citra');\n"));
        for (const char *p : {"item_tampildata", "item_cek_id", "item_hapus"})
            db->grantExecute(QString::fromLatin1(p));
        login().nipLogin = QStringLiteral("198001012005011001");
    }

    void periodCodes_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("thr");
        QTest::addColumn<QString>("periode");
        QTest::addColumn<QString>("nama");
        QTest::newRow("Januari") << 0 << false << "202501" << "Januari 2025";
        QTest::newRow("Desember") << 11 << false << "202512" << "Desember 2025";
        QTest::newRow("TPP-13") << 12 << false << "202513" << "TPP-13 2025";
        QTest::newRow("TPP-14") << 13 << false << "202514" << "TPP-14 2025";
        QTest::newRow("TPP-14 (THR)") << 13 << true << "202514" << "TPP-14 (THR) 2025";
    }
    void periodCodes()
    {
        QFETCH(int, month);
        QFETCH(bool, thr);
        QFETCH(QString, periode);
        QFETCH(QString, nama);
        ListSpec s = itemSpec();
        s.monthsThr = thr;
        ListScreen l(s);
        QCOMPARE(l.cbBulan->count(), 14);
        QCOMPARE(l.edTahun->text(), QStringLiteral("2025"));
        l.cbBulan->setCurrentIndex(month);
        l.getPeriode();
        QCOMPARE(l.periode, periode);
        QCOMPARE(l.namaperiode, nama);
        QCOMPARE(period::gridText(periode), periode.mid(4) + QStringLiteral("-2025"));
    }

    // The upper bound follows the workstation's clock: this year + 4 on the
    // list screens, this year + 1 on the submission list; 2024 stays the
    // lower bound.
    void yearBounds_data()
    {
        QTest::addColumn<int>("today");
        QTest::addColumn<int>("ahead");
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("2023") << 2025 << 4 << "2023" << false;
        QTest::newRow("2024") << 2025 << 4 << "2024" << true;
        QTest::newRow("2029") << 2025 << 4 << "2029" << true;
        QTest::newRow("2030") << 2025 << 4 << "2030" << false;
        QTest::newRow("empty") << 2025 << 4 << "" << false;
        QTest::newRow("letters") << 2025 << 4 << "20a5" << false;
        QTest::newRow("2027 on a 2025 submission list") << 2025 << 1 << "2027" << false;
        QTest::newRow("2026 on a 2025 submission list") << 2025 << 1 << "2026" << true;
        QTest::newRow("2027 on a 2026 submission list") << 2026 << 1 << "2027" << true;
        QTest::newRow("2028 on a 2026 submission list") << 2026 << 1 << "2028" << false;
        QTest::newRow("2030 in 2026") << 2026 << 4 << "2030" << true;
        QTest::newRow("2034 in 2030") << 2030 << 4 << "2034" << true;
        QTest::newRow("2035 in 2030") << 2030 << 4 << "2035" << false;
        QTest::newRow("2024 in 2030") << 2030 << 4 << "2024" << true;
    }
    void yearBounds()
    {
        QFETCH(int, today);
        QFETCH(int, ahead);
        QFETCH(QString, year);
        QFETCH(bool, accepted);
        ScriptedPlatform pf;
        pf.clock = QDateTime(QDate(today, 12, 31), QTime(23, 0));
        ListSpec s = itemSpec();
        s.years.yearsAhead = ahead;
        ListScreen l(s);
        l.edTahun->setText(year);
        const int before = calls();
        QCOMPARE(l.tampilkanData(), accepted);
        QCOMPARE(calls(), before + (accepted ? 1 : 0));
        if (!accepted) {
            QCOMPARE(pf.shown.size(), 1);
            QCOMPARE(pf.shown[0].kind, MsgKind::Warning);
            QCOMPARE(pf.shown[0].text, QStringLiteral("Inputkan tahun yang valid!"));
        }
    }

    void loadFillsGrid()
    {
        ScriptedPlatform pf;
        ListScreen l(itemSpec());
        QCOMPARE(l.lbJumlahData->text(), QStringLiteral("Jumlah Data : 0"));
        l.cbBulan->setCurrentIndex(13);
        l.edKeyword->setText(QStringLiteral("  i  "));   // trimmed: "i"
        QVERIFY(l.tampilkanData());
        QCOMPARE(db->sql(QStringLiteral("SELECT what FROM item_calls ORDER BY id DESC LIMIT 1")).value(0, 0),
                 QStringLiteral("list 202514 [i]"));
        QCOMPARE(l.lbJumlahData->text(), QStringLiteral("Jumlah Data : 2"));
        QCOMPARE(l.sgData->gridRowCount(), 3);
        QCOMPARE(l.sgData->gridModel()->columnCount(), 4);
        QCOMPARE(l.sgData->cell(0, 1), QStringLiteral("2"));   // key
        QCOMPARE(l.sgData->cell(1, 1), QStringLiteral("2"));   // "No."
        QCOMPARE(l.sgData->cell(3, 0), QStringLiteral("Ani"));
        QCOMPARE(l.sgData->gridModel()->headers(), (QStringList{QString(), "No.", "Periode", "Nama ASN"}));
        QCOMPARE(l.sgData->columnWidth(0), 0);
        const QFontMetrics fm(l.sgData->font());
        QCOMPARE(l.sgData->columnWidth(3), fm.horizontalAdvance(QStringLiteral("Budi Santoso Wibowo Panjang Sekali")) + 15);
        QCOMPARE(l.sgData->columnWidth(1), fm.horizontalAdvance(QStringLiteral("No.")) + 15);
        QCOMPARE(pf.shown.size(), 0);
    }

    void emptyResultAndDeleteOnEmpty()
    {
        ScriptedPlatform pf;
        ListScreen l(itemSpec());
        l.cbBulan->setCurrentIndex(4);
        QVERIFY(l.tampilkanData());
        QCOMPARE(l.lbJumlahData->text(), QStringLiteral("Jumlah Data : 0"));
        QCOMPARE(l.sgData->gridModel()->columnCount(), 1);
        QCOMPARE(l.sgData->dataRowCount(), 0);
        QCOMPARE(l.sgData->columnWidth(0), 0);
        l.hapus();
        QCOMPARE(pf.shown.size(), 1);
        QCOMPARE(pf.shown[0].text, QStringLiteral("Tidak ada data yang bisa dihapus!"));
    }

    void deleteFlow()
    {
        ScriptedPlatform pf;
        ListScreen l(itemSpec());
        l.cbBulan->setCurrentIndex(13);
        QVERIFY(l.tampilkanData());
        l.sgData->setCurrentIndex(l.sgData->model()->index(0, 3));
        // No: nothing is sent
        const int before = calls();
        pf.answers.enqueue(Answer::No);
        l.hapus();
        QCOMPARE(pf.lastText(), QStringLiteral("Hapus data item dibawah ini? \r\rPeriode : TPP-14 2025\rNama ASN : Ani"));
        QCOMPARE(calls(), before);
        // Yes: re-check, delete with the acting NIP, reload
        pf.clear();
        pf.answers.enqueue(Answer::Yes);
        l.hapus();
        QCOMPARE(pf.shown.size(), 2);
        QCOMPARE(pf.shown[1].kind, MsgKind::Information);
        QCOMPARE(pf.shown[1].text, QStringLiteral("Data berhasil dihapus!"));
        QCOMPARE(db->sql(QStringLiteral("SELECT what FROM item_calls WHERE what LIKE 'hapus%' ORDER BY id DESC LIMIT 1")).value(0, 0),
                 QStringLiteral("hapus 1 by 198001012005011001"));
        QCOMPARE(l.lbJumlahData->text(), QStringLiteral("Jumlah Data : 1"));
    }

    void deleteOfRowDeletedMeanwhile()
    {
        ScriptedPlatform pf;
        ListScreen l(itemSpec());
        l.cbBulan->setCurrentIndex(0);
        QVERIFY(l.tampilkanData());
        db->sql(QStringLiteral("DELETE FROM item WHERE id = 3"));   // another user
        const int deletes = db->sql(QStringLiteral("SELECT COUNT(*) FROM item_calls WHERE what LIKE 'hapus%'")).value(0, 0).toInt();
        l.hapus();
        QCOMPARE(pf.lastKind(), MsgKind::Information);
        QCOMPARE(pf.lastText(), QStringLiteral("Data sudah tidak tersedia!"));
        QCOMPARE(db->sql(QStringLiteral("SELECT COUNT(*) FROM item_calls WHERE what LIKE 'hapus%'")).value(0, 0).toInt(), deletes);
    }

    void failedLoadKeepsGrid()
    {
        ScriptedPlatform pf;
        ListScreen l(itemSpec());
        l.cbBulan->setCurrentIndex(13);
        QVERIFY(l.tampilkanData());
        const int rows = l.sgData->dataRowCount();
        db->sql(QStringLiteral("RENAME TABLE item TO item_gone"));
        QVERIFY(!l.tampilkanData());
        db->sql(QStringLiteral("RENAME TABLE item_gone TO item"));
        QVERIFY(pf.lastText().startsWith(QStringLiteral("TERJADI KESALAHAN SISTEM\r\rKeterangan : \rTable ")));
        QCOMPARE(l.sgData->dataRowCount(), rows);
    }

    void doubleClickTakesRowUnderMouse()
    {
        ScriptedPlatform pf;
        struct Screen : ListScreen {
            using ListScreen::ListScreen;
            int activated = -1;
            void rowAction(int row) override { activated = row; }
        } l(itemSpec());
        db->sql(QStringLiteral("INSERT INTO item VALUES (21, '202502', 'Dodi'), (22, '202502', 'Eka')"));
        l.cbBulan->setCurrentIndex(1);
        QVERIFY(l.tampilkanData());
        QCOMPARE(l.sgData->dataRowCount(), 2);
        l.sgData->setCurrentIndex(l.sgData->model()->index(0, 2));
        // the view reports the double-clicked cell; that row becomes current first
        emit l.sgData->doubleClicked(l.sgData->model()->index(1, 3));
        QCOMPARE(l.activated, 1);
        QCOMPARE(l.sgData->currentDataRow(), 1);
    }

    void keysAndClearButton()
    {
        ScriptedPlatform pf;
        ListScreen l(itemSpec());
        l.show();
        l.cbBulan->setCurrentIndex(13);
        l.edKeyword->setText(QStringLiteral("Budi"));
        QTest::keyClick(l.edKeyword, Qt::Key_Return);
        QCOMPARE(l.lbJumlahData->text(), QStringLiteral("Jumlah Data : 1"));
        const int before = calls();
        l.btnClearKeyword->click();
        QVERIFY(l.edKeyword->text().isEmpty());
        QCOMPARE(calls(), before);   // clearing does not reload
        QTest::keyClick(&l, Qt::Key_Escape);
        QVERIFY(!l.isVisible());
    }
};

QTEST_MAIN(TestListScreen)
#include "test_listscreen.moc"
