#include "admin/UsersScreen.h"

#include "admin/PasswordDialog.h"
#include "admin/UserEditDialog.h"
#include "common/DataGrid.h"
#include "common/Modal.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

const QList<LevelChoice> &userLevelChoices()
{
    static const QList<LevelChoice> levels = {
        {QStringLiteral("Admin Utama"), QStringLiteral("administrator")},
        {QStringLiteral("Admin TPP OPD"), QStringLiteral("admin_skpd")},
        {QStringLiteral("Admin NRB"), QStringLiteral("admin_pembangunan")},
        {QStringLiteral("Admin Jabatan"), QStringLiteral("admin_jabatan")},
        {QStringLiteral("Admin Mutasi"), QStringLiteral("admin_mutasi")},
        {QStringLiteral("Admin Besaran TPP"), QStringLiteral("admin_besaran")},
        {QStringLiteral("Admin Kelas Jabatan"), QStringLiteral("admin_kelasjab")},
        {QStringLiteral("Admin Gaji"), QStringLiteral("admin_gaji")},
    };
    return levels;
}

namespace {
ListSpec usersSpec()
{
    ListSpec s;
    s.objectName = QStringLiteral("fmPengguna");
    s.tabCaption = QStringLiteral("Master Data Pengguna Aplikasi");
    s.period = false;
    s.listCall = QStringLiteral("Call `user_tampildata`(:var_level, :var_keyword)");
    s.columns = {{QStringLiteral("NIP"), QStringLiteral("nip")},
                 {QStringLiteral("Nama Lengkap"), QStringLiteral("nama_lengkap")},
                 {QStringLiteral("Nama Unit"), QStringLiteral("nama_induk")},
                 {QStringLiteral("Hak Akses"), QStringLiteral("level_description")},
                 {QStringLiteral("Status"), QStringLiteral("status_aktif")},
                 {QStringLiteral("Created At"), QStringLiteral("created_at")},
                 {QStringLiteral("Created By"), QStringLiteral("created_by")}};
    s.fixedColumns = 3;
    s.cekIdCall = QStringLiteral("Call `user_input_cek_id`(:var_id)");
    s.hapusCall = QStringLiteral("Call `user_hapus`(:var_id, :var_nip_admin)");
    s.hapusAdminParam = QStringLiteral("var_nip_admin");
    s.deleteQuestion = [](const ListScreen &l) {
        return QStringLiteral("Hapus data admin dibawah ini? \r\rNama Admin : ") + l.currentValue(QStringLiteral("Nama Lengkap"));
    };
    s.actions = {QStringLiteral("Tambah"), QStringLiteral("Ubah"), QStringLiteral("Hapus")};
    return s;
}
} // namespace

TfmPengguna::TfmPengguna(QWidget *parent) : ListScreen(usersSpec(), parent)
{
    cbLevel = new QComboBox(filterGroup());
    cbLevel->setObjectName(QStringLiteral("cbLevel"));
    cbLevel->addItem(QStringLiteral("Semua Data"));
    for (const LevelChoice &l : userLevelChoices())
        cbLevel->addItem(l.shown);
    cbLevel->setCurrentIndex(2);   // "Admin TPP OPD"
    filterLayout()->insertWidget(0, new QLabel(QStringLiteral("Hak Akses"), filterGroup()));
    filterLayout()->insertWidget(1, cbLevel);
    btnUbah->hide();
    btnUbahPassword = addAction(QStringLiteral("btnUbahPassword"), QStringLiteral("Ubah Password"));
    btnUbahKeaktifan = addAction(QStringLiteral("btnUbahKeaktifan"), QStringLiteral("Ubah Keaktifan"));
    const bool central = login().isCentralAdmin();
    btnUbahPassword->setVisible(central);
    btnUbahKeaktifan->setVisible(central);
    connect(btnUbahPassword, &QPushButton::clicked, this, &TfmPengguna::ubahPassword);
    connect(btnUbahKeaktifan, &QPushButton::clicked, this, &TfmPengguna::ubahKeaktifan);
    // the "x" beside the keyword carries no action here
    btnClearKeyword->disconnect(this);
}

QString TfmPengguna::listCallText() const
{
    return cbLevel->currentIndex() == 0 ? QStringLiteral("Call `user_tampildata_all`(:var_keyword)")
                                        : QStringLiteral("Call `user_tampildata`(:var_level, :var_keyword)");
}

Params TfmPengguna::listParams() const
{
    Params p;
    if (cbLevel->currentIndex() > 0)
        p.append({QStringLiteral("var_level"), userLevelChoices()[cbLevel->currentIndex() - 1].code});
    p.append({QStringLiteral("var_keyword"), keywordText()});
    return p;
}

void TfmPengguna::tambah()
{
    TfmPengguna_Edit d(this);
    showModal(d);
}

void TfmPengguna::ubahKeaktifan()
{
    if (sgData->dataRowCount() == 0) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa diubah!"), this);
        return;
    }
    if (!platform().ask(QStringLiteral("Ubah keaktifan user ini?"), this)) {
        tampilkanData();
        return;
    }
    if (call::exec(QStringLiteral("Call `user_ubahkeaktifan`(:var_id, :var_nip_admin)"),
                   {{QStringLiteral("var_id"), sgData->currentCell(0)}, {QStringLiteral("var_nip_admin"), login().nipLogin}},
                   {call::Wording::standard(), this, {}})) {
        platform().inform(QStringLiteral("Status keaktifan user berhasil diubah!"), this);
        tampilkanData();
    }
}

void TfmPengguna::ubahPassword()
{
    if (sgData->dataRowCount() == 0) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa diubah!"), this);
        return;
    }
    TfUbahKataSandi d(this);
    d.prepareByAdmin(currentValue(QStringLiteral("NIP")), currentValue(QStringLiteral("Nama Lengkap")));
    showModal(d);
}
