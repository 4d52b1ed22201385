// The card sheet of MMC 806 over the slot table: what it shows off-line and on-line, what a save
// writes into tables 806, 8061 and 724 when a card is changed through the editing rules or a
// second card is adopted, and what a save keeps: other cabinets, fields no cell writes, station
// numbers entered after a card change, the adopted card. Each open shows the file as it stands
// then, whatever changed it since the last one.

#include "../mmc500/edited_sheets.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/sheetdef_globals.h"
#include "shellstate/shell_globals.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Takes the card sheet from stored records through the card grid and gaSlots back to the file,
// where a save writes the slots and the devices and station numbers of their ports. Whether
// numbers are emptied depends on the slot's card differing from its StoredCardId, which a fill or
// a successful save brings up to date, so several tests check that field between saves. gbOnLine
// must be set before the sheet is opened, as openCards does. The helpers build expected rows in
// port order, like the queries.
constexpr int kCardSheet = 806;
constexpr int kSlt = 15;
constexpr int kDigitalKeyset = 20;
constexpr int kNoDevice = 255;
// From here on the values are card ids, not devices: a 16SLI gives its ports the device kSlt, an
// 8DLI gives them kDigitalKeyset.
constexpr int k16Sli = 19;
constexpr int k16Dli = 28;
constexpr int k8Dli = 23;
constexpr int kAxio3 = 45;

// Ports 20 to 49 (slots 1 to 4) with station numbers 200 + port for both tenants.
std::vector<PlanRow> SlotPlan()
{
    // Each number follows from its port, such as 232 and 532 on port 32, so a lost or moved number
    // shows in a comparison.
    std::vector<PlanRow> plan;
    for (int port = 20; port <= 49; ++port)
        plan.push_back({port, kDigitalKeyset, QString::number(200 + port), QString::number(500 + port)});
    return plan;
}

// {port, device} of each port of a run, as the query of PortDevices lists them.
std::vector<Texts> DevicesOf(int first, int last, int device)
{
    std::vector<Texts> rows;
    for (int port = first; port <= last; ++port)
        rows.push_back({QString::number(port), QString::number(device)});
    return rows;
}

// Nothing is sorted here, so runs have to be joined in ascending port order to match the ORDER BY
// of the queries.
std::vector<Texts> Join(std::vector<Texts> a, const std::vector<Texts>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// {port, tenant 1 number, tenant 2 number}; empty numbers where the card changed.
std::vector<Texts> NumbersOf(int first, int last, bool emptied)
{
    // Emptied numbers are expected as empty texts, not as the ~ that records gives for a Null.
    std::vector<Texts> rows;
    for (int port = first; port <= last; ++port) {
        if (emptied)
            rows.push_back({QString::number(port), "", ""});
        else
            rows.push_back({QString::number(port), QString::number(200 + port), QString::number(500 + port)});
    }
    return rows;
}

QString PortDevices(const QString& table, int first, int last)
{
    const QString device = table == "8061" ? "device_id" : "device";
    // The first arg call fills %1 and %2 together, and each later one fills the lowest marker
    // left, so first must come before last.
    return QStringLiteral("SELECT port_no, %1 FROM %2 WHERE port_no >= %3 AND port_no <= %4 ORDER BY port_no")
        .arg(device, table)
        .arg(first)
        .arg(last);
}

QString PortNumbers(int first, int last)
{
    return QStringLiteral("SELECT port_no, tenant1_no, tenant2_no FROM 724 WHERE port_no >= %1 AND port_no <= %2 "
                          "ORDER BY port_no")
        .arg(first)
        .arg(last);
}

// Slots are stored from 0: the grid's Slot 4, in row 4, is slot_no 3. The fields come back as
// cabinet, slot, card, choice, spare4, spare5 and second card, the order of the expected rows.
QString SlotRecord(int slot)
{
    return "SELECT * FROM 806 WHERE cabinet_no = 0 AND slot_no = " + QString::number(slot);
}

class CardSheetTest : public EditedSheetsTest {
protected:
    void SetUp() override
    {
        EditedSheetsTest::SetUp();
        setPlan(SlotPlan());
    }

    void openCards(bool onLine)
    {
        gbOnLine = onLine ? -1 : 0;
        openSheet(kCardSheet);
    }

    grid::GridModel& ports() { return window().grdToll(); }
};

struct CardCase {
    const char* what;
    bool onLine;
    std::vector<StoredRecord> stored;
    std::vector<std::pair<int, Texts>> shown;   // grid row, its texts
    std::vector<CellEdit> edits;
    std::vector<std::pair<QString, std::vector<Texts>>> saved;   // query, its records
};

// googletest finds this function through the namespace of CardCase and prints the title of a
// failed case instead of its raw bytes.
void PrintTo(const CardCase& c, std::ostream* out)
{
    *out << c.what;
}

class CardRoundTripTest : public CardSheetTest, public ::testing::WithParamInterface<CardCase> {};

// In the first case card 28 in slot 3 becomes 19: ports 32 to 47 get device 15 and lose their
// numbers, while their neighbours keep theirs. In the second, Replace makes the second card 23 the
// slot's card and stores choice 1. Its 8 ports are 22 to 29, so 30 and 31 have no device, yet the
// numbers stay, because adopting a card does not count as a card change. Off-line, a stored choice
// of 1 goes back to 0.
const CardCase kCardCases[] = {
    {"a new card on slot 3 gives its ports the card's devices and empties their numbers", false,
     {{"806", {{"cabinet_no", 0}, {"slot_no", 3}, {"card_id", k16Dli}}}},
     {{1, {"Slot 1", "MCP", "", "Keep"}}, {4, {"Slot 4", "16DLI", "", "Keep"}}, {5, {"Slot 5", "", "", "Keep"}}},
     {{4, 1, "16SLI"}},
     {{SlotRecord(3), {{"0", "3", "19", "0", "~", "~", "255"}}},
      {PortDevices("8061", 30, 49), Join(Join(DevicesOf(30, 31, kNoDevice), DevicesOf(32, 47, kSlt)), DevicesOf(48, 49, kNoDevice))},
      {PortDevices("724", 31, 48), Join(Join(DevicesOf(31, 31, kNoDevice), DevicesOf(32, 47, kSlt)), DevicesOf(48, 48, kNoDevice))},
      {PortNumbers(30, 49), Join(Join(NumbersOf(30, 31, false), NumbersOf(32, 47, true)), NumbersOf(48, 49, false))}}},

    {"on-line the second card shows; Replace on slot 2 adopts its 8 ports and keeps the numbers", true,
     {{"806", {{"cabinet_no", 0}, {"slot_no", 2}, {"card_id", kAxio3}, {"card2_id", k8Dli}}},
      {"806", {{"cabinet_no", 0}, {"slot_no", 4}, {"card_id", k16Dli}, {"card2_id", 255}}}},
     {{3, {"Slot 3", "AXIO3", "8DLI", "Keep"}}, {5, {"Slot 5", "16DLI", "", "Keep"}}},
     {{3, 3, "Replace"}},
     {{SlotRecord(2), {{"0", "2", "23", "1", "~", "~", "23"}}},
      {PortDevices("8061", 22, 31), Join(DevicesOf(22, 29, kDigitalKeyset), DevicesOf(30, 31, kNoDevice))},
      {PortDevices("724", 22, 31), Join(DevicesOf(22, 29, kDigitalKeyset), DevicesOf(30, 31, kNoDevice))},
      {PortNumbers(20, 49), NumbersOf(20, 49, false)}}},

    {"Replace without a second card adopts nothing and stores code 1", true,
     {{"806", {{"cabinet_no", 0}, {"slot_no", 2}, {"card_id", kAxio3}}}},
     {{3, {"Slot 3", "AXIO3", "", "Keep"}}},
     {{3, 3, "Replace"}},
     {{SlotRecord(2), {{"0", "2", "45", "1", "~", "~", "255"}}}}},

    {"off-line the choice stores 0 and the hidden second card stays", false,
     {{"806", {{"cabinet_no", 0}, {"slot_no", 2}, {"card_id", kAxio3}, {"card_choice", 1}, {"card2_id", k8Dli}}}},
     {{3, {"Slot 3", "AXIO3", "8DLI", "Keep"}}},
     {},
     {{SlotRecord(2), {{"0", "2", "45", "0", "~", "~", "23"}}},
      {PortNumbers(20, 49), NumbersOf(20, 49, false)}}},

    {"other cabinets and the fields no cell writes survive; cabinet 0 has ten slots after", false,
     {{"806", {{"cabinet_no", 1}, {"slot_no", 0}, {"card_id", 4}, {"spare4", 3}}},
      {"806", {{"cabinet_no", 0}, {"slot_no", 5}, {"card_id", 4}, {"spare4", 7}, {"spare5", 9}}}},
     {{6, {"Slot 6", "8SLI", "", "Keep"}}},
     {{2, 2, "8DLI"}},
     {{"SELECT * FROM 806 WHERE cabinet_no = 1", {{"1", "0", "4", "~", "3", "~", "~"}}},
      {SlotRecord(5), {{"0", "5", "4", "0", "7", "9", "255"}}},
      {SlotRecord(1), {{"0", "1", "255", "0", "~", "~", "23"}}},
      {"SELECT slot_no FROM 806 WHERE cabinet_no = 0 ORDER BY slot_no",
       {{"0"}, {"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"8"}, {"9"}}}}},
};

TEST_P(CardRoundTripTest, FillEditSave)
{
    const CardCase& c = GetParam();
    store(c.stored);
    openCards(c.onLine);
    for (const auto& [r, texts] : c.shown)
        EXPECT_EQ(row(r), texts) << "row " << r;
    editThroughRules(c.edits);
    ASSERT_TRUE(save());
    for (const auto& [query, expected] : c.saved)
        EXPECT_EQ(records(query), expected) << query.toStdString();
    EXPECT_TRUE(script_->prompts().empty());
}

std::string CardCaseName(const ::testing::TestParamInfo<CardCase>& info)
{
    return "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Mmc806, CardRoundTripTest, ::testing::ValuesIn(kCardCases), CardCaseName);

// Hidden means a width of 0; the cells are still filled, as the off-line case above shows with its
// 8DLI.
TEST_F(CardSheetTest, OffLineHidesTheSecondCardAndTheChoice)
{
    openCards(false);
    EXPECT_EQ(grid().ColWidth(1), 1600);
    EXPECT_EQ(grid().ColWidth(2), 0);
    EXPECT_EQ(grid().ColWidth(3), 0);
}

// Here the second card is not even filled: its cell is blank although 23 is stored, and the save
// writes 255 over it. Off-line the hidden cell is filled, and the card survives.
TEST_F(CardSheetTest, OnLineBelowVersion104OnlyTheChoiceShows)
{
    store({{"806", {{"cabinet_no", 0}, {"slot_no", 2}, {"card_id", kAxio3}, {"card2_id", k8Dli}}}});
    gnDbVersion = 103;
    openCards(true);
    EXPECT_EQ(grid().ColWidth(2), 0);
    EXPECT_EQ(grid().ColWidth(3), 1300);
    EXPECT_EQ(row(3), Texts({"Slot 3", "AXIO3", "", "Keep"}));
    ASSERT_TRUE(save());
    EXPECT_EQ(records(SlotRecord(2)), std::vector<Texts>({{"0", "2", "45", "0", "~", "~", "255"}}));
}

// The 19 rows are the header and ports 0 to 17, so port p is in row p + 1.
TEST_F(CardSheetTest, ThePortGridStartsWithThePortsOfSlot0)
{
    openCards(false);
    ASSERT_EQ(ports().Rows(), 19);
    EXPECT_EQ(ports().TextMatrix(0, 2), "Device");
    EXPECT_EQ(ports().TextMatrix(1, 0), "0");
    EXPECT_EQ(ports().TextMatrix(1, 1), "1");
    EXPECT_EQ(ports().TextMatrix(1, 2), "SLT");
    EXPECT_EQ(ports().TextMatrix(18, 0), "17");
    EXPECT_EQ(ports().TextMatrix(18, 2), "External Paging");
}

// The sheet stays open between the saves. The second one must find card 16SLI already noted as
// stored, or it would empty the new number 932 again.
TEST_F(CardSheetTest, ASecondSaveKeepsTheNumbersEnteredAfterTheCardChange)
{
    store({{"806", {{"cabinet_no", 0}, {"slot_no", 3}, {"card_id", k16Dli}}}});
    openCards(false);
    editThroughRules({{4, 1, "16SLI"}});
    ASSERT_TRUE(save());
    gdbWork->execute("UPDATE 724 SET tenant1_no = '932' WHERE port_no = 32");
    ASSERT_TRUE(save());
    EXPECT_EQ(records(PortNumbers(32, 33)), std::vector<Texts>({{"32", "932", ""}, {"33", "", ""}}));
    EXPECT_EQ(gaSlots[3].StoredCardId, k16Sli);
}

// If StoredCardId stayed at AXIO3 after the adoption, the next save would take the 8DLI for a card
// change and empty the numbers of the slot's ports.
TEST_F(CardSheetTest, AnAdoptedCardStaysTheSlotsCardThroughTheNextFillAndSave)
{
    store({{"806", {{"cabinet_no", 0}, {"slot_no", 2}, {"card_id", kAxio3}, {"card2_id", k8Dli}}}});
    openCards(true);
    editThroughRules({{3, 3, "Replace"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(gaSlots[2].CardId, k8Dli);
    EXPECT_EQ(gaSlots[2].StoredCardId, k8Dli);
    FillSheet(kCardSheet, 0, 0);   // as the group selector refills it
    // The choice is back at Keep, so the next save stores 0; the second card still shows, because
    // card2_id keeps its 23.
    EXPECT_EQ(row(3), Texts({"Slot 3", "8DLI", "8DLI", "Keep"}));
    ASSERT_TRUE(save());
    EXPECT_EQ(records(SlotRecord(2)), std::vector<Texts>({{"0", "2", "23", "0", "~", "~", "23"}}));
    EXPECT_EQ(records(PortDevices("8061", 22, 31)), Join(DevicesOf(22, 29, kDigitalKeyset), DevicesOf(30, 31, kNoDevice)));
    EXPECT_EQ(records(PortNumbers(22, 31)), NumbersOf(22, 31, false));
}

TEST_F(CardSheetTest, ASaveThatFailsLeavesTheSlotTableSoTheNextOneStillEmptiesTheNumbers)
{
    store({{"806", {{"cabinet_no", 0}, {"slot_no", 3}, {"card_id", k16Dli}}}});
    openCards(false);
    editThroughRules({{4, 1, "16SLI"}});
    // Renamed only after the open, so that the fill succeeds and the save is what fails.
    gdbWork->renameTable("724", "plan");
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    gdbWork->renameTable("plan", "724");
    // Had the failed save noted 19 here, the retry would see no change and leave 232 and 233 on
    // ports 32 and 33.
    EXPECT_EQ(gaSlots[3].StoredCardId, k16Dli);
    // at(2) is card_id; the old 28 shows that the failed save left no new card in 806.
    EXPECT_EQ(records(SlotRecord(3)).at(0).at(2), "28");
    ASSERT_TRUE(save());
    EXPECT_EQ(records(PortNumbers(32, 33)), NumbersOf(32, 33, true));
}

// Between two opens of the card sheet the file changes, or another file is made current, or
// the sheet's own edits are left unsaved: the next open shows the file as it stands.
TEST_F(CardSheetTest, EachOpenShowsTheFileAsItStandsThen)
{
    std::vector<PlanRow> plan = SlotPlan();
    plan.push_back({1, kSlt, "201"});
    setPlan(plan);
    struct Case {
        const char* what;
        std::function<void()> change;
        int portRow;   // of the port grid (slot 0), and the device it shows
        QString device;
        int slotRow;   // of the card grid, and the card it shows
        QString card;
    };
    // The cases build on each other and cannot be reordered: the free station of the first is
    // expected again in the second, and the 8DLI of the second in the third. The last switches to
    // another file, where port 0 is an SLT again.
    const Case cases[] = {
        {"another sheet's save: 748 makes unnumbered port 1 a free station",
         [this] {
             openSheet(748);
             // A failed ASSERT leaves only this lambda; the loop still goes on to its second open
             // and checks.
             ASSERT_EQ(row(1), Texts({"1", "201", ""}));
             ASSERT_TRUE(save());
         },
         2, "Free Station Port", 3, ""},
        {"another program stores a card in slot 2",
         [] {
             // Uses a second handle on the same path, so the change does not pass through gdbWork.
             db::Database::open(gdbWork->path())->execute("UPDATE 806 SET card_id = 23 WHERE cabinet_no = 0 AND slot_no = 2");
         },
         2, "Free Station Port", 3, "8DLI"},
        {"a write through the program's own handle, as an on-line download's",
         [] { gdbWork->execute("UPDATE 8061 SET device_id = 20 WHERE port_no = 0"); }, 1, "Digital Keyset", 3, "8DLI"},
        {"the card sheet's edit of slot 0 left unsaved",
         [this] { editThroughRules({{1, 1, "16SLI"}}); }, 1, "Digital Keyset", 1, "MCP"},
        {"File / Open of another file",
         [this] {
             gdbWork = db::Database::open(copyBuiltFile("D100pInit.mdb", "other.dpl"));
             store({{"806", {{"cabinet_no", 0}, {"slot_no", 2}, {"card_id", kAxio3}}}});
         },
         1, "SLT", 3, "AXIO3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This first open loads the old state into the grids and the slot table, which the second
        // open must not reuse. It also brings up the card sheet for the case that edits it.
        openCards(false);
        c.change();
        openCards(false);
        EXPECT_EQ(ports().TextMatrix(c.portRow, 2), c.device);
        EXPECT_EQ(grid().TextMatrix(c.slotRow, 1), c.card);
    }
}

}  // namespace
