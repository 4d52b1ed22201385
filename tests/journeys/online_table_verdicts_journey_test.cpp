// A sheet saved on-line as two tables (806 as its cards then their ports, 750 as 899 then 750),
// whose first table the system takes while the second does not reach it: the system refuses the
// second for good, or ends the session (its logout, another PC's notice) right after the first
// table's last acknowledgement or in place of the first table's read-back. Driven as a technician
// works: Mode On-Line, the sheet opened from the tree, a card chosen or a text typed, Ctrl+S.
// Each table has its own verdict: the work database holds, table by table, what the system
// holds, and one box names each table under what became of it.

#include "online_sheet_journey.h"

#include "grid/grid_view.h"
#include "link/link.h"
#include "link/link_message.h"
#include "sheetdef/cards.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetwin/port_devices.h"
#include "transfer/encoder.h"
#include "transfer/message_map.h"
#include "transfer/upload_sender.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <iostream>
#include <ostream>
#include <random>

namespace {

using sim::Ending;
using sim::Outcome;

enum class Fault { SecondRefused, EndAfterFirstTable, EndInPlaceOfFirstReadBack };

// A value of one table, read the same way from the system's database and the work database.
struct Probe {
    const char* table;
    const char* sql;
};

struct TwoTableSheet {
    const char* name;
    int mmc;
    int firstMsg;
    int secondMsg;
    const char* firstTitle;
    const char* secondTitle;
    std::vector<Probe> probes;   // of both tables and of what the save writes beside them
    const char* systemRow;       // the system holds it before the save, as the file does
};

const TwoTableSheet kCards{"Cards806", 806, 144, 145, "806 : Card Slot Assignment", "8061 : Port Devices",
                           {{"806", "SELECT card_id FROM 806 WHERE cabinet_no = 0 AND slot_no = 7"},
                            {"8061", "SELECT device_id FROM 8061 WHERE port_no = 88"},
                            {"724", "SELECT * FROM 724 WHERE port_no = 88"}},
                           "INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (88, 255, 0, 7, 0)"};
const TwoTableSheet kRecord750{"Record750", 750, 241, 82, "899 : System Table 899", "750 : System Record 3",
                               {{"899", "SELECT value0, value1 FROM 899"}, {"750", "SELECT text1 FROM 750"}},
                               "INSERT INTO 899 (value0, value1) VALUES (7, 9)"};

constexpr int kMsgDialPlan = 118;   // 724, read back after a save of 806 whose ports did not go

struct Case {
    const TwoTableSheet* sheet;
    Fault fault;
    Ending end;   // of the faults that end the session
    bool lan;
};

std::string nameOf(const Case& c)
{
    const char* faults[] = {"SecondRefused", "AfterFirstTable", "InPlaceOfFirstReadBack"};
    std::string name = std::string(c.sheet->name) + faults[int(c.fault)];
    if (c.fault != Fault::SecondRefused)
        name += c.end == Ending::Logout ? "Logout" : "Notice";
    return name + (c.lan ? "Lan" : "Serial");
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << nameOf(c);
}

// What a probe reads, every field of every row, as text.
QString read(db::Database& database, const Probe& probe)
{
    QStringList values;
    auto rows = database.openRecordset(QString::fromLatin1(probe.sql));
    for (; !rows->eof(); rows->moveNext()) {
        for (const db::Value& value : rows->values())
            values << value.textOr("<null>");
    }
    return values.join('|');
}

class TwoTableJourney : public OnlineSheetJourney {
protected:
    void startOnLineWith(const TwoTableSheet& saved, bool lan, const char* alsoHeld = nullptr)
    {
        startSimulator(lan);
        sim_->store().database().execute(QString::fromLatin1(saved.systemRow));
        if (alsoHeld)
            sim_->store().database().execute(QString::fromLatin1(alsoHeld));
        goOnLineByMenu("4321");
        ASSERT_EQ(gbOnLine, -1);
    }

    // The card sheet's eighth slot, empty, takes a card; 750's first text is typed anew. The
    // card's name, or the text.
    static QString changeSheet(frmChild& sheet, const TwoTableSheet& saved)
    {
        if (saved.mmc == 806) {
            clickAndChooseInCell(sheet, 8, 1, 2);
            return cell(sheet, 8, 1);
        }
        typeIntoCell(sheet, 1, 1, "Desk");
        return cell(sheet, 1, 1);
    }

    // A change unlike what the sheet shows: the eighth slot's card, or 750's first text.
    static void changeAgain(frmChild& sheet, const TwoTableSheet& saved, int draw)
    {
        if (saved.mmc == 806) {
            const QString shown = cell(sheet, 8, 1);
            clickAndChooseInCell(sheet, 8, 1, 2);
            if (cell(sheet, 8, 1) == shown)
                clickAndChooseInCell(sheet, 8, 1, 3);
            return;
        }
        typeIntoCell(sheet, 1, 1, QStringLiteral("Desk%1").arg(draw));
    }

    // The messages a table goes as, its rows as the sheet's save will send them.
    static int messagesOf(int msgId)
    {
        const std::vector<std::uint8_t> image = UploadImageOf(*gdbWork, std::int16_t(msgId));
        const std::optional<MessageMap> map = FindMessageMap(std::int16_t(msgId));
        return int(PlanUploadMessages(int(image.size()), map ? map->recordSize : 1).size());
    }

    static QString lead(std::int16_t id, const char* table)
    {
        return text(id) + "\n    " + table;
    }

    // What the box of a save of 806 whose ports did not certainly go says of the dial plan (724),
    // which the system derives from the cards: nothing where it was read back; else that the file's
    // may differ, and where the session has ended, to read it on-line again.
    static QString dialPlanTold(bool readBack, bool sessionEnded)
    {
        if (readBack)
            return {};
        return "\n\n" + lead(sessionEnded ? 9605 : 9525, "724 : Dial Number Plan");
    }
};

class TableVerdicts : public TwoTableJourney, public ::testing::WithParamInterface<Case> {
protected:
    void scriptFault(const Case& c)
    {
        const TwoTableSheet& saved = *c.sheet;
        switch (c.fault) {
        case Fault::SecondRefused:
            sim_->script().add(saved.secondMsg, Outcome::NotAccepted, LINK_TRIES);
            return;
        case Fault::EndAfterFirstTable:
            sim_->endSessionAt(saved.firstMsg, messagesOf(saved.firstMsg), c.end, sim::EndAt::AfterAnswer);
            return;
        case Fault::EndInPlaceOfFirstReadBack:
            // The answers do not pair, and the table is read back.
            unpairTheAnswersOf(saved.firstMsg);
            sim_->endSessionAt(saved.firstMsg, 1, c.end, sim::EndAt::InPlaceOfAnswer, true);
            return;
        }
    }

    int uploadsOf(int msgId) const
    {
        int count = 0;
        for (const sim::Received& message : sim_->received())
            count += message.msgId == msgId && message.kind >= KIND_UPLOAD_SHEET && message.kind <= KIND_UPLOAD_LAST;
        return count;
    }

    // Table by table, the work database holds what the system holds.
    void expectTheFileSaysWhatTheSystemHolds(const TwoTableSheet& saved) const
    {
        const std::shared_ptr<db::Database> work = db::Database::open(dbDir() + "/workdb.mdb", true);
        for (const Probe& probe : saved.probes)
            EXPECT_EQ(read(*work, probe), read(sim_->store().database(), probe)) << "table " << probe.table;
    }
};

// The first table's lead: held where its answers paired, else not known (a read-back that met
// the end tells nothing).
QStringList firstTableLeads(const Case& c)
{
    if (c.fault == Fault::EndInPlaceOfFirstReadBack)
        return {text(9509)};
    return {text(9517)};
}

QString endText(const Case& c)
{
    return c.end == Ending::Logout ? text(2279) : text(9873) + " (192.168.0.15)";
}

TEST_P(TableVerdicts, EachTableIsKeptAndToldByWhatTheSystemHolds)
{
    const Case c = GetParam();
    const TwoTableSheet& saved = *c.sheet;
    startOnLineWith(saved, c.lan);
    waitsBeyondAnyLoad();
    dialogs::Script user;
    for (int i = 0; i < 3; ++i)
        user.answer(dialogs::OK);
    frmChild* sheet = openSheet(saved.mmc);
    ASSERT_NE(sheet, nullptr);
    const QString typed = changeSheet(*sheet, saved);
    ASSERT_FALSE(typed.isEmpty());
    const QString secondBefore = read(sim_->store().database(), saved.probes[1]);
    const int secondUploadsBefore = uploadsOf(saved.secondMsg);
    scriptFault(c);
    save();
    const bool ends = c.fault != Fault::SecondRefused;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !user.prompts().empty() && (!ends || gbOnLine == 0); }, 30000));
    settleFor(100);

    ASSERT_EQ(user.prompts().size(), 1u) << boxesOf(user).join("\n--\n").toStdString();
    const dialogs::Prompt box = user.prompts().front();
    // Where the session ended, the sheet closed with it: the second table's changes are lost.
    QString second = lead(ends ? 9522 : 9518, saved.secondTitle);
    // The cards' dial plan is read back while the session stands; once it has ended, it is read on-line again.
    if (saved.mmc == 806)
        second += dialPlanTold(!ends, ends);
    QStringList expected;
    for (const QString& firstLead : firstTableLeads(c))
        expected << (ends ? endText(c) + "\n\n" : QString()) + firstLead + "\n    " + saved.firstTitle + "\n\n" + second;
    EXPECT_TRUE(expected.contains(box.text)) << box.text.toStdString();
    if (!ends)
        EXPECT_EQ(box.title, text(9521));

    // The first table went: the system holds the change where the sheet made it there.
    if (saved.mmc == 806) {
        std::uint8_t ports = 0;
        EXPECT_EQ(read(sim_->store().database(), saved.probes[0]).toInt(), GetCardIdByName(typed, ports));
    }
    // The second did not: the system holds it as before, and so does the file.
    EXPECT_EQ(read(sim_->store().database(), saved.probes[1]), secondBefore);
    if (ends)
        EXPECT_EQ(uploadsOf(saved.secondMsg), secondUploadsBefore) << "a table went after the session's end";
    expectTheFileSaysWhatTheSystemHolds(saved);
    if (ends) {
        EXPECT_EQ(gbOnLine, 0);
        return;
    }
    EXPECT_EQ(gbOnLine, -1);
    EXPECT_EQ(gbSheetModified, -1) << "the sheet keeps its changes, to be saved again";
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const TwoTableSheet* sheet : {&kCards, &kRecord750}) {
        for (bool lan : {true, false}) {
            all.push_back({sheet, Fault::SecondRefused, Ending::Logout, lan});
            for (Fault fault : {Fault::EndAfterFirstTable, Fault::EndInPlaceOfFirstReadBack})
                for (Ending end : {Ending::Logout, Ending::OtherPc})
                    all.push_back({sheet, fault, end, lan});
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Saves, TableVerdicts, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return nameOf(info.param); });

// One seeded sweep over a sheet of two tables: a refusal for good, a repeated acknowledgement, the
// system's logout, another PC's notice or the line lost (LAN) or dead (serial), drawn at a message
// of either table (in place of its answer, behind it or after it), at the first table's read-back,
// or at the card sheet's dial plan read back after its ports were refused; a sheet that kept its
// changes is saved again as typed, or changed anew. Each save tells all it started in one box at
// most. Whatever the box names a table under is true of what the system holds, and the file holds,
// table by table, what the system holds where that is known; a table held holds what the sheet
// showed, and a sheet that closed with the session is never asked to be saved again. The seed is
// printed; CORV_TABLES_SWEEP_SEED replays one.
enum class DrawnFault { Refusal, RepeatedAck, Logout, Notice, LineLost };

struct Draw {
    DrawnFault fault;
    bool second;     // at the second table, else the first
    bool readBack;   // at the first table's read-back, its answers unpaired
    int message;     // 1-based, of the table's messages
    sim::EndAt at;
    bool sameTyping = false;   // saves again what the sheet still waits to save, nothing typed
    bool dialPlan = false;     // the card sheet's ports refused, the fault at the dial plan's read-back
};

std::string describe(const Draw& d)
{
    static const char* const faults[] = {"a refusal for good", "a repeated acknowledgement", "the system's logout",
                                         "another PC's notice", "the line lost"};
    static const char* const ats[] = {"in place of the answer", "behind the answer", "after the answer", ""};
    std::string text = faults[int(d.fault)];
    if (d.sameTyping)
        text = "saved again as typed, " + text;
    if (d.readBack)
        return text + " in place of the first table's read-back";
    if (d.dialPlan)
        return "the second table refused, " + text + " at the dial plan's read-back";
    return text + " at message " + std::to_string(d.message) + " of the " + (d.second ? "second" : "first") + " table, "
           + ats[int(d.at)];
}

// What a box says of a table: the lead above its name, or nothing where it names it not.
// NotHeld: read back after a late answer, not what was sent; the file keeps the typed rows.
// Lost: not held, and the sheet closed with its changes.
enum class Told { NotNamed, Held, NotKnown, Refused, NotSent, NotHeld, Lost };

Told toldOf(const QString& box, const char* title)
{
    const std::pair<int, Told> leads[] = {{9517, Told::Held},    {9509, Told::NotKnown}, {9955, Told::NotKnown},
                                          {9541, Told::NotKnown}, {9518, Told::Refused}, {9519, Told::NotSent}, {9522, Told::Lost},
                                          {9508, Told::NotHeld}};
    Told told = Told::NotNamed;
    QString lead;
    for (const QString& line : box.split('\n')) {
        if (!line.startsWith(' ')) {
            lead = line;
            continue;
        }
        if (line.trimmed() != QLatin1String(title))
            continue;
        for (const auto& [id, kind] : leads) {
            if (lead == text(std::int16_t(id)))
                told = kind;
        }
    }
    return told;
}

// A save of which only the first table went (the system refuses the second for good, or never
// answers it), then Ctrl+S again with the system accepting: the second save sends exactly what
// was typed, and the system and the file end as one clean save of the same change leaves them.
// On the card sheet the change is a card for the empty eighth slot (its ports take the card's
// devices) and a device chosen for a port of the main board, kept beside the grid in the slot
// table; on 750 a text.
enum class FirstSave { Clean, SecondRefused, SecondUnanswered };

struct SaveAgainCase {
    const TwoTableSheet* sheet;
    FirstSave first;
    bool lan;
};

std::string nameOf(const SaveAgainCase& c)
{
    const char* firsts[] = {"OneCleanSave", "SecondRefusedThenAgain", "SecondUnansweredThenAgain"};
    return std::string(c.sheet->name) + firsts[int(c.first)] + (c.lan ? "Lan" : "Serial");
}

void PrintTo(const SaveAgainCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

constexpr int kTypedBoardPort = 3;   // its row in the port grid of the main board
constexpr const char* kBoardPortHeld = "INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (2, 15, 0, 0, 2)";
// The dial number plan's entry of the eighth slot's first port, held by the system and the file.
constexpr const char* kPlanOfSlotPort = "INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (88, 255, '201', '')";

// Every row of a table, in the order of its key, as text.
QString rowsOf(db::Database& database, const QString& table, const QString& order)
{
    const std::string sql = "SELECT * FROM " + table.toStdString() + " ORDER BY " + order.toStdString();
    return read(database, Probe{"", sql.c_str()});
}

class SaveAgain : public TwoTableJourney, public ::testing::WithParamInterface<SaveAgainCase> {
protected:
    // A device other than the one shown, chosen from the list of a port of the current slot.
    static QString chooseOtherDeviceOfPort(frmChild& sheet, int row)
    {
        grid::GridView& view = *sheet.grdTollView();
        const QString shown = sheet.grdToll().TextMatrix(row, 2);
        for (int downs = 1; sheet.grdToll().TextMatrix(row, 2) == shown && downs < 4; ++downs) {
            click(view.viewport(), view.cellRect(row, 2).center());
            press(Qt::Key_Down, Qt::AltModifier);
            press(Qt::Key_Home);
            for (int n = 0; n < downs; ++n)
                press(Qt::Key_Down);
            press(Qt::Key_Return);
            if (view.editor())
                press(Qt::Key_Return);
            QApplication::processEvents();
        }
        return sheet.grdToll().TextMatrix(row, 2);
    }

    // The change, typed as a technician does; what a clean save of it must leave is checked by
    // expectOneCleanSave.
    void change(frmChild& sheet, const TwoTableSheet& saved)
    {
        if (saved.mmc == 806) {
            clickCell(sheet, 1, 1);
            const QString shown = sheet.grdToll().TextMatrix(kTypedBoardPort, 2);
            typedDevice_ = chooseOtherDeviceOfPort(sheet, kTypedBoardPort);
            ASSERT_NE(typedDevice_, shown) << "no other device was chosen";
        }
        typed_ = changeSheet(sheet, saved);
        ASSERT_FALSE(typed_.isEmpty());
    }

    // What one clean save of the change leaves: the system holds what was typed, the file holds
    // what the system holds. On the card sheet the new card's ports hold the card's devices, and
    // the file's dial number plan follows them, its station numbers emptied as a changed card's are.
    void expectOneCleanSave(const TwoTableSheet& saved)
    {
        db::Database& system = sim_->store().database();
        const std::shared_ptr<db::Database> file = db::Database::open(dbDir() + "/workdb.mdb", true);
        if (saved.mmc == 750) {
            EXPECT_EQ(read(system, saved.probes[1]).section('|', 0, 0), typed_);
            for (const char* table : {"899", "750"})
                EXPECT_EQ(rowsOf(*file, table, "1"), rowsOf(system, table, "1")) << "table " << table;
            return;
        }
        std::uint8_t ports = 0;
        const std::uint8_t card = GetCardIdByName(typed_, ports);
        EXPECT_EQ(read(system, saved.probes[0]).toInt(), card);
        const auto deviceOf = [&](db::Database& database, int port) {
            const std::string sql = "SELECT device_id FROM 8061 WHERE port_no = " + std::to_string(port);
            return read(database, Probe{"8061", sql.c_str()});
        };
        EXPECT_EQ(deviceOf(system, kTypedBoardPort - 1), QString::number(PortDeviceOfName(typedDevice_)));
        EXPECT_EQ(deviceOf(system, 88), QString::number(GetCardPortKind(card, 0))) << "the card's own device";
        const Probe cards{"806", "SELECT cabinet_no, slot_no, card_id FROM 806 ORDER BY cabinet_no, slot_no"};
        EXPECT_EQ(read(*file, cards), read(system, cards));
        EXPECT_EQ(rowsOf(*file, "8061", "port_no"), rowsOf(system, "8061", "port_no"));
        const QStringList plan = read(*file, saved.probes[2]).split('|');
        ASSERT_EQ(plan.size(), 4) << plan.join('|').toStdString();
        EXPECT_EQ(plan[1], deviceOf(*file, 88)) << "the dial number plan follows the card";
        EXPECT_EQ(QString(plan[2] + plan[3]).remove("<null>"), "") << "a changed card's station numbers are emptied";
    }

    void scriptFirstSave(const SaveAgainCase& c)
    {
        if (c.first == FirstSave::SecondRefused)
            sim_->script().add(c.sheet->secondMsg, Outcome::NotAccepted, 0);
        else if (c.first == FirstSave::SecondUnanswered)
            sim_->script().add(c.sheet->secondMsg, Outcome::Silence, 0);
    }

    QString typed_;
    QString typedDevice_;
};

TEST_P(SaveAgain, TheNextSaveSendsWhatWasTyped)
{
    const SaveAgainCase c = GetParam();
    const TwoTableSheet& saved = *c.sheet;
    startOnLineWith(saved, c.lan, saved.mmc == 806 ? kBoardPortHeld : nullptr);
    if (saved.mmc == 806) {
        sim_->store().database().execute(kPlanOfSlotPort);
        db::Database::open(dbDir() + "/workdb.mdb", false)->execute(kPlanOfSlotPort);
    }
    frmChild* sheet = openSheet(saved.mmc);
    ASSERT_NE(sheet, nullptr);
    change(*sheet, saved);
    if (c.first != FirstSave::Clean) {
        scriptFirstSave(c);
        dialogs::Script user;
        user.answer(dialogs::OK);
        save();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !user.prompts().empty(); }, 30000));
        settleFor(100);
        ASSERT_EQ(boxesOf(user).size(), 1) << boxesOf(user).join("\n--\n").toStdString();
        const QString box = boxesOf(user).front();
        EXPECT_EQ(toldOf(box, saved.firstTitle), Told::Held) << box.toStdString();
        EXPECT_EQ(gbOnLine, -1);
        // A single message unanswered went, and the system may hold it: the save stands, not uploaded.
        if (toldOf(box, saved.secondTitle) == Told::NotKnown)
            EXPECT_EQ(gbSheetModified, 0);
        else
            EXPECT_EQ(gbSheetModified, -1) << "the sheet keeps its changes, to be saved again";
        ASSERT_TRUE(QTest::qWaitFor([this] { return sim_->answersDue() == 0; }, 30000));
        sim_->script().clear();
        if (saved.mmc == 806) {
            clickCell(*sheet, 1, 1);
            EXPECT_EQ(sheet->grdToll().TextMatrix(kTypedBoardPort, 2), typedDevice_) << "the port grid shows what was typed";
        }
    }
    dialogs::Script unexpected;
    save();
    settleFor(100);
    EXPECT_TRUE(unexpected.prompts().empty()) << boxesOf(unexpected).join("\n--\n").toStdString();
    EXPECT_EQ(gbSheetModified, 0);
    expectOneCleanSave(saved);
}

std::vector<SaveAgainCase> saveAgainCases()
{
    std::vector<SaveAgainCase> all;
    for (const TwoTableSheet* sheet : {&kCards, &kRecord750})
        for (FirstSave first : {FirstSave::Clean, FirstSave::SecondRefused, FirstSave::SecondUnanswered})
            for (bool lan : {true, false})
                all.push_back({sheet, first, lan});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveAgain, ::testing::ValuesIn(saveAgainCases()),
                         [](const auto& info) { return nameOf(info.param); });

// A save of which only the first table went (the system refused the second), then the system's
// logout or another PC's notice: the end's box names as lost the second table, whose typed changes
// close with the sheet, and not the sheet, whose first table the system holds; unless more was
// typed since, which the sheet loses whole. Between them the sheet may be saved again and send
// nothing, which changes nothing: its first message refused, a serial line dead before it (its box
// names both tables, the second as not sent), or the end itself, announced on a serial line ahead
// of the save and read as its first message goes. The end may also come in place of the first
// table's answer: that table's only message went, and the end leaves it not known.
enum class AgainSendingNothing { NotSaved, FirstRefused, LineDeadAtFirst, EndAnnouncedAhead, EndInPlaceOfFirstAnswer };

struct EndAfterPartCase {
    const TwoTableSheet* sheet;
    Ending end;
    bool typedSince;
    bool lan;
    AgainSendingNothing again = AgainSendingNothing::NotSaved;
};

std::string nameOf(const EndAfterPartCase& c)
{
    const char* agains[] = {"", "SavedAgainFirstRefused", "SavedAgainLineDead", "SavedAgainEndAnnouncedAhead",
                            "SavedAgainEndInPlaceOfFirstAnswer"};
    return std::string(c.sheet->name) + (c.end == Ending::Logout ? "Logout" : "Notice") + (c.typedSince ? "TypedSince" : "")
           + agains[int(c.again)] + (c.lan ? "Lan" : "Serial");
}

void PrintTo(const EndAfterPartCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

class EndAfterAPartialSave : public TwoTableJourney, public ::testing::WithParamInterface<EndAfterPartCase> {
protected:
    // The end as the system sends it; a serial line's announcement is read when the program next talks.
    void endSession(const EndAfterPartCase& c)
    {
        if (c.lan) {
            c.end == Ending::Logout ? sim_->sendForcedLogout() : sim_->sendOtherUserNotice();
        } else {
            c.end == Ending::Logout ? sim_->announceForcedLogout() : sim_->announceOtherUserNotice();
            RequestMessage(kMsg707, SUB_NONE, QString());
        }
    }

    // Ctrl+S again, its first message refused or met by a dead serial line: nothing of it reaches
    // the system, and its box names both tables, the first as the one that stopped it, the second
    // as not sent.
    void saveSendingNothing(const EndAfterPartCase& c)
    {
        const TwoTableSheet& saved = *c.sheet;
        if (c.again == AgainSendingNothing::FirstRefused)
            sim_->script().add(saved.firstMsg, Outcome::NotAccepted, LINK_TRIES);
        else
            sim_->loseSerialLine();
        const std::size_t sent = sim_->received().size();
        dialogs::Script user;
        user.answer(dialogs::OK);
        save();
        if (c.again == AgainSendingNothing::LineDeadAtFirst)
            sim_->reviveLine();
        ASSERT_EQ(uploadsOf(saved.secondMsg, sent), 0) << "the second table went";
        ASSERT_EQ(boxesOf(user).size(), 1);
        const QString box = boxesOf(user).front();
        EXPECT_TRUE(box.contains(saved.firstTitle)) << box.toStdString();
        EXPECT_EQ(toldOf(box, saved.secondTitle), Told::NotSent) << box.toStdString();
        sim_->script().clear();
    }

    int uploadsOf(int msgId, std::size_t from) const
    {
        int count = 0;
        for (std::size_t i = from; i < sim_->received().size(); ++i) {
            const sim::Received& message = sim_->received()[i];
            count += message.msgId == msgId && message.kind >= KIND_UPLOAD_SHEET && message.kind <= KIND_UPLOAD_LAST;
        }
        return count;
    }
};

TEST_P(EndAfterAPartialSave, TheEndNamesOnlyWhatIsLost)
{
    const EndAfterPartCase c = GetParam();
    const TwoTableSheet& saved = *c.sheet;
    startOnLineWith(saved, c.lan);
    frmChild* sheet = openSheet(saved.mmc);
    ASSERT_NE(sheet, nullptr);
    changeAgain(*sheet, saved, 1);
    sim_->script().add(saved.secondMsg, Outcome::NotAccepted, 0);
    {
        dialogs::Script user;
        user.answer(dialogs::OK);
        save();
        ASSERT_EQ(boxesOf(user).size(), 1);
        ASSERT_EQ(toldOf(boxesOf(user).front(), saved.secondTitle), Told::Refused) << boxesOf(user).front().toStdString();
    }
    sim_->script().clear();
    if (c.typedSince)
        changeAgain(*sheet, saved, 2);
    if (c.again == AgainSendingNothing::FirstRefused || c.again == AgainSendingNothing::LineDeadAtFirst)
        saveSendingNothing(c);
    if (HasFatalFailure())
        return;
    dialogs::Script user;
    user.answer(dialogs::OK);
    if (c.again == AgainSendingNothing::EndInPlaceOfFirstAnswer) {
        sim_->endSessionAt(saved.firstMsg, 1, c.end, sim::EndAt::InPlaceOfAnswer);
        save();
    } else if (c.again == AgainSendingNothing::EndAnnouncedAhead) {
        c.end == Ending::Logout ? sim_->announceForcedLogout() : sim_->announceOtherUserNotice();
        save();
    } else {
        endSession(c);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return gbOnLine == 0 && !user.prompts().empty(); }, 30000));
    settleFor(100);
    ASSERT_EQ(boxesOf(user).size(), 1) << boxesOf(user).join("\n--\n").toStdString();
    const QString box = boxesOf(user).front();
    const QString sheetLine = QStringLiteral("MMC %1 ").arg(saved.mmc);
    const bool sheetNamed = std::ranges::any_of(box.split('\n'), [&](const QString& line) { return line.startsWith(sheetLine); });
    EXPECT_EQ(sheetNamed, c.typedSince) << box.toStdString();
    EXPECT_EQ(toldOf(box, saved.secondTitle), c.typedSince ? Told::NotNamed : Told::Lost) << box.toStdString();
    const Told first = toldOf(box, saved.firstTitle);
    EXPECT_TRUE(first == Told::NotNamed || (c.again == AgainSendingNothing::EndInPlaceOfFirstAnswer && first == Told::NotKnown))
        << box.toStdString();
}

std::vector<EndAfterPartCase> endAfterPartCases()
{
    std::vector<EndAfterPartCase> all;
    for (const TwoTableSheet* sheet : {&kCards, &kRecord750})
        for (Ending end : {Ending::Logout, Ending::OtherPc})
            for (bool lan : {true, false}) {
                for (bool typedSince : {false, true})
                    all.push_back({sheet, end, typedSince, lan});
                for (AgainSendingNothing again : {AgainSendingNothing::FirstRefused, AgainSendingNothing::EndInPlaceOfFirstAnswer})
                    all.push_back({sheet, end, false, lan, again});
                if (!lan) {
                    all.push_back({sheet, end, false, lan, AgainSendingNothing::LineDeadAtFirst});
                    all.push_back({sheet, end, false, lan, AgainSendingNothing::EndAnnouncedAhead});
                }
            }
    all.push_back({&kCards, Ending::Logout, true, true, AgainSendingNothing::FirstRefused});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Ends, EndAfterAPartialSave, ::testing::ValuesIn(endAfterPartCases()),
                         [](const auto& info) { return nameOf(info.param); });

class TableVerdictSweep : public TableVerdicts {
protected:
    static std::uint32_t seed()
    {
        bool given = false;
        const std::uint32_t seed = qEnvironmentVariable("CORV_TABLES_SWEEP_SEED").toUInt(&given);
        return given ? seed : std::random_device{}();
    }

    std::vector<Draw> drawsOf(std::uint32_t seed, const TwoTableSheet& saved, int count) const
    {
        std::mt19937 random(seed);
        const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        std::vector<Draw> draws;
        for (int i = 0; i < count; ++i) {
            Draw d{DrawnFault(pick(0, 4)), pick(0, 1) == 1, pick(0, 3) == 0, 1, sim::EndAt(pick(0, 2))};
            d.readBack = d.readBack && d.fault >= DrawnFault::Logout;
            d.second = d.second && !d.readBack;
            d.message = pick(1, d.second ? 2 : 1);
            d.sameTyping = pick(0, 1) == 1;
            d.dialPlan = saved.mmc == 806 && !d.readBack && pick(0, 3) == 0;
            draws.push_back(d);
        }
        return draws;
    }

    // The sheet open, on-line again where the last draw's end left the program off-line.
    frmChild* sheetOnLine(const TwoTableSheet& saved)
    {
        if (gbOnLine != -1) {
            sim_->reviveLine();
            goOnLineByMenu("4321");
        }
        if (gbOnLine != -1)
            return nullptr;
        for (frmChild* sheet : OpenSheetWindows()) {
            if (sheet->MmcNumber() == saved.mmc && !sheet->IsUnloading())
                return sheet;
        }
        return openSheet(saved.mmc);
    }

    // What the system holds of a table once it holds what the sheet shows; empty where the sheet
    // types nothing into it (899). The card sheet's ports hold the devices of the card chosen.
    static QString heldOnceSent(const TwoTableSheet& saved, frmChild& sheet, int table)
    {
        if (saved.mmc == 750)
            return table == 1 ? cell(sheet, 1, 1) : QString();
        std::uint8_t ports = 0;
        const std::uint8_t card = GetCardIdByName(cell(sheet, 8, 1), ports);
        return QString::number(table == 0 ? card : GetCardPortKind(card, 0));
    }

    static bool sheetOpen(const TwoTableSheet& saved)
    {
        const std::vector<frmChild*> open = OpenSheetWindows();
        return std::ranges::any_of(open, [&](frmChild* sheet) { return sheet->MmcNumber() == saved.mmc && !sheet->IsUnloading(); });
    }

    void script(const Draw& d, const TwoTableSheet& saved)
    {
        const int msgId = d.second ? saved.secondMsg : saved.firstMsg;
        if (d.readBack) {
            unpairTheAnswersOf(saved.firstMsg);
            sim_->endSessionAt(saved.firstMsg, 1, endOf(d.fault), sim::EndAt::InPlaceOfAnswer, true);
            return;
        }
        if (d.dialPlan) {
            sim_->script().add(saved.secondMsg, Outcome::NotAccepted, LINK_TRIES);
            if (d.fault >= DrawnFault::Logout)
                sim_->endSessionAt(kMsgDialPlan, 1, endOf(d.fault), sim::EndAt::InPlaceOfAnswer, true);
            else
                sim_->script().addRead(kMsgDialPlan, Outcome::NotAccepted);
            return;
        }
        if (d.message > 1)
            sim_->script().add(msgId, Outcome::Accept, d.message - 1);
        switch (d.fault) {
        case DrawnFault::Refusal: sim_->script().add(msgId, Outcome::NotAccepted, LINK_TRIES); return;
        case DrawnFault::RepeatedAck: sim_->script().add(msgId, Outcome::AckTwice); return;
        default: sim_->endSessionAt(msgId, d.message, endOf(d.fault), d.at); return;
        }
    }

    static Ending endOf(DrawnFault fault)
    {
        return fault == DrawnFault::Logout ? Ending::Logout : fault == DrawnFault::Notice ? Ending::OtherPc : Ending::LineLost;
    }
};

TEST_P(TableVerdictSweep, WhatEachTableIsToldIsWhatTheSystemHolds)
{
    const Case c = GetParam();
    const TwoTableSheet& saved = *c.sheet;
    const std::uint32_t drawSeed = seed();
    std::cout << "[ seed     ] CORV_TABLES_SWEEP_SEED=" << drawSeed << std::endl;
    SCOPED_TRACE("CORV_TABLES_SWEEP_SEED=" + std::to_string(drawSeed));
    startOnLineWith(saved, c.lan);
    sim_->setStrayDelay(5);
    const std::vector<Draw> draws = drawsOf(drawSeed, saved, 6);
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const Draw& d = draws[i];
        SCOPED_TRACE(describe(d));
        ASSERT_TRUE(QTest::qWaitFor([this] { return sim_->answersDue() == 0; }, 30000));
        // What the last draw scripted or planned and did not meet goes: the sheet opens on the
        // system's rows, and no end of that draw's comes in this one's typing.
        sim_->script().clear();
        sim_->forgetPlans();
        frmChild* sheet = sheetOnLine(saved);
        ASSERT_NE(sheet, nullptr);
        // A sheet that kept its changes sends exactly them again: a device lost meanwhile shows.
        if (!d.sameTyping || gbSheetModified != -1)
            changeAgain(*sheet, saved, int(i));
        const QString typed[] = {heldOnceSent(saved, *sheet, 0), heldOnceSent(saved, *sheet, 1)};
        const std::shared_ptr<db::Database> file = db::Database::open(dbDir() + "/workdb.mdb", true);
        const Probe* tables[] = {&saved.probes[0], &saved.probes[1]};
        QString fileBefore[2];
        QString systemBefore[2];
        for (int t = 0; t < 2; ++t) {
            fileBefore[t] = read(*file, *tables[t]);
            systemBefore[t] = read(sim_->store().database(), *tables[t]);
        }
        script(d, saved);
        dialogs::Script user;
        for (int box = 0; box < 3; ++box)
            user.answer(dialogs::OK);
        const std::size_t endsBefore = sim_->endsSent().size();
        save();
        ASSERT_TRUE(QTest::qWaitFor([this] { return sim_->answersDue() == 0; }, 30000));
        // An end the system put on the LAN is this draw's: the program acts on it (its box, the
        // sheet closed) before the draw is judged, never inside the next draw's typing.
        if (c.lan && sim_->endsSent().size() != endsBefore)
            ASSERT_TRUE(QTest::qWaitFor([] { return gbOnLine == 0; }, 30000));
        settleFor(300);
        // One box for all the save started, its read-backs and what the system answered meanwhile;
        // none where every table went.
        ASSERT_LE(user.prompts().size(), 1u) << boxesOf(user).join("\n--\n").toStdString();
        const std::size_t boxesOfSave = user.prompts().size();
        // A dead serial line tells the program nothing but silence; it carries bytes again for the next draw.
        if (!c.lan)
            sim_->reviveLine();
        // A serial line reads what the system announced after the save when the program next talks:
        // the request's own box tells a table answered after its upload had ended.
        if (!c.lan && gbOnLine == -1) {
            RequestMessage(kMsg707, SUB_NONE, QString());
            settleFor(300);
        }
        const QStringList boxes = boxesOf(user);
        ASSERT_LE(boxes.size(), boxesOfSave + 1) << boxes.join("\n--\n").toStdString();
        const char* titles[] = {saved.firstTitle, saved.secondTitle};
        for (int t = 0; t < 2; ++t) {
            SCOPED_TRACE(tables[t]->table);
            const QString inFile = read(*file, *tables[t]);
            const QString inSystem = read(sim_->store().database(), *tables[t]);
            // What the last box that names the table told of it.
            Told told = Told::NotNamed;
            for (const QString& box : boxes)
                told = toldOf(box, titles[t]) == Told::NotNamed ? told : toldOf(box, titles[t]);
            const QString box = boxes.join("\n--\n");
            // A sheet closed with the session: what it did not send is lost, never to be saved again.
            if (!sheetOpen(saved))
                EXPECT_TRUE(told != Told::Refused && told != Told::NotSent) << box.toStdString();
            switch (boxes.isEmpty() ? Told::Held : told) {
            case Told::Held:
                EXPECT_EQ(inFile, inSystem) << "told held: " << box.toStdString();
                if (!typed[t].isEmpty())
                    EXPECT_EQ(inSystem, typed[t]) << "held, but not as typed: " << box.toStdString();
                break;
            case Told::NotKnown:
                EXPECT_TRUE(inSystem == systemBefore[t] || inSystem == inFile) << box.toStdString();
                break;
            case Told::NotHeld: EXPECT_EQ(inSystem, systemBefore[t]) << box.toStdString(); break;
            case Told::NotNamed:
                // A box of the whole save (nothing of it went), or of another table answered late.
                EXPECT_TRUE(inFile == inSystem || (inFile == fileBefore[t] && inSystem == systemBefore[t]))
                    << box.toStdString();
                break;
            case Told::Refused:
            case Told::NotSent:
            case Told::Lost:
                EXPECT_EQ(inFile, fileBefore[t]) << "back to its rows: " << box.toStdString();
                EXPECT_EQ(inSystem, systemBefore[t]) << "told not taken: " << box.toStdString();
                break;
            }
        }
    }
    sim_->script().clear();
}

std::vector<Case> sweepCases()
{
    std::vector<Case> all;
    for (const TwoTableSheet* sheet : {&kCards, &kRecord750})
        for (bool lan : {true, false})
            all.push_back({sheet, Fault::SecondRefused, Ending::Logout, lan});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Sweeps, TableVerdictSweep, ::testing::ValuesIn(sweepCases()),
                         [](const auto& info) { return std::string(info.param.sheet->name) + (info.param.lan ? "Lan" : "Serial"); });

// A save of 806 whose cards the system takes and whose ports it does not, or may not (their
// answers did not pair and every read of them back is refused: not known), after which the dial
// plan (724), which the system derives from the cards, is read back: the read is answered, or met
// by the system's logout, another PC's notice or a refusal, or a serial line dead from the ports on
// keeps the read from going. One box tells all the save started: the tables under what became of
// them and, where the dial plan could not be read, that the program's copy may differ, and where
// the session ended with the save, to go on-line again first; the work database's dial plan is the
// system's wherever the box does not say so.
enum class ReadBackFault { None, Logout, Notice, Refusal, LineDeadFromPorts };

struct ReadBackCase {
    ReadBackFault fault;
    bool lan;
    bool portsNotKnown = false;
};

std::string nameOf(const ReadBackCase& c)
{
    const char* faults[] = {"Answered", "Logout", "Notice", "Refusal", "LineDeadFromPorts"};
    return std::string(faults[int(c.fault)]) + (c.portsNotKnown ? "PortsNotKnown" : "") + (c.lan ? "Lan" : "Serial");
}

void PrintTo(const ReadBackCase& c, std::ostream* out)
{
    *out << nameOf(c);
}

const Probe kDialPlanOfPort{"724", "SELECT port_no, tenant1_no, tenant2_no FROM 724 WHERE port_no = 88"};

class DialPlanReadBack : public TwoTableJourney, public ::testing::WithParamInterface<ReadBackCase> {
protected:
    void scriptReadBack(const ReadBackCase& c)
    {
        switch (c.fault) {
        case ReadBackFault::None: break;
        case ReadBackFault::Logout:
        case ReadBackFault::Notice:
            sim_->endSessionAt(kMsgDialPlan, 1, c.fault == ReadBackFault::Logout ? Ending::Logout : Ending::OtherPc,
                               sim::EndAt::InPlaceOfAnswer, true);
            break;
        case ReadBackFault::Refusal: sim_->script().addRead(kMsgDialPlan, Outcome::NotAccepted); break;
        case ReadBackFault::LineDeadFromPorts:
            sim_->endSessionAt(kCards.secondMsg, 1, Ending::LineLost, sim::EndAt::InPlaceOfAnswer);
            return;   // the ports are not refused: they meet the dead line
        }
        if (!c.portsNotKnown) {
            sim_->script().add(kCards.secondMsg, Outcome::NotAccepted, LINK_TRIES);
            return;
        }
        // The first message acknowledged again in the second's wait: the ports are read back.
        sim_->script().add(kCards.secondMsg, Outcome::AckAgainAtNext);
        sim_->script().addRead(kCards.secondMsg, Outcome::NotAccepted, 0);
    }
};

TEST_P(DialPlanReadBack, OneBoxTellsTheTablesAndTheDialPlan)
{
    const ReadBackCase c = GetParam();
    startOnLineWith(kCards, c.lan);
    dialogs::Script user;
    for (int i = 0; i < 3; ++i)
        user.answer(dialogs::OK);
    frmChild* sheet = openSheet(806);
    ASSERT_NE(sheet, nullptr);
    const QString card = changeSheet(*sheet, kCards);
    ASSERT_FALSE(card.isEmpty());
    // The system derives a dial plan entry for the new card's port, which the file does not hold yet.
    db::Database& system = sim_->store().database();
    system.execute("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (88, 1, '288', '288')");
    const std::shared_ptr<db::Database> work = db::Database::open(dbDir() + "/workdb.mdb", true);
    ASSERT_NE(read(*work, kDialPlanOfPort), read(system, kDialPlanOfPort));
    if (c.fault == ReadBackFault::LineDeadFromPorts)
        ASSERT_GT(messagesOf(kCards.secondMsg), 1) << "the ports go in several messages";
    scriptReadBack(c);
    save();
    const bool ends = c.fault == ReadBackFault::Logout || c.fault == ReadBackFault::Notice;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !user.prompts().empty() && (!ends || gbOnLine == 0); }, 60000));
    settleFor(300);

    ASSERT_EQ(user.prompts().size(), 1u) << boxesOf(user).join("\n--\n").toStdString();
    const dialogs::Prompt box = user.prompts().front();
    const bool read724 = c.fault == ReadBackFault::None;
    // The ports: refused, or lost with the sheet where the session ended. The dead line meets the
    // first of the messages they go as, never their last: they did not go, and are not sent.
    const int portsLead = c.fault == ReadBackFault::LineDeadFromPorts ? 9519
                          : ends                                      ? 9522
                          : c.portsNotKnown                           ? 9509
                                                                      : 9518;
    QString expected = lead(9517, kCards.firstTitle) + "\n\n" + lead(portsLead, kCards.secondTitle)
                       + dialPlanTold(read724, ends);
    if (ends)
        expected = (c.fault == ReadBackFault::Logout ? text(2279) : text(9873) + " (192.168.0.15)") + "\n\n" + expected;
    EXPECT_EQ(box.text, expected);
    EXPECT_EQ(box.style & (dialogs::Information | dialogs::Exclamation),
              c.fault == ReadBackFault::Logout ? dialogs::Information : dialogs::Exclamation);
    EXPECT_EQ(gbOnLine, ends ? 0 : -1);

    // The system holds the new card and its dial plan entry; the file holds the entry only where
    // the box does not say the dial plan may differ.
    std::uint8_t ports = 0;
    EXPECT_EQ(read(system, kCards.probes[0]).toInt(), GetCardIdByName(card, ports));
    EXPECT_FALSE(read(system, kDialPlanOfPort).isEmpty());
    if (read724)
        EXPECT_EQ(read(*work, kDialPlanOfPort), read(system, kDialPlanOfPort));
    else
        EXPECT_NE(read(*work, kDialPlanOfPort), read(system, kDialPlanOfPort));
    for (std::size_t probe = 0; probe < 2; ++probe)
        EXPECT_EQ(read(*work, kCards.probes[probe]), read(system, kCards.probes[probe])) << kCards.probes[probe].table;
    sim_->script().clear();
}

std::vector<ReadBackCase> readBackCases()
{
    std::vector<ReadBackCase> all;
    for (bool lan : {true, false}) {
        for (ReadBackFault fault : {ReadBackFault::None, ReadBackFault::Logout, ReadBackFault::Notice, ReadBackFault::Refusal})
            all.push_back({fault, lan});
        for (ReadBackFault fault : {ReadBackFault::None, ReadBackFault::Refusal})
            all.push_back({fault, lan, true});
    }
    all.push_back({ReadBackFault::LineDeadFromPorts, false});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Saves, DialPlanReadBack, ::testing::ValuesIn(readBackCases()),
                         [](const auto& info) { return nameOf(info.param); });

} // namespace
