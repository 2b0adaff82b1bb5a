#pragma once
// Printing a processed submission: the attachment ("Cetak Lampiran") and the
// bank transfer list ("Export Pemindahbukuan Bank"). Both read the rows of
// the last successful processing, kept in `dm().zqRpt` (months 1 to 12) or
// `dm().zq1314` (TPP-13 and TPP-14).
#include "reporting/Layout.h"

#include <QString>

class QWidget;

// What a print shows: the template, its dataset and the proposed names.
struct PrintJob {
    QString templateFile;     // in the folder "report"
    reporting::Datasets datasets;
    QString pdfName;
    QString csvName;
    int rows = 0;
};

// regular: true for months 1 to 12 (zqRpt), false for TPP-13/14 (zq1314).
PrintJob attachmentJob(bool regular);
PrintJob bankListJob();

void printAttachment(QWidget *parent, bool regular);
void exportBankList(QWidget *parent);
