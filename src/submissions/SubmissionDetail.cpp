#include "submissions/SubmissionDetail.h"

#include "common/Platform.h"

// Until the detail screen exists, the list tells the user so.
void openSubmissionDetail(QWidget *list, const SubmissionOpen &s)
{
    platform().inform(QStringLiteral("Detail pengajuan %1 belum tersedia pada versi aplikasi ini.").arg(s.unitName), list);
}
