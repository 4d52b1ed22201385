// A sheet saved on-line as two tables (806 as its cards then their ports, 750 as 899 then 750),
// whose first table the system takes while the second does not reach it: the system refuses the
// second for good, or ends the session (its logout, another PC's notice) right after the first
// table's last acknowledgement or in place of the first table's read-back. Driven as a technician
// works: Mode On-Line, the sheet opened from the tree, a card chosen or a text typed, Ctrl+S.
// Each table has its own verdict: the work database holds, table by table, what the system
// holds, and one box names each table under what became of it.

#include "online_sheet_journey.h"

#include "link/link_message.h"
#include "sheetdef/cards.h"
#include "sheetdef/sheetdef_globals.h"
#include "transfer/encoder.h"
#include "transfer/message_map.h"
#include "transfer/upload_sender.h"

#include <QTest>

#include <ostream>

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

class TableVerdicts : public OnlineSheetJourney, public ::testing::WithParamInterface<Case> {
protected:
    void startOnLineWith(const TwoTableSheet& saved, bool lan)
    {
        startSimulator(lan);
        sim_->store().database().execute(QString::fromLatin1(saved.systemRow));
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

    // The messages the first table goes as, its rows as the sheet's save will send them.
    static int messagesOfFirstTable(const TwoTableSheet& saved)
    {
        const std::vector<std::uint8_t> image = UploadImageOf(*gdbWork, std::int16_t(saved.firstMsg));
        const std::optional<MessageMap> map = FindMessageMap(std::int16_t(saved.firstMsg));
        return int(PlanUploadMessages(int(image.size()), map ? map->recordSize : 1).size());
    }

    void scriptFault(const Case& c)
    {
        const TwoTableSheet& saved = *c.sheet;
        switch (c.fault) {
        case Fault::SecondRefused:
            sim_->script().add(saved.secondMsg, Outcome::NotAccepted, LINK_TRIES);
            return;
        case Fault::EndAfterFirstTable:
            sim_->endSessionAt(saved.firstMsg, messagesOfFirstTable(saved), c.end, sim::EndAt::AfterAnswer);
            return;
        case Fault::EndInPlaceOfFirstReadBack:
            // The first message acknowledged twice: the answers do not pair, and the table is read back.
            sim_->script().add(saved.firstMsg, Outcome::AckTwice);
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

    static QString lead(std::int16_t id, const char* table)
    {
        return text(id) + "\n    " + table;
    }
};

// The first table's lead: held where its answers paired, else held or not known, as the timing
// allowed (a read-back that met the end tells nothing).
QStringList firstTableLeads(const Case& c)
{
    if (c.fault == Fault::EndInPlaceOfFirstReadBack)
        return {text(9517), text(9509)};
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
    const QString second = lead(ends ? 9519 : 9518, saved.secondTitle);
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

} // namespace
