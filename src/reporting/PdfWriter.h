#pragma once
// Writes laid-out pages straight to a PDF file: frames, shades and texts as
// PDF operators, one page at a time, with the report's font embedded. The
// texts are drawn with the glyphs and advances the layout measured, so a
// line sits where the layout put it.
#include "reporting/PageModel.h"

#include <QString>

namespace reporting {

enum class PdfResult {
    Written,
    Failed,        // the file could not be written (message in *error)
    Unsupported,   // the font cannot be embedded this way, or lacks a glyph
};

PdfResult writePdfPages(const Document &d, const QString &path, QString *error);

} // namespace reporting
