#include "amounts/AmountTableScreen.h"

#include "amounts/AmountEditor.h"
#include "amounts/AmountExport.h"
#include "amounts/AmountFields.h"
#include "common/DataGrid.h"
#include "common/ImportDialog.h"
#include "common/Modal.h"
#include "common/Period.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kImportWarning = QStringLiteral("Melakukan Import data akan menghapus semua inputan sebelumnya!\r\r"
                                              "Lakukan export excel dulu untuk melakukan backup data!");

QString importQuestion(const QString &name, const QString &ext)
{
    return QStringLiteral("Import data besaran TPP %1 untuk TPP periode ini?\r\rCatatan :\r- File *.%2 sesuai export dari "
                          "aplikasi\r- ubah hanya pada kolom nominal per rekening")
        .arg(name, ext);
}

QList<GridColumn> amountColumns(bool additional)
{
    QList<GridColumn> c = {GridColumn::amount(QStringLiteral("Basic TPP"), QStringLiteral("tpp_basic")),
                           GridColumn::amount(QStringLiteral("TPP BK"), QStringLiteral("tpp_bk")),
                           GridColumn::amount(QStringLiteral("TPP PK"), QStringLiteral("tpp_pk")),
                           GridColumn::amount(QStringLiteral("TPP KK"), QStringLiteral("tpp_kk")),
                           GridColumn::amount(QStringLiteral("TPP KP"), QStringLiteral("tpp_kp"))};
    if (additional)
        c += QList<GridColumn>{GridColumn::amount(QStringLiteral("TPP BK T"), QStringLiteral("tpp_bk_tambahan")),
                               GridColumn::amount(QStringLiteral("TPP PK T"), QStringLiteral("tpp_pk_tambahan")),
                               GridColumn::amount(QStringLiteral("TPP KK T"), QStringLiteral("tpp_kk_tambahan")),
                               GridColumn::amount(QStringLiteral("TPP KP T"), QStringLiteral("tpp_kp_tambahan"))};
    c += QList<GridColumn>{GridColumn::amount(QStringLiteral("TPP Total"), QStringLiteral("tpp_total")),
                           {QStringLiteral("NIP Admin"), QStringLiteral("created_by")},
                           {QStringLiteral("Created At"), QStringLiteral("created_at")}};
    return c;
}

// Stored structural amounts: 20 columns.
QList<GridColumn> structuralColumns()
{
    return QList<GridColumn>{GridColumn::hidden(QStringLiteral("id")), GridColumn::number(),
                             GridColumn::period(QStringLiteral("Periode"), QStringLiteral("periode")),
                             {QStringLiteral("Nama PD"), QStringLiteral("nama_induk")},
                             {QStringLiteral("Nama Jabatan"), QStringLiteral("nama_jabatan")},
                             {QStringLiteral("Eselon"), QStringLiteral("eselon")},
                             {QStringLiteral("Kelas Jab"), QStringLiteral("kelas")},
                             {QStringLiteral("Keterangan"), QStringLiteral("keterangan")}}
        + amountColumns(true);
}

// Structural units without an amount: 10 columns.
QList<GridColumn> structuralEmptyColumns()
{
    return {GridColumn::hidden(QStringLiteral("id")), GridColumn::number(),
            GridColumn::period(QStringLiteral("Periode"), QStringLiteral("periode")),
            {QStringLiteral("Nama PD"), QStringLiteral("nama_induk")},
            {QStringLiteral("Nama Jabatan"), QStringLiteral("nama_jabatan")},
            {QStringLiteral("Nama Unit Atasan"), QStringLiteral("nama_unit_atasan")},
            {QStringLiteral("Eselon"), QStringLiteral("eselon")},
            {QStringLiteral("Kelas Jab"), QStringLiteral("kelas")},
            {QStringLiteral("Keterangan"), QStringLiteral("keterangan")},
            GridColumn::amount(QStringLiteral("TPP Total"), QStringLiteral("tpp_total"))};
}

// Stored functional and executor amounts: 16 columns (the additional
// amounts are in the total, not shown apart).
QList<GridColumn> jobColumns()
{
    return QList<GridColumn>{GridColumn::hidden(QStringLiteral("id")), GridColumn::number(),
                             GridColumn::period(QStringLiteral("Periode"), QStringLiteral("periode")),
                             {QStringLiteral("Nama Jabatan"), QStringLiteral("nama_jabatan")},
                             {QStringLiteral("Kelas"), QStringLiteral("kelas")},
                             {QStringLiteral("Nama Unit"), QStringLiteral("nama_unit")},
                             {QStringLiteral("Nama Unit Atasan"), QStringLiteral("nama_unit_atasan")},
                             {QStringLiteral("Nama Unit Induk"), QStringLiteral("nama_induk")}}
        + amountColumns(false);
}

// Posts without an amount: 15 columns, the unit and job keys hidden.
constexpr int kEmptyUnitColumn = 1;
constexpr int kEmptyJobColumn = 2;
QList<GridColumn> jobEmptyColumns()
{
    const QString zero = QStringLiteral("0");
    return {GridColumn::hidden(QStringLiteral("id")),
            GridColumn::hidden(QStringLiteral("unit_id"), QStringLiteral("Kd. unit")),
            GridColumn::hidden(QStringLiteral("jabatan_kode"), QStringLiteral("Kd. Jab")),
            GridColumn::number(),
            GridColumn::period(QStringLiteral("Periode"), QStringLiteral("periode")),
            {QStringLiteral("Nama Unit Induk"), QStringLiteral("nama_opd")},
            {QStringLiteral("Nama Unit"), QStringLiteral("nama_unit")},
            {QStringLiteral("Nama Jabatan"), QStringLiteral("nama_jabatan")},
            {QStringLiteral("Kelas Jab"), QStringLiteral("kelas_jabatan")},
            GridColumn::text(QStringLiteral("Basic TPP"), zero),
            GridColumn::text(QStringLiteral("TPP BK"), zero),
            GridColumn::text(QStringLiteral("TPP PK"), zero),
            GridColumn::text(QStringLiteral("TPP KK"), zero),
            GridColumn::text(QStringLiteral("TPP KP"), zero),
            GridColumn::text(QStringLiteral("TPP Total"), zero)};
}

AmountTableSpec jobSpec(const char *kind, const char *jabatan, const char *asn, const char *titleName, const char *deleteName,
                        const char *importExt, const char *importCaption)
{
    AmountTableSpec s;
    s.tabsName = QStringLiteral("pgBesaranTPP");
    s.filledTabName = QStringLiteral("tabBesaranTerisi");
    s.emptyTabName = QStringLiteral("tabBesaranKosong");
    s.kind = QLatin1String(kind);
    s.jabatan = QLatin1String(jabatan);
    s.asn = QLatin1String(asn);
    s.titleName = QLatin1String(titleName);
    s.deleteName = QLatin1String(deleteName);
    s.exportName = QStringLiteral("Export Besaran %1 - Periode ").arg(s.titleName);
    s.importKind = QStringLiteral("tpp") + s.jabatan + s.asn;
    s.importQuestion = importQuestion(s.titleName, QLatin1String(importExt));
    s.importCaption = QLatin1String(importCaption);
    return s;
}

} // namespace

AmountTableSpec structuralAmounts()
{
    AmountTableSpec s;
    s.objectName = QStringLiteral("fmBesaranStruktural");
    s.tabsName = QStringLiteral("pgBesaranStruktural");
    s.filledTabName = QStringLiteral("tabBesaranStrukturalTerisi");
    s.emptyTabName = QStringLiteral("tabBesaranStrukturalKosong");
    s.kind = QStringLiteral("struktural");
    s.titleName = QStringLiteral("Struktural");
    s.deleteName = QStringLiteral("struktural");
    s.exportName = QStringLiteral("Export Besaran Struktural - Periode ");
    s.importKind = QStringLiteral("tppstruktural");
    s.importQuestion = importQuestion(s.titleName, QStringLiteral("xls"));
    s.importCaption = QStringLiteral("Import data besaran TPP Struktural");
    return s;
}

AmountTableSpec functionalPnsAmounts()
{
    AmountTableSpec s = jobSpec("fungsional-pns", "fungsional", "pns", "Fungsional PNS", "fungsional PNS", "xls",
                                "Import data besaran TPP Fungsional PNS");
    s.objectName = QStringLiteral("fmBesaranFungsionalPNS");
    s.addView = {false, false};
    s.addEmptyView = {false, true};
    s.changeView = {false, false};
    return s;
}

AmountTableSpec functionalPppkAmounts()
{
    AmountTableSpec s = jobSpec("fungsional-pppk", "fungsional", "pppk", "Fungsional PPPK", "fungsional PPPK", "xls",
                                "Import data besaran TPP Fungsional PPPK");
    s.objectName = QStringLiteral("fmBesaranFungsionalPPPK");
    s.addView = {false, false};
    return s;
}

AmountTableSpec executorPnsAmounts()
{
    AmountTableSpec s = jobSpec("pelaksana-pns", "pelaksana", "pns", "Pelaksana PNS", "pelaksana", "xlsx",
                                "Import data besaran TPP Pelaksana");
    s.objectName = QStringLiteral("fmBesaranPelaksana");
    return s;
}

AmountTableSpec executorPppkAmounts()
{
    AmountTableSpec s = jobSpec("pelaksana-pppk", "pelaksana", "pppk", "Pelaksana PPPK", "pelaksana", "xlsx",
                                "Import data besaran TPP Pelaksana");
    s.objectName = QStringLiteral("fmBesaranPelaksanaPPPK");
    s.emptyExportName = QStringLiteral("Export Besaran Pelaksana PPPK (nominal kosong) - Periode ");
    return s;
}

namespace {

QLineEdit *filterBox(const QString &objectName, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setMaxLength(100);
    e->setMinimumWidth(120);
    return e;
}
} // namespace

AmountTableScreen::AmountTableScreen(AmountTableSpec spec, QWidget *parent) : QDialog(parent), m_spec(std::move(spec))
{
    setObjectName(m_spec.objectName);
    auto *outer = new QVBoxLayout(this);

    auto *filter = new QGroupBox(QStringLiteral("[ Filter Data ]"), this);
    auto *fl = new QHBoxLayout(filter);
    cbBulan = new QComboBox(filter);
    cbBulan->setObjectName(QStringLiteral("cbBulan"));
    cbBulan->addItems(period::monthNames());
    cbBulan->setMaxVisibleItems(14);
    cbBulan->setCurrentIndex(0);
    edTahun = new QLineEdit(QStringLiteral("2025"), filter);
    edTahun->setObjectName(QStringLiteral("edTahun"));
    edTahun->setMaxLength(4);
    edTahun->setMaximumWidth(70);
    edNamaUnit = filterBox(QStringLiteral("edNamaUnit"), filter);
    btnClearKeyword = amounts::button(QStringLiteral("btnClearKeyword"), QStringLiteral("x"), filter);
    edNamaJabatan = filterBox(QStringLiteral("edNamaJabatan"), filter);
    btnClearJabatan = amounts::button(QStringLiteral("btnClearJabatan"), QStringLiteral("x"), filter);
    for (QPushButton *b : {btnClearKeyword, btnClearJabatan})
        b->setMaximumWidth(28);
    btTampilData = amounts::button(QStringLiteral("btTampilData"), QStringLiteral("Tampilkan Data"), filter);
    fl->addWidget(new QLabel(QStringLiteral("Periode TPP"), filter));
    fl->addWidget(cbBulan);
    fl->addWidget(edTahun);
    fl->addSpacing(12);
    fl->addWidget(new QLabel(QStringLiteral("Nama Unit / Sub Unit"), filter));
    fl->addWidget(edNamaUnit, 1);
    fl->addWidget(btnClearKeyword);
    fl->addSpacing(12);
    fl->addWidget(new QLabel(QStringLiteral("Nama Jabatan"), filter));
    fl->addWidget(edNamaJabatan, 1);
    fl->addWidget(btnClearJabatan);
    fl->addSpacing(12);
    fl->addWidget(btTampilData);
    outer->addWidget(filter);

    tabs = new QTabWidget(this);
    tabs->setObjectName(m_spec.tabsName);
    auto *filled = new QWidget(tabs);
    filled->setObjectName(m_spec.filledTabName);
    auto *v1 = new QVBoxLayout(filled);
    auto *a1 = new QHBoxLayout;
    btnImport = amounts::button(QStringLiteral("btnImport"), QStringLiteral("Import Data"), filled);
    btnExport = amounts::button(QStringLiteral("btnExport"), QStringLiteral("Export Data"), filled);
    btnTambah = amounts::button(QStringLiteral("btnTambah"), QStringLiteral("Tambah"), filled);
    btnUbah = amounts::button(QStringLiteral("btnUbah"), QStringLiteral("Ubah"), filled);
    btnHapus = amounts::button(QStringLiteral("btnHapus"), QStringLiteral("Hapus"), filled);
    lbJumlahDataSTTerisi = new QLabel(QStringLiteral("Jumlah Data : 0"), filled);
    lbJumlahDataSTTerisi->setObjectName(QStringLiteral("lbJumlahDataSTTerisi"));
    for (QPushButton *b : {btnImport, btnExport, btnTambah, btnUbah, btnHapus})
        a1->addWidget(b);
    a1->addStretch(1);
    a1->addWidget(lbJumlahDataSTTerisi);
    v1->addLayout(a1);
    sgData = new DataGrid(filled);
    sgData->setObjectName(QStringLiteral("sgData"));
    v1->addWidget(sgData, 1);
    tabs->addTab(filled, QStringLiteral("Data Sudah Terinput di Database"));

    auto *empty = new QWidget(tabs);
    empty->setObjectName(m_spec.emptyTabName);
    auto *v2 = new QVBoxLayout(empty);
    auto *a2 = new QHBoxLayout;
    btnTambahBesaranKosong = amounts::button(QStringLiteral("btnTambahBesaranKosong"), QStringLiteral("Tambah"), empty);
    a2->addWidget(btnTambahBesaranKosong);
    if (!m_spec.emptyExportName.isEmpty()) {
        btnExportKosong = amounts::button(QStringLiteral("btnExportKosong"), QStringLiteral("Export Data"), empty);
        a2->addWidget(btnExportKosong);
        connect(btnExportKosong, &QPushButton::clicked, this, &AmountTableScreen::exportKosong);
    }
    lbJumlahDataSTKosong = new QLabel(QStringLiteral("Jumlah Data : 0"), empty);
    lbJumlahDataSTKosong->setObjectName(QStringLiteral("lbJumlahDataSTKosong"));
    a2->addStretch(1);
    a2->addWidget(lbJumlahDataSTKosong);
    v2->addLayout(a2);
    sgDataKosong = new DataGrid(empty);
    sgDataKosong->setObjectName(QStringLiteral("sgDataKosong"));
    v2->addWidget(sgDataKosong, 1);
    tabs->addTab(empty, QStringLiteral("Data Belum Terinput di Database"));
    outer->addWidget(tabs, 1);

    auto *bottom = new QHBoxLayout;
    btnTutup = amounts::button(QStringLiteral("btnTutup"), QStringLiteral("Tutup"), this);
    bottom->addStretch(1);
    bottom->addWidget(btnTutup);
    outer->addLayout(bottom);

    connect(btnClearKeyword, &QPushButton::clicked, this, [this] {
        edNamaUnit->clear();
        edNamaUnit->setFocus();
    });
    connect(btnClearJabatan, &QPushButton::clicked, this, [this] {
        edNamaJabatan->clear();
        edNamaJabatan->setFocus();
    });
    connect(btTampilData, &QPushButton::clicked, this, &AmountTableScreen::tampilkanData);
    connect(btnImport, &QPushButton::clicked, this, &AmountTableScreen::importData);
    connect(btnExport, &QPushButton::clicked, this, &AmountTableScreen::exportData);
    connect(btnTambah, &QPushButton::clicked, this, &AmountTableScreen::tambah);
    connect(btnUbah, &QPushButton::clicked, this, &AmountTableScreen::ubah);
    connect(btnHapus, &QPushButton::clicked, this, &AmountTableScreen::hapus);
    connect(btnTambahBesaranKosong, &QPushButton::clicked, this, &AmountTableScreen::tambahKosong);
    connect(btnTutup, &QPushButton::clicked, this, &QDialog::reject);
}

void AmountTableScreen::getPeriode()
{
    period::getPeriode(cbBulan, edTahun, periode, namaperiode);
}

Params AmountTableScreen::listParams(bool filters) const
{
    if (m_spec.structural())
        return {{QStringLiteral("var_periode"), periode},
                {QStringLiteral("var_unit"), filters ? edNamaUnit->text() : QString()},
                {QStringLiteral("var_jabatan"), filters ? edNamaJabatan->text() : QString()}};
    Params p{{QStringLiteral("var_periode"), periode},
             {QStringLiteral("var_jabatan"), m_spec.jabatan},
             {QStringLiteral("var_asn"), m_spec.asn}};
    if (filters)
        p << qMakePair(QStringLiteral("var_nama_unit"), edNamaUnit->text())
          << qMakePair(QStringLiteral("var_nama_jabatan"), edNamaJabatan->text());
    return p;
}

bool AmountTableScreen::tampilkanData()
{
    tabs->setCurrentIndex(0);
    if (!period::yearAccepted(edTahun, this))
        return false;
    getPeriode();
    const bool structural = m_spec.structural();
    // the filter boxes go as typed
    auto rs = structural ? call::open(QStringLiteral("Call `besaran_struktural_tampildata`(:var_periode, :var_unit, :var_jabatan)"),
                                      listParams(true), {call::Wording::standard(), this, {}})
                         : call::open(QStringLiteral("Call `besaran_jfjp_tampildata`(:var_periode, :var_jabatan, :var_asn, "
                                                     ":var_nama_unit, :var_nama_jabatan)"),
                                      listParams(true), {call::Wording::standard(), this, {}});
    if (!rs)
        return false;
    lbJumlahDataSTTerisi->setText(QStringLiteral("Jumlah Data : ") + QString::number(rs->recordCount()));
    fillGrid(sgData, *rs, structural ? structuralColumns() : jobColumns(), 2);

    // the second list: for structural amounts with the filters, for the
    // functional and executor amounts the whole period
    auto empty = structural
        ? call::open(QStringLiteral("CALL `besaran_struktural_tampildata_nominal_kosong`(:var_periode, :var_unit, :var_jabatan)"),
                     listParams(true), {call::Wording::amounts(), this, {}})
        : call::open(QStringLiteral("CALL `besaran_jfjp_tampildata_nominal_kosong`(:var_periode, :var_jabatan, :var_asn)"),
                     listParams(false), {call::Wording::amounts(), this, {}});
    if (empty) {
        lbJumlahDataSTKosong->setText(QStringLiteral("Jumlah data belum terinput : ") + QString::number(empty->recordCount()));
        if (structural)
            fillGrid(sgDataKosong, *empty, structuralEmptyColumns(), 2);
        else
            fillGrid(sgDataKosong, *empty, jobEmptyColumns(), 4);
    }
    tabs->setCurrentIndex(0);
    return true;
}

void AmountTableScreen::runEditor(const QString &action, bool jobPicker, const AdditionalView &view,
                                  const std::function<void(TfmBesaranTPP_Edit &)> &fill)
{
    TfmBesaranTPP_Edit d(this);
    const QString title = (action == QLatin1String("tambah") ? QStringLiteral("Tambah data besaran TPP ")
                                                              : QStringLiteral("Ubah data besaran TPP "))
                          + m_spec.titleName + QStringLiteral(" - Periode ") + namaperiode;
    d.prepare(action, m_spec.kind, title, jobPicker);
    d.showAdditional(view.fields, view.label);
    if (fill)
        fill(d);
    showModal(d);
}

void AmountTableScreen::tambah()
{
    // structural: the unit picker also names the job
    runEditor(QStringLiteral("tambah"), !m_spec.structural(), m_spec.addView);
}

void AmountTableScreen::tambahKosong()
{
    if (sgDataKosong->dataRowCount() == 0) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa ditambahkan!"), this);
        return;
    }
    if (m_spec.structural()) {
        const QString unit = sgDataKosong->currentCell(0);
        auto rs = call::open(QStringLiteral("CALL `unit_struktural_get`(:var_unit)"), {{QStringLiteral("var_unit"), unit}},
                             {call::Wording::standard(), this, {}});
        if (!rs)
            return;   // no editor
        runEditor(QStringLiteral("tambah"), false, m_spec.addEmptyView, [&](TfmBesaranTPP_Edit &d) {
            d.kode_unit = unit;
            d.edNamaUnit->setText(rs->field(QStringLiteral("nama_unit")) + QStringLiteral(" - ")
                                  + rs->field(QStringLiteral("nama_induk")));
            d.edNamaJabatan->setText(rs->field(QStringLiteral("nama_jabatan")));
        });
        return;
    }
    runEditor(QStringLiteral("tambah"), false, m_spec.addEmptyView, [this](TfmBesaranTPP_Edit &d) {
        d.kode_unit = sgDataKosong->currentCell(kEmptyUnitColumn);
        d.kode_jabatan = sgDataKosong->currentCell(kEmptyJobColumn);
        d.edNamaUnit->setText(sgDataKosong->currentCell(6) + QStringLiteral(" - ") + sgDataKosong->currentCell(5));
        d.edNamaJabatan->setText(sgDataKosong->currentCell(7));
    });
}

void AmountTableScreen::ubah()
{
    if (sgData->dataRowCount() == 0) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa diubah!"), this);
        return;
    }
    const bool structural = m_spec.structural();
    auto rs = call::open(structural ? QStringLiteral("CALL `besaran_struktural_cek_id`(:var_id)")
                                    : QStringLiteral("CALL `besaran_jfjp_cek_id`(:var_id)"),
                         {{QStringLiteral("var_id"), sgData->currentCell(0)}}, {call::Wording::standard(), this, {}});
    if (!rs)
        return;   // no editor
    if (rs->isEmpty()) {
        platform().inform(QStringLiteral("Data sudah tidak tersedia!"), this);
        tampilkanData();
        return;
    }
    runEditor(QStringLiteral("ubah"), false, m_spec.changeView, [&](TfmBesaranTPP_Edit &d) {
        d.periode = rs->field(QStringLiteral("periode"));
        d.kode_unit = rs->field(QStringLiteral("unit_id"));
        if (!structural)
            d.kode_jabatan = rs->field(QStringLiteral("jabatan_kode"));
        d.edNamaUnit->setText(rs->field(QStringLiteral("nama_unit")));
        d.edNamaJabatan->setText(rs->field(QStringLiteral("nama_jabatan")));
        d.edBasic->setText(rs->field(QStringLiteral("tpp_basic")));
        // all eight per-account amounts as stored, the additional ones too
        // (shown or hidden): the total shown and saved is their sum
        const QStringList fields = {QStringLiteral("tpp_bk"), QStringLiteral("tpp_pk"), QStringLiteral("tpp_kk"),
                                    QStringLiteral("tpp_kp"), QStringLiteral("tpp_bk_tambahan"),
                                    QStringLiteral("tpp_pk_tambahan"), QStringLiteral("tpp_kk_tambahan"),
                                    QStringLiteral("tpp_kp_tambahan")};
        const QList<QLineEdit *> boxes = d.perAccountBoxes();
        for (int i = 0; i < fields.size(); ++i)
            boxes[i]->setText(rs->field(fields[i]));
    });
}

void AmountTableScreen::hapus()
{
    if (sgData->gridRowCount() <= 1) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa dihapus!"), this);
        return;
    }
    // the structural question names the job (column 4) before the unit (column 3)
    const QString name = m_spec.structural() ? sgData->currentCell(4) + QStringLiteral(" - ") + sgData->currentCell(3)
                                             : sgData->currentCell(3);
    if (!platform().ask(QStringLiteral("Hapus data besaran ") + m_spec.deleteName + QStringLiteral(" dibawah ini? \r\rPeriode : ")
                            + namaperiode + QStringLiteral("\r") + QStringLiteral("Nama Jabatan : ") + name,
                        this))
        return;
    const QString id = sgData->currentCell(0);
    const QString cekId = m_spec.structural() ? QStringLiteral("Call `besaran_struktural_cek_id`(:var_id)")
                                              : QStringLiteral("Call `besaran_jfjp_cek_id`(:var_id)");
    auto rs = call::open(cekId, {{QStringLiteral("var_id"), id}}, {call::Wording::standard(), this, {}});
    if (!rs)
        return;
    jumlahdatatersedia = rs->recordCount();
    if (jumlahdatatersedia == 0) {
        platform().inform(QStringLiteral("Data sudah tidak tersedia!"), this);
        return;
    }
    const QString hapusCall = m_spec.structural() ? QStringLiteral("Call `besaran_struktural_hapus`(:var_id, :var_nip)")
                                                  : QStringLiteral("Call `besaran_jfjp_hapus`(:var_id, :var_nip)");
    // the list is shown again whether the delete succeeded or failed, then its box
    if (!call::exec(hapusCall, {{QStringLiteral("var_id"), id}, {QStringLiteral("var_nip"), login().nipLogin}},
                    {call::Wording::standard(), this, [this] { tampilkanData(); }}))
        return;
    platform().inform(QStringLiteral("Data berhasil dihapus!"), this);
    tampilkanData();
}

void AmountTableScreen::writeExport(const QString &name, const QString &callText)
{
    // always the whole period of the table, whatever the filter boxes hold
    amounts::exportToFile(this, name + periode, callText, listParams(false));
}

void AmountTableScreen::exportData()
{
    writeExport(m_spec.exportName,
                m_spec.structural()
                    ? QStringLiteral("CALL `besaran_struktural_ambildata_export`(:var_periode, :var_unit, :var_jabatan)")
                    : QStringLiteral("CALL `besaran_jfjp_ambildata_export`(:var_periode, :var_jabatan, :var_asn)"));
}

void AmountTableScreen::exportKosong()
{
    writeExport(m_spec.emptyExportName,
                QStringLiteral("CALL `besaran_jfjp_ambildatakosong_export`(:var_periode, :var_jabatan, :var_asn)"));
}

void AmountTableScreen::importData()
{
    platform().warn(kImportWarning, this);
    if (!platform().ask(m_spec.importQuestion, this))
        return;
    ImportCaller c{this, m_spec.importCaption, [this] { return periode; }, [this] { tampilkanData(); }, &RowCountX};
    runImport(m_spec.importKind, c);
}
