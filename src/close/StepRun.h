#pragma once
// The long steps of the period close (process all, print and export all) run
// one unit at a time from the event loop, in a modal progress window: a bar,
// the unit being worked on and "Batal". Each step does its slow part on a
// worker thread (Quiet.h), so the window keeps painting; between two steps
// the window takes the user's input, so "Batal" (or Esc, or closing the
// window) stops the run before the next unit. A step never stops the run by
// failing: it records its outcome and the run goes on.
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class StepRun : public QDialog {
    Q_OBJECT
public:
    StepRun(const QString &title, QWidget *parent = nullptr);

    // Runs `count` steps in order: the label of step i is shown, then
    // step(i) runs. Returns the number of steps done (fewer than count when
    // the run was cancelled).
    int run(int count, const std::function<QString(int)> &label, const std::function<void(int)> &step);

    // Stops the run before the next step.
    void cancel();
    bool cancelled() const { return m_cancelled; }

    void reject() override { cancel(); }

    QProgressBar *pbProses = nullptr;
    QLabel *lbLangkah = nullptr;
    QPushButton *btnBatal = nullptr;

signals:
    // after step `index` was done (tests cancel from here)
    void stepDone(int index);

private:
    bool m_cancelled = false;
};
