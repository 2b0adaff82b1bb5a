#pragma once
// A picker: a small modal search window opened by a calling dialog. The
// caller sets `formAction` to its own marker; the marker chooses the search
// list, the columns shown and what "Pilih Data" hands back to the caller.
//
// Handing back: each target names a field of the caller. A child widget of
// the caller with that objectName (QLineEdit, QLabel) gets the text; any
// other name is set as a property of the caller (callers declare their text
// fields, such as `induk_id`, as Q_PROPERTY). Closing with Esc hands back
// nothing.
#include "common/ListScreen.h"
#include "db/Database.h"

#include <QDialog>

class DataGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// One caller field and the row fields whose values (joined by " | ") it gets.
struct PickerHandBack {
    QString target;
    QStringList fields;
};

struct PickerMode {
    QString formAction;
    QString tabCaption;
    QString statement;              // takes :var_keyword, and what searchParams() adds
    QString keyField;
    QList<ListColumn> columns;      // after "No."
    QStringList hiddenFields;       // kept in the grid for handing back, not shown
    int fixedColumns = 2;
    QList<PickerHandBack> handBack;
};

class PickerDialog : public QDialog {
    Q_OBJECT
public:
    PickerDialog(const QString &objectName, QList<PickerMode> modes, QWidget *caller);

    // Opening: marker, centred, empty title, the tab caption (the mode's own
    // when empty), keyword cleared, one search. Then exec() shows it.
    void prepare(const QString &formAction, const QString &tabCaption = {});
    // "Cari Data"; false when refused or failed.
    bool cariData();
    // "Pilih Data" (also a double-click on a row).
    virtual void pilihData();

    QString formAction;
    // The mode of the current `formAction`; nullptr when it is not listed.
    const PickerMode *mode() const;
    // Value of a field in the current row; empty without rows.
    QString currentValue(const QString &field) const;

    QTabWidget *pgc1 = nullptr;
    QLineEdit *edKeyword = nullptr;
    QPushButton *btnCari = nullptr;
    DataGrid *sgData = nullptr;
    QLabel *lbJumlahData = nullptr;
    QPushButton *btnPilih = nullptr;

protected:
    virtual Params searchParams() const;
    QWidget *caller() const { return m_caller; }
    // Writes one value into the caller (see above).
    void writeToCaller(const QString &target, const QString &value) const;

private:
    QList<PickerMode> m_modes;
    QWidget *m_caller;
};
