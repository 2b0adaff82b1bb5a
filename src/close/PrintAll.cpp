#include "close/PrintAll.h"

#include "close/Quiet.h"
#include "close/StepRun.h"
#include "common/Responsive.h"
#include "db/Session.h"
#include "reporting/CsvExport.h"
#include "reporting/Render.h"
#include "reporting/Reporting.h"
#include "submissions/DetailProcessing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The fields of the period's bank list, taken from each unit's rows.
const QStringList &bankFields()
{
    static const QStringList f = {QStringLiteral("periode"),      QStringLiteral("nip"),
                                  QStringLiteral("nama_lengkap"), QStringLiteral("norek"),
                                  QStringLiteral("tpp_diterima"), QStringLiteral("nama_opd"),
                                  QStringLiteral("tanggal_proses")};
    return f;
}

// Writes through a temporary name beside the target, then moves it into
// place: a file that failed halfway never takes the place of a good one.
bool writeSafely(const QString &path, const std::function<bool(const QString &, QString *)> &write, QString *error)
{
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    bool ok = false;
    runResponsive([&] { ok = write(part, error); });
    if (!ok) {
        QFile::remove(part);
        return false;
    }
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(part);
        if (error)
            *error = QStringLiteral("File tidak dapat diganti (mungkin sedang dibuka program lain): ") + path;
        return false;
    }
    if (!QFile::rename(part, path)) {
        if (error)
            *error = QStringLiteral("File tidak dapat ditulis: ") + path;
        return false;
    }
    return true;
}

QString unitPart(QString text, int max)
{
    text = reporting::safeFileName(text.simplified());
    if (text.size() > max)
        text = reporting::safeFileName(text.left(max));
    return text;
}

} // namespace

QString PrintSummary::text(const QString &namaperiode) const
{
    QString t = cancelled ? QStringLiteral("Cetak & Ekspor Semua periode %1 dibatalkan setelah %2 dari %3 unit.")
                                .arg(namaperiode).arg(done).arg(planned)
                          : QStringLiteral("Cetak & Ekspor Semua periode %1 selesai.").arg(namaperiode);
    t += QStringLiteral("\r\rFolder : ") + QDir::toNativeSeparators(folder);
    t += QStringLiteral("\rLampiran per unit : %1 file PDF (%2 ASN, %3 halaman)").arg(unitFiles.size()).arg(employees).arg(pages);
    if (!combinedFile.isEmpty())
        t += QStringLiteral("\rGabungan : ") + combinedFile;
    if (!bankFile.isEmpty())
        t += QStringLiteral("\rPemindahbukuan bank : ") + bankFile;
    if (!failures.isEmpty())
        t += QStringLiteral("\r\rTidak tercetak : %1 unit\r- ").arg(failures.size()) + failures.join(QStringLiteral("\r- "));
    return t;
}

namespace printall {

QString unitFileName(const QString &periode, const QString &kode, const QString &namaOpd, QSet<QString> *taken)
{
    QString unit = unitPart(namaOpd.toUpper(), 100);
    const QString code = unitPart(kode, 20);
    if (!code.isEmpty())
        unit = code + QStringLiteral(" - ") + unit;
    const QString base = QStringLiteral("TPP ") + unitPart(periode, 10) + QStringLiteral(" - ") + unit;
    QString name = base + QStringLiteral(" - Lampiran.pdf");
    for (int n = 2; taken && taken->contains(name.toLower()); ++n)
        name = base + QStringLiteral(" (%1) - Lampiran.pdf").arg(n);
    if (taken)
        taken->insert(name.toLower());
    return name;
}

QString combinedFileName(const QString &periode)
{
    return QStringLiteral("TPP ") + unitPart(periode, 10) + QStringLiteral(" - SEMUA PERANGKAT DAERAH - Lampiran.pdf");
}

QString bankFileName(const QString &periode)
{
    return QStringLiteral("TPP ") + unitPart(periode, 10)
           + QStringLiteral(" - SEMUA PERANGKAT DAERAH - Pemindahbukuan Bank.csv");
}

QList<BoardRow> candidates(const QList<BoardRow> &board)
{
    QList<BoardRow> out;
    for (const BoardRow &r : board)
        if (r.hasSubmission() && r.processed())
            out << r;
    return out;
}

QString defaultTemplateDir() { return QFileInfo(reporting::templatePath(QStringLiteral("x"))).path(); }

PrintSummary run(StepRun &progress, const QList<BoardRow> &units, const QString &periode, const QString &folder,
                 const QString &combinedName, const QString &templateDir)
{
    PrintSummary s;
    s.folder = folder;
    s.planned = static_cast<int>(units.size());
    const bool regular = processing::isRegular(periode);
    const QDir dir(folder);
    const QString dataset = regular ? QStringLiteral("frxReport") : QStringLiteral("frx1314");
    const QString tpl = QDir(templateDir).filePath(QLatin1String(regular ? reporting::kLampiranTer : reporting::kLampiran1314));
    // the combined file's name is never given to a unit's file
    QSet<QString> taken{(combinedName.isEmpty() ? combinedFileName(periode) : combinedName).toLower(),
                        bankFileName(periode).toLower()};
    reporting::Document combined;
    ResultSet bank(bankFields());
    bool stop = false;

    // one step per unit, then the period's files
    const int steps = s.planned + 1;
    const int run = progress.run(
        steps,
        [&](int i) {
            if (i < s.planned)
                return QStringLiteral("Mencetak lampiran %1 dari %2:\n%3").arg(i + 1).arg(s.planned).arg(units[i].namaOpd);
            return QStringLiteral("Menulis file gabungan dan daftar pemindahbukuan bank ...");
        },
        [&](int i) {
            if (stop)
                return;
            if (i == s.planned) {
                QString error;
                if (!combined.pages.empty()) {
                    const QString name = combinedName.isEmpty() ? combinedFileName(periode) : combinedName;
                    if (writeSafely(dir.filePath(name), [&](const QString &p, QString *e) { return reporting::writePdf(combined, p, e); }, &error))
                        s.combinedFile = name;
                    else
                        s.failures << QStringLiteral("File gabungan: ") + error;
                }
                if (regular && bank.recordCount() > 0) {
                    reporting::Document list;
                    reporting::Datasets data;
                    data.insert(QStringLiteral("frxReport"), bank);
                    const QString name = bankFileName(periode);
                    if (!reporting::prepare(QDir(templateDir).filePath(QLatin1String(kBankPeriode)), data, &list, &error))
                        s.failures << QStringLiteral("Pemindahbukuan bank: ") + error;
                    else if (writeSafely(dir.filePath(name), [&](const QString &p, QString *e) { return reporting::writeCsv(list, p, e); }, &error))
                        s.bankFile = name;
                    else
                        s.failures << QStringLiteral("Pemindahbukuan bank: ") + error;
                }
                return;
            }
            const BoardRow &u = units[i];
            ResultSet rows;
            auto failure = quiet::run([&](call::Op &op) {
                rows = op.open(QStringLiteral("Call `tutup_hasil_tampil`(:var_id)"), {{QStringLiteral("var_id"), u.idPengajuan}});
            });
            if (failure) {
                s.failures << u.namaOpd + QStringLiteral(": ") + quiet::text(*failure);
                if (failure->isSessionEnded()) {
                    stop = true;
                    progress.cancel();
                }
                return;
            }
            if (rows.isEmpty()) {
                s.failures << u.namaOpd + QStringLiteral(": belum ada hasil proses");
                return;
            }
            reporting::Document doc;
            reporting::Datasets data;
            data.insert(dataset, rows);
            QString error;
            bool laid = false;
            runResponsive([&] { laid = reporting::prepare(tpl, data, &doc, &error); });
            const QString name = unitFileName(periode, u.kode, u.namaOpd, &taken);
            if (!laid || !writeSafely(dir.filePath(name), [&](const QString &p, QString *e) { return reporting::writePdf(doc, p, e); }, &error)) {
                s.failures << u.namaOpd + QStringLiteral(": ") + error;
                return;
            }
            s.unitFiles << name;
            s.employees += rows.recordCount();
            s.pages += doc.pageCount();
            failure = quiet::run([&](call::Op &op) {
                op.exec(QStringLiteral("Call `tutup_cetak_catat`(:var_id, :var_nip)"),
                        {{QStringLiteral("var_id"), u.idPengajuan}, {QStringLiteral("var_nip"), login().nipLogin}});
            });
            if (failure)
                s.failures << u.namaOpd + QStringLiteral(": dicetak, tetapi tidak tercatat: ") + quiet::text(*failure);
            if (combined.pages.empty()) {
                combined = std::move(doc);
                combined.title = QStringLiteral("Lampiran Pengajuan TPP - Semua Perangkat Daerah");
            } else {
                combined.pages.insert(combined.pages.end(), std::make_move_iterator(doc.pages.begin()),
                                      std::make_move_iterator(doc.pages.end()));
            }
            if (regular) {
                QVector<int> idx;
                for (const QString &f : bankFields())
                    idx << rows.fieldIndex(f);
                for (int r = 0; r < rows.recordCount(); ++r) {
                    QStringList line;
                    line.reserve(idx.size());
                    for (int c : idx)
                        line << rows.value(r, c);
                    bank.appendRow(std::move(line));
                }
            }
        });
    s.done = std::min(run, s.planned);
    s.cancelled = run < steps;
    return s;
}

} // namespace printall
