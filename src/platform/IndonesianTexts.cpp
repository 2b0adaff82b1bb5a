#include "platform/IndonesianTexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platformtexts {

namespace {

struct Text {
    const char *context;
    const char *source;
    const char *indonesian;
};

// Qt's texts as its classes ask for them (context, source text).
const Text kTexts[] = {
    // buttons of the message boxes and dialog button rows
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Save", "Simpan"},
    {"QPlatformTheme", "Save All", "Simpan Semua"},
    {"QPlatformTheme", "Open", "Buka"},
    {"QPlatformTheme", "&Yes", "&Ya"},
    {"QPlatformTheme", "Yes to &All", "Ya untuk &Semua"},
    {"QPlatformTheme", "&No", "&Tidak"},
    {"QPlatformTheme", "N&o to All", "T&idak untuk Semua"},
    {"QPlatformTheme", "Abort", "Hentikan"},
    {"QPlatformTheme", "Retry", "Coba Lagi"},
    {"QPlatformTheme", "Ignore", "Abaikan"},
    {"QPlatformTheme", "Close", "Tutup"},
    {"QPlatformTheme", "Cancel", "Batal"},
    {"QPlatformTheme", "Discard", "Buang"},
    {"QPlatformTheme", "Help", "Bantuan"},
    {"QPlatformTheme", "Apply", "Terapkan"},
    {"QPlatformTheme", "Reset", "Atur Ulang"},
    {"QPlatformTheme", "Restore Defaults", "Kembalikan Bawaan"},
    {"QMessageBox", "Show Details...", "Tampilkan Rincian..."},
    {"QMessageBox", "Hide Details...", "Sembunyikan Rincian..."},
    // file dialogs
    {"QFileDialog", "Look in:", "Lihat di:"},
    {"QFileDialog", "Back", "Kembali"},
    {"QFileDialog", "Go back", "Kembali ke folder sebelumnya"},
    {"QFileDialog", "Forward", "Maju"},
    {"QFileDialog", "Go forward", "Maju ke folder berikutnya"},
    {"QFileDialog", "Parent Directory", "Folder Induk"},
    {"QFileDialog", "Go to the parent directory", "Ke folder induk"},
    {"QFileDialog", "Create New Folder", "Buat Folder Baru"},
    {"QFileDialog", "Create a New Folder", "Buat folder baru"},
    {"QFileDialog", "List View", "Tampilan Daftar"},
    {"QFileDialog", "Change to list view mode", "Tampilkan sebagai daftar"},
    {"QFileDialog", "Detail View", "Tampilan Rinci"},
    {"QFileDialog", "Change to detail view mode", "Tampilkan dengan rincian"},
    {"QFileDialog", "Sidebar", "Panel Samping"},
    {"QFileDialog", "List of places and bookmarks", "Daftar tempat dan penanda"},
    {"QFileDialog", "Files", "Daftar file"},
    {"QFileDialog", "Files of type:", "Jenis file:"},
    {"QFileDialog", "File &name:", "&Nama file:"},
    {"QFileDialog", "Directory:", "Folder:"},
    {"QFileDialog", "&Open", "&Buka"},
    {"QFileDialog", "&Save", "&Simpan"},
    {"QFileDialog", "&Choose", "&Pilih"},
    {"QFileDialog", "Open", "Buka"},
    {"QFileDialog", "Save As", "Simpan Sebagai"},
    {"QFileDialog", "Find Directory", "Cari Folder"},
    {"QFileDialog", "All Files (*)", "Semua File (*)"},
    {"QFileDialog", "Show ", "Tampilkan "},
    {"QFileDialog", "&Rename", "&Ganti Nama"},
    {"QFileDialog", "&Delete", "&Hapus"},
    {"QFileDialog", "Show &hidden files", "Tampilkan file &tersembunyi"},
    {"QFileDialog", "&New Folder", "Folder &Baru"},
    {"QFileDialog", "New Folder", "Folder Baru"},
    {"QFileDialog", "Recent Places", "Tempat Terakhir"},
    {"QFileDialog", "Delete", "Hapus"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Yakin akan menghapus '%1'?"},
    {"QFileDialog", "Could not delete directory.", "Folder tidak dapat dihapus."},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nFile tidak ditemukan.\nPeriksa kembali nama file yang diberikan."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nFolder tidak ditemukan.\nPeriksa kembali nama folder yang diberikan."},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 sudah ada.\nTimpa file tersebut?"},
    {"QFileSystemModel", "Name", "Nama"},
    {"QFileSystemModel", "Size", "Ukuran"},
    {"QFileSystemModel", "Type", "Jenis"},
    {"QFileSystemModel", "Date Modified", "Tanggal Diubah"},
    {"QFileSystemModel", "Computer", "Komputer"},
    {"QFileSystemModel", "My Computer", "Komputer Saya"},
    {"QAbstractFileIconProvider", "Drive", "Drive"},
    {"QAbstractFileIconProvider", "Folder", "Folder"},
    {"QAbstractFileIconProvider", "File", "File"},
    {"QAbstractFileIconProvider", "%1 File", "File %1"},
    // the edit menu of a box
    {"QLineEdit", "&Undo", "&Urungkan"},
    {"QLineEdit", "&Redo", "&Ulangi"},
    {"QLineEdit", "Cu&t", "Po&tong"},
    {"QLineEdit", "&Copy", "&Salin"},
    {"QLineEdit", "&Paste", "T&empel"},
    {"QLineEdit", "Delete", "Hapus"},
    {"QLineEdit", "Select All", "Pilih Semua"},
    {"QWidgetTextControl", "&Undo", "&Urungkan"},
    {"QWidgetTextControl", "&Redo", "&Ulangi"},
    {"QWidgetTextControl", "Cu&t", "Po&tong"},
    {"QWidgetTextControl", "&Copy", "&Salin"},
    {"QWidgetTextControl", "Copy &Link Location", "Salin &Alamat Tautan"},
    {"QWidgetTextControl", "&Paste", "T&empel"},
    {"QWidgetTextControl", "Delete", "Hapus"},
    {"QWidgetTextControl", "Select All", "Pilih Semua"},
};

QString key(const char *context, const char *source)
{
    return QString::fromUtf8(context) + QChar(0x1f) + QString::fromUtf8(source);
}

const QHash<QString, QString> &table()
{
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> h;
        for (const Text &x : kTexts)
            h.insert(key(x.context, x.source), QString::fromUtf8(x.indonesian));
        return h;
    }();
    return t;
}

class TableTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return indonesian(context, sourceText);
    }
    bool isEmpty() const override { return false; }
};

} // namespace

QString indonesian(const char *context, const char *sourceText)
{
    if (!context || !sourceText)
        return {};
    return table().value(key(context, sourceText));
}

void install()
{
    QCoreApplication *app = QCoreApplication::instance();
    const QString name = QStringLiteral("tppIndonesianTexts");
    if (!app || app->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly))
        return;
    // installed first, asked last: Qt's own translation, where there is one,
    // answers before the table
    auto *table = new TableTranslator(app);
    table->setObjectName(name);
    QCoreApplication::installTranslator(table);
    auto *qt = new QTranslator(app);
    if (qt->load(QLocale(QLocale::Indonesian, QLocale::Indonesia), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

} // namespace platformtexts
