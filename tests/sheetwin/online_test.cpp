// On-line paths with the scripted link: the downloads before a sheet opens, the uploads after
// it is saved, and the sub-code switch of the MMC 709 sheet.

#include "sheetwin_fixture.h"

#include "app/main_modes.h"
#include "grid/grid_model.h"
#include "link/link.h"
#include "link/link_globals.h"
#include "link/request_end.h"
#include "sheetwin/open_sheet.h"
#include "sheetwin/sheet_commands.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <QApplication>

namespace {

using Calls = std::vector<QString>;

class OnLineTest : public SheetWindowTest {
protected:
    void SetUp() override
    {
        SheetWindowTest::SetUp();
        gbOnLine = -1;
    }
    // Opens the sheet and forgets its download.
    frmChild* openQuietly(int mmc)
    {
        frmChild* sheet = open(mmc);
        link_.calls.clear();
        return sheet;
    }
    QString request(int msgId, const QString& text = {}) const
    {
        return QStringLiteral("request %1 255 '%2'").arg(msgId).arg(text);
    }
};

TEST_F(OnLineTest, ItemsDownloadTheirCompanionMessagesFirst)
{
    struct Case {
        int mmc;
        Calls requests;
    };
    const Case cases[] = {
        {606, {request(111), request(6)}},   // message 6
        {305, {request(163), request(15)}},  // message 163
        {100, {request(1)}},
    };
    for (const Case& c : cases) {
        link_.calls.clear();
        link_.idleTimers.clear();
        frmChild* sheet = open(c.mmc);
        ASSERT_NE(sheet, nullptr) << c.mmc;
        EXPECT_EQ(link_.calls, c.requests) << c.mmc;
        EXPECT_EQ(link_.idleTimers, (std::vector<bool>{false, true})) << c.mmc;
    }
    EXPECT_EQ(DownloadRequestsOf(173), (std::vector<std::int16_t>{111, 173}));
    EXPECT_EQ(DownloadRequestsOf(117), (std::vector<std::int16_t>{206, 117}));
    EXPECT_EQ(DownloadRequestsOf(95), (std::vector<std::int16_t>{23, 95}));
    EXPECT_EQ(DownloadRequestsOf(144), (std::vector<std::int16_t>{145, 144}));
}

TEST_F(OnLineTest, Item237SendsTheAskedValueInSixCharacters)
{
    const std::pair<QString, QString> values[] = {{"12", "000012"}, {"123456", "123456"}, {"12345678", "123456"}};
    for (const auto& [typed, sent] : values) {
        link_.calls.clear();
        user_.input(typed);
        open(304);
        EXPECT_EQ(link_.calls, Calls{request(237, sent)}) << typed.toStdString();
    }
    ASSERT_FALSE(user_.prompts().empty());
    EXPECT_EQ(user_.prompts()[0].text, text(2362));
    EXPECT_EQ(user_.prompts()[0].title, text(2363));
}

TEST_F(OnLineTest, AnEmptyValueOf237SendsNothing)
{
    user_.cancelInput().answer(dialogs::OK);
    gsSelectedItem = QString::number(indexOf(304));
    OpenMmcSheet();
    ASSERT_EQ(user_.prompts().size(), 2u);
    EXPECT_EQ(user_.prompts()[1].text, text(2306) + text(2324));
    EXPECT_EQ(user_.prompts()[1].title, text(2024));
    EXPECT_TRUE(link_.calls.empty());
    EXPECT_EQ(gnOpenSheets, 0);
    EXPECT_EQ(gsSelectedItem, "");
}

// A sheet opens only on rows the system sent in this open: any other end of a request is one
// box (none here where the link has told it already) and no window.
TEST_F(OnLineTest, OnlyARequestThatWentThroughOpensTheWindow)
{
    struct Case {
        std::deque<std::uint8_t> states;
        Calls calls;
        QString box;   // the one box, if the caller tells it
        bool opens = false;
        bool onLineAfter = true;
    };
    const QString noSuchMmc = "No corresponding MMC....";
    const Case cases[] = {
        {{LINK_OK, LINK_OK}, {request(111), request(6)}, {}, true},
        {{LINK_FAILED}, {request(111)}, {}},       // the link has told each of these four
        {{LINK_LOST}, {request(111)}, {}},
        {{LINK_LOGGED_OUT}, {request(111)}, {}},
        {{LINK_OK, LINK_NOT_STORED}, {request(111), request(6)}, {}},
        {{LINK_NO_SUCH_MMC}, {request(111)}, noSuchMmc},
        {{LINK_NOT_ACCEPTED, LINK_OK}, {request(111)}, text(9945)},
        {{LINK_RETRY}, {request(111)}, text(9936)},
        {{LINK_OK, LINK_OTHER_USER}, {request(111), request(6), "disconnect"}, OtherUserOffLineText(), false, false},
        {{LINK_OK, 99}, {request(111), request(6)}, text(2309)},   // a state not known: refused
    };
    for (const Case& c : cases) {
        gbOnLine = -1;
        link_.calls.clear();
        link_.idleTimers.clear();
        link_.states = c.states;
        dialogs::Script user;
        if (!c.box.isEmpty())
            user.answer(dialogs::OK);
        gsSelectedItem = QString::number(indexOf(606));   // two requests: 111 and 6
        OpenMmcSheet();
        EXPECT_EQ(active() != nullptr && active()->MmcNumber() == 606, c.opens) << c.calls.back().toStdString();
        EXPECT_EQ(link_.calls, c.calls);
        QStringList boxes;
        for (const dialogs::Prompt& prompt : user.prompts())
            boxes << prompt.text;
        EXPECT_EQ(boxes, c.box.isEmpty() ? QStringList{} : QStringList{c.box}) << c.calls.back().toStdString();
        EXPECT_EQ(gbOnLine == -1, c.onLineAfter);
        EXPECT_EQ(link_.idleTimers.back(), c.onLineAfter);
        CloseAllSheets();
        QApplication::processEvents();
    }
}

TEST_F(OnLineTest, SavingUploadsEachMessageInItsOrder)
{
    struct Case {
        int mmc;
        Calls uploads;
    };
    const Case cases[] = {
        {806, {"upload 11", "upload 14"}},                 // 806, then its ports (8061)
        {750, {"upload 15", "upload 10", "upload 25"}},   // 899 first, then both entries of 750
        {100, {"upload 1"}},
    };
    for (const Case& c : cases) {
        frmChild* sheet = openQuietly(c.mmc);
        sheet->ExcutetbrChildFunction(kCmdSave);
        EXPECT_EQ(link_.calls, c.uploads) << c.mmc;
        EXPECT_EQ(gbSheetUploaded, -1);
    }
}

TEST_F(OnLineTest, ASubCodeOf709UploadsItsOwnMessage)
{
    frmChild* sheet = openQuietly(709);
    sheet->cboGroup().setListIndex(1);   // "Special": 7091, message 113
    EXPECT_EQ(link_.calls, Calls{request(113)});
    EXPECT_EQ(sheet->txtMmc().Text(), "7091");
    link_.calls.clear();
    sheet->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(link_.calls, Calls{"upload 113"});
    EXPECT_EQ(recording().saves, std::vector<QString>{"7091 0 1"});
}

// After a table that did not go nothing more goes; one box names each table under what became of
// it, and the save does not count as done.
TEST_F(OnLineTest, AFailedUploadStopsTheList)
{
    frmChild* sheet = openQuietly(750);
    link_.states = {LINK_OK, LINK_FAILED};
    user_.answer(dialogs::OK);
    sheet->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(link_.calls, (Calls{"upload 15", "upload 10"}));
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts()[0].text, text(9517) + "\n    " + TableTitleOf(15) + "\n\n" + text(9519) + "\n    "
                                           + TableTitleOf(10) + "\n    " + TableTitleOf(25));
    EXPECT_EQ(user_.prompts()[0].title, text(9521));
    EXPECT_TRUE(LastSaveFailed());
    EXPECT_EQ(link_.idleTimers.back(), true);
}

// Each table of a save has its own outcome: one whose outcome is not known does not keep the
// sheet's next tables from going; the save stands, but does not count as uploaded. 709's pages
// follow the same rule.
TEST_F(OnLineTest, ATableNotKnownLeavesTheNextTablesToGo)
{
    struct Case {
        int mmc;
        int page;   // 709's page, chosen in its selector
        std::deque<std::uint8_t> states;
        Calls uploads;
    };
    const Case cases[] = {
        {806, 0, {LINK_NOT_KNOWN, LINK_OK}, {"upload 11", "upload 14"}},
        {750, 0, {LINK_OK, LINK_NOT_KNOWN, LINK_OK}, {"upload 15", "upload 10", "upload 25"}},
        {709, 1, {LINK_NOT_KNOWN}, {"upload 113"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        // The sheet left was saved, not uploaded: its question is asked, and No leaves it.
        if (&c != cases)
            user_.answer(dialogs::No);
        // One box names the tables: those that went, and the one not known.
        user_.answer(dialogs::OK);
        frmChild* sheet = openQuietly(c.mmc);
        const std::size_t told = user_.prompts().size();
        if (c.page > 0)
            sheet->cboGroup().setListIndex(c.page);
        link_.calls.clear();
        link_.states = c.states;
        gbSheetUploaded = 0;
        sheet->ExcutetbrChildFunction(kCmdSave);
        EXPECT_EQ(link_.calls, c.uploads);
        EXPECT_EQ(gbSheetModified, 0) << "the save stands: the typed rows are kept";
        EXPECT_EQ(gbSheetUploaded, 0) << "a table not known is not counted as uploaded";
        EXPECT_FALSE(LastSaveFailed());
        ASSERT_EQ(user_.prompts().size(), told + 1);
        const auto notKnown = std::ranges::find(c.states, std::uint8_t(LINK_NOT_KNOWN)) - c.states.begin();
        const std::int16_t msgId = std::int16_t(c.uploads[std::size_t(notKnown)].mid(7).toInt());
        EXPECT_TRUE(user_.prompts().back().text.contains(text(9509) + "\n    " + TableTitleOf(msgId)));
    }
}

// A table the file gives no rows of sends nothing, and the box names only the tables that went:
// 750's first table empty, its second held and its third refused.
TEST_F(OnLineTest, ATableThatSendsNothingIsNotNamed)
{
    frmChild* sheet = openQuietly(750);
    link_.emptyTables = {15};
    link_.states = {LINK_OK, LINK_OK, LINK_NOT_ACCEPTED};
    user_.answer(dialogs::OK);
    sheet->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(link_.calls, (Calls{"upload 15", "upload 10", "upload 25"}));
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts()[0].text,
              text(9517) + "\n    " + TableTitleOf(10) + "\n\n" + text(9518) + "\n    " + TableTitleOf(25));
    EXPECT_TRUE(LastSaveFailed());
}

TEST_F(OnLineTest, ARefusedSaveUploadsNothing)
{
    frmChild* sheet = openQuietly(100);
    typeInto(sheet->grdForm(), 1, 1, "changed");
    recording().failSave = true;
    user_.answer(dialogs::OK);
    sheet->ExcutetbrChildFunction(kCmdSave);
    EXPECT_TRUE(link_.calls.empty());
    EXPECT_EQ(gbSheetModified, -1);
}

TEST_F(OnLineTest, SavingTheDialPlanOwnerReadsThePlanBack)
{
    frmChild* sheet = openQuietly(315);
    sheet->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(link_.calls, (Calls{"upload 22", request(118)}));
}

TEST_F(OnLineTest, SavingTheSystemIdentityEndsTheConnection)
{
    open(100);
    frmChild* sheet = openQuietly(811);
    sheet->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(link_.calls, (Calls{"upload 18", "disconnect"}));
    QApplication::processEvents();
    EXPECT_TRUE(OpenSheetWindows().empty());
    EXPECT_EQ(gnOpenSheets, 0);
}

TEST_F(OnLineTest, ASavedButNotUploadedSheetAsksBeforeItIsLeft)
{
    frmChild* sheet = openQuietly(722);
    ASSERT_GE(sheet->cboGroup().ListCount(), 0);
    gbSheetUploaded = 0;   // a selector saved the slice without uploading it
    user_.answer(dialogs::No);
    open(100);
    ASSERT_EQ(user_.prompts().size(), 1u);
    EXPECT_EQ(user_.prompts()[0].text, text(2010));
}

// One box for each end of the request but success (none where the link has told it), and the
// sheet as it was.
TEST_F(OnLineTest, AFailed709SwitchKeepsTheSheetAsItWas)
{
    frmChild* sheet = openQuietly(709);
    const QString shown = sheet->cboGroup().Text();
    const std::pair<std::uint8_t, QString> failures[] = {
        {LINK_LOST, {}},
        {LINK_FAILED, {}},
        {LINK_NOT_STORED, {}},
        {LINK_NO_SUCH_MMC, text(2247)},
        {LINK_NOT_ACCEPTED, text(9945)},
        {LINK_RETRY, text(9936)},
    };
    for (const auto& [state, message] : failures) {
        link_.states = {state};
        dialogs::Script user;
        if (!message.isEmpty())
            user.answer(dialogs::OK);
        sheet->cboGroup().setListIndex(2);
        QStringList boxes;
        for (const dialogs::Prompt& prompt : user.prompts())
            boxes << prompt.text;
        EXPECT_EQ(boxes, message.isEmpty() ? QStringList{} : QStringList{message}) << int(state);
        EXPECT_EQ(sheet->txtMmc().Text(), "709");
        EXPECT_EQ(sheet->lblIndex2().Caption(), "0");
        EXPECT_EQ(sheet->cboGroup().Text(), shown);
    }
    EXPECT_EQ(recording().fills.size(), 1u);
}

// An upload that ended on another PC's notice is rolled back and told, naming the sheet whose
// change did not reach the system; the on-line mode ends.
TEST_F(OnLineTest, ASaveEndedByANoticeIsTold)
{
    frmChild* sheet = openQuietly(100);
    typeInto(sheet->grdForm(), 1, 1, "changed");
    link_.states = {LINK_OTHER_USER};
    user_.answer(dialogs::OK);
    sheet->ExcutetbrChildFunction(kCmdSave);
    ASSERT_EQ(user_.prompts().size(), 1u);
    const QString& told = user_.prompts()[0].text;
    EXPECT_TRUE(told.startsWith(OtherUserOffLineText() + "\n\n" + text(9850) + "\nMMC 100")) << told.toStdString();
    EXPECT_EQ(user_.prompts()[0].title, text(2024));
    EXPECT_EQ(link_.calls, (Calls{"upload 1", "disconnect"}));
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_TRUE(LastSaveFailed());
}

// Another PC's notice in place of the page's answer: one box, and the on-line mode ends.
TEST_F(OnLineTest, ANoticeAt709SwitchEndsTheOnLineMode)
{
    frmChild* sheet = openQuietly(709);
    link_.states = {LINK_OTHER_USER};
    dialogs::Script user;
    user.answer(dialogs::OK);
    sheet->cboGroup().setListIndex(1);
    ASSERT_EQ(user.prompts().size(), 1u);
    EXPECT_EQ(user.prompts()[0].text, OtherUserOffLineText());
    EXPECT_EQ(link_.calls, (Calls{request(113), "disconnect"}));
    EXPECT_EQ(gbOnLine, 0);
    QApplication::processEvents();
    EXPECT_TRUE(OpenSheetWindows().empty());
    EXPECT_EQ(recording().fills.size(), 1u) << "no page filled from a table the system did not send";
}

} // namespace
