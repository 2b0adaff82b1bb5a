// The TPP client: data module first, then the main window.
#include "db/DataModule.h"
#include "db/Settings.h"
#include "platform/IndonesianTexts.h"
#include "platform/Platform.h"
#include "shell/AppInfo.h"
#include "shell/MainWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tpp"));
    QApplication::setApplicationDisplayName(appinfo::shortTitle());
    // the desktop's own buttons and dialogs speak Indonesian too
    platformtexts::install();

    DataModule data;
    installDataModule(&data);
    QStringList problems;
    const QString settingsPath = ConnectionSettings::defaultPath();
    data.fd.setSettings(ConnectionSettings::load(settingsPath, &problems));
    problems << ConnectionSettings::clientProblems(settingsPath);

    // said before anything connects (the main window checks the version as
    // soon as it is shown)
    if (!problems.isEmpty())
        platform().warn(QStringLiteral("Pengaturan koneksi server tidak lengkap atau tidak valid.\r\rFile pengaturan: ")
                            + settingsPath + QStringLiteral("\r\r") + problems.join(QLatin1Char('\r'))
                            + QStringLiteral("\r\rPengaturan bawaan dipakai untuk nilai tersebut."));

    TfMain w;
    w.show();
    return app.exec();
}
