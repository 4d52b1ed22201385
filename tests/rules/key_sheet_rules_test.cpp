// The key sheets (MMC 722 and 723): key names matched with the choice list, values by kind.

#include "rules_fixture.h"

#include "grid/grid_model.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

using dialogs::No;
using dialogs::OK;
using dialogs::Yes;

// Plays single edits on a small key sheet and checks what is left in the cells, whether the edit
// was accepted and what was asked. Column 0 holds the key number, column 1 the key name and column
// 2 its value, and the rule for a value depends on the name beside it. The names come from
// item_info rows that the fixture writes before each test. A test sets the neighbouring cells,
// queues its list choice or prompt answers and then edits, because lists and prompts come up
// during the edit. gbEditAccepted is -1 after an accepted edit and 0 after a refused one.
class KeySheetTest : public RulesTest {
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        useSheet(722, 8, 3);
        for (int row = 1; row < 8; ++row)
            setCells({{row, 0, QString::number(row)}});
        // The last row stands for key 24 and not 7. The LOOP cases take their upper limit from it.
        setCells({{7, 0, "24"}});
        // This empties the name list before filling it, so ZZZ has to be added afterwards.
        setKeyNames({{1, "DND"}, {2, "CONF"}, {0, "SPD"}, {10, "LOOP"}, {16, "DIR"}, {39, "SYSSPD"}, {140, "WAIT"},
                     {141, "ACC"}, {200, "TRKGRP"}, {3, "ABC"}, {4, "ABD"}});
        addKeyName(5, "ZZZ", QString(64, u'0'));   // applies nowhere
    }

    static void setKeyNames(const std::vector<std::pair<int, QString>>& names)
    {
        gdbSheetInfo->execute("DELETE * FROM item_info WHERE mmc_no = 7223");
        for (const auto& [id, name] : names)
            addKeyName(id, name, allCountries());
    }
    // System and version are set to fit, so the country text alone decides whether a name applies.
    static void addKeyName(int id, const QString& name, const QString& countries)
    {
        addRow(*gdbSheetInfo, "item_info",
               {{"mmc_no", 7223}, {"id", id}, {"name", name}, {"country", countries}, {"System", systemMaskFor(39)},
                {"Version", kFullVersionRange}});
    }

    // The edit must not open the choice list (one that opens is closed and reported).
    void editWithoutList(int row, int col, const QString& before, const QString& typed)
    {
        // A choice list is modal and would hold up edit() until somebody closes it. The check is
        // therefore queued beforehand and runs in the event loop of the list.
        QTimer::singleShot(0, [] {
            if (QWidget* list = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a choice list opened";
                list->close();
            }
        });
        edit(row, col, before, typed);
        // If no list opened, the queued check may still be waiting. It has to run here, or it
        // would go off during a later edit and close a list that is expected there.
        QApplication::processEvents();
    }
};

// The list is offered in alphabetical order, not by id, and without ZZZ.
const QStringList kApplicableNames = {"ABC", "ABD", "ACC", "CONF", "DIR", "DND", "LOOP", "SPD", "SYSSPD", "TRKGRP", "WAIT"};

TEST_F(KeySheetTest, ANameTypedInAnyCaseStandsAsTyped)
{
    setCells({{2, 2, "5"}});
    editWithoutList(2, 1, "", "dnd");
    EXPECT_EQ(cell(2, 1), "dnd");
    // A name typed in full leaves the value alone, unlike a new name picked from the list.
    EXPECT_EQ(cell(2, 2), "5");
    EXPECT_EQ(gbEditAccepted, -1);
}

TEST_F(KeySheetTest, TheListOffersTheNamesATextBegins)
{
    setCells({{2, 2, "5"}});
    QStringList offered;
    // The choice is queued before the edit. "AB" begins ABC and ABD but not ACC, so two names are
    // offered.
    answerChoiceList("ABD", &offered);
    edit(2, 1, "", "AB");
    EXPECT_EQ(offered, (QStringList{"ABC", "ABD"}));
    EXPECT_EQ(cell(2, 1), "ABD");
    EXPECT_EQ(cell(2, 2), "");   // a new key loses the old key's value
    EXPECT_EQ(gbEditAccepted, -1);
}

TEST_F(KeySheetTest, ATextNoNameBeginsOffersEveryName)
{
    // "A1" shares only its first letter with some names, and "A B" would match ABC and ABD if the
    // blank were dropped. Neither begins a name, so the full list comes up.
    for (const QString typed : {"Q", "A1", "A B"}) {
        SCOPED_TRACE(typed.toStdString());
        setCells({{2, 2, "5"}});
        QStringList offered;
        answerChoiceList("", &offered);   // closed without a choice
        edit(2, 1, "CONF", typed);
        EXPECT_EQ(offered, kApplicableNames);
        EXPECT_EQ(cell(2, 1), "CONF");
        EXPECT_EQ(cell(2, 2), "5");
        EXPECT_EQ(gbEditAccepted, -1);
    }
}

TEST_F(KeySheetTest, ChoosingTheSameKeyKeepsItsValue)
{
    // The pick equals the name that stood there before, so the key has not changed and its 5
    // stays.
    setCells({{2, 2, "5"}});
    answerChoiceList("CONF");
    edit(2, 1, "CONF", "CON");
    EXPECT_EQ(cell(2, 1), "CONF");
    EXPECT_EQ(cell(2, 2), "5");
}

TEST_F(KeySheetTest, AKeyWithoutValueStandsOnOneRowOnly)
{
    // Row 3 holds the name in small letters and still counts as the same key as the chosen DND.
    setCells({{3, 1, "dnd"}});
    answerChoiceList("DND");
    script_->answer(OK);
    edit(2, 1, "CONF", "DN");
    EXPECT_EQ(promptTexts(), QStringList{T(2038)});
    EXPECT_EQ(script_->prompts()[0].title, T(2024));
    EXPECT_EQ(cell(2, 1), "CONF");
    EXPECT_EQ(gbEditAccepted, 0);

    // TRKGRP may stand on several rows: it is already in row 3 and is accepted in row 2 without a
    // prompt.
    setCells({{3, 1, "TRKGRP"}});
    answerChoiceList("TRKGRP");
    edit(2, 1, "CONF", "TRK");
    EXPECT_EQ(cell(2, 1), "TRKGRP");
    EXPECT_EQ(gbEditAccepted, -1);
}

TEST_F(KeySheetTest, NoApplicableNameBringsTheOldNameBack)
{
    gdbSheetInfo->execute("DELETE * FROM item_info WHERE mmc_no = 7223");
    // The one name left applies nowhere, so there is nothing to offer: no list opens, the old name
    // returns and the edit still counts as accepted.
    addKeyName(5, "ZZZ", QString(64, u'0'));
    editWithoutList(2, 1, "CONF", "DND");
    EXPECT_EQ(cell(2, 1), "CONF");
    EXPECT_EQ(gbEditAccepted, -1);
}

TEST_F(KeySheetTest, ValuesByKind)
{
    // The key goes into column 1 and the typed text replaces "old" in column 2. A refused value
    // brings "old" back. SYSSPD takes 0 to 49 and 500 to 999, so 50 and 1000 get the same message;
    // ACC needs exactly three characters, and a longer text is cut only after Yes.
    const struct {
        const char* name;
        QString key;
        QString typed;
        std::vector<int> answers;
        QString stored;
        bool accepted;
        QStringList prompts;
    } cases[] = {
        {"a value without a key is dropped", "", "5", {}, "", true, {}},
        {"a key without value drops it", "DND", "5", {}, "", true, {}},
        {"loop up to the last key", "LOOP", "24", {}, "24", true, {}},
        {"loop beyond the last key", "LOOP", "25", {OK}, "old", false, {rangeMessage(1, 24)}},
        {"speed dial bins", "SPD", "999", {}, "999", true, {}},
        {"system speed low band", "SYSSPD", "49", {}, "49", true, {}},
        {"system speed high band", "SYSSPD", "500", {}, "500", true, {}},
        {"system speed between the bands", "SYSSPD", "50", {OK}, "old", false,
         {T(2025) + " 0 " + T(2026) + " 49 , 500 " + T(2026) + " 999" + T(2027)}},
        {"system speed beyond 999", "SYSSPD", "1000", {OK}, "old", false,
         {T(2025) + " 0 " + T(2026) + " 49 , 500 " + T(2026) + " 999" + T(2027)}},
        {"three characters", "ACC", "ABC", {}, "ABC", true, {}},
        {"fewer than three", "ACC", "AB", {OK}, "old", false, {T(2033) + " (3) " + T(2034)}},
        {"more than three cut", "ACC", "ABCD", {Yes}, "ABC", true, {texts("{2392} (3) {2393}\r\n{2394}")}},
        {"more than three kept back", "ACC", "ABCD", {No}, "old", false, {texts("{2392} (3) {2393}\r\n{2394}")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newScript();
        for (int answer : c.answers)
            script_->answer(answer);
        setCells({{2, 1, c.key}});
        edit(2, 2, "old", c.typed);
        EXPECT_EQ(cell(2, 2), c.stored);
        EXPECT_EQ(gbEditAccepted, c.accepted ? -1 : 0);
        EXPECT_EQ(promptTexts(), c.prompts);
    }
    // The script of the last case is still in place, so this looks at the question about cutting
    // ABCD.
    EXPECT_EQ(script_->prompts()[0].title, "");   // the question has the program's title

    newScript();
    // With this option on, the gap between the two bands is gone: 50, refused above, is now taken
    // without a prompt.
    gbSystemOption25 = -1;
    setCells({{2, 1, "SYSSPD"}});
    edit(2, 2, "old", "50");
    EXPECT_EQ(cell(2, 2), "50");
}

TEST_F(KeySheetTest, WaitingStationKeys)
{
    setWaitingEntries({{1, "Queue", 3, 1}});
    // The plan entry 20 yields ten numbers. 205 and 207 are among them, while 300 is not and
    // brings up the list.
    setDialPlan({{550, 209, "20"}});
    setCells({{2, 1, "WAIT"}});
    editWithoutList(2, 2, "", "205");
    EXPECT_EQ(cell(2, 2), "205");
    EXPECT_EQ(gbEditAccepted, -1);

    QStringList offered;
    answerChoiceList("207", &offered);
    edit(2, 2, "205", "300");
    EXPECT_EQ(offered.size(), 10);
    EXPECT_EQ(cell(2, 2), "207");

    // Without waiting entries there is no number to offer, so a message takes the place of the
    // list.
    setWaitingEntries({});
    script_->answer(OK);
    edit(2, 2, "207", "300");
    EXPECT_EQ(promptTexts(), QStringList{T(2023)});
    EXPECT_EQ(cell(2, 2), "300");   // the typed text stays, refused
    EXPECT_EQ(gbEditAccepted, 0);
}

TEST_F(KeySheetTest, TheSameKeyAndValueStandOnOneRow)
{
    script_->answer(OK).answer(OK);
    setCells({{3, 1, "SPD"}, {3, 2, "5"}, {2, 1, "SPD"}});
    edit(2, 2, "7", "5");
    EXPECT_EQ(cell(2, 1), "SPD");
    EXPECT_EQ(cell(2, 2), "7");
    EXPECT_EQ(gbEditAccepted, 0);

    // For DIR the duplicate empties both the key and the value, whereas the SPD row above got its
    // old value 7 back.
    setCells({{3, 1, "DIR"}, {3, 2, "PERS"}, {2, 1, "DIR"}});
    edit(2, 2, "SYS", "PERS");
    EXPECT_EQ(cell(2, 1), "");
    EXPECT_EQ(cell(2, 2), "");
    EXPECT_EQ(promptTexts(), (QStringList{T(2038), T(2038)}));
}

} // namespace
