// The layouts of MMC 720-739 on grids shaped as their sheets: items a line and the rows that
// give none, the lines per row and the columns they print, and the dial plan's fields by the
// kind of its system.

#include "layout_grid.h"
#include "range_layout_test.h"

#include "print/label_source.h"
#include "print/layouts.h"
#include "print/port_kinds.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests lay a small grid shaped like one sheet, print it under its MMC number and compare
// whole lines, blanks included. The fixture gives PrintLayoutsOf720 a lambda that notes the system
// name it is asked for and answers with kind_, so the dial plan forms can be driven without a
// database. Grid, hidden rows and columns and kind_ therefore have to be set before print is
// called. The later fixtures, on RangeLayoutTest and PrintTest, work on a filled sheet and on rows
// of port_info, where PortKinds does the lookup itself.
class Layouts720Test : public LayoutTextsTest {
protected:
    Layouts720Test()
    {
        // The blanks around the group text are deliberate: the line "( Tenant: 2 )" and the lookup
        // of "2" come out right only if the layout trims it.
        sheet_.groupLabel = QStringLiteral("Tenant");
        sheet_.groupText = QStringLiteral(" 2 ");
    }

    QStringList print(int mmc)
    {
        return run([this](TextLayout& layout, std::int16_t number) { PrintLayoutsOf720(layout, number, kindOf_); },
                   mmc);
    }

    // Empty unless a test sets it, which stands for a system whose kind is not known.
    std::optional<std::int16_t> kind_;
    QString askedSystem_;
    // Holds this and not a copy of kind_, so a test can change kind_ between two prints and the
    // next call sees the new value.
    KindOf kindOf_ = [this](const QString& system) {
        askedSystem_ = system;
        return kind_;
    };
};

TEST_F(Layouts720Test, NumbersWithoutALayoutPrintNothing)
{
    setLetteredRows(3, 6);
    for (const int mmc : {720, 721, 731, 738, 739})
        EXPECT_THAT(print(mmc), IsEmpty()) << mmc;
}

TEST_F(Layouts720Test, GroupSheetsPrintTheGroupThenFourItemsALine)
{
    setLetteredRows(5, 2);
    // Both cells share one field of 16 characters: item 1 is "(  1) " and then "a1 b1" with 11
    // blanks. With five rows, rows 1 to 4 fill the first line and row 5 stands alone.
    const auto item = [](int i) { return "(  " + QString::number(i) + ") " + padded(QString("a%1 b%1").arg(i), 16); };
    for (const int mmc : {722, 723})
        EXPECT_THAT(print(mmc), ElementsAre("( Tenant: 2 )", item(1) + item(2) + item(3) + item(4), item(5))) << mmc;
}

TEST_F(Layouts720Test, Mmc725PrintsRow12FirstAndNeverAsAnItem)
{
    std::vector<QStringList> rows = {{"Item", "Value"}};
    // With row 12 taken out, 12 of the 13 rows remain as items, which is exactly four lines of
    // three; row 13 moves up into the place of row 12.
    for (int row = 1; row <= 13; ++row)
        rows.push_back({QString("L%1").arg(row), QString("v%1").arg(row)});
    setGrid(rows);
    hideRow(12);   // the range selection left it out
    const auto item = [](int row) { return padded(QString("L%1").arg(row), 19) + ": " + padded(QString("v%1").arg(row), 9); };
    // Row 12 is printed although it is hidden, so it is read by its number and not met in the walk
    // over shown rows. Its value is not padded, while the value of an item fills 9 characters.
    EXPECT_THAT(print(725), ElementsAre(padded("L12", 19) + ": v12", item(1) + item(2) + item(3),
                                        item(4) + item(5) + item(6), item(7) + item(8) + item(9),
                                        item(10) + item(11) + item(13)));
}

TEST_F(Layouts720Test, Mmc726PutsThreeNamedValuesALine)
{
    setLetteredRows(4, 2);
    const auto item = [](int i) { return padded(QString("a%1").arg(i), 17) + ": " + padded(QString("b%1").arg(i), 10); };
    EXPECT_THAT(print(726), ElementsAre(item(1) + item(2) + item(3), item(4)));
}

TEST_F(Layouts720Test, RowsWithoutAFirstValueLeaveNoGapInTheCount)
{
    // Row 2 lacks just its Dig cell and has text in the others. That one empty cell drops it, so
    // rows 1 and 3 share the first line and row 4 begins the second.
    const std::vector<QStringList> rows = {
        {"No", "Dig", "Len", "Mode"}, {"1", "12", "3", "a"}, {"2", "", "4", "b"}, {"3", "34", "5", "c"}, {"4", "56", "6", "d"}};
    setGrid(rows);
    // The index counts the heading as row 0, so it is the same number as the grid row.
    const auto item730 = [&](int row) {
        return KeyPrefix(rows[row][0]) + "Dig: " + padded(rows[row][1], 13) + "Len: " + padded(rows[row][2], 7);
    };
    EXPECT_THAT(print(730), ElementsAre(item730(1) + item730(3), item730(4)));
    // 732 differs from 730 in three points: it prints column 3 in place of column 2, its Dig field
    // is 9 wide in place of 13, and the group line comes first.
    const auto item732 = [&](int row) {
        return KeyPrefix(rows[row][0]) + "Dig: " + padded(rows[row][1], 9) + "Mode: " + padded(rows[row][3], 7);
    };
    EXPECT_THAT(print(732), ElementsAre("( Tenant: 2 )", item732(1) + item732(3), item732(4)));
}

TEST_F(Layouts720Test, Mmc734PairsRowsUnderTheSecondHeadingRow)
{
    // The 2 makes two heading rows, so data begins at grid row 2. Dial and Time come from the
    // second heading row; Route of the first is not printed.
    setGrid({{"No", "Route", ""}, {"", "Dial", "Time"}, {"1", "x", "y"}, {"2", "", "5"}, {"3", "z", "7"}}, 2);
    hideCol(2);   // every column is printed
    const QString item1 = "(  1) Dial: x   Time: y   ";
    // An empty first value keeps its field here and the row keeps its place, unlike in 730 and
    // 732.
    const QString item2 = "(  2) Dial:     Time: 5   ";
    const QString item3 = "(  3) Dial: z   Time: 7   ";
    // Two blanks follow the first item of a pair even if no second one comes, so the line of an
    // odd last row ends with them.
    EXPECT_THAT(print(734), ElementsAre(item1 + "  " + item2, item3 + "  "));
}

TEST_F(Layouts720Test, Mmc735ClosesItsRightAlignedKeyWithoutABlank)
{
    std::vector<QStringList> rows = {{"No", "Key", "Val"}};
    for (int i = 1; i <= 9; ++i)
        rows.push_back({QString::number(i), QString::number(i * 11), QString("v%1").arg(i)});
    setGrid(rows);
    QString first;
    // The key is right aligned in four characters and the value follows the bracket at once: row 1
    // gives "(  11)v1  ". Eight such items fill a line, so the ninth row wraps.
    for (int i = 1; i <= 8; ++i)
        first += "(" + QString::number(i * 11).rightJustified(4) + ")" + padded(QString("v%1").arg(i), 4);
    EXPECT_THAT(print(735), ElementsAre(first, "(  99)v9  "));
}

TEST_F(Layouts720Test, Mmc727JoinsItsCellsIntoRanges)
{
    // Columns 0 and 1 make the range after From, columns 3 to 5 the one after Range, column 2 is
    // the title and column 6 stands alone. The digits rise with the columns, so a swapped column
    // would show in the line.
    setGrid({{"No", "From", "Name", "Range", "", "", "Ring"}, {"1", "2", "Lobby", "3", "4", "5", "6"}, {"7", "8", "", "9", "", "", ""}});
    hideRow(2);
    EXPECT_THAT(print(727), ElementsAre("( " + padded("Lobby", 20) + ") From: 1-2   Range: 3-4-5   Ring: 6"));
}

TEST_F(Layouts720Test, Mmc728PrintsRowsWithAValueInColumnOneOrTwo)
{
    // Row 2 has text in column 3 alone, which does not count, so it is dropped. Rows 1 and 3 fill
    // one each of columns 1 and 2, which shows that either is enough.
    setGrid({{"No", "A", "B", "C"}, {"1", "x", "", ""}, {"2", "", "", "z"}, {"3", "", "y", "w"}});
    hideCol(3);   // hidden columns are printed like shown ones
    const auto line = [](const QString& key, const QString& a, const QString& b, const QString& c) {
        return KeyPrefix(key) + "A: " + padded(a, 25) + "B: " + padded(b, 25) + "C: " + padded(c, 25);
    };
    EXPECT_THAT(print(728), ElementsAre(line("1", "x", "", ""), line("3", "", "y", "w")));
}

TEST_F(Layouts720Test, Mmc729PrintsColumnPairsAndAnOddLastColumnAlone)
{
    // The first heading row names a pair and the second names its two halves: Day covers columns 1
    // and 2, Night 3 and 4. Column 5 has no partner, so its line takes the name Eve and leaves out
    // its own second heading On.
    setGrid({{"Trunk", "Day", "", "Night", "", "Eve"}, {"", "On", "Off", "On", "Off", "On"},
             {"7", "a", "b", "c", "d", "e"}},
            2);
    EXPECT_THAT(print(729), ElementsAre("( Trunk: 7 ) ", padded("Day", 17) + ": On: " + padded("a", 10) + "Off: b",
                                        padded("Night", 17) + ": On: " + padded("c", 10) + "Off: d",
                                        padded("Eve", 17) + ": e"));
    setGrid({{"Trunk", "Day", ""}, {"", "On", "Off"}, {"7", "a", "b"}}, 2);
    EXPECT_THAT(print(729), ElementsAre("( Trunk: 7 ) ", padded("Day", 17) + ": On: " + padded("a", 10) + "Off: b"))
        << "an even count ends with a pair";
}

TEST_F(Layouts720Test, Mmc736And737PrintEveryColumnFromTheKey)
{
    setGrid({{"No", "A", "B"}, {"1", "x", "y"}, {"2", "z", ""}});
    // The hidden column is still printed, as "B: y", while the hidden row gives no line.
    hideCol(2);
    hideRow(2);
    for (const int mmc : {736, 737})
        EXPECT_THAT(print(mmc), ElementsAre("No: " + padded("1", 8) + "A: " + padded("x", 8) + "B: " + padded("y", 8)))
            << mmc;
}

// One data row for MMC 724. The fixture leaves kind_ empty, so each test sets the kind it needs.
class Layouts720DialPlanTest : public Layouts720Test {
protected:
    Layouts720DialPlanTest()
    {
        setGrid({{"No", "Kind", "Start", "End", "Type", "Ext"}, {"1", "K", "100", "199", "Stn", "2"}});
    }
};

TEST_F(Layouts720DialPlanTest, FieldsFollowTheKindOfTheSystem)
{
    struct Case {
        std::optional<std::int16_t> kind;
        QString line;
    };
    const QString key = "(   1) ";
    // Of the kinds tried, 104 alone heads column 4 with Feature, and its field is 13 wide in place
    // of 15. Its neighbour 103 and the negative -5 share the plain form, so 104 is told apart as a
    // single number and not as the start of a range. 200 has the narrow fields.
    const Case cases[] = {
        // A value that fills its field keeps a blank before the next heading.
        {200, key + "Kind:K     Start:100 End:199 Type:" + padded("Stn", 14) + "Ext:" + padded("2", 6)},
        {104, key + "Kind:" + padded("K", 7) + "Start:" + padded("100", 7) + "End:" + padded("199", 7) + "Feature: "
                  + padded("Stn", 13) + "Ext:" + padded("2", 7)},
        {103, key + "Kind:" + padded("K", 7) + "Start:" + padded("100", 7) + "End:" + padded("199", 7) + "Type:"
                  + padded("Stn", 15) + "Ext:" + padded("2", 7)},
        {-5, key + "Kind:" + padded("K", 7) + "Start:" + padded("100", 7) + "End:" + padded("199", 7) + "Type:"
                 + padded("Stn", 15) + "Ext:" + padded("2", 7)},
        // No port_info row names the system: the form of the kinds below 200.
        {std::nullopt, key + "Kind:" + padded("K", 7) + "Start:" + padded("100", 7) + "End:" + padded("199", 7)
                           + "Type:" + padded("Stn", 15) + "Ext:" + padded("2", 7)},
    };
    for (const Case& c : cases) {
        kind_ = c.kind;
        // The -1 only labels a failure of the case without a kind; the layout gets the empty
        // optional.
        EXPECT_THAT(print(724), ElementsAre("( Tenant: 2 )", c.line)) << c.kind.value_or(-1);
    }
    EXPECT_EQ(askedSystem_, "2") << "the group text is looked up trimmed";
}

TEST_F(Layouts720DialPlanTest, HiddenColumnsAndRowsAreLeftOut)
{
    kind_ = 200;
    // Columns 5 and 1 lie at the end and right after the key, so Start has to follow the key
    // directly and the line has to end with the padded Type field.
    hideCol(5);
    hideCol(1);
    EXPECT_THAT(print(724), ElementsAre("( Tenant: 2 )", "(   1) Start:100 End:199 Type:" + padded("Stn", 14)));
    hideRow(1);
    EXPECT_THAT(print(724), ElementsAre("( Tenant: 2 )"));
}

class Layouts720SheetTest : public RangeLayoutTest {};

TEST_F(Layouts720SheetTest, Mmc733PrintsAPlansSettingsAndItsShownColumnsThreeALine)
{
    printSheet(733);
    showFirstRows(1);
    // Columns from 11 on are hidden, which leaves 8, 9 and 10 as the items below the settings:
    // exactly one full line of three.
    hideCols(11, copy().Cols() - 1);
    const int row = firstRow();
    // Columns 0 and 1 go into the title, 2 to 7 are the settings numbered 1 to 6, and the items
    // start at 8. The empty column 4 is setting 3 and prints as "3(  )", so an empty setting keeps
    // its place.
    setCells(row, {{0, "4"}, {1, "7"}, {2, "3"}, {3, "12"}, {4, ""}, {5, "5"}, {6, "0"}, {7, "99"}, {8, "a"},
                   {9, "b"}, {10, "c"}});
    LabelSource headings(LabelSource::HeadingTexts, 733);
    // A label joins two heading texts that lie 26 apart: the one for column 8 is text 8, a blank
    // and text 34.
    const auto label = [&](int first) { return headings.Text(std::int16_t(first)) + " " + headings.Text(std::int16_t(first + 26)); };
    const QString settings = padded(" Settings", 18) + ": 1( 3)     2(12)     3(  )     4( 5)     5( 0)     6(99)     ";
    const QString columns = " " + padded(label(8), 17) + ": " + padded("a", 10) + padded(label(9), 17) + ": "
                            + padded("b", 10) + padded(label(10), 17) + ": " + padded("c", 10);
    const QString title = "(" + heading(0) + ": " + padded("4", 5) + label(1) + ": 7)";
    EXPECT_THAT(rebuild(), ElementsAre(title, settings, columns)) << "no line of a single blank follows";
    hideCols(9, 9);
    EXPECT_THAT(rebuild(), ElementsAre(title, settings,
                                       " " + padded(label(8), 17) + ": " + padded("a", 10) + padded(label(10), 17)
                                           + ": " + padded("c", 10)))
        << "a hidden column gives no item";
}

class Layouts720FrameTest : public PrintTest {
protected:
    // syskind is fixed at 1, the value PortKinds selects on, so the cabinet alone decides whether
    // a row is read. device is the number KindOf returns for the group. The name goes through
    // db::quote, as an apostrophe would otherwise end the SQL literal.
    void addPortRow(int cabinet, int device, const QString& group)
    {
        gdbSheetInfo->execute(QStringLiteral("INSERT INTO port_info (syskind, cabinet, slot, device, start, [end], grp_name) "
                                             "VALUES (1, %1, 255, %2, 900, 901, %3)")
                                  .arg(cabinet)
                                  .arg(device)
                                  .arg(db::quote(group)));
    }
};

TEST_F(Layouts720FrameTest, KindsComeFromTheRowsOfCabinet200On)
{
    addPortRow(200, 104, "Bob's ports");
    addPortRow(200, 230, "Annex");
    addPortRow(0, 120, "Main");
    // The rows have to be in the table by now: the constructor issues the query, as gsSql shows
    // before the first call of KindOf.
    PortKinds kinds;
    EXPECT_EQ(gsSql, "SELECT * FROM port_info WHERE (syskind = 1 and cabinet >= 200) ");
    EXPECT_EQ(kinds.KindOf("Bob's ports"), std::int16_t(104)) << "an apostrophe in the name is quoted";
    EXPECT_EQ(kinds.KindOf("Annex"), std::int16_t(230));
    EXPECT_EQ(kinds.KindOf("Main"), std::nullopt) << "cabinet 0 is not read";
    EXPECT_EQ(kinds.KindOf("Nowhere"), std::nullopt);
}

// The pages of the dial plan are the port groups of port_info, shown in the user's language.
TEST_F(Layouts720FrameTest, ThePagesOfThePlanFindTheirKindInEveryLanguage)
{
    struct Case {
        std::uint8_t language;
        QString page;
        std::optional<std::int16_t> kind;
    };
    // Kinds 200 and 209 are each looked up under two languages, so the displayed name changes
    // while the kind has to stay the same.
    const Case cases[] = {
        {0, "Conference Rooms", 200},
        {0, "Named Ports", 209},
        {1, "회의실", 200},
        {10, "Именованные порты", 209},
        {0, "Card Slots", std::nullopt},   // cabinet 0
    };
    for (const Case& c : cases) {
        // The language is set before a new PortKinds is built for each case, so nothing read under
        // the language before carries over.
        gnLanguage = c.language;
        PortKinds kinds;
        EXPECT_EQ(kinds.KindOf(c.page), c.kind) << c.page.toStdString();
    }
    // The language is a global that outlives the test. A failed EXPECT does not end the function,
    // so this line is reached after a mismatch too.
    gnLanguage = 0;
}

TEST_F(Layouts720FrameTest, NoRowsOfCabinet200OnGiveNoKind)
{
    // Removes every row the query of PortKinds could select, so even an empty name must not match.
    gdbSheetInfo->execute("DELETE * FROM port_info WHERE cabinet >= 200");
    PortKinds kinds;
    EXPECT_EQ(kinds.KindOf(""), std::nullopt);
}

TEST_F(Layouts720FrameTest, NumbersWithoutALayoutHoldOnlyThePageFrame)
{
    open(104);
    PrintedSheet sheet = shownSheet();
    for (const int mmc : {720, 721, 731, 738, 739}) {
        sheet.mmc = std::int16_t(mmc);
        // Cleared for each number, so that the query found below was issued by this print. The
        // lookup of the kinds runs even for a number that has no layout.
        gsSql.clear();
        print(sheet);
        EXPECT_EQ(gsSql, "SELECT * FROM port_info WHERE (syskind = 1 and cabinet >= 200) ") << mmc;
        EXPECT_THAT(paragraphs(), IsEmpty()) << mmc;
        EXPECT_EQ(window_->vpPrint->PageCount(), 1) << mmc;
    }
}

} // namespace
