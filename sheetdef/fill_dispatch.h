#pragma once
// FillSheet and SaveSheet: the only ways in to the fill and save procedures of the sheets.
// They open the MMC's code lists, route by MMC range and wrap the call in what every sheet
// needs (grid choice, empty-sheet rules and sort after a fill; one transaction per save).
//
// Each sheet family registers its two procedures for its range once, beside their
// definitions, e.g. in sheets/mmc100/:
//     static const SheetRangeRegistration registration(SheetRange::Mmc100, FillDataOfMmc_100,
//                                                      SaveDataOfMmc_100);
// A range nobody registered leaves the grid as laid out and saves nothing.
//
// Contract of the procedures:
//  - fill (mmc, tenant index, group index): called with grsFillItemSelect and
//    grsFillItemDefault open; writes display texts into gobjSheetHost's grids and writes
//    nothing into a database. It leaves no data rows (no data columns for 601, 603, 836, 8361)
//    when there is nothing to show. It reports a failure by throwing: FillSheet then tells the
//    user and disables Save, so a half-filled grid is never saved over its table.
//  - save (same arguments): called with grsSaveItemSelect and grsSaveItemDefault open, the
//    progress window showing and a transaction open on gdbWork; reads the active sheet
//    window's grid and writes the MMC's tables. It reports a failure by throwing: SaveSheet
//    then rolls every write back. A CellValueRefused names the cell in the message.

#include "db/db.h"
#include "db/read_transaction.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace grid {
class GridModel;
}

enum class SheetRange {
    Mmc100, Mmc110, Mmc200, Mmc210,
    Mmc300, Mmc310, Mmc400, Mmc410, Mmc420, Mmc430,
    Mmc500, Mmc510, Mmc600, Mmc610,
    Mmc700, Mmc710, Mmc720, Mmc730,
    Mmc740, Mmc750, Mmc800, Mmc810,
    Mmc830, Mmc840, Mmc845, Mmc850,
    Other, // every number without a range of its own
};

using SheetProcedure = void (*)(std::int16_t mmc, std::int16_t index1, std::int16_t index2);

struct SheetProcedures {
    SheetProcedure fill;
    SheetProcedure save;
};

// The range that serves the MMC number (both directions).
SheetRange SheetRangeOf(std::int16_t mmc);

void RegisterSheetProcedures(SheetRange range, SheetProcedure fill, SheetProcedure save);
SheetProcedures RegisteredSheetProcedures(SheetRange range);

struct SheetRangeRegistration {
    SheetRangeRegistration(SheetRange range, SheetProcedure fill, SheetProcedure save)
    {
        RegisterSheetProcedures(range, fill, save);
    }
};

// Code lists of the MMC being filled or saved ("item_select" and "item_default" rows), open
// only while its procedure runs.
extern std::unique_ptr<db::Recordset> grsFillItemSelect;
extern std::unique_ptr<db::Recordset> grsFillItemDefault;
extern std::unique_ptr<db::Recordset> grsSaveItemSelect;
extern std::unique_ptr<db::Recordset> grsSaveItemDefault;

// The column FillSheet sorts the data rows by; set by DrawSheet.
constexpr std::uint8_t kNoSortColumn = 255;
extern std::uint8_t gnSortColumn;

// Called by a save procedure: runs the action once the save's transaction has committed; a save
// that fails drops it. For state kept outside the database that must follow the stored record.
void AfterSaveCommits(std::function<void()> action);

// The questions a save asks (on-line: whether to reset the system, whether to change its WBS
// type) are asked before any transaction of the save opens, so that no box is up inside one;
// the save reads the answers. The sheets install the one routine that asks them; it returns false
// when the technician cancelled the save.
using SaveQuestions = bool (*)(std::int16_t mmc, std::int16_t index2);
void RegisterSaveQuestions(SaveQuestions ask);
// Asks the MMC's questions of the active sheet window. SaveSheet asks them itself unless this
// asked them for the same MMC before (an on-line save, whose transaction opens before SaveSheet).
// False: the technician cancelled, and the save does not go on.
[[nodiscard]] bool AskBeforeSaving(std::int16_t mmc, std::int16_t index2);
// A save given up after its questions were asked ahead: the next save asks them again.
void ForgetAnswersAskedAhead();

// Texts of the failure messages of fill and save.
constexpr std::int16_t kTextFillFailed = 9510;
constexpr std::int16_t kTextSaveFailed = 9511;
constexpr std::int16_t kTextCellOutOfRange = 9800;   // the cell's row, column and range
// The hint lines of an empty MMC 117 and 118: the stations come from MMC 611 and 612.
constexpr std::int16_t kTextTextMessageStationsHint = 9990;
constexpr std::int16_t kTextConferenceStationsHint = 9991;

// Thrown by a save for a cell whose value its field cannot hold. The cell is named as the user
// sees it: the row by its first column's heading and text, the column by its heading.
class CellValueRefused : public std::runtime_error {
public:
    CellValueRefused(const grid::GridModel& grid, int row, int col, db::FieldType type);
    // The line the save's failure message adds.
    QString message() const;

private:
    QString row_;
    QString column_;
    std::int64_t least_ = 0;
    std::int64_t most_ = 0;
};

// Holds one read transaction on the definitions database while it lives. The definitions do
// not change while the program runs; reading a layout or a fill from one snapshot spares the
// engine a lock and a change check per field read. Scopes nest.
class DefinitionsSnapshot {
public:
    DefinitionsSnapshot();

private:
    db::ReadTransaction reads_;
};

// A definition table that sheet opens read, and the fields they look its rows up by.
struct PreloadedTable {
    const char* name;
    std::vector<const char*> keys;
};
// The layouts, the editing rules, the items, code lists and texts of the MMCs, and the line
// types, devices and cards of the station, card and port sheets.
const std::vector<PreloadedTable>& PreloadedDefinitions();

// Reads the preloaded definition tables whole into the definitions handle, which keeps them
// with a map by each key field, then the selections of the definitions that sheets registered:
// done once the main window shows, each sheet's first open finds its rows as its later opens
// do, with no statement of its own. No definitions: nothing.
void PreloadSheetDefinitions();

// The selections a sheet's fill opens beyond whole tables, which File / Open's read-ahead opens
// before the technician asks for the sheet; listed when asked, as they may follow the file.
using ReadAheadSelections = QStringList (*)();
void RegisterReadAheadSelections(ReadAheadSelections selections);
// Of every sheet that registered some; a list that cannot be read is left out.
QStringList SheetReadAheadSelections();

struct ReadAheadRegistration {
    explicit ReadAheadRegistration(ReadAheadSelections selections) { RegisterReadAheadSelections(selections); }
};

// The selections of the definitions (an order or a condition beyond a key) a sheet's fill
// opens, which the main window's preload opens: the definitions do not change while the
// program runs.
void RegisterDefinitionSelections(ReadAheadSelections selections);

struct DefinitionSelectionsRegistration {
    explicit DefinitionSelectionsRegistration(ReadAheadSelections selections) { RegisterDefinitionSelections(selections); }
};

// Fills the sheet on gobjSheetHost.
void FillSheet(std::int16_t mmc, std::int16_t index1, std::int16_t index2);

// Saves the active sheet window's grid into the MMC's tables in one transaction. On failure
// the writes are rolled back, the user is told and false is returned: the sheet stays
// modified and nothing is uploaded.
bool SaveSheet(std::int16_t mmc, std::int16_t index1, std::int16_t index2);
