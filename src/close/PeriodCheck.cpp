/*
 * Turns the rows of a submission's requirement check, and the rows of the period check, into
 * CheckLine lists for the grid. requirementLines reads each row through kFindings, which gives per
 * field the condition, optional names field, text, screen and severity. It then lists further
 * jumlah_/jml_ counts and keterangan_/pesan_ texts the table lacks, guessing their screen from the
 * name. firstBlocking sums up the first blocking problem; headers and cells give the grid's
 * columns in one order.
 */
#include "close/PeriodCheck.h"

#include <QSet>

namespace periodcheck {

namespace {

enum class When { Zero, Positive, One };

// What a field of the requirement check means when it holds.
struct Finding {
    const char *field;
    When when;
    const char *names;     // the field naming the employees, or nullptr
    const char *text;      // %1: the count
    const char *layar;
    bool blocking;
};

// Within a row, lines come out in this table's order.
const Finding kFindings[] = {
    {"jml_parameter", When::Zero, nullptr, "Parameter TPP periode ini belum tersedia", "Parameter", true},
    {"jml_pejabat", When::Zero, nullptr, "Pejabat penandatangan (Pengguna Anggaran dan Bendahara) belum diisi",
     "Pengajuan TPP", true},
    {"jml_kelas_khusus", When::Positive, nullptr, "Besaran TPP Khusus belum tersedia untuk %1 ASN kelas pengecualian",
     "Besaran TPP Khusus", true},
    {"status_lock", When::One, nullptr, "Pengajuan dikunci: tidak ikut Proses Semua", "Pengajuan TPP", false},
    {"jumlah_gaji_kosong", When::Positive, "nama_gaji_kosong", "Data gaji belum tersedia", "Gaji ASN", true},
    {"jumlah_ter_kosong", When::Positive, "nama_ter_kosong", "Data pendukung PPh TER belum tersedia", "PPh TER", true},
    {"jumlah_ptkp_kosong", When::Positive, "nama_ptkp_kosong", "Data PTKP belum tersedia", "PTKP", true},
};

// Fields that are read but say nothing by themselves.
const QSet<QString> &quietFields()
{
    // Read, but never turned into lines by the scan for unknown columns.
    static const QSet<QString> s = {QStringLiteral("pengajuan_buka")};
    return s;
}

bool holds(When w, int n)
{
    switch (w) {
    case When::Zero: return n == 0;
    case When::Positive: return n > 0;
    case When::One: return n == 1;
    }
    // Reached only by a value outside the three enumerators.
    return false;
}

// The screen of a finding the table does not know, guessed from its name.
QString screenFor(const QString &field)
{
    static const QList<QPair<QString, QString>> guesses = {
        {QStringLiteral("gaji"), QStringLiteral("Gaji ASN")}, {QStringLiteral("ptkp"), QStringLiteral("PTKP")},
        {QStringLiteral("ter"), QStringLiteral("PPh TER")},   {QStringLiteral("khusus"), QStringLiteral("Besaran TPP Khusus")},
        {QStringLiteral("parameter"), QStringLiteral("Parameter")}, {QStringLiteral("penerima"), QStringLiteral("Penerima TPP")},
    };
    // Matches whole words split at "_", so "ter_kosong" gives PPh TER while "parameter" does not
    // match "ter". The first guess in list order wins; otherwise the fallback is Pengajuan TPP.
    for (const auto &[word, screen] : guesses)
        if (field.split(QLatin1Char('_')).contains(word))
            return screen;
    return QStringLiteral("Pengajuan TPP");
}

// "jumlah_besaran_kosong" -> "Cek persyaratan: besaran kosong"
QString describe(const QString &suffix)
{
    return QStringLiteral("Cek persyaratan: ") + QString(suffix).replace(QLatin1Char('_'), QLatin1Char(' '));
}

// One line per named employee; the names a count exceeds become one line
// "dan n ASN lainnya". Names that do not split cleanly stay one line.
void addNamed(QList<CheckLine> &out, CheckLine base, const QString &names, int count)
{
    const QStringList parts = names.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    // With no names, or more names than the count, one line keeps the names as given (or "n ASN").
    // Count 3 with "Ayu, Budi" gives Ayu, Budi and "dan 1 ASN lainnya"; count 2 with three names
    // gives one line.
    if (parts.isEmpty() || parts.size() > count) {
        base.nama = names.isEmpty() ? QStringLiteral("%1 ASN").arg(count) : names;
        out << base;
        return;
    }
    for (const QString &p : parts) {
        CheckLine l = base;
        l.nama = p.trimmed();
        out << l;
    }
    if (count > parts.size()) {
        base.nama = QStringLiteral("dan %1 ASN lainnya").arg(count - parts.size());
        out << base;
    }
}

// Uses CheckLine::operator==, which ignores unit, sifat and layar.
void addUnique(QList<CheckLine> &out, const QList<CheckLine> &more)
{
    for (const CheckLine &l : more)
        if (!out.contains(l))
            out << l;
}

} // namespace

QList<CheckLine> requirementLines(const ResultSet &rq, const QString &indukId, const QString &unit,
                                  const QString &idPengajuan)
{
    // Known columns are the quiet ones, plus every finding's field and names field; all others go
    // to the scan below.
    QSet<QString> known = quietFields();
    for (const Finding &f : kFindings) {
        known.insert(QLatin1String(f.field));
        if (f.names)
            known.insert(QLatin1String(f.names));
    }
    QList<CheckLine> out;
    for (int r = 0; r < rq.recordCount(); ++r) {
        QList<CheckLine> lines;
        // Lines from unknown columns keep this Wajib, so they always block.
        CheckLine base{indukId, unit, idPengajuan, {}, {}, kWajib, {}, {}};
        for (const Finding &f : kFindings) {
            const QString field = QLatin1String(f.field);
            // A field the result lacks is skipped rather than read as 0, which would trigger the
            // Zero findings.
            if (!rq.hasField(field))
                continue;
            const int n = rq.intField(field, r);
            if (!holds(f.when, n))
                continue;
            CheckLine l = base;
            l.sifat = f.blocking ? kWajib : kPeringatan;
            const QString text = QString::fromUtf8(f.text);
            // The count is filled in only where the text holds %1.
            l.masalah = text.contains(QLatin1String("%1")) ? text.arg(n) : text;
            l.layar = QString::fromUtf8(f.layar);
            if (f.names)
                addNamed(lines, l, rq.value(r, QLatin1String(f.names)), n);
            else
                lines << l;
        }
        // what the table does not know yet
        for (const QString &col : rq.columns()) {
            if (known.contains(col))
                continue;
            const QString value = rq.value(r, col).trimmed();
            QString suffix;
            // "jumlah_" is 7 characters and "jml_" is 4; the suffix names the names column and
            // guides the screen guess.
            if (col.startsWith(QLatin1String("jumlah_")))
                suffix = col.mid(7);
            else if (col.startsWith(QLatin1String("jml_")))
                suffix = col.mid(4);
            if (!suffix.isEmpty()) {
                const int n = value.toInt();
                // Zero, negative or non-numeric counts give no line.
                if (n <= 0)
                    continue;
                CheckLine l = base;
                l.masalah = describe(suffix);
                l.layar = screenFor(suffix);
                addNamed(lines, l, rq.value(r, QStringLiteral("nama_") + suffix).trimmed(), n);
                continue;
            }
            // These texts are listed as they come; the screen is guessed from the whole column
            // name.
            if ((col.startsWith(QLatin1String("keterangan_")) || col.startsWith(QLatin1String("pesan_"))) && !value.isEmpty()) {
                CheckLine l = base;
                l.masalah = value;
                l.layar = screenFor(col);
                lines << l;
            }
        }
        // Lines already in the output are dropped, both across rows and within one row, since out
        // grows as it goes.
        addUnique(out, lines);
    }
    return out;
}

QList<CheckLine> periodLines(const ResultSet &rs)
{
    QList<CheckLine> out;
    // sifat comes from the server, and blocking() only compares it with "Wajib".
    for (int r = 0; r < rs.recordCount(); ++r)
        out << CheckLine{rs.value(r, QStringLiteral("induk_id")),    rs.value(r, QStringLiteral("nama_opd")),
                         rs.value(r, QStringLiteral("id_pengajuan")), rs.value(r, QStringLiteral("nip")),
                         rs.value(r, QStringLiteral("nama_lengkap")), rs.value(r, QStringLiteral("sifat")),
                         rs.value(r, QStringLiteral("masalah")),      rs.value(r, QStringLiteral("layar"))};
    return out;
}

QString firstBlocking(const QList<CheckLine> &lines)
{
    QStringList names;
    QString problem;
    for (const CheckLine &l : lines) {
        if (!l.blocking())
            continue;
        // The first blocking line fixes the problem. Names are gathered from every blocking line
        // with that same text, even lines that are not adjacent.
        if (problem.isEmpty())
            problem = l.masalah;
        if (l.masalah == problem && !l.nama.isEmpty())
            names << l.nama;
    }
    if (problem.isEmpty())
        return {};
    return names.isEmpty() ? problem : problem + QStringLiteral(": ") + names.join(QStringLiteral(", "));
}

QStringList headers()
{
    return {QStringLiteral("Unit Induk"), QStringLiteral("NIP"), QStringLiteral("Nama ASN"), QStringLiteral("Sifat"),
            QStringLiteral("Masalah"), QStringLiteral("Diperbaiki di")};
}

// The order must follow headers(); indukId and idPengajuan are not shown.
QStringList cells(const CheckLine &l) { return {l.unit, l.nip, l.nama, l.sifat, l.masalah, l.layar}; }

} // namespace periodcheck
