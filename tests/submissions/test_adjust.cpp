// "Update data ASN": the monthly individual inputs of one employee. The
// first opening creates the record, the sliders stop at 22 while their labels
// keep a larger stored count, the saved values are the labels' and boxes'
// texts, and the server refuses what the user may not change.
#include "common/DataGrid.h"
#include "db/Call.h"
#include "submissions/AdjustDialog.h"
#include "submissions/SubmissionDetail.h"
#include "submissions/test_detail_fixture.h"
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

using namespace detailfixture;

namespace {
// a refusal of the server, shown as a plain warning
const QString kStandard = QStringLiteral("Keterangan : ");
}

class TestAdjust : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TfPengajuanTPPDetail> detail;

    TfPengajuanTPPDetail &open(const QString &id = QStringLiteral("1"), const QString &periode = QStringLiteral("202503"))
    {
        detail = openDetail(submission(id, periode));
        return *detail;
    }
    void selectNip(const QString &nip)
    {
        for (int r = 0; r < detail->sgData->dataRowCount(); ++r)
            if (detail->sgData->cell(2, r) == nip)
                detail->sgData->setCurrentIndex(detail->sgData->model()->index(r, 2));
        QCOMPARE(detail->currentNip(), nip);
    }
    // the stored record as "tl1,...,psw4,tmk,jasa_medis,zakat,pol"
    QString stored(const QString &nip, const QString &periode = QStringLiteral("202503"))
    {
        return db->sql(QStringLiteral("SELECT CONCAT_WS(',', tl1, tl2, tl3, tl4, psw1, psw2, psw3, psw4, tmk, jasa_medis, zakat, pol) "
                                      "FROM pengajuan_subdetail WHERE periode = '%2' AND nip = '%1'").arg(nip, periode)).value(0, 0);
    }
    void resetAndi()
    {
        db->sql(QStringLiteral("UPDATE pengajuan_subdetail SET tl1 = 25, tl2 = 3, tl3 = 0, tl4 = 0, psw1 = 0, psw2 = 0, "
                               "psw3 = 1, psw4 = 0, tmk = 2, jasa_medis = 150000, zakat = 87500, pol = 0 "
                               "WHERE periode = '202503' AND nip = '%1'").arg(kAndi));
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("adjust"));
        load(*db);
    }
    void init()
    {
        loginSuper();
        resetAndi();
    }

    void firstOpeningCreatesTheRecord()
    {
        ScriptedPlatform pf;
        QCOMPARE(stored(kBudi), QString());
        open();
        selectNip(kBudi);
        QString title;
        QList<int> positions;
        QStringList labels;
        QString jasa, zakat;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TfPengajuanTPPDetail_UpdateASN *>(QApplication::activeModalWidget());
            QVERIFY(d);
            title = d->windowTitle();
            for (int i = 0; i < TfPengajuanTPPDetail_UpdateASN::kCounts; ++i) {
                positions << d->sliders[i]->value();
                labels << d->values[i]->text();
            }
            jasa = d->edJasaMedis->text();
            zakat = d->edZakat->text();
            d->reject();
        });
        detail->btnUpdateDataIndividu->click();
        QVERIFY(pf.shown.isEmpty());
        QCOMPARE(title, QStringLiteral("Update data ASN | %1 | Dr. Budi").arg(kBudi));
        QCOMPARE(positions, QList<int>(9, 0));
        QCOMPARE(labels, QStringList(9, QStringLiteral("0")));
        QCOMPARE(jasa, QStringLiteral("0"));
        QCOMPARE(zakat, QStringLiteral("0"));
        QCOMPARE(stored(kBudi), QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0"));
        QCOMPARE(db->sql(QStringLiteral("SELECT nip_admin FROM pengajuan_subdetail WHERE nip = '%1'").arg(kBudi)).value(0, 0), kSuper);
    }

    void storedCountAboveTheSlider_data()
    {
        QTest::addColumn<int>("moveTo");   // -1: slider left alone
        QTest::addColumn<QString>("expected");
        QTest::newRow("untouched: the stored value") << -1 << "25,3,0,0,0,0,1,0,2,150000,87500,0";
        QTest::newRow("moved: the slider's position") << 10 << "10,3,0,0,0,0,1,0,2,150000,87500,0";
        QTest::newRow("moved to the end") << 22 << "22,3,0,0,0,0,1,0,2,150000,87500,0";
    }
    void storedCountAboveTheSlider()
    {
        QFETCH(int, moveTo);
        QFETCH(QString, expected);
        ScriptedPlatform pf;
        open();
        selectNip(kAndi);
        TfPengajuanTPPDetail_UpdateASN d(detail.get(), kAndi, QStringLiteral("Andi, S.T."));
        QVERIFY(d.load());
        QSlider *tl1 = d.slider(QStringLiteral("tl1"));
        QCOMPARE(tl1->objectName(), QStringLiteral("tb_tl1"));
        QCOMPARE(tl1->maximum(), 22);
        QCOMPARE(tl1->value(), 22);
        QCOMPARE(d.valueLabel(QStringLiteral("tl1"))->text(), QStringLiteral("25"));
        QCOMPARE(d.slider(QStringLiteral("tl2"))->value(), 3);
        QCOMPARE(d.valueLabel(QStringLiteral("psw3"))->text(), QStringLiteral("1"));
        QCOMPARE(d.valueLabel(QStringLiteral("tmk"))->text(), QStringLiteral("2"));
        QCOMPARE(d.edJasaMedis->text(), QStringLiteral("150000"));
        QCOMPARE(d.edZakat->text(), QStringLiteral("87500"));
        if (moveTo >= 0) {
            tl1->setValue(moveTo == 22 ? 21 : moveTo);
            tl1->setValue(moveTo);
        }
        QCOMPARE(d.valueLabel(QStringLiteral("tl1"))->text(), moveTo >= 0 ? QString::number(moveTo) : QStringLiteral("25"));
        d.btSimpan->click();
        QCOMPARE(pf.lastText(), QStringLiteral("Berhasil menyimpan data!"));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(stored(kAndi), expected);
    }

    void savedValuesReachTheGrid()
    {
        ScriptedPlatform pf;
        open();
        selectNip(kAndi);
        TfPengajuanTPPDetail_UpdateASN d(detail.get(), kAndi, QStringLiteral("Andi, S.T."));
        QVERIFY(d.load());
        d.slider(QStringLiteral("psw4"))->setValue(4);
        d.slider(QStringLiteral("tmk"))->setValue(0);
        d.edJasaMedis->clear();   // an empty service fee is sent as "0"
        d.edZakat->clear();       // an empty zakat is sent empty; the server stores 0
        d.btSimpan->click();
        QCOMPARE(stored(kAndi), QStringLiteral("25,3,0,0,0,0,1,4,0,0,0,0"));
        QCOMPARE(d.edJasaMedis->text(), QStringLiteral("0"));
        QCOMPARE(d.edZakat->text(), QString());
        // the detail was loaded again
        const QStringList headers = detail->sgData->gridModel()->headers();
        for (int r = 0; r < detail->sgData->dataRowCount(); ++r) {
            if (detail->sgData->cell(2, r) != kAndi)
                continue;
            QCOMPARE(detail->sgData->cell(headers.indexOf(QStringLiteral("PSW4")), r), QStringLiteral("4"));
            QCOMPARE(detail->sgData->cell(headers.indexOf(QStringLiteral("TMK")), r), QStringLiteral("0"));
            QCOMPARE(detail->sgData->cell(headers.indexOf(QStringLiteral("JaPel")), r), QStringLiteral("0"));
            QCOMPARE(detail->sgData->cell(headers.indexOf(QStringLiteral("Zakat")), r), QStringLiteral("0"));
        }
    }

    void recordGoneBeforeSaving()
    {
        ScriptedPlatform pf;
        open();
        selectNip(kCitra);
        TfPengajuanTPPDetail_UpdateASN d(detail.get(), kCitra, QStringLiteral("Citra"));
        QVERIFY(d.load());
        db->sql(QStringLiteral("DELETE FROM pengajuan_subdetail WHERE nip = '%1'").arg(kCitra));
        d.slider(QStringLiteral("tl3"))->setValue(7);
        d.edZakat->setText(QStringLiteral("12000"));
        d.btSimpan->click();
        QCOMPARE(pf.lastText(), QStringLiteral("Berhasil menyimpan data!"));
        QCOMPARE(stored(kCitra), QStringLiteral("0,0,7,0,0,0,0,0,0,0,12000,0"));
    }

    void refusedChanges_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("nip");
        QTest::addColumn<QString>("message");
        QTest::newRow("locked submission, unit administrator")
            << "skpd1" << kIntan << QStringLiteral("Data pengajuan TPP masih dikunci!");
        QTest::newRow("another unit's employee")
            << "skpd2" << kAndi << QStringLiteral("Akses ditolak: data ini milik unit lain.");
    }
    void refusedChanges()
    {
        QFETCH(QString, user);
        QFETCH(QString, nip);
        QFETCH(QString, message);
        // Intan is in the locked submission of February
        const QString periode = nip == kIntan ? QStringLiteral("202502") : QStringLiteral("202503");
        db->sql(QStringLiteral("INSERT IGNORE INTO pengajuan_subdetail (periode, nip) VALUES ('%2', '%1')").arg(nip, periode));
        const QString before = stored(nip, periode);
        ScriptedPlatform pf;
        open(nip == kIntan ? QStringLiteral("7") : QStringLiteral("1"), periode);
        TfPengajuanTPPDetail_UpdateASN d(detail.get(), nip, QStringLiteral("x"));
        user == QLatin1String("skpd1") ? loginSkpd1() : loginSkpd2();
        // opening: the read of another unit's employee is refused too
        const bool loaded = d.load();
        QCOMPARE(loaded, user == QLatin1String("skpd1"));
        if (!loaded)
            QCOMPARE(pf.lastText(), kStandard + message);
        d.edJasaMedis->setText(QStringLiteral("5000"));
        pf.clear();
        d.btSimpan->click();
        QCOMPARE(pf.lastText(), kStandard + message);
        QCOMPARE(pf.lastKind(), MsgKind::Warning);
        QCOMPARE(d.result(), int(QDialog::Rejected));   // stays open
        QCOMPARE(stored(nip, periode), before);
        // the central administrator may change a locked submission
        loginSuper();
        pf.clear();
        d.btSimpan->click();
        QCOMPARE(pf.lastText(), QStringLiteral("Berhasil menyimpan data!"));
    }

    void serverChecksTheValues_data()
    {
        QTest::addColumn<QString>("tmk");
        QTest::addColumn<QString>("zakat");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << "2x" << "0" << QStringLiteral("Nilai TMK tidak valid: \"2x\"");
        QTest::newRow("negative") << "-1" << "0" << QStringLiteral("Nilai TMK tidak valid: \"-1\"");
        QTest::newRow("too large") << "40000" << "0" << QStringLiteral("Nilai TMK terlalu besar: 40000");
        QTest::newRow("zakat with a quote") << "1" << "1'0" << QStringLiteral("Nilai Zakat tidak valid: \"1'0\"");
    }
    void serverChecksTheValues()
    {
        QFETCH(QString, tmk);
        QFETCH(QString, zakat);
        QFETCH(QString, message);
        ScriptedPlatform pf;
        const QString before = stored(kAndi);
        Params p = {{"var_jasa_medis", "0"}, {"var_zakat", zakat}, {"var_tmk", tmk}, {"var_pol", "0"}};
        for (const char *f : {"tl1", "tl2", "tl3", "tl4", "psw1", "psw2", "psw3", "psw4"})
            p.append({QStringLiteral("var_") + QLatin1String(f), QStringLiteral("0")});
        p << qMakePair(QStringLiteral("var_periode"), QStringLiteral("202503")) << qMakePair(QStringLiteral("var_nip"), kAndi)
          << qMakePair(QStringLiteral("var_nip_admin"), kSuper);
        QVERIFY(!call::exec(QStringLiteral("CALL `pengajuan_subdetail_ubah`(:var_jasa_medis, :var_zakat, :var_tmk, :var_pol, "
                                           ":var_tl1, :var_tl2, :var_tl3, :var_tl4, :var_psw1, :var_psw2, :var_psw3, :var_psw4, "
                                           ":var_periode, :var_nip, :var_nip_admin) "), p));
        QCOMPARE(pf.lastText(), kStandard + message);
        QCOMPARE(stored(kAndi), before);
    }
};

QTEST_MAIN(TestAdjust)
#include "test_adjust.moc"
