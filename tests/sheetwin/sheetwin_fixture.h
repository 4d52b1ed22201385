#pragma once
// The main window over copies of the built databases, with test MMCs: each has a layout row
// of its own and is filled and saved by recording procedures. The link is a scripted one that
// records what the sheet window sends and answers each exchange with the states queued.

#include "../app/shell_fixture.h"

#include "db/db.h"
#include "sheetdef/menu_items.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheet_link.h"

#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

// What the scripted link was asked, one text per call: "request 111 255 ''", "upload 806",
// "disconnect" (idle timer calls are left out).
class ScriptedLink : public SheetLink {
public:
    std::uint8_t RequestMessage(std::int16_t msgId, std::uint8_t sub, const QString& text) override;
    std::uint8_t EncodeMmcTableForUpload(std::int16_t msgId, std::uint8_t kind) override;
    bool TableSendsRows(std::int16_t msgId) override { return !emptyTables.contains(msgId); }
    // Closes the sheets and goes off-line; an event's end is told by its box, as the session does.
    void EndSession(SessionEnd reason) override;
    void EnableIdleTimers(bool enabled) override;

    // States of the next exchanges, in order; an exchange without one answers 1 (accepted).
    std::deque<std::uint8_t> states;
    std::vector<QString> calls;
    std::vector<bool> idleTimers;
    // The messages whose table the file gives no rows of: their upload sends nothing.
    std::set<int> emptyTables;

private:
    std::uint8_t nextState();
};

// What the recording fill writes: `rows` data rows, cell (r, c) holding "r.c" unless given.
struct SheetData {
    int rows = 3;
    std::map<std::pair<int, int>, QString> cells;
};

class SheetWindowTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the item list entry with this MMC number through OpenMmcSheet; the new window.
    frmChild* open(int mmc);
    // The entry's index in gaMenuItems.
    static int indexOf(int mmc);
    static frmChild* active() { return ActiveSheetWindow(); }
    // A cell edit as the user makes it: editor opened, text typed, Enter.
    static void typeInto(grid::GridModel& grid, int row, int col, const QString& text);
    // The MMC's KeyPressEdit rule: these column kinds (0 locks a column), up to ten bytes a cell.
    static void setKeyKinds(int mmc, const QString& kinds);

    derEdevud* main_ = nullptr;
    ScriptedLink link_;
    dialogs::Script user_;   // every prompt must be scripted
};

// Configuration of the recording procedures, shared with them.
struct RecordingSheets {
    std::map<int, SheetData> data;              // per MMC; others get SheetData{}
    std::vector<QString> saves;                 // "mmc index1 index2", one per save
    std::vector<QString> fills;                 // likewise, one per fill
    bool failSave = false;                      // the save procedure throws
};
RecordingSheets& recording();

// Adds a definitions row that holds where the tests run: every country, system 39, versions
// 100 to 175.
void addDefinitionRow(const QString& table, const std::vector<std::pair<QString, db::Value>>& fields);
// Replaces the MMC's rows of BeforeEdit, KeyPressEdit or AfterEdit by one row of orientation 0;
// parameters by number (1 is param1).
void setRuleRow(const QString& table, int mmc, const QString& kinds, const std::map<int, QString>& parameters = {});

// The items of the test: Index, MsgId, MmcNo, MmcGroup, Text.
std::vector<TMenuItem> TestMenuItems();
