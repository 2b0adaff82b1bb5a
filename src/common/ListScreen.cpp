#include "common/ListScreen.h"

#include "common/DataGrid.h"
#include "db/Call.h"
#include "db/Session.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QPushButton *plainButton(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);   // Enter belongs to the boxes, not to a button
    return b;
}
} // namespace

ListScreen::ListScreen(ListSpec spec, QWidget *parent) : QDialog(parent), m_spec(std::move(spec))
{
    setObjectName(m_spec.objectName);
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto *outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pgc1"));
    outer->addWidget(m_tabs);
    auto *page = new QWidget(m_tabs);
    m_tabs->addTab(page, m_spec.tabCaption);
    m_page = new QVBoxLayout(page);

    m_filter = new QGroupBox(QStringLiteral("[ Filter Data ]"), page);
    m_filterLayout = new QHBoxLayout(m_filter);
    if (m_spec.period) {
        cbBulan = new QComboBox(m_filter);
        cbBulan->setObjectName(QStringLiteral("cbBulan"));
        cbBulan->addItems(m_spec.monthsThr ? period::monthNamesThr() : period::monthNames());
        cbBulan->setMaxVisibleItems(14);
        cbBulan->setCurrentIndex(0);
        edTahun = new QLineEdit(QStringLiteral("2025"), m_filter);
        edTahun->setObjectName(QStringLiteral("edTahun"));
        edTahun->setMaxLength(4);
        edTahun->setMaximumWidth(70);
        m_filterLayout->addWidget(new QLabel(m_spec.periodLabel, m_filter));
        m_filterLayout->addWidget(cbBulan);
        m_filterLayout->addWidget(new QLabel(QStringLiteral("Tahun"), m_filter));
        m_filterLayout->addWidget(edTahun);
    }
    if (m_spec.keyword) {
        edKeyword = new QLineEdit(m_filter);
        edKeyword->setObjectName(QStringLiteral("edKeyword"));
        edKeyword->setPlaceholderText(QStringLiteral("Kata kunci"));
        edKeyword->setMaxLength(200);
        edKeyword->setMinimumWidth(220);
        btnClearKeyword = plainButton(QStringLiteral("btnClearKeyword"), QStringLiteral("x"), m_filter);
        btnClearKeyword->setMaximumWidth(28);
        m_filterLayout->addWidget(new QLabel(m_spec.keywordLabel, m_filter));
        m_filterLayout->addWidget(edKeyword, 1);
        m_filterLayout->addWidget(btnClearKeyword);
        connect(btnClearKeyword, &QPushButton::clicked, this, [this] {
            edKeyword->clear();
            edKeyword->setFocus();
        });
        connect(edKeyword, &QLineEdit::returnPressed, this, [this] { tampilkanData(); });
    }
    btnTampil = plainButton(QStringLiteral("btnTampil"), QStringLiteral("Tampilkan Data"), m_filter);
    m_filterLayout->addWidget(btnTampil);
    if (!m_spec.keyword)
        m_filterLayout->addStretch(1);
    connect(btnTampil, &QPushButton::clicked, this, [this] { tampilkanData(); });
    m_page->addWidget(m_filter);

    m_actions = new QHBoxLayout;
    for (const QString &a : m_spec.actions) {
        QPushButton *b = addAction(QStringLiteral("btn") + a, a);
        if (a == QLatin1String("Tambah")) {
            btnTambah = b;
            connect(b, &QPushButton::clicked, this, [this] { tambah(); });
        } else if (a == QLatin1String("Ubah")) {
            btnUbah = b;
            connect(b, &QPushButton::clicked, this, [this] { ubah(); });
        } else if (a == QLatin1String("Hapus")) {
            btnHapus = b;
            connect(b, &QPushButton::clicked, this, [this] { hapus(); });
        }
    }
    m_actions->addStretch(1);
    m_page->addLayout(m_actions);

    sgData = new DataGrid(page);
    sgData->setObjectName(QStringLiteral("sgData"));
    m_page->addWidget(sgData, 1);
    connect(sgData, &DataGrid::rowActivated, this, [this](int row) { rowAction(row); });

    auto *bottom = new QHBoxLayout;
    lbJumlahData = new QLabel(QStringLiteral("Jumlah Data : 0"), this);
    lbJumlahData->setObjectName(QStringLiteral("lbJumlahData"));
    btnTutup = plainButton(QStringLiteral("btnTutup"), QStringLiteral("Tutup"), this);
    connect(btnTutup, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(lbJumlahData);
    bottom->addStretch(1);
    bottom->addWidget(btnTutup);
    outer->addLayout(bottom);
}

QPushButton *ListScreen::addAction(const QString &objectName, const QString &caption)
{
    QPushButton *b = plainButton(objectName, caption, this);
    // keep a trailing stretch last
    const int stretchAt = m_actions->count() > 0 && m_actions->itemAt(m_actions->count() - 1)->spacerItem()
                              ? m_actions->count() - 1 : m_actions->count();
    m_actions->insertWidget(stretchAt, b);
    return b;
}

void ListScreen::getPeriode()
{
    if (cbBulan && edTahun)
        period::getPeriode(cbBulan, edTahun, periode, namaperiode);
}

QString ListScreen::keywordText() const
{
    if (!edKeyword)
        return {};
    return m_spec.trimKeyword ? edKeyword->text().trimmed() : edKeyword->text();
}

Params ListScreen::listParams() const
{
    Params p;
    const QString text = listCallText();
    if (text.contains(QLatin1String(":var_periode")))
        p.append({QStringLiteral("var_periode"), periode});
    if (text.contains(QLatin1String(":var_keyword")))
        p.append({QStringLiteral("var_keyword"), keywordText()});
    return p;
}

QString ListScreen::currentValue(const QString &header) const
{
    for (int i = 0; i < m_spec.columns.size(); ++i)
        if (m_spec.columns[i].header == header)
            return sgData->currentCell(i + 2);
    return {};
}

bool ListScreen::tampilkanData()
{
    if (m_spec.period) {
        if (!period::yearAccepted(edTahun, this, m_spec.years))
            return false;
        getPeriode();
    }
    auto rs = call::open(listCallText(), listParams(), {call::Wording::standard(), this, {}});
    if (!rs)
        return false;
    lbJumlahData->setText(QStringLiteral("Jumlah Data : ") + QString::number(rs->recordCount()));
    QStringList headers, fields;
    QList<CellFormat> formats;
    for (const ListColumn &c : m_spec.columns) {
        headers << c.header;
        fields << c.field;
        formats << c.format;
    }
    sgData->fill(*rs, m_spec.keyField, headers, fields, m_spec.fixedColumns, formats);
    for (int i = 0; i < m_spec.columns.size(); ++i)
        if (m_spec.columns[i].hidden)
            sgData->setColumnHidden(i + 2, rs->recordCount() > 0);
    return true;
}

void ListScreen::hapus()
{
    if (sgData->gridRowCount() <= 1) {
        platform().warn(QStringLiteral("Tidak ada data yang bisa dihapus!"), this);
        return;
    }
    const QString question = m_spec.deleteQuestion ? m_spec.deleteQuestion(*this) : QStringLiteral("Hapus data ini?");
    if (!platform().ask(question, this))
        return;
    const QString id = sgData->currentCell(0);
    bool gone = false;
    call::Options o{call::Wording::standard(), this, [this] { tampilkanData(); }};
    const bool ok = call::run([&](call::Op &op) {
        if (op.open(m_spec.cekIdCall, {{QStringLiteral("var_id"), id}}).recordCount() == 0) {
            gone = true;
            return;
        }
        op.exec(m_spec.hapusCall, {{QStringLiteral("var_id"), id}, {m_spec.hapusAdminParam, login().nipLogin}});
    }, o);
    if (!ok)
        return;   // reloaded before the box
    if (gone) {
        platform().inform(QStringLiteral("Data sudah tidak tersedia!"), this);
        return;
    }
    platform().inform(QStringLiteral("Data berhasil dihapus!"), this);
    tampilkanData();
}

void ListScreen::rowAction(int) {}
