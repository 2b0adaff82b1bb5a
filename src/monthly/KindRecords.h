#pragma once
// Records of one kind per employee and period: leave (`TfmCuti`, dialog
// `TfmCuti_Edit`) and disciplinary penalties (`Tfmhukdis`, dialog
// `TfmHukdis_Edit`). The two pairs are twins; a KindRecordSpec holds what
// differs.
#include "common/ListScreen.h"

class QComboBox;
class QLineEdit;

struct KindChoice {
    QString shown;
    QString code;
};

struct KindRecordSpec {
    ListSpec list;
    QString dialogObjectName;
    QString dialogCaption;           // followed by the list's `namaperiode`
    QString formAction;              // set on the dialog (empty: none)
    QString kindLabel;
    QList<KindChoice> kinds;         // the first is preselected
    QString cekNipCall;              // :var_periode, :var_nip
    QString tambahCall;              // :var_periode, :var_nip, :var_jenis, :nip_admin
};

const KindRecordSpec &leaveSpec();
const KindRecordSpec &disciplineSpec();

class KindRecordScreen : public ListScreen {
    Q_OBJECT
public:
    KindRecordScreen(const KindRecordSpec &spec, QWidget *parent);
    const KindRecordSpec &kindSpec() const { return m_kind; }

protected:
    void tambah() override;

private:
    const KindRecordSpec &m_kind;
};

class TfmCuti : public KindRecordScreen {
    Q_OBJECT
public:
    explicit TfmCuti(QWidget *parent = nullptr) : KindRecordScreen(leaveSpec(), parent) {}
};

class Tfmhukdis : public KindRecordScreen {
    Q_OBJECT
public:
    explicit Tfmhukdis(QWidget *parent = nullptr) : KindRecordScreen(disciplineSpec(), parent) {}
};

// The entry dialog of one record; adds into the period of the list shown.
class KindRecordDialog : public QDialog {
    Q_OBJECT
public:
    explicit KindRecordDialog(KindRecordScreen *caller);
    void simpan();

    QString formAction;
    QLineEdit *edNIP;
    QComboBox *cbJenis;
    QPushButton *btnSimpan;

private:
    KindRecordScreen *m_caller;
};
