#include "submissions/SubmissionPrint.h"

#include "common/Platform.h"

// Until the report engine prints them, the user is told so.
void printAttachment(QWidget *parent, bool)
{
    platform().inform(QStringLiteral("Cetakan belum tersedia."), parent);
}

void exportBankList(QWidget *parent)
{
    platform().inform(QStringLiteral("Cetakan belum tersedia."), parent);
}
