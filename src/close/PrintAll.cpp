/*
 * Prints every processed unit's attachment for one period, then writes the period's combined PDF
 * and bank CSV. run drives a StepRun with one step per unit: it reads the unit's rows, lays them
 * out on the calling thread, queues the PDF on a thread pool and collects bank rows. The last step
 * joins all laid-out pages and writes the bank list. Writer threads touch only their own PdfJob;
 * jobs, bank, taken and stop belong to the step callback. After the writers finish, the summary is
 * tallied and the printed submissions are recorded through tutup_cetak_catat.
 */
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
#include <QThread>
#include <QThreadPool>

#include <memory>

namespace {

// The fields of the period's bank list, taken from each unit's rows.
const QStringList &bankFields()
{
    // The order matters: each unit's rows are copied into the bank list column by column in this
    // order, looked up by fieldIndex.
    static const QStringList f = {QStringLiteral("periode"),      QStringLiteral("nip"),
                                  QStringLiteral("nama_lengkap"), QStringLiteral("norek"),
                                  QStringLiteral("tpp_diterima"), QStringLiteral("nama_opd"),
                                  QStringLiteral("tanggal_proses")};
    return f;
}

// Writes through a temporary name beside the target, then moves it into
// place: a file that failed halfway never takes the place of a good one.
// Touches no widget: it runs on the writers' threads.
bool writeThrough(const QString &path, const std::function<bool(const QString &, QString *)> &write, QString *error)
{
    // A leftover ".part" from an earlier attempt is removed first. For example, "A.pdf" is written
    // as "A.pdf.part" and then renamed.
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    if (!write(part, error)) {
        QFile::remove(part);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old target is removed first. If it
    // cannot be removed, it keeps its old content and the new part is discarded.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(part);
        *error = QStringLiteral("File tidak dapat diganti (mungkin sedang dibuka program lain): ") + path;
        return false;
    }
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        *error = QStringLiteral("File tidak dapat ditulis: ") + path;
        return false;
    }
    return true;
}

// A PDF being written on the writers' threads while the run goes on with
// the next unit; the outcome is read when every writer is done.
struct PdfJob {
    QString unit;
    QString idPengajuan;
    QString name;
    std::shared_ptr<const reporting::Document> doc;
    int rows = 0;
    // ok and error are set on a writer thread and read only after writers.waitForDone. doc is also
    // shared with the combined file.
    bool ok = false;
    QString error;
};

// Whitespace is simplified and the text passed through reporting::safeFileName; text longer than
// max is cut and passed through it once more.
QString unitPart(QString text, int max)
{
    text = reporting::safeFileName(text.simplified());
    if (text.size() > max)
        text = reporting::safeFileName(text.left(max));
    return text;
}

} // namespace

// The message shown after the run. A cancelled run states how many of the planned units were done.
// The combined and bank lines appear only when those files were written, and failures come last,
// one per line.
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

// The name joins "TPP", the period, the code (when not empty) and the upper-cased unit name with "
// - ". taken holds lower-cased names, so the check ignores case. A second unit with the same name
// gets " (2)" before " - Lampiran.pdf", the next one " (3)". With a null taken, nothing is
// numbered or recorded.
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

// The board's order is kept, and it is also the order of pages in the combined file.
QList<BoardRow> candidates(const QList<BoardRow> &board)
{
    QList<BoardRow> out;
    for (const BoardRow &r : board)
        if (r.hasSubmission() && r.processed())
            out << r;
    return out;
}

// The template path for a placeholder name is used only for its folder.
QString defaultTemplateDir() { return QFileInfo(reporting::templatePath(QStringLiteral("x"))).path(); }

PrintSummary run(StepRun &progress, const QList<BoardRow> &units, const QString &periode, const QString &folder,
                 const QString &combinedName, const QString &templateDir)
{
    PrintSummary s;
    s.folder = folder;
    s.planned = static_cast<int>(units.size());
    const bool regular = processing::isRegular(periode);
    const QDir dir(folder);
    // Regular periods use the kLampiranTer template and the "frxReport" dataset, others
    // kLampiran1314 and "frx1314". Bank rows are collected only for regular periods.
    const QString dataset = regular ? QStringLiteral("frxReport") : QStringLiteral("frx1314");
    const QString tpl = QDir(templateDir).filePath(QLatin1String(regular ? reporting::kLampiranTer : reporting::kLampiran1314));
    const QString combinedFile = combinedName.isEmpty() ? combinedFileName(periode) : combinedName;
    // the combined file's name is never given to a unit's file
    QSet<QString> taken{combinedFile.toLower(), bankFileName(periode).toLower()};
    ResultSet bank(bankFields());
    bool stop = false;
    // the PDFs are written by writers of their own (one per processor, at
    // least two) while the run reads and lays out the next unit
    QThreadPool writers;
    // There are at least two writers even when idealThreadCount reports one or fewer.
    writers.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    std::vector<std::shared_ptr<PdfJob>> jobs;
    // The queued lambda holds its own shared_ptr copy of job, keeping the job alive while it waits
    // and writes.
    auto submit = [&](const std::shared_ptr<PdfJob> &job) {
        const QString path = dir.filePath(job->name);
        writers.start([job, path] {
            job->ok = writeThrough(path, [&](const QString &p, QString *e) { return reporting::writePdf(*job->doc, p, e); },
                                   &job->error);
        });
    };

    // one step per unit, then the period's files
    const int steps = s.planned + 1;
    // With 5 units there are 6 steps. A run cancelled after 3 returns 3, giving done 3 and
    // cancelled true; a complete run returns 6, giving done 5 and cancelled false.
    const int run = progress.run(
        steps,
        [&](int i) {
            if (i < s.planned)
                return QStringLiteral("Mencetak lampiran %1 dari %2:\n%3").arg(i + 1).arg(s.planned).arg(units[i].namaOpd);
            return QStringLiteral("Menulis file lampiran, file gabungan dan daftar pemindahbukuan bank ...");
        },
        [&](int i) {
            // Once the session has ended, every remaining step does nothing, the final one
            // included.
            if (stop)
                return;
            // The final step comes after all unit steps, so jobs holds every laid-out unit. A unit
            // that failed before layout is absent from the combined file.
            if (i == s.planned) {
                // every unit's pages, in the board's order, in one file
                auto combined = std::make_shared<reporting::Document>();
                for (const auto &job : jobs) {
                    // The first document is copied whole and retitled; later documents only add
                    // their pages.
                    if (combined->pages.empty()) {
                        *combined = *job->doc;
                        combined->title = QStringLiteral("Lampiran Pengajuan TPP - Semua Perangkat Daerah");
                    } else {
                        combined->pages.insert(combined->pages.end(), job->doc->pages.begin(), job->doc->pages.end());
                    }
                }
                std::shared_ptr<PdfJob> all;
                if (!combined->pages.empty()) {
                    all = std::make_shared<PdfJob>();
                    all->name = combinedFile;
                    all->doc = combined;
                    submit(all);
                }
                QString error;
                // The bank CSV is prepared and written on the calling thread while the PDF writers
                // run. Its failure is recorded but does not stop the combined file.
                if (regular && bank.recordCount() > 0) {
                    reporting::Document list;
                    reporting::Datasets data;
                    data.insert(QStringLiteral("frxReport"), bank);
                    const QString name = bankFileName(periode);
                    bool ok = false;
                    runResponsive([&] {
                        ok = reporting::prepare(QDir(templateDir).filePath(QLatin1String(kBankPeriode)), data, &list, &error)
                             && writeThrough(dir.filePath(name),
                                             [&](const QString &p, QString *e) { return reporting::writeCsv(list, p, e); }, &error);
                    });
                    if (ok)
                        s.bankFile = name;
                    else
                        s.failures << QStringLiteral("Pemindahbukuan bank: ") + error;
                }
                // The combined job's ok and error can be read only once every writer is done.
                runResponsive([&] { writers.waitForDone(); });
                if (all && all->ok)
                    s.combinedFile = combinedFile;
                else if (all)
                    s.failures << QStringLiteral("File gabungan: ") + all->error;
                return;
            }
            const BoardRow &u = units[i];
            ResultSet rows;
            const auto failure = quiet::run([&](call::Op &op) {
                rows = op.open(QStringLiteral("Call `tutup_hasil_tampil`(:var_id)"), {{QStringLiteral("var_id"), u.idPengajuan}});
            });
            if (failure) {
                s.failures << u.namaOpd + QStringLiteral(": ") + quiet::text(*failure);
                // An ended session cannot serve the remaining units, so the rest of the run is
                // cancelled; any other failure only skips this unit.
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
            auto doc = std::make_shared<reporting::Document>();
            reporting::Datasets data;
            data.insert(dataset, rows);
            QString error;
            bool laid = false;
            runResponsive([&] { laid = reporting::prepare(tpl, data, doc.get(), &error); });
            if (!laid) {
                s.failures << u.namaOpd + QStringLiteral(": ") + error;
                return;
            }
            auto job = std::make_shared<PdfJob>();
            job->unit = u.namaOpd;
            job->idPengajuan = u.idPengajuan;
            // The name is reserved only after layout succeeded, so a failed unit takes no name.
            job->name = unitFileName(periode, u.kode, u.namaOpd, &taken);
            job->doc = doc;
            job->rows = rows.recordCount();
            jobs.push_back(job);
            submit(job);
            // Bank rows are added as soon as layout succeeds; the PDF's later outcome does not
            // affect them.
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
    // a cancelled run still finishes the files it began
    runResponsive([&] { writers.waitForDone(); });
    // Only written PDFs count toward files, employees and pages and are recorded as printed. A
    // failed write adds its unit and error to failures.
    QStringList printed;
    for (const auto &job : jobs) {
        if (!job->ok) {
            s.failures << job->unit + QStringLiteral(": ") + job->error;
            continue;
        }
        s.unitFiles << job->name;
        s.employees += job->rows;
        s.pages += job->doc->pageCount();
        printed << job->idPengajuan;
    }
    // the board learns which attachments were written
    if (!printed.isEmpty()) {
        // All records go through one quiet call. If it fails, the files stay written and a failure
        // line says the board was not updated.
        const auto failure = quiet::run([&](call::Op &op) {
            for (const QString &p : printed) {
                op.exec(QStringLiteral("Call `tutup_cetak_catat`(:var_id, :var_nip)"),
                        {{QStringLiteral("var_id"), p}, {QStringLiteral("var_nip"), login().nipLogin}});
            }
        });
        if (failure)
            s.failures << QStringLiteral("Pencetakan tidak tercatat di papan status: ") + quiet::text(*failure);
    }
    // done never exceeds planned, because the final step is not a unit.
    s.done = std::min(run, s.planned);
    s.cancelled = run < steps;
    return s;
}

} // namespace printall
