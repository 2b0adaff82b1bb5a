#pragma once
// Every screen and dialog is shown through showModal(): sized (as a share of
// the main window where its opener gives one, else as designed), never
// larger than the screen's available area, centred over the main window and
// kept inside that area, then shown modally.
#include <QRect>
#include <QSizeF>

class QDialog;
class QWidget;

// A share of the main window's width and height; empty: the size the
// dialog has or needs.
using WindowShare = QSizeF;

// The geometry of a window that wants `wanted` pixels: no larger than
// `available`, centred over `over` and moved inside `available`. `frame` is
// what the window manager adds around the window (title bar, borders).
QRect placedGeometry(QSize wanted, const QRect &over, const QRect &available, const QMargins &frame = {});

// Sizes, clamps and centres the dialog over the main window (the top window
// it belongs to), without showing it.
void placeDialog(QDialog &d, WindowShare share = {});

// placeDialog(), then shows the dialog modally; returns its result code.
int showModal(QDialog &d, WindowShare share = {});
