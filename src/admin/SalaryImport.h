#pragma once
// The import of a payroll export (`TfmGaji_Import`): the first worksheet of
// the file in a preview, its columns mapped to the twenty salary fields by
// their header names, and every row sent in one call to the server, which
// checks them and replaces the rows of the file's months and NIPs in one
// transaction.
#include "spreadsheet/Sheet.h"

#include <QDialog>

class DataGrid;
class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TfmGaji;

class TfmGaji_Import : public QDialog {
    Q_OBJECT
public:
    explicit TfmGaji_Import(TfmGaji *list);

    // The twenty fields, in the order the server takes them.
    static const QStringList &fieldNames();

    // "Pilih File": the file dialog, then load().
    void pilihFile();
    // Reads the first worksheet into the preview and maps the headers;
    // false when the file was refused (its message shown).
    bool load(const QString &file);
    // "Import Data"; true when the rows were stored (the lists are shown
    // again and the dialog closes). A refusal keeps the dialog open with its
    // file, mapping and statement tick.
    bool importData();

    // The preview column of each field (0-based), -1 where none matched.
    QList<int> mapping;

    QLineEdit *edFile;
    QLineEdit *edKeterangan;
    DataGrid *sgMapping;
    DataGrid *sgPreview;
    QCheckBox *chkPernyataan;
    QPushButton *btnPilihFile;
    QPushButton *btnImport;
    QProgressBar *Gauge1;

private:
    void showMapping();
    // The mapped rows: the twenty fields of every data row, the salary date
    // as "yyyy-mm-dd" where it reads as a date and quotes in names as "`".
    sheet::SheetData mappedRows() const;

    TfmGaji *m_list;
    sheet::SheetData m_sheet;
};
