#pragma once
// Which ribbon panes and level-dependent entries each access level sees.
#include <QString>
#include <QStringList>

struct LevelView {
    QStringList panes;     // of "Transaksi", "Master", "Laporan"
    QStringList entries;   // level-dependent entries made visible
};

// The view of a level code (exact, case-sensitive); an unknown code sees
// nothing beyond the always-visible entries.
LevelView levelView(const QString &levelCode);
