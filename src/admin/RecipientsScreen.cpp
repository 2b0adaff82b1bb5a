/*
 * Builds the screen listing a period's TPP recipients from a ListSpec whose list call takes the
 * period and a keyword. It adds two actions. One toggles the active status of the current row
 * through the server. The other opens TfmPenerimaTPP_TarikData, which overwrites the period's
 * recipients with data pulled from the personnel system as of a chosen date. The dialog reads the
 * list's month, year, periode and namaperiode. tarikData refreshes them with getPeriode before
 * constructing the dialog, and after a successful pull the dialog reloads the list.
 */
#include "admin/RecipientsScreen.h"

#include "common/Inputs.h"
#include "db/Call.h"
#include "db/City.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each column pairs a title with a field name, and optionally a display formatter; the period is
// shown through period::gridText. ubahKeaktifan finds cells by these titles, so renaming "Periode"
// or "Nama Lengkap" changes its confirmation text.
ListSpec recipientsSpec()
{
    ListSpec s;
    s.objectName = QStringLiteral("fmPenerimaTPP");
    s.tabCaption = QStringLiteral("Data Penerima TPP ASN Bulanan");
    s.listCall = QStringLiteral("Call `penerima_tampildata`(:var_periode, :var_keyword)");
    s.columns = {{QStringLiteral("Periode"), QStringLiteral("periode"), period::gridText},
                 {QStringLiteral("NIP"), QStringLiteral("nip")},
                 {QStringLiteral("Nama Lengkap"), QStringLiteral("nama_lengkap")},
                 {QStringLiteral("Jenis Jabatan"), QStringLiteral("jenis_jabatan_id")},
                 {QStringLiteral("Nama Jabatan"), QStringLiteral("nama_jabatan")},
                 {QStringLiteral("Kelas Jab"), QStringLiteral("kelas_jabatan")},
                 {QStringLiteral("Kelas Khusus"), QStringLiteral("kelas_khusus")},
                 {QStringLiteral("GolRu"), QStringLiteral("golru")},
                 {QStringLiteral("Nama OPD"), QStringLiteral("nama_opd")},
                 {QStringLiteral("Rekening"), QStringLiteral("norek")},
                 {QStringLiteral("Status"), QStringLiteral("aktif_status")},
                 {QStringLiteral("NIP Admin"), QStringLiteral("created_by")},
                 {QStringLiteral("Created At"), QStringLiteral("created_at")}};
    return s;
}

} // namespace

TfmPenerimaTPP::TfmPenerimaTPP(QWidget *parent) : ListScreen(recipientsSpec(), parent)
{
    // Records on this screen are not edited, so "Ubah" is hidden; the header also overrides hapus
    // to do nothing.
    btnUbah->hide();
    btnImport = addAction(QStringLiteral("btnImport"), QStringLiteral("Tarik Data dari Simpeg"));
    actionLayout()->insertWidget(0, btnImport);   // first from the left
    btnUnlock = addAction(QStringLiteral("btnUnlock"), QStringLiteral("Ubah keaktifan"));
    connect(btnImport, &QPushButton::clicked, this, &TfmPenerimaTPP::tarikData);
    connect(btnUnlock, &QPushButton::clicked, this, &TfmPenerimaTPP::ubahKeaktifan);
}

void TfmPenerimaTPP::ubahKeaktifan()
{
    // with no row there is nothing to switch (the key would be empty)
    if (sgData->dataRowCount() == 0) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa diubah!"), this);
        return;
    }
    // The question quotes the current row's period and name, read by column title.
    const QString question = QStringLiteral("Ubah keaktifan data dibawah ini? \r\rPeriode  : ")
                             + currentValue(QStringLiteral("Periode")) + QStringLiteral("\r") + QStringLiteral("Nama ASN : ")
                             + currentValue(QStringLiteral("Nama Lengkap"));
    // Declining still reloads the list, so the grid shows the server's current state either way.
    if (!platform().ask(question, this)) {
        tampilkanData();
        return;
    }
    // The record is identified by cell 0 of the current row. If the call fails, the failure is
    // reported with standard wording and the list is not reloaded.
    if (!call::open(QStringLiteral("Call `penerima_ubahkeaktifan`(:var_id, :var_admin)"),
                    {{QStringLiteral("var_id"), sgData->currentCell(0)}, {QStringLiteral("var_admin"), login().nipLogin}},
                    {call::Wording::standard(), this, {}}))
        return;
    platform().inform(QStringLiteral("Ubah status keaktifan berhasil!"), this);
    tampilkanData();
}

void TfmPenerimaTPP::tarikData()
{
    // The dialog's constructor reads namaperiode, cbBulan and edTahun from this screen, so the
    // period must be refreshed before it is built.
    getPeriode();
    // The modal dialog lives on the stack and is destroyed when exec returns.
    TfmPenerimaTPP_TarikData d(this);
    d.exec();
}

TfmPenerimaTPP_TarikData::TfmPenerimaTPP_TarikData(TfmPenerimaTPP *list) : QDialog(list), m_list(list)
{
    setObjectName(QStringLiteral("fmPenerimaTPP_TarikData"));
    setWindowTitle(QStringLiteral("Tarik data ASN dari Simpeg ke Sistem TPP - Periode ") + list->namaperiode);
    auto *v = new QVBoxLayout(this);
    auto *perhatian = new QLabel(QStringLiteral("Perhatian !"), this);
    QFont bold = perhatian->font();
    bold.setBold(true);
    perhatian->setFont(bold);
    v->addWidget(perhatian);
    for (const QString &t : {QStringLiteral("Tarik data penerima TPP akan menimpa semua data penerima TPP yang ada di sistem TPP "
                                            "pada periode yang sama"),
                             QStringLiteral("Data ASN yang sudah masuk pengajuan akan tetap ada, kecuali data penerima dihapus "
                                            "dari sistem"),
                             QStringLiteral("Lakukan tarik data dengan hati-hati dan bertanggung jawab"),
                             QStringLiteral("Setiap penarikan data ulang akan tercatat di LOG pengguna")}) {
        auto *l = new QLabel(QStringLiteral("- ") + t, this);
        l->setWordWrap(true);
        v->addWidget(l);
    }
    // the 7th of the list's month; TPP-13 and TPP-14 start on 7 January
    const int month = list->cbBulan->currentIndex() + 1;
    // Example: index 2 gives month 3, so the 7th of March of the typed year. Indices 12 and 13
    // give 13 and 14 and map to January. A year that does not parse becomes 0, which QDate
    // rejects, so today's date is used.
    QDate start(list->edTahun->text().trimmed().toInt(), month > 12 ? 1 : month, 7);
    if (!start.isValid())
        start = QDate::currentDate();
    auto *form = new QFormLayout;
    dtTanggal = new QDateEdit(start, this);
    dtTanggal->setObjectName(QStringLiteral("dtTanggal"));
    dtTanggal->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtTanggal->setCalendarPopup(true);
    dtTanggal->setMaximumWidth(160);
    form->addRow(QStringLiteral("Tanggal data"), dtTanggal);
    v->addLayout(form);
    // the personnel system is the city's own
    chkKonfirmasi = new QCheckBox(QStringLiteral("Saya menyatakan bahwa data di simpeg sudah sesuai dan saya siap dengan "
                                                 "konsekuensi atas perubahan data yang akan ditarik dari Simpeg %1 ke "
                                                 "sistem TPP !").arg(city::name()), this);
    chkKonfirmasi->setObjectName(QStringLiteral("chkKonfirmasi"));
    v->addWidget(chkKonfirmasi);
    btnTarik = inputs::button(this, QStringLiteral("btnTarik"), QStringLiteral("Tarik Data Dari Simpeg"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(btnTarik);
    v->addLayout(row);
    connect(btnTarik, &QPushButton::clicked, this, &TfmPenerimaTPP_TarikData::tarikData);
    // The width is fixed at 620 and the height taken from sizeHint, so the word-wrapped warnings
    // get the lines they need.
    resize(620, sizeHint().height());
}

void TfmPenerimaTPP_TarikData::tarikData()
{
    // An unticked statement leaves the dialog open, with focus on the checkbox.
    if (!chkKonfirmasi->isChecked()) {
        platform().inform(QStringLiteral("Silahkan centang pernyataan dahulu!"), this);
        chkKonfirmasi->setFocus();
        return;
    }
    const QString tanggal = dtTanggal->date().toString(QStringLiteral("yyyy-MM-dd"));
    // The question names the period by its display name, but the server call below receives the
    // periode key and the date as yyyy-MM-dd.
    const QString question = QStringLiteral("Perhatian:\rTarik data ke periode ") + m_list->namaperiode
                             + QStringLiteral(" dengan data ASN pada simpeg per tanggal ") + tanggal + QStringLiteral("?")
                             + QStringLiteral("\r") + QStringLiteral("Tarik data ulang akan menghapus data yang sebelumnya ada di sistem TPP (jika ada)!")
                             + QStringLiteral("\r") + QStringLiteral("Isi data pengajuan tidak terdampak") + QStringLiteral("\r")
                             + QStringLiteral("\r") + QStringLiteral("lanjutkan?");
    // Declining closes the whole dialog with reject rather than returning to it.
    if (!platform().ask(question, this)) {
        reject();
        return;
    }
    // On failure the error is reported with standard wording and the dialog stays open for another
    // try.
    if (!call::exec(QStringLiteral("Call `penerima_tarikdata_langsung`(:var_periode, :var_tanggal, :var_nip_admin)"),
                    {{QStringLiteral("var_periode"), m_list->periode},
                     {QStringLiteral("var_tanggal"), tanggal},
                     {QStringLiteral("var_nip_admin"), login().nipLogin}},
                    {call::Wording::standard(), this, {}}))
        return;
    // The list is reloaded before the success message, so the new rows are already visible behind
    // it.
    m_list->tampilkanData();
    platform().inform(QStringLiteral("Penarikan data berhasil dilakukan!"), this);
    accept();
}
