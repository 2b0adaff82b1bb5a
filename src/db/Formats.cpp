#include "db/Formats.h"

#include <QLocale>

namespace formats {

void apply()
{
    const QLocale sys = QLocale::system();
    if (sys.decimalPoint() == QLatin1String("."))
        QLocale::setDefault(sys);
    else
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace formats
