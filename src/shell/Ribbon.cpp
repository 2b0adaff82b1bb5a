#include "shell/Ribbon.h"

#include "shell/Screens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kIconSize = 30;

// Ribbon icons of our own: a tile in the pane's colour with the entry's
// initials, the same size for every entry, drawn at each size a screen may
// ask for (1x to 3x), so that it stays sharp on high-density screens.
QIcon tileIcon(const QString &pane, const QString &caption)
{
    static const QHash<QString, QColor> colours = {
        {QStringLiteral("Transaksi"), QColor(0x1f, 0x6f, 0xb2)}, {QStringLiteral("Master"), QColor(0x2e, 0x8b, 0x57)},
        {QStringLiteral("Setting"), QColor(0x8a, 0x5a, 0xb5)},   {QStringLiteral("Laporan"), QColor(0xc7, 0x7c, 0x11)},
        {QStringLiteral("Aksi"), QColor(0x5d, 0x6d, 0x7e)}};
    QString initials;
    for (const QString &w : QString(caption).replace(QLatin1Char('/'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '))
                                .split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (w[0].isLetter() && initials.size() < 2)
            initials += w[0].toUpper();
    }
    QIcon icon;
    for (const int size : {kIconSize, kIconSize * 3 / 2, kIconSize * 2, kIconSize * 3}) {
        const double u = size / 64.0;   // drawn on a 64-unit tile
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setBrush(colours.value(pane, QColor(0x1f, 0x6f, 0xb2)));
        p.setPen(Qt::NoPen);
        const QRectF tile(4 * u, 4 * u, 56 * u, 56 * u);
        p.drawRoundedRect(tile, 12 * u, 12 * u);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(std::max(1, qRound((initials.size() > 1 ? 24 : 30) * u)));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(tile, Qt::AlignCenter, initials);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// Long captions on two lines, split at the blank nearest the middle.
QString twoLines(const QString &caption)
{
    if (caption.size() <= 10)
        return caption + QStringLiteral("\n ");   // icons stay aligned
    int best = -1;
    for (int i = 0; i < caption.size(); ++i)
        if (caption[i] == QLatin1Char(' ') && (best < 0 || qAbs(i - caption.size() / 2) < qAbs(best - caption.size() / 2)))
            best = i;
    if (best < 0)
        return caption + QStringLiteral("\n ");
    QString t = caption;
    t[best] = QLatin1Char('\n');
    return t;
}
} // namespace

Ribbon::Ribbon(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ribbon"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral(
        "#ribbon { background: #f3f6fa; border-bottom: 1px solid #b9c6d6; }"
        "#ribbonTab { background: #f3f6fa; color: #1d3f66; font-weight: bold; padding: 4px 14px;"
        "  border: 1px solid #b9c6d6; border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: 4px; }"
        "QFrame[ribbonPane=\"true\"] { border-right: 1px solid #cfd8e3; }"
        // a pane is never narrower than its caption and a margin on each
        // side, so that the captions of two narrow panes never touch
        "QLabel[paneCaption=\"true\"] { color: #4a5d75; padding: 0px 10px; }"
        "QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 1px 0px; font-size: 8pt; }"
        "QToolButton:hover { background: #dde8f5; border-color: #9fb7d6; }"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 2);
    outer->setSpacing(0);
    auto *tabRow = new QHBoxLayout;
    m_tab = new QLabel(this);
    m_tab->setObjectName(QStringLiteral("ribbonTab"));
    tabRow->addWidget(m_tab);
    tabRow->addStretch(1);
    outer->addLayout(tabRow);
    // the panes scroll sideways where the window is narrower than they are
    // (a small or high-density screen), so that the main window always fits
    // its screen and every entry stays within reach
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ribbonScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *body = new QFrame(m_scroll);
    m_body = body;
    body->setObjectName(QStringLiteral("ribbonBody"));
    body->setStyleSheet(QStringLiteral("#ribbonBody { background: white; border: 1px solid #b9c6d6; }"));
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    m_scroll->setWidget(body);
    body->installEventFilter(this);
    outer->addWidget(m_scroll);

    for (const QString &paneName : ribbonPanes()) {
        auto *pane = new QFrame(body);
        pane->setProperty("ribbonPane", true);
        pane->setObjectName(QStringLiteral("pane") + paneName);
        auto *pl = new QVBoxLayout(pane);
        pl->setContentsMargins(1, 2, 1, 0);
        pl->setSpacing(0);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(0);
        for (const RibbonEntry &re : ribbonEntries()) {
            if (re.pane != paneName)
                continue;
            auto *b = new QToolButton(pane);
            b->setObjectName(re.objectName);
            b->setText(twoLines(re.caption));
            b->setToolTip(re.caption);
            b->setIcon(tileIcon(paneName, re.caption));
            b->setIconSize(QSize(kIconSize, kIconSize));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setAutoRaise(true);
            b->setMinimumWidth(b->sizeHint().width());   // captions are never cut
            connect(b, &QToolButton::clicked, this, [this, c = re.caption] { emit entryClicked(c); });
            buttons->addWidget(b);
            m_buttons.insert(re.caption, b);
        }
        pl->addLayout(buttons);
        auto *cap = new QLabel(paneName, pane);
        cap->setObjectName(QStringLiteral("lbPane") + paneName);
        cap->setProperty("paneCaption", true);
        cap->setAlignment(Qt::AlignCenter);
        pl->addWidget(cap);
        row->addWidget(pane);
        m_panes.insert(paneName, pane);
    }
    row->addStretch(1);
}

void Ribbon::fitHeight()
{
    // the panes' height, and the scroll bar's below them when they are
    // wider than the window
    const int needed = m_body->minimumSizeHint().width();
    const int bar = needed > m_scroll->width() ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_scroll->setFixedHeight(m_body->sizeHint().height() + bar);
}

bool Ribbon::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_body && (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show))
        fitHeight();
    return QWidget::eventFilter(o, e);
}

void Ribbon::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    fitHeight();
}

void Ribbon::setTabCaption(const QString &caption) { m_tab->setText(caption); }
QString Ribbon::tabCaption() const { return m_tab->text(); }

void Ribbon::setPaneVisible(const QString &name, bool visible)
{
    if (QFrame *p = m_panes.value(name))
        p->setVisible(visible);
}

bool Ribbon::isPaneShown(const QString &name) const
{
    QFrame *p = m_panes.value(name);
    return p && !p->isHidden();
}

QStringList Ribbon::visibleEntries() const
{
    QStringList out;
    for (const RibbonEntry &re : ribbonEntries()) {
        QToolButton *b = m_buttons.value(re.caption);
        if (b && !b->isHidden() && isPaneShown(re.pane))
            out << re.caption;
    }
    return out;
}
