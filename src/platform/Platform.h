#pragma once
// The platform layer: everything a screen needs from the desktop. Screens
// never call QMessageBox, QFileDialog or the clipboard directly; they call
// platform(). Tests install a scripted implementation.
#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;

enum class MsgKind { Warning, Information, Error, Question, Plain };
enum class Answer { Ok, Yes, No };

struct FileDialogSpec {
    QString title;
    QStringList filters;      // "File Gaji Export Taspen XLS|*.xls" style entries
    int selectedFilter = 0;
    QString defaultSuffix;    // without the dot
    QString fileName;         // proposed name (save dialogs) or start folder
};

struct RegionalSettings {
    QString localeName;       // for example "en_US"; "C" for the C and POSIX locales
    QString country;          // for example "US"
    bool windows = false;     // the settings of a Windows desktop
};

// The line end of the desktop's text (clipboard, files meant for its editors).
inline QString nativeLineEnd()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}
// A text written with "\r" line breaks (as the screens write their texts)
// with the desktop's line ends instead.
inline QString withNativeLineEnds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    return text.replace(QLatin1Char('\r'), nativeLineEnd());
}

class Platform {
public:
    virtual ~Platform() = default;

    // Shows a box; a Question answers Yes or No, every other kind Ok.
    virtual Answer message(MsgKind kind, const QString &text, QWidget *parent = nullptr) = 0;
    // Returns the chosen file, or an empty text when the user cancelled.
    virtual QString openFile(const FileDialogSpec &spec, QWidget *parent = nullptr) = 0;
    virtual QString saveFile(const FileDialogSpec &spec, QWidget *parent = nullptr) = 0;
    virtual void setClipboardText(const QString &text) = 0;
    virtual QString clipboardText() const = 0;
    virtual RegionalSettings regionalSettings() const = 0;
    // Opens the desktop's regional settings; false when the desktop has no tool for it.
    virtual bool openRegionalSettings() = 0;
    virtual void setBusy(bool busy) = 0;
    // The workstation's clock.
    virtual QDateTime now() const = 0;
    // Opens a folder in the desktop's file manager; false when it could not.
    virtual bool openFolder(const QString &path) = 0;

    // Conveniences with the shared conventions.
    void warn(const QString &text, QWidget *parent = nullptr) { message(MsgKind::Warning, text, parent); }
    void inform(const QString &text, QWidget *parent = nullptr) { message(MsgKind::Information, text, parent); }
    bool ask(const QString &text, QWidget *parent = nullptr) { return message(MsgKind::Question, text, parent) == Answer::Yes; }
    // After a file was written: names it with its path and offers to open
    // the folder that holds it.
    void fileSaved(const QString &path, QWidget *parent = nullptr);
};

Platform &platform();
// Installs another implementation (tests); returns the previous one. The
// caller keeps ownership.
Platform *installPlatform(Platform *p);

// Shows the busy cursor for the lifetime of the object.
class BusyCursor {
public:
    BusyCursor() { platform().setBusy(true); }
    ~BusyCursor() { platform().setBusy(false); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
