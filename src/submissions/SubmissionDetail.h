#pragma once
// Opening a submission's detail from the submission list.
#include <QString>

class QWidget;

struct SubmissionOpen {
    QString id_pengajuan;      // key of the submission
    QString periode;           // period code, e.g. "202503"
    QString periodShown;       // as the list shows it, e.g. "03-2025"
    QString unitName;          // name of the parent unit
    bool updateAsnEnabled = true;   // false for TPP-13 and TPP-14
};

// Creates the detail screen (first tab "Pengajuan TPP || <period> || <unit>",
// 90 % x 80 % of the main window), loads it and shows it modally.
void openSubmissionDetail(QWidget *list, const SubmissionOpen &s);
