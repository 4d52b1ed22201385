/*
 * Runs DrawSheet on layout and text rows that each test writes into the sheet definitions itself,
 * and checks what the headless host holds afterwards: the grid's shape, headings, sizes, merging
 * and order, the selector lists and the message of a failed layout. A test stores its rows first,
 * because DrawSheet looks them up by MMC number, shapes the host that gobjSheetHost points to and
 * then calls the registered fill procedure. SetUp registers a fill that only counts its calls, so
 * a test can tell whether a layout got as far as the data. Tests of failures first give the grid a
 * known shape, which shows whether it was left alone or emptied.
 */
#include "sheetdef/draw_sheet.h"

#include "grid/grid_model.h"
#include "layout_fixture.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

namespace {

// An MMC without rules of its own: one running number of texts, no group list.
constexpr int kPlainMmc = 901;

// Each text carries its own id, so a cell reading "T7" shows that the layout put text id 7 there.
std::map<int, QString> NumberedTexts(int count)
{
    std::map<int, QString> texts;
    for (int id = 0; id < count; ++id)
        texts[id] = "T" + QString::number(id);
    return texts;
}

// Kept outside the fixture because CountFill is a free function and receives nothing but the three
// numbers of the call.
int gFills = 0;
void CountFill(std::int16_t, std::int16_t, std::int16_t)
{
    ++gFills;
}

class DrawSheetTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // The counter and the registered procedure are global, and the sort test registers a fill
        // of its own, so both are set anew before each test.
        gFills = 0;
        RegisterSheetProcedures(SheetRange::Other, CountFill, nullptr);
    }

    // A grid shaped by an earlier layout, to see what a failed layout leaves of it.
    void shapeGridBefore()
    {
        grid::GridModel& grid = host().grdForm();
        grid.setFixedRows(1);
        grid.setRows(7);
        grid.setCols(3);
        grid.setTextMatrix(3, 1, "kept");
        grid.setMergeCells(grid::flexMergeRestrictRows);
        grid.setMergeCol(1, true);
    }
};

TEST_F(DrawSheetTest, RunningTextsTitleColumnsThenLabelRows)
{
    LayoutRow layout;
    layout.selectors = "10";
    // One flag for each selector: the first shows the tenant box, the second hides the group box.
    layout.fixedCols = 1;
    layout.cols = 5;
    layout.rows = 10;
    layout.widths = {{0, 600}, {1, 700}};
    layout.heights = {420};
    setLayout(kPlainMmc, layout);
    // More texts than the sheet has room for: 5 headings and 9 row labels use T0 to T13, and the
    // rest must appear nowhere.
    auto texts = NumberedTexts(20);
    texts[300] = "Tenant";
    texts[301] = "Group";
    setTexts("mmc_text", kPlainMmc, texts);

    DrawSheet(kPlainMmc, 0, 0);

    const grid::GridModel& grid = host().grdForm();
    ASSERT_EQ(grid.Rows(), 10);
    ASSERT_EQ(grid.Cols(), 5);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(rowTexts(grid, 0), QStringList({"T0", "T1", "T2", "T3", "T4"}));
    // The labels carry on where the headings stop: row r shows text 5 + r - 1, so row 1 has T5 and
    // row 9 has T13.
    EXPECT_EQ(columnTexts(grid, 0, 1), QStringList({"T5", "T6", "T7", "T8", "T9", "T10", "T11", "T12", "T13"}));
    EXPECT_EQ(rowTexts(grid, 9), QStringList({"T13", "", "", "", ""}));

    EXPECT_EQ(grid.ColWidth(0), 600);
    EXPECT_EQ(grid.ColWidth(1), 700);
    // Columns without a width of their own get the standard one, as do the rows below the fixed
    // row for their height.
    EXPECT_EQ(grid.ColWidth(4), kSheetColWidth);
    for (int c = 0; c < grid.Cols(); ++c)
        EXPECT_EQ(grid.ColAlignment(c), grid::flexAlignCenterCenter) << c;
    EXPECT_EQ(grid.RowHeight(0), 420);
    EXPECT_EQ(grid.RowHeight(1), kSheetRowHeight);
    EXPECT_EQ(grid.RowHeight(9), kSheetRowHeight);

    EXPECT_TRUE(host().lblTenant().Visible());
    EXPECT_TRUE(host().cboTenant().Visible());
    EXPECT_EQ(host().lblTenant().Caption(), "Tenant");
    EXPECT_FALSE(host().lblGroup().Visible());
    EXPECT_FALSE(host().cboGroup().Visible());
    // A hidden selector still gets its caption.
    EXPECT_EQ(host().lblGroup().Caption(), "Group");
    EXPECT_EQ(host().cboTenant().items(), QStringList({"1", "2"}));
    EXPECT_EQ(host().cboTenant().Text(), "1");

    EXPECT_EQ(gnSortColumn, kNoSortColumn);
    EXPECT_EQ(gFills, 1);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_TRUE(script_->prompts().empty());
}

// Of the rows of a text id, the first that applies to the system gives the text, wherever it
// stands among the sheet's rows; an id without such a row gives an empty text.
TEST_F(DrawSheetTest, EachTextIsTheFirstRowOfItsIdThatApplies)
{
    LayoutRow layout;
    layout.cols = 4;
    layout.rows = 2;
    setLayout(kPlainMmc, layout);
    // These rows are stored first, so the later rows for ids 0 and 3 are second ones and must
    // lose.
    setTexts("mmc_text", kPlainMmc, {{0, "T0"}, {3, "T3"}});
    const auto addText = [](int id, const QString& text, const QString& systems) {
        addRow(*gdbSheetInfo, "mmc_text",
               {{"mmc_no", kPlainMmc}, {"text_id", id}, {"english", text}, {"country", allCountries()},
                {"System", systems}, {"Version", kFullVersionRange}});
    };
    // A row applies to the system its flags name; this mask leaves out the system under test,
    // while the next one has all 64 flags set.
    const QString anotherSystem = systemMaskFor(40);
    const QString everySystem(64, u'1');
    // Id 1 has the row of another system first, so taking simply the first row of an id would give
    // the wrong text.
    addText(1, "another system's", anotherSystem);
    addText(1, "T1", everySystem);
    addText(2, "another system's only", anotherSystem);
    addText(3, "T3 again", everySystem);
    addText(0, "T0 again", everySystem);

    DrawSheet(kPlainMmc, 0, 0);

    // Id 2 has a row, but none that applies, so its heading is empty and the headings after it do
    // not move up.
    EXPECT_EQ(rowTexts(host().grdForm(), 0), QStringList({"T0", "T1", "", "T3"}));
}

TEST_F(DrawSheetTest, OnlyTheCurrentHostIsLaidOut)
{
    HeadlessHost& window = host();
    shapeGridBefore();
    window.cboTenant().AddItem("9");
    LayoutRow layout;
    layout.cols = 4;
    layout.rows = 3;
    setLayout(kPlainMmc, layout);
    setTexts("mmc_text", kPlainMmc, NumberedTexts(6));

    HeadlessHost print(SheetHostKind::PrintToFile);
    // DrawSheet takes its target from this pointer. The first host must keep its 7 by 3 grid, its
    // text and its tenant entry.
    gobjSheetHost = &print;
    DrawSheet(kPlainMmc, 0, 0);

    EXPECT_EQ(rowTexts(print.grdForm(), 0), QStringList({"T0", "T1", "T2", "T3"}));
    EXPECT_EQ(window.grdForm().Rows(), 7);
    EXPECT_EQ(window.grdForm().Cols(), 3);
    EXPECT_EQ(window.grdForm().TextMatrix(3, 1), "kept");
    EXPECT_EQ(window.cboTenant().items(), QStringList({"9"}));
}

TEST_F(DrawSheetTest, TwoLineTitlesAndTwoHeaderRows)
{
    LayoutRow titles;
    titles.cols = 3;
    titles.rows = 3;
    setLayout(425, titles);
    setTexts("mmc_text", 425, NumberedTexts(10));
    DrawSheet(425, 0, 0);
    const grid::GridModel& grid = host().grdForm();
    // MMC 425 joins two texts in each heading: column c shows texts 2c and 2c + 1, so column 2 has
    // T4 and T5.
    EXPECT_EQ(rowTexts(grid, 0), QStringList({"T0\r\nT1", "T2\r\nT3", "T4\r\nT5"}));
    // T6 to T9 are left over, yet none of them becomes a row label on this sheet.
    EXPECT_EQ(grid.TextMatrix(1, 0), "");

    LayoutRow twoRows;
    twoRows.fixedRows = 2;
    twoRows.cols = 22;
    twoRows.rows = 3;
    twoRows.heights = {300, 300};
    setLayout(997, twoRows);
    // Two texts for each of the 22 columns: text 2c goes into the upper header row and text 2c + 1
    // into the lower.
    std::map<int, QString> texts997 = NumberedTexts(44);
    texts997[310] = "Restart";   // the logs of the group selector
    texts997[311] = "S/W Exception";
    setTexts("mmc_text", 997, texts997);
    DrawSheet(997, 0, 0);
    EXPECT_EQ(grid.TextMatrix(0, 0), "T0");
    EXPECT_EQ(grid.TextMatrix(1, 0), "T1");
    EXPECT_EQ(grid.TextMatrix(0, 6), "T12");
    EXPECT_EQ(grid.TextMatrix(1, 5), "T11");
    // From column 6 on, a byte range replaces the lower text. Column 6 + n covers n0 to nF in hex:
    // column 16 is n = 10, or A0, and column 21 is n = 15, the last.
    EXPECT_EQ(grid.TextMatrix(1, 6), "00 ~ 0F");
    EXPECT_EQ(grid.TextMatrix(1, 7), "10 ~ 1F");
    EXPECT_EQ(grid.TextMatrix(1, 16), "A0 ~ AF");
    EXPECT_EQ(grid.TextMatrix(1, 21), "F0 ~ FF");
    EXPECT_EQ(grid.TextMatrix(2, 0), "");
    EXPECT_EQ(host().cboGroup().items(), QStringList({"Restart", "S/W Exception"}));
    EXPECT_EQ(host().cboGroup().Text(), "Restart");
}

TEST_F(DrawSheetTest, TenantListsByMmc)
{
    struct Case {
        int mmc;
        QStringList tenants;
    };
    QStringList thirtyAndAll;
    for (int tenant = 1; tenant <= 30; ++tenant)
        thirtyAndAll << QString::number(tenant);
    // The entry after the thirty tenants is a text in the language shown, so it is loaded rather
    // than written out.
    thirtyAndAll << LoadTitleString(8612);
    const Case cases[] = {{701, thirtyAndAll}, {431, {"1"}}, {803, {"1"}}, {kPlainMmc, {"1", "2"}}};
    for (const Case& c : cases) {
        setLayout(c.mmc, LayoutRow{});
        DrawSheet(c.mmc, 0, 0);
        EXPECT_EQ(host().cboTenant().items(), c.tenants) << c.mmc;
        EXPECT_EQ(host().cboTenant().Text(), "1") << c.mmc;
    }
}

TEST_F(DrawSheetTest, MergeStringAppliesOnlyWithAMergeMode)
{
    LayoutRow layout;
    layout.cols = 3;
    layout.rows = 4;
    // The first character is the merge mode, then come one flag for each of the 3 columns and one
    // for each of the 4 rows. With mode 0 the flags are ignored, and the merging set by
    // shapeGridBefore stays.
    layout.merge = "0111" "0110";
    setLayout(kPlainMmc, layout);
    shapeGridBefore();
    DrawSheet(kPlainMmc, 0, 0);
    const grid::GridModel& grid = host().grdForm();
    EXPECT_EQ(grid.MergeCells(), grid::flexMergeRestrictRows);
    EXPECT_TRUE(grid.MergeCol(1));
    EXPECT_FALSE(grid.MergeCol(0));
    EXPECT_FALSE(grid.MergeRow(1));

    layout.merge = "4" "100" "01"; // the flag of row 2 and 3 is missing: no merge
    setLayout(kPlainMmc, layout);
    DrawSheet(kPlainMmc, 0, 0);
    EXPECT_EQ(grid.MergeCells(), grid::flexMergeRestrictAll);
    EXPECT_TRUE(grid.MergeCol(0));
    // Column 1 was still merged from the earlier shape; with a mode given, a 0 flag clears it.
    EXPECT_FALSE(grid.MergeCol(1));
    EXPECT_FALSE(grid.MergeCol(2));
    EXPECT_FALSE(grid.MergeRow(0));
    EXPECT_TRUE(grid.MergeRow(1));
    EXPECT_FALSE(grid.MergeRow(2));
    EXPECT_FALSE(grid.MergeRow(3));
}

TEST_F(DrawSheetTest, OnlyColumnsUpTo68HaveWidthsOfTheirOwn)
{
    LayoutRow layout;
    layout.cols = 72;
    // Widths are stored for columns 0 to 69, one more than the layout reads: column 68 gets 568,
    // but column 69 keeps the standard width although 569 is stored for it.
    for (int c = 0; c < 70; ++c)
        layout.widths[c] = 500 + c;
    // A Null width counts as none and gives the standard width.
    layout.widths[10] = db::Value();
    setLayout(kPlainMmc, layout);
    DrawSheet(kPlainMmc, 0, 0);
    const grid::GridModel& grid = host().grdForm();
    EXPECT_EQ(grid.ColWidth(0), 500);
    EXPECT_EQ(grid.ColWidth(10), kSheetColWidth);
    EXPECT_EQ(grid.ColWidth(68), 568);
    for (int c = 69; c < 72; ++c)
        EXPECT_EQ(grid.ColWidth(c), kSheetColWidth) << c;
}

TEST_F(DrawSheetTest, SortColumnSortsTheFilledRows)
{
    // The fill leaves the rows unsorted, so the order found afterwards shows whether DrawSheet
    // sorted them after filling.
    RegisterSheetProcedures(SheetRange::Other, [](std::int16_t, std::int16_t, std::int16_t) {
        grid::GridModel& grid = gobjSheetHost->grdForm();
        const char* values[] = {"10", "9", "100"};
        for (int r = 1; r <= 3; ++r)
            grid.setTextMatrix(r, 1, values[r - 1]);
    }, nullptr);
    LayoutRow layout;
    layout.rows = 4;
    layout.sortColumn = 1;
    setLayout(kPlainMmc, layout);
    DrawSheet(kPlainMmc, 0, 0);
    EXPECT_EQ(gnSortColumn, 1);
    // The values are compared as numbers; as texts, "100" would come before "9".
    EXPECT_EQ(columnTexts(host().grdForm(), 1, 1), QStringList({"9", "10", "100"}));

    // A Null sort column means no sorting, and the rows stay in the order of the fill.
    layout.sortColumn = db::Value();
    setLayout(kPlainMmc, layout);
    DrawSheet(kPlainMmc, 0, 0);
    EXPECT_EQ(gnSortColumn, kNoSortColumn);
    EXPECT_EQ(columnTexts(host().grdForm(), 1, 1), QStringList({"10", "9", "100"}));
}

TEST_F(DrawSheetTest, NoApplicableRowLeavesTheHostAsItWas)
{
    LayoutRow layout;
    // With all country flags 0 the layout row exists but applies nowhere.
    layout.country = QString(64, u'0');
    layout.rows = 12;
    setLayout(kPlainMmc, layout);
    shapeGridBefore();
    host().cboTenant().AddItem("7");
    // The answer has to be queued before DrawSheet, which shows its message during the call.
    script_->answer(dialogs::OK);

    DrawSheet(kPlainMmc, 0, 0);

    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_EQ(script_->prompts()[0].text, LoadTitleString(kTextNoLayout));
    EXPECT_EQ(script_->prompts()[0].title, LoadTitleString(kTextNoLayoutTitle));
    EXPECT_EQ(script_->prompts()[0].style, dialogs::OKOnly | dialogs::Information);
    const grid::GridModel& grid = host().grdForm();
    EXPECT_EQ(grid.Rows(), 7);
    EXPECT_EQ(grid.TextMatrix(3, 1), "kept");
    // The tenant list is not even cleared, so the search for the row comes before any change to
    // the host.
    EXPECT_EQ(host().cboTenant().items(), QStringList({"7"}));
    EXPECT_EQ(gFills, 0);
}

TEST_F(DrawSheetTest, FailureAfterTheRowWasFoundRemovesTheDataRows)
{
    struct Case {
        const char* what;
        int mmc;
        LayoutRow layout;
    };
    LayoutRow nullMerge;
    nullMerge.rows = 5;
    nullMerge.merge = db::Value();
    // Without a merge string there is no mode to read.
    LayoutRow missingHeight;
    missingHeight.rows = 5;
    missingHeight.fixedRows = 2;
    // Two fixed rows but only one height, so the height of row 1 is Null.
    missingHeight.heights = {300};
    LayoutRow narrowByteRanges; // 997 writes its byte ranges up to column 21
    narrowByteRanges.fixedRows = 2;
    // The columns end at 9, so the byte ranges fit in columns 6 to 9 and fail at column 10.
    narrowByteRanges.cols = 10;
    narrowByteRanges.rows = 5;
    narrowByteRanges.heights = {300, 300};
    const Case cases[] = {
        {"Null merge string", kPlainMmc, nullMerge},
        {"Null height of a fixed row", kPlainMmc, missingHeight},
        {"header cell beyond the grid", 997, narrowByteRanges},
    };
    for (const Case& c : cases) {
        setLayout(c.mmc, c.layout);
        // The grid is shaped anew for each case, because the case before left it without data
        // rows.
        shapeGridBefore();
        host().cboGroup().AddItem("before");
        script_->answer(dialogs::OK);
        DrawSheet(c.mmc, 0, 0);
        ASSERT_FALSE(script_->prompts().empty()) << c.what;
        EXPECT_EQ(script_->prompts().back().text, LoadTitleString(kTextNoLayout)) << c.what;
        const grid::GridModel& grid = host().grdForm();
        // Unlike a layout that was not found, one that fails halfway keeps only its fixed rows, so
        // no half-built data rows are left to work in.
        EXPECT_EQ(grid.Rows(), grid.FixedRows()) << c.what;
        EXPECT_EQ(host().cboGroup().ListCount(), 0) << c.what << ": the group list was not filled";
        EXPECT_EQ(gFills, 0) << c.what;
    }
    // One answer was queued for each case, and all of them must have been used.
    EXPECT_TRUE(script_->finished());
}

} // namespace
