// The layouts of MMC 830-849 and 8411 on grids shaped as their sheets: the widths and
// separators of the line layouts, the rows and columns each one walks (shown, hidden by the
// range selection, or hidden flags), the items a line and what the last line holds.

#include "layout_grid.h"
#include "range_layout_test.h"

#include "print/label_source.h"
#include "print/layouts.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A test fills grid_ through the helpers, sets sheet_ where the group matters, and then calls
// print(), which hands PrintLayoutsOf830 to run() and gets the printed paragraphs back. The grid
// keeps its state between calls, so rows and columns hidden for one expectation stay hidden for
// the next until setGrid builds a new one.
class Layouts830Test : public LayoutGridTest {
protected:
    Layouts830Test()
    {
        // The blanks around label and text show which layouts trim them: 833 prints "( Card : 3 )"
        // with both trimmed, 845 prints "( Card  : 3 )" with the label's blank kept, and 835 keeps
        // them all.
        sheet_.groupLabel = QStringLiteral("Card ");
        sheet_.groupText = QStringLiteral(" 3 ");
    }

    QStringList print(int mmc) { return run(PrintLayoutsOf830, mmc); }
};

TEST_F(Layouts830Test, NumbersWithoutALayoutPrintNothing)
{
    // The grid has filled rows, so an empty result comes from the number and not from a lack of
    // data.
    setLetteredRows(3, 4);
    for (const int mmc : {839, 843, 847})
        EXPECT_THAT(print(mmc), IsEmpty()) << mmc;
}

TEST_F(Layouts830Test, LineLayoutsPrintEveryShownRowOnALineOfItsOwn)
{
    // Port has an empty second cell, to show that the separator is still printed: ": " at the end
    // of a line, and the underscore of "Port_" in 841 and 8411, which join the first two columns
    // into one label.
    setGrid({{"Item", "Value", "Third"}, {"Mode", "On", "x"}, {"Gone", "Off", "y"}, {"Port", "", "z"}});
    hideRow(2);
    struct Case {
        int mmc;
        QStringList lines;
    };
    // The number given to padded() is the label width before the colon. In 835 the two leading
    // blanks count towards its 23 characters, so its colon stands where that of 834 does.
    const Case cases[] = {
        {830, {padded("Mode", 20) + ": On", padded("Port", 20) + ": "}},
        {834, {padded("Mode", 23) + ": On", padded("Port", 23) + ": "}},
        {836, {padded("Mode", 26) + ": On", padded("Port", 26) + ": "}},
        {837, {padded("Mode", 30) + ": On", padded("Port", 30) + ": "}},
        // The group line stands as the sheet shows it, blanks and all.
        {835, {"Card :  3 ", padded("  Mode", 23) + ": On", padded("  Port", 23) + ": "}},
        {841, {padded("Mode_On", 46) + ": x", padded("Port_", 46) + ": z"}},
        {8411, {padded("Mode_On", 46) + ": x", padded("Port_", 46) + ": z"}},
        // Column 1 is not printed.
        {845, {"( Card  : 3 )", padded("Mode", 30) + ": x", padded("Port", 30) + ": z"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(print(c.mmc), c.lines) << c.mmc;
}

TEST_F(Layouts830Test, HiddenFlagsLeaveOutRowsOnlyOnTheSheetsOfOneLabelWidth)
{
    setGrid({{"Item", "Value"}, {"Mode", "On"}, {"Flagged", "Off"}});
    // A hidden flag and a zero height are separate states. 834, 836 and 837 leave this row out
    // because of its flag, while 830 still prints it.
    grid_.setRowHidden(2, true);   // its height stays as it was
    // The second number counts characters from 1: a label of 23 puts the colon at index 23, which
    // is character 24.
    for (const auto& [mmc, colon] : {std::pair{834, 24}, std::pair{836, 27}, std::pair{837, 31}}) {
        const QStringList lines = print(mmc);
        // The assertion stops the test unless there is exactly one line, so lines[0] below exists.
        ASSERT_THAT(lines, ElementsAre(::testing::_)) << mmc;
        EXPECT_EQ(lines[0].indexOf(':') + 1, colon) << mmc << " has its colon at character " << colon;
    }
    EXPECT_THAT(print(830), ElementsAre(padded("Mode", 20) + ": On", padded("Flagged", 20) + ": Off"));
}

TEST_F(Layouts830Test, Mmc833PrintsAnAddressOnlyWhenAllFourPartsAreThere)
{
    // Columns A to D are the four parts. Rows 2 and 3 lack some or all of them, yet keep their key
    // and 20 blanks, so they still take a place: the line is full after key 3, and key 4 starts
    // the next.
    setGrid({{"No", "A", "B", "C", "D"},
             {"1", "192", "168", "0", "10"},
             {"2", "10", "0", "0", ""},
             {"3", "", "", "", ""},
             {"4", "1", "2", "3", "4"},
             {"5", "9", "9", "9", "9"}});
    hideRow(5);
    EXPECT_THAT(print(833), ElementsAre("( Card : 3 )",
                                        "( 1) " + padded("192.168.0.10", 20) + "( 2) " + Space(20) + "( 3) " + Space(20),
                                        "( 4) " + padded("1.2.3.4", 20)));
}

TEST_F(Layouts830Test, Mmc838LeadsKeysBelowTenWithAZero)
{
    // The zero depends on the numeric value but goes in front of the cell's text as it stands. So
    // "5" becomes "05", "05" is also below ten and becomes "005", and an empty key counts as 0 and
    // leaves a lone "0".
    setGrid({{"No", "Value"}, {"5", "a"}, {"12", "b"}, {"05", "c"}, {"", "d"}});
    EXPECT_THAT(print(838), ElementsAre(padded("05: a", 25) + padded("12: b", 25) + padded("005: c", 25),
                                        padded("0: d", 25)));
}

TEST_F(Layouts830Test, Mmc844EndsItsLastLineWithALineBreak)
{
    // Three items fill a line, so the fourth row makes a last line that is not full. The line
    // break is part of that paragraph's text; with row 4 hidden, the third item completes the line
    // and no break is added.
    setLetteredRows(4, 2);
    const auto item = [](int i) { return KeyPrefix(QString("a%1").arg(i)) + padded(QString("b%1").arg(i), 20); };
    EXPECT_THAT(print(844), ElementsAre(item(1) + item(2) + item(3), item(4) + "\r\n"));
    hideRow(4);
    EXPECT_THAT(print(844), ElementsAre(item(1) + item(2) + item(3))) << "nothing is left for the last line";
}

TEST_F(Layouts830Test, Mmc840And846PutTwoShownColumnsALine)
{
    // The key in brackets comes from column 1, which is also printed as an item of its own. Later
    // lines are indented by 7 blanks, the length of "( 201) ".
    setGrid({{"No", "Station", "Name", "Hidden", "Mode", "Ring"}, {"1", "201", "Desk", "x", "On", "3"}});
    // A hidden column takes no place on the line, so Mode and Ring move up to share the second
    // one.
    hideCol(3);
    const auto item = [](const QString& heading, const QString& value) {
        return padded(heading, 14) + ": " + padded(value, 25);
    };
    const QString first = "( 201) " + item("Station", "201") + item("Name", "Desk");
    for (const int mmc : {840, 846})
        EXPECT_THAT(print(mmc), ElementsAre(first, Space(7) + item("Mode", "On") + item("Ring", "3"))) << mmc;
    // The hidden columns add up from here: first four data columns are shown, then three, two and
    // none, which covers a full last line, a half-filled one and an empty row.
    hideCol(5);
    EXPECT_THAT(print(840), ElementsAre(first, Space(7) + item("Mode", "On"))) << "three shown data columns";
    hideCol(4);
    EXPECT_THAT(print(840), ElementsAre(first)) << "a full last line leaves nothing after it";
    // With the last two columns gone the row itself is still shown, yet even its key is left out.
    for (const int col : {1, 2})
        hideCol(col);
    EXPECT_THAT(print(840), IsEmpty()) << "a row without shown columns prints nothing";
}

TEST_F(Layouts830Test, Mmc832PrintsEveryColumnFourALine)
{
    // Five data columns are one more than a line holds, so E goes to a second line under 6 blanks,
    // the length of "(  1) ".
    setLetteredRows(2, 5);
    hideCol(2);   // hidden columns are printed too
    hideRow(2);
    const auto item = [](const QString& heading, const QString& value) {
        return padded(heading, 7) + ": " + padded(value, 12);
    };
    EXPECT_THAT(print(832), ElementsAre("( Card : 3 )",
                                        "(  1) " + item("A", "a1") + item("B", "b1") + item("C", "c1") + item("D", "d1"),
                                        Space(6) + item("E", "e1")));
    // This differs from 842, which prints its key line even when no data column follows.
    setGrid({{"No"}, {"1"}});
    EXPECT_THAT(print(832), ElementsAre("( Card : 3 )")) << "no data column: the key is not printed alone";
}

TEST_F(Layouts830Test, Mmc842PutsTheKeyOnALineOfItsOwn)
{
    setGrid({{"No", "Station", "Name", "Mode"}, {"1", "201", "Desk", "On"}});
    hideCol(3);   // hidden columns are printed too
    const auto item = [](const QString& heading, const QString& value) {
        // The inner width sets the colon and the outer one the whole item, so heading, separator
        // and value share 40 characters, and a longer value uses up the blanks behind it.
        return padded(padded(heading, 13) + ": " + value, 40);
    };
    EXPECT_THAT(print(842), ElementsAre("( 201) ", Space(6) + item("Station", "201") + item("Name", "Desk"),
                                        Space(6) + item("Mode", "On")));
    // The last argument fixes both columns, which leaves none to print as data; the key is still
    // read from column 1.
    setGrid({{"No", "Station"}, {"1", "201"}}, 1, 2);
    EXPECT_THAT(print(842), ElementsAre("( 201) ")) << "no data column";
}

TEST_F(Layouts830Test, Mmc848OnTheSecondGroupPutsFourItemsALine)
{
    setLetteredRows(6, 3);
    // On group 1 the layout takes one value per row, from the third lettered column; the a and b
    // cells are not printed. Six rows give one full line of four and a last line of two.
    sheet_.groupIndex = 1;
    const auto item = [](int i) { return "(  " + QString::number(i) + ") " + padded(QString("c%1").arg(i), 16); };
    EXPECT_THAT(print(848), ElementsAre("( Card : 3 )", item(1) + item(2) + item(3) + item(4), item(5) + item(6)));
}

// The later columns are not padded, but a blank keeps each apart from the next.
TEST_F(Layouts830Test, Mmc848OnOtherGroupsPadsOnlyTheFirstColumn)
{
    setLetteredRows(2, 4);
    hideCol(3);
    hideRow(1);
    // Group 1 alone has a form of its own here: 0, 2 and even the negative index print the same
    // line. Column C and row 1 are hidden and leave no gap.
    for (const int group : {0, 2, -1}) {
        sheet_.groupIndex = group;
        EXPECT_THAT(print(848), ElementsAre("( Card : 3 )", "(  2) A: " + padded("a2", 8) + "B: b2 D: d2 ")) << group;
    }
}

TEST_F(Layouts830Test, Mmc831ListsTheColumnsFromTheThirdUnderAKeyLine)
{
    // The two leading columns make up the key line and the rest get a line apiece. The blank
    // before the heading counts towards the 13 characters of the label.
    setGrid({{"Port", "Station", "Name", "Mode", "Ring"}, {"1", "201", "Desk", "On", "3"}, {"2", "202", "", "", ""}}, 1, 1);
    hideCol(3);
    hideRow(2);
    EXPECT_THAT(print(831), ElementsAre("(Port: 1     Station: 201)", padded(" Name", 13) + ": Desk",
                                        padded(" Ring", 13) + ": 3"));
    // The new grid shows row 2 again, so both key lines appear, with nothing beneath them when
    // there is no third column.
    setGrid({{"Port", "Station"}, {"1", "201"}, {"2", "202"}}, 1, 1);
    EXPECT_THAT(print(831), ElementsAre("(Port: 1     Station: 201)", "(Port: 2     Station: 202)"));
}

// 849 labels its columns by the heading texts of the MMC: the recordset of the print run.
class Layouts830LabelTest : public PrintTest {
protected:
    // A heading text of MMC 849, with the masks of one that is there.
    void addLabel(int textId, const QString& text)
    {
        // The new row copies its other fields from the text with id 0 of this MMC. If that text
        // were not there, the SELECT would find nothing and no row would be added, without an
        // error.
        gdbSheetInfo->execute(QStringLiteral("INSERT INTO mmc_text (mmc_no, text_id, country, System, Version, english) "
                                             "SELECT mmc_no, %1, country, System, Version, %2 FROM mmc_text "
                                             "WHERE mmc_no = 849 AND text_id = 0")
                                  .arg(textId)
                                  .arg(db::quote(text)));
    }

    QStringList print849()
    {
        // The steps are done by hand here because the labels must exist while the layout runs.
        // They are held in a named object that lives until the function returns; an unnamed one
        // would be destroyed before PrintLayoutsOf830 is called.
        control_.StartDoc();
        layout_.Begin();
        const HeadingLabels labels(layout_, 849);
        PrintLayoutsOf830(layout_, 849);
        return control_.paragraphs();
    }

    grid::GridModel grid_;
    PrintedSheet sheet_;
    printdoc::PrintControl control_;
    // This is built from the three fields above and must stay below them, since members are
    // constructed in the order of their declaration.
    TextLayout layout_{grid_, sheet_, control_};
};

TEST_F(Layouts830LabelTest, Mmc849PrintsEveryRowAndColumnLabelledByPosition)
{
    // A label joins two texts picked by column position: ids 4 and 5 for column 2, 6 and 7 for
    // column 3, 8 and 9 for column 4. Id 8 is left out on purpose, so the label of column 4 has
    // just its second half.
    const std::pair<int, QString> labels[] = {{4, "WLAN"}, {5, "switch"}, {6, "Use"}, {7, "profile"}, {9, "note"}};
    for (const auto& [id, text] : labels)
        addLabel(id, text);
    grid_.setRows(3);
    grid_.setCols(5);
    grid_.setFixedRows(1);
    grid_.setFixedCols(2);
    const QStringList cells[] = {{"Port", "Station", "WLAN", "Profile", "Note"}, {"0", "201", "On", "1", "x"},
                                 {"1", "202", "Off", "", "y"}};
    for (int row = 0; row < 3; ++row) {
        grid_.setRowHeight(row, 300);
        for (int col = 0; col < 5; ++col)
            grid_.setTextMatrix(row, col, cells[row][col]);
    }
    for (int col = 0; col < 5; ++col)
        grid_.setColWidth(col, 1000);
    grid_.setColWidth(3, 0);    // still printed, under the labels of its position
    grid_.setRowHeight(2, 0);   // so is the row
    const auto item = [](const QString& label, const QString& value) {
        return padded(label, 18) + ": " + padded(value, 18);
    };
    const auto cut = [](QString line) {   // a line broken before the page's end loses its blanks
        while (line.endsWith(u' '))
            line.chop(1);
        return line;
    };
    // Three items are wider than the page: the third goes under the indent, from its first letter.
    const auto third = [](const QString& value) { return kIndent + padded("note", 17) + ": " + padded(value, 18); };
    EXPECT_THAT(print849(), ElementsAre(cut("( 201) " + item("WLAN switch", "On") + item("Use profile", "1")), third("x"),
                                        cut("( 202) " + item("WLAN switch", "Off") + item("Use profile", "")), third("y")))
        << "a text the MMC lacks leaves its half of the label empty";
}

class Layouts830FrameTest : public RangeLayoutTest {};

TEST_F(Layouts830FrameTest, NumbersWithoutALayoutHoldOnlyThePageFrameAfterOpeningTheirTexts)
{
    // Any opened sheet will do, since the loop replaces its number before printing.
    open(104);
    PrintedSheet sheet = shownSheet();
    for (const int mmc : {839, 843, 847}) {
        sheet.mmc = std::int16_t(mmc);
        // Clearing the statement first proves that the one read afterwards was set by this print
        // and not by the one before.
        gsSql.clear();
        print(sheet);
        EXPECT_EQ(gsSql, QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no =%1").arg(mmc));
        EXPECT_THAT(paragraphs(), IsEmpty()) << mmc;
        EXPECT_EQ(window_->vpPrint->PageCount(), 1) << mmc;
    }
}

TEST_F(Layouts830FrameTest, TheSheetOf830PrintsItsShownRows)
{
    printSheet(830);
    // The rows are narrowed after the first print, so it takes rebuild() to lay out the document
    // again from what is now shown.
    showFirstRows(2);
    // The expected lines are read from the grid's own cells, so the test checks their form and
    // order without depending on what the sheet contains.
    const int row = firstRow();
    EXPECT_THAT(rebuild(), ElementsAre(padded(cell(row, 0), 20) + ": " + cell(row, 1),
                                       padded(cell(row + 1, 0), 20) + ": " + cell(row + 1, 1)));
}

} // namespace
