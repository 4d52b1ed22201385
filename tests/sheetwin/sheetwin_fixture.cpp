/*
 * Sets up the stage for the sheet window tests: definition rows, menu items, a scripted link and
 * fill and save procedures that note their calls. SetUp swaps these into program-wide globals and
 * TearDown closes the sheets before it puts the earlier procedures back. A test configures
 * recording() and the link's queue first, then calls open(), which goes through the program's own
 * OpenMmcSheet, and reads the recorded texts afterwards.
 */
#include "sheetwin_fixture.h"

#include "../common/built_files.h"
#include "../sheetdef/sheetdef_fixture.h"

#include "app/derEdevud.h"
#include "app/main_modes.h"
#include "grid/grid_model.h"
#include "link/link_globals.h"
#include "link/link_message.h"
#include "link/request_end.h"
#include "shellstate/shell_windows.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/sheet_host.h"
#include "sheetwin/open_sheet.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <QApplication>

#include <array>
#include <set>

namespace {

// One slot per SheetRange value, indexed by its number, so Other has to stay the highest value of
// the enum.
std::array<SheetProcedures, int(SheetRange::Other) + 1> savedProcedures;

QString callText(std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    return QStringLiteral("%1 %2 %3").arg(mmc).arg(index1).arg(index2);
}

// Works on the grid of the current sheet host, so gobjSheetHost must be set before a fill runs.
void recordingFill(std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    recording().fills.push_back(callText(mmc, index1, index2));
    // The lookup goes through count() and at(), so asking for an MMC without data adds no entry to
    // the map.
    const SheetData data = recording().data.count(mmc) ? recording().data.at(mmc) : SheetData{};
    grid::GridModel& grid = gobjSheetHost->grdForm();
    // With the one fixed row of the test layout and the default three data rows the grid gets 4
    // rows, and the loop below fills rows 1 to 3.
    grid.setRows(grid.FixedRows() + data.rows);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
            grid.setTextMatrix(row, col, QStringLiteral("%1.%2").arg(row).arg(col));
    }
    // Given cells come after the default texts and so replace them; they may also name fixed cells
    // such as (0, 0), which the loop above leaves alone.
    for (const auto& [cell, text] : data.cells)
        grid.setTextMatrix(cell.first, cell.second, text);
}

void recordingSave(std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    // The throw comes before the record, so a failed save leaves no entry in saves.
    if (recording().failSave)
        throw std::runtime_error("the table refused the row");
    recording().saves.push_back(callText(mmc, index1, index2));
}

// Selector flags of the test layouts: tenant and group selector shown.
QString selectorsOf(int mmc)
{
    switch (mmc) {
    case 701: return QStringLiteral("11");
    case 105: case 606: case 709: case 722: case 853: return QStringLiteral("01");
    default: return QStringLiteral("00");
    }
}

void addLayout(int mmc)
{
    addDefinitionRow("sheet_draw", {{"mmc_no", mmc},
                                    {"selectors", selectorsOf(mmc)},
                                    {"fixed_cols", 1},
                                    {"fixed_rows", 1},
                                    {"col_count", 4},
                                    {"row_count", 2},
                                    {"merge_str", "0"},
                                    {"height0", 300}});
}

} // namespace

void addDefinitionRow(const QString& table, const std::vector<std::pair<QString, db::Value>>& fields)
{
    auto rows = gdbSheetInfo->openRecordset("SELECT * FROM " + table);
    rows->addNew();
    for (const auto& [name, value] : fields)
        rows->setField(name, value);
    // Set after the caller's fields, so these three values win over fields of the same name passed
    // in.
    rows->setField("country", allCountries());
    rows->setField("System", systemMaskFor(39));
    rows->setField("Version", kFullVersionRange);
    rows->update();
}

void setRuleRow(const QString& table, int mmc, const QString& kinds, const std::map<int, QString>& parameters)
{
    // The delete does not look at the orientation, so the MMC is left with just the row added
    // below.
    gdbSheetInfo->execute(QStringLiteral("DELETE * FROM %1 WHERE mmc_no = %2").arg(table).arg(mmc));
    std::vector<std::pair<QString, db::Value>> fields = {{"mmc_no", mmc}, {"orientation", 0}, {"kinds", kinds}};
    for (const auto& [number, parameter] : parameters)
        fields.push_back({"param" + QString::number(number), parameter});
    addDefinitionRow(table, fields);
}

RecordingSheets& recording()
{
    // One instance for the whole test run; what a test sets here stays until SetUp assigns a fresh
    // one.
    static RecordingSheets sheets;
    return sheets;
}

std::vector<TMenuItem> TestMenuItems()
{
    struct Row {
        std::int16_t msgId;
        std::int16_t mmc;
        std::uint8_t group;
    };
    // The order matters, as an item's index is its position here. MMC 750 stands twice, with
    // messages 10 and 25.
    static const Row rows[] = {
        {1, 100, 1},   {26, 103, 1},  {90, 900, 6},  {27, 104, 1},  {2, 108, 1},   {21, 105, 1},
        {28, 109, 1},  {29, 110, 1},  {30, 111, 1},  {31, 112, 1},  {32, 113, 1},  {33, 114, 1},
        {34, 119, 1},  {3, 210, 2},   {157, 301, 3}, {189, 302, 3}, {213, 303, 3}, {237, 304, 3},
        {163, 305, 3}, {22, 315, 3},  {4, 601, 4},   {5, 602, 4},   {35, 604, 4},   {6, 606, 4},   {20, 701, 7},
        {112, 709, 5}, {8, 722, 5},   {9, 724, 5},   {10, 750, 5},  {25, 750, 5},  {15, 899, 5},
        {11, 806, 8},  {14, 8061, 8}, {16, 844, 8},  {17, 8411, 8}, {18, 811, 8},  {19, 853, 8},
    };
    std::vector<TMenuItem> items;
    for (const Row& row : rows) {
        // Taken before the push, so it equals the item's position in the vector: MMC 100 gets 0,
        // MMC 103 gets 1.
        const auto index = std::int16_t(items.size());
        // Both %1 markers are replaced by the one arg() call, giving "100 : Sheet 100".
        items.push_back(TMenuItem{index, row.msgId, row.mmc, row.group,
                                  QStringLiteral("%1 : Sheet %1").arg(row.mmc), 255});
    }
    return items;
}

std::uint8_t ScriptedLink::nextState()
{
    if (states.empty())
        return LINK_OK;
    const std::uint8_t state = states.front();
    states.pop_front();
    return state;
}

std::uint8_t ScriptedLink::RequestMessage(std::int16_t msgId, std::uint8_t sub, const QString& text)
{
    // Recorded before the state is drawn, so a request that the script refuses shows up in calls
    // too.
    calls.push_back(QStringLiteral("request %1 %2 '%3'").arg(msgId).arg(sub).arg(text));
    return nextState();
}

std::uint8_t ScriptedLink::EncodeMmcTableForUpload(std::int16_t msgId, std::uint8_t kind)
{
    // Another kind than the sheet upload adds " ?", which makes a comparison with the plain
    // "upload 806" fail.
    calls.push_back(QStringLiteral("upload %1").arg(msgId) + (kind == KIND_UPLOAD_SHEET ? "" : " ?"));
    return nextState();
}

void ScriptedLink::EndSession(SessionEnd reason)
{
    calls.push_back(QStringLiteral("disconnect"));
    // The unsaved sheets have to be listed while they are still open, before CloseAllSheets.
    const QStringList unsent = reason == SessionEnd::OtherPc ? Windows().unsavedSheets() : QStringList{};
    CloseAllSheets();
    gbOnLine = 0;
    gsSelectedItem.clear();
    if (reason == SessionEnd::OtherPc)
        TellSessionEnd(LINK_OTHER_USER, unsent);
}

void ScriptedLink::EnableIdleTimers(bool enabled)
{
    idleTimers.push_back(enabled);
}

void SheetWindowTest::SetUp()
{
    ShellTest::SetUp();
    main_ = &startProgram();
    SetMainMode(2);
    // The tests write to a copy, so the built database stays as it was for the next test.
    const QString work = pathOf("work.dpl");
    ASSERT_TRUE(copyWritable(builtDbFile("D100pInit.mdb"), work));
    gdbWork = db::Database::open(work);
    ASSERT_TRUE(gdbSheetInfo);
    gaMenuItems = TestMenuItems();
    // The set folds the two entries of MMC 750 into one, so it gets a single layout row.
    std::set<int> mmcs;
    for (const TMenuItem& item : gaMenuItems)
        mmcs.insert(item.MmcNo);
    // These two have no menu entry but still need a layout and key rules.
    mmcs.insert({7091, 7092});
    for (int mmc : mmcs) {
        for (const char* table : {"sheet_draw", "KeyPressEdit", "BeforeEdit", "AfterEdit"})
            gdbSheetInfo->execute(QStringLiteral("DELETE * FROM %1 WHERE mmc_no = %2").arg(table).arg(mmc));
        addLayout(mmc);
        setKeyKinds(mmc, "0111");   // every data column takes any character
    }
    for (int range = 0; range < int(savedProcedures.size()); ++range) {
        // The old pair is read before the recording one replaces it, otherwise TearDown would have
        // nothing to restore.
        savedProcedures[range] = RegisteredSheetProcedures(SheetRange(range));
        RegisterSheetProcedures(SheetRange(range), recordingFill, recordingSave);
    }
    recording() = RecordingSheets{};
    // The link is a member of the fixture, so TearDown must unregister it before the object goes.
    UseSheetLink(&link_);
    gbSystemOption5 = -1;
    gbSystemOption25 = 0;
    gbSystemOption39 = 0;
    gnWbsType = 0;
    gbResetRequired = 0;
    gbSheetModified = 0;
    gbSheetUploaded = -1;
}

void SheetWindowTest::TearDown()
{
    // The sheets close while the scripted link and the recording procedures are still registered.
    CloseAllSheets();
    QApplication::processEvents();
    UseSheetLink(nullptr);
    for (int range = 0; range < int(savedProcedures.size()); ++range)
        RegisterSheetProcedures(SheetRange(range), savedProcedures[range].fill, savedProcedures[range].save);
    ShellTest::TearDown();
}

// The first match wins: for MMC 750 this is index 28, the entry with message 10. An unknown number
// throws.
int SheetWindowTest::indexOf(int mmc)
{
    for (const TMenuItem& item : gaMenuItems) {
        if (item.MmcNo == mmc)
            return item.Index;
    }
    throw std::logic_error("no test item for this MMC");
}

frmChild* SheetWindowTest::open(int mmc)
{
    // The selection is passed as the index in text form, "0" for MMC 100, and must be set before
    // OpenMmcSheet runs.
    gsSelectedItem = QString::number(indexOf(mmc));
    OpenMmcSheet();
    return active();
}

void SheetWindowTest::setKeyKinds(int mmc, const QString& kinds)
{
    // One parameter for each of the three data columns, as the layout has four columns with the
    // first one fixed.
    setRuleRow("KeyPressEdit", mmc, kinds, {{1, "10"}, {2, "10"}, {3, "10"}});
}

void SheetWindowTest::typeInto(grid::GridModel& grid, int row, int col, const QString& text)
{
    grid.Select(row, col);
    // A failed assertion leaves this helper only; the calling test records the failure and runs
    // on.
    ASSERT_TRUE(grid.beginEdit(row, col));
    grid.setEditText(text);
    grid.commitEdit();
}
