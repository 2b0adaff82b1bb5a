#pragma once
// Payroll rules of the demo city's salary rows: the basic salary scale of PNS
// (PP 5/2024) and PPPK, and the monthly TER rates with which the payroll
// withholds the tax on the salary (PP 58/2023). The computation keeps its own
// reference tables; these serve only to make realistic payroll rows.
#include <QString>

// Basic salary of a rank code ("1A".."4E", PPPK grades "5".."11") after the
// given years of service (raised every two years, within the scale's range).
qint64 demoGajiPokok(const QString &golongan, int masaKerja);

// TER category of a PTKP status: 'A', 'B' or 'C'.
char demoTerKategori(bool kawin, int tanggungan);

// Monthly withholding on a gross income by the TER of the category.
qint64 demoPphTer(char kategori, qint64 bruto);
