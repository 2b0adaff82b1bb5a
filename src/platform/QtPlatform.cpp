#include "platform/QtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
QtPlatform &defaultPlatform()
{
    static QtPlatform p;
    return p;
}
Platform *g_platform = nullptr;

// Message texts use "\r" as line break, as the screens write them.
QString displayText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString qtFilter(const QStringList &filters)
{
    // "Caption|*.xls" -> "Caption (*.xls)"
    QStringList out;
    for (const QString &f : filters) {
        const int bar = f.indexOf(QLatin1Char('|'));
        out << (bar < 0 ? f : f.left(bar) + QStringLiteral(" (") + f.mid(bar + 1).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

QString runFileDialog(const FileDialogSpec &spec, QWidget *parent, QFileDialog::AcceptMode mode)
{
    QFileDialog dlg(parent, spec.title);
    dlg.setAcceptMode(mode);
    dlg.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QString filter = qtFilter(spec.filters);
    const QStringList filters = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    dlg.setNameFilters(filters);
    if (spec.selectedFilter >= 0 && spec.selectedFilter < filters.size())
        dlg.selectNameFilter(filters[spec.selectedFilter]);
    QString suffix = spec.defaultSuffix;
    suffix.remove(QStringLiteral("*")).remove(QLatin1Char('.'));
    if (!suffix.isEmpty())
        dlg.setDefaultSuffix(suffix);
    if (!spec.fileName.isEmpty())
        dlg.selectFile(spec.fileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}
} // namespace

Platform &platform()
{
    return g_platform ? *g_platform : defaultPlatform();
}

Platform *installPlatform(Platform *p)
{
    Platform *old = g_platform;
    g_platform = p;
    return old;
}

Answer QtPlatform::message(MsgKind kind, const QString &text, QWidget *parent)
{
    const QString t = displayText(text);
    const QString title = QApplication::applicationDisplayName();
    switch (kind) {
    case MsgKind::Warning:
        QMessageBox::warning(parent, title, t);
        return Answer::Ok;
    case MsgKind::Information:
        QMessageBox::information(parent, title, t);
        return Answer::Ok;
    case MsgKind::Error:
        QMessageBox::critical(parent, title, t);
        return Answer::Ok;
    case MsgKind::Question:
        return QMessageBox::question(parent, title, t, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes
                   ? Answer::Yes : Answer::No;
    case MsgKind::Plain: {
        QMessageBox box(QMessageBox::NoIcon, title, t, QMessageBox::Ok, parent);
        box.exec();
        return Answer::Ok;
    }
    }
    return Answer::Ok;
}

QString QtPlatform::openFile(const FileDialogSpec &spec, QWidget *parent)
{
    return runFileDialog(spec, parent, QFileDialog::AcceptOpen);
}

QString QtPlatform::saveFile(const FileDialogSpec &spec, QWidget *parent)
{
    return runFileDialog(spec, parent, QFileDialog::AcceptSave);
}

void QtPlatform::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtPlatform::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

RegionalSettings QtPlatform::regionalSettings() const
{
    const QLocale sys = QLocale::system();
    RegionalSettings r{sys.name(), QLocale::territoryToCode(sys.territory())};
#ifdef Q_OS_WIN
    r.windows = true;
#endif
    return r;
}

bool QtPlatform::openRegionalSettings()
{
    // Desktop settings tools, most specific first.
    const QList<QStringList> tools = {
        {QStringLiteral("gnome-control-center"), QStringLiteral("region")},
        {QStringLiteral("systemsettings"), QStringLiteral("kcm_regionandlang")},
        {QStringLiteral("xfce4-settings-manager")},
        {QStringLiteral("control.exe"), QStringLiteral("intl.cpl")},
    };
    for (const QStringList &t : tools) {
        const QString exe = QStandardPaths::findExecutable(t.first());
        if (!exe.isEmpty() && QProcess::startDetached(exe, t.mid(1)))
            return true;
    }
    return false;
}

QDateTime QtPlatform::now() const { return QDateTime::currentDateTime(); }

bool QtPlatform::openFolder(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void Platform::fileSaved(const QString &path, QWidget *parent)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (ask(QStringLiteral("File berhasil disimpan:\r") + QDir::toNativeSeparators(path)
                + QStringLiteral("\r\rBuka folder penyimpanan file?"),
            parent)
        && !openFolder(folder))
        warn(QStringLiteral("Folder tidak dapat dibuka:\r") + QDir::toNativeSeparators(folder), parent);
}

void QtPlatform::setBusy(bool busy)
{
    if (busy) {
        if (m_busy++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busy > 0 && --m_busy == 0) {
        QApplication::restoreOverrideCursor();
    }
}
