/*
 * Shows the list of period parameters and the dialogs that add and change them. TfmParameter is a
 * ListScreen built from parameterSpec, which names the list, id-check and delete procedures and
 * the grid columns; its add button opens a menu with one dialog for regular months and one for the
 * TPP-13/THR periods. Both dialogs refuse a period that already has a record through periodFree,
 * then call a stored procedure with the logged-in NIP, refresh the list through tampilkanData and
 * close. Periods are sent as "YYYYMM", with month 13 or 14 for the special ones, while the grid
 * shows "MM-YYYY".
 */
#include "admin/ParametersScreen.h"

#include "common/Inputs.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ties each percentage input to its record field, its label, its name in the empty-field message
// and its procedure parameter, so loading, checking and sending all walk kPercent.
struct PercentField {
    const char *field;      // of the record
    const char *label;      // in the dialog
    const char *checkName;  // in "Isikan persentase ... !"
    const char *param;      // of the add and change calls
};

// in the dialog's order
const PercentField kPercent[] = {
    {"tl1", "TL 1", "TL 1", "vtl1"},           {"tl2", "TL 2", "TL 2", "vtl2"},
    {"tl3", "TL 3", "TL 3", "vtl3"},           {"tl4", "TL 4", "TL 4", "vtl4"},
    {"psw1", "PSW 1", "PSW 1", "vpsw1"},       {"psw2", "PSW 2", "PSW 2", "vpsw2"},
    {"psw3", "PSW 3", "PSW 3", "vpsw3"},       {"psw4", "PSW 4", "PSW 4", "vpsw4"},
    {"tk", "TK", "TK", "vtk"},                 {"hukdis1", "Hukdis Ringan", "Hukdis 1", "vhukdis1"},
    {"hukdis2", "Hukdis Sedang", "Hukdis 2", "vhukdis2"}, {"hukdis3", "Hukdis Berat", "Hukdis 3", "vhukdis3"},
    {"ak_minimal", "AK Minimal", "AK Minimal", "vakmin"}, {"nrb_minimal", "NRB Minimal", "NRB Minimal", "vnrbmin"},
};

// the order in which "Simpan" checks that every field is filled
const char *const kCheckOrder[] = {"tl1", "tl2", "tl3", "tl4", "psw1", "psw2", "psw3", "psw4",
                                   "hukdis1", "hukdis2", "hukdis3", "tk", "ak_minimal", "nrb_minimal"};

// Colons inside the date are only for display; values go to the server through sent().
const QString kDateTimeFormat = QStringLiteral("yyyy:MM:dd hh:mm:ss");

// The form in which the add and change procedures receive the open and close times.
QString sent(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

// "Januari 2025", "TPP-13 2025", "TPP-THR 2025" for a grid period "MM-YYYY"
QString deleteName(const QString &cell)
{
    // For "13-2025" month is 13 and the text is "TPP-13 2025"; for "03-2025" the month name comes
    // from index 2 of period::monthNames.
    const int month = cell.left(2).toInt();
    const QString year = cell.mid(3, 4);
    if (month == 13)
        return QStringLiteral("TPP-13 ") + year;
    if (month == 14)
        return QStringLiteral("TPP-THR ") + year;
    return period::monthNames().value(month - 1) + QLatin1Char(' ') + year;
}

// The list needs neither a period filter nor a keyword, because the list procedure takes no
// arguments.
ListSpec parameterSpec()
{
    ListSpec s;
    s.objectName = QStringLiteral("fmParameter");
    s.tabCaption = QStringLiteral("Parameter TPP Bulanan");
    s.period = false;
    s.keyword = false;
    s.listCall = QStringLiteral("Call `parameter_periodik_tampildata`()");
    s.columns = {{QStringLiteral("Periode"), QStringLiteral("periode"), period::gridText},
                 {QStringLiteral("TL 1"), QStringLiteral("tl1")}, {QStringLiteral("TL 2"), QStringLiteral("tl2")},
                 {QStringLiteral("TL 3"), QStringLiteral("tl3")}, {QStringLiteral("TL 4"), QStringLiteral("tl4")},
                 {QStringLiteral("PSW 1"), QStringLiteral("psw1")}, {QStringLiteral("PSW 2"), QStringLiteral("psw2")},
                 {QStringLiteral("PSW 3"), QStringLiteral("psw3")}, {QStringLiteral("PSW 4"), QStringLiteral("psw4")},
                 {QStringLiteral("Hukdis Ringan"), QStringLiteral("hukdis1")},
                 {QStringLiteral("Hukdis Sedang"), QStringLiteral("hukdis2")},
                 {QStringLiteral("Hukdis Berat"), QStringLiteral("hukdis3")},
                 {QStringLiteral("TMK"), QStringLiteral("tk")},
                 {QStringLiteral("NRB Minimal"), QStringLiteral("nrb_minimal")},
                 {QStringLiteral("Tanggal Aktif ASN"), QStringLiteral("tanggal_aktif")},
                 {QStringLiteral("Tanggal Buka"), QStringLiteral("tanggal_buka")},
                 {QStringLiteral("Tanggal Tutup"), QStringLiteral("tanggal_tutup")},
                 {QStringLiteral("NIP Admin"), QStringLiteral("nip_admin")},
                 {QStringLiteral("Created At"), QStringLiteral("created_at")}};
    s.cekIdCall = QStringLiteral("Call `parameter_periodik_cek_id`(:var_id)");
    s.hapusCall = QStringLiteral("Call `parameter_periodik_hapus`(:var_id, :var_nip)");
    // "\r" breaks the lines of the question; the period shown is the one of the current row.
    s.deleteQuestion = [](const ListScreen &l) {
        return QStringLiteral("Hapus data parameter dibawah ini? \r\rPeriode : ") + deleteName(l.currentValue(QStringLiteral("Periode")))
               + QStringLiteral("\r") + QStringLiteral("\r") + QStringLiteral("Catatan : ") + QStringLiteral("\r")
               + QStringLiteral("Ketiadaan parameter membuat proses tpp di periode tersebut tidak bisa dilaksanakan!");
    };
    return s;
}

// A calendar popup with the date and time shown in kDateTimeFormat.
QDateTimeEdit *dateTimePicker(QWidget *parent, const char *name, const QDateTime &value)
{
    auto *d = new QDateTimeEdit(value, parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(kDateTimeFormat);
    d->setCalendarPopup(true);
    return d;
}

// The existence test of both add dialogs: true when the period has no
// record yet; a record or a failed call has been reported.
bool periodFree(const QString &periode, QWidget *parent)
{
    // A non-empty result means the period already has parameters; a failed call yields no result
    // set and also returns false.
    auto rs = call::open(QStringLiteral("CALL `parameter_periodik_cek`(:var_periode) "),
                         {{QStringLiteral("var_periode"), periode}}, {call::Wording::standard(), parent, {}});
    if (!rs)
        return false;
    if (rs->recordCount() > 0) {
        platform().warn(QStringLiteral("Data periode sudah ada di sistem!"), parent);
        return false;
    }
    return true;
}

} // namespace

// The filter group is hidden since there is nothing to filter, and Reload Data only runs the list
// call again.
TfmParameter::TfmParameter(QWidget *parent) : ListScreen(parameterSpec(), parent)
{
    filterGroup()->hide();
    btnReload = addAction(QStringLiteral("btnReload"), QStringLiteral("Reload Data"));
    connect(btnReload, &QPushButton::clicked, this, [this] { tampilkanData(); });
}

void TfmParameter::tambah()
{
    // The menu opens at the mouse position and runs the chosen dialog modally; both dialogs
    // refresh this list themselves on success.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pmTambah"));
    menu.addAction(QStringLiteral("TPP 01-12"), this, &TfmParameter::tambahBulanan);
    menu.addAction(QStringLiteral("TPP 13-14 (THR)"), this, &TfmParameter::tambah1314);
    menu.exec(QCursor::pos());
}

void TfmParameter::tambahBulanan()
{
    TfmParameter_edit d(this, QStringLiteral("tambah"));
    d.exec();
}

void TfmParameter::tambah1314()
{
    TfmParameter1314_Edit d(this);
    d.exec();
}

void TfmParameter::ubah()
{
    // with no row there is no period to change
    if (sgData->dataRowCount() == 0) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa diubah!"), this);
        return;
    }
    const QString cell = currentValue(QStringLiteral("Periode"));
    // Months 13 and 14 have no change dialog, only delete and re-add.
    if (cell.left(2).toInt() >= 13) {
        platform().inform(QStringLiteral("Tidak dapat mengubah parameter khusus, silahkan hapus data dan buat parameter baru!"), this);
        return;
    }
    TfmParameter_edit d(this, QStringLiteral("ubah"));
    // The grid cell "03-2025" becomes the period "202503", used for both the title and load().
    d.setWindowTitle(QStringLiteral("Ubah Parameter TPP - Periode ") + cell.mid(3, 4) + cell.left(2));
    // When the lookup call fails, load() returns false and the dialog is not shown.
    if (d.load(cell.mid(3, 4) + cell.left(2)))
        d.exec();
}

TfmParameter_edit::TfmParameter_edit(TfmParameter *list, const QString &action)
    : QDialog(list), formAction(action), m_list(list)
{
    setObjectName(QStringLiteral("fmParameter_edit"));
    setWindowTitle(QStringLiteral("Tambah Parameter TPP"));
    auto *v = new QVBoxLayout(this);
    pnPeriode = new QGroupBox(QStringLiteral("Periode TPP"), this);
    auto *ph = new QHBoxLayout(pnPeriode);
    cbBulan = new QComboBox(pnPeriode);
    cbBulan->setObjectName(QStringLiteral("cbBulan"));
    cbBulan->addItems(period::monthNames().mid(0, 12));
    cbBulan->setMaxVisibleItems(12);
    edTahun = new QLineEdit(QStringLiteral("2025"), pnPeriode);
    edTahun->setObjectName(QStringLiteral("edTahun"));
    edTahun->setMaxLength(4);
    ph->addWidget(cbBulan);
    ph->addWidget(edTahun);
    ph->addStretch(1);
    // The period inputs show only when adding; a change takes its period from the list's current
    // row.
    pnPeriode->setVisible(formAction == QLatin1String("tambah"));
    v->addWidget(pnPeriode);

    auto *grid = new QGridLayout;
    int i = 0;
    // i counts only visible fields, laying them out two per row: i=0 fills columns 0-1 of row 0,
    // i=1 columns 2-3, i=2 starts row 1.
    for (const PercentField &f : kPercent) {
        auto *e = new QLineEdit(QStringLiteral("0"), this);
        e->setObjectName(QStringLiteral("ed_") + QLatin1String(f.field));
        auto *label = new QLabel(QString::fromLatin1(f.label), this);
        edPersen.insert(QString::fromLatin1(f.field), e);
        // The field stays in edPersen, so load() still fills it and simpan() still sends its text
        // as vakmin.
        if (qstrcmp(f.field, "ak_minimal") == 0) {
            // kept at "0"; not typed
            e->hide();
            label->hide();
            continue;
        }
        // a percentage with at most two decimals
        inputs::decimalNumber(e, 3, 2);
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(e, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    v->addLayout(grid);
    auto *dates = new QFormLayout;
    dtBuka = dateTimePicker(this, "dtBuka", QDateTime::currentDateTime());
    dtTutup = dateTimePicker(this, "dtTutup", QDateTime::currentDateTime());
    dates->addRow(QStringLiteral("Tgl Buka"), dtBuka);
    dates->addRow(QStringLiteral("Tgl tutup"), dtTutup);
    v->addLayout(dates);
    btnSimpan = inputs::button(this, QStringLiteral("btnSimpan"), QStringLiteral("Simpan"));
    v->addWidget(btnSimpan, 0, Qt::AlignRight);
    connect(btnSimpan, &QPushButton::clicked, this, &TfmParameter_edit::simpan);
}

bool TfmParameter_edit::load(const QString &p)
{
    auto rs = call::open(QStringLiteral("CALL `parameter_periodik_cek`(:var_periode) "), {{QStringLiteral("var_periode"), p}},
                         {call::Wording::standard(), m_list, {}});
    if (!rs)
        return false;
    // Each input takes the field of the record named by its key, so the record's column names must
    // match kPercent's field names.
    for (auto it = edPersen.cbegin(); it != edPersen.cend(); ++it)
        it.value()->setText(rs->field(it.key()));
    const QString iso = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    // A text that does not parse in this form yields an invalid QDateTime.
    dtBuka->setDateTime(QDateTime::fromString(rs->field(QStringLiteral("tanggal_buka")), iso));
    dtTutup->setDateTime(QDateTime::fromString(rs->field(QStringLiteral("tanggal_tutup")), iso));
    return true;
}

void TfmParameter_edit::simpan()
{
    // Fields are checked in kCheckOrder, which puts TK after the Hukdis fields unlike the dialog;
    // the first empty field is reported and focused.
    for (const char *name : kCheckOrder) {
        QLineEdit *e = edPersen.value(QString::fromLatin1(name));
        if (!e->text().isEmpty())
            continue;
        // The message uses checkName, so "hukdis1" is reported as "Hukdis 1" while its label reads
        // "Hukdis Ringan".
        const char *check = "";
        for (const PercentField &f : kPercent)
            if (qstrcmp(f.field, name) == 0)
                check = f.checkName;
        platform().message(MsgKind::Error, QStringLiteral("Isikan persentase %1 !").arg(QString::fromLatin1(check)), this);
        e->setFocus();
        return;
    }
    const bool change = formAction == QLatin1String("ubah");
    if (change) {
        // the period of the list's current row
        const QString cell = m_list->currentValue(QStringLiteral("Periode"));
        // Taken from the list again at saving time, from the same row that ubah() loaded.
        periode = cell.mid(3, 4) + cell.left(2);
    } else {
        period::getPeriode(cbBulan, edTahun, periode, namaperiode);
        // On a clash or a failed check periodFree has already reported it, so the dialog just
        // stays open.
        if (!periodFree(periode, this))
            return;
    }
    // Every kPercent field is sent, including the hidden AK Minimal one, followed by both times
    // and the logged-in NIP.
    Params p = {{QStringLiteral("vperiode"), periode}};
    for (const PercentField &f : kPercent)
        p.append({QString::fromLatin1(f.param), edPersen.value(QString::fromLatin1(f.field))->text()});
    p << qMakePair(QStringLiteral("vtglbuka"), sent(dtBuka->dateTime()))
      << qMakePair(QStringLiteral("vtgltutup"), sent(dtTutup->dateTime()))
      << qMakePair(QStringLiteral("vnip_admin"), login().nipLogin);
    // Both procedures take the same parameter list, so one Params serves either call.
    const QString text = change
        ? QStringLiteral("CALL `parameter_periodik_ubah`(:vperiode,:vtl1,:vtl2,:vtl3,:vtl4,:vpsw1,:vpsw2,:vpsw3,:vpsw4,:vtk,:vhukdis1,:vhukdis2,:vhukdis3,:vakmin,:vnrbmin,:vtglbuka,:vtgltutup,:vnip_admin) ")
        : QStringLiteral("CALL `parameter_periodik_tambah`(:vperiode,:vtl1,:vtl2,:vtl3,:vtl4,:vpsw1,:vpsw2,:vpsw3,:vpsw4,:vtk,:vhukdis1,:vhukdis2,:vhukdis3,:vakmin,:vnrbmin,:vtglbuka,:vtgltutup,:vnip_admin) ");
    // On a failed call the dialog stays open and the list is not refreshed.
    if (!call::exec(text, p, {call::Wording::standard(), this, {}}))
        return;
    platform().inform(change ? QStringLiteral("Data berhasil diupdate !") : QStringLiteral("Data berhasil ditambahkan !"), this);
    m_list->tampilkanData();
    accept();
}

TfmParameter1314_Edit::TfmParameter1314_Edit(TfmParameter *list) : QDialog(list), m_list(list)
{
    setObjectName(QStringLiteral("fmParameter1314_Edit"));
    setWindowTitle(QStringLiteral("Tambah Parameter TPP"));
    auto *v = new QVBoxLayout(this);
    auto *pn = new QGroupBox(QStringLiteral("Periode TPP"), this);
    auto *ph = new QHBoxLayout(pn);
    cbBulan = new QComboBox(pn);
    cbBulan->setObjectName(QStringLiteral("cbBulan"));
    // Only the two entries from index 12 on are offered, so combo index 0 stands for month 13 and
    // index 1 for month 14.
    cbBulan->addItems(period::monthNamesThr().mid(12, 2));
    edTahun = new QLineEdit(QStringLiteral("2025"), pn);
    edTahun->setObjectName(QStringLiteral("edTahun"));
    edTahun->setMaxLength(4);
    btn1 = inputs::button(pn, QStringLiteral("btn1"), QStringLiteral("btn1"));
    ph->addWidget(cbBulan);
    ph->addWidget(edTahun);
    ph->addStretch(1);
    ph->addWidget(btn1);
    v->addWidget(pn);
    auto *form = new QFormLayout;
    const QDateTime now = QDateTime::currentDateTime();
    dtAktif = new QDateEdit(now.date(), this);
    dtAktif->setObjectName(QStringLiteral("dtAktif"));
    dtAktif->setDisplayFormat(QStringLiteral("yyyy:MM:dd"));
    dtAktif->setCalendarPopup(true);
    dtBuka = dateTimePicker(this, "dtBuka", now);
    // The close time starts ten days after the open time.
    dtTutup = dateTimePicker(this, "dtTutup", now.addDays(10));
    form->addRow(QStringLiteral("ASN Aktif tanggal"), dtAktif);
    form->addRow(QStringLiteral("Tgl Buka"), dtBuka);
    form->addRow(QStringLiteral("Tgl tutup"), dtTutup);
    v->addLayout(form);
    auto *hint = new QLabel(QStringLiteral("Misal :\nKebijakan penerima TPP 14 adalah ASN yang aktif pada bulan maret 2025 dengan "
                                           "data jabatan bulan februari 2025, maka isikan tanggal diatas dengan tanggal 7 Maret "
                                           "2025, dan tarik data untuk periode ini dengan tanggal 7 Februari 2025"), this);
    hint->setObjectName(QStringLiteral("lbMisal"));
    hint->setWordWrap(true);
    v->addWidget(hint);
    btnSimpan = inputs::button(this, QStringLiteral("btnSimpan"), QStringLiteral("Simpan"));
    v->addWidget(btnSimpan, 0, Qt::AlignRight);
    connect(btnSimpan, &QPushButton::clicked, this, &TfmParameter1314_Edit::simpan);
    // btn1 only shows the period and its name that would be saved; nothing is checked or stored.
    connect(btn1, &QPushButton::clicked, this, [this] {
        getPeriode();
        platform().message(MsgKind::Plain, periode + QStringLiteral("|") + namaperiode, this);
    });
    resize(480, sizeHint().height());
}

void TfmParameter1314_Edit::getPeriode()
{
    // Year "2025" with index 1 gives "202514"; the year text is used as typed.
    periode = edTahun->text() + QString::number(cbBulan->currentIndex() + 13);
    namaperiode = cbBulan->currentText() + QLatin1Char(' ') + edTahun->text();
}

void TfmParameter1314_Edit::simpan()
{
    // The period is built again from the inputs at save time, so edits made after pressing btn1
    // still count.
    getPeriode();
    if (!periodFree(periode, this))
        return;
    if (!call::exec(QStringLiteral("CALL `parameter_1314_tambah`(:vperiode,:vtglaktif,:vtglbuka,:vtgltutup,:vnip_admin) "),
                    {{QStringLiteral("vperiode"), periode},
                     {QStringLiteral("vtglaktif"), dtAktif->date().toString(QStringLiteral("yyyy-MM-dd"))},
                     {QStringLiteral("vtglbuka"), sent(dtBuka->dateTime())},
                     {QStringLiteral("vtgltutup"), sent(dtTutup->dateTime())},
                     {QStringLiteral("vnip_admin"), login().nipLogin}},
                    {call::Wording::standard(), this, {}}))
        return;
    platform().inform(QStringLiteral("Data berhasil ditambahkan !"), this);
    m_list->tampilkanData();
    accept();
}
