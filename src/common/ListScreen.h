#pragma once
// The list screen that most screens are: a period filter, a keyword, a grid
// of rows from the server, a counter, and add / change / delete actions.
// A screen describes itself as a ListSpec; a subclass adds only what really
// differs (extra filters, its own dialogs).
#include "common/DataGrid.h"
#include "common/Period.h"
#include "db/Database.h"

#include <QDialog>
#include <QList>
#include <functional>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class ListScreen;

struct ListColumn {
    QString header;
    QString field;
    CellFormat format = nullptr;     // nullptr: the text as delivered
    bool hidden = false;             // kept in the grid for the screen's actions, width 0
};

struct ListSpec {
    QString objectName;              // for example "fmPengguna"
    QString tabCaption;
    // period filter
    bool period = true;
    bool monthsThr = false;          // fourteenth month named "TPP-14 (THR)"
    period::YearBounds years;        // from 2024 to this year + 4 unless a screen says otherwise
    QString periodLabel = QStringLiteral("Bulan");
    // keyword filter: trimmed of leading and trailing blanks or sent as typed
    bool keyword = true;
    bool trimKeyword = false;
    QString keywordLabel = QStringLiteral("Kata Kunci");
    // the list call, with :var_periode and :var_keyword where it takes them
    QString listCall;
    QString keyField = QStringLiteral("id");
    QList<ListColumn> columns;
    int fixedColumns = 2;
    // delete: re-check and delete calls (:var_id, and the acting NIP)
    QString cekIdCall;
    QString hapusCall;
    QString hapusAdminParam = QStringLiteral("var_nip");
    std::function<QString(const ListScreen &)> deleteQuestion;
    // standard buttons shown, in order: any of "Tambah", "Ubah", "Hapus"
    QStringList actions = {QStringLiteral("Tambah"), QStringLiteral("Ubah"), QStringLiteral("Hapus")};
};

class ListScreen : public QDialog {
    Q_OBJECT
public:
    explicit ListScreen(ListSpec spec, QWidget *parent = nullptr);

    const ListSpec &spec() const { return m_spec; }

    // "Tampilkan Data": year check, period, list call, counter, grid.
    // False when refused or failed.
    virtual bool tampilkanData();
    // "Hapus": confirmation, re-check, delete, reload.
    virtual void hapus();
    // Row action of a double-click (default: none).
    virtual void rowAction(int dataRow);

    QString periode;
    QString namaperiode;

    QTabWidget *tabs() const { return m_tabs; }
    QComboBox *cbBulan = nullptr;
    QLineEdit *edTahun = nullptr;
    QLineEdit *edKeyword = nullptr;
    QPushButton *btnClearKeyword = nullptr;
    QPushButton *btnTampil = nullptr;
    QPushButton *btnTambah = nullptr;
    QPushButton *btnUbah = nullptr;
    QPushButton *btnHapus = nullptr;
    QPushButton *btnTutup = nullptr;
    DataGrid *sgData = nullptr;
    QLabel *lbJumlahData = nullptr;

    void getPeriode();
    QString keywordText() const;
    // header text -> cell of the current row
    QString currentValue(const QString &header) const;

protected:
    // the list call and its parameters (default: the ListSpec's call with
    // var_periode and var_keyword where it takes them)
    virtual QString listCallText() const { return m_spec.listCall; }
    virtual Params listParams() const;
    // Adds a button to the action row; objectName and caption.
    QPushButton *addAction(const QString &objectName, const QString &caption);
    QGroupBox *filterGroup() const { return m_filter; }
    QHBoxLayout *filterLayout() const { return m_filterLayout; }
    QHBoxLayout *actionLayout() const { return m_actions; }
    QVBoxLayout *pageLayout() const { return m_page; }
    virtual void tambah() {}
    virtual void ubah() {}

private:
    ListSpec m_spec;
    QTabWidget *m_tabs;
    QGroupBox *m_filter;
    QHBoxLayout *m_filterLayout;
    QHBoxLayout *m_actions;
    QVBoxLayout *m_page;
};
