/*
 * Runs the program against a simulator, drives its sheets as a user would, and reads tables back
 * as text so both ends can be compared. SetUp only creates the simulator; window_ and
 * programsWaits_ are usable once startAgainstSimulator has run, which OnLineSheetTest does itself
 * after filling the simulator's store. An edit goes through the sheet's grid, a save uploads it,
 * and editAndSave then checks the simulator's table against the one in gdbWork. TearDown closes
 * the link while the simulator still exists, and leaves the base fixture to last.
 */
#include "online_fixture.h"

#include "../common/simulated_system.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "core/paths.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "link/link_globals.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheetwin_globals.h"
#include "core/wait.h"
#include "link/link.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QTreeWidget>

void OnLineTest::SetUp()
{
    TreeTest::SetUp();
    timing::setScale(kScale);
    sim_ = MakeSimulator(pathOf("simulator.db"));
}

void OnLineTest::TearDown()
{
    EndLink();
    sim_.reset();
    TreeTest::TearDown();
}

void OnLineTest::startAgainstSimulator(std::uint8_t linkKind)
{
    // The simulator starts first because its ports are not known before that, and PointLinkAt
    // needs them. A failed assertion returns from this method alone, so a caller that goes on to
    // use window_ has to check for it.
    ASSERT_TRUE(sim_->start());
    window_ = &startProgram();
    PointLinkAt(*sim_, *window_, linkKind);
    // The returned waits are kept so that shortTimeOuts can scale them later; it must therefore be
    // called after this method.
    programsWaits_ = WaitsBeyondAnyLoad(*window_->lnkController);
}

void OnLineTest::shortTimeOuts(double scale)
{
    ShortTimeOuts(*window_->lnkController, programsWaits_, scale);
}

frmChild* OnLineTest::openFromTree(int mmc)
{
    QTreeWidget& tree = *window_->tvTreeView;
    // The " : " ends the number, so 72 does not match the node of 724. The first match is opened
    // and returned.
    for (QTreeWidgetItem* node : tree.findItems(QString::number(mmc) + " : ", Qt::MatchStartsWith | Qt::MatchRecursive)) {
        emit tree.itemClicked(node, 0);
        emit tree.itemDoubleClicked(node, 0);
        return ActiveSheetWindow();
    }
    return nullptr;
}

std::vector<QStringList> recordsOf(db::Database& database, int table, const QString& nullText)
{
    std::vector<QStringList> records;
    for (auto rows = database.openRecordset("SELECT * FROM " + QString::number(table)); !rows->eof(); rows->moveNext()) {
        QStringList fields;
        for (int f = 0; f < rows->fieldCount(); ++f)
            fields << rows->field(f).textOr(nullText);
        records.push_back(fields);
    }
    return records;
}

namespace {

// Picks the filler by the field's type, because a Null has no value to go by. A stored 255 in a
// byte field and a Null there thus read alike, as they do after an upload. Other types give a null
// QString, which compares equal to an empty one.
QString asTheSystemKeeps(const db::Recordset& rows, int field)
{
    const db::Value value = rows.field(field);
    if (!value.isNull())
        return value.toText();
    switch (rows.fieldType(field)) {
    case db::FieldType::Byte: return QStringLiteral("255");
    case db::FieldType::Integer: return QStringLiteral("-32768");
    default: return {};
    }
}

}  // namespace

std::vector<QStringList> recordsAsTheSystemKeeps(db::Database& database, int table)
{
    std::vector<QStringList> records;
    for (auto rows = database.openRecordset("SELECT * FROM " + QString::number(table)); !rows->eof(); rows->moveNext()) {
        QStringList fields;
        for (int f = 0; f < rows->fieldCount(); ++f)
            fields << asTheSystemKeeps(*rows, f);
        records.push_back(fields);
    }
    return records;
}

void OnLineSheetTest::SetUp()
{
    OnLineTest::SetUp();
    sim_->setMessageMap(dbDir() + "/SheetInfo.mdb");
    sim_->loadConfiguration(dbDir() + "/D100pInit.mdb");
    // Comes after the template is loaded and before the replies are prepared, so the replies are
    // worked out with the test's records in the store.
    seedSystem(system());
    // Otherwise the simulator works these out after the login, on this thread, one table per
    // pass of the event loop: inside the program's own waits for its first answers.
    sim_->prepareReplies();
    startAgainstSimulator(linkKind());
    // Set up before the click, because the click brings up the passcode window and runs the login.
    whenPasscodeWindowShows([](frmPW& pw) { enter(pw, "4321"); });
    window_->mnuLink_Click(0);
}

std::uint8_t OnLineSheetTest::linkKind() const
{
    return kLinkLan;
}

void OnLineSheetTest::addSingleLineStations(db::Database& system, int count)
{
    for (int port = 0; port < count; ++port) {
        // QString::arg fills both %1 places with the port. A count of 2 gives ports 0 and 1 here,
        // and the numbers 201 and 202 below.
        system.execute(QStringLiteral("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) "
                                      "VALUES (%1, 15, 0, 0, %1)").arg(port));
        system.execute(QStringLiteral("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) "
                                      "VALUES (%1, 15, '%2', '%2')").arg(port).arg(201 + port));
    }
}

void OnLineSheetTest::editCell(frmChild& sheet, int row, int col, const QString& text)
{
    grid::GridModel& grid = sheet.grdForm();
    grid.Select(row, col);
    ASSERT_TRUE(grid.beginEdit(row, col));
    grid.setEditText(text);
    ASSERT_TRUE(grid.commitEdit());
    EXPECT_EQ(grid.TextMatrix(row, col), text);
}

void OnLineSheetTest::saveAndUpload(frmChild& sheet)
{
    sheet.ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(gbSheetUploaded, -1);
}

void OnLineSheetTest::editAndSave(frmChild& sheet, int row, int col, const QString& text)
{
    editCell(sheet, row, col, text);
    // The assertions in editCell return from editCell alone. Without this check an unedited sheet
    // would be saved and compared.
    if (HasFatalFailure())
        return;
    saveAndUpload(sheet);
    const int mmc = sheet.MmcNumber();
    const std::vector<QStringList> uploaded = recordsAsTheSystemKeeps(system(), mmc);
    // Two empty tables would also compare equal, so the comparison below needs at least one record
    // to mean anything.
    EXPECT_FALSE(uploaded.empty());
    EXPECT_EQ(uploaded, recordsAsTheSystemKeeps(*gdbWork, mmc));
}

void OnLineSheetTest::closeSheet(frmChild& sheet)
{
    // With the flag cleared, the close finds no unsaved changes to ask about; processEvents then
    // lets queued work of the close run before the test goes on.
    gbSheetModified = 0;
    sheet.parentWidget()->close();
    QApplication::processEvents();
}
