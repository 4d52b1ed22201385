// On-line a save stands only once the system took its upload, so the upload waits until the
// save is in the file: a write or sync of the save that fails uploads nothing. The commit's
// last writes can only follow the upload; whichever fails, the save is rolled back, the user
// told, the file keeps its old content and the sheet stays modified, so that the next save
// sends it again.

#include "failing_disk.h"
#include "file_content.h"

#include "../common/prompt_matchers.h"
#include "../sheetwin/sheetwin_fixture.h"

#include "shellstate/shell_globals.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetwin/sheetwin_globals.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using failing_disk::FaultKind;
using failing_disk::kFaultKinds;

const QString kStationTable = QStringLiteral("9002");
constexpr int kStations = 640;

// The save of the test sheet: every station record gets the number of the save.
void saveEveryStation(std::int16_t, std::int16_t, std::int16_t)
{
    static int saves = 0;
    gdbWork->execute(QStringLiteral("UPDATE %1 SET saved = %2").arg(kStationTable).arg(++saves));
}

// The scripted link, noting each upload sent after the disk failed.
class WatchingLink : public SheetLink {
public:
    explicit WatchingLink(ScriptedLink& link) : link_(link) {}

    std::uint8_t RequestMessage(std::int16_t msgId, std::uint8_t sub, const QString& text) override
    {
        return link_.RequestMessage(msgId, sub, text);
    }
    std::uint8_t EncodeMmcTableForUpload(std::int16_t msgId, std::uint8_t kind) override
    {
        if (failing_disk::fired())
            ++uploadsAfterTheFault;
        return link_.EncodeMmcTableForUpload(msgId, kind);
    }
    void EndSession(SessionEnd reason) override { link_.EndSession(reason); }
    void EnableIdleTimers(bool enabled) override { link_.EnableIdleTimers(enabled); }

    int uploadsAfterTheFault = 0;

private:
    ScriptedLink& link_;
};

// The station table, and the test sheet's save of it.
void makeStationSheet()
{
    gdbWork->execute(QStringLiteral("CREATE TABLE %1 (port_no LONG, saved LONG)").arg(kStationTable));
    gdbWork->beginTrans();
    for (int port = 0; port < kStations; ++port)
        gdbWork->execute(QStringLiteral("INSERT INTO %1 (port_no, saved) VALUES (%2, 0)").arg(kStationTable).arg(port));
    gdbWork->commitTrans();
    const SheetRange range = SheetRangeOf(100);
    RegisterSheetProcedures(range, RegisteredSheetProcedures(range).fill, saveEveryStation);
}

class OnLineSaveTest : public SheetWindowTest, public ::testing::WithParamInterface<FaultKind> {
protected:
    void SetUp() override
    {
        failing_disk::install();
        SheetWindowTest::SetUp();
        makeStationSheet();
        UseSheetLink(&watching_);
        gbOnLine = -1;
    }

    void TearDown() override
    {
        failing_disk::disarm();
        SheetWindowTest::TearDown();
    }

    QStringList stations() const { return recordsOf(pathOf("work.dpl"), kStationTable); }

    WatchingLink watching_{link_};
};

TEST_P(OnLineSaveTest, ASaveTheDiskRefusesIsRolledBackAndNotUploaded)
{
    frmChild* sheet = open(100);
    typeInto(sheet->grdForm(), 1, 1, "changed");
    const QStringList before = stations();
    for (int n = 1;; ++n) {
        SCOPED_TRACE(QStringLiteral("fault at operation %1").arg(n).toStdString());
        link_.calls.clear();
        dialogs::Script user;
        user.answer(dialogs::OK);
        failing_disk::arm({GetParam().operation, n, GetParam().resultCode});
        sheet->ExcutetbrChildFunction(kCmdSave);
        failing_disk::disarm();
        if (!failing_disk::fired()) {
            EXPECT_EQ(link_.calls, std::vector<QString>{"upload 1"});
            EXPECT_EQ(gbSheetModified, 0);
            EXPECT_NE(stations(), before);
            break;
        }
        EXPECT_EQ(watching_.uploadsAfterTheFault, 0);
        EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = LoadTitleString(GetParam().saveFailedText)})));
        EXPECT_EQ(gbSheetModified, -1);
        EXPECT_EQ(integrityOf(pathOf("work.dpl")), "ok");
        EXPECT_EQ(stations(), before);
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, OnLineSaveTest, ::testing::ValuesIn(kFaultKinds),
                         [](const ::testing::TestParamInfo<FaultKind>& info) { return std::string(info.param.name); });

// An upload whose outcome is not known (its answers did not pair and the table could not be read
// back): the save stands, the typed rows stay in the work database, and the save's box names the
// table.
class OnLineSaveNotKnownTest : public SheetWindowTest {
protected:
    void SetUp() override
    {
        SheetWindowTest::SetUp();
        makeStationSheet();
        gbOnLine = -1;
    }
};

TEST_F(OnLineSaveNotKnownTest, KeepsTheTypedRowsInTheWorkDatabase)
{
    frmChild* sheet = open(100);
    typeInto(sheet->grdForm(), 1, 1, "changed");
    const QStringList before = recordsOf(pathOf("work.dpl"), kStationTable);
    link_.calls.clear();
    link_.states = {LINK_NOT_KNOWN};
    dialogs::Script user;
    user.answer(dialogs::OK);
    sheet->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(link_.calls, std::vector<QString>{"upload 1"});
    ASSERT_EQ(user.prompts().size(), 1u);
    EXPECT_TRUE(user.prompts()[0].text.startsWith(LoadTitleString(9509) + "\n    ")) << user.prompts()[0].text.toStdString();
    EXPECT_NE(recordsOf(pathOf("work.dpl"), kStationTable), before);
    EXPECT_EQ(gbSheetModified, 0);
}

} // namespace
