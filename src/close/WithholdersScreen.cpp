/*
 * Shows each parent unit's withholder tax number and NITKU in a list screen, with the note on the
 * tax office's file below the list. Central administrators get Ubah, Hapus and Import, and can
 * open the edit dialog by double-click; other users see only the list and Export. A change or a
 * removal calls a stored procedure with the unit's key and the administrator's NIP, then reloads
 * the list through tampilkanData.
 */
#include "close/WithholdersScreen.h"

#include "common/DataGrid.h"
#include "common/ImportDialog.h"
#include "common/Modal.h"
#include "common/ResultExport.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The note is fixed text; this screen shows it in a word-wrapped label under the list.
QString taxFileNote()
{
    return QStringLiteral(
        "Catatan: nama elemen file XML (MmPayrollBulk, bukti potong bulanan pegawai tetap) mengikuti template impor "
        "publik sistem pajak sebagaimana diketahui saat ini. Impor uji satu file terlebih dahulu sebelum file ini "
        "diandalkan.");
}

namespace {

ListSpec withholdersSpec()
{
    ListSpec s;
    s.objectName = QStringLiteral("fmPemotongPajak");
    s.tabCaption = QStringLiteral("Pemotong Pajak (NPWP dan NITKU per Unit Induk)");
    s.period = false;
    s.trimKeyword = true;
    // The stored procedure takes the keyword as its only parameter.
    s.listCall = QStringLiteral("Call `pemotong_pajak_tampildata`(:var_keyword)");
    s.columns = {{QStringLiteral("Kode"), QStringLiteral("kode")},
                 {QStringLiteral("Nama Unit Induk"), QStringLiteral("nama_opd")},
                 {QStringLiteral("NPWP Pemotong"), QStringLiteral("npwp")},
                 {QStringLiteral("NITKU"), QStringLiteral("nitku")},
                 {QStringLiteral("Diubah Oleh"), QStringLiteral("updated_by")},
                 {QStringLiteral("Diubah Pada"), QStringLiteral("updated_at")}};
    s.fixedColumns = 3;
    s.actions = {QStringLiteral("Ubah"), QStringLiteral("Hapus")};
    return s;
}

} // namespace

WithholdersScreen::WithholdersScreen(QWidget *parent) : ListScreen(withholdersSpec(), parent)
{
    setWindowTitle(QStringLiteral("Data Pemotong Pajak"));
    btnImport = addAction(QStringLiteral("btnImport"), QStringLiteral("Import Data"));
    btnExport = addAction(QStringLiteral("btnExport"), QStringLiteral("Export Data"));
    connect(btnImport, &QPushButton::clicked, this, &WithholdersScreen::importData);
    connect(btnExport, &QPushButton::clicked, this, &WithholdersScreen::exportData);
    auto *note = new QLabel(taxFileNote(), this);
    note->setObjectName(QStringLiteral("lbCatatan"));
    note->setWordWrap(true);
    pageLayout()->addWidget(note);
    // For anyone but a central administrator these buttons are hidden, not disabled; Export stays
    // visible to every user.
    const bool central = login().isCentralAdmin();
    for (QPushButton *b : {btnUbah, btnHapus, btnImport})
        b->setVisible(central);
}

void WithholdersScreen::rowAction(int)
{
    // A double-click reaches this even when the edit button is hidden, so the role is checked
    // again here.
    if (login().isCentralAdmin())
        ubah();
}

void WithholdersScreen::ubah()
{
    // With no data row there is no unit to edit. The unit's key comes from grid column 0, where
    // DataGrid keeps each row's key. The other values are read by their column captions and become
    // the dialog's starting text.
    if (sgData->dataRowCount() == 0) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa diubah!"), this);
        return;
    }
    WithholderEditDialog d(this, sgData->currentCell(0), currentValue(QStringLiteral("Nama Unit Induk")),
                           currentValue(QStringLiteral("NPWP Pemotong")), currentValue(QStringLiteral("NITKU")));
    showModal(d);
}

void WithholdersScreen::hapus()
{
    // A unit with no stored NPWP has nothing to remove, so it is refused in the same way as an
    // empty list.
    if (sgData->dataRowCount() == 0 || currentValue(QStringLiteral("NPWP Pemotong")).isEmpty()) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa dihapus!"), this);
        return;
    }
    if (!platform().ask(QStringLiteral("Hapus data pemotong pajak unit ") + currentValue(QStringLiteral("Nama Unit Induk"))
                            + QStringLiteral("?"), this))
        return;
    // When the call fails, this returns before the success message. On success the list is
    // reloaded so that the removed numbers disappear.
    if (!call::exec(QStringLiteral("Call `pemotong_pajak_hapus`(:var_induk, :var_nip_admin)"),
                    {{QStringLiteral("var_induk"), sgData->currentCell(0)}, {QStringLiteral("var_nip_admin"), login().nipLogin}},
                    {call::Wording::standard(), this, [this] { tampilkanData(); }}))
        return;
    platform().inform(QStringLiteral("Data berhasil dihapus!"), this);
    tampilkanData();
}

void WithholdersScreen::importData()
{
    // The last callback given reloads the list.
    ImportCaller c{this, QStringLiteral("Import data pemotong pajak (NPWP dan NITKU per unit induk)"), [] { return QString(); },
                   [this] { tampilkanData(); }};
    runImport(QStringLiteral("pemotongpajak"), c);
}

void WithholdersScreen::exportData()
{
    // The time stamp keeps the names of repeated exports apart.
    exportResult(this, QStringLiteral("Pemotong Pajak TPP ") + exportTimeStamp(),
                 QStringLiteral("Call `pemotong_pajak_ambildata_export`()"), {},
                 {QStringLiteral("kode_unit_induk"), QStringLiteral("npwp_pemotong"), QStringLiteral("nitku")});
}

WithholderEditDialog::WithholderEditDialog(WithholdersScreen *list, const QString &indukId, const QString &unit,
                                           const QString &npwp, const QString &nitku)
    : QDialog(list), m_list(list), m_indukId(indukId)
{
    setObjectName(QStringLiteral("fmPemotongPajak_Edit"));
    setWindowTitle(QStringLiteral("Ubah Data Pemotong Pajak - ") + unit);
    auto *outer = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Both fields accept up to 30 characters of any text; the dialog does not check for the 16 and
    // 22 digits its labels ask for.
    edNPWP = new QLineEdit(npwp, this);
    edNPWP->setObjectName(QStringLiteral("edNPWP"));
    edNPWP->setMaxLength(30);
    edNITKU = new QLineEdit(nitku, this);
    edNITKU->setObjectName(QStringLiteral("edNITKU"));
    edNITKU->setMaxLength(30);
    // A blank NITKU is still sent, as an empty string; the dialog does not build the value the
    // placeholder describes.
    edNITKU->setPlaceholderText(QStringLiteral("kosong: NPWP 16 angka + 000000 (kantor pusat)"));
    form->addRow(QStringLiteral("Unit Induk"), new QLabel(unit, this));
    form->addRow(QStringLiteral("NPWP Pemotong (16 angka)"), edNPWP);
    form->addRow(QStringLiteral("NITKU / ID TKU (22 angka)"), edNITKU);
    outer->addLayout(form);
    btnSimpan = new QPushButton(QStringLiteral("Simpan"), this);
    btnSimpan->setObjectName(QStringLiteral("btnSimpan"));
    outer->addWidget(btnSimpan, 0, Qt::AlignRight);
    connect(btnSimpan, &QPushButton::clicked, this, &WithholderEditDialog::simpan);
}

bool WithholderEditDialog::simpan()
{
    // Only the NPWP is required, and both fields are trimmed before they are sent.
    if (edNPWP->text().trimmed().isEmpty()) {
        platform().warn(QStringLiteral("Isikan NPWP pemotong pajak!"), this);
        edNPWP->setFocus();
        return false;
    }
    // A failed call returns before accept(), so the dialog and its input remain.
    if (!call::exec(QStringLiteral("Call `pemotong_pajak_ubah`(:var_induk, :var_npwp, :var_nitku, :var_nip_admin)"),
                    {{QStringLiteral("var_induk"), m_indukId},
                     {QStringLiteral("var_npwp"), edNPWP->text().trimmed()},
                     {QStringLiteral("var_nitku"), edNITKU->text().trimmed()},
                     {QStringLiteral("var_nip_admin"), login().nipLogin}},
                    {call::Wording::standard(), this, {}}))
        return false;
    platform().inform(QStringLiteral("Data berhasil diubah!"), this);
    // The list reloads before the dialog closes, so the new numbers show as soon as it is gone.
    m_list->tampilkanData();
    accept();
    return true;
}
