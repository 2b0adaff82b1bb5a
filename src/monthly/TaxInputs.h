#pragma once
// The tax inputs: TER supporting data per period (`fmTER`, with the export of
// the personnel system's view that starts a TER file) and PTKP status per tax
// year (`fmPTKP`). Both replace their rows only by spreadsheet import.
#include "common/ListScreen.h"

class QLabel;
class QPushButton;

class TfmTER : public ListScreen {
    Q_OBJECT
public:
    explicit TfmTER(QWidget *parent = nullptr);

    bool tampilkanData() override;
    // "Eksport data dari simpeg [ UNTUK DIVERIFIKASI ]"
    void exportSimpeg();
    // "Import Data"
    void importData();

    QPushButton *btnExport = nullptr;
    QPushButton *btnImport = nullptr;
    int RowCountX = 0;
};

class TfmPTKP : public ListScreen {
    Q_OBJECT
public:
    explicit TfmPTKP(QWidget *parent = nullptr);

    bool tampilkanData() override;
    void importData();

    QPushButton *btnImport = nullptr;
    int RowCountX = 0;

protected:
    Params listParams() const override;
};
