#pragma once
// The frame every fill and save procedure of the sheet ranges runs in: open the MMC's table
// ("SELECT * FROM <mmc>" on gdbWork), run the MMC's case, close the table. A sheet family
// registers one case per MMC beside its definitions:
//     const SheetCaseRegistration mmc103(103, FillCodedStation, SaveCodedStation);
// and each range hands its procedures to the dispatcher once (sheets/mmc100/ranges.cpp):
//     const SheetRangeRegistration range(SheetRange::Mmc100, FillDataOfRange, SaveDataOfRange);
// An MMC of a registered range without a case opens and closes its table and changes nothing.
//
// Failures are not caught here: they reach FillSheet (the user is told, Save stays off) or
// SaveSheet (the whole save is rolled back), so a case simply lets an error propagate.

#include "db/db.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

class HostCombo;
class SheetHost;
namespace grid {
class GridModel;
}

// One call of a case.
struct SheetCall {
    SheetCall(std::int16_t mmc, std::int16_t tenant, std::int16_t group, db::Recordset& table,
              grid::GridModel& grid, HostCombo& groupList);

    std::int16_t mmc;
    std::int16_t tenant;     // index1: 0 tenant 1, 1 tenant 2
    std::int16_t group;      // index2: the entry of the group selector
    db::Recordset& table;    // the MMC's table, opened by the frame
    grid::GridModel& grid;   // fill: the sheet host's grdForm; save: the active sheet window's
    HostCombo& groupList;    // cboGroup of the same window

    // The trimmed text of the group selector's entry at the group index.
    QString GroupEntry() const;
    // Whether that entry is the all choice: the text of id 8612 (compared trimmed) that ends
    // the group list of a sheet on which it stands for every group.
    bool AllChosen() const;

    // Fill side: the text of a code (grsFillItemSelect) and the default text of an id
    // (grsFillItemDefault); the empty text when the list has none. Each is looked up once a
    // call: a sheet shows the same few texts in every row.
    QString CodeText(int code);
    QString DefaultText(int id);
    // Whether the number is the tenant's station number of a port of the station device types
    // (IsNumberOfLineTypes), the numbers read once a call.
    bool IsLineTypeStation(const QString& number);

private:
    std::map<int, QString> codeTexts_;
    std::map<int, QString> defaultTexts_;
    std::optional<std::set<QString>> lineTypeStations_;
};

using SheetCase = void (*)(SheetCall& call);

void RegisterSheetCase(std::int16_t mmc, SheetCase fill, SheetCase save);

struct SheetCaseRegistration {
    SheetCaseRegistration(std::int16_t mmc, SheetCase fill, SheetCase save)
    {
        RegisterSheetCase(mmc, fill, save);
    }
};

// A question a save asks, with the grid it saves and its group index (on-line: a reset of the
// system, a change of its WBS type). It is asked before the save's transaction opens
// (AskBeforeSaving); the sheet keeps the answer for its save case, which runs inside the
// transaction where no box may show. False: the technician cancelled the save.
using SheetQuestion = bool (*)(const grid::GridModel& grid, std::int16_t index2);

struct SaveQuestionRegistration {
    SaveQuestionRegistration(std::int16_t mmc, SheetQuestion ask);
};

// A sheet that is all table: one fill and one save routine of a sheet family serve it with the
// table of cells registered for its MMC, fixed or made from the columns of its grid.
template <typename Table, void (*Fill)(SheetCall&, const Table&), void (*Save)(SheetCall&, const Table&)>
class TableSheetRegistration {
public:
    using TableOfGrid = Table (*)(const grid::GridModel& grid);

    TableSheetRegistration(std::int16_t mmc, Table table)
        : TableSheetRegistration(mmc, Maker([table = std::move(table)](const SheetCall&) { return table; }))
    {
    }
    TableSheetRegistration(std::int16_t mmc, TableOfGrid tableOfGrid)
        : TableSheetRegistration(mmc, Maker([tableOfGrid](const SheetCall& call) { return tableOfGrid(call.grid); }))
    {
    }

private:
    using Maker = std::function<Table(const SheetCall&)>;

    TableSheetRegistration(std::int16_t mmc, Maker maker)
    {
        makers()[mmc] = std::move(maker);
        RegisterSheetCase(mmc, fill, save);
    }
    static std::map<std::int16_t, Maker>& makers()
    {
        static std::map<std::int16_t, Maker> registered;
        return registered;
    }
    static void fill(SheetCall& call) { Fill(call, makers().at(call.mmc)(call)); }
    static void save(SheetCall& call) { Save(call, makers().at(call.mmc)(call)); }
};

// The range procedures (FillDataOfMmc_100, SaveDataOfMmc_100, FillDataOfMmc_110 ...): the
// frame around the case of the MMC.
void FillDataOfRange(std::int16_t mmc, std::int16_t index1, std::int16_t index2);
void SaveDataOfRange(std::int16_t mmc, std::int16_t index1, std::int16_t index2);

// The table of a call: "SELECT * FROM " and the MMC number, on gdbWork.
std::unique_ptr<db::Recordset> OpenSheetTable(std::int16_t mmc);

// The sheet a save reads: the main window's active sheet window. Raises when there is none.
SheetHost& SavedSheet();
