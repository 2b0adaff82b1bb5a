// The submission detail: the grid in its three sort orders, the officials
// labels, the counter, TPP-13/14 without individual inputs, the opening from
// the list, the move of an employee through the recipient picker, and the
// server's refusals of reads and moves that the user may not make.
#include "common/DataGrid.h"
#include "common/Pickers.h"
#include "db/Call.h"
#include "submissions/SubmissionDetail.h"
#include "submissions/test_detail_fixture.h"
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QScreen>
#include <QtTest>

using namespace detailfixture;

namespace {

QStringList column(const DataGrid *g, int col)
{
    QStringList out;
    for (int r = 0; r < g->dataRowCount(); ++r)
        out << g->cell(col, r);
    return out;
}

QStringList officials(const TfPengajuanTPPDetail &d)
{
    return {d.lbPaNip->text(), d.lbPaJabatan->text(), d.lbBendaharaNip->text(), d.lbBendaharaJabatan->text()};
}

// the row of a NIP as header -> text
QHash<QString, QString> rowOf(const TfPengajuanTPPDetail &d, const QString &nip)
{
    const QStringList headers = d.sgData->gridModel()->headers();
    QHash<QString, QString> out;
    for (int r = 0; r < d.sgData->dataRowCount(); ++r)
        if (d.sgData->cell(2, r) == nip)
            for (int c = 0; c < headers.size(); ++c)
                out.insert(headers[c], d.sgData->cell(c, r));
    return out;
}

} // namespace

class TestDetail : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("detail"));
        load(*db);
    }
    void init() { loginSuper(); }

    void sortOrders_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("by name") << 0 << QStringList{"Andi, S.T.", "Dr. Budi", "Citra", "Dewi"};
        QTest::newRow("by NIP") << 1 << QStringList{"Citra", "Andi, S.T.", "Dr. Budi", "Dewi"};
        QTest::newRow("by unit") << 2 << QStringList{"Dr. Budi", "Dewi", "Andi, S.T.", "Citra"};
    }
    void sortOrders()
    {
        QFETCH(int, sort);
        QFETCH(QStringList, names);
        ScriptedPlatform pf;
        TfPengajuanTPPDetail d;
        d.setSubmission(submission(QStringLiteral("1")));
        d.cbSorting->setCurrentIndex(sort);
        d.btnReload->click();
        QVERIFY2(pf.shown.isEmpty(), qPrintable(pf.lastText()));
        QStringList headers = {QString(), "No.", "NIP", "Nama Lengkap", "Kelas", "Kelas Khusus", "Nama Jabatan",
                               "80%", "Korwil", "Plt/h", "Hukdis", "TL1", "TL2", "TL3", "TL4",
                               "PSW1", "PSW2", "PSW3", "PSW4", "TMK", "JaPel", "Zakat", "TPP Total"};
        if (sort == 2)
            headers.insert(7, QStringLiteral("Nama Unit"));
        QCOMPARE(d.sgData->gridModel()->headers(), headers);
        QCOMPARE(d.sgData->gridModel()->columnCount(), sort == 2 ? 24 : 23);
        QCOMPARE(d.sgData->gridModel()->fixedColumns(), 2);
        QCOMPARE(d.sgData->columnWidth(0), 0);
        QCOMPARE(column(d.sgData, 3), names);
        QCOMPARE(column(d.sgData, 1), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(d.lbJumlahData->text(), QStringLiteral("Jumlah Data : 4"));
        if (sort == 2)
            QCOMPARE(column(d.sgData, 7), (QStringList{"Bidang Anggrek", "Bidang Anggrek", "Bidang Zeta", "Bidang Zeta"}));
        // every column is as wide as its widest text, header included, plus 15
        for (int c = 1; c < headers.size(); ++c)
            QCOMPARE(d.sgData->columnWidth(c), d.sgData->measuredWidth(c) + 15);
    }

    void rowsShowTheServersValues()
    {
        ScriptedPlatform pf;
        TfPengajuanTPPDetail d;
        d.setSubmission(submission(QStringLiteral("1")));
        d.tampilkanData();
        const auto andi = rowOf(d, kAndi);
        QCOMPARE(d.sgData->cell(0, 0), QStringLiteral("101"));   // the key
        QCOMPARE(andi["Kelas"], QStringLiteral("9"));
        QCOMPARE(andi["Nama Jabatan"], QStringLiteral("Analis Kebijakan"));
        QCOMPARE(andi["TL1"], QStringLiteral("25"));   // above the slider's 22: shown as stored
        QCOMPARE(andi["TL2"], QStringLiteral("3"));
        QCOMPARE(andi["PSW3"], QStringLiteral("1"));
        QCOMPARE(andi["TMK"], QStringLiteral("2"));
        QCOMPARE(andi["JaPel"], QStringLiteral("150000"));
        QCOMPARE(andi["Zakat"], QStringLiteral("87500"));
        QCOMPARE(andi["TPP Total"], QStringLiteral("4000000"));
        QCOMPARE(andi["Hukdis"], QStringLiteral("-"));
        const auto budi = rowOf(d, kBudi);   // excepted class with a special amount
        QCOMPARE(budi["Kelas Khusus"], QStringLiteral("Ya"));
        QCOMPARE(budi["TPP Total"], QStringLiteral("7000000"));
        QCOMPARE(budi["TL1"], QStringLiteral("0"));   // no inputs stored
        const auto citra = rowOf(d, kCitra);
        QCOMPARE(citra["Hukdis"], QStringLiteral("Sedang"));
        QCOMPARE(citra["TPP Total"], QStringLiteral("2500000"));
        const auto dewi = rowOf(d, kDewi);   // PPPK at 80 %, no amount of the PPPK kind stored
        QCOMPARE(dewi["80%"], QStringLiteral("CPNS/PPPK"));
        QCOMPARE(dewi["TPP Total"], QStringLiteral("0"));
    }

    void officialsLabels_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("counter");
        QTest::newRow("stored, empty treasurer title")
            << "1" << QStringList{": 197001012000011001", ": Kepala Dinas Alpha", ": 197501012000012002", ": -"}
            << "Jumlah Data : 4";
        QTest::newRow("none stored") << "2" << QStringList{": -", ": -", ": -", ": -"} << "Jumlah Data : 1";
        QTest::newRow("empty submission") << "6" << QStringList{": - ", ": - ", ": - ", ": - "} << "Jumlah Data : 0";
    }
    void officialsLabels()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, labels);
        QFETCH(QString, counter);
        ScriptedPlatform pf;
        TfPengajuanTPPDetail d;
        d.setSubmission(submission(id));
        d.tampilkanData();
        QVERIFY(pf.shown.isEmpty());
        QCOMPARE(officials(d), labels);
        QCOMPARE(d.lbJumlahData->text(), counter);
    }

    void emptySubmission()
    {
        ScriptedPlatform pf;
        TfPengajuanTPPDetail d;
        d.setSubmission(submission(QStringLiteral("1")));
        d.tampilkanData();
        QCOMPARE(d.sgData->dataRowCount(), 4);
        // the same screen on an empty submission: the grid empties
        d.id_pengajuan = QStringLiteral("6");
        d.tampilkanData();
        QCOMPARE(d.sgData->dataRowCount(), 0);
        QCOMPARE(d.sgData->gridModel()->columnCount(), 1);
        QCOMPARE(d.sgData->columnWidth(0), 0);
        d.btnProsesPengajuan->click();
        QCOMPARE(pf.lastText(), QStringLiteral("Tidak ada data yang bisa diproses!"));
        QCOMPARE(pf.lastKind(), MsgKind::Warning);
        pf.clear();
        d.btnUpdateDataIndividu->click();
        QCOMPARE(pf.lastText(), QStringLiteral("Tidak ada data yang bisa diubah!"));
    }

    void setUpFromTheList()
    {
        ScriptedPlatform pf;
        QWidget list;
        list.resize(880, 700);
        QString caption;
        QSize size, minimum;
        bool moveVisible = true;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TfPengajuanTPPDetail *>(QApplication::activeModalWidget());
            QVERIFY(d);
            caption = d->pgc1->tabText(0);
            size = d->size();
            minimum = d->minimumSizeHint();
            moveVisible = !d->btnPindahkanASN->isHidden();
            QCOMPARE(d->windowTitle(), QString());
            QCOMPARE(d->pgc1->currentIndex(), 0);
            QCOMPARE(d->sgData->dataRowCount(), 4);   // loaded before it is shown
            QVERIFY(!d->btCetakLampiran->isEnabled());
            QVERIFY(!d->btExportBank->isEnabled());
            d->btnTutup->click();
        });
        loginSkpd1();
        openSubmissionDetail(&list, submission(QStringLiteral("1")));
        QCOMPARE(caption, QStringLiteral("Pengajuan TPP || 03-2025 || Dinas Alpha"));
        // 90 % x 80 % of the window it opens over, within the screen
        QCOMPARE(size, QSize(792, 560).expandedTo(minimum).boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size()));
        QVERIFY(!moveVisible);   // unit administrators do not move employees
        QVERIFY(pf.shown.isEmpty());

        loginSuper();
        TfPengajuanTPPDetail d;
        QVERIFY(!d.btnPindahkanASN->isHidden());
    }

    void tpp13HasNoIndividualInputs()
    {
        ScriptedPlatform pf;
        TfPengajuanTPPDetail d;
        d.setSubmission(submission(QStringLiteral("5"), QStringLiteral("202513"), false));
        d.tampilkanData();
        QCOMPARE(d.sgData->dataRowCount(), 1);
        QVERIFY(!d.btnUpdateDataIndividu->isEnabled());
        // neither the double-click nor the pop-up entry opens the dialog
        emit d.sgData->rowActivated(0);
        d.pmGrid->actions().first()->trigger();
        QVERIFY(pf.shown.isEmpty());
        QCOMPARE(db->sql(QStringLiteral("SELECT COUNT(*) FROM pengajuan_subdetail WHERE nip = '%1'").arg(kHadi)).value(0, 0),
                 QStringLiteral("0"));
        QCOMPARE(d.pmGrid->actions().first()->text(), QStringLiteral("Update Data Individu"));
    }

    void moveThroughThePicker()
    {
        ScriptedPlatform pf;
        TfPengajuanTPPDetail d;
        d.setSubmission(submission(QStringLiteral("1")));
        d.tampilkanData();
        QStringList listed;
        QString tab;
        QTimer::singleShot(0, [&] {
            auto *p = qobject_cast<TfpPenerima *>(QApplication::activeModalWidget());
            QVERIFY(p);
            tab = p->pgc1->tabText(0);
            listed = column(p->sgData, 3);
            for (int r = 0; r < p->sgData->dataRowCount(); ++r)
                if (p->sgData->cell(2, r) == kEko)
                    p->sgData->setCurrentIndex(p->sgData->model()->index(r, 2));
            p->btnPilih->click();
        });
        d.btnPindahkanASN->click();
        QCOMPARE(tab, QStringLiteral("Pilih ASN Penerima TPP"));
        // the recipients of the unit and period that sit in another unit's
        // submission: not another unit's recipient (Fajar), not another
        // period's (Gita, Intan)
        QCOMPARE(listed, (QStringList{"Eko"}));
        QCOMPARE(pf.take().first().text, QStringLiteral("Pilih data ASN yang akan dipindah ke pengajuan ini?\r\rCatatan :\r"
                                                        "Hanya bisa ambil data ASN dari OPD yang sama"));
        QCOMPARE(d.sgData->dataRowCount(), 5);   // reloaded
        QCOMPARE(db->sql(QStringLiteral("SELECT pengajuan_id FROM pengajuan_detail WHERE id = 201")).value(0, 0),
                 QStringLiteral("1"));
        db->sql(QStringLiteral("UPDATE pengajuan_detail SET pengajuan_id = 2 WHERE id = 201"));
    }

    void moveRefusals_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("message");
        const QString sameOnly = QStringLiteral("Data ASN hanya bisa dipindah ke pengajuan OPD tempat ASN tersebut terdaftar "
                                                "sebagai penerima TPP pada periode yang sama!");
        QTest::newRow("another unit") << "super_admin" << "1" << "301" << sameOnly;
        QTest::newRow("another period") << "super_admin" << "1" << "401" << sameOnly;
        QTest::newRow("into a unit the employee is no recipient of") << "super_admin" << "3" << "201" << sameOnly;
        QTest::newRow("already there") << "super_admin" << "1" << "101"
                                       << QStringLiteral("Data ASN tersebut sudah ada di pengajuan ini!");
        QTest::newRow("row gone") << "super_admin" << "1" << "999"
                                  << QStringLiteral("Data ASN yang akan dipindah sudah tidak tersedia!");
        QTest::newRow("unit administrator") << "admin_skpd" << "1" << "201"
                                            << QStringLiteral("Akses ditolak: hak akses Admin TPP OPD tidak diizinkan menjalankan fungsi ini.");
    }
    void moveRefusals()
    {
        QFETCH(QString, level);
        QFETCH(QString, target);
        QFETCH(QString, row);
        QFETCH(QString, message);
        ScriptedPlatform pf;
        if (level == QLatin1String("admin_skpd"))
            loginSkpd1();
        const QString before = db->sql(QStringLiteral("SELECT GROUP_CONCAT(id, ':', pengajuan_id ORDER BY id) FROM pengajuan_detail")).value(0, 0);
        QVERIFY(!call::exec(QStringLiteral("CALL `pengajuan_detail_pindahASN`(:var_id_pengajuan, :var_id, :var_nip)"),
                            {{QStringLiteral("var_id_pengajuan"), target}, {QStringLiteral("var_id"), row},
                             {QStringLiteral("var_nip"), login().nipLogin}}));
        QCOMPARE(pf.lastText(), QStringLiteral("Keterangan : ") + message);
        QCOMPARE(db->sql(QStringLiteral("SELECT GROUP_CONCAT(id, ':', pengajuan_id ORDER BY id) FROM pengajuan_detail")).value(0, 0),
                 before);
    }

    void unitAdministratorReadsOnlyTheOwnUnit()
    {
        ScriptedPlatform pf;
        loginSkpd2();
        TfPengajuanTPPDetail d;
        d.setSubmission(submission(QStringLiteral("1")));
        d.tampilkanData();
        QCOMPARE(pf.lastText(), QStringLiteral("Keterangan : Akses ditolak: data ini milik unit lain."));
        QCOMPARE(d.sgData->dataRowCount(), 0);
        QCOMPARE(officials(d), (QStringList{": - ", ": - ", ": - ", ": - "}));
        pf.clear();
        loginSkpd1();
        d.tampilkanData();
        QVERIFY(pf.shown.isEmpty());
        QCOMPARE(d.sgData->dataRowCount(), 4);
    }
};

QTEST_MAIN(TestDetail)
#include "test_detail.moc"
