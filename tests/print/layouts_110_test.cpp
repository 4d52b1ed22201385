// The layouts of MMC 110-199: labels, widths, items a line, and which hidden columns print.

#include "range_layout_test.h"

#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Checks the printed lines of the sheets from 110 to 125 and the numbers around them that have no
// layout. A test prints its sheet first, then narrows the printed grid with showFirstRows,
// setCells, hideCols or widen, and calls rebuild, which lays the changed grid out again and
// returns its lines. Printing has to come first because firstRow and the cells belong to the grid
// it leaves behind. A station's line opens with a key of seven characters, such as "(   5) ", and
// its further lines with an indent instead.
class LayoutsOf110Test : public RangeLayoutTest {};

TEST_F(LayoutsOf110Test, Mmc110LabelsEachColumnByItsOwnHeadingTextsAlsoBehindAHiddenOne)
{
    printSheet(110);
    showFirstRows(1);
    const int row = firstRow();
    setCells(row, {{1, "5"}, {3, "On"}});
    // With column 2 gone, column 3 becomes the first item, yet it must still read "Do Not
    // Disturb". A layout that counted only shown columns when picking texts would give it the
    // label of column 2.
    hideCols(2, 2);
    const QStringList lines = rebuild();
    ASSERT_EQ(lines.size(), 3) << "seven shown columns: 3, 3 and 1 items";
    EXPECT_TRUE(lines[0].startsWith("(   5) " + Pad(Pad("Do Not Disturb", 17) + ": On", 27))) << lines[0];
    // An item is a label of 17, a colon with a blank, and the value, filled up to 27, so a full
    // line is 7 + 81 = 88 characters.
    EXPECT_EQ(lines[0].size(), 7 + 3 * 27);
    EXPECT_TRUE(lines[1].startsWith(kIndent + "Call Pickup")) << lines[1];
    EXPECT_EQ(lines[2].size(), 7 + 27);
}

struct HiddenColumnCase {
    int mmc;
    int col;
    bool printed;
};

class LayoutsOf110HiddenColumns : public LayoutsOf110Test, public ::testing::WithParamInterface<HiddenColumnCase> {};

TEST_P(LayoutsOf110HiddenColumns, PrintOnlyWhereTheLayoutWalksEveryColumn)
{
    const HiddenColumnCase c = GetParam();
    printSheet(c.mmc);
    showFirstRows(1);
    // The marker is unlike the sheet's own values, so finding it in the joined lines shows that
    // this one cell was printed.
    setCells(firstRow(), {{c.col, "Zq9"}});
    hideCols(c.col, c.col);
    EXPECT_EQ(rebuild().join('\n').contains("Zq9"), c.printed);
}

// The false rows are layouts that skip a column of width zero; 125 and 112 print it regardless.
// 112 is tried at three columns, from the first one behind the key up to column 13.
INSTANTIATE_TEST_SUITE_P(Sheets, LayoutsOf110HiddenColumns,
                         ::testing::Values(HiddenColumnCase{110, 4, false}, HiddenColumnCase{114, 3, false},
                                           HiddenColumnCase{119, 2, false}, HiddenColumnCase{120, 7, false},
                                           HiddenColumnCase{125, 3, true}, HiddenColumnCase{112, 2, true},
                                           HiddenColumnCase{112, 9, true}, HiddenColumnCase{112, 13, true}));

TEST_F(LayoutsOf110Test, Mmc111PutsNineStationsOfTenCharactersALine)
{
    printSheet(111);
    showFirstRows(10);
    // Equal two-character values make an item exactly ten wide: seven for the key, two for the
    // value and one blank. Nine of them give the 90 characters below, and the tenth station starts
    // a line of its own.
    for (int row = firstRow(); row < firstRow() + 10; ++row)
        setCells(row, {{2, "12"}});
    setCells(firstRow(), {{1, "5"}});
    const QStringList lines = rebuild();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 90);
    EXPECT_TRUE(lines[0].startsWith("(   5) 12 (")) << lines[0];
    EXPECT_EQ(lines[1], stationKey(firstRow() + 9) + "12 ");
}

// The hour and minute go into the cells as text; clock is the expected text between the brackets,
// five characters wide even when blank.
struct AlarmClockCase {
    const char* hour;
    const char* minute;
    const char* clock;
};

class LayoutsOf110AlarmClocks : public LayoutsOf110Test, public ::testing::WithParamInterface<AlarmClockCase> {};

TEST_P(LayoutsOf110AlarmClocks, Mmc112WritesHourAndMinuteWithTwoDigits)
{
    const AlarmClockCase c = GetParam();
    printSheet(112);
    showFirstRows(1);
    const int row = firstRow();
    setCells(row, {{2, "Once"}, {3, c.hour}, {4, c.minute}, {5, "Meeting"}});
    const QStringList lines = rebuild();
    // Only the first alarm is filled here, but the other two still get their lines.
    ASSERT_EQ(lines.size(), 3) << "one line per alarm";
    EXPECT_EQ(lines[0], stationKey(row) + "Alarm 1: Type(Once )     Time(" + c.clock + ")     Message("
                            + Pad("Meeting", 16) + ")");
    EXPECT_TRUE(lines[1].startsWith(kIndent + "Alarm 2: Type(")) << lines[1];
    EXPECT_TRUE(lines[2].startsWith(kIndent + "Alarm 3: Type(")) << lines[2];
}

// A single digit gets a leading zero and two digits stay as they are. If either part is empty or
// blank, the whole clock turns blank and only the colon stays, so "8" with " " does not print
// "08:".
INSTANTIATE_TEST_SUITE_P(Clocks, LayoutsOf110AlarmClocks,
                         ::testing::Values(AlarmClockCase{"8", "5", "08:05"}, AlarmClockCase{"8", "30", "08:30"},
                                           AlarmClockCase{"12", "5", "12:05"}, AlarmClockCase{"12", "30", "12:30"},
                                           AlarmClockCase{"08", "05", "08:05"}, AlarmClockCase{"", "30", "  :  "},
                                           AlarmClockCase{"8", " ", "  :  "}));

TEST_F(LayoutsOf110Test, Mmc115PrintsTheEntriesOfColumnsItsSheetLacksAsFractionsOrClocks)
{
    // The word "Yearly" has to be among the sheet's selectable texts before printing, since the
    // entry holding it is expected as a fraction and not as a clock.
    addRow(*gdbSheetInfo, "item_select",
           {{"mmc_no", 115}, {"text_id", 2}, {"english", "Yearly"}, {"country", allCountries()},
            {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}});
    printSheet(115);
    showFirstRows(2);
    EXPECT_EQ(rebuild().size(), 2) << "the landed sheet: one line per station";

    const int row = firstRow();
    showFirstRows(1);
    // Five entries of three columns each start at columns 4, 7, 10, 13 and 16: first the kind,
    // then two numbers.
    widen(19, {{4, "E1"}, {7, "E2"}, {10, "E3"}, {13, "E4"}, {16, "E5"}});
    // "Yearly" with 12 and 25 gives "12/25", and "Daily" with 7 and 5 gives "07:05". The fourth
    // entry has no first number in column 14, so its value is left blank without even a colon.
    setCells(row, {{2, "3"}, {3, "In a Meeting"}, {4, "Yearly"}, {5, "12"}, {6, "25"}, {7, "Daily"}, {8, "7"},
                   {9, "5"}, {10, "Daily"}, {11, "7"}, {12, "30"}, {13, "Daily"}, {15, "3"}, {16, "Daily"},
                   {17, "9"}, {18, "9"}});
    // Hiding the first column of the fifth entry drops the entry as a whole, although 17 and 18
    // stay shown and filled.
    hideCols(16, 16);
    EXPECT_THAT(rebuild(), ElementsAre(stationKey(row) + "Number: 3      Text: In a Meeting",
                                       kIndent + "E1: " + Pad("12/25", 12) + "E2: " + Pad("07:05", 12) + "E3: "
                                           + Pad("07:30", 12),
                                       kIndent + "E4: " + Pad("", 12)));
}

TEST_F(LayoutsOf110Test, Mmc117And118PrintTheStationOfTheListAsItsKey)
{
    open(117);
    print();
    // The key is built from the trimmed text of the group list, not from a cell, which is why 118
    // can print it below with no row shown.
    const QString key = KeyPrefix(vb::Trim(window_->Sheet().groupText));
    showFirstRows(4);
    QStringList lines = rebuild();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(key + "( 1) ")) << lines[0];
    // An entry is its number in five characters plus a text of 20, three to a line; the fourth
    // goes under the indent.
    EXPECT_EQ(lines[0].size(), 7 + 3 * 25);
    EXPECT_EQ(lines[1], kIndent + "( 4) " + Pad(cell(firstRow() + 3, 1), 20));
    showFirstRows(0);
    EXPECT_TRUE(rebuild().isEmpty()) << "no entry shown: not even the key";

    open(118);
    print();
    showFirstRows(0);
    EXPECT_THAT(rebuild(), ElementsAre(KeyPrefix(vb::Trim(window_->Sheet().groupText))));
}

TEST_F(LayoutsOf110Test, Mmc118PrintsEachRangeAsFromToOrTheFilledEnd)
{
    open(118);
    print();
    showFirstRows(1);
    const int row = firstRow();
    // The pairs are columns 2-3, 4-5, 6-7 and 8-9, each under the heading of its first column. Two
    // filled ends give "10-20", one filled end prints alone without a dash, and two empty ones
    // leave 30 blanks.
    setCells(row, {{1, "Night"}, {2, "10"}, {3, "20"}, {4, ""}, {5, "20"}, {6, ""}, {7, ""}, {8, "30"}, {9, ""}});
    const QStringList lines = rebuild();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], " (" + PadLeft(cell(row, 0), 2) + ") " + heading(1) + ": Night");
    EXPECT_EQ(lines[2], "      " + heading(2) + ": " + Pad("10-20", 30) + heading(4) + ": " + Pad("20", 30));
    EXPECT_EQ(lines[3], "      " + heading(6) + ": " + Pad("", 30) + heading(8) + ": " + Pad("30", 30));
}

TEST_F(LayoutsOf110Test, Mmc120PrintsItsSecondLineAlsoWhenAllItsColumnsAreHidden)
{
    printSheet(120);
    showFirstRows(1);
    const int row = firstRow();
    const QString first = stationKey(row) + Pad(heading(2), 12) + ": " + Pad(cell(row, 2), 18) + Pad(heading(3), 12)
                          + ": " + Pad(cell(row, 3), 12) + Pad(heading(4), 12) + ": " + Pad(cell(row, 4), 12);
    QStringList lines = rebuild();
    const QString second = kIndent + Pad(heading(5), 12) + ": " + Pad(cell(row, 5), 18) + Pad(heading(6), 12) + ": "
                           + Pad(cell(row, 6), 12) + Pad(heading(7), 12) + ": " + Pad(cell(row, 7), 12)
                           + Pad(heading(8), 12) + ": " + Pad(cell(row, 8), 12) + Pad(heading(9), 12) + ": "
                           + Pad(cell(row, 9), 12);
    // Unbroken, the second line would take 7 + 32 + 4 * 26 = 143 characters.
    ASSERT_GE(lines.size(), 3) << "the second line is wider than the page: it is broken between its items";
    EXPECT_EQ(lines[0], first);
    EXPECT_TRUE(lines[1].startsWith(kIndent + Pad(heading(5), 12) + ": ")) << lines[1];
    QString rejoined;
    for (int i = 1; i < lines.size(); ++i) {
        // Trimming removes the indent along with the trailing padding, so the indent is added back
        // before the width is compared.
        EXPECT_LE(lines[i].trimmed().size() + kIndent.size(), kPrintLineWidth) << lines[i];
        EXPECT_TRUE(lines[i].startsWith(kIndent)) << lines[i];
        rejoined += lines[i] + ' ';
    }
    // Where the breaks fall depends on the cell texts, so the pieces are joined and runs of blanks
    // collapsed on both sides. This compares wording and order, not padding.
    EXPECT_EQ(rejoined.simplified(), second.simplified());
    hideCols(5, 9);
    EXPECT_THAT(rebuild(), ElementsAre(first, kIndent));
}

TEST_F(LayoutsOf110Test, Mmc125LabelsTheFirstItemOfALineNineWideAndTheSecondSixteen)
{
    printSheet(125);
    showFirstRows(1);
    const int row = firstRow();
    // Only the label width differs between the two items of a line; the value takes 21 in both.
    auto item = [&](int col, int labelWidth) {
        return Pad(heading(col), labelWidth) + ": " + Pad(cell(row, col), 21);
    };
    EXPECT_THAT(rebuild(), ElementsAre(stationKey(row) + item(2, 9) + item(3, 16), kIndent + item(4, 9) + item(5, 16)));
}

TEST_F(LayoutsOf110Test, NumbersWithoutALayoutPrintOnlyTheirPageFrame)
{
    // The numbers include gaps between sheets that do have layouts, such as 113, and the end of
    // the range.
    expectOnlyPageFrame(110, {113, 116, 123, 124, 126, 150, 199});
}

} // namespace
