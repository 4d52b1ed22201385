// The one-record sheets of MMC 811, 812 and 816 and the IP address list of MMC 820: filled from
// stored records and from none, edited through the sheet window's editing rules, saved, and
// the records compared.

#include "../mmc500/edited_sheets.h"
#include "../common/prompt_matchers.h"

#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <gmock/gmock.h>

#include <map>

namespace {

using ::testing::ElementsAre;

// Takes two kinds of sheet through fill, edit and save. The one-record sheets run from
// kRecordTrips through one parameterised test, which compares the whole table afterwards, so an
// old record left behind fails the case. The address list has tests of its own, because its save
// renumbers the entries: rows with a name close up behind entry 0, and blank entries fill the
// table to ten. Builders such as LevelRecord and Entry spell out the expected records in field
// order.
const db::Value kNull;

struct RecordTrip {
    const char* what;
    int mmc;
    std::vector<StoredRecord> stored;
    QString switchShown;              // 816: the selector after the fill
    std::vector<CellEdit> shown;      // cells expected after the fill
    std::vector<CellEdit> edits;      // through the editing rules
    QString switchChosen;             // 816: the selector's entry chosen before the save
    std::vector<Texts> saved;         // every record of the MMC's table
};

void PrintTo(const RecordTrip& c, std::ostream* out)
{
    *out << c.what;
}

class SystemRecordSheetsTest : public EditedSheetsTest {
protected:
    void expectCells(const std::vector<CellEdit>& cells)
    {
        for (const CellEdit& cell : cells)
            EXPECT_EQ(grid().TextMatrix(cell.row, cell.col), cell.text) << "row " << cell.row << ", column " << cell.col;
    }
    static std::vector<Texts> tableOf(int mmc)
    {
        // The table of a sheet is named by its MMC number. Without an ORDER BY this suits tables
        // of one record; the address list reads its ten through entries().
        return records("SELECT * FROM " + QString::number(mmc));
    }
};

class RecordTripTest : public SystemRecordSheetsTest, public ::testing::WithParamInterface<RecordTrip> {};

// 816: the switch, then the fifteen row bytes.
Texts LevelRecord(const QString& master, const std::map<int, QString>& rows, const QString& others)
{
    // Gives 16 texts: the switch, then levels 1 to 15, with others for a row not in the map.
    // LevelRecord("0", {{7, "195"}}, "136") is 0, six times 136, 195 and eight times 136.
    Texts fields{master};
    for (int row = 1; row <= 15; ++row)
        fields << (rows.count(row) ? rows.at(row) : others);
    return fields;
}

const std::map<int, QString> kHiddenRowBytes = {{4, "255"}, {5, "255"}, {10, "255"}};

std::map<int, QString> WithHiddenRows(std::map<int, QString> rows)
{
    // insert keeps an entry that is already there, so a byte given by the case for row 4, 5 or 10
    // would win over 255.
    rows.insert(kHiddenRowBytes.begin(), kHiddenRowBytes.end());
    return rows;
}

// A level byte packs column 2 as its upper half and column 3 as its lower: 90 is 5 * 16 + 10 and
// shows 5 and 10; 12 and 3 are saved as 12 * 16 + 3 = 195. The default 8 and 8 gives 136, which
// also replaces a stored 255 or Null in a visible row. A level outside the list, such as 16, makes
// the whole byte 255.
const RecordTrip kRecordTrips[] = {
    {"811: the cell opens on code 0 and the save stores the order chosen", 811,
     {{"811", {{"command", 2}}}}, {}, {{1, 0, "No Action"}}, {{1, 0, "System Restart"}}, {}, {{"1"}}},

    {"812: an empty table shows code 1 and stores it", 812, {}, {}, {{1, 0, "USA"}}, {}, {}, {{"1"}}},

    {"812: the first record's country shows; the one chosen replaces every record", 812,
     {{"812", {{"country", 6}}}, {"812", {{"country", 255}}}}, {}, {{1, 0, "Italy"}}, {{1, 0, "Brazil"}}, {},
     {{"12"}}},

    {"812: Null shows code 1; a text not in the list stores 255", 812, {{"812", {{"country", kNull}}}}, {},
     {{1, 0, "USA"}}, {{1, 0, "Atlantis"}}, {}, {{"255"}}},

    {"816: an empty table opens switched on with the defaults; saved so, visible rows store them", 816, {},
     "Yes", {{1, 2, "8"}, {1, 3, "8"}, {15, 2, "8"}, {15, 3, "8"}}, {}, {},
     {LevelRecord("1", kHiddenRowBytes, "136")}},

    {"816: any switch but 0, 255 and Null is on; a byte shows as its two halves", 816,
     {{"816", {{"master", 2}, {"level1", 90}, {"level2", 0}, {"level3", 255}, {"level15", 0xF1}}}},
     "Yes", {{1, 2, "5"}, {1, 3, "10"}, {2, 2, "0"}, {2, 3, "0"}, {3, 2, "8"}, {3, 3, "8"}, {15, 2, "15"}, {15, 3, "1"}},
     {}, {}, {LevelRecord("1", WithHiddenRows({{1, "90"}, {2, "0"}, {15, "241"}}), "136")}},

    {"816: hidden rows store 255 whatever they hold", 816,
     {{"816", {{"master", 1}, {"level4", 17}, {"level5", 34}, {"level10", 51}}}},
     "Yes", {{4, 2, "1"}, {5, 3, "2"}, {10, 2, "3"}}, {}, {}, {LevelRecord("1", kHiddenRowBytes, "136")}},

    {"816: a changed selector alone stores the new switch with the rows unchanged", 816,
     {{"816", {{"master", 1}, {"level6", 18}}}}, "Yes", {{6, 2, "1"}, {6, 3, "2"}}, {}, "No",
     {LevelRecord("0", WithHiddenRows({{6, "18"}}), "136")}},

    {"816: chosen levels pack into their row; a level not in the list leaves the row without levels", 816,
     {{"816", {{"master", 0}}}}, "No", {}, {{7, 2, "12"}, {7, 3, "3"}, {8, 2, "16"}, {9, 3, "x"}}, {},
     {LevelRecord("0", WithHiddenRows({{7, "195"}, {8, "255"}, {9, "255"}}), "136")}},

    {"816: a switch of 255 reads as off", 816, {{"816", {{"master", 255}}}}, "No", {}, {}, {},
     {LevelRecord("0", kHiddenRowBytes, "136")}},

    {"816: a switch of Null reads as off", 816, {{"816", {{"master", kNull}, {"level1", 0}}}}, "No", {{1, 2, "0"}},
     {}, {}, {LevelRecord("0", WithHiddenRows({{1, "0"}}), "136")}},
};

TEST_P(RecordTripTest, FillEditSave)
{
    const RecordTrip& c = GetParam();
    store(c.stored);
    openSheet(c.mmc);
    if (!c.switchShown.isEmpty())
        EXPECT_EQ(window().cboGroup().Text(), c.switchShown);
    expectCells(c.shown);
    editThroughRules(c.edits);
    // Chosen after the cell edits and just before the save, which reads the selector: in the case
    // with no cell edits it alone turns the switch from 1 to 0.
    if (!c.switchChosen.isEmpty())
        window().cboGroup().setText(c.switchChosen);
    ASSERT_TRUE(save());
    EXPECT_EQ(tableOf(c.mmc), c.saved);
    EXPECT_TRUE(script_->prompts().empty());
}

std::string TripName(const ::testing::TestParamInfo<RecordTrip>& info)
{
    // The index counts through kRecordTrips as a whole, so the first 816 case is Mmc816Case4.
    return "Mmc" + std::to_string(info.param.mmc) + "Case" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Mmc811To816, RecordTripTest, ::testing::ValuesIn(kRecordTrips), TripName);

TEST_F(SystemRecordSheetsTest, AnOrderOf811ReopensOnNoActionWhileTheTableKeepsIt)
{
    openSheet(811);
    editThroughRules({{1, 0, "System Restart"}});
    ASSERT_TRUE(save());
    openSheet(811);
    EXPECT_EQ(grid().TextMatrix(1, 0), "No Action");
    EXPECT_EQ(tableOf(811), std::vector<Texts>({{"1"}}));
    EXPECT_EQ(tableOf(812), std::vector<Texts>()) << "the shared save writes the table of its own MMC";
}

TEST_F(SystemRecordSheetsTest, The816GroupsAndPositionsFollowTheRows)
{
    openSheet(816);
    Texts groups;
    Texts positions;
    for (int row = 1; row <= 15; ++row) {
        groups << grid().TextMatrix(row, 0);
        positions << grid().TextMatrix(row, 1);
    }
    // The fifteen rows are groups 3 to 5 with positions 0 to 4, so row = (group - 3) * 5 +
    // position + 1. Group 4, position 4 is row 10.
    EXPECT_EQ(groups, Texts({"3", "3", "3", "3", "3", "4", "4", "4", "4", "4", "5", "5", "5", "5", "5"}));
    EXPECT_EQ(positions, Texts({"0", "1", "2", "3", "4", "0", "1", "2", "3", "4", "0", "1", "2", "3", "4"}));
    // Hidden rows keep their place with height 0, so row numbers and level fields stay aligned.
    for (const int row : {4, 5, 10})
        EXPECT_EQ(grid().RowHeight(row), 0) << row;
    for (const int row : {1, 3, 6, 9, 11, 15})
        EXPECT_GT(grid().RowHeight(row), 0) << row;
}

// MMC 820: name, entry_no, spare2, ip1-ip4, protocol, spare8, description.
Texts Entry(const QString& name, int entry, const QString& address, const QString& protocol,
            const QString& description, const QString& spare2 = "0", const QString& spare8 = "0")
{
    const QStringList parts = address.isEmpty() ? QStringList{"~", "~", "~", "~"} : address.split('.');
    return Texts{name, QString::number(entry), spare2} + parts + Texts{protocol, spare8, description};
}

Texts Filler(int entry)
{
    return Entry("", entry, "", "0", "~");
}

std::vector<Texts> WithFillers(std::vector<Texts> entries)
{
    // Numbering goes on from the count of entries given, so these must run from 0 without a gap.
    // Three entries are followed by fillers 3 to 9.
    for (int entry = int(entries.size()); entry < 10; ++entry)
        entries.push_back(Filler(entry));
    return entries;
}

StoredRecord StoredEntry(int entry, const QString& name, std::initializer_list<int> address, int protocol,
                         const db::Value& description = kNull)
{
    FieldValues fields = {{"name", name}, {"entry_no", entry}, {"protocol", protocol}, {"description", description}};
    int part = 1;
    for (const int value : address)
        fields.push_back({"ip" + QString::number(part++), value});
    return {"820", fields};
}

class AddressListTest : public SystemRecordSheetsTest {
protected:
    // Ordered by entry_no, so the element at position n is entry n in the comparisons below.
    std::vector<Texts> entries() { return records("SELECT * FROM 820 ORDER BY entry_no"); }
};

TEST_F(AddressListTest, AnEmptyTableSavedStoresTheFirstEntryAndBlankEntriesBelowIt)
{
    openSheet(820);
    EXPECT_EQ(row(1), Texts({"This System", "", "", "Not Used", ""}));
    EXPECT_EQ(row(2), Texts({"Node #1", "", "", "Not Used", ""}));
    EXPECT_EQ(row(10), Texts({"Node #9", "", "", "Not Used", ""}));
    ASSERT_TRUE(save());
    EXPECT_EQ(entries(), WithFillers({Entry("", 0, "0.0.0.0", "0", "")}));
    openSheet(820);
    EXPECT_EQ(row(1), Texts({"This System", "", "0.0.0.0", "Not Used", ""}));
    EXPECT_EQ(row(2), Texts({"Node #1", "", "", "Not Used", ""}));
}

TEST_F(AddressListTest, NamedRowsMoveUpAndABlankNameDropsItsRow)
{
    store({StoredEntry(0, "Seoul", {10, 0, 0, 1}, 1, "Head office"), StoredEntry(1, "Busan", {10, 0, 0, 2}, 2),
           StoredEntry(2, "Daegu", {10, 0, 0, 3}, 1), StoredEntry(3, "Incheon", {10, 0, 0, 4}, 0)});
    openSheet(820);
    EXPECT_EQ(row(1), Texts({"This System", "Seoul", "10.0.0.1", "SIP", "Head office"}));
    EXPECT_EQ(row(2), Texts({"Node #1", "Busan", "10.0.0.2", "H.323", ""}));
    // The edits name rows as opened: row 2 is Busan, whose cleared name drops it, and row 4 is
    // Incheon. Rows close up at the save, so Daegu goes from entry 2 to 1 and Incheon from 3 to 2
    // with its new address.
    editThroughRules({{2, 1, ""}, {4, 2, "10.0.0.40"}, {4, 4, "Port"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(entries(), WithFillers({Entry("Seoul", 0, "10.0.0.1", "1", "Head office"),
                                      Entry("Daegu", 1, "10.0.0.3", "1", ""),
                                      Entry("Incheon", 2, "10.0.0.40", "0", "Port")}));
    openSheet(820);
    EXPECT_EQ(row(2), Texts({"Node #1", "Daegu", "10.0.0.3", "SIP", ""}));
    EXPECT_EQ(row(3), Texts({"Node #2", "Incheon", "10.0.0.40", "Not Used", "Port"}));
}

TEST_F(AddressListTest, ABlankFirstRowIsKeptAsEntry0)
{
    store({StoredEntry(0, "Seoul", {10, 0, 0, 1}, 1), StoredEntry(1, "Busan", {10, 0, 0, 2}, 2)});
    openSheet(820);
    editThroughRules({{1, 1, ""}, {1, 2, ""}, {1, 3, ""}});
    ASSERT_TRUE(save());
    // The first row is not dropped for its blank name, so Busan keeps entry 1. The emptied
    // protocol is saved as 0.
    EXPECT_EQ(entries(), WithFillers({Entry("", 0, "0.0.0.0", "0", ""), Entry("Busan", 1, "10.0.0.2", "2", "")}));
}

TEST_F(AddressListTest, FieldsNoCellWritesStayWithTheirEntry)
{
    store({{"820", {{"name", "Seoul"}, {"entry_no", 0}, {"spare2", 7}, {"spare8", 9}}},
           {"820", {{"name", "Busan"}, {"entry_no", 1}, {"spare2", 5}, {"spare8", 6}}},
           {"820", {{"name", "Daegu"}, {"entry_no", 2}, {"spare2", 3}, {"spare8", 4}}}});
    openSheet(820);
    EXPECT_EQ(row(1).mid(1, 3), Texts({"Seoul", "", "Not Used"})) << "Null address fields show no address";
    // Dropping Busan moves Daegu to entry 1. Its spare values 3 and 4 have to move with it; a save
    // that matched them by entry number would give it Busan's 5 and 6.
    editThroughRules({{2, 1, ""}});
    ASSERT_TRUE(save());
    EXPECT_EQ(entries(), WithFillers({Entry("Seoul", 0, "0.0.0.0", "0", "", "7", "9"),
                                      Entry("Daegu", 1, "0.0.0.0", "0", "", "3", "4")}));
}

TEST_F(AddressListTest, NamesShowAsStoredAndSaveTrimmed)
{
    store({StoredEntry(0, "  Seoul", {1, 2, 3, 4}, 255, "  ")});
    openSheet(820);
    EXPECT_EQ(row(1), Texts({"This System", "  Seoul", "1.2.3.4", "Not Used", ""}));
    editThroughRules({{1, 3, "IAX"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(entries().front(), Entry("Seoul", 0, "1.2.3.4", "255", ""));
}

TEST_F(AddressListTest, BeforeVersion110TheDescriptionIsNeitherShownNorWritten)
{
    store({StoredEntry(0, "Seoul", {10, 0, 0, 1}, 1, "Head office")});
    gnDbVersion = 109;
    openSheet(820);
    EXPECT_EQ(row(1), Texts({"This System", "Seoul", "10.0.0.1", "SIP", ""}));
    // Set directly into the description cell, so that the save is what leaves it out: the stored
    // Head office must survive.
    grid().setTextMatrix(1, 4, "Typed");
    editThroughRules({{1, 1, "Jeju"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(entries().front(), Entry("Jeju", 0, "10.0.0.1", "1", "Head office"));
}

TEST_F(AddressListTest, AMalformedAddressFailsTheSaveAndLeavesTheTable)
{
    store({StoredEntry(0, "Seoul", {10, 0, 0, 1}, 1, "Head office")});
    const std::vector<Texts> before = entries();
    openSheet(820);
    // Too few parts, a part above 255, parts that are not numbers, and too many parts.
    for (const QString address : {"10.0.1", "10.0.0.300", "a.b.c.d", "10.0.0.1.5"}) {
        SCOPED_TRACE(address.toStdString());
        grid().setTextMatrix(1, 2, address);   // set directly: the address check refuses them when typed
        script_->answer(dialogs::OK);
        EXPECT_FALSE(save());
        EXPECT_EQ(entries(), before);
    }
    const auto failed = IsMessage({.text = LoadTitleString(kTextSaveFailed)});
    EXPECT_THAT(script_->prompts(), ElementsAre(failed, failed, failed, failed));
}

TEST_F(AddressListTest, EveryRowEndsAsOneEntry)
{
    store({StoredEntry(0, "Seoul", {10, 0, 0, 1}, 1)});
    openSheet(820);
    std::vector<CellEdit> names;
    for (int row = 2; row <= 10; ++row)
        names.push_back({row, 1, "N" + QString::number(row)});
    editThroughRules(names);
    ASSERT_TRUE(save());
    const std::vector<Texts> saved = entries();
    ASSERT_EQ(saved.size(), 10u);
    for (int entry = 0; entry < 10; ++entry)
        EXPECT_EQ(saved[std::size_t(entry)].at(1), QString::number(entry));
    EXPECT_EQ(saved[9].at(0), "N10");
    // A named row with an empty address saves zeros, not the Null of a filler.
    EXPECT_EQ(saved[9].mid(3, 4), Texts({"0", "0", "0", "0"}));
}

}  // namespace
