#include "monthly/PeriodLists.h"

#include "common/DataGrid.h"
#include "common/ImportDialog.h"
#include "common/NipDialog.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPeriodColumn = 2;

QString deleteQuestion(const QString &first, const ListScreen &l)
{
    return first + l.namaperiode + QStringLiteral("\r") + QStringLiteral("Nama ASN : ") + l.currentValue(QStringLiteral("Nama Lengkap"));
}

ListSpec listSpec(const char *objectName, const char *tab, const char *listCall, const char *cek, const char *hapus,
                  const char *adminParam, const QString &question, QList<ListColumn> columns, int fixed)
{
    ListSpec s;
    s.objectName = QString::fromLatin1(objectName);
    s.tabCaption = QString::fromUtf8(tab);
    s.listCall = QString::fromLatin1(listCall);
    s.columns = std::move(columns);
    s.fixedColumns = fixed;
    s.cekIdCall = QString::fromLatin1(cek);
    s.hapusCall = QString::fromLatin1(hapus);
    s.hapusAdminParam = QString::fromLatin1(adminParam);
    s.deleteQuestion = [question](const ListScreen &l) { return deleteQuestion(question, l); };
    s.actions = {QStringLiteral("Tambah"), QStringLiteral("Hapus")};
    return s;
}

const ListColumn kJabatan{QStringLiteral("Nama Jabatan"), QStringLiteral("nama_jabatan")};
const ListColumn kOpd{QStringLiteral("Nama OPD"), QStringLiteral("nama_induk")};

} // namespace

QList<ListColumn> periodListColumns(const ListColumn &fifth, const ListColumn &sixth)
{
    return {{QStringLiteral("Periode"), QStringLiteral("periode"), period::gridText},
            {QStringLiteral("NIP"), QStringLiteral("nip")},
            {QStringLiteral("Nama Lengkap"), QStringLiteral("nama_lengkap")},
            fifth,
            sixth,
            {QStringLiteral("NIP Admin"), QStringLiteral("nip_admin")},
            {QStringLiteral("Created At"), QStringLiteral("created_at")}};
}

PeriodListScreen::PeriodListScreen(PeriodListDef def, QWidget *parent)
    : ListScreen(def.list, parent), m_def(std::move(def))
{
    if (!m_def.importKind.isEmpty()) {
        btnImport = addAction(QStringLiteral("btnImport"), QStringLiteral("Import Data"));
        connect(btnImport, &QPushButton::clicked, this, [this] { importData(); });
    }
    if (!m_def.enterShows && edKeyword)
        disconnect(edKeyword, &QLineEdit::returnPressed, nullptr, nullptr);
}

bool PeriodListScreen::tampilkanData()
{
    if (!ListScreen::tampilkanData())
        return false;
    if (periodChanged)
        periodChanged(*this);
    return true;
}

QString PeriodListScreen::periodeNow()
{
    getPeriode();
    if (periodChanged)
        periodChanged(*this);
    return periode;
}

void PeriodListScreen::tambah()
{
    openNipDialog(this, m_def.nipTarget, m_def.tambahCaption ? m_def.tambahCaption(*this) : QString(),
                  [this] { return periodeNow(); }, [this] { tampilkanData(); });
}

void PeriodListScreen::importData()
{
    if (!platform().ask(m_def.importQuestion, this))
        return;
    ImportCaller c{this, m_def.importCaption + namaperiode, [this] { return periode; }, [this] { tampilkanData(); },
                   &RowCountX};
    runImport(m_def.importKind, c);
}

namespace {

PeriodListDef fungsional80()
{
    PeriodListDef d;
    d.list = listSpec("fmFungsional80", "Data Pejabat Fungsional belum diangkat (TPP 80%)",
                      "Call `jf80_tampildata`(:var_periode, :var_keyword)", "Call `jf80_input_cek`(:var_id)",
                      "Call `jf80_hapus`(:var_id, :var_nip)", "var_nip",
                      QStringLiteral("Hapus data Pejabat Fungsional dengan TPP 80% dibawah ini? \r\rPeriode : "),
                      periodListColumns(kJabatan, kOpd), 4);
    d.nipTarget = QStringLiteral("fmFungsional80");
    d.tambahCaption = [](const ListScreen &l) { return QStringLiteral("Tambah JF dengan TPP 80% - ") + l.periode; };
    d.importKind = QStringLiteral("fungsional80");
    d.importQuestion = QStringLiteral(
        "Perhatian :\r\r## Data yang sudah masuk akan dihapus!\r\r## File *.xls dengan 3 kolom\r - kolom 1 berisi NIP\r"
        " - kolom 2 berisi Nama ASN\r## Header berisi text NIP dan NAMA ASN\r\r## Typo pada inputan bisa menyebabkan data "
        "invalid\r\rImport data Pejabat Fungsional penerima TPP 80% untuk TPP periode ini?");
    d.importCaption = QStringLiteral("Import data Pejabat Fungsional penerima TPP 80% | Periode : ");
    return d;
}

PeriodListDef cpnspppk80()
{
    PeriodListDef d;
    d.list = listSpec("fmCPNSPPPK80", "Data CPNS dan PPPK (menerima TPP 80%)",
                      "Call `cpnspppk80_tampildata`(:var_periode, :var_keyword)", "Call `cpnspppk80_cek_id`(:var_id)",
                      "Call `cpnspppk80_hapus`(:var_id, :var_nip)", "var_nip",
                      QStringLiteral("Hapus data CPNS dan PPPK dengan TPP 80% dibawah ini? \r\rPeriode : "),
                      periodListColumns(kJabatan, kOpd), 4);
    d.nipTarget = QStringLiteral("fmCPNSPPPK80");
    d.tambahCaption = [](const ListScreen &l) { return QStringLiteral("Tambah CPNS & PPPK dengan TPP 80% - ") + l.periode; };
    d.importKind = QStringLiteral("cpnspppk80");
    d.importQuestion = QStringLiteral(
        "Perhatian :\r\r## Data yang sudah masuk akan dihapus!\r\r## File *.xls dengan 3 kolom\r\r - kolom 1 berisi NIP\r"
        " - kolom 2 berisi Nama ASN\r## Header berisi text NIP dan NAMA ASN\r\r## Typo pada inputan bisa menyebabkan data "
        "invalid\r\rImport data CPNS & PPPK penerima TPP 80% untuk TPP periode ini?");
    d.importCaption = QStringLiteral("Import data CPNS & PPPK penerima TPP 80% | Periode : ");
    return d;
}

PeriodListDef korwil()
{
    PeriodListDef d;
    d.list = listSpec("fmKorwil", "Data Koordinator Wilayah Dnas Pendidikan",
                      "Call `korwil_tampildata`(:var_periode, :var_keyword)", "Call `korwil_input_cek`(:var_id)",
                      "Call `korwil_hapus`(:var_id, :var_nip_admin)", "var_nip_admin",
                      QStringLiteral("Hapus data korwil dibawah ini? \r\rPeriode : "), periodListColumns(kJabatan, kOpd), 2);
    d.list.trimKeyword = true;
    d.nipTarget = QStringLiteral("fmKorwil");
    d.tambahCaption = [](const ListScreen &l) { return QStringLiteral("Tambah Korwil - ") + l.namaperiode; };
    return d;
}

PeriodListDef pengecualian()
{
    PeriodListDef d;
    d.list = listSpec("fmPengecualian", "Page One", "Call `pengecualian_periodik_tampildata`(:var_periode, :var_keyword)",
                      "Call `pengecualian_periodik_cek_id`(:var_id)", "Call `pengecualian_periodik_hapus`(:var_id, :var_nip)",
                      "var_nip", QStringLiteral("Hapus data dibawah ini? \r\rPeriode : "),
                      periodListColumns(kOpd, {QStringLiteral("Alasan Pengecualian"), QStringLiteral("alasan")}), 4);
    d.importKind = QStringLiteral("pengecualian");
    d.importQuestion = QStringLiteral(
        "Perhatian :\r\r## Data yang sudah masuk akan dihapus!\r\r## File *.xls dengan 3 kolom\r - kolom 1 berisi NIP ASN\r"
        " - kolom 2 berisi Nama ASN\r - kolom 3 berisi alasan pengecualian\r## Header berisi text NIP, NAMA ASN dan ALASAN\r\r"
        "## Typo pada inputan bisa menyebabkan data invalid\r\rImport data pengecualian untuk TPP periode ini?");
    d.importCaption = QStringLiteral("Import data ASN dikecualikan | Periode : ");
    d.enterShows = false;
    return d;
}

} // namespace

TfmFungsional80::TfmFungsional80(QWidget *parent) : PeriodListScreen(fungsional80(), parent) {}
TfmCPNSPPPK80::TfmCPNSPPPK80(QWidget *parent) : PeriodListScreen(cpnspppk80(), parent) {}
TfmKorwil::TfmKorwil(QWidget *parent) : PeriodListScreen(korwil(), parent) {}
TfmPengecualian::TfmPengecualian(QWidget *parent) : PeriodListScreen(pengecualian(), parent) {}

void TfmPengecualian::tambah()
{
    TfmPengecualian_Edit d(this);
    d.formAction = QStringLiteral("fmPengecualian_Edit");
    d.setWindowTitle(QStringLiteral("Tambah ASN - Pengecualian Periodik - ") + periode);
    d.edNIP->clear();
    d.exec();
}

TfmPengecualian_Edit::TfmPengecualian_Edit(TfmPengecualian *screen) : QDialog(screen), m_screen(screen)
{
    setObjectName(QStringLiteral("fmPengecualian_Edit"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edNIP = newNipEdit(this);
    edAlasan = new QLineEdit(this);
    edAlasan->setObjectName(QStringLiteral("edAlasan"));
    edAlasan->setMaxLength(18);
    edAlasan->setMinimumWidth(220);
    form->addRow(new QLabel(QStringLiteral("NIP"), this), edNIP);
    form->addRow(new QLabel(QStringLiteral("Alasan Pengecualian"), this), edAlasan);
    v->addLayout(form);
    btnSimpan = newSaveButton(this);
    v->addWidget(btnSimpan, 0, Qt::AlignRight);
    setFixedSize(sizeHint());
    connect(btnSimpan, &QPushButton::clicked, this, [this] { simpan(); });
    connect(edNIP, &QLineEdit::returnPressed, this, [this] { simpan(); });
    connect(edAlasan, &QLineEdit::returnPressed, this, [this] { simpan(); });
}

bool TfmPengecualian_Edit::simpan()
{
    if (edNIP->text().size() < 18) {
        platform().warn(QStringLiteral("Inputkan NIP yang valid!"), this);
        edNIP->setFocus();
        return false;
    }
    if (edAlasan->text().size() < 5) {
        platform().warn(QStringLiteral("Isikan dulu alasannya!"), this);
        edAlasan->setFocus();
        return false;
    }
    const QString periode = m_screen->periode;
    if (!call::run([&](call::Op &op) {
            m_screen->jumlahdatatersedia = op.open(QStringLiteral("Call `pengecualian_periodik_cek_nip`(:var_periode, :var_nip)"),
                                                   {{QStringLiteral("var_periode"), periode},
                                                    {QStringLiteral("var_nip"), edNIP->text()}}).recordCount();
        }, {call::Wording::standard(), this, {}}))
        return false;
    if (m_screen->jumlahdatatersedia > 0) {
        platform().inform(QStringLiteral("Data sudah ada di database!"), this);
        return false;
    }
    const bool ok = call::exec(
        QStringLiteral("Call `pengecualian_periodik_tambah`(:var_periode, :var_nip, :var_alasan, :var_nip_admin)"),
        {{QStringLiteral("var_periode"), periode}, {QStringLiteral("var_nip"), edNIP->text()},
         {QStringLiteral("var_alasan"), edAlasan->text()}, {QStringLiteral("var_nip_admin"), login().nipLogin}},
        {call::Wording::standard(), this, [this] { m_screen->tampilkanData(); }});
    if (!ok)
        return false;   // the list was read again before the box; the dialog stays open
    platform().inform(QStringLiteral("Data berhasil ditambahkan!"), this);
    m_screen->tampilkanData();
    accept();
    return true;
}
