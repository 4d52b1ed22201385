// The layouts of MMC 800-829 on grids shaped as their sheets: the items a line, the lines per
// row and their column widths, the fixed blocks of 805, the card slots of 806 with the ports of
// each slot, and which hidden rows and columns each layout leaves out or keeps.

#include "layout_grid.h"
#include "range_layout_test.h"

#include "print/card_ports.h"
#include "print/label_source.h"
#include "print/layouts.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

#include <map>
#include <utility>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests lay small grids, run PrintLayoutsOf800 for a number and compare whole lines, with
// their padding and breaks. The fixture passes a lambda for the ports of a slot that notes each
// request in asked_ and answers from ports_, so 806 is checked both for what it prints and for
// what it asks. print empties asked_ first, so the list belongs to the latest print alone. The
// later fixtures run CardPorts on database rows and check 804 and 806 on filled sheets.
class Layouts800Test : public LayoutGridTest {
protected:
    Layouts800Test()
    {
        // The blanks in labels and texts tell the title forms apart: "( Group : 3 )" keeps the
        // label and trims the text, "Group :  3 " of 816 trims neither, and "( Group: 3 )" of 807
        // trims both.
        sheet_.groupLabel = QStringLiteral("Group ");
        sheet_.groupText = QStringLiteral(" 3 ");
        // 806 takes this index as the cabinet number, and 807 chooses the form of its title by it.
        sheet_.groupIndex = 2;
        sheet_.tenantLabel = QStringLiteral("Tenant ");
        sheet_.tenantText = QStringLiteral(" 1 ");
    }

    QStringList print(int mmc)
    {
        asked_.clear();
        return run([this](TextLayout& layout, std::int16_t number) { PrintLayoutsOf800(layout, number, portsOf_); },
                   mmc);
    }

    std::map<std::pair<int, int>, std::vector<PortDevice>> ports_;   // by cabinet and slot
    std::vector<std::pair<int, int>> asked_;
    // The map's operator[] adds an empty list for a slot that is not there, so a test enters only
    // the slots that have ports.
    PortsOfSlot portsOf_ = [this](int cabinet, int slot) {
        asked_.emplace_back(cabinet, slot);
        return ports_[{cabinet, slot}];
    };
};

TEST_F(Layouts800Test, NumbersWithoutALayoutPrintNothing)
{
    setLetteredRows(3, 3);
    for (const int mmc : {800, 801, 811, 813, 814, 815, 817, 818, 819, 827, 828})
        EXPECT_THAT(print(mmc), IsEmpty()) << mmc;
}

TEST_F(Layouts800Test, Mmc802PrintsTheGroupThenSixItemsALine)
{
    const auto item = [](int i) { return KeyPrefix(QString::number(i)) + padded(QString("a%1").arg(i), 6); };
    setLetteredRows(7, 1);
    EXPECT_THAT(print(802), ElementsAre("( Group : 3 )", item(1) + item(2) + item(3) + item(4) + item(5) + item(6),
                                        item(7)));
    setLetteredRows(12, 1);
    EXPECT_THAT(print(802), ElementsAre("( Group : 3 )", item(1) + item(2) + item(3) + item(4) + item(5) + item(6),
                                        item(7) + item(8) + item(9) + item(10) + item(11) + item(12)))
        << "a full last line is not emitted again";
    // Written out without the helpers, this pins the widths: the key right aligned in four
    // characters, the value in a field of six.
    setGrid({{"No", "Val"}, {"5", "12"}});
    EXPECT_THAT(print(802), ElementsAre("( Group : 3 )", "(   5) 12    "));
}

TEST_F(Layouts800Test, Mmc822KeysByColumnTwoAndEndsItsLastLineWithABreak)
{
    std::vector<QStringList> rows = {{"No", "Port", "Key", "Type"}};
    for (int i = 1; i <= 5; ++i)
        rows.push_back({QString::number(i), "p", QString::number(10 + i), QString("t%1").arg(i)});
    // Three columns are fixed, so the key in column 2 is one of them and Type is the first data
    // column.
    setGrid(rows, 1, 3);
    const auto item = [](int i) { return KeyPrefix(QString::number(10 + i)) + padded(QString("t%1").arg(i), 16); };
    // The fifth row leaves a partial line, and that line carries the break at its end. Once row 5
    // is hidden, the full line of four is the last one and has none.
    EXPECT_THAT(print(822), ElementsAre(item(1) + item(2) + item(3) + item(4), item(5) + "\r\n"));
    hideRow(5);
    EXPECT_THAT(print(822), ElementsAre(item(1) + item(2) + item(3) + item(4)));
}

// Every column from 0 is printed, the hidden one too; the hidden row is not.
TEST_F(Layouts800Test, LinesOverEveryColumnPadEachToItsWidth)
{
    struct Case {
        int mmc;
        QStringList lines;
    };
    // The widths go by column. 803 gives 18 to column 1 and 8 to the others, 808 and 821 give 6 to
    // columns 0 and 1 and 12 after them, and 810 goes from 6 to 15 at the same place. 816 and 826
    // use 6 throughout.
    const Case cases[] = {
        {803, {"( Tenant : 1   Group : 3 )",
               "No: " + padded("1", 8) + "A: " + padded("a1", 18) + "B: " + padded("b1", 8) + "C: " + padded("c1", 8)}},
        {808, {"No: " + padded("1", 6) + "A: " + padded("a1", 6) + "B: " + padded("b1", 12) + "C: " + padded("c1", 12)}},
        {821, {"No: " + padded("1", 6) + "A: " + padded("a1", 6) + "B: " + padded("b1", 12) + "C: " + padded("c1", 12)}},
        {810, {"No: " + padded("1", 6) + "A: " + padded("a1", 6) + "B: " + padded("b1", 15) + "C: " + padded("c1", 15)}},
        {816, {"Group :  3 ", "No: 1     A: a1     B: b1     C: c1     "}},
        {826, {"No: " + padded("1", 6) + "A: " + padded("a1", 6) + "B: " + padded("b1", 6) + "C: " + padded("c1", 6)}},
    };
    for (const Case& c : cases) {
        // The grid is laid before anything is hidden, because a newly laid grid shows its rows
        // again.
        setLetteredRows(2, 3);
        hideCol(2);
        hideRow(2);
        EXPECT_EQ(print(c.mmc), c.lines) << c.mmc;
    }
}

TEST_F(Layouts800Test, SheetsWithoutShownRowsPrintOnlyTheirLeadLines)
{
    const std::pair<int, QStringList> cases[] = {
        {802, {"( Group : 3 )"}}, {803, {"( Tenant : 1   Group : 3 )"}}, {806, {"( Group : 3 )"}},
        {816, {"Group :  3 "}},   {823, {"( Group : 3 )"}},             {829, {"( Group : 3 )"}},
        {804, {}},                {820, {}},                            {822, {}},
    };
    for (const auto& [mmc, lines] : cases) {
        setLetteredRows(2, 3);
        hideRow(1);
        hideRow(2);
        EXPECT_EQ(print(mmc), lines) << mmc;
        // This matters for 806: a slot whose row is not printed must not be asked for its ports
        // either.
        EXPECT_THAT(asked_, IsEmpty()) << mmc;
    }
}

TEST_F(Layouts800Test, FixedCellLinesPerShownRow)
{
    // 823 takes label and value from columns 1 and 2, 829 from columns 0 and 1. The hidden row 2
    // is missing from both.
    setGrid({{"No", "Name", "Value"}, {"1", "Ring", "3"}, {"2", "Hold", "4"}, {"3", "Park", "5"}});
    hideRow(2);
    EXPECT_THAT(print(823), ElementsAre("( Group : 3 )", padded("Ring", 34) + ": 3", padded("Park", 34) + ": 5"));
    EXPECT_THAT(print(829), ElementsAre("( Group : 3 )", padded("1", 23) + ": Ring", padded("3", 23) + ": Park"));
}

TEST_F(Layouts800Test, Mmc809And812ReadRowOneShownOrNot)
{
    // No column is fixed: the code sits in column 0, right under its heading.
    setGrid({{"Code"}, {"1234"}}, 1, 0);
    hideRow(1);
    for (const int mmc : {809, 812})
        EXPECT_THAT(print(mmc), ElementsAre("Code: 1234")) << mmc;
}

TEST_F(Layouts800Test, Mmc810TakesItsFormFromTheGridSize)
{
    // With a heading row alone, its two cells are printed as label and value.
    setGrid({{"Time", "Mode"}});
    EXPECT_THAT(print(810), ElementsAre("Time: Mode")) << "two columns, no data row";
    // With data rows, each shown row gives a line, and the second column ends it without padding.
    // A grid of four columns, as in the test of lines over every column, pads its last column too.
    setGrid({{"Time", "Mode"}, {"5", "Day"}, {"6", "Night"}, {"7", "Off"}});
    hideRow(2);
    EXPECT_THAT(print(810), ElementsAre("Time: " + padded("5", 6) + "Mode: Day", "Time: " + padded("7", 6) + "Mode: Off"));
}

TEST_F(Layouts800Test, Mmc820PutsTwoColumnsALineUnderItsLeftAlignedKey)
{
    const auto item = [](const QString& heading, const QString& cell) { return padded(heading, 11) + ": " + padded(cell, 23); };
    setLetteredRows(1, 4);
    // Column 3 is hidden, yet C appears below, so the pairs are counted over all columns and do
    // not close up.
    hideCol(3);
    // The key is left aligned in six characters, which makes "(1     ) " nine characters long; the
    // second line starts with nine blanks to stand under the first item.
    EXPECT_THAT(print(820), ElementsAre("(1     ) " + item("A", "a1") + item("B", "b1"),
                                        "         " + item("C", "c1") + item("D", "d1")));
    setLetteredRows(1, 3);
    EXPECT_THAT(print(820), ElementsAre("(1     ) " + item("A", "a1") + item("B", "b1"), "         " + item("C", "c1")));
}

TEST_F(Layouts800Test, Mmc824PrintsThreeColumnsALineAndTheRestAfterTheLastFullLine)
{
    const auto item = [](const QString& heading, const QString& cell) { return padded(heading, 12) + ": " + padded(cell, 11); };
    setLetteredRows(2, 3);
    hideRow(1);
    // Three columns fill the line exactly, and no line with the indent alone follows it.
    EXPECT_THAT(print(824), ElementsAre("(  2) " + item("A", "a2") + item("B", "b2") + item("C", "c2")));
    // Counted from column 1 also where the grid has two fixed columns.
    setLetteredRows(1, 4);
    // Two fixed columns would start a count of data columns at B; A must still come first. D is
    // then left over and gets its own line, behind six blanks that match the width of "(  1) ".
    grid_.setFixedCols(2);
    EXPECT_THAT(print(824), ElementsAre("(  1) " + item("A", "a1") + item("B", "b1") + item("C", "c1"),
                                        "      " + item("D", "d1")))
        << "a column after the last full line is not dropped";
}

TEST_F(Layouts800Test, Mmc825LabelsEveryRowByItsTwoKeys)
{
    // Equal keys are printed once, as "A", and different ones are joined to "B_C", each in a label
    // of four characters. Row 2 is hidden and printed all the same.
    setGrid({{"Key", "Sub", "Value"}, {"A", "A", "x"}, {"B", "C", "y"}});
    hideRow(2);
    EXPECT_THAT(print(825), ElementsAre("A   : x", "B_C : y"));
    setGrid({{"Key", "Sub", "Value"}});
    EXPECT_THAT(print(825), IsEmpty());
}

TEST_F(Layouts800Test, Mmc807PrintsABlockPerShownColumnWithEveryRow)
{
    setGrid({{"Time", "Mon", "Tue", "Wed"}, {"", "Day", "Night", "Off"}, {"08:00", "1", "2", "3"},
             {"12:00", "4", "5", "6"}, {"18:00", "7", "8", "9"}, {"22:00", "10", "11", "12"}},
            2);
    // Without column 2 the block titled Night is gone, and the blocks of Mon and Wed follow each
    // other directly.
    hideCol(2);
    hideRow(3);   // rows are walked shown or not
    const auto item = [](const QString& time, const QString& value) { return padded(time, 15) + ": " + padded(value, 10); };
    // Four data rows at three items a line: 22:00 opens a second line, which has the same indent
    // of two blanks as the first.
    const QStringList mon = {"  " + item("08:00", "1") + item("12:00", "4") + item("18:00", "7"), "  " + item("22:00", "10")};
    const QStringList wed = {"  " + item("08:00", "3") + item("12:00", "6") + item("18:00", "9"), "  " + item("22:00", "12")};
    // The fixture's index 2 makes the title take the second heading of each column, Day and then
    // Off. With index 1 below, both blocks repeat the group text.
    EXPECT_EQ(print(807), QStringList({"( Group: Day )"}) + mon + QStringList({"( Group: Off )"}) + wed);
    sheet_.groupIndex = 1;
    EXPECT_EQ(print(807), QStringList({"( Group: 3 )"}) + mon + QStringList({"( Group: 3 )"}) + wed);
    hideCol(1);
    hideCol(3);
    EXPECT_THAT(print(807), IsEmpty());
}

// Rows 1 to 64 are printed in blocks of eight and the rows from 65 on in fixed forms. Each test
// hides the part it does not look at.
class Layouts805Test : public Layouts800Test {
protected:
    // The 81 rows of the sheet: row r keyed "Kr", its label "Lr" and value "vr".
    Layouts805Test()
    {
        std::vector<QStringList> rows = {{"Key", "Item", "Value"}};
        for (int row = 1; row <= 80; ++row)
            rows.push_back({QString("K%1").arg(row), QString("L%1").arg(row), QString("v%1").arg(row)});
        setGrid(rows);
    }
    // The key fills nine characters, so the prefix is 12 long, the same as the blanks that begin a
    // second line of a block.
    static QString prefix(int row) { return "(" + padded(QString("K%1").arg(row), 9) + ") "; }
    static QString item(int row) { return padded(QString("L%1").arg(row), 4) + ": " + QString("v%1").arg(row) + "   "; }
    // Both ends are included.
    void hideRows(int first, int last)
    {
        for (int row = first; row <= last; ++row)
            hideRow(row);
    }
};

TEST_F(Layouts805Test, BlocksOfEightRowsFiveShownALine)
{
    // The block of rows 1 to 8 is left, all shown: five items on the first line and three on the
    // second.
    hideRows(9, 80);
    EXPECT_THAT(print(805), ElementsAre(prefix(1) + item(1) + item(2) + item(3) + item(4) + item(5),
                                        "            " + item(6) + item(7) + item(8)));
    setGrid({{"Key", "Item", "Value"}});
    EXPECT_THAT(print(805), IsEmpty());
}

TEST_F(Layouts805Test, ABlockOfFiveShownRowsEndsWithoutALineOfBlanks)
{
    hideRows(1, 8);
    hideRows(17, 80);
    // A height of 0 counts as hidden. In the block of rows 9 to 16 this leaves 9, 11, 13, 14 and
    // 15, which just fill one line.
    for (const int row : {10, 12, 16})
        grid_.setRowHeight(row, 0);
    EXPECT_THAT(print(805), ElementsAre(prefix(9) + item(9) + item(11) + item(13) + item(14) + item(15)));
    grid_.setRowHeight(16, 300);
    // Five rows of the block are still shown, 11 and 13 to 16. The block depends on its first row,
    // though, so none of them is printed.
    hideRow(9);
    EXPECT_THAT(print(805), IsEmpty()) << "a block whose first row is hidden prints nothing";
}

TEST_F(Layouts805Test, TheFixedRowsFrom65PrintTheirValuesShownOrNot)
{
    // The hidden rows 66 to 72 belong to the line that row 65 opens, and 74 and 75 to that of row
    // 73, so their values are still printed. Row 77 has a line of its own and loses it.
    hideRows(1, 64);
    hideRows(66, 72);
    hideRows(74, 75);
    hideRow(77);
    QString numbered = prefix(65);
    // The labels of these rows are replaced by numbers from 0: j = 0 gives "0: v65   " and j = 7
    // gives "7: v72   ".
    for (int j = 0; j < 8; ++j)
        numbered += QString("%1: v%2   ").arg(j).arg(65 + j);
    const QString triple = prefix(73) + "L73: v73   L74: v74   L75: v75   ";
    EXPECT_THAT(print(805), ElementsAre(numbered, triple, prefix(76) + "L76: v76", prefix(78) + "L78: v78",
                                        prefix(79) + "L79: v79", prefix(80) + "L80: v80"));
    // Rows 65 and 73 decide for their whole lines: once they are hidden, the values of the rows
    // after them go as well.
    hideRow(65);
    hideRow(73);
    EXPECT_THAT(print(805), ElementsAre(prefix(76) + "L76: v76", prefix(78) + "L78: v78", prefix(79) + "L79: v79",
                                        prefix(80) + "L80: v80"));
}

class Layouts806Test : public Layouts800Test {
protected:
    Layouts806Test()
    {
        // Slot 2 has no card. Its line is still printed, with nothing after the card heading.
        setGrid({{"Slot", "Card"}, {"Slot 1", "8SLI"}, {"Slot 2", ""}, {"Slot 3", "4LCO"}, {"Slot 4", "8DLI"}});
    }
    // A port takes 23 characters: the number in a field of two with its brackets and a blank, then
    // 18 for the device.
    static QString port(const QString& number, const QString& device) { return "(" + padded(number, 2) + ") " + padded(device, 18); }
};

TEST_F(Layouts806Test, SlotLinesWithThePortsOfEachSlotThreeALine)
{
    sheet_.groupIndex = -1;
    ports_[{0, 0}] = {{"0", "SLT"}, {"1", "Door Phone"}, {"2", "SLT"}, {"3", "Keyset 24"}};
    // A port with empty texts still takes its place in the line; it does not end the list.
    ports_[{0, 3}] = {{"12", "Digital Keyset"}, {"", ""}};
    const QStringList lines = print(806);
    EXPECT_THAT(lines, ElementsAre("( Group : 3 )", "Slot: " + padded("Slot 1", 14) + "Card: 8SLI",
                                   " " + port("0", "SLT") + port("1", "Door Phone") + port("2", "SLT"),
                                   " " + port("3", "Keyset 24"), "Slot: " + padded("Slot 2", 14) + "Card: ",
                                   "Slot: " + padded("Slot 3", 14) + "Card: 4LCO",
                                   "Slot: " + padded("Slot 4", 14) + "Card: 8DLI",
                                   " " + port("12", "Digital Keyset") + port("", "")));
    EXPECT_THAT(asked_, ElementsAre(std::pair(0, 0), std::pair(0, 2), std::pair(0, 3)))
        << "no choice is cabinet 0; a slot without a card is not asked; row r is slot r - 1";
}

TEST_F(Layouts806Test, TheChosenGroupIsTheCabinet)
{
    // The row of slot 0 is hidden, so that slot is neither printed nor asked.
    hideRow(1);
    ports_[{2, 3}] = {{"0", "SLT"}, {"1", "SLT"}, {"2", "SLT"}};
    EXPECT_THAT(print(806), ElementsAre("( Group : 3 )", "Slot: " + padded("Slot 2", 14) + "Card: ",
                                        "Slot: " + padded("Slot 3", 14) + "Card: 4LCO",
                                        "Slot: " + padded("Slot 4", 14) + "Card: 8DLI",
                                        " " + port("0", "SLT") + port("1", "SLT") + port("2", "SLT")))
        << "a full line of three is not followed by a line of one blank";
    EXPECT_THAT(asked_, ElementsAre(std::pair(2, 2), std::pair(2, 3)));
    // Index 0 is a real choice, yet it leads to cabinet 0 just as the -1 of the test before does.
    sheet_.groupIndex = 0;
    print(806);
    EXPECT_THAT(asked_, ElementsAre(std::pair(0, 2), std::pair(0, 3)));
}

// The ports of a slot from the configuration file, with the device names of the definitions.
class Layouts800PortsTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        // Cabinet 1 is emptied so that OfSlot finds just the ports a test adds; addPort writes to
        // this cabinet alone. The base SetUp goes first, before gdbWork is used.
        gdbWork->execute("DELETE * FROM 8061 WHERE cabinet = 1");
    }
    // device and port are texts that go into the statement as they are, without quotes, so a test
    // can pass NULL as well as a number.
    void addPort(int number, const QString& device, int slot, const QString& port)
    {
        gdbWork->execute(QStringLiteral("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (%1, %2, 1, %3, %4)")
                             .arg(number)
                             .arg(device)
                             .arg(slot)
                             .arg(port));
    }
    // Takes the expected name from the table itself, so the test does not depend on its wording.
    // It reads the first row found, so the id should be one that is defined.
    QString deviceName(int id)
    {
        auto rows = gdbSheetInfo->openRecordset(QStringLiteral("SELECT * FROM device_define WHERE device_id = %1").arg(id));
        return rows->field(1).textOr();
    }
};

TEST_F(Layouts800PortsTest, PortsInTheirOrderWithTheNamesOfTheirDevices)
{
    gdbSheetInfo->execute("DELETE * FROM device_define WHERE device_id = 250");
    // The ports go in as 2, 0, 1, 3, 4 and null, not in ascending order, so that the order found
    // below has to come from the query.
    addPort(300, "15", 4, "2");
    addPort(301, "20", 4, "0");
    addPort(302, "255", 4, "1");
    addPort(303, "NULL", 4, "3");
    addPort(304, "250", 4, "4");    // no device_define row has the id
    addPort(305, "16", 4, "NULL");
    addPort(306, "15", 5, "0");     // another slot
    // The constructor reads device_define at once, so the removal of id 250 has to come before it.
    CardPorts ports;
    EXPECT_EQ(gsSql, "SELECT * FROM device_define");
    const std::vector<PortDevice> slot = ports.OfSlot(1, 4);
    EXPECT_EQ(gsSql, "SELECT * FROM 8061 WHERE cabinet = 1 and slot = 4 ORDER BY port");
    std::vector<std::pair<QString, QString>> got;
    for (const PortDevice& port : slot)
        got.emplace_back(port.port, port.device);
    // Ports 1 and 3 are missing: device 255 and a null device are left out. The null port sorts
    // first with an empty number, and port 4 stays with an empty name, so an unknown id does not
    // drop a port.
    EXPECT_THAT(got, ElementsAre(std::pair(QString(), deviceName(16)), std::pair(QString("0"), deviceName(20)),
                                 std::pair(QString("2"), deviceName(15)), std::pair(QString("4"), QString())));
    // Without this, an empty name in the table would let the comparison above pass even if no name
    // were ever found.
    EXPECT_FALSE(deviceName(15).isEmpty());
    EXPECT_TRUE(ports.OfSlot(1, 6).empty());
}

class Layouts800SheetTest : public RangeLayoutTest {};

TEST_F(Layouts800SheetTest, Mmc806ListsThePortsOfTheSlotsOfTheFile)
{
    printSheet(806);
    const QStringList lines = paragraphs();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "( " + window_->Sheet().groupLabel + ": " + window_->Sheet().groupText.trimmed() + " )");
    // Slot 8 holds the two station ports of the file, 96 and 97.
    const QString slot8 = heading(0) + ": " + padded(cell(9, 0), 14) + heading(1) + ": " + cell(9, 1);
    const int at = int(lines.indexOf(slot8));
    // Both assertions stop the test before lines[at + 1] is read, which would be out of range if
    // the slot line were missing or the last one.
    ASSERT_GE(at, 0) << slot8;
    ASSERT_LT(at + 1, lines.size());
    EXPECT_TRUE(lines[at + 1].startsWith(" (0 ) ")) << lines[at + 1];
    // The line begins with one blank and each port takes 23 characters, so the second port starts
    // at position 24.
    EXPECT_TRUE(lines[at + 1].mid(24).startsWith("(1 ) ")) << lines[at + 1];
    // gsSql keeps the latest query, which belongs to whichever slot was asked last, so the
    // comparison ends before the slot number.
    EXPECT_TRUE(gsSql.startsWith("SELECT * FROM 8061 WHERE cabinet = 0 and slot = ")) << gsSql;
}

TEST_F(Layouts800SheetTest, Mmc804LabelsEachColumnByTwoHeadingTexts)
{
    printSheet(804);
    showFirstRows(1);
    const int row = firstRow();
    // Each cell names its own column, so a value printed under the wrong label shows up.
    for (int col = 0; col < copy().Cols(); ++col)
        setCells(row, {{col, QString("c%1").arg(col)}});
    QStringList expected = {"( Port 1: c0 )", padded("Use 2", 12) + ": c1", padded("Parity 3", 12) + ": c2",
                            padded("Baud 4", 12) + ": c3", padded("Bits 5", 12) + ": c4"};
    LabelSource headings(LabelSource::HeadingTexts, 804);
    // From column 5 up to the last but one, the label is the heading text and a blank in a field
    // of 12. The loop stops before the last column because its field is wider, 29 characters.
    for (int col = 5; col < copy().Cols() - 1; ++col)
        expected << padded(headings.Text(std::int16_t(col)) + " ", 12) + QString(": c%1").arg(col);
    const int last = copy().Cols() - 1;
    expected << padded(headings.Text(std::int16_t(last)) + " ", 29) + QString(": c%1").arg(last);
    EXPECT_EQ(rebuild(), expected);
}

} // namespace
