/*
 * A modal progress window that runs one step per turn of a local event loop, chained through
 * zero-delay timers. This lets a click on Batal, Esc (through reject) or closing the window reach
 * cancel between steps. cancel only sets a flag; run checks it before starting each step.
 */
#include "close/StepRun.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

StepRun::StepRun(const QString &title, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fLangkah"));
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    auto *l = new QVBoxLayout(this);
    lbLangkah = new QLabel(this);
    lbLangkah->setObjectName(QStringLiteral("lbLangkah"));
    lbLangkah->setMinimumWidth(460);
    lbLangkah->setWordWrap(true);
    pbProses = new QProgressBar(this);
    pbProses->setObjectName(QStringLiteral("pbProses"));
    pbProses->setFormat(QStringLiteral("%v dari %m"));
    btnBatal = new QPushButton(QStringLiteral("Batal"), this);
    btnBatal->setObjectName(QStringLiteral("btnBatal"));
    btnBatal->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnBatal);
    l->addWidget(lbLangkah);
    l->addWidget(pbProses);
    l->addLayout(buttons);
    connect(btnBatal, &QPushButton::clicked, this, &StepRun::cancel);
}

void StepRun::cancel()
{
    // A second cancel does nothing, so the note is added to the label only once.
    if (m_cancelled)
        return;
    m_cancelled = true;
    btnBatal->setEnabled(false);
    lbLangkah->setText(lbLangkah->text() + QStringLiteral("\nDibatalkan: berhenti setelah langkah ini."));
}

int StepRun::run(int count, const std::function<QString(int)> &label, const std::function<void(int)> &step)
{
    // Cleared on every run, so the same window can run again after a cancel.
    m_cancelled = false;
    btnBatal->setEnabled(true);
    // The range is at least 1: with count 0 the bar spans 0 to 1, the first turn quits at once,
    // and run returns 0.
    pbProses->setRange(0, std::max(1, count));
    pbProses->setValue(0);
    show();
    int done = 0;
    QEventLoop loop;
    std::function<void()> next = [&] {
        // Checked only before a step starts, so a step that is under way always finishes and is
        // counted.
        if (m_cancelled || done >= count) {
            loop.quit();
            return;
        }
        lbLangkah->setText(label(done));
        step(done);
        ++done;
        pbProses->setValue(done);
        emit stepDone(done - 1);
        // back to the event loop first: a click on "Batal" is taken here
        QTimer::singleShot(0, &loop, next);
    };
    QTimer::singleShot(0, &loop, next);
    loop.exec();
    hide();
    return done;
}
