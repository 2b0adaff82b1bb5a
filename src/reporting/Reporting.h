#pragma once
// The report engine as the screens see it: one entry point that loads a
// template, lays it out over the datasets and shows the preview, from which
// the user prints or exports to PDF and CSV; and the default export names.
#include "reporting/Layout.h"

#include <QString>

class QWidget;

namespace reporting {

// Template file names in the folder "report" beside the program.
inline constexpr const char *kLampiranTer = "tpp_lampiran_ter.json";
inline constexpr const char *kLampiran1314 = "tpp_lampiran_1314_final.json";
inline constexpr const char *kBank = "tpp_bank.json";
inline constexpr const char *kMonitoringDk = "monitoring_dk.json";

// Full path of a template in the folder "report" beside the program.
QString templatePath(const QString &fileName);

// Loads the template, prepares the pages from the datasets and shows the
// preview modally. The two names are proposed by the PDF and CSV export.
// Returns false (after a warning) when the template cannot be read.
bool showPreview(const QString &templatePath, const Datasets &datasets, const QString &defaultPdfName,
                 const QString &defaultCsvName, QWidget *parent = nullptr);

// Loads and lays out without a window (tests, benchmarks). Returns false
// with an Indonesian message when the template cannot be read.
bool prepare(const QString &templatePath, const Datasets &datasets, Document *out, QString *error);

// Exports with the outcome shown through the platform layer (a warning on
// failure, nothing on success).
bool exportPdf(const Document &d, const QString &path, QWidget *parent = nullptr);
bool exportCsv(const Document &d, const QString &path, QWidget *parent = nullptr);

// A text made fit to be a file name: each character that a Windows or Linux
// file name cannot hold (\ / : * ? " < > | and control characters) becomes
// "_", and blanks and dots at the end are dropped.
QString safeFileName(const QString &name);

// Default export names, read from the first row of the processed result.
// "TPP <periode> - <NAMA OPD> - Lampiran - <tanggal_proses>.pdf"
QString lampiranPdfName(const ResultSet &rows);
// "TPP <periode> - <NAMA OPD> - Pemindahbukuan Bank - <tanggal_proses>.csv"
QString bankCsvName(const ResultSet &rows);
// "TIDAK BOLEH DI EKSPOR PDF, PILIH SIMPAN CSV.pdf"
QString bankPdfName();
// "Monitoring DK <periode> - <NAMA OPD> - Proses - <tanggal_proses>" + extension (".pdf" or ".csv")
QString monitoringName(const ResultSet &rows, const QString &extension);

} // namespace reporting
