#include "common/Picker.h"

#include "common/DataGrid.h"
#include "db/Call.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QPushButton *pickerButton(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);   // Enter in the keyword searches
    return b;
}
} // namespace

PickerDialog::PickerDialog(const QString &objectName, QList<PickerMode> modes, QWidget *caller)
    : QDialog(caller), m_modes(std::move(modes)), m_caller(caller)
{
    setObjectName(objectName);
    auto *outer = new QVBoxLayout(this);
    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    outer->addWidget(pgc1);
    auto *page = new QWidget(pgc1);
    pgc1->addTab(page, QString());
    auto *v = new QVBoxLayout(page);

    auto *search = new QHBoxLayout;
    edKeyword = new QLineEdit(page);
    edKeyword->setObjectName(QStringLiteral("edKeyword"));
    edKeyword->setPlaceholderText(QStringLiteral("Kata kunci"));
    edKeyword->setMaxLength(200);
    btnCari = pickerButton(QStringLiteral("btnCari"), QStringLiteral("Cari Data"), page);
    search->addWidget(new QLabel(QStringLiteral("Kata Kunci"), page));
    search->addWidget(edKeyword, 1);
    search->addWidget(btnCari);
    v->addLayout(search);
    connect(edKeyword, &QLineEdit::returnPressed, this, [this] { cariData(); });
    connect(btnCari, &QPushButton::clicked, this, [this] { cariData(); });

    sgData = new DataGrid(page);
    sgData->setObjectName(QStringLiteral("sgData"));
    v->addWidget(sgData, 1);
    connect(sgData, &DataGrid::rowActivated, this, [this](int) { pilihData(); });

    auto *bottom = new QHBoxLayout;
    lbJumlahData = new QLabel(QStringLiteral("Jumlah Data : 0"), page);
    lbJumlahData->setObjectName(QStringLiteral("lbJumlahData"));
    btnPilih = pickerButton(QStringLiteral("btnPilih"), QStringLiteral("Pilih Data"), page);
    bottom->addWidget(lbJumlahData);
    bottom->addStretch(1);
    bottom->addWidget(btnPilih);
    v->addLayout(bottom);
    connect(btnPilih, &QPushButton::clicked, this, &PickerDialog::pilihData);
    resize(720, 480);
}

const PickerMode *PickerDialog::mode() const
{
    for (const PickerMode &m : m_modes)
        if (m.formAction == formAction)
            return &m;
    return nullptr;
}

void PickerDialog::prepare(const QString &action, const QString &tabCaption)
{
    formAction = action;
    if (QScreen *s = m_caller ? m_caller->screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    setWindowTitle(QString());
    const PickerMode *m = mode();
    pgc1->setTabText(0, !tabCaption.isEmpty() ? tabCaption : m ? m->tabCaption : QString());
    edKeyword->clear();
    cariData();
}

Params PickerDialog::searchParams() const
{
    return {{QStringLiteral("var_keyword"), edKeyword->text().trimmed()}};
}

bool PickerDialog::cariData()
{
    const PickerMode *m = mode();
    if (!m)
        return false;
    auto rs = call::open(m->statement, searchParams(), {call::Wording::standard(), this, {}});
    if (!rs)
        return false;
    QStringList headers, fields;
    for (const ListColumn &c : m->columns) {
        headers << c.header;
        fields << c.field;
    }
    for (const QString &f : m->hiddenFields) {
        headers << QString();
        fields << f;
    }
    sgData->fill(*rs, m->keyField, headers, fields, m->fixedColumns);
    const int firstHidden = 2 + static_cast<int>(m->columns.size());
    for (int c = firstHidden; c < firstHidden + m->hiddenFields.size(); ++c)
        sgData->setColumnHidden(c, rs->recordCount() > 0);
    lbJumlahData->setText(QStringLiteral("Jumlah Data : ") + QString::number(rs->recordCount()));
    return true;
}

QString PickerDialog::currentValue(const QString &field) const
{
    const PickerMode *m = mode();
    if (!m || sgData->dataRowCount() == 0)
        return {};
    if (field == m->keyField)
        return sgData->currentCell(0);
    int column = 2;
    for (const ListColumn &c : m->columns) {
        if (c.field == field)
            return sgData->currentCell(column);
        ++column;
    }
    const qsizetype hidden = m->hiddenFields.indexOf(field);
    return hidden < 0 ? QString() : sgData->currentCell(column + static_cast<int>(hidden));
}

void PickerDialog::writeToCaller(const QString &target, const QString &value) const
{
    if (!m_caller)
        return;
    if (auto *e = m_caller->findChild<QLineEdit *>(target)) {
        e->setText(value);
        return;
    }
    if (auto *l = m_caller->findChild<QLabel *>(target)) {
        l->setText(value);
        return;
    }
    m_caller->setProperty(target.toUtf8().constData(), value);
}

void PickerDialog::pilihData()
{
    if (const PickerMode *m = mode()) {
        const bool rows = sgData->dataRowCount() > 0;
        for (const PickerHandBack &h : m->handBack) {
            QStringList parts;
            for (const QString &f : h.fields)
                parts << currentValue(f);
            // an empty list hands back empty values
            writeToCaller(h.target, rows ? parts.join(QStringLiteral(" | ")) : QString());
        }
    }
    accept();
}
