/*
 * Builds the ribbon: a tab caption above a white body that holds one pane per name from
 * ribbonPanes(), in that order. Each pane gets a tool button for every ribbonEntries() item naming
 * it, in entry order, with the pane name as a caption underneath. A button click emits
 * entryClicked with its caption, so callers react by caption rather than by widget. The buttons
 * and panes are kept in hashes keyed by caption and pane name, and the visibility methods read
 * those hashes.
 */
#include "app/Ribbon.h"

#include "app/Screens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Captions not in the table get the generic file icon; the table is built once and shared by all
// calls.
QIcon iconFor(const QString &caption, QStyle *s)
{
    static const QHash<QString, QStyle::StandardPixmap> icons = {
        {QStringLiteral("Pengajuan TPP"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("Generate Pengajuan"), QStyle::SP_BrowserReload},
        {QStringLiteral("Pengguna"), QStyle::SP_DirHomeIcon},
        {QStringLiteral("Parameter"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("Penerima TPP"), QStyle::SP_FileDialogListView},
        {QStringLiteral("Gaji ASN"), QStyle::SP_DriveHDIcon},
        {QStringLiteral("Besaran TPP"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("Kinerja ASN"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("Cuti"), QStyle::SP_MediaPause},
        {QStringLiteral("Hukuman Disiplin"), QStyle::SP_MessageBoxWarning},
        {QStringLiteral("NRB"), QStyle::SP_ArrowUp},
        {QStringLiteral("Kepala Puskesmas"), QStyle::SP_DirLinkIcon},
        {QStringLiteral("PLT/PLH"), QStyle::SP_ArrowRight},
        {QStringLiteral("Koordinator Wilayah"), QStyle::SP_DirIcon},
        {QStringLiteral("Fungsional (TPP 80%)"), QStyle::SP_FileIcon},
        {QStringLiteral("CPNS-PPPK (TPP 80%)"), QStyle::SP_FileLinkIcon},
        {QStringLiteral("ASN Dikecualikan"), QStyle::SP_DialogCancelButton},
        {QStringLiteral("PPh TER"), QStyle::SP_ComputerIcon},
        {QStringLiteral("PTKP"), QStyle::SP_DriveFDIcon},
        {QStringLiteral("Profil User"), QStyle::SP_DialogYesButton},
        {QStringLiteral("Export TPP"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("Monitoring DK"), QStyle::SP_FileDialogStart},
        {QStringLiteral("Aplikasi"), QStyle::SP_MessageBoxInformation},
        {QStringLiteral("Logout"), QStyle::SP_ArrowBack},
        {QStringLiteral("Tutup"), QStyle::SP_DialogCloseButton},
    };
    return s->standardIcon(icons.value(caption, QStyle::SP_FileIcon));
}
} // namespace

Ribbon::Ribbon(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ribbon"));
    setAutoFillBackground(true);
    // The selectors match on the object names and on the ribbonPane and paneCaption properties set
    // further down, so those names and properties must stay in step with this sheet.
    setStyleSheet(QStringLiteral(
        "#ribbon { background: #f3f6fa; border-bottom: 1px solid #b9c6d6; }"
        "#ribbonTab { background: #f3f6fa; color: #1d3f66; font-weight: bold; padding: 4px 14px;"
        "  border: 1px solid #b9c6d6; border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: 4px; }"
        "QFrame[ribbonPane=\"true\"] { border-right: 1px solid #cfd8e3; }"
        "QLabel[paneCaption=\"true\"] { color: #4a5d75; }"
        "QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 2px; }"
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
    auto *body = new QFrame(this);
    body->setObjectName(QStringLiteral("ribbonBody"));
    body->setStyleSheet(QStringLiteral("#ribbonBody { background: white; border: 1px solid #b9c6d6; }"));
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    outer->addWidget(body);

    for (const QString &paneName : ribbonPanes()) {
        auto *pane = new QFrame(body);
        pane->setProperty("ribbonPane", true);
        pane->setObjectName(QStringLiteral("pane") + paneName);
        auto *pl = new QVBoxLayout(pane);
        pl->setContentsMargins(4, 2, 4, 0);
        pl->setSpacing(0);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(1);
        // Entries whose pane is not among ribbonPanes() get no button at all and so never show.
        for (const RibbonEntry &re : ribbonEntries()) {
            if (re.pane != paneName)
                continue;
            auto *b = new QToolButton(pane);
            b->setObjectName(re.objectName);
            b->setText(re.caption);
            b->setIcon(iconFor(re.caption, style()));
            b->setIconSize(QSize(32, 32));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setAutoRaise(true);
            b->setMinimumWidth(64);
            // The caption is copied into the lambda, so each button reports its own entry.
            connect(b, &QToolButton::clicked, this, [this, c = re.caption] { emit entryClicked(c); });
            buttons->addWidget(b);
            // Keyed by caption: two entries with the same caption leave only the later button in
            // the hash.
            m_buttons.insert(re.caption, b);
        }
        pl->addLayout(buttons);
        auto *cap = new QLabel(paneName, pane);
        cap->setProperty("paneCaption", true);
        cap->setAlignment(Qt::AlignCenter);
        pl->addWidget(cap);
        row->addWidget(pane);
        m_panes.insert(paneName, pane);
    }
    // The trailing stretch keeps the panes packed to the left.
    row->addStretch(1);
}

void Ribbon::setTabCaption(const QString &caption) { m_tab->setText(caption); }
QString Ribbon::tabCaption() const { return m_tab->text(); }

// An unknown pane name is ignored.
void Ribbon::setPaneVisible(const QString &name, bool visible)
{
    if (QFrame *p = m_panes.value(name))
        p->setVisible(visible);
}

bool Ribbon::isPaneShown(const QString &name) const
{
    QFrame *p = m_panes.value(name);
    // isHidden reflects only whether the pane itself was hidden, so this answers correctly even
    // before the ribbon window is shown, when isVisible would be false.
    return p && !p->isHidden();
}

// Lists, in ribbonEntries() order, the captions whose button exists, has not been hidden and sits
// in a shown pane.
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
