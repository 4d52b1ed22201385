// The MMC item lists: which TREE_TEXT rows each kind of list takes, their order and texts,
// the empty list, and an ADMIN user's lists through table 802.

#include "tree_fixture.h"

#include "db/db.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"
#include "shellstate/shell_globals.h"

#include <map>

namespace {

// Puts a few rows into TREE_TEXT, and into table 802 for an ADMIN user, runs BuildMenuItemList for
// a kind of list and compares the entries it returns. Much of the input travels in globals rather
// than arguments: gnCountry, gnLanguage, gnUserMode, gnDbVersion and the databases gdbSheetInfo
// and gdbWork, so a test must set them before it calls build. The last test uses the definitions
// as they are and looks up a sheet layout for the entries under each pair of country and version.
constexpr std::uint8_t kNoTreeGroup = 0;         // a companion table, kept out of the tree
constexpr std::int16_t kDumpWindowItem = 990;   // opens the dump window, not a sheet

class MenuListTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        gdbSheetInfo = definitions();
    }

    // Starts from a fresh list, so a case sees only what one call produced.
    std::vector<TMenuItem> build(std::uint8_t kind)
    {
        std::vector<TMenuItem> list;
        BuildMenuItemList(kind, list);
        return list;
    }

    // A configuration database whose table 802 holds these numbers and tenant1 codes.
    void useAccessLevels(const std::vector<std::pair<QString, int>>& levels)
    {
        // The database is left in gdbWork, where the ADMIN lists look for table 802. Numbers are
        // stored as text, which lets a case use one such as 7*.
        gdbWork = db::Database::open(configurationFile("admin.dpl"));
        auto access = gdbWork->openRecordset("SELECT * FROM 802");
        for (const auto& [number, code] : levels) {
            access->addNew();
            access->setField("mmc_no", number);
            access->setField("tenant1", code);
            access->update();
        }
    }
};

TEST_F(MenuListTest, TheFlagBitsChooseTheLists)
{
    // A row starts with message id, MMC number, group and flag. Flag bit 1 is the tree, 4 upload
    // and 8 download; bit 2 is print, but counts only together with bit 1, so flag 3 is printed
    // and flag 2 is in no list. A row without a flag is in none either, and 15 has all four bits.
    replaceTreeRows({
        {1, 101, 1, 1, "101 : tree only"},
        {2, 102, 1, 3, "102 : tree and print"},
        {3, 103, 1, 2, "103 : print bit alone"},
        {4, 104, 1, 4, "104 : upload"},
        {5, 105, 1, 8, "105 : download"},
        {6, 106, 1, 15, "106 : every list"},
        {7, 107, 1, std::nullopt, "107 : no flag"},
    });
    const std::map<std::uint8_t, QStringList> expected = {
        {kMenuGlobal, {"101 : tree only", "102 : tree and print", "106 : every list"}},
        {kMenuPrint, {"102 : tree and print", "106 : every list"}},
        {kMenuUpload, {"104 : upload", "106 : every list"}},
        {kMenuDownload, {"105 : download", "106 : every list"}},
    };
    for (const auto& [kind, texts] : expected)
        EXPECT_EQ(textsOf(build(kind)), texts) << "kind " << int(kind);
}

TEST_F(MenuListTest, EntriesCarryTheRowAndTheirPosition)
{
    // The rows go in with 990 first and must come out with 724 first, so Index is the position
    // after sorting, not the row's place in the table.
    replaceTreeRows({{237, 990, 6, 1, "990 : Dump"}, {118, 724, 3, 15, "724 : Plan"}});
    const auto list = build(kMenuGlobal);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Text, "724 : Plan");
    EXPECT_EQ(list[0].MsgId, 118);
    EXPECT_EQ(list[0].MmcNo, 724);
    EXPECT_EQ(list[0].MmcGroup, 3);
    EXPECT_EQ(list[1].MmcNo, 990);
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].Index, int(i));
        EXPECT_EQ(list[i].Checked, 255);
    }
}

TEST_F(MenuListTest, RowsOfAnotherCountryAreLeftOut)
{
    // The 64-character mask has its single 1 in the first place, which admits gnCountry 0. The
    // first build runs under the country the fixture left set, which the mask shuts out; a row
    // given no mask appears both times.
    const QString onlyKorea = "1" + QString(63, '0');
    replaceTreeRows({{1, 101, 1, 1, "101 : Korea only", {}, onlyKorea}, {2, 102, 1, 1, "102 : everywhere"}});
    EXPECT_EQ(textsOf(build(kMenuGlobal)), QStringList{"102 : everywhere"});
    gnCountry = 0;
    EXPECT_EQ(textsOf(build(kMenuGlobal)), (QStringList{"101 : Korea only", "102 : everywhere"}));
}

TEST_F(MenuListTest, TheLanguageOrdersAndNamesTheEntries)
{
    // The two languages sort these rows in opposite ways, so the order must come from the text
    // shown: the row named Beta is first by its Korean text and second by its English one.
    replaceTreeRows({{1, 101, 1, 1, "Beta", "가"}, {2, 102, 1, 1, "Alpha", "나"}});
    gnLanguage = 1;
    EXPECT_EQ(textsOf(build(kMenuGlobal)), (QStringList{"가", "나"}));
    gnLanguage = 5;   // a language without texts of its own reads English
    EXPECT_EQ(textsOf(build(kMenuGlobal)), (QStringList{"Alpha", "Beta"}));
}

TEST_F(MenuListTest, NoRowTakenLeavesOneEmptyEntry)
{
    // An empty table and a table whose only row has the print bit alone must end alike. The
    // placeholder has Checked 0, where an entry made from a row starts at 255.
    for (const std::vector<TreeRow>& rows : {std::vector<TreeRow>{}, std::vector<TreeRow>{{1, 101, 1, 2, "101 : x"}}}) {
        replaceTreeRows(rows);
        const auto list = build(kMenuGlobal);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Index, 0);
        EXPECT_EQ(list[0].MsgId, 0);
        EXPECT_EQ(list[0].MmcNo, 0);
        EXPECT_EQ(list[0].MmcGroup, 0);
        EXPECT_EQ(list[0].Text, "");
        EXPECT_EQ(list[0].Checked, 0);
    }
}

TEST_F(MenuListTest, TransferListsShowTheWlanEntryAsItsBlock)
{
    // Both transfer lists use the English block text whatever the language, while the global list
    // keeps the row's own text in the current language.
    replaceTreeRows({{155, 845, 8, 15, "845 : WLAN Options", "845 : WLAN 옵션"}});
    for (const std::uint8_t language : {0, 1}) {
        gnLanguage = language;
        EXPECT_EQ(build(kMenuUpload)[0].Text, "845 : WLAN Options (845~849)");
        EXPECT_EQ(build(kMenuDownload)[0].Text, "845 : WLAN Options (845~849)");
    }
    EXPECT_EQ(build(kMenuGlobal)[0].Text, "845 : WLAN 옵션");
}

TEST_F(MenuListTest, AdminSeesTheMmcsThatTable802OpensToTenant1)
{
    replaceTreeRows({
        {10, 100, 1, 1, "100 : A"},
        {20, 425, 2, 1, "425 : B"},
        {21, 4251, 2, 1, "4251 : C"},
        {30, 701, 3, 1, "701 : D"},
    });
    // The number of 802 is outside text: quotes and wildcards in it match only themselves.
    useAccessLevels({{"425", 1}, {"4251", 1}, {"100", 0}, {"7*", 1}, {"4'2", 1}});
    gnUserMode = 1;
    EXPECT_EQ(textsOf(build(kMenuGlobal)), (QStringList{"425 : B", "4251 : C", "4251 : C"}));
}

TEST_F(MenuListTest, AdminTransferAndPrintListsAreCopiesOfTheGlobalList)
{
    replaceTreeRows({{155, 845, 8, 15, "845 : WLAN Options"}, {2, 102, 1, 2, "102 : print only"}});
    useAccessLevels({{"845", 1}, {"102", 1}});
    gnUserMode = 1;
    // gaMenuItems has to be filled first, because the other ADMIN lists are taken from it. MMC 102
    // is opened in 802 but lacks the tree bit, so it is missing here and from the copies too.
    BuildMenuItemList(kMenuGlobal, gaMenuItems);
    ASSERT_EQ(textsOf(gaMenuItems), QStringList{"845 : WLAN Options"});
    // A newly built entry would have Checked 255 and, for a transfer, the block text with
    // (845~849). Finding 0 and the plain text below shows that the lists were copied, not built
    // again.
    gaMenuItems[0].Checked = 0;
    for (const std::uint8_t kind : {kMenuPrint, kMenuUpload, kMenuDownload}) {
        const auto list = build(kind);
        ASSERT_EQ(list.size(), 1u) << int(kind);
        EXPECT_EQ(list[0].Text, "845 : WLAN Options");
        EXPECT_EQ(list[0].Checked, 0);
    }
}

TEST_F(MenuListTest, DatabaseErrorsReachTheCaller)
{
    gnUserMode = 1;
    // The new database has no table 802, which an ADMIN list needs, so the error must pass through
    // BuildMenuItemList instead of ending in the one empty entry.
    gdbWork = db::Database::create(pathOf("no_access_table.mdb"));
    std::vector<TMenuItem> list;
    EXPECT_THROW(BuildMenuItemList(kMenuGlobal, list), db::Error);
}

// A tree item opens its sheet only where a layout row applies to the same country, system and
// version; otherwise its window answers that the layout is not defined and opens nothing.
TEST_F(MenuListTest, EveryTreeItemOfEveryCountryAndVersionHasASheetLayout)
{
    std::vector<std::uint8_t> countries;
    for (auto rows = gdbSheetInfo->openRecordset("SELECT * FROM item_select WHERE mmc_no = 812"); !rows->eof();
         rows->moveNext())
        countries.push_back(std::uint8_t(rows->field("text_id").toLong()));
    std::vector<std::int16_t> versions;
    for (auto rows = gdbSheetInfo->openRecordset("SELECT * FROM version_info"); !rows->eof(); rows->moveNext())
        versions.push_back(std::int16_t(rows->field("current").toLong()));
    // Without these floors, an empty query would leave the loops below with nothing to do and the
    // test would pass unchecked.
    ASSERT_GT(countries.size(), 10u);
    ASSERT_GT(versions.size(), 10u);

    auto layouts = gdbSheetInfo->openRecordset("SELECT * FROM sheet_draw");
    QStringList missing;
    for (const std::uint8_t country : countries) {
        for (const std::int16_t version : versions) {
            // Both globals must be set before build and the layout search, since neither takes the
            // country or version as an argument.
            gnCountry = country;
            gnDbVersion = version;
            for (const TMenuItem& item : build(kMenuGlobal)) {
                // The placeholder of an empty list has group 0, so it is passed over here as well
                // and is not reported as MMC 0 without a layout.
                const bool opensSheet = item.MmcGroup != kNoTreeGroup && item.MmcNo != kDumpWindowItem;
                if (opensSheet && !FindFirstApplicable(*layouts, "mmc_no = " + QString::number(item.MmcNo)))
                    missing << QStringLiteral("%1 (country %2, version %3)").arg(item.MmcNo).arg(country).arg(version);
            }
        }
    }
    // The message gives the full count but names no more than the first 20, as one absent layout
    // can repeat for many countries and versions.
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " tree items without a layout, first: "
                                   << missing.mid(0, 20).join(", ").toStdString();
}

} // namespace
