#include "amounts/GroupAmountScreen.h"

#include "amounts/AmountFields.h"
#include "common/DataGrid.h"
#include "common/GridColumns.h"
#include "common/Modal.h"
#include "common/Period.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GroupAmountSpec healthCentreHeadAmounts()
{
    GroupAmountSpec s;
    s.objectName = QStringLiteral("fmBesaranKapus");
    s.editorName = QStringLiteral("fmBesaranKapus_Edit");
    s.listCall = QStringLiteral("Call `besaran_kapus_tampildata`()");
    s.cekCall = QStringLiteral("CALL `besaran_Kapus_cek`(:var_periode)");
    s.tambahCall = QStringLiteral("CALL `besaran_Kapus_tambah`(:var_periode, :var_basic, :var_bk, :var_pk, :var_kk, :var_kp, "
                                  ":var_total, :var_admin)");
    s.ubahCall = QStringLiteral("CALL `besaran_Kapus_ubah`(:var_id, :var_basic, :var_bk, :var_pk, :var_kk, :var_kp, :var_total, "
                                ":var_admin)");
    s.hapusCall = QStringLiteral("CALL `besaran_kapus_hapus`(:var_id, :var_admin)");
    s.counterText = QStringLiteral("Jumlah Data : ");
    s.adminTitle = QStringLiteral("Admin");
    s.addTitle = QStringLiteral("Tambah Besaran TPP Kepala Puskesmas");
    s.changeTitle = QStringLiteral("Ubah Besaran TPP Kepala Puskesmas");
    s.anyKeyOnTutupCloses = true;
    return s;
}

GroupAmountSpec coordinatorAmounts()
{
    GroupAmountSpec s;
    s.objectName = QStringLiteral("fmBesaranKorwil");
    s.editorName = QStringLiteral("fmBesaranKorwil_Edit");
    s.listCall = QStringLiteral("CALL `besaran_korwil_tampildata`()");
    s.cekCall = QStringLiteral("CALL `besaran_korwil_cek`(:var_periode)");
    s.tambahCall = QStringLiteral("CALL `besaran_korwil_tambah`(:var_periode, :var_basic, :var_bk, :var_pk, :var_kk, :var_kp, "
                                  ":var_total, :var_admin)");
    s.ubahCall = QStringLiteral("CALL `besaran_korwil_ubah`(:var_id, :var_basic, :var_bk, :var_pk, :var_kk, :var_kp, :var_total, "
                                ":var_admin)");
    s.hapusCall = QStringLiteral("CALL `besaran_korwil_hapus`(:var_id, :var_admin)");
    s.counterText = QStringLiteral("Jumlah data : ");
    s.adminTitle = QStringLiteral("NIP Admin");
    s.emptyKeepsHeaders = true;
    s.listWording = call::Wording::exports();
    s.addTitle = QStringLiteral("Tambah Besaran TPP Koordinator Wilayah");
    s.changeTitle = QStringLiteral("Ubah Besaran TPP Koordinator Wilayah");
    return s;
}

namespace {
constexpr int kPeriodColumn = 2;
constexpr int kFirstAmountColumn = 3;
const QString kFailure = QStringLiteral("Terjadi kesalahan!\r\rInfo : ");

QList<GridColumn> groupColumns(const QString &adminTitle)
{
    return {GridColumn::hidden(QStringLiteral("id")),
            GridColumn::number(),
            GridColumn::period(QStringLiteral("Periode"), QStringLiteral("periode")),
            GridColumn::amount(QStringLiteral("Basic TPP"), QStringLiteral("tpp_basic")),
            GridColumn::amount(QStringLiteral("TPP BK"), QStringLiteral("tpp_bk")),
            GridColumn::amount(QStringLiteral("TPP PK"), QStringLiteral("tpp_pk")),
            GridColumn::amount(QStringLiteral("TPP KK"), QStringLiteral("tpp_kk")),
            GridColumn::amount(QStringLiteral("TPP KP"), QStringLiteral("tpp_kp")),
            GridColumn::amount(QStringLiteral("TPP Total"), QStringLiteral("tpp_total")),
            {adminTitle, QStringLiteral("created_by")},
            {QStringLiteral("Created At"), QStringLiteral("created_at")}};
}

} // namespace

QStringList GroupAmountEditor::monthNames()
{
    QStringList m = period::monthNames();
    m[12] = QStringLiteral("TPP Ke-13");
    m[13] = QStringLiteral("TPP THR");
    return m;
}

GroupAmountEditor::GroupAmountEditor(const GroupAmountSpec &spec, GroupAmountScreen *screen)
    : QDialog(screen), m_spec(spec), m_screen(screen)
{
    setObjectName(spec.editorName);
    auto *v = new QVBoxLayout(this);
    v->setSizeConstraint(QLayout::SetFixedSize);
    auto *form = new QFormLayout;
    auto *periodRow = new QHBoxLayout;
    cbBulan = new QComboBox(this);
    cbBulan->setObjectName(QStringLiteral("cbBulan"));
    cbBulan->setMinimumWidth(140);
    edTahun = new QLineEdit(this);
    edTahun->setObjectName(QStringLiteral("edTahun"));
    edTahun->setMaxLength(4);
    edTahun->setMaximumWidth(70);
    periodRow->addWidget(cbBulan);
    periodRow->addWidget(edTahun);
    periodRow->addStretch(1);
    form->addRow(QStringLiteral("Periode TPP"), periodRow);

    // amounts of up to 15 digits, as the server stores them
    edBasic = amounts::amountBox(QStringLiteral("edBasic"), this, 15);
    auto *basicRow = new QHBoxLayout;
    basicRow->addWidget(edBasic);
    basicRow->addWidget(new QLabel(QStringLiteral("* Isikan nominal tanpa koma"), this));
    form->addRow(QStringLiteral("Basic TPP"), basicRow);
    edBebanKerja = amounts::amountBox(QStringLiteral("edBebanKerja"), this, 15);
    edPrestasiKerja = amounts::amountBox(QStringLiteral("edPrestasiKerja"), this, 15);
    edKondisiKerja = amounts::amountBox(QStringLiteral("edKondisiKerja"), this, 15);
    edKelangkaanProfesi = amounts::amountBox(QStringLiteral("edKelangkaanProfesi"), this, 15);
    form->addRow(QStringLiteral("Beban Kerja"), edBebanKerja);
    form->addRow(QStringLiteral("Prestasi Kerja"), edPrestasiKerja);
    form->addRow(QStringLiteral("Kondisi Kerja"), edKondisiKerja);
    form->addRow(QStringLiteral("Kelangkaan Profesi"), edKelangkaanProfesi);
    btHitung = amounts::button(QStringLiteral("btHitung"), QStringLiteral("Hitung Total"), this);
    form->addRow(QString(), btHitung);
    edTotal = new QLineEdit(this);
    edTotal->setObjectName(QStringLiteral("edTotal"));
    edTotal->setReadOnly(true);
    edTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("Total TPP"), edTotal);
    v->addLayout(form);
    btSimpan = amounts::button(QStringLiteral("btSimpan"), QStringLiteral("Simpan"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btSimpan);
    v->addLayout(buttons);
    connect(btHitung, &QPushButton::clicked, this, &GroupAmountEditor::hitungTotal);
    connect(btSimpan, &QPushButton::clicked, this, &GroupAmountEditor::simpan);
}

void GroupAmountEditor::prepareAdd()
{
    aksi = QStringLiteral("tambah");
    cbBulan->clear();
    cbBulan->addItems(monthNames());
    cbBulan->setMaxVisibleItems(14);
    cbBulan->setCurrentIndex(0);
    edTahun->setText(QDate::currentDate().toString(QStringLiteral("yyyy")));
    setWindowTitle(m_spec.addTitle);
    for (QLineEdit *e : {edBasic, edBebanKerja, edPrestasiKerja, edKondisiKerja, edKelangkaanProfesi, edTotal})
        e->clear();
}

void GroupAmountEditor::prepareChange(const QString &id, const QString &periodCell, const QStringList &amountCells)
{
    aksi = QStringLiteral("ubah");
    setWindowTitle(m_spec.changeTitle);
    // "MM-YYYY" back to the period code
    var_periode = periodCell.mid(3, 4) + periodCell.left(2);
    for (QLineEdit *e : {edBasic, edBebanKerja, edPrestasiKerja, edKondisiKerja, edKelangkaanProfesi})
        e->clear();
    record_id = id;
    // the month's name stands in the box without being a choice of it
    const int month = periodCell.left(2).toInt();
    cbBulan->clear();
    cbBulan->setPlaceholderText(month >= 1 && month <= 14 ? monthNames()[month - 1] : QString());
    cbBulan->setCurrentIndex(-1);
    cbBulan->setEnabled(false);
    edTahun->setText(periodCell.mid(3, 4));
    edTahun->setReadOnly(true);
    const QList<QLineEdit *> boxes = {edBasic, edBebanKerja, edPrestasiKerja, edKondisiKerja, edKelangkaanProfesi};
    for (int i = 0; i < boxes.size() && i < amountCells.size(); ++i)
        boxes[i]->setText(amounts::plainDigits(amountCells[i]));
    hitungTotal();
}

QList<QLineEdit *> GroupAmountEditor::perAccountBoxes() const
{
    return {edBebanKerja, edPrestasiKerja, edKondisiKerja, edKelangkaanProfesi};
}

void GroupAmountEditor::hitungTotal()
{
    edTotal->setText(amounts::sumText(perAccountBoxes()));
}

bool GroupAmountEditor::simpan()
{
    if (cbBulan->currentIndex() >= 0)
        var_periode = edTahun->text().trimmed() + QStringLiteral("%1").arg(cbBulan->currentIndex() + 1, 2, 10, QLatin1Char('0'));
    // (an empty field counts 0 and shows "0"; an empty form is refused like
    // one of zeros)
    hitungTotal();
    if (!amounts::basicAndTotalGiven(this, edBasic, perAccountBoxes(), edTotal))
        return false;
    const Params amounts{{QStringLiteral("var_basic"), edBasic->text()},
                         {QStringLiteral("var_bk"), edBebanKerja->text()},
                         {QStringLiteral("var_pk"), edPrestasiKerja->text()},
                         {QStringLiteral("var_kk"), edKondisiKerja->text()},
                         {QStringLiteral("var_kp"), edKelangkaanProfesi->text()},
                         {QStringLiteral("var_total"), edTotal->text()},
                         {QStringLiteral("var_admin"), login().nipLogin}};
    const call::Wording failure = call::Wording::amounts();
    if (aksi == QLatin1String("tambah")) {
        auto rs = call::open(m_spec.cekCall, {{QStringLiteral("var_periode"), var_periode}}, {failure, this, {}});
        if (!rs)
            return false;
        jumlah_data = rs->recordCount();
        if (jumlah_data >= 1) {
            platform().inform(QStringLiteral("Data sudah ada di database!"), this);
            return false;
        }
        if (!call::exec(m_spec.tambahCall, Params{{QStringLiteral("var_periode"), var_periode}} + amounts, {failure, this, {}}))
            return false;
        platform().inform(QStringLiteral("Data berhasil ditambahkan!"), this);
    } else {
        if (!call::exec(m_spec.ubahCall, Params{{QStringLiteral("var_id"), record_id}} + amounts, {failure, this, {}}))
            return false;
        platform().inform(QStringLiteral("Data berhasil diupdate!"), this);
    }
    accept();
    m_screen->reloadData();
    return true;
}

GroupAmountScreen::GroupAmountScreen(GroupAmountSpec spec, QWidget *parent) : QDialog(parent), m_spec(std::move(spec))
{
    setObjectName(m_spec.objectName);
    auto *v = new QVBoxLayout(this);
    auto *actions = new QHBoxLayout;
    btnReload = amounts::button(QStringLiteral("btnReload"), QStringLiteral("Reload Data"), this);
    btnTambah = amounts::button(QStringLiteral("btnTambah"), QStringLiteral("Tambah"), this);
    btnUbah = amounts::button(QStringLiteral("btnUbah"), QStringLiteral("Ubah"), this);
    btnHapus = amounts::button(QStringLiteral("btnHapus"), QStringLiteral("Hapus"), this);
    for (QPushButton *b : {btnReload, btnTambah, btnUbah, btnHapus})
        actions->addWidget(b);
    actions->addStretch(1);
    lbJumlahData = new QLabel(QStringLiteral("Jumlah Data : 0"), this);
    lbJumlahData->setObjectName(QStringLiteral("lbJumlahData"));
    actions->addWidget(lbJumlahData);
    v->addLayout(actions);
    sgData = new DataGrid(this);
    sgData->setObjectName(QStringLiteral("sgData"));
    v->addWidget(sgData, 1);
    auto *bottom = new QHBoxLayout;
    btnTutup = amounts::button(QStringLiteral("btnTutup"), QStringLiteral("Tutup"), this);
    bottom->addStretch(1);
    bottom->addWidget(btnTutup);
    v->addLayout(bottom);
    if (m_spec.anyKeyOnTutupCloses)
        btnTutup->installEventFilter(this);
    connect(btnReload, &QPushButton::clicked, this, &GroupAmountScreen::reloadData);
    connect(btnTambah, &QPushButton::clicked, this, &GroupAmountScreen::tambah);
    connect(btnUbah, &QPushButton::clicked, this, &GroupAmountScreen::ubah);
    connect(btnHapus, &QPushButton::clicked, this, &GroupAmountScreen::hapus);
    connect(btnTutup, &QPushButton::clicked, this, &QDialog::reject);
}

bool GroupAmountScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == btnTutup && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // a key alone, not a modifier being pressed for a combination
        if (k->key() != Qt::Key_Shift && k->key() != Qt::Key_Control && k->key() != Qt::Key_Alt && k->key() != Qt::Key_Meta) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool GroupAmountScreen::reloadData()
{
    auto rs = call::open(m_spec.listCall, {}, {m_spec.listWording, this, {}});
    if (!rs)
        return false;
    lbJumlahData->setText(m_spec.counterText + QString::number(rs->recordCount()));
    fillGrid(sgData, *rs, groupColumns(m_spec.adminTitle), 2, m_spec.emptyKeepsHeaders);
    return true;
}

void GroupAmountScreen::tambah()
{
    GroupAmountEditor d(m_spec, this);
    d.prepareAdd();
    showModal(d);
}

void GroupAmountScreen::ubah()
{
    if (sgData->dataRowCount() == 0) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa diubah!"), this);
        return;
    }
    QStringList cells;
    for (int c = kFirstAmountColumn; c < kFirstAmountColumn + 5; ++c)
        cells << sgData->currentCell(c);
    GroupAmountEditor d(m_spec, this);
    d.prepareChange(sgData->currentCell(0), sgData->currentCell(kPeriodColumn), cells);
    showModal(d);
}

void GroupAmountScreen::hapus()
{
    if (sgData->dataRowCount() == 0) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa dihapus!"), this);
        return;
    }
    if (!platform().ask(QStringLiteral("Hapus data besaran TPP terpilih?"), this)) {
        reloadData();
        return;
    }
    // a failed delete is not followed by a reload
    if (!call::exec(m_spec.hapusCall,
                    {{QStringLiteral("var_id"), sgData->currentCell(0)}, {QStringLiteral("var_admin"), login().nipLogin}},
                    {call::Wording::amounts(), this, {}}))
        return;
    platform().inform(QStringLiteral("Data berhasil dihapus!"), this);
    reloadData();
}
