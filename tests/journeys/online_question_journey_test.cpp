// The system logs the program out, or another PC's notice comes, while the technician is in a
// question that leads to a save or in a window of an on-line sheet (Find, a pick list, the print
// window), over the LAN (read at once) and a serial or modem line (read when the program next
// talks to the system, or ends the session); or the program's own idle lock-out passes its limit
// there, on a serial or modem link, the question held up while the program's timers run. The
// event waits until the running routine is over: the question is answered, a save that can no
// longer reach the system is not tried (after another PC's notice nothing goes to the system, as
// after a logout), and one box tells what happened and names the sheets whose changes did not
// reach the system; the system's table and the work database hold what the box says, and no
// logout goes to a system another PC holds.

#include "online_sheet_journey.h"

#include "app/startup.h"
#include "grid/grid_model.h"
#include "link/link_globals.h"
#include "link/link_message.h"
#include "link/session_events.h"
#include "print/frmPrint.h"
#include "sheetdef/menu_items.h"
#include "sheetwin/frmCellSelection.h"
#include "sheetwin/frmFind.h"
#include "sheetwin/window_controls.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>

#include <functional>

namespace {

enum class Event { Logout, Notice, LockOut };
enum class Link { Lan, Serial, Modem };
// How the technician leaves the question or the window: a button of the question, or the
// window closed (Find and the print window with Escape, a pick list with its entry taken).
enum class Answer { Yes, No, Cancel, Closed };
// What the answer asks for the sheet's change.
enum class Wish { Save, Discard, Keep };

class OnlineQuestionJourney;

// A way to a question or a window of an on-line sheet.
struct Route {
    const char* name;
    int mmc;   // the sheet whose change the question is about
    std::vector<Answer> answers;
    // The technician changes the sheet, opened from the tree.
    std::function<void(OnlineQuestionJourney&, frmChild&)> change;
    // What puts the question or window up (a window is driven by the journey meanwhile).
    std::function<void(OnlineQuestionJourney&, frmChild&)> raise;
    // Answers of boxes before the question (the exit question).
    std::vector<int> before;
    // What the answer asks for the change.
    std::function<Wish(Answer)> wish;
    // Whether a database holds the change.
    std::function<bool(db::Database&)> holdsChange;
};

struct Case {
    Event event;
    const Route* route;
    Answer answer;
    Link link;

    bool lan() const { return link == Link::Lan; }
    // The system's logout and the lock-out end the session alike.
    bool loggedOut() const { return event != Event::Notice; }
};

// A lock-out tick every 0.2 s (scaled): the limit passes soon after it is set.
constexpr int kLockOutTickMs = 2000;

constexpr int kKeyTable = 206;
constexpr int kTypeRow845 = 29;
constexpr int kValue845 = 2;

Wish saveQuestionWish(Answer answer)
{
    return answer == Answer::Yes ? Wish::Save : answer == Answer::No ? Wish::Discard : Wish::Keep;
}

Wish alwaysSaves(Answer)
{
    return Wish::Save;
}

Wish keeps(Answer)
{
    return Wish::Keep;
}

QString firstField(db::Database& database, const QString& sql)
{
    auto rows = database.openRecordset(sql);
    return rows->eof() ? QString() : rows->field(0).textOr();
}

bool holdsHall(db::Database& database)
{
    auto rows = database.openRecordset("SELECT code FROM 708 WHERE code = 'Hall'");
    return !rows->eof();
}

class OnlineQuestionJourney : public OnlineSheetJourney, public ::testing::WithParamInterface<Case> {
public:
    static const std::vector<Route>& allRoutes();

protected:
    static std::vector<Route> routes();

    // A name typed into a new entry of 708.
    static void typeHall(frmChild& sheet) { typeIntoCell(sheet, 3, kNameColumn, "Hall"); }

    // The event, sent while the question or window is up; on the LAN the program has read it
    // when this returns.
    void eventWhileUp()
    {
        const Case& c = GetParam();
        if (c.event == Event::LockOut) {
            // The question stays up while the program's timers run, until the limit has passed.
            gnIdleLimit = 1;
            EXPECT_TRUE(QTest::qWaitFor([] { return gbOnLine == 0 || SessionExchange::logoutPending(); }, 20000))
                << "the limit passed while the question was up";
            return;
        }
        if (c.lan()) {
            c.event == Event::Logout ? sim_->sendForcedLogout() : sim_->sendOtherUserNotice();
            QTest::qWaitFor(
                [] { return gbOnLine == 0 || SessionExchange::logoutPending() || MainWindow()->lnkController->eventCheck.isActive(); },
                5000);
        } else {
            c.event == Event::Logout ? sim_->announceForcedLogout() : sim_->announceOtherUserNotice();
            // The question stays up while the announcement reaches the program's port.
            QSerialPort& port = window_->lnkController->sioSocket;
            EXPECT_TRUE(QTest::qWaitFor([&port] { return port.bytesAvailable() > 0; }, 60000))
                << "the system's announcement reached the port";
        }
    }

    // The window, once active, meets the event and is left with `key`.
    void eventInWindow(std::function<QWidget*()> window, int key)
    {
        whenWindowActive(std::move(window), [this, key] {
            eventWhileUp();
            press(key);
        });
    }


protected:
    // 845 with one WBS of the basic type; a digital keyset 201 on port 0 with two keys of 722.
    void seedSystem()
    {
        db::Database& system = sim_->store().database();
        system.execute(
            "INSERT INTO 845 (item_no, wbs_no, value14, value15, value56, value57) VALUES (0, 0, 65, 80, 0, 1)");
        sim_->store().setReplyData(kKeyTable, QByteArray());
        system.execute("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (0, 20, 0, 0, 0)");
        system.execute("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (0, 20, '201', '301')");
        system.execute("INSERT INTO 722 (port_no, key_no, kind, value) VALUES (0, 0, 1, -32768)");
        system.execute("INSERT INTO 722 (port_no, key_no, kind, value) VALUES (0, 1, 4, -32768)");
    }

    // The line that names a sheet in a box.
    static QString sheetLine(int mmc)
    {
        for (const TMenuItem& item : gaMenuItems) {
            if (item.MmcNo == mmc)
                return QStringLiteral("MMC ") + item.Text;
        }
        return QStringLiteral("MMC %1").arg(mmc);
    }

    // Whether nothing of the session waits to be told any more.
    bool settled() const
    {
        const LinkController& link = *window_->lnkController;
        return !link.eventCheck.isActive();
    }
};

std::vector<Route> OnlineQuestionJourney::routes()
{
    using J = OnlineQuestionJourney;
    const auto typeHall = [](J&, frmChild& sheet) { J::typeHall(sheet); };
    return {
        {"Close", 708, {Answer::Yes, Answer::No, Answer::Cancel}, typeHall,
         [](J&, frmChild& sheet) { clickToolbarButton(sheet, kCmdClose); }, {}, saveQuestionWish, holdsHall},
        {"TreeOpensAnother", 708, {Answer::Yes, Answer::No, Answer::Cancel}, typeHall,
         [](J& journey, frmChild&) { journey.openSheet(707); }, {}, saveQuestionWish, holdsHall},
        {"PageOf709", 709, {Answer::Yes, Answer::No, Answer::Cancel},
         [](J&, frmChild& sheet) {
             clickCell(sheet, 1, 1);
             clickCell(sheet, 1, 1);
             type("9");
             press(Qt::Key_Return);
         },
         [](J&, frmChild& sheet) { chooseInSelector(sheet.cboGroupBox(), 1); }, {}, saveQuestionWish,
         [](db::Database& database) {
             return firstField(database, "SELECT code FROM 709 WHERE tenant_no = 0 AND entry_no = 0") == "9";
         }},
        {"CloseAll", 708, {Answer::Yes, Answer::No, Answer::Cancel}, typeHall,
         [](J& journey, frmChild&) { journey.chooseFromMenu(3, MainWindow()->mnuWindow[7]); }, {}, saveQuestionWish,
         holdsHall},
        {"Exit", 708, {Answer::Yes, Answer::No, Answer::Cancel}, typeHall,
         [](J&, frmChild&) { press(Qt::Key_E, Qt::ControlModifier); }, {dialogs::Yes}, saveQuestionWish,
         holdsHall},
        {"ModeOffLine", 708, {Answer::Yes, Answer::No, Answer::Cancel}, typeHall,
         [](J& journey, frmChild&) { journey.chooseFromMenu(1, MainWindow()->mnuLink[1]); }, {}, saveQuestionWish,
         holdsHall},
        {"ResetOf830", 830, {Answer::Yes, Answer::No},
         [](J&, frmChild& sheet) { typeNewAddressInto830(sheet); },
         [](J&, frmChild&) { press(Qt::Key_S, Qt::ControlModifier); }, {}, alwaysSaves,
         [](db::Database& database) { return firstField(database, "SELECT * FROM 830") == "192"; }},
        {"TypeOf845", 845, {Answer::Yes, Answer::No},
         [](J&, frmChild& sheet) { chooseInCell(sheet, kTypeRow845, kValue845, 1); },
         [](J&, frmChild&) { press(Qt::Key_S, Qt::ControlModifier); }, {}, alwaysSaves,
         [](db::Database& database) {
             return firstField(database, "SELECT value56 FROM 845 WHERE item_no = 0 AND wbs_no = 0") == "1";
         }},
        {"Find", 708, {Answer::Closed}, typeHall,
         [](J& journey, frmChild& sheet) {
             journey.eventInWindow([] { return QApplication::activeModalWidget(); }, Qt::Key_Escape);
             clickToolbarButton(sheet, kCmdFind);
         },
         {}, keeps, holdsHall},
        {"PrintWindow", 708, {Answer::Closed}, typeHall,
         [](J& journey, frmChild& sheet) {
             journey.eventInWindow([] { return static_cast<QWidget*>(PrintWindow()); }, Qt::Key_Escape);
             clickToolbarButton(sheet, kCmdPrint);
             // The print window is no modal one: the technician works in it until it closes.
             QTest::qWaitFor([] { return PrintWindow() == nullptr; }, 10000);
         },
         {}, keeps, holdsHall},
        {"PickList", 722, {Answer::Closed},
         [](J&, frmChild& sheet) { typeIntoCell(sheet, 3, 1, "HOLD"); },
         [](J& journey, frmChild& sheet) {
             journey.eventInWindow([] { return QApplication::activeModalWidget(); }, Qt::Key_Return);
             typeIntoCell(sheet, 4, 1, "?");
         },
         {}, keeps,
         [](db::Database& database) {
             return !firstField(database, "SELECT kind FROM 722 WHERE port_no = 0 AND key_no = 2").isEmpty();
         }},
    };
}

const std::vector<Route>& OnlineQuestionJourney::allRoutes()
{
    static const std::vector<Route> all = routes();
    return all;
}

// The event, the question, the answer and the link, and what the system and the box then hold.
TEST_P(OnlineQuestionJourney, OneBoxTellsTheEventAndTheSystemHoldsWhatItSays)
{
    const Case& c = GetParam();
    const Route& route = *c.route;
    startSimulatorOn(c.lan() ? kLinkLan : c.link == Link::Modem ? kLinkModem : kLinkSerial);
    seedSystem();
    {
        dialogs::Script modemQuestion;
        if (c.link == Link::Modem)
            modemQuestion.answer(dialogs::No);
        window_->lnkController->tmrLockOut.setInterval(kLockOutTickMs);
        goOnLineByMenu("4321");
    }
    ASSERT_EQ(gbOnLine, -1);
    // No lock-out before the question is up.
    gnIdleLimit = 0;
    frmChild* sheet = openSheet(route.mmc);
    ASSERT_NE(sheet, nullptr);
    route.change(*this, *sheet);
    ASSERT_EQ(gbSheetModified, -1) << "the sheet was changed";

    dialogs::Script user;
    for (int answer : route.before)
        user.answer(answer);
    const int asked = c.answer == Answer::Yes ? dialogs::Yes : c.answer == Answer::No ? dialogs::No : dialogs::Cancel;
    if (c.answer != Answer::Closed)
        user.answer(asked, [this](const dialogs::Prompt&) { eventWhileUp(); });
    const std::size_t toldFrom = route.before.size() + (c.answer == Answer::Closed ? 0 : 1);
    for (int i = 0; i < 3; ++i)
        user.answer(dialogs::OK);

    // The change never reaches the system: after the event nothing goes to it, also a save the
    // technician asked for (or kept for a save on a serial line, which reads the notice as the
    // save begins). The sheet is named unless its change was discarded.
    const Wish wish = route.wish(c.answer);
    const bool named = wish != Wish::Discard;
    // Exit goes on once every sheet was discarded; the event that came during its question is
    // told before the program ends (on a serial line read as the session ends).
    const bool exited = route.name == std::string("Exit") && wish == Wish::Discard;
    // Read while the program runs: its texts go with it.
    QString box = c.loggedOut() ? text(2279) : text(9873) + " (192.168.0.15)";
    if (named)
        box += "\n\n" + text(c.loggedOut() ? 9975 : 9850) + "\n" + sheetLine(route.mmc);

    route.raise(*this, *sheet);
    // A serial line is read when the program next talks: a save of the kept change, or the
    // next sheet opened (a command that ends the session reads it first). The lock-out is the
    // program's own. An end read by the routine is acted on once the routine is over.
    const bool readWhenTalking = !c.lan() && c.event != Event::LockOut;
    if (readWhenTalking && !ProgramEnded())
        ASSERT_TRUE(QTest::qWaitFor([this] { return settled(); }, 60000));
    if (readWhenTalking && gbOnLine == -1 && !ProgramEnded()) {
        // The Save button: after a Cancel the keys are where the technician was (the tree, a
        // selector), not on the sheet's grid.
        if (wish == Wish::Keep)
            clickToolbarButton(*sheet, kCmdSave);
        else
            openSheet(707);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return settled() && gbOnLine == 0 && ProgramEnded() == exited && user.prompts().size() > toldFrom; },
        20000));

    QStringList told;
    for (std::size_t i = toldFrom; i < user.prompts().size(); ++i)
        told << user.prompts()[i].text;
    EXPECT_EQ(told, QStringList{box});
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_TRUE(OpenSheetWindows().empty()) << "no sheet window is left off-line";
    EXPECT_FALSE(route.holdsChange(sim_->store().database())) << "nothing went to the system";
    EXPECT_FALSE(route.holdsChange(*db::Database::open(dbDir() + "/workdb.mdb", true))) << "the work database";
    // The lock-out's logout goes once; none to a system that logged the program out, or that
    // another PC holds.
    EXPECT_EQ(sim_->receivedCount(MSG_SESSION, SUB_LOGOUT), c.event == Event::LockOut ? 1 : 0) << "the program's logouts";
    gnWbsType = 0;
}

// The links an event is met on: the lock-out is the serial links' own; a command that ends the
// session meets the system's events on the modem line too, which it hangs up.
std::vector<Link> linksOf(Event event, const Route& route)
{
    if (event == Event::LockOut)
        return {Link::Serial, Link::Modem};
    const bool endsSession = route.name == std::string("Exit") || route.name == std::string("ModeOffLine");
    return endsSession ? std::vector{Link::Lan, Link::Serial, Link::Modem} : std::vector{Link::Lan, Link::Serial};
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (Event event : {Event::Logout, Event::Notice, Event::LockOut})
        for (const Route& route : OnlineQuestionJourney::allRoutes())
            for (Answer answer : route.answers)
                for (Link link : linksOf(event, route))
                    cases.push_back({event, &route, answer, link});
    return cases;
}

std::string nameOf(const Case& c)
{
    const char* events[] = {"Logout", "Notice", "LockOut"};
    const char* answers[] = {"Yes", "No", "Cancel", "Closed"};
    const char* links[] = {"Lan", "Serial", "Modem"};
    return std::string(events[int(c.event)]) + "In" + c.route->name + answers[int(c.answer)] + links[int(c.link)];
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << nameOf(c);
}

INSTANTIATE_TEST_SUITE_P(Questions, OnlineQuestionJourney, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return nameOf(info.param); });

// The system's logout or another PC's notice a few milliseconds after a sheet's answer, while
// the sheet window is being made: the session ends with one box, and no sheet window is left
// open off-line, least of all one that shows nothing.
class EventBehindTheAnswer : public OnlineSheetJourney, public ::testing::WithParamInterface<std::tuple<Event, int>> {};

TEST_P(EventBehindTheAnswer, LeavesNoSheetWindowOffLine)
{
    const auto [event, gapMs] = GetParam();
    startOnLine(true);
    sim_->setLanNoticeGap(gapMs);
    dialogs::Script user;
    for (int i = 0; i < 3; ++i)
        user.answer(dialogs::OK);
    sim_->script().add(kMsg708, event == Event::Logout ? sim::Outcome::LogoutAfter : sim::Outcome::OtherUserAfter);
    doubleClickTreeNode(708);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gbOnLine == 0 && !user.prompts().empty(); }, 20000));
    settleFor(100);
    EXPECT_EQ(boxesOf(user), QStringList{event == Event::Logout ? text(2279) : text(9873) + " (192.168.0.15)"});
    EXPECT_TRUE(OpenSheetWindows().empty());
    EXPECT_EQ(window_->mdiArea->subWindowList().size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Gaps, EventBehindTheAnswer,
                         ::testing::Combine(::testing::Values(Event::Logout, Event::Notice),
                                            ::testing::Values(1, 3, 5, 8, 13, 21)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Event::Logout ? "Logout" : "Notice")
                                    + std::to_string(std::get<1>(info.param)) + "ms";
                         });

} // namespace
