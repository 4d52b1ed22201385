// Sheets opened and saved on-line while the system sends another PC's notice or logs the
// program out, at each moment of the exchange, over the LAN and the serial line, as a
// technician works: Link / Mode On-Line with the passcode typed, the sheet opened from the tree,
// a name typed, Ctrl+S. One box tells what happened, no sheet shows rows the system did not
// send in its open, and the system's tables hold only what it sent or the technician typed.

#include "online_sheet_journey.h"

#include "app/frmDispMsg.h"
#include "app/frmPW.h"
#include "link/comm_log.h"
#include "link/link_message.h"
#include "transfer/decoder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <set>

namespace {

using sim::Outcome;

constexpr int kFirstRead = 141;   // the first read after the login

enum class Event { Notice, Logout };
enum class Moment {
    InTheAnswersWrite,   // in the same write as the answer (serial: before its last frame is acknowledged)
    JustAfter,           // unasked, a few ms after the answer (serial: with the next exchange)
    InThePause,          // LAN: inside the pause the program makes after an acknowledgement (serial: as just after)
    InsideTheTable,      // inside a reply of several frames, or behind a save's middle acknowledgement
    InPlace,             // in place of the answer (or acknowledgement)
};
enum class Action { Open, Save };

struct Case {
    Event event;
    Moment moment;
    Action action;
    bool lan;
};

Outcome outcomeOf(Event event, Moment moment)
{
    const bool notice = event == Event::Notice;
    switch (moment) {
    case Moment::InTheAnswersWrite: return notice ? Outcome::OtherUserBehind : Outcome::LogoutBehind;
    case Moment::JustAfter:
    case Moment::InThePause: return notice ? Outcome::OtherUserAfter : Outcome::LogoutAfter;
    case Moment::InsideTheTable: return notice ? Outcome::OtherUserAmid : Outcome::LogoutAmid;
    case Moment::InPlace: break;
    }
    return notice ? Outcome::OtherUser : Outcome::ForcedLogout;
}

// The system's logout or another PC's notice in place of the save's last acknowledgement: that
// message went, and the system may have taken it, so whether it holds the table is not known; the
// typed rows are kept, and the end's box says so.
bool saveNotKnown(const Case& c)
{
    return c.action == Action::Save && c.moment == Moment::InPlace;
}

// The box names the sheet whose change did not reach the system: an event behind a middle
// acknowledgement (the rest of the table never went: after another PC's notice nothing more goes
// to the system).
bool lostTheSave(const Case& c)
{
    return c.action == Action::Save && c.moment == Moment::InsideTheTable;
}

// What the technician is told: another PC holds the system, or the system logged the program out.
QString boxOf(Event event)
{
    // The simulator's notice names 192.168.0.15 as the other PC.
    return event == Event::Notice ? text(9873) + " (192.168.0.15)" : text(2279);
}

// An end that lost the save's change names its sheet.
QString lostBoxOf(const Case& c)
{
    return boxOf(c.event) + "\n\n" + text(c.event == Event::Logout ? 9975 : 9850) + "\nMMC 708 : Tenant Entry List 2";
}

// An end that left the save's last message not known names its table.
QString notKnownBoxOf(const Case& c)
{
    return boxOf(c.event) + "\n\n" + text(9509) + "\n    708 : Tenant Entry List 2";
}

// The boxes the timing allows. In place of the last acknowledgement: not known where the message
// went; on a loaded machine's serial line, lost where its frame never went before the event came.
QStringList boxesAllowed(const Case& c)
{
    if (saveNotKnown(c) && !c.lan)
        return {notKnownBoxOf(c), lostBoxOf(c)};
    if (saveNotKnown(c))
        return {notKnownBoxOf(c)};
    return {lostTheSave(c) ? lostBoxOf(c) : boxOf(c.event)};
}

std::string nameOf(const ::testing::TestParamInfo<Case>& info)
{
    const Case& c = info.param;
    const char* moments[] = {"InTheAnswersWrite", "JustAfter", "InThePause", "InsideTheTable", "InPlace"};
    return std::string(c.event == Event::Notice ? "Notice" : "Logout") + moments[int(c.moment)]
           + (c.action == Action::Open ? "Open" : "Save") + (c.lan ? "Lan" : "Serial");
}

class OnlineSheetEvents : public OnlineSheetJourney, public ::testing::WithParamInterface<Case> {};

// The event at its moment of the exchange of 708 (its download, or its save's upload); then the
// technician opens 707, the next request, which a notice left over would otherwise answer.
TEST_P(OnlineSheetEvents, OneBoxTellsTheEventAndTheSystemKeepsItsRows)
{
    const Case c = GetParam();
    startOnLine(c.lan);
    if (c.moment == Moment::InThePause)
        sim_->setLanNoticeGap(3);
    dialogs::Script user;
    for (int i = 0; i < 3; ++i)
        user.answer(dialogs::OK);
    if (c.action == Action::Save) {
        frmChild* sheet = openSheet(708);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(cell(*sheet, 1, kNameColumn), "Front");
        // A first save counts the messages of the table; the event comes at the last of the
        // second, or behind its second message's acknowledgement, a middle one.
        const int messages = messagesOfSave(*sheet, 2, "Desk");
        ASSERT_GE(messages, 1);
        if (c.moment == Moment::InsideTheTable) {
            ASSERT_GE(messages, 3) << "708 goes in several messages";
            sim_->script().add(kMsg708, Outcome::Accept);
        } else if (messages > 1) {
            sim_->script().add(kMsg708, Outcome::Accept, messages - 1);
        }
        typeIntoCell(*sheet, 3, kNameColumn, "Hall");
        sim_->script().add(kMsg708, outcomeOf(c.event, c.moment));
        save();
    } else {
        sim_->script().add(kMsg708, outcomeOf(c.event, c.moment));
        openSheet(708);
    }
    settleFor(100);
    if (gbOnLine == -1)
        openSheet(707);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gbOnLine == 0 && !user.prompts().empty(); }, 20000));
    // One box: the event, and under it the table whose change it lost or left not known.
    const QStringList boxes = boxesOf(user);
    EXPECT_EQ(boxes.size(), 1) << boxes.join("\n--\n").toStdString();
    const QString box = boxes.value(0);
    EXPECT_TRUE(boxesAllowed(c).contains(box)) << box.toStdString();
    expectSheetsShowOnlyWhatTheSystemSent();
    const std::set<QString> names708 = systemNames(708, "code");
    EXPECT_TRUE(names708.count("Front")) << "the system's own entry is kept";
    for (const QString& name : names708)
        EXPECT_TRUE(name == "Front" || name == "Desk" || name == "Hall") << name.toStdString();
    EXPECT_EQ(systemNames(707, "auth_code"), std::set<QString>{"Lobby"});
    // The work database holds what the box says: a save's change where it reached the system.
    const std::set<QString> work708 = workNames(708, "code");
    if (saveNotKnown(c)) {
        EXPECT_EQ(names708.count("Hall"), 0u) << "the simulator answered with the end alone";
        const bool told = box == notKnownBoxOf(c);
        EXPECT_EQ(work708.count("Hall"), told ? 1u : 0u) << (told ? "the typed rows are kept" : "the file holds what the system holds");
    } else if (c.action == Action::Save) {
        EXPECT_EQ(names708.count("Hall"), lostTheSave(c) ? 0u : 1u);
        EXPECT_EQ(work708.count("Hall"), names708.count("Hall"));
    } else {
        for (const QString& name : work708)
            EXPECT_EQ(name, "Front");
    }
}

std::vector<Case> eventCases()
{
    std::vector<Case> cases;
    for (Event event : {Event::Notice, Event::Logout})
        for (Moment moment : {Moment::InTheAnswersWrite, Moment::JustAfter, Moment::InThePause,
                              Moment::InsideTheTable, Moment::InPlace})
            for (Action action : {Action::Open, Action::Save})
                for (bool lan : {true, false})
                    cases.push_back({event, moment, action, lan});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Moments, OnlineSheetEvents, ::testing::ValuesIn(eventCases()), nameOf);

// 707 opened, another PC's notice behind its answer or just after it; then 708 opened, a name
// typed and saved where a sheet opens: the system's own 708 entry is never lost.
class NoticeBehind707 : public OnlineSheetJourney, public ::testing::WithParamInterface<Outcome> {};

TEST_P(NoticeBehind707, TheNextSheetNeverUploadsRowsTheSystemDidNotSend)
{
    startOnLine(true);
    dialogs::Script user;
    for (int i = 0; i < 3; ++i)
        user.answer(dialogs::OK);
    sim_->script().add(kMsg707, GetParam());
    openSheet(707);
    settleFor(100);
    const int requestsOf708 = sim_->receivedCount(kMsg708);
    if (frmChild* sheet = gbOnLine == -1 ? openSheet(708) : nullptr) {
        EXPECT_EQ(sim_->receivedCount(kMsg708), requestsOf708 + 1) << "a sheet opens on what the system sent";
        typeIntoCell(*sheet, 2, kNameColumn, "Desk");
        save();
        settleFor(100);
    }
    EXPECT_EQ(boxesOf(user), QStringList{text(9873) + " (192.168.0.15)"});
    EXPECT_EQ(gbOnLine, 0);
    expectSheetsShowOnlyWhatTheSystemSent();
    EXPECT_TRUE(systemNames(708, "code").count("Front"));
}

INSTANTIATE_TEST_SUITE_P(Notices, NoticeBehind707, ::testing::Values(Outcome::OtherUserBehind, Outcome::OtherUserAfter),
                         [](const auto& info) { return info.param == Outcome::OtherUserBehind ? "InTheAnswersWrite" : "JustAfter"; });

// A LAN session whose save met another PC's notice in place of its acknowledgement (the
// acknowledgement came just after: read with the notice, the save went through; read after it,
// whether the system holds the table is not known, named under it) ends with the notice's box; the
// next session, over the serial line, saves a sheet the system takes and goes on: nothing of the
// first session is told again.
TEST_F(OnlineSheetJourney, ANoticeOfOneSessionNeverEndsTheNext)
{
    startOnLine(true);
    dialogs::Script user;
    user.answer(dialogs::OK).answer(dialogs::OK);
    frmChild* sheet = openSheet(708);
    ASSERT_NE(sheet, nullptr);
    // A first save counts the table's messages; the notice comes before the last one's
    // acknowledgement in the second.
    const int messages = messagesOfSave(*sheet, 2, "Desk");
    ASSERT_GE(messages, 1);
    if (messages > 1)
        sim_->script().add(kMsg708, Outcome::Accept, messages - 1);
    sim_->script().add(kMsg708, Outcome::OtherUserThenAck);
    typeIntoCell(*sheet, 3, kNameColumn, "Hall");
    save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gbOnLine == 0 && !user.prompts().empty(); }, 20000));
    settleFor(100);
    const QStringList told = boxesOf(user);
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    const QString notKnown = "\n\n" + text(9509) + "\n    708 : Tenant Entry List 2";
    EXPECT_TRUE(told[0] == boxOf(Event::Notice) || told[0] == boxOf(Event::Notice) + notKnown) << told[0].toStdString();

    gtComm.LinkKind = kLinkSerial;
    goOnLineByMenu("4321");
    ASSERT_EQ(gbOnLine, -1);
    sheet = openSheet(708);
    ASSERT_NE(sheet, nullptr);
    typeIntoCell(*sheet, 4, kNameColumn, "Lift");
    save();
    settleFor(100);
    EXPECT_EQ(boxesOf(user), told) << "nothing more told";
    EXPECT_EQ(gbOnLine, -1);
    EXPECT_EQ(OpenSheetWindows().size(), 1u);
    EXPECT_TRUE(systemNames(708, "code").count("Lift"));
    EXPECT_EQ(gbSheetModified, 0);
}

// Every box of an on-line save shows once the save's transaction has ended (the journey's end
// checks that none was asked inside one): a refused upload and a lost link roll the save back,
// the system keeps its rows and the sheet keeps the name typed.
class OnLineEnds : public OnlineSheetJourney, public ::testing::WithParamInterface<bool> {};

TEST_P(OnLineEnds, ARefusedUploadIsToldAfterTheSaveWasRolledBack)
{
    startOnLine(GetParam());
    dialogs::Script user;
    user.answer(dialogs::OK);
    frmChild* sheet = openSheet(708);
    ASSERT_NE(sheet, nullptr);
    typeIntoCell(*sheet, 2, kNameColumn, "Desk");
    sim_->script().add(kMsg708, Outcome::NotAccepted, 0);   // every try refused
    save();
    EXPECT_EQ(boxesOf(user), QStringList{text(2300)});
    EXPECT_EQ(systemNames(708, "code"), std::set<QString>{"Front"});
    EXPECT_EQ(cell(*sheet, 2, kNameColumn), "Desk");
    EXPECT_EQ(gbSheetModified, -1);
    EXPECT_EQ(gbOnLine, -1);
}

TEST_P(OnLineEnds, ALostLinkIsToldAfterTheSaveWasRolledBack)
{
    if (!GetParam())
        GTEST_SKIP() << "a direct cable has no connection to drop: its silence is a time-out";
    startOnLine(GetParam());
    dialogs::Script user;
    user.answer(dialogs::OK);
    frmChild* sheet = openSheet(708);
    ASSERT_NE(sheet, nullptr);
    typeIntoCell(*sheet, 2, kNameColumn, "Desk");
    sim_->script().add(kMsg708, Outcome::DropMidReply);
    save();
    ASSERT_TRUE(QTest::qWaitFor([&user] { return !user.prompts().empty(); }, 20000));
    settleFor(200);
    const QStringList boxes = boxesOf(user);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(text(2227))) << boxes[0].toStdString();
    EXPECT_EQ(systemNames(708, "code"), std::set<QString>{"Front"});
}

// The acknowledgement of the save's last message comes late, when the system has stored the table.
// Where it comes depends on the machine's load: after its wait, the table goes again from its
// first message, never its last message alone (which the system would take for a new table of that
// one message), and is read back; on a starved core it may meet its own wait, or no wait at all.
// Whatever it met, the save is true of what the system holds: saved with no box, the system's and
// the work database's 708 the same; or, on a serial line, 708 named as not known, the typed names
// kept. The LAN reads the answer as it comes, while the session stands: an answer left over by a
// second pass is checked by reading 708 back, and neither the save nor the session's end has a
// table to name.
TEST_P(OnLineEnds, ALateLastAcknowledgementNeverSendsTheLastMessageAlone)
{
    const bool lan = GetParam();
    startOnLine(lan);
    dialogs::Script user;
    user.answer(dialogs::OK);
    frmChild* sheet = openSheet(708);
    ASSERT_NE(sheet, nullptr);
    typeIntoCell(*sheet, 2, kNameColumn, "Desk");
    typeIntoCell(*sheet, 3, kNameColumn, "Hall");
    sim_->script().add(kMsg708, Outcome::LateAck);
    const std::size_t before = sim_->received().size();
    save();
    ASSERT_TRUE(QTest::qWaitFor([this] { return sim_->answersDue() == 0; }, 20000));
    settleFor(100);
    std::vector<int> sequences;
    for (std::size_t i = before; i < sim_->received().size(); ++i) {
        const sim::Received& message = sim_->received()[i];
        // The read-back that checks what the late answer left is a request, not a message of 708.
        if (message.msgId == kMsg708 && message.kind >= KIND_UPLOAD_SHEET && message.kind <= KIND_UPLOAD_LAST)
            sequences.push_back(message.sequence);
    }
    const bool answerLeftOver = std::count(sequences.begin(), sequences.end(), 1) > 1;
    // Whether the system was asked for 708 after the late answer went.
    const auto readBackAfterIt = [this, before] {
        const auto& received = sim_->received();
        const std::vector<std::size_t>& later = sim_->laterAnswersSent();
        const std::size_t from = later.empty() ? received.size() : std::max(later.back(), before);
        return std::any_of(received.begin() + std::ptrdiff_t(from), received.end(),
                           [](const sim::Received& m) { return m.msgId == kMsg708 && m.kind == KIND_REQUEST; });
    };
    if (lan && answerLeftOver)
        EXPECT_TRUE(QTest::qWaitFor(readBackAfterIt, 10000)) << "the answer left over was checked by reading 708 back";
    const int messages = sequences.empty() ? 0 : *std::max_element(sequences.begin(), sequences.end());
    ASSERT_GE(messages, 2) << "708 goes in several messages";
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        const int previous = i == 0 ? 0 : sequences[i - 1];
        EXPECT_TRUE(sequences[i] == 1 || sequences[i] == previous || sequences[i] == previous + 1)
            << "message " << sequences[i] << " of 708 went after message " << previous;
    }
    const std::vector<int> stores = sim_->storedSizes(kMsg708);
    ASSERT_FALSE(stores.empty());
    for (int size : stores)
        EXPECT_EQ(size, stores.front()) << "every 708 the system stored was whole";
    const std::set<QString> typed{"Front", "Desk", "Hall"};
    const QStringList boxes = boxesOf(user);
    if (lan)
        EXPECT_EQ(boxes, QStringList{}) << "the LAN read the late answer while the session stood";
    if (boxes.isEmpty()) {
        EXPECT_EQ(systemNames(708, "code"), typed) << "saved: the system holds the save";
        EXPECT_EQ(workNames(708, "code"), typed);
        EXPECT_EQ(gbSheetModified, 0);
    } else {
        EXPECT_EQ(boxes, QStringList{text(9509) + "\n    708 : Tenant Entry List 2"});
        EXPECT_EQ(workNames(708, "code"), typed) << "not known: the typed names are kept";
    }
    EXPECT_EQ(gbOnLine, -1);
    // On a serial line the first pass's late answer may wait in the port until the program next
    // talks: Mode Off-Line reads it and, with no session left to read the table back, tells it.
    // The end tells 708 not known exactly where it was not read back after the late answer went.
    const std::size_t told = user.prompts().size();
    user.answer(dialogs::OK);
    EndSession(SessionEnd::ModeOffLine);
    QStringList toldAtTheEnd;
    for (std::size_t i = told; i < user.prompts().size(); ++i)
        toldAtTheEnd << user.prompts()[i].text;
    if (!answerLeftOver || readBackAfterIt())
        EXPECT_EQ(toldAtTheEnd, QStringList{}) << "checked: nothing is left to tell";
    else
        EXPECT_EQ(toldAtTheEnd, QStringList{text(9509) + "\n    708 : Tenant Entry List 2"}) << "never read back";
}

// A system slower than the pause gives one message of the save a second answer (a refusal behind
// its acknowledgement, or the acknowledgement again), which lands in the next message's wait.
// Whatever the save says is what the system holds: saved with no box, and the system's 708 is the
// file's (once a second answer read late has been checked by reading the table back); or one box
// that says it did not go (2300, 9508) or is not known (9955, 9509).
TEST_P(OnLineEnds, ASecondAnswerFromASlowSystemNeverLeavesTheSystemOtherThanTold)
{
    struct SecondAnswer {
        const char* name;
        std::vector<Outcome> answers;
    };
    const SecondAnswer cases[] = {
        {"the second message refused behind its acknowledgement", {Outcome::Accept, Outcome::RefusedAfterAck}},
        {"the first message acknowledged twice, the second refused", {Outcome::AckTwice, Outcome::NotAccepted}},
    };
    startOnLine(GetParam());
    frmChild* sheet = openSheet(708);
    ASSERT_NE(sheet, nullptr);
    sim_->setUploadAnswerDelay(30);
    sim_->setStrayDelay(20);
    int round = 0;
    for (const SecondAnswer& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs::Script user;
        user.answer(dialogs::OK);
        ++round;
        for (int row = 2; row <= 9; ++row)
            typeIntoCell(*sheet, row, kNameColumn, QStringLiteral("N%1-%2").arg(round).arg(row));
        for (const Outcome answer : c.answers)
            sim_->script().add(kMsg708, answer);
        save();
        ASSERT_TRUE(QTest::qWaitFor([this] { return sim_->answersDue() == 0; }, 20000));
        // A serial line reads what the system announced when the program next talks: 707 opened.
        if (!GetParam()) {
            frmChild* other = openSheet(707);
            ASSERT_NE(other, nullptr);
            closeSheet(*other);
        }
        // A second answer read after the save is checked once the routine is over: the table is
        // read back, and goes again where the system holds something else.
        QTest::qWaitFor([&] { return systemNames(708, "code") == workNames(708, "code") || !boxesOf(user).isEmpty(); },
                        20000);
        const QStringList boxes = boxesOf(user);
        const QString typed = QStringLiteral("N%1-9").arg(round);
        if (boxes.isEmpty()) {
            EXPECT_EQ(systemNames(708, "code"), workNames(708, "code")) << "saved: the system holds the file's 708";
            EXPECT_EQ(gbSheetModified, 0);
        } else {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0] == text(2300) || boxes[0] == text(9955) || boxes[0].startsWith(text(9508))
                        || boxes[0].startsWith(text(9509)))
                << boxes[0].toStdString();
            EXPECT_EQ(gbSheetModified, -1);
            // Not taken or not held: the system lacks the save. Not held or not known: the box says
            // the typed rows are kept.
            if (boxes[0] == text(2300) || boxes[0].startsWith(text(9508)))
                EXPECT_EQ(systemNames(708, "code").count(typed), 0u) << "said not held: the system lacks the save";
            if (boxes[0].startsWith(text(9508)) || boxes[0].startsWith(text(9509)))
                EXPECT_EQ(workNames(708, "code").count(typed), 1u) << "the typed rows are kept";
        }
        sim_->script().clear();
    }
    sim_->setUploadAnswerDelay(0);
    sim_->setStrayDelay(1);
}

// The reset question of MMC 830 is asked before the save's transaction opens.
TEST_P(OnLineEnds, TheResetQuestionOf830ComesBeforeTheSave)
{
    startOnLine(GetParam());
    dialogs::Script user;
    user.answer(dialogs::No);
    frmChild* sheet = openSheet(830);
    ASSERT_NE(sheet, nullptr);
    clickCell(*sheet, 1, 1);
    clickCell(*sheet, 1, 1);
    press(Qt::Key_End);
    for (int typed = cell(*sheet, 1, 1).size(); typed > 0; --typed)
        press(Qt::Key_Backspace);
    type("192.168.0.10");
    press(Qt::Key_Return);
    save();
    EXPECT_EQ(boxesOf(user), QStringList{text(2330)});
    auto rows = sim_->store().database().openRecordset("SELECT * FROM 830");
    ASSERT_FALSE(rows->eof());
    EXPECT_EQ(rows->field(0).textOr(), "192");
    EXPECT_EQ(gbOnLine, -1);
}

// The WBS type question of MMC 845 is asked before the save's transaction opens; Yes sends the
// new type, and the connection ends for the system's reset.
TEST_P(OnLineEnds, TheTypeQuestionOf845ComesBeforeTheSave)
{
    startSimulator(GetParam());
    sim_->store().database().execute(
        "INSERT INTO 845 (item_no, wbs_no, value14, value15, value56, value57) VALUES (0, 0, 65, 80, 0, 1)");
    goOnLineByMenu("4321");
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;
    user.answer(dialogs::Yes);
    frmChild* sheet = openSheet(845);
    ASSERT_NE(sheet, nullptr);
    constexpr int kTypeRow = 29;
    constexpr int kValue = 2;
    chooseInCell(*sheet, kTypeRow, kValue, 1);
    ASSERT_EQ(cell(*sheet, kTypeRow, kValue), "Combo WBS");
    save();
    settleFor(100);
    EXPECT_EQ(boxesOf(user), QStringList{text(9620)});
    auto rows = sim_->store().database().openRecordset("SELECT value56 FROM 845 WHERE item_no = 0 AND wbs_no = 0");
    ASSERT_FALSE(rows->eof());
    EXPECT_EQ(rows->field(0).textOr(), "1");
    EXPECT_EQ(gbOnLine, 0);
    gnWbsType = 0;
}

// A reply of 707 the file did not take: one box, no sheet on the rows the file had before.
TEST_P(OnLineEnds, ASheetWhoseReplyTheFileDidNotTakeDoesNotOpen)
{
    startOnLine(GetParam());
    window_->lnkController->shell.storeReceivedMessageData = [](std::int16_t msgId, std::int32_t count) {
        return msgId != kMsg707 && StoreReceivedMessageData(msgId, count);
    };
    dialogs::Script user;
    user.answer(dialogs::OK);
    EXPECT_EQ(openSheet(707), nullptr);
    EXPECT_EQ(boxesOf(user), QStringList{text(9927)});
    EXPECT_TRUE(OpenSheetWindows().empty());
    EXPECT_EQ(systemNames(707, "auth_code"), std::set<QString>{"Lobby"});
    EXPECT_EQ(gbOnLine, -1);
}

// A page of MMC 709 whose reply the file did not take: one box, and the sheet stays on its page.
TEST_P(OnLineEnds, A709PageTheFileDidNotTakeIsToldOnce)
{
    startOnLine(GetParam());
    constexpr int kPageMsg = 113;   // 7091
    window_->lnkController->shell.storeReceivedMessageData = [](std::int16_t msgId, std::int32_t count) {
        return msgId != kPageMsg && StoreReceivedMessageData(msgId, count);
    };
    dialogs::Script user;
    user.answer(dialogs::OK);
    frmChild* sheet = openSheet(709);
    ASSERT_NE(sheet, nullptr);
    chooseGroupEntry(*sheet, 1);
    EXPECT_EQ(sim_->receivedCount(kPageMsg), 1);
    EXPECT_EQ(boxesOf(user), QStringList{text(9927)});
    EXPECT_EQ(sheet->MmcNumber(), 709);
    EXPECT_EQ(gbOnLine, -1);
}

// The passcode window's first reads at Mode On-Line: a reply the file did not take keeps the
// program off-line, told in one box.
TEST_P(OnLineEnds, AFirstReadTheFileDidNotTakeKeepsTheProgramOffLine)
{
    startSimulator(GetParam());
    constexpr int kLastFirstRead = 140;
    window_->lnkController->shell.storeReceivedMessageData = [](std::int16_t msgId, std::int32_t count) {
        return msgId != kLastFirstRead && StoreReceivedMessageData(msgId, count);
    };
    dialogs::Script user;
    user.answer(dialogs::OK);
    goOnLineByMenu("4321");
    settleFor(100);
    EXPECT_EQ(boxesOf(user), QStringList{text(9927)});
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_EQ(sim_->receivedCount(kLastFirstRead), 1);
}

// MMC 830 saved with Yes to its reset question: the system takes the settings and is reset, the
// program goes off-line and one box says why.
TEST_P(OnLineEnds, TheResetOf830IsTold)
{
    startOnLine(GetParam());
    dialogs::Script user;
    user.answer(dialogs::Yes);
    user.answer(dialogs::OK);
    save830WithANewAddress();
    settleFor(100);
    EXPECT_EQ(boxesOf(user), (QStringList{text(2330), text(9938)}));
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_EQ(firstAddressByteOf830(), "192");
}

// 708 saved (the system took it), then the system refuses 708 ahead of its answer to the first
// message of 830's upload, saved with Yes to its reset question: the session ends with the reset,
// and one box tells the reset with the refused table under it.
TEST_P(OnLineEnds, ARefusalWaitingAtTheResetOf830IsToldInTheResetsBox)
{
    constexpr int kMsg830 = 235;
    startOnLine(GetParam());
    dialogs::Script user;
    frmChild* sheet = openSheet(708);
    ASSERT_NE(sheet, nullptr);
    typeIntoCell(*sheet, 2, kNameColumn, "Desk");
    save();
    ASSERT_TRUE(user.prompts().empty());
    sim_->sendAheadOfAnswer(kMsg830, sim::makeMessage(kMsg708, 0, 1, sim::kCodeNotAccepted), sim::AheadOf::UploadStart);
    user.answer(dialogs::Yes);
    user.answer(dialogs::OK);
    save830WithANewAddress();
    ASSERT_TRUE(QTest::qWaitFor([] { return gbOnLine == 0; }, 20000));
    settleFor(100);
    EXPECT_EQ(boxesOf(user), (QStringList{text(2330), text(9938) + "\n\n" + text(9541) + "\n    708 : Tenant Entry List 2"}));
    EXPECT_EQ(firstAddressByteOf830(), "192");
}

// Another PC's notice while 830's reset question is up (LAN): nothing goes to the system after it,
// Yes to the question included; the notice's box names the sheet whose change did not reach the
// system. In place of the acknowledgement of 830's upload (the serial line, which the system speaks
// on only inside an exchange) it ends the upload, whether the system holds 830 not known.
TEST_P(OnLineEnds, ANoticeDuringTheResetOf830IsTold)
{
    const bool lan = GetParam();
    startOnLine(lan);
    dialogs::Script user;
    if (lan) {
        user.answer(dialogs::Yes, [this](const dialogs::Prompt&) {
            sim_->sendOtherUserNotice();
            waitUntil([this] { return window_->lnkController->eventCheck.isActive(); }, 5000);
        });
    } else {
        user.answer(dialogs::Yes, [this](const dialogs::Prompt&) { sim_->script().add(sim::kAnyMessage, Outcome::OtherUser); });
    }
    user.answer(dialogs::OK).answer(dialogs::OK);
    save830WithANewAddress();
    settleFor(100);
    // On the serial line the notice comes in the wait of 830's only message: nothing more goes to
    // the system, and whether it holds 830 is not known (its acknowledgement may follow the notice).
    const QString serialEnd = text(9873) + " (192.168.0.15)\n\n" + text(9509) + "\n    830 : IP Network";
    const QString lanEnd = text(9873) + " (192.168.0.15)\n\n" + text(9850) + "\nMMC 830 : IP Network";
    EXPECT_EQ(boxesOf(user), (QStringList{text(2330), lan ? lanEnd : serialEnd}));
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_EQ(firstAddressByteOf830(), "<none>") << "nothing of 830 went after the notice";
    EXPECT_EQ(EndAwaitingRoutine(), LINK_OK) << "nothing left to be told again";
}

// Link / Mode On-Line whose first read after the login the system refuses (E2) or asks to retry
// (E3): one box says so, and the program stays off-line.
TEST_P(OnLineEnds, ARefusedOrBusyFirstReadIsTold)
{
    for (const auto& [outcome, told] : {std::pair{Outcome::NotAccepted, 9945}, std::pair{Outcome::Retry, 9936}}) {
        SCOPED_TRACE(told);
        if (!sim_)
            startSimulator(GetParam());
        sim_->script().clear();
        sim_->script().add(kFirstRead, outcome, 0);
        const int before = sim_->receivedCount(kFirstRead);
        dialogs::Script user;
        user.answer(dialogs::OK);
        goOnLineByMenu("4321");
        settleFor(100);
        EXPECT_GT(sim_->receivedCount(kFirstRead), before);
        EXPECT_EQ(boxesOf(user), QStringList{text(told)});
        EXPECT_EQ(gbOnLine, 0);
        EXPECT_TRUE(OpenSheetWindows().empty());
    }
}

// Another PC answers a read of the passcode window's (806's, after 8061's went through), or its
// notice comes right behind 8061's reply: the technician is told that PC holds the system, and
// no logout goes to it.
TEST_P(OnLineEnds, AnotherPcDuringTheLoginReadsIsToldAndGetsNoLogout)
{
    constexpr int kSecondLoginRead = 144;
    constexpr int kFirstLoginRead = 145;
    for (const auto& [msgId, outcome] : {std::pair{kSecondLoginRead, Outcome::OtherUser},
                                         std::pair{kFirstLoginRead, Outcome::OtherUserBehind}}) {
        SCOPED_TRACE(msgId);
        if (!sim_)
            startSimulator(GetParam());
        sim_->script().clear();
        sim_->script().add(msgId, outcome);
        const int logoutsBefore = sim_->receivedCount(MSG_SESSION, SUB_LOGOUT);
        dialogs::Script user;
        user.answer(dialogs::OK);
        goOnLineByMenu("4321");
        settleFor(200);
        EXPECT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGOUT), logoutsBefore) << "a logout went to the other PC's system";
        EXPECT_EQ(gbOnLine, 0);
        EXPECT_EQ(PasscodeWindow(), nullptr);
        EXPECT_EQ(boxesOf(user), QStringList{boxOf(Event::Notice)});
        for (const dialogs::Prompt& box : user.prompts())
            EXPECT_EQ(box.title, text(2024));
    }
}

// Every try of a save of 708 refused, the system's logout right behind the last refusal: the
// refusal is told, then the logout, naming the sheet whose edit did not reach the system.
TEST_F(OnlineSheetJourney, TheLogoutBehindARefusedSaveNamesTheSheet)
{
    startOnLine(true);
    dialogs::Script user;
    user.answer(dialogs::OK);
    user.answer(dialogs::OK);
    frmChild* sheet = openSheet(708);
    ASSERT_NE(sheet, nullptr);
    typeIntoCell(*sheet, 2, kNameColumn, "Desk");
    sim_->script().add(kMsg708, Outcome::NotAccepted, LINK_TRIES - 1);
    sim_->script().add(kMsg708, Outcome::RefusedLogoutBehind);
    save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gbOnLine == 0 && user.prompts().size() == 2; }, 20000));
    EXPECT_EQ(boxesOf(user), (QStringList{text(2300), text(2279) + "\n\n" + text(9975) + "\nMMC 708 : Tenant Entry List 2"}));
    EXPECT_EQ(systemNames(708, "code"), std::set<QString>{"Front"});
}

INSTANTIATE_TEST_SUITE_P(Links, OnLineEnds, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Lan" : "Serial"; });

// The system refuses the save's last message once, with its logout or another PC's notice right
// behind the refusal. A refused message never went: the system stored nothing of the save. The
// save is rolled back, and the end's one box names the sheet whose change did not reach the
// system; never "not known".
class SecondSaveOf708 : public OnlineSheetJourney {
protected:
    // On-line with 708's sheet open, "Desk" saved there (the save counts the table's messages),
    // and "Hall" typed for a second save whose last message the system answers with `last`, the
    // others accepted. Returns the messages of a save; 0 when the sheet did not open.
    int typeSecondSave(bool lan, Outcome last)
    {
        startOnLine(lan);
        frmChild* sheet = openSheet(708);
        if (!sheet)
            return 0;
        const int messages = messagesOfSave(*sheet, 2, "Desk");
        if (messages > 1)
            sim_->script().add(kMsg708, Outcome::Accept, messages - 1);
        sim_->script().add(kMsg708, last);
        typeIntoCell(*sheet, 3, kNameColumn, "Hall");
        return messages;
    }
};

struct RefusalCase {
    Event event;
    bool lan;
};

class EndBehindTheLastRefusal : public SecondSaveOf708, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(EndBehindTheLastRefusal, LeavesTheSaveNotSent)
{
    const RefusalCase c = GetParam();
    const int messages = typeSecondSave(c.lan, Outcome::NotAccepted);
    ASSERT_GE(messages, 1);
    dialogs::Script user;
    for (int i = 0; i < 3; ++i)
        user.answer(dialogs::OK);
    sim_->endSessionAt(kMsg708, messages, c.event == Event::Notice ? sim::Ending::OtherPc : sim::Ending::Logout,
                       sim::EndAt::BehindAnswer);
    save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gbOnLine == 0 && !user.prompts().empty(); }, 20000));
    settleFor(50);
    EXPECT_EQ(systemNames(708, "code"), (std::set<QString>{"Front", "Desk"})) << "the system stored nothing of the save";
    EXPECT_EQ(workNames(708, "code"), (std::set<QString>{"Front", "Desk"})) << "the save was rolled back";
    const QString sheetLine = "\nMMC 708 : Tenant Entry List 2";
    EXPECT_EQ(boxesOf(user),
              QStringList{boxOf(c.event) + "\n\n" + text(c.event == Event::Logout ? 9975 : 9850) + sheetLine});
}

INSTANTIATE_TEST_SUITE_P(Ends, EndBehindTheLastRefusal,
                         ::testing::Values(RefusalCase{Event::Logout, true}, RefusalCase{Event::Logout, false},
                                           RefusalCase{Event::Notice, true}, RefusalCase{Event::Notice, false}),
                         [](const auto& info) {
                             return std::string(info.param.event == Event::Notice ? "Notice" : "Logout")
                                    + (info.param.lan ? "Lan" : "Serial");
                         });

// A save of 708 whose answers do not pair (its first message acknowledged again in the second's
// wait), and the session ends before the table can be read back: the system's logout or another
// PC's notice after the last acknowledgement, or in place of the read-back's reply, or the LAN
// connection dropped after half of that reply. Whether the system holds the save is not known:
// the save stands in the work database (the typed name kept), and one box in all, the end's,
// tells the end and names the table as not known.
enum class NotKnownEnd { Logout, Notice, LineLost };

struct NotKnownCase {
    NotKnownEnd end;
    bool inPlaceOfReadBack;
    bool lan;
};

class UnpairedSave : public OnlineSheetJourney {
protected:
    // A first save counts the table's messages; the answers of the next do not pair (the first
    // message acknowledged again in the second's wait) up to its last message, whose answer the
    // caller scripts.
    void scriptUnpairedSave(frmChild& sheet)
    {
        const int messages = messagesOfSave(sheet, 2, "Desk");
        ASSERT_GE(messages, 2) << "708 goes in several messages";
        sim_->script().add(kMsg708, Outcome::AckAgainAtNext);
        if (messages > 2)
            sim_->script().add(kMsg708, Outcome::Accept, messages - 2);
    }
};

class NotKnownAtTheEnd : public UnpairedSave, public ::testing::WithParamInterface<NotKnownCase> {};

// The end as the simulator scripts it, and the one box that tells it with the table.
Outcome outcomeOf(const NotKnownCase& c)
{
    switch (c.end) {
    case NotKnownEnd::Logout: return c.inPlaceOfReadBack ? Outcome::ForcedLogout : Outcome::LogoutAfter;
    case NotKnownEnd::Notice: return c.inPlaceOfReadBack ? Outcome::OtherUser : Outcome::OtherUserBehind;
    case NotKnownEnd::LineLost: break;
    }
    return Outcome::DropMidReply;
}

// The end's box, the table named under it as not known: under the lost line, never "the system
// did not answer in time".
QString boxOf(NotKnownEnd end)
{
    const QString table = "\n    708 : Tenant Entry List 2";
    switch (end) {
    case NotKnownEnd::Logout: return boxOf(Event::Logout) + "\n\n" + text(9509) + table;
    case NotKnownEnd::Notice: return boxOf(Event::Notice) + "\n\n" + text(9509) + table;
    case NotKnownEnd::LineLost: break;
    }
    return text(2227) + "\n" + text(9191) + "\n\n" + text(9509) + table;
}

TEST_P(NotKnownAtTheEnd, OneBoxTellsTheEndAndTheTable)
{
    const NotKnownCase c = GetParam();
    startOnLine(c.lan);
    dialogs::Script user;
    for (int i = 0; i < 3; ++i)
        user.answer(dialogs::OK);
    waitsBeyondAnyLoad();
    frmChild* sheet = openSheet(708);
    ASSERT_NE(sheet, nullptr);
    scriptUnpairedSave(*sheet);
    // In place of the read-back's reply: only the read meets it, whatever went again before it.
    if (c.inPlaceOfReadBack)
        sim_->script().addRead(kMsg708, outcomeOf(c));
    else
        sim_->script().add(kMsg708, outcomeOf(c));
    typeIntoCell(*sheet, 3, kNameColumn, "Hall");
    save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gbOnLine == 0 && !user.prompts().empty(); }, 20000));
    settleFor(100);
    // An end that comes as an event of its own behind the last acknowledgement may come, on a
    // loaded machine, once the read-back has found the save held: then the end's box alone.
    const QStringList told = boxesOf(user);
    if (!c.inPlaceOfReadBack && told.size() == 1 && told[0] == boxOf(c.end == NotKnownEnd::Logout ? Event::Logout : Event::Notice))
        EXPECT_EQ(gbSheetModified, 0) << "saved";
    else
        EXPECT_EQ(told, QStringList{boxOf(c.end)});
    EXPECT_TRUE(systemNames(708, "code").count("Hall")) << "the system stored the save";
    EXPECT_TRUE(workNames(708, "code").count("Hall")) << "the typed name is kept";
}

std::string nameOfNotKnown(const ::testing::TestParamInfo<NotKnownCase>& info)
{
    const NotKnownCase& c = info.param;
    const char* ends[] = {"Logout", "Notice", "LineLost"};
    return std::string(ends[int(c.end)]) + (c.inPlaceOfReadBack ? "InPlaceOfTheReadBack" : "AfterTheLastAcknowledgement")
           + (c.lan ? "Lan" : "Serial");
}

// A modem's lost carrier reads as silence (the read-back's time-out names the table as not known,
// on-line), and a direct cable has no connection to drop: the line lost is a LAN case.
INSTANTIATE_TEST_SUITE_P(Ends, NotKnownAtTheEnd,
                         ::testing::Values(NotKnownCase{NotKnownEnd::Logout, false, true}, NotKnownCase{NotKnownEnd::Logout, false, false},
                                           NotKnownCase{NotKnownEnd::Notice, false, true}, NotKnownCase{NotKnownEnd::Notice, false, false},
                                           NotKnownCase{NotKnownEnd::Logout, true, true}, NotKnownCase{NotKnownEnd::Logout, true, false},
                                           NotKnownCase{NotKnownEnd::Notice, true, true}, NotKnownCase{NotKnownEnd::Notice, true, false},
                                           NotKnownCase{NotKnownEnd::LineLost, true, true}),
                         nameOfNotKnown);

// The answers of a save did not pair, and the system refuses every read of the table back while the
// session stands: whether it holds the save is not known. One box says so in its text and in its
// title, never "Upload Failed"; the typed name stays in the work database.
class NotKnownWhileOnLine : public UnpairedSave, public ::testing::WithParamInterface<bool> {};

TEST_P(NotKnownWhileOnLine, ItsBoxIsTitledNotKnown)
{
    startOnLine(GetParam());
    dialogs::Script user;
    user.answer(dialogs::OK);
    frmChild* sheet = openSheet(708);
    ASSERT_NE(sheet, nullptr);
    scriptUnpairedSave(*sheet);
    sim_->script().addRead(kMsg708, Outcome::NotAccepted, 0);
    typeIntoCell(*sheet, 3, kNameColumn, "Hall");
    save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !user.prompts().empty(); }, 20000));
    settleFor(100);
    ASSERT_EQ(boxesOf(user), QStringList{text(9509) + "\n    708 : Tenant Entry List 2"});
    EXPECT_EQ(user.prompts()[0].title, text(9979));
    EXPECT_TRUE(systemNames(708, "code").count("Hall")) << "the system stored the save";
    EXPECT_TRUE(workNames(708, "code").count("Hall")) << "the typed name is kept";
    EXPECT_EQ(gbOnLine, -1);
    sim_->script().clear();
}

INSTANTIATE_TEST_SUITE_P(Links, NotKnownWhileOnLine, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Lan" : "Serial"; });

// A save of 708 against a system that acknowledges every message twice, each repeat ahead of the
// next message's answer and the last message's ahead of the read-back's reply: the read-back is
// answered by its reply, the save is saved with no box, and the system and the work database hold
// the typed name.
class RepeatedAcknowledgements : public OnlineSheetJourney, public ::testing::WithParamInterface<bool> {};

TEST_P(RepeatedAcknowledgements, NeverAnswerTheReadBackAndTheSaveIsSaved)
{
    startOnLine(GetParam());
    dialogs::Script user;
    frmChild* sheet = openSheet(708);
    ASSERT_NE(sheet, nullptr);
    typeIntoCell(*sheet, 2, kNameColumn, "Desk");
    sim_->script().add(kMsg708, Outcome::AckAgainAtNext, 0);
    save();
    ASSERT_TRUE(QTest::qWaitFor([this] { return sim_->answersDue() == 0; }, 20000));
    settleFor(100);
    EXPECT_EQ(boxesOf(user), QStringList{});
    EXPECT_EQ(systemNames(708, "code"), (std::set<QString>{"Front", "Desk"})) << "the system holds the save whole";
    EXPECT_EQ(workNames(708, "code"), (std::set<QString>{"Front", "Desk"}));
    EXPECT_EQ(gbSheetModified, 0);
    EXPECT_EQ(gbOnLine, -1);
}

INSTANTIATE_TEST_SUITE_P(Links, RepeatedAcknowledgements, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Lan" : "Serial"; });

// The save's last acknowledgement comes after its wait (the system stored the table), the table
// goes again from its first message, and the session ends in that second pass: the system's
// logout or another PC's notice in place of its first answer, or the line lost there. The last
// message went: what the system holds is not known. One box, the end's, names the table as not
// known; the typed name stays in the work database; never "had not been sent".
struct SecondPassCase {
    NotKnownEnd end;
    bool lan;
};

std::string nameOfSecondPass(const ::testing::TestParamInfo<SecondPassCase>& info)
{
    const char* ends[] = {"Logout", "Notice", "LineLost"};
    return std::string(ends[int(info.param.end)]) + (info.param.lan ? "Lan" : "Serial");
}

class EndInTheSecondPass : public SecondSaveOf708, public ::testing::WithParamInterface<SecondPassCase> {};

TEST_P(EndInTheSecondPass, IsToldAsNotKnownAndTheTypedRowsAreKept)
{
    const SecondPassCase c = GetParam();
    const int messages = typeSecondSave(c.lan, Outcome::LateAck);
    ASSERT_GE(messages, 1);
    dialogs::Script user;
    for (int i = 0; i < 3; ++i)
        user.answer(dialogs::OK);
    const sim::Ending end = c.end == NotKnownEnd::Logout ? sim::Ending::Logout
                            : c.end == NotKnownEnd::Notice ? sim::Ending::OtherPc
                                                           : sim::Ending::LineLost;
    sim_->endSessionInTheNextPass(kMsg708, end, sim::EndAt::InPlaceOfAnswer);
    const std::size_t endsBefore = sim_->endsSent().size();
    save();
    // On a starved core the late acknowledgement may still meet its own wait: no second pass, and
    // the save is saved and held.
    if (sim_->endsSent().size() == endsBefore) {
        settleFor(100);
        EXPECT_EQ(boxesOf(user), QStringList{});
        EXPECT_TRUE(systemNames(708, "code").count("Hall")) << "saved: the system holds the save";
        EXPECT_TRUE(workNames(708, "code").count("Hall"));
        EXPECT_EQ(gbSheetModified, 0);
        return;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return (gbOnLine == 0 || !c.lan) && !user.prompts().empty(); }, 20000));
    settleFor(100);
    sim_->reviveLine();
    const QStringList boxes = boxesOf(user);
    ASSERT_EQ(boxes.size(), 1) << boxes.join(" | ").toStdString();
    if (end == sim::Ending::LineLost && !c.lan) {
        // A cable tells no lost line from a silent system.
        EXPECT_EQ(boxes[0].count("708 : Tenant Entry List 2"), 1) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(text(9509)) || boxes[0].contains(text(9955))) << boxes[0].toStdString();
    } else {
        EXPECT_EQ(boxes[0], boxOf(c.end));
    }
    for (const int notSent : {9975, 9850})
        EXPECT_FALSE(boxes[0].contains(text(notSent))) << notSent;
    EXPECT_TRUE(systemNames(708, "code").count("Hall")) << "the first pass stored the save";
    EXPECT_TRUE(workNames(708, "code").count("Hall")) << "the typed name is kept";
}

INSTANTIATE_TEST_SUITE_P(Ends, EndInTheSecondPass,
                         ::testing::Values(SecondPassCase{NotKnownEnd::Logout, true}, SecondPassCase{NotKnownEnd::Logout, false},
                                           SecondPassCase{NotKnownEnd::Notice, true}, SecondPassCase{NotKnownEnd::Notice, false},
                                           SecondPassCase{NotKnownEnd::LineLost, true},
                                           SecondPassCase{NotKnownEnd::LineLost, false}),
                         nameOfSecondPass);

// A serial line lost in the middle of a save of 708 (in place of its second message's answer):
// the table's last message never went. One box tells it, naming the table once, not as not known.
TEST_F(OnlineSheetJourney, ASerialLineLostInTheMiddleOfASaveIsToldOnce)
{
    startOnLine(false);
    dialogs::Script user;
    for (int i = 0; i < 3; ++i)
        user.answer(dialogs::OK);
    frmChild* sheet = openSheet(708);
    ASSERT_NE(sheet, nullptr);
    const int messages = messagesOfSave(*sheet, 2, "Desk");
    ASSERT_GE(messages, 2) << "708 goes in several messages";
    sim_->endSessionAt(kMsg708, 2, sim::Ending::LineLost, sim::EndAt::InPlaceOfAnswer);
    typeIntoCell(*sheet, 3, kNameColumn, "Hall");
    save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !user.prompts().empty(); }, 20000));
    settleFor(200);
    sim_->reviveLine();
    const QStringList boxes = boxesOf(user);
    ASSERT_EQ(boxes.size(), 1) << boxes.join(" | ").toStdString();
    EXPECT_EQ(boxes[0].count("708 : Tenant Entry List 2"), 1) << boxes[0].toStdString();
    for (const int notKnown : {9509, 9955})
        EXPECT_FALSE(boxes[0].contains(text(notKnown))) << boxes[0].toStdString();
    EXPECT_EQ(systemNames(708, "code").count("Hall"), 0u) << "the system lacks the save";
}

// Link / Mode On-Line over a cable or a modem to a system that another PC holds: told as the LAN
// tells it, in the other PC's box; or to a system that never answers the login: told in the box
// that says so. Either way the progress window is gone and the communication log closed.

// Whether the program has the file open.
bool heldOpenByThisProgram(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    // The descriptors are links: to a file they count as files, to a device or a pipe as system entries.
    const QDir::Filters entries = QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(entries)) {
        if (!target.isEmpty() && QFileInfo(fd.symLinkTarget()).canonicalFilePath() == target)
            return true;
    }
    return false;
}

// The link of a login: the modem dials first, and asks whether to send its initialisation string.
enum class LoginLink { Lan, Cable, Modem };

class LoginJourney : public OnlineSheetJourney, public ::testing::WithParamInterface<LoginLink> {
protected:
    void startSimulator()
    {
        const LoginLink link = GetParam();
        startSimulatorOn(link == LoginLink::Lan ? kLinkLan : link == LoginLink::Cable ? kLinkSerial : kLinkModem);
    }

    // Link / Mode On-Line, the modem's question answered No; the boxes told, once one was.
    QStringList goOnLineTold(dialogs::Script& user)
    {
        if (GetParam() == LoginLink::Modem)
            user.answer(dialogs::No);
        user.answer(dialogs::OK);
        const std::size_t asked = GetParam() == LoginLink::Modem ? 1 : 0;
        goOnLineByMenu("4321");
        EXPECT_TRUE(QTest::qWaitFor([&] { return user.prompts().size() > asked; }, 20000)) << "nothing was told";
        settleFor(100);
        QStringList told;
        for (std::size_t i = asked; i < user.prompts().size(); ++i)
            told << user.prompts()[i].text;
        return told;
    }

    // One login went; the progress window is gone and the communication log closed.
    void expectNothingLeftUp()
    {
        EXPECT_EQ(ProgressWindow(), nullptr) << "the progress window is gone";
        EXPECT_FALSE(heldOpenByThisProgram(CommLogPath())) << "the communication log is closed";
        EXPECT_EQ(gbOnLine, 0);
    }
};

std::string nameOfLogin(const ::testing::TestParamInfo<LoginLink>& info)
{
    const char* links[] = {"Lan", "Cable", "Modem"};
    return links[int(info.param)];
}

// Over a line, another PC holding the system is told as the LAN tells it: its box, with the
// other PC's address; one login went.
class AnotherPcAtTheLogin : public LoginJourney {};

TEST_P(AnotherPcAtTheLogin, IsToldAsOverTheLan)
{
    startSimulator();
    sim_->setOtherUser("10.1.2.3");
    dialogs::Script user;
    const QStringList told = goOnLineTold(user);
    EXPECT_EQ(told, QStringList{text(9873) + " (10.1.2.3)"});
    if (!told.isEmpty())
        EXPECT_EQ(user.prompts().back().title, text(2024));
    EXPECT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGIN), 1) << "one login";
    expectNothingLeftUp();
}

INSTANTIATE_TEST_SUITE_P(Lines, AnotherPcAtTheLogin, ::testing::Values(LoginLink::Cable, LoginLink::Modem), nameOfLogin);

// A system that never answers the login: the box that says so, over the LAN as over a line.
class SilentLogin : public LoginJourney {};

TEST_P(SilentLogin, IsToldAndNothingIsLeftUp)
{
    startSimulator();
    sim_->script().add(MSG_SESSION, Outcome::Silence, 0);
    dialogs::Script user;
    EXPECT_EQ(goOnLineTold(user), QStringList{text(2309)});
    expectNothingLeftUp();
}

INSTANTIATE_TEST_SUITE_P(Links, SilentLogin, ::testing::Values(LoginLink::Lan, LoginLink::Cable, LoginLink::Modem),
                         nameOfLogin);

// A modem dial that does not connect (the modem answers no carrier or busy, or the number is no
// modem site): the boxes that say so, and nothing left up, the communication log closed as after
// every other failed Mode On-Line.
class FailedDial : public LoginJourney {};

TEST_P(FailedDial, IsToldAndNothingIsLeftUp)
{
    struct DialCase {
        const char* name;
        const char* answer;   // the modem's answer to the dial
        const char* number;   // dialled in place of the site's
        QStringList told;
    };
    startSimulator();
    const QString failed = "Failed connection to remote MODEM.";
    const DialCase cases[] = {
        {"no carrier", "\r\nNO CARRIER\r\n", nullptr, {failed}},
        {"busy", "\r\nBUSY\r\n", nullptr, {"Busy...", failed}},
        {"no modem site", nullptr, "0399999999", {text(2144)}},
    };
    const QString site = gtComm.PhoneNumber;
    for (const DialCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer)
            sim_->setDialAnswer({QString::fromLatin1(c.answer)});
        gtComm.PhoneNumber = c.number ? QString::fromLatin1(c.number) : site;
        dialogs::Script user;
        user.answer(dialogs::No);   // no initialisation string
        for (qsizetype i = 0; i < c.told.size(); ++i)
            user.answer(dialogs::OK);
        goOnLineByMenu("4321");
        EXPECT_TRUE(QTest::qWaitFor([&] { return user.prompts().size() > std::size_t(c.told.size()); }, 20000));
        settleFor(100);
        QStringList told;
        for (std::size_t i = 1; i < user.prompts().size(); ++i)
            told << user.prompts()[i].text;
        EXPECT_EQ(told, c.told);
        expectNothingLeftUp();
        EXPECT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGIN), 0) << "no login";
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, FailedDial, ::testing::Values(LoginLink::Modem), nameOfLogin);

} // namespace
