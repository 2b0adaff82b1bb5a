#include "common/Modal.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

// The outermost window the dialog belongs to: the main window for every
// screen and for the dialogs the screens open.
QWidget *mainWindowOf(const QDialog &d)
{
    QWidget *top = nullptr;
    for (QWidget *p = d.parentWidget(); p; p = top->parentWidget())
        top = p->window();
    return top;
}

// What the window manager draws around a window, as it does around the
// main window (nothing where there is no window manager).
QMargins frameOf(const QWidget *w)
{
    if (!w || !w->isVisible())
        return {};
    const QRect g = w->geometry(), f = w->frameGeometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

} // namespace

QRect placedGeometry(QSize wanted, const QRect &over, const QRect &available, const QMargins &frame)
{
    const QSize room = available.marginsRemoved(frame).size();
    const QSize size = wanted.boundedTo(room).expandedTo(QSize(1, 1));
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(over.isValid() ? over.center() : available.center());
    // inside the available area, the top left corner first
    outer.moveLeft(std::max(available.left(), std::min(outer.left(), available.right() - outer.width() + 1)));
    outer.moveTop(std::max(available.top(), std::min(outer.top(), available.bottom() - outer.height() + 1)));
    return outer.marginsRemoved(frame);
}

void placeDialog(QDialog &d, WindowShare share)
{
    QWidget *main = mainWindowOf(d);
    QScreen *screen = main ? main->screen() : d.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameOf(main);
    d.ensurePolished();
    const QSize minimum = d.minimumSizeHint();
    QSize wanted;
    if (main && share.width() > 0 && share.height() > 0)
        wanted = QSize(static_cast<int>(std::lround(main->width() * share.width())),
                       static_cast<int>(std::lround(main->height() * share.height())));
    else if (d.testAttribute(Qt::WA_Resized))
        wanted = d.size();
    else
        wanted = d.sizeHint();
    // a screen that cannot be that small keeps its minimum, as far as the
    // screen has room for it
    wanted = wanted.expandedTo(minimum);
    const QSize room = available.marginsRemoved(frame).size();
    if (minimum.width() > room.width() || minimum.height() > room.height())
        d.setMinimumSize(minimum.boundedTo(room));
    const QRect g = placedGeometry(wanted, main ? main->geometry() : QRect(), available, frame);
    d.resize(g.size());
    d.move(g.topLeft() - QPoint(frame.left(), frame.top()));
}

int showModal(QDialog &d, WindowShare share)
{
    placeDialog(d, share);
    return d.exec();
}
