#pragma once
// A platform for tests: records every box (kind and exact text), answers
// questions and file dialogs from queues, keeps the clipboard in memory and
// reports the regional settings a test sets.
#include "platform/Platform.h"

#include <QList>
#include <QQueue>
#include <QStringList>

struct ShownMessage {
    MsgKind kind;
    QString text;
};

class ScriptedPlatform : public Platform {
public:
    ScriptedPlatform();   // installs itself
    ~ScriptedPlatform() override;   // restores the previous platform

    Answer message(MsgKind kind, const QString &text, QWidget *parent = nullptr) override;
    QString openFile(const FileDialogSpec &spec, QWidget *parent = nullptr) override;
    QString saveFile(const FileDialogSpec &spec, QWidget *parent = nullptr) override;
    void setClipboardText(const QString &text) override { clipboard = text; }
    QString clipboardText() const override { return clipboard; }
    RegionalSettings regionalSettings() const override { return regional; }
    bool openRegionalSettings() override { ++regionalSettingsOpened; return regionalToolExists; }
    void setBusy(bool busy) override { busy ? ++busyDepth : --busyDepth; if (busy) ++busyCount; }
    // the clock a test set, else the real one
    QDateTime now() const override { return clock.isValid() ? clock : QDateTime::currentDateTime(); }
    bool openFolder(const QString &path) override { openedFolders << path; return folderOpens; }

    // answers to the next questions (Yes when the queue is empty)
    QQueue<Answer> answers;
    // answers to the next file dialogs (empty = cancelled)
    QQueue<QString> files;
    QList<FileDialogSpec> fileDialogs;
    QList<ShownMessage> shown;
    QString clipboard;
    RegionalSettings regional{QStringLiteral("en_US"), QStringLiteral("US")};
    bool regionalToolExists = true;
    int regionalSettingsOpened = 0;
    int busyDepth = 0;
    QDateTime clock;
    QStringList openedFolders;
    bool folderOpens = true;
    int busyCount = 0;

    // texts shown so far, and clears them
    QList<ShownMessage> take();
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    MsgKind lastKind() const { return shown.isEmpty() ? MsgKind::Plain : shown.last().kind; }
    void clear() { shown.clear(); }

private:
    Platform *m_previous = nullptr;
};
