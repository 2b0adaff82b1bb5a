#include "monthly/KindRecords.h"

#include "common/Inputs.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

QList<ListColumn> kindColumns(const QString &kindHeader, const QString &kindField, bool kindFirst)
{
    const ListColumn kind{kindHeader, kindField};
    QList<ListColumn> c = {{QStringLiteral("Periode"), QStringLiteral("periode"), period::gridText}};
    if (kindFirst)
        c << kind;
    c << ListColumn{QStringLiteral("NIP"), QStringLiteral("nip")}
      << ListColumn{QStringLiteral("Nama Lengkap"), QStringLiteral("nama_lengkap")}
      << ListColumn{QStringLiteral("Nama Jabatan"), QStringLiteral("nama_jabatan")}
      << ListColumn{QStringLiteral("Nama OPD"), QStringLiteral("nama_induk")};
    if (!kindFirst)
        c << kind;
    c << ListColumn{QStringLiteral("NIP Admin"), QStringLiteral("nip_admin")}
      << ListColumn{QStringLiteral("Created At"), QStringLiteral("created_at")};
    return c;
}

std::function<QString(const ListScreen &)> deleteQuestion(const QString &opening)
{
    return [opening](const ListScreen &l) {
        return opening + l.namaperiode + QStringLiteral("\r") + QStringLiteral("Nama ASN : ")
               + l.currentValue(QStringLiteral("Nama Lengkap"));
    };
}

KindRecordSpec makeSpec(bool leave)
{
    KindRecordSpec k;
    ListSpec &s = k.list;
    s.objectName = leave ? QStringLiteral("fmCuti") : QStringLiteral("fmhukdis");
    s.tabCaption = leave ? QStringLiteral("Data Cuti ASN") : QStringLiteral("Data Hukuman Disiplin ASN");
    s.trimKeyword = leave;
    s.listCall = leave ? QStringLiteral("Call `cuti_tampildata`(:var_periode, :var_keyword)")
                       : QStringLiteral("Call `hukdis_tampildata`(:var_periode, :var_keyword)");
    s.columns = leave ? kindColumns(QStringLiteral("Jenis Cuti"), QStringLiteral("jenis_cuti"), true)
                      : kindColumns(QStringLiteral("Tingkat Hukuman"), QStringLiteral("jenis_hukdis"), false);
    s.fixedColumns = 4;
    s.cekIdCall = leave ? QStringLiteral("Call `cuti_input_cek_id`(:var_id)") : QStringLiteral("Call `hukdis_cek_id`(:var_id)");
    s.hapusCall = leave ? QStringLiteral("Call `cuti_hapus`(:var_id, :var_nip)") : QStringLiteral("Call `hukdis_hapus`(:var_id, :var_nip)");
    s.deleteQuestion = deleteQuestion(leave ? QStringLiteral("Hapus data cuti dibawah ini? \r\rPeriode : ")
                                            : QStringLiteral("Hapus data hukuman disiplin dibawah ini? \r\rPeriode : "));
    k.dialogObjectName = leave ? QStringLiteral("fmCuti_Edit") : QStringLiteral("fmHukdis_Edit");
    k.dialogCaption = leave ? QStringLiteral("Tambah data cuti ASN  - ") : QStringLiteral("Tambah Data Hukdis ASN - ");
    k.formAction = leave ? QStringLiteral("fmCuti") : QString();
    k.kindLabel = leave ? QStringLiteral("Jenis Cuti") : QStringLiteral("Tingkat Hukuman");
    k.kinds = leave ? QList<KindChoice>{{QStringLiteral("Cuti Sakit"), QStringLiteral("sakit")},
                                        {QStringLiteral("Cuti Melahirkan"), QStringLiteral("melahirkan")},
                                        {QStringLiteral("Cuti Besar"), QStringLiteral("besar")},
                                        {QStringLiteral("CLTN"), QStringLiteral("cltn")}}
                    : QList<KindChoice>{{QStringLiteral("Hukuman Disiplin Ringan"), QStringLiteral("ringan")},
                                        {QStringLiteral("Hukuman Disiplin Sedang"), QStringLiteral("sedang")},
                                        {QStringLiteral("Hukuman Disiplin Berat"), QStringLiteral("berat")}};
    k.cekNipCall = leave ? QStringLiteral("CALL `cuti_input_cek_nip`(:var_periode, :var_nip) ")
                         : QStringLiteral("CALL `hukdis_cek_nip`(:var_periode, :var_nip) ");
    k.tambahCall = leave ? QStringLiteral("CALL `cuti_tambah`(:var_periode, :var_nip, :var_jenis, :nip_admin) ")
                         : QStringLiteral("CALL `hukdis_tambah`(:var_periode, :var_nip, :var_jenis, :nip_admin) ");
    return k;
}

} // namespace

const KindRecordSpec &leaveSpec()
{
    static const KindRecordSpec s = makeSpec(true);
    return s;
}

const KindRecordSpec &disciplineSpec()
{
    static const KindRecordSpec s = makeSpec(false);
    return s;
}

KindRecordScreen::KindRecordScreen(const KindRecordSpec &spec, QWidget *parent)
    : ListScreen(spec.list, parent), m_kind(spec)
{
    btnUbah->hide();
}

void KindRecordScreen::tambah()
{
    KindRecordDialog d(this);
    d.exec();
}

KindRecordDialog::KindRecordDialog(KindRecordScreen *caller) : QDialog(caller), m_caller(caller)
{
    const KindRecordSpec &k = caller->kindSpec();
    setObjectName(k.dialogObjectName);
    setWindowTitle(k.dialogCaption + caller->namaperiode);
    formAction = k.formAction;
    auto *form = new QFormLayout(this);
    edNIP = new QLineEdit(this);
    edNIP->setObjectName(QStringLiteral("edNIP"));
    edNIP->setMinimumWidth(240);
    inputs::digitsOnly(edNIP, 18);
    cbJenis = new QComboBox(this);
    cbJenis->setObjectName(QStringLiteral("cbJenis"));
    for (const KindChoice &c : k.kinds)
        cbJenis->addItem(c.shown);
    cbJenis->setCurrentIndex(0);
    btnSimpan = inputs::button(this, QStringLiteral("btnSimpan"), QStringLiteral("Simpan"));
    form->addRow(QStringLiteral("NIP"), edNIP);
    form->addRow(k.kindLabel, cbJenis);
    form->addRow(btnSimpan);
    setFixedSize(sizeHint());
    connect(btnSimpan, &QPushButton::clicked, this, &KindRecordDialog::simpan);
    inputs::onEnter(edNIP, [this] { simpan(); });
    inputs::onEnter(cbJenis, [this] { simpan(); });
}

void KindRecordDialog::simpan()
{
    if (edNIP->text().size() < 18) {
        platform().warn(QStringLiteral("Inputkan NIP yang valid!"), this);
        edNIP->setFocus();
        return;
    }
    const KindRecordSpec &k = m_caller->kindSpec();
    const Params key = {{QStringLiteral("var_periode"), m_caller->periode}, {QStringLiteral("var_nip"), edNIP->text()}};
    const call::Options o{call::Wording::systemSave(), this, {}};
    bool exists = false;
    if (!call::run([&](call::Op &op) { exists = op.open(k.cekNipCall, key).recordCount() > 0; }, o))
        return;
    if (exists) {
        platform().message(MsgKind::Error, QStringLiteral("Data sudah terinput di sistem TPP !"), this);
        return;
    }
    const int pos = cbJenis->currentIndex();
    Params add = key;
    add << qMakePair(QStringLiteral("var_jenis"), pos >= 0 && pos < k.kinds.size() ? k.kinds[pos].code : QString())
        << qMakePair(QStringLiteral("nip_admin"), login().nipLogin);
    if (!call::exec(k.tambahCall, add, o))
        return;
    platform().inform(QStringLiteral("Data berhasil di simpan !"), this);
    m_caller->tampilkanData();
    accept();
}
