#include "monthly/PerformanceScreen.h"

#include "common/NipDialog.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kDeleteQuestion = QStringLiteral("Hapus data dibawah ini? \r\rPeriode : ");

ListSpec tabSpec(const char *objectName, const char *listCall, const char *cek, const char *hapus, QList<ListColumn> columns)
{
    ListSpec s;
    s.objectName = QString::fromLatin1(objectName);
    s.listCall = QString::fromLatin1(listCall);
    s.columns = std::move(columns);
    s.fixedColumns = 2;
    s.cekIdCall = QString::fromLatin1(cek);
    s.hapusCall = QString::fromLatin1(hapus);
    s.deleteQuestion = [](const ListScreen &l) {
        return kDeleteQuestion + l.namaperiode + QStringLiteral("\r") + QStringLiteral("Nama ASN : ")
               + l.currentValue(QStringLiteral("Nama Lengkap"));
    };
    s.actions = {QStringLiteral("Tambah"), QStringLiteral("Hapus")};
    return s;
}

const ListColumn kJabatan{QStringLiteral("Nama Jabatan"), QStringLiteral("nama_jabatan")};
const ListColumn kOpd{QStringLiteral("Nama OPD"), QStringLiteral("nama_induk")};

QList<ListColumn> exceptionColumns()
{
    QList<ListColumn> c = periodListColumns(kJabatan, kOpd);
    c[5].header = QStringLiteral("Admin");
    return c;
}

// A list screen living on a tab of the performance screen: no frame, no tab
// bar and no "Tutup" of its own; Esc closes the whole screen.
class TabList : public PeriodListScreen {
public:
    TabList(PeriodListDef def, QWidget *parent) : PeriodListScreen(std::move(def), parent)
    {
        setWindowFlags(Qt::Widget);
        tabs()->tabBar()->hide();
        btnTutup->hide();
    }
    std::function<void()> onTambah;

protected:
    void reject() override
    {
        if (QWidget *w = parentWidget() ? parentWidget()->window() : nullptr)
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
    }
    void tambah() override
    {
        if (onTambah)
            onTambah();
        else
            PeriodListScreen::tambah();
    }
};

} // namespace

TfmKinerja::TfmKinerja(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmKinerja"));
    auto *v = new QVBoxLayout(this);
    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    v->addWidget(pgc1);

    PeriodListDef nilai;
    QList<ListColumn> nilaiColumns = periodListColumns(kJabatan, kOpd);
    nilaiColumns.insert(5, {QStringLiteral("Nilai SKP"), QStringLiteral("nilai_deskripsi")});
    nilai.list = tabSpec("fmKinerjaNilai", "Call `kinerja_nilai_tampildata`(:var_periode, :var_keyword)",
                         "Call `kinerja_nilai_cek_id`(:var_id)", "Call `kinerja_nilai_hapus`(:var_id, :var_nip)", nilaiColumns);
    nilai.importKind = QStringLiteral("kinerja");
    nilai.importQuestion = QStringLiteral(
        "Perhatian :\r\r## Data yang sudah masuk akan dihapus!\r\r## File *.xls dengan 3 kolom\r - kolom 1 berisi NIP\r"
        " - kolom 2 berisi Nama ASN\r - kolom 3 berisi Nilai Kinerja (dikuantitatifkan)\r\r## Nilai Kuantitatif\r"
        "- 1 Sangat Kurang\r- 2 Kurang\r- 3 Cukup\r- 4 Baik\r- 5 Sangat Baik\r\r## Header berisi text NIP, NAMA ASN dan "
        "NILAI\r\r## Typo pada inputan bisa menyebabkan data invalid\r\rImport data penilaian kinerja untuk TPP periode ini?");
    nilai.importCaption = QStringLiteral("Import data Kinerja ASN | Periode : ");
    nilai.enterShows = false;

    PeriodListDef pengecualian;
    pengecualian.list = tabSpec("fmKinerjaPengecualian", "Call `kinerja_pengecualian_tampildata`(:var_periode, :var_keyword)",
                                "Call `kinerja_pengecualian_cek_id`(:var_id)",
                                "Call `kinerja_pengecualian_hapus`(:var_id, :var_nip)", exceptionColumns());
    pengecualian.nipTarget = QStringLiteral("fmKinerja-pengecualian");
    pengecualian.tambahCaption = [this](const ListScreen &) { return QStringLiteral("Tambah SKP Pengecualian - ") + namaperiode; };

    PeriodListDef atasan;
    atasan.list = tabSpec("fmKinerjaAtasan", "Call `kinerja_potongan_atasan_tampildata`(:var_periode, :var_keyword)",
                          "Call `kinerja_potongan_atasan_cek_id`(:var_id)",
                          "Call `kinerja_potongan_atasan_hapus`(:var_id, :var_nip)", exceptionColumns());
    atasan.nipTarget = QStringLiteral("fmKinerja-atasan");
    atasan.tambahCaption = [this](const ListScreen &) { return QStringLiteral("Tambah Potongan Atasan - ") + namaperiode; };
    atasan.enterShows = false;

    const QStringList captions = {QStringLiteral("Nilai Kinerja Periodik ASN (Per-Bulan)"),
                                  QStringLiteral("Pengecualian potongan untuk ASN yang SKP-nya tidak dinilai aasan"),
                                  QStringLiteral("Atasan tidak menilai kinerja periodik bawahan (Per-Bulan)")};
    PeriodListDef defs[3] = {nilai, pengecualian, atasan};
    PeriodListScreen **targets[3] = {&tabNilai, &tabPengecualian, &tabAtasan};
    for (int i = 0; i < 3; ++i) {
        auto *page = new QWidget(pgc1);
        auto *pl = new QVBoxLayout(page);
        pl->setContentsMargins(0, 0, 0, 0);
        auto *list = new TabList(defs[i], page);
        pl->addWidget(list);
        pgc1->addTab(page, captions[i]);
        list->periodChanged = [this](const ListScreen &l) {
            periode = l.periode;
            namaperiode = l.namaperiode;
        };
        *targets[i] = list;
    }
    static_cast<TabList *>(tabNilai)->onTambah = [this] {
        TfmKinerja_Tambah_Nilai d(this);
        d.formAction = QStringLiteral("fmKinerja");
        d.setWindowTitle(QStringLiteral("Tambah nilai SKP ASN - ") + namaperiode);
        d.edNIP->clear();
        d.exec();
    };
    connect(pgc1, &QTabWidget::currentChanged, this, [this](int i) {
        if (PeriodListScreen *l = tab(i))
            l->tampilkanData();
    });

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnTutup = new QPushButton(QStringLiteral("Tutup"), this);
    btnTutup->setObjectName(QStringLiteral("btnTutup"));
    btnTutup->setAutoDefault(false);
    connect(btnTutup, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(btnTutup);
    v->addLayout(bottom);
}

PeriodListScreen *TfmKinerja::tab(int index) const
{
    switch (index) {
    case 0: return tabNilai;
    case 1: return tabPengecualian;
    case 2: return tabAtasan;
    default: return nullptr;
    }
}

void TfmKinerja::openFromRibbon()
{
    if (pgc1->currentIndex() != 0)
        pgc1->setCurrentIndex(0);   // shows the first tab's list
    else
        tabNilai->tampilkanData();
}

TfmKinerja_Tambah_Nilai::TfmKinerja_Tambah_Nilai(TfmKinerja *screen) : QDialog(screen), m_screen(screen)
{
    setObjectName(QStringLiteral("fmKinerja_Tambah_Nilai"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edNIP = newNipEdit(this);
    cbNilaiSKP = new QComboBox(this);
    cbNilaiSKP->setObjectName(QStringLiteral("cbNilaiSKP"));
    cbNilaiSKP->addItems({QStringLiteral("Sangat Kurang"), QStringLiteral("Kurang"), QStringLiteral("Cukup"),
                          QStringLiteral("Baik"), QStringLiteral("Sangat Baik")});
    cbNilaiSKP->setCurrentIndex(3);
    form->addRow(new QLabel(QStringLiteral("NIP"), this), edNIP);
    form->addRow(new QLabel(QStringLiteral("Nilai SKP"), this), cbNilaiSKP);
    v->addLayout(form);
    btnSimpan = newSaveButton(this);
    v->addWidget(btnSimpan, 0, Qt::AlignRight);
    setFixedSize(sizeHint());
    connect(btnSimpan, &QPushButton::clicked, this, [this] { simpan(); });
    connect(edNIP, &QLineEdit::returnPressed, this, [this] { simpan(); });
}

bool TfmKinerja_Tambah_Nilai::simpan()
{
    if (edNIP->text().size() < 18) {
        platform().warn(QStringLiteral("Inputkan NIP yang valid!"), this);
        edNIP->setFocus();
        return false;
    }
    const QString periode = m_screen->periode;
    const Params key{{QStringLiteral("var_periode"), periode}, {QStringLiteral("var_nip"), edNIP->text()}};
    int found = 0;
    if (!call::run([&](call::Op &op) {
            found = op.open(QStringLiteral("CALL `kinerja_nilai_cek_nip`(:var_periode, :var_nip) "), key).recordCount();
        }, {call::Wording::systemSave(), this, {}}))
        return false;
    if (found > 0) {
        datatersedia = QStringLiteral("false");
        platform().message(MsgKind::Error, QStringLiteral("Data sudah terinput di sistem TPP !"), this);
        return false;
    }
    datatersedia = QStringLiteral("true");
    Params p = key;
    p << qMakePair(QStringLiteral("var_jenis"), QString::number(cbNilaiSKP->currentIndex() + 1))
      << qMakePair(QStringLiteral("nip_admin"), login().nipLogin);
    if (!call::exec(QStringLiteral("CALL `kinerja_nilai_tambah`(:var_periode, :var_nip, :var_jenis, :nip_admin) "), p,
                    {call::Wording::systemSave(), this, {}}))
        return false;
    platform().inform(QStringLiteral("Data berhasil di simpan !"), this);
    m_screen->tabNilai->tampilkanData();
    accept();
    return true;
}
