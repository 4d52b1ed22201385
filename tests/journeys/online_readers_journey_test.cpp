// Frames read where the program waits for something else reach the session through the real
// windows: 315 saved on-line over a direct cable reads the dial plan back at once, and the system
// refuses 315 behind its acknowledgement, in that read's wait (the program checks what the
// system holds), or refuses that read (the save's one box says the dial plan may differ); another
// PC's notice read in Mode On-Line's first read after the login is told.

#include "online_sheet_journey.h"

#include "link/request_end.h"
#include "link/session_events.h"
#include "shellstate/text_lookup.h"

#include <QTest>

namespace {

constexpr int kMsg315 = 63;
constexpr int kMsgDialPlan = 118;   // 724, read back after a save of 315
constexpr int kFirstReadAfterLogin = 141;

// Single-line stations 201 and 202, of one line class: a pair 315 takes.
void addTwoStationsOfOneClass(db::Database& system)
{
    for (int port = 0; port < 2; ++port) {
        system.execute(QStringLiteral("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (%1, 1, 0, 0, %1)")
                           .arg(port));
        system.execute(QStringLiteral("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (%1, 1, '%2', '%2')")
                           .arg(port)
                           .arg(201 + port));
    }
}

// On-line, 315's sheet pairs the two stations, to be saved.
class DialPlanOwner : public OnlineSheetJourney {
protected:
    void pairTheStationsIn315(bool lan)
    {
        startSimulator(lan);
        addTwoStationsOfOneClass(sim_->store().database());
        goOnLineByMenu("4321");
        ASSERT_EQ(gbOnLine, -1);
        frmChild* sheet = openSheet(315);
        ASSERT_NE(sheet, nullptr);
        typeIntoCell(*sheet, 1, 0, "201");
        typeIntoCell(*sheet, 1, 1, "202");
        ASSERT_EQ(cell(*sheet, 1, 1), "202");
    }
};

TEST_F(DialPlanOwner, ARefusalOf315InTheDialPlansReadIsCheckedByReadingItBack)
{
    dialogs::Script user;
    user.answer(dialogs::OK);
    pairTheStationsIn315(false);
    db::Database& system = sim_->store().database();
    // The system acknowledges 315's upload but keeps its old table, and says so in the read's wait:
    // the program reads 315 back, finds the old table, sends it again and finds it held.
    sim_->script().add(kMsg315, sim::Outcome::AckKeepTable);
    sim_->sendAheadOfAnswer(kMsgDialPlan, sim::makeMessage(kMsg315, 0, 1, sim::kCodeNotAccepted));
    const int readsBefore = sim_->receivedCount(kMsgDialPlan);
    save();
    ASSERT_EQ(sim_->receivedCount(kMsgDialPlan), readsBefore + 1) << "the dial plan read back";
    EXPECT_TRUE(QTest::qWaitFor([&system] { return !system.openRecordset("SELECT * FROM 315")->eof(); }, 60000))
        << "the system holds the saved 315";
    settleFor(50);
    EXPECT_TRUE(boxesOf(user).isEmpty()) << boxesOf(user).join(" / ").toStdString();
    EXPECT_EQ(gbOnLine, -1);
}

// 315 saved on-line, the system takes it and refuses the dial plan's read that follows: one box
// says the system holds 315 and that the program's copy of the dial plan may differ (it lacks the
// entry the system has since made), and how to read it.
TEST_F(DialPlanOwner, ADialPlanNotReadBackAfter315IsToldInTheSavesOneBox)
{
    dialogs::Script user;
    user.answer(dialogs::OK).answer(dialogs::OK);
    pairTheStationsIn315(true);
    db::Database& system = sim_->store().database();
    system.execute("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (2, 1, '203', '203')");
    sim_->script().addRead(kMsgDialPlan, sim::Outcome::NotAccepted);
    save();
    ASSERT_TRUE(QTest::qWaitFor([&user] { return !user.prompts().empty(); }, 10000));
    settleFor(100);
    ASSERT_EQ(boxesOf(user).size(), 1) << boxesOf(user).join("\n--\n").toStdString();
    const QString box = boxesOf(user).front();
    EXPECT_TRUE(box.startsWith(text(9517) + "\n    " + TableTitleOf(kMsg315))) << box.toStdString();
    EXPECT_TRUE(box.endsWith("\n\n" + text(9525) + "\n    724 : Dial Number Plan")) << box.toStdString();
    EXPECT_FALSE(system.openRecordset("SELECT * FROM 315")->eof()) << "the system holds the saved 315";
    const auto work = db::Database::open(dbDir() + "/workdb.mdb", true);
    EXPECT_TRUE(work->openRecordset("SELECT * FROM 724 WHERE port_no = 2")->eof()) << "the dial plan was not read";
    EXPECT_EQ(gbOnLine, -1);
    EXPECT_EQ(gbSheetModified, 0);
}

// Mode On-Line whose first read after the login is answered by another PC's notice: one box says
// so, the program stays off-line and sends the system no logout.
class FirstReadAfterTheLogin : public OnlineSheetJourney {
protected:
    void expectAnotherPcsNoticeTold()
    {
        sim_->sendAheadOfAnswer(kFirstReadAfterLogin, sim::makeMessage(sim::kSessionId, 1, 1, sim::kCodeOtherUser,
                                                                       sim::addressBytes(QStringLiteral("192.168.0.15"))));
        dialogs::Script user;
        user.answer(dialogs::OK);
        chooseFromMenu(1, window_->mnuLink[0]);
        ASSERT_TRUE(QTest::qWaitFor([&user] { return !user.prompts().empty(); }, 60000)) << "told";
        settleFor(50);
        EXPECT_EQ(boxesOf(user), QStringList{EndTextOf(LINK_OTHER_USER, ExchangeKind::Request)});
        EXPECT_EQ(gbOnLine, 0);
        EXPECT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGOUT), 0) << "no logout to a system another PC holds";
    }
};

TEST_F(FirstReadAfterTheLogin, AnotherPcsNoticeIsToldOverLan)
{
    startSimulator(true);
    expectAnotherPcsNoticeTold();
}

TEST_F(FirstReadAfterTheLogin, AnotherPcsNoticeIsToldOverACable)
{
    startSimulator(false);
    expectAnotherPcsNoticeTold();
}

} // namespace
