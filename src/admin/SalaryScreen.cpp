#include "admin/SalaryScreen.h"

#include "admin/SalaryImport.h"
#include "common/Inputs.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct AmountField {
    const char *field;
    const char *label;
};

// the fourteen amounts of the entry dialog, in its tab order
const AmountField kAmounts[] = {
    {"gapok", "Gaji Pokok"},          {"tjistri", "Tunjangan Istri"},      {"tjanak", "Tunjangan Anak"},
    {"tjeselon", "Tunjangan Struktural"}, {"tjfungsi", "Tunjangan Fungsional"}, {"tjumum", "Tunjangan Pelaksana"},
    {"tjberas", "Tunjangan Beras"},   {"tjkk", "Tunjangan JKK"},           {"tjkm", "Tunjangan JKM"},
    {"tbulat", "Tunjangan Pembulatan"}, {"kotor", "Penghasilan Kotor"},   {"tjaskes", "Potongan BPJS Gaji"},
    {"ppajak", "Potongan Pajak"},     {"bersih", "Penghasilan Bersih"},
};

struct Rank {
    const char *shown;
    const char *code;
};

const Rank kRanks[] = {
    {"PNS I/a", "1A"},   {"PNS I/b", "1B"},   {"PNS I/c", "1C"},   {"PNS I/d", "1D"},   {"PNS II/a", "2A"},
    {"PNS II/b", "2B"},  {"PNS II/c", "2C"},  {"PNS II/d", "2D"},  {"PNS III/a", "3A"}, {"PNS III/b", "3B"},
    {"PNS III/c", "3C"}, {"PNS III/d", "3D"}, {"PNS IV/a", "4A"},  {"PNS IV/b", "4B"},  {"PNS IV/c", "4C"},
    {"PNS IV/d", "4D"},  {"PNS IV/e", "4E"},  {"PPPK Gol 7", "7"}, {"PPPK Gol 9", "9"},
};

// The lowest base salary the dialog accepts (rank I/a without service years).
constexpr qint64 kGapokMinimal = 1685700;

ListSpec salarySpec()
{
    ListSpec s;
    s.objectName = QStringLiteral("fmGaji");
    s.tabCaption = QStringLiteral("Data Gaji ASN");
    s.listCall = QStringLiteral("Call `gaji_tampildata`(:var_periode, :var_keyword)");
    s.columns = {{QStringLiteral("Periode"), QStringLiteral("tglgaji")}, {QStringLiteral("NIP"), QStringLiteral("nip")},
                 {QStringLiteral("Nama ASN"), QStringLiteral("nama")},   {QStringLiteral("GolRu"), QStringLiteral("kdpangkat")},
                 {QStringLiteral("GaPok"), QStringLiteral("gapok"), cellformat::amount},     {QStringLiteral("Σ Istri"), QStringLiteral("jistri")},
                 {QStringLiteral("Σ Anak"), QStringLiteral("janak")},    {QStringLiteral("Tj. Istri"), QStringLiteral("tjistri"), cellformat::amount},
                 {QStringLiteral("Tj. Anak"), QStringLiteral("tjanak"), cellformat::amount}, {QStringLiteral("Tj. Struk"), QStringLiteral("tjeselon"), cellformat::amount},
                 {QStringLiteral("Tj. Fungs"), QStringLiteral("tjfungsi"), cellformat::amount}, {QStringLiteral("Tj. Pelaks"), QStringLiteral("tjumum"), cellformat::amount},
                 {QStringLiteral("Tj. beras"), QStringLiteral("tjberas"), cellformat::amount}, {QStringLiteral("Tj. JKK"), QStringLiteral("tjkk"), cellformat::amount},
                 {QStringLiteral("Tj. JKM"), QStringLiteral("tjkm"), cellformat::amount},    {QStringLiteral("Pmbltn"), QStringLiteral("tbulat"), cellformat::amount},
                 {QStringLiteral("Ph. Kotor"), QStringLiteral("kotor"), cellformat::amount}, {QStringLiteral("Pot. BPJS"), QStringLiteral("tjaskes"), cellformat::amount},
                 {QStringLiteral("Pot. Pajak"), QStringLiteral("ppajak"), cellformat::amount}, {QStringLiteral("Ph. Bersih"), QStringLiteral("bersih"), cellformat::amount},
                 {QStringLiteral("Created By"), QStringLiteral("created_by")}, {QStringLiteral("Created At"), QStringLiteral("created_at")}};
    s.cekIdCall = QStringLiteral("Call `gaji_cek_id`(:var_id)");
    s.hapusCall = QStringLiteral("Call `gaji_hapus`(:var_id, :var_nip)");
    s.deleteQuestion = [](const ListScreen &l) {
        return QStringLiteral("Hapus data gaji dibawah ini? \r\rPeriode : ") + l.namaperiode + QStringLiteral("\r")
               + QStringLiteral("Nama ASN : ") + l.currentValue(QStringLiteral("Nama ASN"));
    };
    return s;
}

} // namespace

TfmGaji::TfmGaji(QWidget *parent) : ListScreen(salarySpec(), parent)
{
    btnUbah->hide();
    auto *page = new QWidget(tabs());
    auto *v = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    lbJumlahRekap = new QLabel(QStringLiteral("Jumlah Data : 0"), page);
    lbJumlahRekap->setObjectName(QStringLiteral("lbJumlahRekap"));
    btnRefresh = inputs::button(page, QStringLiteral("btnRefresh"), QStringLiteral("Refresh Data"));
    btnImport = inputs::button(page, QStringLiteral("btnImport"), QStringLiteral("Import Data"));
    top->addWidget(lbJumlahRekap);
    top->addStretch(1);
    top->addWidget(btnRefresh);
    top->addWidget(btnImport);
    v->addLayout(top);
    sgRekap = new DataGrid(page);
    sgRekap->setObjectName(QStringLiteral("sgRekap"));
    v->addWidget(sgRekap, 1);
    tabs()->addTab(page, QStringLiteral("Rekap Gaji ASN Per-Periode"));
    // the counter below the tabs is the list's; the recap has its own
    connect(tabs(), &QTabWidget::currentChanged, this, [this](int tab) { lbJumlahData->setVisible(tab == 0); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { refreshRekap(); });
    connect(btnImport, &QPushButton::clicked, this, &TfmGaji::importData);
}

void TfmGaji::openFromRibbon()
{
    tabs()->setCurrentIndex(1);
    tampilkanData();
    refreshRekap();
}

bool TfmGaji::refreshRekap()
{
    auto rs = call::open(QStringLiteral("Call `gaji_rekap`()"), {}, {call::Wording::standard(), this, {}});
    if (!rs)
        return false;
    lbJumlahRekap->setText(QStringLiteral("Jumlah Data : ") + QString::number(rs->recordCount()));
    sgRekap->fill(*rs, QStringLiteral("id"), {QStringLiteral("Periode"), QStringLiteral("Jumlah")},
                  {QStringLiteral("periode"), QStringLiteral("jumlah")}, 1);
    return true;
}

void TfmGaji::importData()
{
    TfmGaji_Import d(this);
    d.exec();
}

void TfmGaji::tambah()
{
    TfmGaji_Edit d(this);
    d.exec();
}

TfmGaji_Edit::TfmGaji_Edit(TfmGaji *list) : QDialog(list), m_list(list)
{
    setObjectName(QStringLiteral("fmGaji_Edit"));
    setWindowTitle(QStringLiteral("Tambah data gaji ASN - Periode ") + list->namaperiode);
    auto *v = new QVBoxLayout(this);
    auto *notice = new QGroupBox(QStringLiteral("[ Perhatian ]"), this);
    auto *nl = new QVBoxLayout(notice);
    nl->addWidget(new QLabel(QStringLiteral("INPUTKAN DATA GAJI SESUAI APA YANG DIPROSES DI APLIKASI GAJI"), notice));
    v->addWidget(notice);

    auto *grid = new QGridLayout;
    int row = 0;
    auto place = [&](const QString &label, QWidget *w) {
        grid->addWidget(new QLabel(label, this), row % 10, (row / 10) * 2);
        grid->addWidget(w, row % 10, (row / 10) * 2 + 1);
        ++row;
    };
    edNIP = new QLineEdit(this);
    edNIP->setObjectName(QStringLiteral("edNIP"));
    inputs::digitsOnly(edNIP, 18);
    edNama = new QLineEdit(this);
    edNama->setObjectName(QStringLiteral("edNama"));
    edNama->setMaxLength(150);
    edNamaUnit = new QLineEdit(this);
    edNamaUnit->setObjectName(QStringLiteral("edNamaUnit"));
    edNamaUnit->setMaxLength(200);
    cbGolRu = new QComboBox(this);
    cbGolRu->setObjectName(QStringLiteral("cbGolRu"));
    for (const Rank &r : kRanks)
        cbGolRu->addItem(QString::fromLatin1(r.shown));
    cbGolRu->setMaxVisibleItems(19);
    cbGolRu->setCurrentIndex(8);   // "PNS III/a"
    cbIstri = new QComboBox(this);
    cbIstri->setObjectName(QStringLiteral("cbIstri"));
    cbIstri->addItems({QStringLiteral("0"), QStringLiteral("1")});
    cbAnak = new QComboBox(this);
    cbAnak->setObjectName(QStringLiteral("cbAnak"));
    cbAnak->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    place(QStringLiteral("NIP"), edNIP);
    place(QStringLiteral("Nama ASN"), edNama);
    place(QStringLiteral("Nama Unit"), edNamaUnit);
    place(QStringLiteral("GolRu"), cbGolRu);
    place(QStringLiteral("Jumlah Istri"), cbIstri);
    place(QStringLiteral("Jumlah Anak"), cbAnak);
    for (const AmountField &f : kAmounts) {
        auto *e = new QLineEdit(QStringLiteral("0"), this);
        e->setObjectName(QStringLiteral("ed_") + QLatin1String(f.field));
        // a senior official's gross income has eight digits: room for nine
        inputs::wholeNumber(e, 9);
        edJumlah.insert(QString::fromLatin1(f.field), e);
        place(QString::fromLatin1(f.label), e);
    }
    v->addLayout(grid);
    btnSimpan = inputs::button(this, QStringLiteral("btnSimpan"), QStringLiteral("Simpan"));
    v->addWidget(btnSimpan, 0, Qt::AlignRight);
    connect(btnSimpan, &QPushButton::clicked, this, &TfmGaji_Edit::simpan);
    edNIP->setFocus();
}

void TfmGaji_Edit::simpan()
{
    const auto refuse = [this](const QString &text, QWidget *field) {
        platform().warn(text, this);
        field->setFocus();
    };
    if (edNIP->text().size() < 18)
        return refuse(QStringLiteral("Isikan NIP yang valid!"), edNIP);
    if (edNama->text().size() < 5)
        return refuse(QStringLiteral("Isikan Nama yang valid!"), edNama);
    if (edNamaUnit->text().size() < 5)
        return refuse(QStringLiteral("Isikan Nama unit yang valid!"), edNamaUnit);
    // an empty base salary is refused like a low one
    QLineEdit *gapok = edJumlah.value(QStringLiteral("gapok"));
    if (gapok->text().toLongLong() < kGapokMinimal)
        return refuse(QStringLiteral("Isikan Gaji pokok yang valid!"), gapok);
    for (QLineEdit *e : std::as_const(edJumlah))
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));

    bool exists = false;
    if (!call::run([&](call::Op &op) {
            exists = op.open(QStringLiteral("Call `gaji_cek_nip`(:var_periode, :var_nip)"),
                             {{QStringLiteral("var_periode"), m_list->periode}, {QStringLiteral("var_nip"), edNIP->text()}})
                         .recordCount() > 0;
        }, {call::Wording::standard(), this, {}}))
        return;
    if (exists) {
        platform().inform(QStringLiteral("Data sudah ada di database!"), this);
        return;
    }
    Params p = {{QStringLiteral("vperiode"), m_list->periode},
                {QStringLiteral("vnip"), edNIP->text()},
                {QStringLiteral("vnmsatker"), edNamaUnit->text()},
                {QStringLiteral("vnama"), edNama->text()},
                {QStringLiteral("vkdpangkat"), QString::fromLatin1(kRanks[qMax(0, cbGolRu->currentIndex())].code)},
                {QStringLiteral("vjistri"), QString::number(cbIstri->currentIndex())},
                {QStringLiteral("vjanak"), QString::number(cbAnak->currentIndex())}};
    for (const AmountField &f : kAmounts)
        p.append({QStringLiteral("v") + QLatin1String(f.field), edJumlah.value(QString::fromLatin1(f.field))->text()});
    p.append({QStringLiteral("vnip_admin"), login().nipLogin});
    // the list is read again after the add, whether it succeeded or failed
    if (!call::exec(QStringLiteral("Call `gaji_tambah`(:vperiode, :vnip, :vnmsatker, :vnama, :vkdpangkat, :vgapok, :vjistri, "
                                   ":vjanak, :vtjistri, :vtjanak, :vtjeselon, :vtjfungsi, :vtjumum, :vtjberas, :vtjkk, :vtjkm, "
                                   ":vtbulat, :vkotor, :vtjaskes, :vppajak, :vbersih, :vnip_admin)"),
                    p, {call::Wording::standard(), this, [this] { m_list->tampilkanData(); }}))
        return;
    platform().inform(QStringLiteral("Data berhasil ditambahkan!"), this);
    m_list->tampilkanData();
    accept();
}
