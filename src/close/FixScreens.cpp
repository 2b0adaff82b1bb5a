#include "close/FixScreens.h"

#include "admin/ParametersScreen.h"
#include "admin/RecipientsScreen.h"
#include "admin/SalaryScreen.h"
#include "amounts/SpecialAmountsScreen.h"
#include "close/PeriodCheck.h"
#include "close/WithholdersScreen.h"
#include "common/Modal.h"
#include "common/Period.h"
#include "monthly/TaxInputs.h"
#include "platform/Platform.h"
#include "submissions/DetailProcessing.h"
#include "submissions/SubmissionDetail.h"
#include "submissions/SubmissionList.h"

#include <QComboBox>
#include <QLineEdit>
#include <functional>

namespace fixscreen {

namespace {

// What the opened list is given: the period's month and year, the year
// alone (PTKP), or nothing (its list has no period); and the keyword (the
// employee, else the unit) or none.
enum class Preset { Period, Year, None };

struct Screen {
    const char *layar;
    std::function<ListScreen *(QWidget *)> create;
    Preset preset;
    bool keyword;
};

const QList<Screen> &screens()
{
    static const QList<Screen> s = {
        {"Gaji ASN", [](QWidget *p) { return new TfmGaji(p); }, Preset::Period, true},
        {"PPh TER", [](QWidget *p) { return new TfmTER(p); }, Preset::Period, true},
        {"PTKP", [](QWidget *p) { return new TfmPTKP(p); }, Preset::Year, true},
        {"Penerima TPP", [](QWidget *p) { return new TfmPenerimaTPP(p); }, Preset::Period, true},
        {"Besaran TPP Khusus", [](QWidget *p) { return new TfmBesaranKhusus(p); }, Preset::Period, false},
        {"Parameter", [](QWidget *p) { return new TfmParameter(p); }, Preset::None, false},
        {"Pemotong Pajak", [](QWidget *p) { return new WithholdersScreen(p); }, Preset::None, true},
        {"Pengajuan TPP", [](QWidget *p) { return new TfPengajuanTPP(p); }, Preset::Period, true},
    };
    return s;
}

const Screen *find(const QString &layar)
{
    for (const Screen &s : screens())
        if (layar == QLatin1String(s.layar))
            return &s;
    return nullptr;
}

void openDetail(const CheckLine &line, const QString &periode, QWidget *parent)
{
    SubmissionOpen s;
    s.id_pengajuan = line.idPengajuan;
    s.periode = periode;
    s.periodShown = period::gridText(periode);
    s.unitName = line.unit;
    s.updateAsnEnabled = processing::isRegular(periode);
    TfPengajuanTPP::openDetail(parent, s);
}

// What the opened list is searched for: the employee's NIP, else the name
// the check gave ("dan 4 ASN lainnya" names nobody), else the unit.
QString keyword(const CheckLine &line)
{
    if (!line.nip.isEmpty())
        return line.nip;
    if (!line.nama.isEmpty())
        return line.nama.startsWith(QLatin1String("dan ")) ? QString() : line.nama;
    return line.unit;
}

} // namespace

bool open(const CheckLine &line, const QString &periode, QWidget *parent)
{
    // a line of a submission is fixed in its detail (officials, employees)
    if (line.layar == QLatin1String("Pengajuan TPP") && !line.idPengajuan.isEmpty()) {
        openDetail(line, periode, parent);
        return true;
    }
    const Screen *s = find(line.layar);
    if (!s) {
        platform().warn(QStringLiteral("Tidak ada layar untuk memperbaiki baris ini."), parent);
        return false;
    }
    std::unique_ptr<ListScreen> screen(s->create(parent));
    if (s->preset == Preset::Period && screen->cbBulan && screen->edTahun) {
        screen->cbBulan->setCurrentIndex(periode.mid(4, 2).toInt() - 1);
        screen->edTahun->setText(periode.left(4));
    } else if (s->preset == Preset::Year && screen->edTahun) {
        screen->edTahun->setText(periode.left(4));
    }
    if (s->keyword && screen->edKeyword)
        screen->edKeyword->setText(keyword(line));
    placeDialog(*screen, WindowShare(0.9, 0.8));
    screen->tampilkanData();
    screen->exec();
    return true;
}

} // namespace fixscreen
