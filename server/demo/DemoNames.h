#pragma once
// Names of the demo city's people and the shape of a NIP.
#include "demo/DemoRandom.h"

#include <QDate>
#include <QString>
#include <QStringList>

inline const QStringList kDemoFirstMale = {
    "Agus", "Budi", "Dedi", "Eko", "Fajar", "Gilang", "Hendra", "Irfan", "Joko", "Kurniawan", "Lukman",
    "Muhammad", "Nugroho", "Oki", "Purnomo", "Rahmat", "Slamet", "Taufik", "Usman", "Wahyu", "Yusuf", "Zainal",
    "Ahmad", "Bambang", "Dimas", "Hadi", "Iwan", "Rizki", "Sigit", "Teguh"};
inline const QStringList kDemoFirstFemale = {
    "Ani", "Bunga", "Citra", "Dewi", "Endang", "Fitri", "Galuh", "Hesti", "Indah", "Juwita", "Kartika",
    "Lestari", "Maya", "Nur", "Oktaviani", "Putri", "Ratna", "Sari", "Tri", "Umi", "Wulan", "Yuliana",
    "Ayu", "Diah", "Eka", "Rina", "Siti", "Vina", "Winda", "Yanti"};
inline const QStringList kDemoLast = {
    "Santoso", "Wibowo", "Saputra", "Hidayat", "Pratama", "Setiawan", "Kusuma", "Wijaya", "Nugraha",
    "Permana", "Hakim", "Siregar", "Nasution", "Lubis", "Harahap", "Simanjuntak", "Rahayu", "Purwanti",
    "Susanti", "Handayani", "Maharani", "Anggraini", "Utami", "Suryani", "Firmansyah", "Kurnia", "Ramadhan",
    "Syahputra", "Gunawan", "Halim"};
inline const QStringList kDemoGelarBelakang = {"S.E.", "S.H.", "S.Kom.", "S.Pd.", "S.T.", "S.Sos.", "M.Si.", "M.M.", "S.AP.", "A.Md."};

// NIP: date of birth (8), month of appointment (6), sex (1: male, 2: female),
// sequence (3). The appointment year lies 22 to 30 years after birth, at most
// maxYear.
inline QString demoMakeNip(DemoRandom &r, bool female, QDate *born, int maxYear = 2024)
{
    // one draw per statement, so that every compiler draws in the same order
    const int day = r.range(1, 28);
    const int month = r.range(1, 12);
    const QDate b(r.range(1966, 1998), month, day);
    const int appointYear = qMin(maxYear, b.year() + r.range(22, 30));
    const int sequence = r.range(1, 999);
    const int appointMonth = r.range(1, 12);
    if (born)
        *born = b;
    return b.toString(QStringLiteral("yyyyMMdd"))
           + QStringLiteral("%1%2").arg(appointYear).arg(appointMonth, 2, 10, QLatin1Char('0'))
           + (female ? QLatin1Char('2') : QLatin1Char('1')) + QStringLiteral("%1").arg(sequence, 3, 10, QLatin1Char('0'));
}

// A name: first name by sex, then a family name (the family name is drawn first).
inline QString demoMakeName(DemoRandom &r, bool female)
{
    const QString last = r.pick(kDemoLast);
    return (female ? r.pick(kDemoFirstFemale) : r.pick(kDemoFirstMale)) + QLatin1Char(' ') + last;
}

// The month of appointment written into a NIP.
inline QDate demoNipAppointment(const QString &nip)
{
    return QDate(nip.mid(8, 4).toInt(), nip.mid(12, 2).toInt(), 1);
}
