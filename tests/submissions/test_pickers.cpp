// The unit, job and recipient pickers in every caller mode, driven through a
// small caller dialog that has the fields the real callers have.
#include "common/DataGrid.h"
#include "common/Pickers.h"
#include "submissions/test_list_fixture.h"
#include "support/ScriptedPlatform.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace fixture;

namespace {
// Has every field a caller of the pickers has: boxes and labels by
// objectName, text fields as properties.
class Caller : public QDialog {
public:
    Caller()
    {
        for (const char *name : {"edNamaUnit", "edUnit", "edNamaJabatan", "edNip", "edNama"}) {
            auto *e = new QLineEdit(QStringLiteral("lama"), this);
            e->setObjectName(QLatin1String(name));
        }
        auto *l = new QLabel(QStringLiteral("lama"), this);
        l->setObjectName(QStringLiteral("lblOPD"));
        for (const char *name : {"induk_id", "kode_unit", "kelas_unit", "kode_jabatan"})
            setProperty(name, QStringLiteral("lama"));
    }
    QString value(const QString &target) const
    {
        if (auto *e = findChild<QLineEdit *>(target))
            return e->text();
        if (auto *l = findChild<QLabel *>(target))
            return l->text();
        return property(target.toUtf8().constData()).toString();
    }
    QStringList values() const
    {
        QStringList out;
        for (const char *t : {"edNamaUnit", "edUnit", "edNamaJabatan", "edNip", "edNama", "lblOPD", "induk_id", "kode_unit",
                              "kelas_unit", "kode_jabatan"})
            out << QLatin1String(t) + QLatin1Char('=') + value(QLatin1String(t));
        return out;
    }
};

using Picks = QMap<QString, QString>;
} // namespace

class TestPickers : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ScriptedPlatform> pf;

    std::unique_ptr<PickerDialog> picker(const QString &kind, Caller &c)
    {
        if (kind == QLatin1String("unit"))
            return std::make_unique<TfpUnit>(&c);
        if (kind == QLatin1String("jabatan"))
            return std::make_unique<TfpJabatan>(&c);
        auto p = std::make_unique<TfpPenerima>(&c);
        p->periode = kPeriode;
        return p;
    }

private slots:
    void initTestCase()
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("sub_pickers"));
        load(*db);
        pf = std::make_unique<ScriptedPlatform>();
        loginAdmin();
        // stand-ins for the detail's search and move procedures, recording the move
        db->sql(QStringLiteral(
            "CREATE TABLE test_pindah (id_pengajuan VARCHAR(20) NOT NULL PRIMARY KEY, id VARCHAR(20), nip VARCHAR(18),"
            " CONSTRAINT ck_test_pindah CHECK (id_pengajuan <> 'gagal'));"
            "CREATE OR REPLACE PROCEDURE asn_cari_per_periode(var_id VARCHAR(20), var_keyword VARCHAR(200))"
            " SELECT CAST(r.id AS CHAR) AS id, r.nip, a.nama AS nama_lengkap, r.nama_jabatan FROM tpp_penerima r"
            " JOIN asn a ON a.nip = r.nip WHERE r.periode = '202503' AND LOCATE(var_keyword, a.nama) > 0 ORDER BY a.nama;"
            "CREATE OR REPLACE PROCEDURE pengajuan_detail_pindahASN(var_id_pengajuan VARCHAR(20), var_id VARCHAR(20), var_nip VARCHAR(18))"
            " INSERT INTO test_pindah VALUES (var_id_pengajuan, var_id, var_nip)"));
    }
    void init()
    {
        pf->clear();
        pf->answers.clear();
        db->sql(QStringLiteral("DELETE FROM test_pindah"));
    }

    void modes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("formAction");
        QTest::addColumn<QString>("captionGiven");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<int>("rows");
        QTest::addColumn<Picks>("picks");
        const QStringList amountHeaders = {"", "No.", "Nama Jabatan", "Nama Induk", ""};
        QTest::newRow("fmonDK") << "unit" << "fmonDK" << "" << "alpha" << "Pilih unit untuk monitoring inputan DK"
                                << QStringList{"", "No.", "Nama Unit Induk"} << 1
                                << Picks{{"induk_id", "1"}, {"lblOPD", "Dinas Alpha"}};
        QTest::newRow("fmPengajuanTPP_Edit") << "unit" << "fmPengajuanTPP_Edit" << "" << "" << "Pilih Unit Induk"
                                             << QStringList{"", "No.", "Nama Unit Induk"} << 3
                                             << Picks{{"induk_id", "1"}, {"edNamaUnit", "Dinas Alpha"}};
        QTest::newRow("fmPLT_Edit") << "unit" << "fmPLT_Edit" << "" << "Dua" << "Pilih Unit Tugas PLT/PLH"
                                    << QStringList{"", "No.", "Eselon", "Kelas Jab", "Nama Unit", "Nama OPD"} << 1
                                    << Picks{{"kode_unit", "21"}, {"kelas_unit", "12"}, {"edUnit", "Bidang Dua"}};
        QTest::newRow("fmKapus_Edit") << "unit" << "fmKapus_Edit" << "" << "" << "Pilih Unit Tugas Kepala Puskesmas"
                                      << QStringList{"", "No.", "Nama Unit", "Nama OPD"} << 1
                                      << Picks{{"kode_unit", "12"}, {"edUnit", "Puskesmas Melati"}};
        QTest::newRow("struktural") << "unit" << "fmBesaranTPP_Edit_Struktural" << "" << "Satu"
                                    << "Pilih Unit (Untuk input besaran TPP Struktural)" << amountHeaders << 1
                                    << Picks{{"kode_unit", "11"}, {"edNamaJabatan", "Kepala Bidang Satu"},
                                             {"edNamaUnit", "Bidang Satu | Dinas Alpha"}};
        QTest::newRow("fungsional pppk") << "unit" << "fmBesaranTPP_Edit_Fungsional"
                                         << "Pilih Unit (Untuk input besaran TPP Fungsional PPPK)" << "Melati"
                                         << "Pilih Unit (Untuk input besaran TPP Fungsional PPPK)" << amountHeaders << 1
                                         << Picks{{"kode_unit", "12"}, {"edNamaUnit", "Puskesmas Melati | Dinas Alpha"}};
        // the executor kinds search the functional unit list (all units)
        QTest::newRow("pelaksana") << "unit" << "fmBesaranTPP_Edit_Pelaksana" << "" << ""
                                   << "Pilih Unit (Untuk input besaran TPP Pelaksana PNS)" << amountHeaders << 3
                                   << Picks{{"kode_unit", "11"}, {"edNamaUnit", "Bidang Satu | Dinas Alpha"}};
        QTest::newRow("jabatan fungsional") << "jabatan" << "fmBesaranTPP_Edit-fungsional" << "" << "" << "Pilih Jabatan"
                                            << QStringList{"", "No.", "Nama Jabatan"} << 2
                                            << Picks{{"kode_jabatan", "F2"}, {"edNamaJabatan", "Dokter Ahli Muda"}};
        QTest::newRow("jabatan pelaksana") << "jabatan" << "fmBesaranTPP_Edit-pelaksana" << "" << "UMUM" << "Pilih Jabatan"
                                           << QStringList{"", "No.", "Nama Jabatan"} << 1
                                           << Picks{{"kode_jabatan", "P1"}, {"edNamaJabatan", "Pengadministrasi Umum"}};
        QTest::newRow("penerima khusus") << "penerima" << "fmBesaranTPPKhusus_Edit" << "" << "budi" << "Pilih ASN Penerima PNS"
                                         << QStringList{"", "No.", "NIP", "Nama ASN", "Nama Jabatan"} << 1
                                         << Picks{{"edNip", "199001012015011002"}, {"edNama", "Budi Santoso"}};
    }
    void modes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, formAction);
        QFETCH(QString, captionGiven);
        QFETCH(QString, keyword);
        QFETCH(QString, caption);
        QFETCH(QStringList, headers);
        QFETCH(int, rows);
        QFETCH(Picks, picks);
        Caller c;
        auto p = picker(kind, c);
        p->edKeyword->setText(QStringLiteral("left over"));
        p->prepare(formAction, captionGiven);
        QCOMPARE(p->windowTitle(), QString());
        QCOMPARE(p->pgc1->tabText(0), caption);
        QVERIFY(p->edKeyword->text().isEmpty());
        QVERIFY(p->sgData->dataRowCount() > 0);   // the first search has run
        p->edKeyword->setText(QStringLiteral("  ") + keyword + QStringLiteral("  "));
        QTest::keyClick(p->edKeyword, Qt::Key_Return);
        QCOMPARE(p->sgData->dataRowCount(), rows);
        QCOMPARE(p->lbJumlahData->text(), QStringLiteral("Jumlah Data : %1").arg(rows));
        QCOMPARE(p->sgData->gridModel()->headers(), headers);
        QCOMPARE(p->sgData->columnWidth(0), 0);
        for (int col = 2; col < headers.size(); ++col)
            QCOMPARE(p->sgData->isColumnHidden(col), headers[col].isEmpty());
        const QStringList before = c.values();
        p->btnPilih->click();
        QCOMPARE(p->result(), int(QDialog::Accepted));
        for (auto it = picks.begin(); it != picks.end(); ++it)
            QCOMPARE(c.value(it.key()), it.value());
        // nothing else of the caller changed
        QCOMPARE(c.values().size(), before.size());
        for (int i = 0; i < before.size(); ++i) {
            const QString target = before[i].section(QLatin1Char('='), 0, 0);
            if (!picks.contains(target))
                QCOMPARE(c.values()[i], before[i]);
        }
        QVERIFY(pf->shown.isEmpty());
    }

    void escapeHandsBackNothing()
    {
        Caller c;
        TfpUnit p(&c);
        p.prepare(QStringLiteral("fmPLT_Edit"));
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QTest::keyClick(&p, Qt::Key_Escape);
        QCOMPARE(p.result(), int(QDialog::Rejected));
        QCOMPARE(c.value(QStringLiteral("kode_unit")), QStringLiteral("lama"));
        QCOMPARE(c.value(QStringLiteral("edUnit")), QStringLiteral("lama"));
    }

    void emptyListHandsBackEmptyValues()
    {
        Caller c;
        TfpUnit p(&c);
        p.prepare(QStringLiteral("fmBesaranTPP_Edit_Struktural"));
        p.edKeyword->setText(QStringLiteral("tidak ada unit ini"));
        QVERIFY(p.cariData());
        QCOMPARE(p.lbJumlahData->text(), QStringLiteral("Jumlah Data : 0"));
        p.btnPilih->click();
        QCOMPARE(c.value(QStringLiteral("kode_unit")), QString());
        QCOMPARE(c.value(QStringLiteral("edNamaJabatan")), QString());
        QCOMPARE(c.value(QStringLiteral("edNamaUnit")), QString());
    }

    void unlistedMarkerSelectsNoList()
    {
        Caller c;
        TfpUnit p(&c);
        const int calls = pf->busyCount;
        p.prepare(QStringLiteral("fmTidakAda"));
        QCOMPARE(pf->busyCount, calls);
        QCOMPARE(p.sgData->dataRowCount(), 0);
        p.btnPilih->click();
        QCOMPARE(c.value(QStringLiteral("induk_id")), QStringLiteral("lama"));
    }

    void penerimaSearchesThePeriodGiven()
    {
        Caller c;
        TfpPenerima p(&c);
        p.periode = QStringLiteral("202513");
        p.prepare(QStringLiteral("fmBesaranTPPKhusus_Edit"));
        QCOMPARE(p.sgData->dataRowCount(), 2);
        p.periode = kPeriode;
        QVERIFY(p.cariData());
        QCOMPARE(p.sgData->dataRowCount(), 5);   // the switched-off recipient is left out
    }

    void moveIntoTheDetailsSubmission_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("submission");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<bool>("closes");
        QTest::newRow("empty list") << "tidak ada" << "7" << int(Answer::Yes) << false << "" << true;
        QTest::newRow("answered no") << "Citra" << "7" << int(Answer::No) << true << "" << true;
        QTest::newRow("answered yes") << "Citra" << "7" << int(Answer::Yes) << true << "7 199001012015011003" << true;
        QTest::newRow("refused") << "Citra" << "gagal" << int(Answer::Yes) << true << "" << false;
    }
    void moveIntoTheDetailsSubmission()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, submission);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QString, moved);
        QFETCH(bool, closes);
        Caller c;
        TfpPenerima p(&c);
        int reloads = 0;
        p.id_pengajuan = submission;
        p.reloadCaller = [&] { ++reloads; };
        p.prepare(QStringLiteral("fPengajuanTPPDetail"));
        QCOMPARE(p.pgc1->tabText(0), QStringLiteral("Pilih ASN Penerima TPP"));
        p.edKeyword->setText(keyword);
        QVERIFY(p.cariData());
        p.show();
        pf->answers << Answer(answer);
        p.btnPilih->click();
        QCOMPARE(!pf->shown.isEmpty() && pf->shown.first().kind == MsgKind::Question, asked);
        if (asked)
            QCOMPARE(pf->shown.first().text,
                     QStringLiteral("Pilih data ASN yang akan dipindah ke pengajuan ini?\r\rCatatan :\rHanya bisa ambil data ASN dari OPD yang sama"));
        const ResultSet rs = db->sql(QStringLiteral(
            "SELECT CONCAT(t.id_pengajuan, ' ', r.nip), t.nip FROM test_pindah t JOIN tpp_penerima r ON r.id = t.id"));
        QCOMPARE(rs.value(0, 0), moved);
        if (!moved.isEmpty())
            QCOMPARE(rs.value(0, 1), kAdmin);
        QCOMPARE(reloads, closes ? 1 : 0);
        QCOMPARE(p.isVisible(), !closes);
        if (!closes) {
            QCOMPARE(pf->lastKind(), MsgKind::Warning);
            QVERIFY(pf->lastText().contains(QStringLiteral("ck_test_pindah")));
        }
    }
};

QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
