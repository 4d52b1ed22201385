// Programmable-key values between their stored numbers and their cell texts, per key kind, over
// the fixture's dial number plan and the built key lists (kind 11: ALL, BUSY...; kind 16: PERS,
// STN, SYS).

#include "../mmc100/sheets_fixture.h"

#include "core/vb.h"
#include "sheetdef/conversions.h"
#include "sheets/mmc700/key_values.h"
#include "shellstate/shell_globals.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int16_t kNone = -32768;

struct BothWays {
    int kind;
    std::int16_t value;
    const char* text;
};

// What a value shows is what its text stores again.
const BothWays kBothWays[] = {
    {17, 12, "203"},             // a port as its tenant-1 station
    {17, 15, ""},                // a port without a tenant-1 number shows nothing
    {142, 4096, "777"},
    {55, 4096, "777"},           // up to 4096 a port
    {55, 10, "201"},
    {55, 4097, "1001"},          // beyond, dial digits
    {55, -5, "8004"},            // negative: dial digits too
    {86, 2, "601"},              // a group of MMC 601: port 350
    {202, 2, "601"},
    {203, 2, "602"},             // a group of MMC 603: port 370
    {27, 10, "*"},
    {27, 11, "11"},
    {36, 3, "3"},
    {140, DigitStringToWord("12*#"), "12*#"},
    {141, 298, "12*"},
    {141, 90, "05*"},
    {141, 5, "005"},
    {141, 291, "123"},
    {11, 1, "BUSY"},
    {16, 1, "STN"},
    {16, 0, "PERS"},
    {255, 1234, "1234"},
    {255, -7, "-7"},
    {0, 999, "999"},
    {70, 3, "3"},
};

struct Shown {
    int kind;
    std::int16_t value;
    const char* text;
};

// Values that show a text storing something else.
const Shown kShownOnly[] = {
    {55, 32767, ""},                          // no dialled number, though it packs "7"
    {55, DigitStringToWord("012"), ""},       // packs to port 303, which has no station
    {55, DigitStringToWord("1000"), "777"},   // packs to 4096, a port with a station
    {141, 288, "120"},
    {11, 99, ""},                             // no such entry
    {17, 999, ""},                            // no such port
};

struct Stored {
    int kind;
    const char* text;
    std::int16_t value;
};

// Texts that store a value showing something else.
const Stored kStoredOnly[] = {
    {55, "012", 303},                         // digits, not a port
    {55, "1000", 4096},
    {55, "305", DigitStringToWord("305")},    // a tenant-2 number is no station of a key
    {17, "305", kNone},
    {86, "305", kNone},
    {17, "999", kNone},
    {17, "2'1", kNone},                       // an apostrophe is looked up like any text
    {11, "NOBODY", kNone},
    {11, "HOLD", kNone},                      // a key kind's name is no entry of a list
    {11, "STN", kNone},                       // nor is an entry of the other list
    {16, "BUSY", kNone},
    {16, "Keyset 24", kNone},                 // nor a keyset
    {141, "12", 288},
    {141, "0", 0},
    {27, "abc", 0},
    {255, "2.5", 2},                          // half to even
    {255, "3.5", 4},
    {255, " 12 keys", 12},
};

class KeyValuesTest : public SheetsTest {
protected:
    void SetUp() override
    {
        SheetsTest::SetUp();
        std::vector<PlanRow> plan = kFixturePlan;
        plan.push_back({4096, kKeyset, "777"});
        plan.push_back({350, 206, "601"});
        plan.push_back({370, 205, "602"});
        setPlan(plan);
    }
};

TEST_F(KeyValuesTest, WhatAValueShowsStoresItAgain)
{
    for (const BothWays& c : kBothWays) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", value " + std::to_string(c.value));
        EXPECT_EQ(GetKeyDataText(std::uint8_t(c.kind), c.value), c.text);
        if (*c.text) {
            EXPECT_EQ(ConvertKeyValue(std::uint8_t(c.kind), c.text), c.value);
        }
    }
}

TEST_F(KeyValuesTest, ValuesThatShowAnotherText)
{
    for (const Shown& c : kShownOnly)
        EXPECT_EQ(GetKeyDataText(std::uint8_t(c.kind), c.value), c.text) << "kind " << c.kind << ", value " << c.value;
}

TEST_F(KeyValuesTest, TextsThatStoreAnotherValue)
{
    for (const Stored& c : kStoredOnly)
        EXPECT_EQ(ConvertKeyValue(std::uint8_t(c.kind), c.text), c.value) << "kind " << c.kind << ", " << c.text;
}

TEST_F(KeyValuesTest, ANumberBeyondSixteenBitsIsAnOverflow)
{
    for (const int kind : {255, 0, 27}) {
        try {
            ConvertKeyValue(std::uint8_t(kind), "99999");
            ADD_FAILURE() << "kind " << kind << " stored 99999";
        } catch (const vb::Error& error) {
            EXPECT_EQ(error.number, vb::Error::Overflow) << kind;
        }
    }
}

// A name of both lists stores the entry of the kind's own list, whichever row comes first.
TEST_F(KeyValuesTest, ANameOfBothListsStoresTheEntryOfTheKindsOwnList)
{
    const auto addEntry = [](int id) {
        addRow(*gdbSheetInfo, "item_info",
               {{"mmc_no", 7223}, {"id", id}, {"name", "BOTH"}, {"country", allCountries()},
                {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}});
    };
    addEntry(407);
    addEntry(425);
    EXPECT_EQ(ConvertKeyValue(16, "BOTH"), 6);
    EXPECT_EQ(ConvertKeyValue(11, "BOTH"), 7);
    EXPECT_EQ(GetKeyDataText(16, 6), "BOTH");
}

// A row that does not apply is passed over for the next one of the same id.
TEST_F(KeyValuesTest, OnlyApplicableEntriesCount)
{
    gdbSheetInfo->execute("DELETE * FROM item_info WHERE mmc_no = 7223 AND id = 402");
    for (const auto& [name, countries] : {std::pair{"NEVER", QString(64, u'0')}, std::pair{"NOANS", allCountries()}})
        addRow(*gdbSheetInfo, "item_info",
               {{"mmc_no", 7223}, {"id", 402}, {"name", name}, {"country", countries},
                {"System", systemMaskFor(39)}, {"Version", kFullVersionRange}});
    EXPECT_EQ(GetKeyDataText(11, 2), "NOANS");
    EXPECT_EQ(ConvertKeyValue(11, "NEVER"), kNone);
    EXPECT_EQ(ConvertKeyValue(11, "NOANS"), 2);
}

}  // namespace
