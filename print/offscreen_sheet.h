#pragma once
// The print-to-file host: an invisible sheet host that the layout builder, the fill dispatcher
// and the fill procedures work on while chosen sheets are printed into one text file, and that
// writes the file.
//
// The text form: a grid is written as one line per shown row (heading rows first, as they stand
// in the grid), each shown column's text padded with blanks to the column's widest text plus
// two; the lines of a cell are joined as a heading's lines (JoinedHeadingLines) and each line
// loses its trailing blanks. With the card-list option, port lists (PrintGrid(kPrintPorts))
// stand indented under their card headings. The file is UTF-8 with CR LF line ends; a file at the
// path is replaced by a finished run only, in one rename (WholeWriteTarget).
//
// A failure to create or write the file raises std::runtime_error.

#include "sheetdef/headless_host.h"
#include "shellstate/whole_file.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace db {
class Database;
}

// A hidden text box of the host.
class PlainText {
public:
    QString Text() const { return text_; }
    void setText(const QString& text) { text_ = text; }

private:
    QString text_;
};

// Grids PrintGrid writes.
enum PrintedGrid : int {
    kPrintSheet = 0,     // the grid the fill left visible: grdForm, or grdToll for 807 and 8071
    kPrintCardList = 1,  // grdForm holding the card list of MMC 806
    kPrintPorts = 2,     // grdToll holding the port list of one card
};

// SetPrintOption: port lists stand indented under their card headings.
constexpr int kPrintOptionCardPorts = 2;

class OffscreenSheet : public SheetHost {
public:
    OffscreenSheet();
    ~OffscreenSheet() override;

    // SheetHost, on the sheet that ResetSheet last made.
    SheetHostKind Kind() const override { return SheetHostKind::PrintToFile; }
    grid::GridModel& grdForm() override { return sheet_->grdForm(); }
    grid::GridModel& grdToll() override { return sheet_->grdToll(); }
    PlainCombo& cboTenant() override { return sheet_->cboTenant(); }
    PlainCombo& cboGroup() override { return sheet_->cboGroup(); }
    PlainCombo& cboSort() override { return sheet_->cboSort(); }
    PlainLabel& lblTenant() override { return sheet_->lblTenant(); }
    PlainLabel& lblGroup() override { return sheet_->lblGroup(); }
    PlainLabel& lblIndex2() override { return sheet_->lblIndex2(); }
    PlainLabel& lblInfo() override { return sheet_->lblInfo(); }
    PlainToolbar& tbrChild() override { return sheet_->tbrChild(); }
    bool NoData() const override { return sheet_->NoData(); }
    void setNoData(bool noData) override { sheet_->setNoData(noData); }
    QString Unprintable() const override { return sheet_->Unprintable(); }
    void setUnprintable(const QString& reason) override { sheet_->setUnprintable(reason); }

    // The tenant index, the MMC number and the first three characters of its list text.
    PlainLabel& lblIndex1() { return index1_; }
    PlainText& txtMmc() { return mmc_; }
    PlainText& txtTemp() { return temp_; }

    // Opens the output file for `path`, which replaces one there at EndPrint. The sheets read the
    // databases and the language through gdbWork, gdbSheetInfo and gnLanguage, which the run
    // leaves unchanged; the last two arguments are not used.
    void InitPrint(db::Database& work, db::Database& definitions, std::uint8_t language, const QString& path,
                   db::Database* none, std::int32_t zero);
    // An empty sheet: both grids, both selectors (empty, taking index 0), the labels and texts
    // empty, NoData false, no print option.
    void ResetSheet();
    // Appends the text as it stands as one line.
    void PrintLine(const QString& text);
    // Appends the current content of a grid (PrintedGrid).
    void PrintGrid(int which);
    void SetPrintOption(int option);
    // Whether a part of the section that ResetSheet began could not be printed.
    bool SectionUnprinted() const { return sectionUnprinted_; }
    void setSectionUnprinted() { sectionUnprinted_ = true; }
    // Completes the file and puts it in the place of `path`; nothing more can be written. A run
    // that ends without it leaves a file at `path` as it was.
    void EndPrint();

private:
    void writeLine(const QString& text);
    void writeGrid(const grid::GridModel& grid, const QString& indent);

    std::unique_ptr<HeadlessHost> sheet_;
    PlainLabel index1_{false};
    PlainText mmc_;
    PlainText temp_;
    int printOption_ = 0;
    bool sectionUnprinted_ = false;
    QString path_;
    WholeWriteTarget file_;
};
