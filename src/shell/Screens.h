#pragma once
// What each ribbon entry opens, as data: the ribbon's panes and entries in
// order, the window title, the tab captions, the size relative to the main
// window and the screen's factory with its step before showing.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

struct ScreenDef {
    // creates the screen (parent = the main window)
    std::function<QDialog *(QWidget *parent)> create;
    // the screen's own loading step, run after sizing and before showing
    std::function<void(QDialog *)> beforeShow;
};

struct RibbonEntry {
    QString pane;                 // "Transaksi", "Master", "Setting", "Laporan", "Aksi"
    QString caption;              // the entry's caption, also its key
    QString objectName;           // of the ribbon button
    bool levelDependent = true;
    QString windowTitle;
    QStringList tabCaptions;      // first tab, second tab...
    double width = 0;             // share of the main window; 0 = as designed
    double height = 0;
};

// The five panes in order.
QStringList ribbonPanes();
// Every entry in pane order.
const QList<RibbonEntry> &ribbonEntries();
const RibbonEntry *ribbonEntry(const QString &caption);

// The screen of an entry; empty create when the screen is not available yet.
ScreenDef screenFor(const QString &caption);

// The entries of the "Besaran TPP" pop-up menu (an empty caption is a separator).
const QList<RibbonEntry> &amountMenuEntries();
