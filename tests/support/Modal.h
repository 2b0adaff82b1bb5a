#pragma once
// Acting on a dialog that a screen shows modally: the test starts the action
// that opens it, and acts on the dialog once it is the active modal window.
#include "common/ImportDialog.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace fixture {

// A dialog is ready as soon as it is shown; the import dialog once it has
// read its file.
inline bool readyToAct(const QDialog &) { return true; }
inline bool readyToAct(const TfImportData &d) { return d.isLoaded(); }

// Runs `start`, which shows a dialog of type T modally, and `act` on it once
// it is ready; a dialog still open afterwards is closed as Esc closes it.
// False when no such dialog was shown.
template <class T>
bool inModal(const std::function<void()> &start, const std::function<void(T &)> &act)
{
    bool shown = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *d = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!d || !readyToAct(*d))
            return;
        poll.stop();
        shown = true;
        act(*d);
        if (d->isVisible())
            d->reject();
    });
    poll.start();
    start();
    return shown;
}

// Runs a screen's import action (`start`), pressing "Import Data" in the
// import dialog once the file has been read.
inline bool pressImport(const std::function<void()> &start)
{
    return inModal<TfImportData>(start, [](TfImportData &d) { d.importData(); });
}

} // namespace fixture
