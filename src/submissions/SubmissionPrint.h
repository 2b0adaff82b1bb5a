#pragma once
// Printing a processed submission: the attachment ("Cetak Lampiran") and the
// bank transfer list ("Export Pemindahbukuan Bank"). Both read the rows of
// the last successful processing, kept in `dm().zqRpt` (months 1 to 12) or
// `dm().zq1314` (TPP-13 and TPP-14).
class QWidget;

// regular: true for months 1 to 12 (zqRpt), false for TPP-13/14 (zq1314).
void printAttachment(QWidget *parent, bool regular);
void exportBankList(QWidget *parent);
