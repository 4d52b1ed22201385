// A sheet saved on-line as several tables (750 as 899 then 750), or as a page of its own (709's
// 7091), whose first table's outcome the program cannot learn: its answers do not pair and the
// read-back that would tell meets silence, the system's logout or another PC's notice; or the
// LAN line drops in place of its acknowledgement. Driven as a technician works: Mode On-Line, the
// sheet opened from the tree, a text typed, Ctrl+S. Each table has its own outcome: while the
// session stands the next table goes and the save stands; once it has ended nothing more goes,
// the save is rolled back and the end's one box names the sheet. A table not known is named under
// its lead, and its typed rows are kept.

#include "online_sheet_journey.h"

#include "link/link_message.h"

#include <QTest>

#include <ostream>

namespace {

using sim::Outcome;

// What became of the session while the first table's outcome was being learnt.
enum class End { None, Logout, Notice, LineLost };
// Where the end came (or, where the session stands, silence): in place of the first table's
// acknowledgement; right after it, its answers already unpaired; in place of its read-back's reply.
enum class Moment { InPlaceOfTheAcknowledgement, AfterTheLastAcknowledgement, InPlaceOfTheReadBack };

// A sheet, the table of it whose outcome is not known, and where the text typed into it lands.
struct SavedSheet {
    const char* name;
    int mmc;
    int page;              // the page chosen in the sheet's selector; 0: the sheet as it opens
    int firstMsg;          // the table whose outcome is not known
    int nextMsg;           // the sheet's table that goes after it; 0: none
    const char* firstTitle;
    const char* nextTitle; // the next table as a box names it
    int typedTable;        // where the typed text is stored
    const char* typedField;
    const char* typed;
};

const SavedSheet kRecord750{"Record750", 750, 0, 241, 82, "899 : System Table 899", "750 : System Record 3",
                            750, "text1", "Desk"};
const SavedSheet kPage7091{"Page7091", 709, 1, 113, 0, "7091 : Special Access Codes", nullptr,
                           7091, "code", "55"};

struct Case {
    const SavedSheet* sheet;
    End end;
    Moment moment;
    bool lan;
};

std::string nameOf(const Case& c)
{
    const char* ends[] = {"SessionStands", "Logout", "Notice", "LineLost"};
    const char* moments[] = {"InPlaceOfTheAcknowledgement", "AfterTheLastAcknowledgement", "InPlaceOfTheReadBack"};
    std::string name = std::string(c.sheet->name) + ends[int(c.end)];
    if (c.end != End::None)
        name += moments[int(c.moment)];
    return name + (c.lan ? "Lan" : "Serial");
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << nameOf(c);
}

class TablesOfASave : public OnlineSheetJourney, public ::testing::WithParamInterface<Case> {
protected:
    // The system holds a record of 899, so that 750's save sends it ahead of 750.
    void startOnLineWith899(bool lan)
    {
        startSimulator(lan);
        sim_->store().database().execute("INSERT INTO 899 (value0, value1) VALUES (7, 9)");
        goOnLineByMenu("4321");
        ASSERT_EQ(gbOnLine, -1);
    }

    // The first table's answers do not pair (or the end comes in place of its acknowledgement), so
    // that only a read-back could tell whether the system holds it; the end comes where the case
    // says, or the read-back meets silence on every try.
    void scriptFirstTable(const Case& c)
    {
        const int msgId = c.sheet->firstMsg;
        switch (c.moment) {
        case Moment::InPlaceOfTheAcknowledgement:
            sim_->script().add(msgId, inPlaceOfAnAnswer(c.end));
            return;
        case Moment::AfterTheLastAcknowledgement:
            unpairTheAnswersOf(msgId);
            sim_->script().add(msgId, c.end == End::Logout ? Outcome::LogoutAfter : Outcome::OtherUserBehind);
            return;
        case Moment::InPlaceOfTheReadBack:
            // Only a read meets the end: an upload message that went again never does.
            unpairTheAnswersOf(msgId);
            sim_->script().addRead(msgId, inPlaceOfAnAnswer(c.end), c.end == End::None ? 0 : 1);
            return;
        }
    }

    static Outcome inPlaceOfAnAnswer(End end)
    {
        switch (end) {
        case End::None: return Outcome::Silence;
        case End::Logout: return Outcome::ForcedLogout;
        case End::Notice: return Outcome::OtherUser;
        case End::LineLost: break;
        }
        return Outcome::DropMidReply;
    }

    // The messages of msgId the system received: its upload's, or its requests (a read-back).
    int received(int msgId, bool upload) const
    {
        int count = 0;
        for (const sim::Received& message : sim_->received()) {
            const bool isUpload = message.kind >= KIND_UPLOAD_SHEET && message.kind <= KIND_UPLOAD_LAST;
            count += message.msgId == msgId && isUpload == upload;
        }
        return count;
    }
    int uploadsOf(int msgId) const { return received(msgId, true); }

    bool systemHoldsTyped(const SavedSheet& sheet) const
    {
        return systemNames(sheet.typedTable, sheet.typedField).count(sheet.typed) == 1;
    }

    static bool workHoldsTyped(const SavedSheet& sheet)
    {
        return workNames(sheet.typedTable, sheet.typedField).count(sheet.typed) == 1;
    }
};

// The one box of the save: the first table under the not-known lead; of a sheet of two tables,
// the next table under what became of it (held while the session stands, else not sent), the
// tables under the end's text where the session ended first.
QString boxOf(const Case& c)
{
    const QString notKnown = text(9509) + "\n    " + c.sheet->firstTitle;
    const QString next = c.sheet->nextMsg == 0 ? QString() : QString("\n    ") + c.sheet->nextTitle;
    QString box;
    switch (c.end) {
    case End::None: return next.isEmpty() ? notKnown : text(9517) + next + "\n\n" + notKnown;
    case End::Logout: box = text(2279); break;
    case End::Notice: box = text(9873) + " (192.168.0.15)"; break;
    case End::LineLost: box = text(2227) + "\n" + text(9191); break;
    }
    box += "\n\n" + notKnown;
    // The sheet closed with the session, and with it the next table's changes.
    return next.isEmpty() ? box : box + "\n\n" + text(9522) + next;
}

TEST_P(TablesOfASave, EachTableHasItsOwnOutcome)
{
    const Case c = GetParam();
    const SavedSheet& saved = *c.sheet;
    startOnLineWith899(c.lan);
    // Silence in place of every read-back ends the save by time-outs; no other case does.
    if (c.end != End::None)
        waitsBeyondAnyLoad();
    dialogs::Script user;
    for (int i = 0; i < 3; ++i)
        user.answer(dialogs::OK);
    frmChild* sheet = openSheet(saved.mmc);
    ASSERT_NE(sheet, nullptr);
    if (saved.page > 0) {
        chooseInSelector(sheet->cboGroupBox(), saved.page);
        ASSERT_EQ(sheet->MmcNumber(), saved.typedTable);
    }
    typeIntoCell(*sheet, 1, 1, saved.typed);
    ASSERT_EQ(cell(*sheet, 1, 1), saved.typed);
    const int firstBefore = uploadsOf(saved.firstMsg);
    const int nextBefore = saved.nextMsg ? uploadsOf(saved.nextMsg) : 0;
    const int readsBefore = received(saved.firstMsg, false);
    scriptFirstTable(c);
    save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !user.prompts().empty() && (c.end == End::None || gbOnLine == 0); }, 30000));
    settleFor(100);
    EXPECT_EQ(boxesOf(user), QStringList{boxOf(c)});
    EXPECT_GT(uploadsOf(saved.firstMsg), firstBefore) << "the first table went";
    if (c.moment == Moment::InPlaceOfTheReadBack)
        EXPECT_GT(received(saved.firstMsg, false), readsBefore) << "the first table was read back";
    if (c.end == End::None) {
        EXPECT_EQ(gbOnLine, -1);
        EXPECT_EQ(gbSheetModified, 0) << "the save stands";
        EXPECT_TRUE(workHoldsTyped(saved)) << "the typed rows are kept";
        if (saved.nextMsg != 0) {
            EXPECT_GT(uploadsOf(saved.nextMsg), nextBefore) << "the next table went";
            EXPECT_TRUE(systemHoldsTyped(saved)) << "the system holds the next table";
        }
        return;
    }
    EXPECT_EQ(gbOnLine, 0);
    if (saved.nextMsg != 0) {
        // Nothing goes after the end: the next table stays to be sent, and the save does not stand.
        EXPECT_EQ(uploadsOf(saved.nextMsg), nextBefore) << "a table went after the session's end";
        EXPECT_FALSE(systemHoldsTyped(saved));
        EXPECT_FALSE(workHoldsTyped(saved)) << "a table that did not go counts as saved";
    } else {
        EXPECT_TRUE(workHoldsTyped(saved)) << "the typed rows of a table not known are kept";
    }
}

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (const SavedSheet* sheet : {&kRecord750, &kPage7091}) {
        for (bool lan : {true, false}) {
            all.push_back({sheet, End::None, Moment::InPlaceOfTheReadBack, lan});
            for (End end : {End::Logout, End::Notice})
                for (Moment moment : {Moment::AfterTheLastAcknowledgement, Moment::InPlaceOfTheReadBack})
                    all.push_back({sheet, end, moment, lan});
        }
        // A direct cable has no connection to drop.
        all.push_back({sheet, End::LineLost, Moment::InPlaceOfTheAcknowledgement, true});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Saves, TablesOfASave, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return nameOf(info.param); });

} // namespace
