#pragma once
// The import dialog `fImportData` shared by every spreadsheet import, and the
// steps a calling screen runs to show it (runImport). The kind (`pemanggil`)
// decides everything else through the table of kinds (ImportKinds.h).
//
// A calling screen asks its own question first, then:
//
//     ImportCaller c{this, caption, [this] { return periode; }, [this] { tampilkanData(); }};
//     runImport(QStringLiteral("fungsional80"), c);
//
// runImport lets the user choose a file, reads its first worksheet into the
// dialog (the progress bar moves while a large file is read), lays out the
// grid and shows the dialog. "Import Data" checks how the cells were stored,
// sends every row in one call (ImportKinds.h) while the progress bar moves,
// and on success shows the kind's success text, refreshes the calling screen
// and closes; a refusal keeps the dialog open with its rows and changes
// nothing on the server.
#include "common/ImportKinds.h"
#include "platform/Platform.h"
#include "spreadsheet/Sheet.h"

#include <QDialog>
#include <functional>

class DataGrid;
class QLabel;
class QProgressBar;
class QPushButton;

class TfImportData : public QDialog {
    Q_OBJECT
public:
    explicit TfImportData(QWidget *parent = nullptr);

    QString pemanggil;
    QLabel *lbJumlah = nullptr;
    QPushButton *btImport = nullptr;
    DataGrid *sgImport = nullptr;
    QProgressBar *Gauge1 = nullptr;

    // What the calling screen gives: the key of the replaced rows at import
    // time (period code, or the year box text for PTKP) and its "Tampilkan Data".
    std::function<QString()> key;
    std::function<void()> refresh;

    // The loading step: reads the first worksheet, C columns, into the grid
    // and returns the number of rows of its used range, header row included
    // (`RowCountX`). Throws sheet::SheetError for a file that cannot be read
    // or that has fewer than C columns.
    int load(const QString &file, int columns);
    // Header texts, fixed and hidden columns of the kind, and fitted widths.
    void layoutGrid(const ImportKind &kind);
    // "Import Data"; true when the rows were stored.
    bool importData();

    const sheet::SheetData &sheetData() const { return m_sheet; }
    // True once a file has been read into the grid.
    bool isLoaded() const { return m_loaded; }

private:
    bool m_loaded = false;
    sheet::SheetData m_sheet;
    bool m_busy = false;
};

struct ImportCaller {
    QWidget *screen = nullptr;
    QString caption;
    std::function<QString()> key;
    std::function<void()> refresh;
    int *RowCountX = nullptr;          // the calling screen's field, when it keeps one
};

// The open-file dialog of the imports: `odImportMaster` (the per-period
// lists, performance scores, PTKP) or `od1` (the payroll export, TER and the
// amount tables), with their xlsx and xls entries and, after them, one for
// OpenDocument files, which read alike.
FileDialogSpec importFileDialog(ImportDialogFile which);

// Steps 2 to 8 of a calling screen: file dialog, loading, grid, size, shown
// modally. False when the user cancelled the file dialog or the file was
// refused (its message shown).
bool runImport(const QString &pemanggil, const ImportCaller &caller);
