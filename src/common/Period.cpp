#include "common/Period.h"

#include "platform/Platform.h"

#include <QComboBox>
#include <QLineEdit>

namespace period {

QStringList monthNames()
{
    return {QStringLiteral("Januari"), QStringLiteral("Februari"), QStringLiteral("Maret"), QStringLiteral("April"),
            QStringLiteral("Mei"), QStringLiteral("Juni"), QStringLiteral("Juli"), QStringLiteral("Agustus"),
            QStringLiteral("September"), QStringLiteral("Oktober"), QStringLiteral("November"),
            QStringLiteral("Desember"), QStringLiteral("TPP-13"), QStringLiteral("TPP-14")};
}

QStringList monthNamesThr()
{
    QStringList m = monthNames();
    m.last() = QStringLiteral("TPP-14 (THR)");
    return m;
}

int currentYear() { return platform().now().date().year(); }
int currentMonth() { return platform().now().date().month(); }

int YearBounds::max() const { return currentYear() + yearsAhead; }

bool yearValid(const QString &text, YearBounds bounds)
{
    bool ok = false;
    const int y = text.trimmed().toInt(&ok);
    return ok && y >= bounds.min && y <= bounds.max();
}

QString code(int monthIndex, const QString &yearText)
{
    const QString mm = QStringLiteral("0") + QString::number(monthIndex + 1);
    return yearText + mm.right(2);
}

QString gridText(const QString &periode)
{
    return periode.mid(4, 2) + QLatin1Char('-') + periode.left(4);
}

bool yearAccepted(QLineEdit *edTahun, QWidget *parent, YearBounds bounds)
{
    if (yearValid(edTahun->text(), bounds))
        return true;
    platform().warn(QStringLiteral("Inputkan tahun yang valid!"), parent);
    edTahun->setFocus();
    return false;
}

void getPeriode(const QComboBox *cbBulan, const QLineEdit *edTahun, QString &periode, QString &namaperiode)
{
    if (cbBulan->currentIndex() < 0)
        return;
    periode = code(cbBulan->currentIndex(), edTahun->text());
    namaperiode = cbBulan->currentText() + QLatin1Char(' ') + edTahun->text();
}

} // namespace period
