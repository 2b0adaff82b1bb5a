#pragma once
// Painting of laid-out pages: to any QPainter (preview, printer), to a PDF
// file and to page images.
#include "reporting/PageModel.h"

#include <QImage>
#include <QPointF>

class QPageLayout;
class QPainter;
class QPrinter;

namespace reporting {

// The sheet of a page as a printer or PDF page layout: its own size and
// orientation, in millimetres, without margins (the page carries its own).
QPageLayout pageLayout(const Page &page);

// Paints one page with its top left corner at `origin` (device pixels),
// pixelsPerPoint device pixels for each point of the page.
void paintPage(QPainter &p, const Document &d, int page, double pixelsPerPoint, QPointF origin = {});

// The page as a picture at the given resolution (white background).
QImage pageImage(const Document &d, int page, double dpi);

// Writes the whole report as PDF: each page on a sheet of its own size,
// fonts embedded. On failure returns false with an Indonesian message.
// The pages are written straight as PDF operators; a font that cannot be
// embedded that way, or that lacks a character, goes through Qt's painter
// instead, which substitutes another font for the missing characters.
bool writePdf(const Document &d, const QString &path, QString *error);
// The same through Qt's PDF painter.
bool writePdfWithPainter(const Document &d, const QString &path, QString *error);

// Prints the pages. When `fitToPrinterPage` is set the printer keeps the
// page layout the user chose and every page is scaled to fit it; otherwise
// each sheet is printed at its own size.
void printDocument(const Document &d, QPrinter &printer, bool fitToPrinterPage);

} // namespace reporting
