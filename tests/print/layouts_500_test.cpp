// The layouts of MMC 500-599 on grids shaped as their sheets: which rows each walks (shown, every
// one, or fixed rows), how the numbers of time bands and digit ranges are written, and the
// station timers labelled by their sheets' heading texts.

#include "layout_grid.h"
#include "range_layout_test.h"

#include "print/layouts.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fills small grids by hand, runs the layouts of one MMC number over them and compares the
// returned lines with text written out in full, blanks included. A test of the first fixture calls
// setGrid, then hideRow and the group fields of sheet_ where they matter, and last print, which
// works on the grid as it stands at that moment. The second fixture prints whole sheets instead,
// since its labels come from the heading texts of an MMC rather than from cells; there rebuild
// gives the lines anew after each change to the copied grid.
class Layouts500Test : public LayoutTextsTest {
protected:
    QStringList print(int mmc) { return run(PrintLayoutsOf500, mmc); }

    // Item names and values; the second row hidden by a range selection.
    void setNamedValues()
    {
        // The blanks around Ring tell the layouts apart: 500 and 511 trim the name, 504 and 508
        // keep it as it stands. The value " 3 " comes out trimmed in each of them.
        setGrid({{"Item", "Value"}, {" Ring  ", " 3 "}, {"Pause", "5"}, {"Count", "7"}});
        // With Pause hidden and Count behind it, the three walks give different lines: shown rows
        // are Ring and Count, every row adds Pause, and the first two rows are Ring and Pause.
        hideRow(2);
    }
};

TEST_F(Layouts500Test, NumbersWithoutALayoutPrintNothing)
{
    // The grid has content, so an empty result comes from the number and not from a lack of rows.
    setNamedValues();
    for (const int mmc : {509, 516, 560, 599})
        EXPECT_THAT(print(mmc), IsEmpty()) << mmc;
}

TEST_F(Layouts500Test, NamedValuesWalkShownRowsEveryRowOrTheFirstTwo)
{
    struct Case {
        int mmc;
        QStringList lines;
    };
    const Case cases[] = {
        {500, {padded("Ring", 14) + ": 3", padded("Count", 14) + ": 7"}},
        {511, {padded("Ring", 19) + ": 3", padded("Pause", 19) + ": 5", padded("Count", 19) + ": 7"}},
        {504, {padded(" Ring  ", 23) + ": 3", padded("Pause", 23) + ": 5"}},
        {508, {padded(" Ring  ", 13) + ": 3", padded("Pause", 13) + ": 5"}},
    };
    for (const Case& c : cases) {
        // The grid is filled anew for each case, so no case depends on what an earlier one left
        // behind.
        setNamedValues();
        EXPECT_EQ(print(c.mmc), c.lines) << c.mmc;
    }
}

TEST_F(Layouts500Test, FixedRowsTheGridLacksReadAsEmpty)
{
    setGrid({{"Item", "Value"}, {"Year", "2009"}, {"Month", "3"}});
    // The separators stay when their cells are missing: after "3-" come an empty day, two blanks,
    // an empty weekday, two blanks, an empty hour and ": ".
    EXPECT_THAT(print(505), ElementsAre("2009-3-    : "));
    setGrid({{"Item", "Value"}, {"Clock", "On"}});
    // Row 2 does not exist here, yet 504 still writes its line, with an empty name filled to 23.
    EXPECT_THAT(print(504), ElementsAre(padded("Clock", 23) + ": On", padded("", 23) + ": "));
}

TEST_F(Layouts500Test, Mmc505PrintsTheDateAndTimeOnOneLine)
{
    setGrid({{"Item", "Value"}, {"Year", "2009"}, {"Month", "3"}, {"Day", "5"}, {"Day of Week", " Thursday "},
             {"Hour", "14"}, {"Min.", "30"}});
    // The weekday's row is hidden and prints all the same, because 505 reads fixed rows; its
    // blanks are trimmed.
    hideRow(4);
    EXPECT_THAT(print(505), ElementsAre("2009-3-5  Thursday  14: 30"));
}

TEST_F(Layouts500Test, ItemsAcrossTheShownRows)
{
    setGrid({{"No.", "Timer", "Default", "Value"}, {"0", "Attendant Recall (s)", "20", "30"},
             {"1", "Hold Recall (s)", "60", "90"}, {"2", "Hidden", "1", "2"}, {"3", "Auto Redial Pause (s)", "5", "5"}});
    // A hidden row takes no place in a line, so Auto Redial Pause is the third item and opens the
    // second line.
    hideRow(3);
    // The value is that of column 3. Default and Value differ in the first two rows (20 and 30, 60
    // and 90), so reading the wrong column would show.
    const auto timer = [](const QString& name, const QString& value) { return padded(padded(name, 29) + ": " + value, 44); };
    const QStringList timers = print(501);
    EXPECT_THAT(timers, ElementsAre(timer("Attendant Recall (s)", "30") + timer("Hold Recall (s)", "90"),
                                    timer("Auto Redial Pause (s)", "5")));
    // Two items of 44 make 88: the blanks that fill the last item of a line are kept.
    EXPECT_EQ(timers.first().size(), 88);

    setGrid({{"Name", "Value"}, {"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}});
    // An item is 14 + 2 + 11 = 27 characters wide and three go on a line, which leaves D alone on
    // the second.
    const auto item = [](const QString& name, const QString& value) { return padded(name, 14) + ": " + padded(value, 11); };
    EXPECT_THAT(print(514), ElementsAre(item("A", "1") + item("B", "2") + item("C", "3"), item("D", "4")));
}

TEST_F(Layouts500Test, TimingBlocksPutTheirPairsUnderTheValueField)
{
    setGrid({{"No.", "Tone", "Default", "Cadence", "On 1", "Off 1", "On 2", "Off 2"},
             {"0", "Dial Tone ", "x", "Continuous", "10", "0", "20", "40"},
             {"1", "Busy", "x", "Double", "1", "2", "3", "4"}});
    hideRow(2);
    // The indent of 16 is the name's 14 plus the two characters of ": ", so the pairs start below
    // the cadence.
    EXPECT_THAT(print(506), ElementsAre(padded("Dial Tone ", 14) + ": Continuous",
                                        Space(16) + padded("First On   (50msec) : 10", 30) + "First Off  (50msec) : 0",
                                        Space(16) + padded("Second On  (50msec) : 20", 30) + "Second Off (50msec) : 40"));

    // 510 has no cadence column, so its first pair follows the name directly and the second is
    // indented by 11 + 2 = 13. Zeros print like other values; a pair of two zeros is not dropped.
    setGrid({{"No.", "Ring", "Default", "On 1", "Off 1", "On 2", "Off 2"}, {"0", "Intercom", "x", "10", "3", "0", "0"}});
    EXPECT_THAT(print(510), ElementsAre(padded("Intercom", 11) + ": " + padded("First On   (100msec): 10", 30)
                                            + "First Off  (100msec): 3",
                                        Space(13) + padded("Second On  (100msec): 0", 30) + "Second Off (100msec): 0"));
}

// The labels of the on and off times are in the language shown, as the sheet's headings are.
TEST_F(Layouts500Test, TimingLabelsAreInTheLanguageShown)
{
    // The language must be set before the print. The Russian labels are filled to 11 characters
    // before the unit, as the English ones are, so the columns stay in place.
    gnLanguage = 10;
    setGrid({{"No.", "Ring", "Default", "On 1", "Off 1", "On 2", "Off 2"}, {"0", "Intercom", "x", "10", "3", "0", "0"}});
    EXPECT_THAT(print(510), ElementsAre(padded("Intercom", 11) + ": " + padded("Вкл. 1     (100msec): 10", 30)
                                            + "Выкл. 1    (100msec): 3",
                                        Space(13) + padded("Вкл. 2     (100msec): 0", 30) + "Выкл. 2    (100msec): 0"));
}

TEST_F(Layouts500Test, Mmc507WritesTheTimeBandsOfTheDay)
{
    sheet_.groupLabel = "Day ";
    sheet_.groupText = " Monday ";
    // The zero is put before the cell's text according to its number: 8 gives "08", but "07"
    // counts as 7 and gives "007". The empty End Min. of row 1 leaves two blanks where its digits
    // would be.
    setGrid({{"Period", "Start Hour", "Start Min.", "End Hour", "End Min."},
             {"1", "8", "30", "17", ""},
             {"2", "9", "0", "10", "0"},
             {"3", "07", "12", "ab", "x5"}});
    hideRow(2);
    EXPECT_THAT(print(507), ElementsAre("( Day : Monday )", " Period 1: 1(08: 30-17:   )     ",
                                        " Period 3: 1(007: 12-0ab: 0x5)     "))
        << "a cell that does not start with a number counts as 0";
}

TEST_F(Layouts500Test, Mmc512NumbersTheFilledRangesSixALine)
{
    sheet_.groupLabel = " Tenant ";
    sheet_.groupText = " 1 ";
    // Entry 2 has no leading digit, so it is left out and takes no number: entry 3 prints as item
    // 2 and entry 8 as item 7. Unlike in 507, "07" stays "07" here.
    std::vector<QStringList> rows = {{"Entry", "Leading Digit", "Length"}, {"1", "3", "15"}, {"2", "", "4"},
                                     {"3", "12", "5"}, {"4", "07", "7"}};
    for (int entry = 5; entry <= 8; ++entry)
        rows.push_back({QString::number(entry), "1", "2"});
    setGrid(rows);
    hideRow(3);   // printed all the same
    const auto item = [](int n, const QString& range) { return QStringLiteral("(  %1)").arg(n) + range + Space(5); };
    EXPECT_THAT(print(512), ElementsAre("Tenant: 1",
                                        item(1, "03-15") + item(2, "12-05") + item(3, "07-07") + item(4, "01-02")
                                            + item(5, "01-02") + item(6, "01-02"),
                                        item(7, "01-02")));
}

TEST_F(Layouts500Test, Mmc513ZeroLeadsBothNumbersOnlyWhenBothAreSet)
{
    // Night has an hour but no minute, so its line ends after ": ". Late is hidden and still
    // printed.
    setGrid({{"Code", "Hour", "Min."}, {"Lunch", "8", "5"}, {"Night", "18", ""}, {"Late", "22", "45"}});
    hideRow(3);
    EXPECT_THAT(print(513), ElementsAre(padded("Lunch", 10) + ": 08: 05", padded("Night", 10) + ": ",
                                        padded("Late", 10) + ": 22: 45"));
}

TEST_F(Layouts500Test, Mmc515NumbersTheCompleteRangesOnly)
{
    // Each end is the net, then its two numbers with at least two digits: 1 and "07" give
    // "10.01.07", while 254 stays. Row 2 lacks its last number and is passed over without using up
    // a number, so row 3 becomes ( 2), though hidden.
    setGrid({{"No.", "Net", "From 1", "From 2", "To 1", "To 2"},
             {"1", "10", "1", "07", "1", "254"},
             {"2", "10", "2", "0", "2", ""},
             {"3", "192", "168", "0", "168", "9"}});
    hideRow(3);
    EXPECT_THAT(print(515), ElementsAre("( 1) 10.01.07 ~ 10.01.254", "( 2) 192.168.00 ~ 192.168.09"));
}

class Layouts500SheetTest : public RangeLayoutTest {};

TEST_F(Layouts500SheetTest, StationTimersTwoALineLabelledByTheirColumn)
{
    printSheet(502);
    showFirstRows(1);
    const int row = firstRow();
    setCells(row, {{2, "15"}, {3, "60"}, {4, "30"}});
    const auto timer = [](const QString& label, const QString& value) { return padded(padded(label, 32) + ": " + value, 42); };
    EXPECT_THAT(rebuild(), ElementsAre(stationKey(row) + timer("No Answer (s)", "15") + timer("Hold Recall (s)", "60"),
                                       kIndent + timer("Off-Hook Alarm (s)", "30")));
    // The third timer stood alone on its line, so hiding its column takes the whole line away.
    hideCols(4, 4);
    EXPECT_THAT(rebuild(), ElementsAre(stationKey(row) + timer("No Answer (s)", "15") + timer("Hold Recall (s)", "60")));
    // Column 4 is shown again before column 3 is hidden. Its timer moves up beside the first one
    // but keeps its own label, which therefore depends on the column and not on the place in the
    // line.
    copy().setColWidth(4, 1000);
    hideCols(3, 3);
    EXPECT_THAT(rebuild(), ElementsAre(stationKey(row) + timer("No Answer (s)", "15") + timer("Off-Hook Alarm (s)", "30")))
        << "a hidden column keeps its labels";
    hideCols(2, 4);
    EXPECT_THAT(rebuild(), IsEmpty()) << "a key with nothing behind it is not printed";

    printSheet(503);
    showFirstRows(1);
    // The row found on the sheet of 502 is used again, so this relies on the sheet of 503 starting
    // at the same row.
    setCells(row, {{2, "2"}, {3, "1"}});
    const auto limit = [](const QString& label, const QString& value) { return padded(padded(label, 25) + ": " + value, 40); };
    EXPECT_THAT(rebuild(), ElementsAre(stationKey(row) + limit("Call Limit", "2") + limit("Parked Calls", "1")));
}

TEST_F(Layouts500SheetTest, NumbersWithoutALayoutStillOpenTheirTexts)
{
    open(500);
    PrintedSheet sheet = shownSheet();
    for (const int mmc : {509, 560}) {
        sheet.mmc = std::int16_t(mmc);
        // Emptied before each print, so the statement compared below was written by this print and
        // not by open or the previous number.
        gsSql.clear();
        print(sheet);
        EXPECT_EQ(gsSql, QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no =%1").arg(mmc));
        EXPECT_THAT(paragraphs(), IsEmpty()) << mmc;
        EXPECT_EQ(window_->vpPrint->PageCount(), 1) << mmc;
    }
}

} // namespace
