#pragma once
// The submission list (`TfPengajuanTPP`): the submissions of one period.
// Central administrators see every unit and create, delete, lock and unlock;
// every other level sees its own unit (`user_unit`) and can only open a
// submission ("Proses Pengajuan").
#include "common/ListScreen.h"

#include <functional>

class QPushButton;
struct SubmissionOpen;

class TfPengajuanTPP : public ListScreen {
    Q_OBJECT
public:
    explicit TfPengajuanTPP(QWidget *parent = nullptr);

    // The ribbon's step before showing: current year, then the list.
    void openFromRibbon();

    void rowAction(int dataRow) override;

    void prosesPengajuan();
    void lock();
    void unlock();

    QPushButton *btnProses = nullptr;
    QPushButton *btnLock = nullptr;
    QPushButton *btnUnlock = nullptr;

    // key of the row last locked or unlocked
    QString id_pengajuan;

    // Opens a submission's detail modally (openSubmissionDetail; tests put
    // their own step here).
    static std::function<void(QWidget *list, const SubmissionOpen &)> openDetail;

protected:
    QString listCallText() const override;
    Params listParams() const override;
    void tambah() override;

private:
    void setLock(bool locked);
};
