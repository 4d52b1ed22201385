// The IP station and IP phone sheets as a technician uses them on mkfixture's file, off-line: a
// port number typed into MMC 840 is stored in its two bytes; a version typed into MMC 841 takes
// its "V" form and a list choice stands after reopening; MMC 8411 refuses entries that outgrow
// their total and shares the rest out when it saves.

#include "journey.h"

#include "../common/prompt_matchers.h"
#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <QApplication>

#include <gmock/gmock.h>

namespace {

constexpr int kValue = 2;   // the value column of 841 and 8411
constexpr std::int16_t kTextTotalExceeded = 9343;

class IpPhoneJourney : public JourneyTest {
protected:
    static QString field(const QString& sql, int position)
    {
        auto rows = gdbWork->openRecordset(sql);
        return rows->eof() ? QStringLiteral("<no record>") : rows->field(position).textOr("~");
    }
};

TEST_F(IpPhoneJourney, APortTypedInto840IsStoredInItsTwoBytes)
{
    startOnScreen(2800);
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(840);
    screenshot(&sheet, "mmc840");
    // The IP phone of port 144 comes first; the lobby's IP station (176) has its record.
    EXPECT_EQ(cell(sheet, 1, 0), "144");
    EXPECT_EQ(cell(sheet, 2, 0), "176");
    EXPECT_EQ(cell(sheet, 2, 2), "192.168.0.41");
    EXPECT_EQ(cell(sheet, 2, 6), "V1.23");
    EXPECT_EQ(cell(sheet, 3, 6), "Disconnect");
    typeIntoCell(sheet, 2, 12, "5070");
    EXPECT_EQ(cell(sheet, 2, 12), "5070");
    save();
    EXPECT_EQ(field("SELECT * FROM 840 WHERE port_no = 176", 19), "19");   // 5070 = 19 * 256 + 206
    EXPECT_EQ(field("SELECT * FROM 840 WHERE port_no = 176", 20), "206");
    EXPECT_EQ(field("SELECT * FROM 840 WHERE port_no = 177", 23), "255");   // the port without a record got one
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

TEST_F(IpPhoneJourney, AVersionAndAChoiceOf841StandAfterReopening)
{
    startOnScreen(2800);
    dialogs::Script unexpected;
    frmChild& sheet = openSheetByMouse(841);
    screenshot(&sheet, "mmc841");
    EXPECT_EQ(cell(sheet, 1, kValue), "V1.05");
    typeIntoCell(sheet, 2, kValue, "235");
    EXPECT_EQ(cell(sheet, 2, kValue), "V2.35");
    reachCell(sheet, 32, kValue);
    const QString before = cell(sheet, 32, kValue);
    chooseNextEntry(sheet);
    const QString chosen = cell(sheet, 32, kValue);
    ASSERT_NE(chosen, before);
    save();
    closeSheet(sheet);

    frmChild& again = openSheetByMouse(841);
    EXPECT_EQ(cell(again, 2, kValue), "V2.35");
    EXPECT_EQ(cell(again, 32, kValue), chosen);
    EXPECT_EQ(cell(again, 62, kValue), "3");
    EXPECT_EQ(cell(again, 63, kValue), "30");
    EXPECT_EQ(field("SELECT * FROM 841", 1), "565");
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(again);
}

TEST_F(IpPhoneJourney, EntriesOf8411BeyondTheirTotalAreRefusedAndTheRestIsSharedOut)
{
    startOnScreen(2800);
    frmChild& sheet = openSheetByMouse(8411);
    screenshot(&sheet, "mmc8411");
    ASSERT_EQ(cell(sheet, 121, kValue), "16");
    typeIntoCell(sheet, 111, kValue, "15");
    {
        dialogs::Script script;
        script.answer(dialogs::OK);
        save();
        EXPECT_THAT(script.prompts(),
                    ::testing::ElementsAre(IsMessage({.text = LoadTitleString(kTextTotalExceeded) + " 16"})));
    }
    EXPECT_EQ(cell(sheet, 111, kValue), "4");   // laid out and filled again
    EXPECT_EQ(field("SELECT * FROM 8411", 99), "4");

    dialogs::Script unexpected;
    typeIntoCell(sheet, 111, kValue, "5");
    save();
    EXPECT_EQ(field("SELECT * FROM 8411", 98), "9");   // 16 - 5 - 2
    EXPECT_EQ(field("SELECT * FROM 8411", 99), "5");
    EXPECT_EQ(field("SELECT * FROM 8411", 109), "7");   // on no row, kept
    EXPECT_TRUE(unexpected.prompts().empty());
    closeSheet(sheet);
}

struct Language {
    int index;
    const char* name;
};

class IpPhoneLanguageJourney : public JourneyTest, public ::testing::WithParamInterface<Language> {};

TEST_P(IpPhoneLanguageJourney, SheetsShowInTheLanguage)
{
    writeSettings(QStringLiteral("[FORMDEF]\nUSE_LANG=%1\n").arg(GetParam().index));
    startOnFixture();
    for (const int mmc : {840, 841}) {
        frmChild& sheet = openSheetByMouse(mmc);
        EXPECT_FALSE(cell(sheet, 0, 2).isEmpty());
        screenshot(&sheet, QStringLiteral("mmc%1_%2").arg(mmc).arg(GetParam().name));
        closeSheet(sheet);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, IpPhoneLanguageJourney,
                         ::testing::Values(Language{1, "korean"}, Language{10, "russian"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
