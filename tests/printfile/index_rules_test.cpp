// The sheets whose tenant and group combinations the driver fills by rules of their own, on
// layout rows and recording fill procedures of the test: 606, 512, 816, 847 (the first fill
// stands), 709 (its pages are three sheets), 853 (groups by code) and the card list of 806.

#include "print_fixture.h"

#include "grid/grid_model.h"
#include "print/file_print.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetdef/sheet_host.h"
#include "shellstate/shell_globals.h"

#include <QDir>

#include <algorithm>
#include <tuple>

namespace {

using ::testing::ElementsAre;

// Gives a sheet a layout row of the test's own and lets the recording procedure fill it, so a test
// can compare the fills asked for with the sections printed. The first digit of the selectors
// stands for tenants and the second for groups: "10" has tenants only, "01" groups only.
class IndexRuleTest : public PrintFileTest {
protected:
    void recordedSheet(int mmc, const QString& selectors)
    {
        LayoutRow layout;
        layout.selectors = selectors;
        setLayout(mmc, layout);
        // Registration is by range and not by sheet, which is why the test of 709 also sees the
        // fills of 7091 and 7092.
        useRecordingFill(SheetRangeOf(std::int16_t(mmc)));
    }
};

TEST_F(IndexRuleTest, SheetsWhoseFirstFillStandsAreNeverFilledAgain)
{
    struct Case {
        int mmc;
        QString selectors;
        int combinations;
    };
    const Case cases[] = {
        {606, "11", 2},    // once per tenant: its 51 groups are not walked
        {512, "11", 12},   // 2 tenants x groups 1-6
        {816, "11", 4},    // 2 tenants x No, Yes
        {847, "10", 2},
    };
    for (const Case& c : cases) {
        recordedSheet(c.mmc, c.selectors);
        // The recording names its fills by their count, so each case needs an empty record for its
        // first one to be "fill1".
        clearFills();
        const QStringList printed = printedFills(printRun({{std::int16_t(c.mmc), QStringLiteral("%1 : Sheet").arg(c.mmc)}}));
        // Each combination gets its section, but with the contents of the single fill. For 512
        // that is 2 x 6 = 12 copies of "fill1 t0 g0" against one recorded call.
        EXPECT_EQ(printed, QStringList(c.combinations, QStringLiteral("fill1 t0 g0"))) << c.mmc;
        EXPECT_THAT(fills(), ElementsAre(FillCall{std::int16_t(c.mmc), 0, 0})) << c.mmc;
    }
}

TEST_F(IndexRuleTest, ThePagesOf709FillTheirOwnSheets)
{
    recordedSheet(709, "11");
    const QStringList printed = printedFills(printRun({{709, "709 : Access Codes"}}));
    // The second index is the page, and it also selects the sheet: 0 is 709, 1 is 7091 and 2 is
    // 7092. The pages of one tenant are finished before the next tenant begins.
    EXPECT_THAT(fills(), ElementsAre(FillCall{709, 0, 0}, FillCall{7091, 0, 1}, FillCall{7092, 0, 2},
                                     FillCall{709, 1, 0}, FillCall{7091, 1, 1}, FillCall{7092, 1, 2}));
    EXPECT_THAT(printed, ElementsAre("fill1 t0 g0", "fill2 t0 g1", "fill3 t0 g2", "fill4 t1 g0", "fill5 t1 g1",
                                     "fill6 t1 g2"));
}

TEST_F(IndexRuleTest, AGroupOf853IsFilledByItsCodeAndAnUnknownTextByTheNoCodeValue)
{
    recordedSheet(853, "01");
    // The list shows texts trimmed; the stored "  Night" is then no text of a code.
    setTexts("item_select", 853, {{0, "Day"}, {1, "  Night"}, {4, "Holiday"}});
    printRun({{853, "853 : Time Tables"}});
    // The first call is the opening fill, made before the groups are walked. Then "Day" gives code
    // 0, "Night" matches no stored text and gives kNoPort, and "Holiday" gives its code 4 and not
    // its position 2.
    EXPECT_THAT(fills(), ElementsAre(FillCall{853, 0, 0}, FillCall{853, 0, 0}, FillCall{853, 0, kNoPort},
                                     FillCall{853, 0, 4}));
}

// ---- the card list of MMC 806 -------------------------------------------------------------------

constexpr std::uint8_t kSlt = 15;
// These device codes appear in the printed list as "SLT" for 15, "Digital Keyset" for 20 and
// "External Paging" for 12.
constexpr std::uint8_t kKeyset = 20;
constexpr std::uint8_t kPaging = 12;

// Cards of the rows 1 to 11 (slots 0 to 10), and the devices of the slot table's ports.
void FillCardList(std::int16_t, std::int16_t, std::int16_t)
{
    grid::GridModel& cards = gobjSheetHost->grdForm();
    const QString names[] = {"MCP", LoadTitleString(kTextNoCard), "8SLI", "NoSuchCard", "O'Card", "", "", "", "", "Big32",
                             "MCP"};
    // Row r describes slot r - 1, so the "8SLI" of row 3 goes with gaSlots[2] and the "Big32" of
    // row 10 with gaSlots[9].
    for (int row = 1; row <= 11; ++row)
        cards.setTextMatrix(row, 1, names[row - 1]);
    // 255 marks a port without a device, which prints with an empty name. The table is global, so
    // it is cleared before the slots in use are set.
    for (TSlotInfo& slot : gaSlots)
        slot.PortDevice.fill(255);
    gaSlots[0].PortDevice.fill(kSlt);
    std::fill_n(gaSlots[2].PortDevice.begin(), 8, kKeyset);
    gaSlots[4].PortDevice[0] = kPaging;
    gaSlots[9].PortDevice.fill(kSlt);
}

class CardListTest : public IndexRuleTest {
protected:
    // Registers FillCardList after the base SetUp, which sets up the registrations for each test.
    // The 12 rows are one heading and the 11 cards. "O'Card" has an apostrophe, which a quoted
    // lookup by name must cope with, and "Big32" has more ports than a slot of the table holds.
    void SetUp() override
    {
        IndexRuleTest::SetUp();
        LayoutRow layout;
        layout.selectors = "01";
        layout.rows = 12;
        setLayout(806, layout);
        setTexts("mmc_text", 806, {{0, "Slot"}, {1, "Card"}, {301, "Cabinet"}});
        RegisterSheetProcedures(SheetRange::Mmc800, FillCardList, nullptr);
        for (const auto& [id, name, ports] : {std::tuple{200, "O'Card", 2}, std::tuple{201, "Big32", 32}})
            addRow(*gdbSheetInfo, "card_define",
                   {{"card_id", id}, {"name", name}, {"port", ports}, {"device", kSlt}, {"country", allCountries()},
                    {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}, {"position", 1}});
    }

    // The lines that follow a line, up to the next card heading.
    static QStringList portListAfter(const QStringList& lines, const QString& heading)
    {
        QStringList list;
        // A missing heading gives indexOf -1, so i starts at 0 and the test i > 0 ends the loop at
        // once with an empty list.
        for (qsizetype i = lines.indexOf(heading) + 1; i > 0 && i < lines.size() && !lines[i].startsWith(" ("); ++i)
            list << lines[i];
        return list;
    }
};

TEST_F(CardListTest, EachCardRowWritesItsHeadingAndThePortsOfItsSlot)
{
    const QStringList lines = linesOf(printRun({{806, "806 : Card Slot Assignment"}}));
    QStringList headings;
    for (const QString& line : lines)
        if (line.startsWith(" ("))
            headings << line;
    EXPECT_THAT(headings, ElementsAre(" (Cabinet 1-Slot 1: MCP)", " (Cabinet 1-Slot 3: 8SLI)",
                                      " (Cabinet 1-Slot 5: O'Card)", " (Cabinet 1-Slot 10: Big32)"))
        << "no card, an unknown card and a row beyond slot 9 write nothing";
    // The 14 lines are a blank one, the title, the column headings and 11 card rows. The slot
    // column is never filled, so a card name follows six blanks: four for "Slot" and two between
    // the columns.
    ASSERT_GE(lines.size(), 14);
    EXPECT_THAT(lines.mid(0, 14), ElementsAre("", "[806 : Card Slot Assignment]", "Slot  Card", "      MCP",
                                              "      " + LoadTitleString(kTextNoCard), "      8SLI",
                                              "      NoSuchCard", "      O'Card", "", "", "", "", "      Big32",
                                              "      MCP"));

    // The port list: the hidden port numbers left out, the index padded to its widest text.
    const int width = int(std::max<qsizetype>(LoadTitleString(8382).size(), 2)) + 2;
    const auto portLine = [width](const QString& index, const QString& device) {
        QString line = QStringLiteral("    ") + index.leftJustified(width) + device;
        // Trailing blanks are not printed, so a port without a device ends right after its number.
        while (line.endsWith(u' '))
            line.chop(1);
        return line;
    };
    const auto portOf = [&portLine](int index, const QString& device) { return portLine(QString::number(index), device); };
    const QString header = portLine(LoadTitleString(8382), LoadTitleString(8180));
    QStringList keysets = {header};
    for (int i = 1; i <= 8; ++i)
        keysets << portOf(i, "Digital Keyset");
    EXPECT_EQ(portListAfter(lines, " (Cabinet 1-Slot 3: 8SLI)"), keysets) << "the ports of slot 2";
    EXPECT_THAT(portListAfter(lines, " (Cabinet 1-Slot 5: O'Card)"),
                ElementsAre(header, portOf(1, "External Paging"), portOf(2, "")));
    const QStringList big = portListAfter(lines, " (Cabinet 1-Slot 10: Big32)");
    // The heading and 32 ports make 33 lines, so big[n] is port n.
    ASSERT_EQ(big.size(), 33);
    EXPECT_EQ(big[30], portOf(30, "SLT"));
    EXPECT_EQ(big[31], portOf(31, "")) << "the slot table holds 30 ports";
    EXPECT_EQ(big[32], portOf(32, ""));
}

TEST_F(CardListTest, ThePortListOfRow3NumbersThePortsOfSlot2)
{
    QDir().mkpath(pathOf("out"));
    // The steps are written out because printRun() closes the print at its end, while
    // FillCardPortList() needs the sheet of 806 that PrintMmcToFile() leaves open.
    OpenFilePrint(*gdbWork, *gdbSheetInfo, gnLanguage, outputPath());
    PrintMmcToFile(806, "806 : Card Slot Assignment");
    ASSERT_TRUE(FillCardPortList(3, 1));
    grid::GridModel& ports = gobjOffscreenSheet->grdToll();
    // Column 0 holds the port numbers that the printed list leaves out. Column 1 counts within the
    // card, so port 22 has index 1.
    EXPECT_EQ(columnTexts(ports, 0, 1), QStringList({"22", "23", "24", "25", "26", "27", "28", "29"}));
    EXPECT_EQ(columnTexts(ports, 1, 1), QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));

    EXPECT_FALSE(FillCardPortList(2, 1)) << "no card";
    // A refused card must also empty the grid, or the eight ports of row 3 would still stand
    // there.
    EXPECT_EQ(ports.Rows(), ports.FixedRows());
    EXPECT_FALSE(FillCardPortList(4, 1)) << "a card without a definition";
    EXPECT_EQ(ports.Rows(), ports.FixedRows());
    CloseFilePrint();
}

TEST_F(CardListTest, ThePortListNamesTheDevicesInTheLanguageShown)
{
    // The language is a global, so it is put back at the end for the tests that follow.
    const std::uint8_t language = gnLanguage;
    gnLanguage = 10;
    QDir().mkpath(pathOf("out"));
    OpenFilePrint(*gdbWork, *gdbSheetInfo, gnLanguage, outputPath());
    PrintMmcToFile(806, "806 : Card Slot Assignment");
    EXPECT_TRUE(FillCardPortList(3, 1));
    EXPECT_EQ(columnTexts(gobjOffscreenSheet->grdToll(), 2, 1), QStringList(8, "Цифровой сист. тел."));
    CloseFilePrint();
    gnLanguage = language;
}

} // namespace
