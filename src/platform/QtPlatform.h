#pragma once
#include "platform/Platform.h"

// The real desktop: Qt message boxes, file dialogs and clipboard.
class QtPlatform : public Platform {
public:
    Answer message(MsgKind kind, const QString &text, QWidget *parent) override;
    QString openFile(const FileDialogSpec &spec, QWidget *parent) override;
    QString saveFile(const FileDialogSpec &spec, QWidget *parent) override;
    void setClipboardText(const QString &text) override;
    QString clipboardText() const override;
    RegionalSettings regionalSettings() const override;
    bool openRegionalSettings() override;
    void setBusy(bool busy) override;
    QDateTime now() const override;
    bool openFolder(const QString &path) override;

private:
    int m_busy = 0;
};
