// The key sheets of a station (MMC 722) and of a keyset template (MMC 723) on the built
// definitions: fill -> cells -> edits through the key rules -> save -> records, the rows that
// devices 49 and 50 hide, and the keyset that replaces the keys of the ports it serves.

#include "../mmc500/edited_sheets.h"

#include "grid/grid_model.h"
#include "sheetdef/draw_sheet.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <map>
#include <set>
#include <utility>

namespace {

// Runs both key sheets end to end: a test seeds a numbering plan and raw key records, opens a
// sheet, compares the grid, types into cells, saves, and reads the tables back as texts.
// KeySheetsTest holds the helpers that build the expected rows and records; KeysetsTest derives
// from it and adds a plan of mixed devices, so that saving a template can be checked against the
// station records it rewrites. Prompts are scripted, so an answer has to be queued before the call
// that raises the prompt. Records count keys from 0 and the grid from 1: key 8 is edited in row 9.
constexpr int kStationKeys = 722;
constexpr int kKeysetKeys = 723;
constexpr int kKeys24 = 24;
// Default-constructed, so a record can be stored with a null kind or value, which has to show as
// blank just like an unset one.
const db::Value kNull;
// The lowest 16-bit number stands for "no value" in a record. Some expectations spell it out as
// the text "-32768", so the two must stay in step.
constexpr int kNone = -32768;

// Keysets of the built definitions, by their place in the group list.
constexpr int kKeyset24 = 0;          // 24 keys, device 26
constexpr int kDigitalKeyset24 = 4;   // 24 keys, device 20
// For this keyset the place in the list is also the keyset number of its records. That does not
// hold in general: the keyset added in the last test sits at place 8 and owns the records of
// keyset 20.
constexpr int kIpKeyset8 = 6;         // 8 keys, device 47

// A key record: key number, kind, value.
struct Key {
    // Counted from 0, so key 0 appears in grid row 1.
    int keyNo;
    db::Value kind;
    db::Value value;
};

class KeySheetsTest : public EditedSheetsTest {
protected:
    // Adds records without clearing old ones, so storing the same port twice in a test leaves
    // duplicates unless the table is emptied in between.
    static void storeStationKeys(int port, const std::vector<Key>& keys)
    {
        for (const Key& key : keys)
            addRow(*gdbWork, "722", {{"port_no", port}, {"key_no", key.keyNo}, {"kind", key.kind}, {"value", key.value}});
    }

    // Every key of a port (or keyset) as the save writes it: unset but for the given ones.
    static std::vector<Texts> savedKeys(int mmc, int owner, int count, const std::map<int, std::pair<int, int>>& set)
    {
        // The map is keyed by the record's key number, from 0, unlike the map of shownKeys, which
        // is keyed by grid row.
        std::vector<Texts> keys;
        for (int k = 0; k < count; ++k) {
            const auto found = set.find(k);
            // A key missing from the map is still expected as a record, with kind 255 and no
            // value, because a save writes a full set of keys and not only those in use.
            const auto [kind, value] = found == set.end() ? std::pair{255, kNone} : found->second;
            const QString kindText = QString::number(kind);
            const QString valueText = QString::number(value);
            // The two tables hold their last columns in opposite order: 722 has kind before value,
            // 723 value before kind. The records are read with SELECT *, so the texts must follow
            // the table's order.
            keys.push_back(mmc == kStationKeys ? Texts{QString::number(owner), QString::number(k), kindText, valueText}
                                               : Texts{QString::number(owner), QString::number(k), valueText, kindText});
        }
        return keys;
    }

    static std::vector<Texts> keysOfPort(int port)
    {
        return records("SELECT * FROM 722 WHERE port_no = " + QString::number(port) + " ORDER BY key_no");
    }

    // The grid's rows: the key number, then the given name and value or empty cells.
    static std::vector<Texts> shownKeys(int count, const std::map<int, std::pair<QString, QString>>& shown)
    {
        // Rows start at 1 because the header is left out; the first cell of a row is its own
        // number.
        std::vector<Texts> rows;
        for (int r = 1; r <= count; ++r) {
            const auto found = shown.find(r);
            const auto [name, value] = found == shown.end() ? std::pair{QString(), QString()} : found->second;
            rows.push_back({QString::number(r), name, value});
        }
        return rows;
    }

    // A hidden key keeps its row and only has its height set to 0, so row numbers still match key
    // labels and the row can be read and saved.
    std::set<int> hiddenRows()
    {
        std::set<int> hidden;
        for (int r = grid().FixedRows(); r < grid().Rows(); ++r) {
            if (grid().RowHeight(r) == 0)
                hidden.insert(r);
        }
        return hidden;
    }
};

TEST_F(KeySheetsTest, AStationOfAOneEntryListShowsItsKeysAndSavesTheEdits)
{
    setPlan({{10, kKeyset, "201", "301"}, {12, kSlt, "203", "303"}});   // the single-line station has no keys
    // Covers the ways a key can be blank or out of range: kind 255 and a null kind both hide the
    // value stored with them (5 and 7), a null value leaves only the name, and key 40 lies beyond
    // the 24 keys of the device.
    storeStationKeys(10, {{0, 1, kNone}, {1, 17, 12}, {2, 255, 5}, {3, kNull, 7}, {4, 27, 10}, {5, 11, 1},
                          {6, 141, 298}, {7, 36, kNull}, {40, 1, kNone}});
    storeStationKeys(12, {{0, 1, kNone}});
    openSheet(kStationKeys);
    ASSERT_EQ(window().cboGroup().ListCount(), 1);
    EXPECT_EQ(dataRows(), shownKeys(kKeys24, {{1, {"DND", ""}}, {2, {"DSS", "203"}}, {5, {"RING", "*"}},
                                             {6, {"FWD", "BUSY"}}, {7, {"ACC", "12*"}}, {8, {"COS", ""}}}));
    EXPECT_EQ(grid().RowHeight(1), 350);

    // Clears one value, fills a blank key, and sets two further keys, one without a value and one
    // with a plain number.
    editThroughRules({{2, 2, ""}, {3, 1, "DSS"}, {3, 2, "203"}, {9, 1, "HOLD"}, {10, 1, "SPD"}, {10, 2, "15"}});
    ASSERT_TRUE(save());

    // The save replaces the whole port: key 3, stored with a null kind and value 7, comes back as
    // 255 with no value, and key 40 is gone because just 24 records remain.
    EXPECT_EQ(keysOfPort(10), savedKeys(kStationKeys, 10, kKeys24,
                                        {{0, {1, kNone}}, {1, {17, kNone}}, {2, {17, 12}}, {4, {27, 10}}, {5, {11, 1}},
                                         {6, {141, 298}}, {7, {36, kNone}}, {8, {4, kNone}}, {9, {0, 15}}}));
    // Port 12 is not in the list, so saving the sheet must leave its record alone.
    EXPECT_EQ(keysOfPort(12), (std::vector<Texts>{{"12", "0", "1", "-32768"}}));
    EXPECT_TRUE(script_->prompts().empty());
}

TEST_F(KeySheetsTest, AnEmptyListKeepsTheDrawnGrid)
{
    setPlan({{13, kSlt, "204"}});
    storeStationKeys(13, {{0, 1, kNone}});
    // Queued before the sheet opens, since the prompt comes up during that call.
    script_->answer(dialogs::OK);   // the sheet is reported empty
    openSheet(kStationKeys);
    EXPECT_EQ(grid().Rows(), 1);
    EXPECT_EQ(row(0), (Texts{"Key", "Function", "Value"}));
    EXPECT_EQ(keysOfPort(13).size(), 1u);
}

// The list of another sheet's layout is no page of this one.
TEST_F(KeySheetsTest, AnEmptyListShowsNoPageOfAnEarlierList)
{
    // Opened first on the fixture's own plan so that a filled list exists; the second opening must
    // end with the header row alone.
    openSheet(kStationKeys);
    ASSERT_GT(window().cboGroup().ListCount(), 0);
    setPlan({{13, kSlt, "204"}});
    script_->answer(dialogs::OK);
    openSheet(kStationKeys);
    EXPECT_EQ(grid().Rows(), 1);
}

TEST_F(KeySheetsTest, AStationWhoseDeviceHasNoDefinitionShows255Keys)
{
    // Without its definition the device gives no number of keys, and the sheet falls back to 255:
    // the header plus 255 rows makes 256, and key 254 lands in row 255.
    gdbSheetInfo->execute("DELETE * FROM device_define WHERE device_id = 20");
    setPlan({{10, kKeyset, "201"}});
    storeStationKeys(10, {{254, 1, kNone}});
    openSheet(kStationKeys);
    ASSERT_EQ(grid().Rows(), 256);
    EXPECT_EQ(row(255), (Texts{"255", "DND", ""}));
    ASSERT_TRUE(save());
    EXPECT_EQ(keysOfPort(10).size(), 255u);
}

struct HiddenKeys {
    int device;
    std::set<int> hidden;
};

TEST_F(KeySheetsTest, Devices49And50HideTheKeysTheyLackAndSaveThemLikeTheOthers)
{
    // Of 30 keys these 12 are hidden, which leaves 18.
    const std::set<int> eighteenKeys = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 29, 30};
    const HiddenKeys cases[] = {{50, eighteenKeys}, {49, {29, 30}}, {55, {}}};
    for (const HiddenKeys& c : cases) {
        SCOPED_TRACE("device " + std::to_string(c.device));
        // The previous device's save left a full set of records for port 10, which would collide
        // with the two stored below.
        gdbWork->execute("DELETE * FROM 722");
        setPlan({{10, c.device, "201"}});
        // Keys 10 and 28 are rows 11 and 29. Device 50 hides both and device 49 only the second,
        // so the checks below prove that hidden rows are still filled and saved.
        storeStationKeys(10, {{10, 4, kNone}, {28, 17, 10}});
        openSheet(kStationKeys);
        EXPECT_EQ(hiddenRows(), c.hidden);
        EXPECT_EQ(row(11), (Texts{"11", "HOLD", ""}));
        EXPECT_EQ(row(29), (Texts{"29", "DSS", "201"}));
        ASSERT_TRUE(save());
        const int keys = c.device == 55 ? 48 : 30;
        EXPECT_EQ(keysOfPort(10), savedKeys(kStationKeys, 10, keys, {{10, {4, kNone}}, {28, {17, 10}}}));
    }
}

TEST_F(KeySheetsTest, AKeyShowsTheTenant1NumberOnATenant2StationsPage)
{
    // The page belongs to station 305 of the second tenant, yet values 12 and 10 must show as 203
    // and 201, the numbers those ports have in the first tenant.
    storeStationKeys(15, {{0, 17, 12}, {1, 55, 10}});
    DrawSheet(kStationKeys, 1, 0);
    ASSERT_EQ(window().cboGroup().List(2), "305");
    FillSheet(kStationKeys, 1, 2);
    EXPECT_EQ(row(1), (Texts{"1", "DSS", "203"}));
    EXPECT_EQ(row(2), (Texts{"2", "HUNT", "201"}));
}

TEST_F(KeySheetsTest, TheTextOfNoSelectionSavesNoKindOrNoValue)
{
    storeStationKeys(10, {{0, 1, kNone}, {1, 17, 12}});
    openSheet(kStationKeys);
    const QString none = LoadTitleString(kTextNoCard);
    ASSERT_FALSE(none.isEmpty());
    // The text is padded with blanks in row 1 to show that it is trimmed before comparison.
    // Choosing no kind also drops the 5 beside it, whereas choosing no value in row 2 keeps the
    // kind.
    edit({{1, 1, " " + none + " "}, {1, 2, "5"}, {2, 2, none}, {3, 1, "SPD"}, {3, 2, "7"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(keysOfPort(10), savedKeys(kStationKeys, 10, kKeys24, {{1, {17, kNone}}, {2, {0, 7}}}));
}

TEST_F(KeySheetsTest, AnUnknownNameSavesNoKindAndANumberBeyond16BitsFailsTheSave)
{
    storeStationKeys(10, {{0, 1, kNone}});
    openSheet(kStationKeys);
    edit({{1, 1, "NOSUCHKEY"}, {1, 2, "12"}});
    ASSERT_TRUE(save());
    // Unlike the no-selection text, an unknown name keeps the value beside it: the 12 is stored
    // under kind 255.
    EXPECT_EQ(keysOfPort(10), savedKeys(kStationKeys, 10, kKeys24, {{0, {255, 12}}}));

    // Taken after the first save, so an equal result later proves that the failed save left the
    // records of every port as they were.
    const std::vector<Texts> before = records("SELECT * FROM 722 ORDER BY port_no, key_no");
    edit({{1, 1, "SPD"}, {1, 2, "99999"}});
    script_->answer(dialogs::OK);
    EXPECT_FALSE(save());
    EXPECT_EQ(records("SELECT * FROM 722 ORDER BY port_no, key_no"), before);
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_EQ(script_->prompts()[0].text, LoadTitleString(kTextSaveFailed));
}

// An apostrophe in a cell is looked up like any other character.
TEST_F(KeySheetsTest, AnApostropheInACellSavesNoValueInsteadOfFailing)
{
    openSheet(kStationKeys);
    // One apostrophe is in a value and one in a name. The first key keeps kind 17 without a value;
    // the second gets kind 255 but keeps its number 1.
    edit({{1, 1, "DSS"}, {1, 2, "2'1"}, {2, 1, "D'SS"}, {2, 2, "1"}});
    ASSERT_TRUE(save());
    EXPECT_EQ(keysOfPort(10), savedKeys(kStationKeys, 10, kKeys24, {{0, {17, kNone}}, {1, {255, 1}}}));
    EXPECT_TRUE(script_->prompts().empty());
}

class KeysetsTest : public KeySheetsTest {
protected:
    void SetUp() override
    {
        KeySheetsTest::SetUp();
        // Ports 10 and 11 of the 24-key keyset, 12 a digital keyset, 13 an IP keyset, 14 an
        // IP keyset of 12 keys, 15 a 24-key keyset without a station number, 16 a single line.
        setPlan({{10, 26, "201"}, {11, 26, "202"}, {12, kKeyset, "203"}, {13, 0, "204"}, {14, 1, "205"},
                 {15, 26, kNull}, {16, kSlt, "206"}});
        // Port 15 is left without records to show that a template creates them, and port 11 is
        // stored below with more keys than the template has.
        for (const int port : {10, 12, 13, 14, 16})
            storeStationKeys(port, {{0, 1, kNone}});
        std::vector<Key> thirtyKeys;
        for (int k = 0; k < 30; ++k)
            thirtyKeys.push_back({k, 4, kNone});
        storeStationKeys(11, thirtyKeys);
    }

    // The assertion ends only this helper when a save fails; the calling test goes on to its own
    // checks.
    void saveKeyset(int page, const std::vector<CellEdit>& edits)
    {
        openSheet(kKeysetKeys, 0, page);
        editThroughRules(edits);
        ASSERT_TRUE(save());
    }
};

TEST_F(KeysetsTest, AKeysetOfDevice26ReplacesTheKeysOfEveryPortOfDevice26Only)
{
    saveKeyset(kKeyset24, {{1, 1, "DND"}, {2, 1, "DSS"}, {2, 2, "203"}});
    const std::map<int, std::pair<int, int>> keys = {{0, {1, kNone}}, {1, {17, 12}}};
    EXPECT_EQ(records("SELECT * FROM 723 ORDER BY keyset, key_no"), savedKeys(kKeysetKeys, 0, kKeys24, keys));
    // All three ports end with the same 24 records, though port 10 had one, port 11 had 30 and
    // port 15 had none.
    for (const int port : {10, 11, 15})
        EXPECT_EQ(keysOfPort(port), savedKeys(kStationKeys, port, kKeys24, keys)) << port;
    // Port 12 also has 24 keys but is another device, so it must keep its single record.
    for (const int port : {12, 13, 14, 16})
        EXPECT_EQ(keysOfPort(port), (std::vector<Texts>{{QString::number(port), "0", "1", "-32768"}})) << port;
}

TEST_F(KeysetsTest, AKeysetOfAnotherDeviceReachesEveryDeviceWithItsNumberOfKeys)
{
    // Row 3 is key 2, and HOLD is stored as kind 4 with no value. Here the number of keys decides,
    // so ports of device 26 are overwritten too.
    saveKeyset(kDigitalKeyset24, {{3, 1, "HOLD"}});
    const std::map<int, std::pair<int, int>> keys = {{2, {4, kNone}}};
    for (const int port : {10, 11, 12, 13, 15})   // devices 26, 20 and 0 have 24 keys
        EXPECT_EQ(keysOfPort(port), savedKeys(kStationKeys, port, kKeys24, keys)) << port;
    for (const int port : {14, 16})
        EXPECT_EQ(keysOfPort(port), (std::vector<Texts>{{QString::number(port), "0", "1", "-32768"}})) << port;
}

TEST_F(KeysetsTest, AKeysetFillsItsOwnRecordsAndKeepsThoseOfOtherKeysets)
{
    // Keyset 0 gets a record of its own so that the save of keyset 6 can be seen to replace only
    // its own records.
    store({{"723", {{"keyset", 6}, {"key_no", 0}, {"value", 10}, {"kind", 17}}},
           {"723", {{"keyset", 6}, {"key_no", 1}, {"value", kNone}, {"kind", 255}}},
           {"723", {{"keyset", 0}, {"key_no", 0}, {"value", kNone}, {"kind", 1}}}});
    openSheet(kKeysetKeys, 0, kIpKeyset8);
    EXPECT_EQ(dataRows(), shownKeys(8, {{1, {"DSS", "201"}}}));
    ASSERT_TRUE(save());
    EXPECT_EQ(records("SELECT * FROM 723 WHERE keyset = 0"), (std::vector<Texts>{{"0", "0", "-32768", "1"}}));
    EXPECT_EQ(records("SELECT * FROM 723 WHERE keyset = 6 ORDER BY key_no"),
              savedKeys(kKeysetKeys, 6, 8, {{0, {17, 10}}}));
}

TEST_F(KeysetsTest, AKeysetOfDevice50HidesTheKeysItLacks)
{
    openSheet(kKeysetKeys, 0, 3);
    ASSERT_EQ(window().cboGroup().List(3), "Keyset 18");
    EXPECT_EQ(grid().Rows(), 31);
    EXPECT_EQ(hiddenRows(), (std::set<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 29, 30}));
}

// A template with no keys clears its own records, but must not go on to the ports, where replacing
// would mean deleting their keys.
TEST_F(KeysetsTest, AKeysetWithoutKeysChangesNoPort)
{
    addRow(*gdbSheetInfo, "item_info",
           {{"mmc_no", 7223}, {"id", 340}, {"name", "No Keys"}, {"country", allCountries()},
            {"System", systemMaskFor(39)}, {"code", "000026"}, {"Version", kFullVersionRange}});
    store({{"723", {{"keyset", 20}, {"key_no", 0}, {"value", kNone}, {"kind", 1}}}});
    const std::vector<Texts> before = records("SELECT * FROM 722 ORDER BY port_no, key_no");
    script_->answer(dialogs::OK);   // the keyset is reported empty
    openSheet(kKeysetKeys, 0, 8);
    ASSERT_EQ(window().cboGroup().List(8), "No Keys");
    ASSERT_TRUE(save());
    EXPECT_TRUE(records("SELECT * FROM 723 WHERE keyset = 20").empty());
    EXPECT_EQ(records("SELECT * FROM 722 ORDER BY port_no, key_no"), before);
}

}  // namespace
