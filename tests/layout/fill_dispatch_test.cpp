/*
 * Checks how fills and saves are dispatched by MMC number: which registered procedures a number
 * reaches, what the host shows after a fill, and what a failed fill or save leaves behind. A test
 * registers procedures where it needs them, shapes the host's grid, calls FillSheet or SaveSheet,
 * and then reads the host, the scripted prompts or the tables. The recording procedures append to
 * the shared gCalls, which SetUp empties. The save tests add a known dial plan and card row, so
 * that the tables can be compared before and after. The last test checks the preload list against
 * the definition database.
 */
#include "sheetdef/fill_dispatch.h"

#include "app/frmDispMsg.h"
#include "app/main_window_services.h"
#include "grid/grid_model.h"
#include "layout_fixture.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <stdexcept>
#include <utility>

namespace {

// ---- recording procedures -------------------------------------------------------------------

struct Call {
    SheetRange range;
    bool fill;
    std::int16_t mmc;
    std::int16_t index1;
    std::int16_t index2;
    // Looks at the recordset pair of the call's own direction: the fill pair for a fill, the save
    // pair for a save.
    bool codeListsOpen;
    bool progressShown;
};
std::vector<Call> gCalls;

// A registered procedure is given the MMC and two indexes but not its range. Making the range a
// template argument yields a separate function per range, so the recorded call tells which
// registration was reached.
template <int Range>
void RecordFill(std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    // The recordsets and the progress window are sampled here, inside the procedure, because they
    // are gone again once the dispatcher has returned.
    gCalls.push_back({SheetRange(Range), true, mmc, index1, index2,
                      grsFillItemSelect && grsFillItemDefault, ProgressWindow() != nullptr});
}

template <int Range>
void RecordSave(std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    gCalls.push_back({SheetRange(Range), false, mmc, index1, index2,
                      grsSaveItemSelect && grsSaveItemDefault, ProgressWindow() != nullptr});
}

// Relies on the enumerators counting up from 0 without gaps and on Other being the last. The
// fixture sizes its saved registrations the same way.
constexpr int kRanges = int(SheetRange::Other) + 1;

// The fold over the comma operator makes one registration for each R, so passing 0 to kRanges - 1
// covers the whole enumeration.
template <std::size_t... R>
void RegisterRecorders(std::index_sequence<R...>)
{
    (RegisterSheetProcedures(SheetRange(R), RecordFill<int(R)>, RecordSave<int(R)>), ...);
}

class DispatchTest : public LayoutTest {
protected:
    void SetUp() override
    {
        // The base goes first: it replaces the registrations in force with empty ones and makes
        // the host that the tests use.
        LayoutTest::SetUp();
        InstallShellWindows();   // the save shows the shell's progress window
        // gCalls outlives a single test, so calls left by an earlier one would upset the counts.
        gCalls.clear();
    }

    // A grid as a fill procedure leaves it: one fixed row and column.
    static void shapeGrid(grid::GridModel& grid, int dataRows, int dataCols)
    {
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        // The totals include the fixed row and column: shapeGrid(grid, 2, 3) gives 3 rows and 4
        // columns, and 0 data rows leave just the heading row.
        grid.setRows(1 + dataRows);
        grid.setCols(1 + dataCols);
    }

    // A title of 0 means that the prompt must have an empty title. The index counts the prompts of
    // the current script from 0.
    void expectMessage(int index, std::int16_t text, std::int16_t title, int style)
    {
        // Guards the access below. A fatal assertion leaves this helper but not the calling test,
        // which goes on with its next check.
        ASSERT_LT(index, int(script_->prompts().size()));
        const dialogs::Prompt& prompt = script_->prompts()[index];
        EXPECT_EQ(prompt.text, LoadTitleString(text));
        EXPECT_EQ(prompt.title, title ? LoadTitleString(title) : QString());
        EXPECT_EQ(prompt.style, style);
    }
};

TEST_F(DispatchTest, RangeTableRoutesBothDirections)
{
    RegisterRecorders(std::make_index_sequence<kRanges>{});
    // With data rows and columns present, no case runs into the empty-sheet message, which the
    // script has no answer for.
    shapeGrid(host().grdForm(), 2, 2);
    struct Case {
        std::int16_t mmc;
        SheetRange range;
    };
    // Many pairs sit on either side of a border, such as 109 and 110 or 309 and 310. A number
    // ending in 0 to 9 need not share its neighbours' range: 408 goes to Mmc300 while 400 and 409
    // go to Mmc400, and 845 stands apart from 844 and 846. Four-digit numbers are placed one by
    // one: 7092 belongs to Mmc700, but 7093 and 8071 fall to Other.
    const Case cases[] = {
        {100, SheetRange::Mmc100},  {109, SheetRange::Mmc100},  {110, SheetRange::Mmc110},
        {199, SheetRange::Mmc110},  {209, SheetRange::Mmc200},  {299, SheetRange::Mmc210},
        {300, SheetRange::Mmc300},  {408, SheetRange::Mmc300},  {309, SheetRange::Mmc300},
        {310, SheetRange::Mmc310},  {400, SheetRange::Mmc400},  {409, SheetRange::Mmc400},
        {419, SheetRange::Mmc410},  {425, SheetRange::Mmc420},  {4251, SheetRange::Mmc420},
        {499, SheetRange::Mmc430},  {509, SheetRange::Mmc500},  {599, SheetRange::Mmc510},
        {601, SheetRange::Mmc600},  {699, SheetRange::Mmc610},  {705, SheetRange::Mmc700},
        {7091, SheetRange::Mmc700}, {7092, SheetRange::Mmc700}, {719, SheetRange::Mmc710},
        {722, SheetRange::Mmc720},  {739, SheetRange::Mmc730},  {749, SheetRange::Mmc740},
        {799, SheetRange::Mmc750},  {7511, SheetRange::Mmc750}, {7531, SheetRange::Mmc750},
        {806, SheetRange::Mmc800},  {829, SheetRange::Mmc810},  {835, SheetRange::Mmc830},
        {8391, SheetRange::Mmc830}, {844, SheetRange::Mmc840},  {846, SheetRange::Mmc840},
        {8411, SheetRange::Mmc840}, {845, SheetRange::Mmc845},  {899, SheetRange::Mmc850},
        {8511, SheetRange::Mmc850}, {8601, SheetRange::Mmc850}, {8071, SheetRange::Other},
        {8361, SheetRange::Other},  {99, SheetRange::Other},    {0, SheetRange::Other},
        {-5, SheetRange::Other},    {902, SheetRange::Other},   {997, SheetRange::Other},
        {7093, SheetRange::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SheetRangeOf(c.mmc), c.range) << c.mmc;
        // Emptied for each case, so that the two calls expected below are exactly this case's fill
        // and save.
        gCalls.clear();
        FillSheet(c.mmc, 1, 3);
        ASSERT_TRUE(SaveSheet(c.mmc, 1, 3)) << c.mmc;
        ASSERT_EQ(gCalls.size(), 2u) << c.mmc;
        for (const Call& call : gCalls) {
            EXPECT_EQ(call.range, c.range) << c.mmc << (call.fill ? " fill" : " save");
            EXPECT_EQ(call.mmc, c.mmc);
            EXPECT_EQ(call.index1, 1);
            EXPECT_EQ(call.index2, 3);
            EXPECT_TRUE(call.codeListsOpen) << c.mmc;
            // A save runs with the progress window up, a fill without it.
            EXPECT_EQ(call.progressShown, !call.fill) << c.mmc;
        }
    }
    EXPECT_TRUE(script_->prompts().empty());
    // Both directions must drop their recordsets on return, or the next sheet would start with
    // those of the last one.
    EXPECT_FALSE(grsFillItemSelect || grsFillItemDefault || grsSaveItemSelect || grsSaveItemDefault);
    EXPECT_EQ(ProgressWindow(), nullptr);
}

// The fixture has registered null procedures for every range, so this covers a dispatch that finds
// nothing to call: the grid keeps its cells, and the save counts as successful.
TEST_F(DispatchTest, UnregisteredRangesLeaveTheGridAsLaidOut)
{
    shapeGrid(host().grdForm(), 2, 3);
    host().grdForm().setTextMatrix(1, 1, "laid out");
    FillSheet(100, 0, 0);
    EXPECT_EQ(host().grdForm().Rows(), 3);
    EXPECT_EQ(host().grdForm().TextMatrix(1, 1), "laid out");
    EXPECT_TRUE(SaveSheet(100, 0, 0));
}

// What counts as empty depends on the MMC. 601 goes by its columns, so 3 rows with 0 columns give
// the message while 0 rows with 1 column do not. 117 and 118 need both a row and a group entry,
// 705 and 836 accept a sheet without rows, and 500 stands for the plain rule of at least one row.
// The print host gets no message: NoData is set and the toolbar stays as it was.
TEST_F(DispatchTest, EmptySheetRulesByHostKind)
{
    using Kind = SheetHostKind;
    struct Case {
        const char* what;
        std::int16_t mmc;
        Kind kind;
        // Data rows and columns, without the fixed one that shapeGrid adds.
        int dataRows;
        int dataCols;
        int groupEntries;
        bool message;
        bool saveEnabled;
        bool printEnabled;
        bool noData;
        std::int16_t hint;   // the text of the hint line; 0 for none
    };
    // Every host starts with Save disabled and Print enabled, which no rule produces for an
    // empty sheet: a case keeping that state saw its toolbar untouched.
    const Case cases[] = {
        {"705 is never empty", 705, Kind::SheetWindow, 0, 2, 0, false, false, true, false, 0},
        {"601 without station columns", 601, Kind::SheetWindow, 3, 0, 0, true, false, false, false, 0},
        {"601 with a station column", 601, Kind::SheetWindow, 0, 1, 0, false, true, true, false, 0},
        {"836 with columns and no rows", 836, Kind::SheetWindow, 0, 2, 0, false, true, true, false, 0},
        {"8361 empty on the print host", 8361, Kind::PrintToFile, 2, 0, 0, false, false, true, true, 0},
        {"117 with rows but no group", 117, Kind::SheetWindow, 2, 2, 0, true, false, false, false, 9990},
        {"118 with a group but no rows", 118, Kind::SheetWindow, 0, 2, 1, true, false, false, false, 9991},
        {"117 with rows and a group", 117, Kind::SheetWindow, 2, 2, 1, false, true, true, false, 0},
        {"117 empty on the print host", 117, Kind::PrintToFile, 0, 2, 0, false, false, true, true, 0},
        {"108 with rows keeps Save off", 108, Kind::SheetWindow, 2, 2, 0, false, false, true, false, 0},
        {"807 with rows", 807, Kind::SheetWindow, 1, 2, 0, false, true, true, false, 0},
        {"any other MMC without rows", 500, Kind::SheetWindow, 0, 2, 0, true, false, false, false, 0},
        {"any other MMC on the print host", 500, Kind::PrintToFile, 0, 2, 0, false, false, true, true, 0},
        {"a print host sheet with rows", 500, Kind::PrintToFile, 1, 2, 0, false, false, true, false, 0},
    };
    for (const Case& c : cases) {
        // A new host per case is needed because the hint line and NoData stay set over later fills
        // on the same host.
        HeadlessHost& sheet = useHost(c.kind);
        shapeGrid(sheet.grdForm(), c.dataRows, c.dataCols);
        for (int i = 0; i < c.groupEntries; ++i)
            sheet.cboGroup().AddItem(QString::number(i));
        sheet.tbrChild().setButtonEnabled(HostToolbar::kSaveButton, false);
        // Starts an empty prompt list, so the count after the fill belongs to this case alone.
        newScript();
        if (c.message)
            script_->answer(dialogs::OK);

        FillSheet(c.mmc, 0, 0);

        ASSERT_EQ(script_->prompts().size(), c.message ? 1u : 0u) << c.what;
        if (c.message)
            expectMessage(0, 2247, 2250, dialogs::OKOnly | dialogs::Information);
        EXPECT_EQ(sheet.tbrChild().ButtonEnabled(HostToolbar::kSaveButton), c.saveEnabled) << c.what;
        EXPECT_EQ(sheet.tbrChild().ButtonEnabled(HostToolbar::kPrintButton), c.printEnabled) << c.what;
        EXPECT_EQ(sheet.NoData(), c.noData) << c.what;
        // The caption is the text with one blank in front. Without a hint it stays empty.
        EXPECT_EQ(sheet.lblInfo().Caption(), c.hint ? " " + LoadTitleString(c.hint) : QString()) << c.what;
        EXPECT_EQ(sheet.lblInfo().Visible(), c.hint != 0) << c.what;
    }
}

// The hint and the no-data mark are set by an empty fill but not taken back by a later one that
// finds data; the Save button, in contrast, follows the latest fill.
TEST_F(DispatchTest, LaterFillsKeepTheHintAndNoData)
{
    shapeGrid(host().grdForm(), 0, 2);
    script_->answer(dialogs::OK);
    FillSheet(118, 0, 0);
    ASSERT_TRUE(host().lblInfo().Visible());
    shapeGrid(host().grdForm(), 2, 2);
    // 118 needs a group entry as well as rows, so both are supplied before the second fill.
    host().cboGroup().AddItem("201");
    FillSheet(118, 0, 0);
    EXPECT_TRUE(host().lblInfo().Visible());
    EXPECT_TRUE(host().tbrChild().ButtonEnabled(HostToolbar::kSaveButton));

    // The new host starts without the mark, so NoData below comes from its own first fill. No
    // answer is queued, as a print host does not ask.
    HeadlessHost& print = useHost(SheetHostKind::PrintToFile);
    shapeGrid(print.grdForm(), 0, 2);
    FillSheet(300, 0, 0);
    ASSERT_TRUE(print.NoData());
    shapeGrid(print.grdForm(), 2, 2);
    FillSheet(300, 0, 0);
    EXPECT_TRUE(print.NoData());
}

// On 807 and 8071 the last argument picks the page: 0, the ALL page, shows grdForm and 1 shows
// grdToll in its place.
TEST_F(DispatchTest, PageAllOf807And8071ShowsTheSheetGrid)
{
    for (std::int16_t mmc : {807, 8071}) {
        host().cboGroup().Clear();
        // The blanks around the text must not keep this page from being taken as the ALL page.
        host().cboGroup().AddItem(" ALL ");
        host().cboGroup().AddItem("FX");
        shapeGrid(host().grdForm(), 1, 1);
        FillSheet(mmc, 0, 0);
        EXPECT_TRUE(host().grdForm().Visible()) << mmc;
        EXPECT_FALSE(host().grdToll().Visible()) << mmc;
        FillSheet(mmc, 0, 1);
        EXPECT_FALSE(host().grdForm().Visible()) << mmc;
        EXPECT_TRUE(host().grdToll().Visible()) << mmc;

        // The empty test still looks at grdForm.
        shapeGrid(host().grdForm(), 0, 1);
        // The FX page shows grdToll, yet the missing rows of grdForm still bring up the message
        // and turn Save off.
        script_->answer(dialogs::OK);
        FillSheet(mmc, 0, 1);
        EXPECT_FALSE(host().tbrChild().ButtonEnabled(HostToolbar::kSaveButton)) << mmc;
    }
    EXPECT_TRUE(script_->finished());

    // Hidden first, so that the fill itself has to show it. 806 shows grdForm even at index 1,
    // since the choice by page does not apply to it.
    host().grdForm().setVisible(false);
    shapeGrid(host().grdForm(), 1, 1);
    FillSheet(806, 0, 1);
    EXPECT_TRUE(host().grdForm().Visible());
}

TEST_F(DispatchTest, FailedFillTellsTheUserAndKeepsSaveOff)
{
    // The first write lands and the second addresses row 99 of a grid with 3 rows, so the fill
    // breaks off with part of its work done.
    RegisterSheetProcedures(SheetRange::Mmc500, [](std::int16_t, std::int16_t, std::int16_t) {
        grid::GridModel& grid = gobjSheetHost->grdForm();
        grid.setTextMatrix(1, 1, "half");
        grid.setTextMatrix(99, 1, "beyond the grid");
    }, nullptr);
    for (SheetHostKind kind : {SheetHostKind::SheetWindow, SheetHostKind::PrintToFile}) {
        HeadlessHost& sheet = useHost(kind);
        shapeGrid(sheet.grdForm(), 2, 2);
        // Starts hidden, so that a fill which still went on to choose a grid would be noticed.
        sheet.grdForm().setVisible(false);
        gnSortColumn = 1;
        newScript();
        const bool printRun = kind == SheetHostKind::PrintToFile;
        if (!printRun)
            script_->answer(dialogs::OK);

        FillSheet(500, 0, 0);

        if (printRun) {   // a print run never stops on a message: it keeps the reason for its end
            EXPECT_TRUE(script_->prompts().empty());
            EXPECT_EQ(sheet.Unprintable(), LoadTitleString(9932)) << "the text a printed file gives";
        } else {
            ASSERT_EQ(script_->prompts().size(), 1u);
            expectMessage(0, kTextFillFailed, 0, dialogs::OKOnly | dialogs::Critical);
        }
        // The failure turns Save off on the sheet window. The print host keeps its button enabled.
        EXPECT_EQ(sheet.tbrChild().ButtonEnabled(HostToolbar::kSaveButton), kind == SheetHostKind::PrintToFile);
        EXPECT_TRUE(sheet.tbrChild().ButtonEnabled(HostToolbar::kPrintButton));
        EXPECT_FALSE(sheet.grdForm().Visible()) << "no grid choice after a failure";
        // A failed fill is not undone in the grid: cells written before the failure keep their
        // text.
        EXPECT_EQ(sheet.grdForm().TextMatrix(1, 1), "half");
        // A failure is kept apart from an empty sheet and must not set the no-data mark.
        EXPECT_FALSE(sheet.NoData());
        EXPECT_FALSE(grsFillItemSelect || grsFillItemDefault);
    }
}

// ---- saving -------------------------------------------------------------------------------------

using TableDump = std::vector<std::vector<db::Value>>;

// Reads the rows in the order the query yields them, without sorting, so two dumps compare equal
// when both content and order are unchanged. An empty table gives an empty dump.
TableDump Dump(const QString& table)
{
    TableDump rows;
    auto records = gdbWork->openRecordset("SELECT * FROM " + table);
    for (; !records->eof(); records->moveNext()) {
        rows.emplace_back();
        for (int f = 0; f < records->fieldCount(); ++f)
            rows.back().push_back(records->field(f));
    }
    return rows;
}

// Edits a record and adds one to the dial number plan and empties the card table.
void WriteSomeTables()
{
    auto plan = gdbWork->openRecordset("SELECT * FROM 724");
    // Port 2 is one of the two rows that SaveTest puts into the plan; the edit below applies to
    // the record found here.
    plan->findFirst("port_no = 2");
    plan->edit();
    plan->setField("tenant1_no", "299");
    plan->update();
    plan->addNew();
    plan->setField("port_no", 77);
    plan->update();
    // Touching a second table lets the tests see that one transaction spans both.
    gdbWork->execute("DELETE * FROM 806");
}

class SaveTest : public DispatchTest {
protected:
    void SetUp() override
    {
        DispatchTest::SetUp();
        setDialPlan({{1, 15, "201"}, {2, 15, "202"}});
        // Gives the card table a row to lose, so that emptying it and restoring it are both
        // visible.
        addRow(*gdbWork, "806", {{"cabinet_no", 0}, {"slot_no", 1}, {"card_id", 45}});
    }
};

TEST_F(SaveTest, OneTransactionThatCommits)
{
    RegisterSheetProcedures(SheetRange::Mmc720, nullptr, [](std::int16_t, std::int16_t, std::int16_t) {
        WriteSomeTables();
    });
    EXPECT_TRUE(SaveSheet(724, 0, 0));
    EXPECT_TRUE(script_->prompts().empty());
    // Two rows from SetUp plus the added port 77. The edit of port 2 adds none.
    EXPECT_EQ(Dump("724").size(), 3u);
    EXPECT_TRUE(Dump("806").empty());
    // Port 2 was 202 before the save, so the lookup has to see the number just written.
    EXPECT_EQ(GetStationNumberOfPort(2, 0), "299");
    EXPECT_EQ(ProgressWindow(), nullptr);
}

TEST_F(SaveTest, AFailureHalfWayLeavesTheTablesAsBefore)
{
    // The writes to both tables succeed before the oversized text fails, so there is real work to
    // roll back.
    RegisterSheetProcedures(SheetRange::Mmc720, nullptr, [](std::int16_t, std::int16_t, std::int16_t) {
        WriteSomeTables();
        auto plan = gdbWork->openRecordset("SELECT * FROM 724");
        plan->addNew();
        plan->setField("tenant1_no", "too long for the field");
    });
    // Taken before the save, as the state to which a rollback must return.
    const TableDump plan = Dump("724");
    const TableDump cards = Dump("806");
    script_->answer(dialogs::OK);

    EXPECT_FALSE(SaveSheet(724, 0, 0));

    ASSERT_EQ(script_->prompts().size(), 1u);
    expectMessage(0, kTextSaveFailed, 0, dialogs::OKOnly | dialogs::Critical);
    EXPECT_EQ(Dump("724"), plan);
    EXPECT_EQ(Dump("806"), cards);
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_FALSE(grsSaveItemSelect || grsSaveItemDefault);

    // The database takes the next save as usual.
    RegisterSheetProcedures(SheetRange::Mmc720, nullptr, [](std::int16_t, std::int16_t, std::int16_t) {
        WriteSomeTables();
    });
    // Succeeds only if the failed save left no transaction or edit in its way. The count is again
    // 2 + 1, because the first port 77 was rolled back.
    EXPECT_TRUE(SaveSheet(724, 0, 0));
    EXPECT_EQ(Dump("724").size(), 3u);
}

// The preload passes over what it cannot read (a sheet reports that where it needs it): a table
// or key field named wrongly there would only leave each sheet's first open to read it again.
TEST_F(DispatchTest, ThePreloadNamesTablesAndWholeNumberKeysOfTheDefinitions)
{
    for (const PreloadedTable& table : PreloadedDefinitions()) {
        SCOPED_TRACE(table.name);
        // Declared outside the macro, because a variable declared within its statement would not
        // reach the loop over the keys.
        std::unique_ptr<db::Recordset> rows;
        ASSERT_NO_THROW(rows = gdbSheetInfo->openRecordset(QStringLiteral("SELECT * FROM ") + QLatin1String(table.name)));
        for (const char* key : table.keys) {
            SCOPED_TRACE(key);
            int field = -1;
            ASSERT_NO_THROW(field = rows->fieldIndex(QLatin1String(key)));
            const db::FieldType type = rows->fieldType(field);
            // Any of the three whole-number types will do for a key; a text or floating-point
            // field fails the check.
            EXPECT_TRUE(type == db::FieldType::Byte || type == db::FieldType::Integer || type == db::FieldType::Long);
        }
    }
}

} // namespace
