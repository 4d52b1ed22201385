#pragma once
// The print window: previews and prints a sheet as plain text. When it loads it copies the
// sheet's grid into its hidden grid grdPrint and builds the document in its print control
// vpPrint: page header and footer, then the text layout of the MMC's range. Its menu prints the
// document, opens the page setup and the range selection (frmSelect, which hides rows or
// columns of grdPrint and has the document built again) and closes the window. Modeless, and
// one at a time: a further Print command only brings it to the front.

#include "grid/grid_model.h"
#include "print/printed_sheet.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QMenu;
class TextLayout;

namespace printdoc {
class PrintControl;
}

// Items of the Print menu (1 and 4 are separators).
enum PrintMenuItem : int { kPrintItem = 0, kPageSetupItem = 2, kSelectRangeItem = 3, kCancelItem = 5 };

class frmPrint : public QMainWindow {
    Q_OBJECT
public:
    // Loads the window for the sheet: its state as kept, and its two grids, of which the one the
    // sheet shows is copied.
    frmPrint(const PrintedSheet& sheet, const grid::GridModel& grdForm, const grid::GridModel& grdToll,
             QWidget* parent = nullptr);
    ~frmPrint() override;

    printdoc::PrintControl* vpPrint = nullptr;
    QMenu* mnuPrint = nullptr;
    std::array<QAction*, 6> mnuPrint1{};

    // The grid copy the layouts read; the range selection changes it.
    grid::GridModel& grdPrint() { return grdPrint_; }
    const PrintedSheet& Sheet() const { return sheet_; }

    // Builds the whole document from grdPrint: header, footer, and the layout of the MMC's range.
    void PrintForEachMMC(std::int16_t& mmc);

    // The layouts by MMC range; each emits paragraphs between the document's start and end.
    void PrintDataOfMmc_100(std::int16_t& mmc);
    void PrintDataOfMmc_110(std::int16_t& mmc);
    void PrintDataOfMmc_200(std::int16_t& mmc);
    void PrintDataOfMmc_300(std::int16_t& mmc);
    void PrintDataOfMmc_400(std::int16_t& mmc);
    void PrintDataOfMmc_500(std::int16_t& mmc);
    void PrintDataOfMmc_600(std::int16_t& mmc);
    void PrintDataOfMmc_700(std::int16_t& mmc);
    void PrintDataOfMmc_720(std::int16_t& mmc);
    void PrintDataOfMmc_740(std::int16_t& mmc);
    void PrintDataOfMmc_800(std::int16_t& mmc);
    void PrintDataOfMmc_830(std::int16_t& mmc);
    void PrintDataOfMmc_850(std::int16_t& mmc);

    using Layout = void (frmPrint::*)(std::int16_t&);
    // The layout method of an MMC number; the range 850 takes every number no other takes.
    static Layout LayoutOf(std::int16_t mmc);

    void mnuPrint1_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setCaptions();
    void Form_Load(const grid::GridModel& grdForm, const grid::GridModel& grdToll);
    void Form_Resize();
    QString headerText() const;
    void showRangeSelection();
    void printWithHeadingLabels(std::int16_t mmc);

    const PrintedSheet sheet_;
    grid::GridModel grdPrint_;
    std::unique_ptr<TextLayout> layout_;
};

// Copies what the layouts read of a grid: sizes, row heights, texts and column widths.
void CopyGrid(const grid::GridModel& source, grid::GridModel& copy);

// The Print command of a sheet window: loads and shows the print window, which closes with that
// sheet window and with the file, or brings the loaded one to the front.
void ShowPrintWindow(QWidget* sheetWindow, const PrintedSheet& sheet, const grid::GridModel& grdForm,
                     const grid::GridModel& grdToll);
// The loaded print window, or nullptr.
frmPrint* PrintWindow();
