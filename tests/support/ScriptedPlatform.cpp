#include "support/ScriptedPlatform.h"

ScriptedPlatform::ScriptedPlatform() { m_previous = installPlatform(this); }

ScriptedPlatform::~ScriptedPlatform() { installPlatform(m_previous); }

Answer ScriptedPlatform::message(MsgKind kind, const QString &text, QWidget *)
{
    shown.append({kind, text});
    if (kind != MsgKind::Question)
        return Answer::Ok;
    return answers.isEmpty() ? Answer::Yes : answers.dequeue();
}

QString ScriptedPlatform::openFile(const FileDialogSpec &spec, QWidget *)
{
    fileDialogs.append(spec);
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedPlatform::saveFile(const FileDialogSpec &spec, QWidget *)
{
    fileDialogs.append(spec);
    return files.isEmpty() ? QString() : files.dequeue();
}

QList<ShownMessage> ScriptedPlatform::take()
{
    QList<ShownMessage> out = shown;
    shown.clear();
    return out;
}
