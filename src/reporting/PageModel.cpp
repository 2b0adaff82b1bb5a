#include "reporting/PageModel.h"

namespace reporting {

QStringList Document::pageTexts(int page) const
{
    QStringList out;
    if (page < 0 || page >= pageCount())
        return out;
    for (const PageItem &i : pages[static_cast<size_t>(page)].items)
        if (i.isText())
            out << i.text();
    return out;
}

} // namespace reporting
