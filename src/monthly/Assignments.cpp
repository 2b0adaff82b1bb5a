#include "monthly/Assignments.h"

#include "common/Inputs.h"
#include "common/Pickers.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

AssignmentSpec makeSpec(bool acting)
{
    AssignmentSpec a;
    a.acting = acting;
    ListSpec &s = a.list;
    s.objectName = acting ? QStringLiteral("fmPLT") : QStringLiteral("fmKapus");
    s.tabCaption = acting ? QStringLiteral("Data Pelaksana Tugas (PLT) dan Pelaksana Harian (PLH)")
                          : QStringLiteral("Data Kepala Puskesmas");
    s.trimKeyword = !acting;
    s.listCall = acting ? QStringLiteral("Call `plt_tampildata`(:var_periode, :var_keyword)")
                        : QStringLiteral("Call `kapus_tampildata`(:var_periode, :var_keyword)");
    s.columns = {{QStringLiteral("Periode"), QStringLiteral("periode"), period::gridText},
                 {QStringLiteral("NIP"), QStringLiteral("nip")},
                 {QStringLiteral("Nama Lengkap"), QStringLiteral("nama_lengkap")},
                 {QStringLiteral("Nama Jabatan"), QStringLiteral("nama_jabatan")},
                 acting ? ListColumn{QStringLiteral("Nama OPD"), QStringLiteral("nama_induk")}
                        : ListColumn{QStringLiteral("Nama Tugas"), QStringLiteral("nama_jabatan_kapus_text")},
                 {QStringLiteral("NIP Admin"), acting ? QStringLiteral("created_by") : QStringLiteral("nip_admin")},
                 {QStringLiteral("Created At"), QStringLiteral("created_at")}};
    s.fixedColumns = 4;
    s.cekIdCall = acting ? QStringLiteral("Call `plt_cek_id`(:var_id)") : QStringLiteral("Call `kapus_cek_id`(:var_id)");
    s.hapusCall = acting ? QStringLiteral("Call `plt_hapus`(:var_id, :var_nip)") : QStringLiteral("Call `kapus_hapus`(:var_id, :var_nip)");
    const QString opening = acting ? QStringLiteral("Hapus data PLT/PLH dibawah ini? \r\rPeriode : ")
                                   : QStringLiteral("Hapus data kepala puskesmas dibawah ini? \r\rPeriode : ");
    s.deleteQuestion = [opening](const ListScreen &l) {
        return opening + l.namaperiode + QStringLiteral("\r") + QStringLiteral("Nama ASN : ")
               + l.currentValue(QStringLiteral("Nama Lengkap"));
    };
    a.dialogObjectName = acting ? QStringLiteral("fmPLT_Edit") : QStringLiteral("fmKapus_Edit");
    a.dialogCaption = acting ? QStringLiteral("Tambah data PLT/PLH - ") : QStringLiteral("Tambah data tugas kepala puskesmas - ");
    a.formAction = acting ? QStringLiteral("fmPLT") : QStringLiteral("fmKapus");
    a.pickerAction = acting ? QStringLiteral("fmPLT_Edit") : QStringLiteral("fmKapus_Edit");
    a.cekNipCall = acting ? QStringLiteral("Call `plt_cek_nip`(:var_periode, :var_nip)")
                          : QStringLiteral("Call `kapus_cek_nip`(:var_periode, :var_nip)");
    a.tambahCall = acting ? QStringLiteral("Call `plt_tambah`(:var_periode, :var_nip, :var_unit_id, :var_kelas, :var_nip_admin)")
                          : QStringLiteral("Call `kapus_tambah`(:var_periode, :var_nip, :var_unit_id, :var_nip_admin)");
    return a;
}

} // namespace

const AssignmentSpec &actingSpec()
{
    static const AssignmentSpec s = makeSpec(true);
    return s;
}

const AssignmentSpec &healthCentreSpec()
{
    static const AssignmentSpec s = makeSpec(false);
    return s;
}

AssignmentScreen::AssignmentScreen(const AssignmentSpec &spec, QWidget *parent)
    : ListScreen(spec.list, parent), m_assignment(spec)
{
    btnUbah->hide();
}

void AssignmentScreen::tambah()
{
    AssignmentDialog d(this);
    d.exec();
}

AssignmentDialog::AssignmentDialog(AssignmentScreen *caller) : QDialog(caller), m_caller(caller)
{
    const AssignmentSpec &a = caller->assignmentSpec();
    setObjectName(a.dialogObjectName);
    setWindowTitle(a.dialogCaption + caller->periode);
    formAction = a.formAction;
    auto *form = new QFormLayout(this);
    edNIP = new QLineEdit(this);
    edNIP->setObjectName(QStringLiteral("edNIP"));
    edNIP->setMinimumWidth(260);
    inputs::digitsOnly(edNIP, 18);
    edUnit = new QLineEdit(this);
    edUnit->setObjectName(QStringLiteral("edUnit"));
    edUnit->setMinimumWidth(320);
    if (a.acting)
        edUnit->setReadOnly(true);
    else   // up to 18 typed digits, never sent (only the picker's choice is); the picker's name is shown whole
        edUnit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), edUnit));
    btnPilihUnit = inputs::button(this, QStringLiteral("btnPilihUnit"), QStringLiteral("..."));
    btnPilihUnit->setMaximumWidth(32);
    auto *unitRow = new QHBoxLayout;
    unitRow->addWidget(edUnit, 1);
    unitRow->addWidget(btnPilihUnit);
    form->addRow(QStringLiteral("NIP"), edNIP);
    form->addRow(QStringLiteral("Nama Unit"), unitRow);
    if (a.acting) {
        chkKelasLebihTinggi = new QCheckBox(QStringLiteral("Kelas jabatan tugas lebih tinggi dari jabatan n definitif"), this);
        chkKelasLebihTinggi->setObjectName(QStringLiteral("chkKelasLebihTinggi"));
        form->addRow(chkKelasLebihTinggi);
    }
    btnSimpan = inputs::button(this, QStringLiteral("btnSimpan"), QStringLiteral("Simpan"));
    form->addRow(btnSimpan);
    setFixedSize(sizeHint());
    connect(btnPilihUnit, &QPushButton::clicked, this, &AssignmentDialog::pilihUnit);
    connect(btnSimpan, &QPushButton::clicked, this, &AssignmentDialog::simpan);
    inputs::onEnter(edNIP, [this] { simpan(); });
    inputs::onEnter(edUnit, [this] { simpan(); });
}

void AssignmentDialog::pilihUnit()
{
    TfpUnit p(this);
    p.prepare(m_caller->assignmentSpec().pickerAction);
    p.exec();
}

void AssignmentDialog::simpan()
{
    if (edNIP->text().size() < 18) {
        platform().warn(QStringLiteral("Inputkan NIP yang valid!"), this);
        edNIP->setFocus();
        return;
    }
    if (kode_unit.isEmpty()) {
        platform().warn(QStringLiteral("Pilih dulu unit tugas nya!"), this);
        btnPilihUnit->setFocus();
        return;
    }
    const AssignmentSpec &a = m_caller->assignmentSpec();
    const Params key = {{QStringLiteral("var_periode"), m_caller->periode}, {QStringLiteral("var_nip"), edNIP->text()}};
    if (!call::run([&](call::Op &op) { jumlahdatatersedia = op.open(a.cekNipCall, key).recordCount(); },
                   {call::Wording::standard(), this, {}}))
        return;
    if (jumlahdatatersedia > 0) {
        platform().inform(QStringLiteral("Data sudah ada di database!"), this);
        return;
    }
    Params add = key;
    add << qMakePair(QStringLiteral("var_unit_id"), kode_unit);
    if (a.acting)
        add << qMakePair(QStringLiteral("var_kelas"), chkKelasLebihTinggi->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    add << qMakePair(QStringLiteral("var_nip_admin"), login().nipLogin);
    // the list is read again after the add, whether it succeeded or failed
    if (!call::exec(a.tambahCall, add, {call::Wording::standard(), this, [this] { m_caller->tampilkanData(); }}))
        return;
    platform().inform(QStringLiteral("Data berhasil ditambahkan!"), this);
    m_caller->tampilkanData();
    accept();
}
