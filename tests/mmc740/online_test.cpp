// The card sheet (806) and the access sheets (801, 802) on-line against the simulated system:
// opening a sheet downloads its tables, a save uploads them (806 with its ports, 8061), a
// refused upload leaves the slot table as it was, and the communication log of a serial link
// never shows the passcode that 801 uploads.

#include "../tree/online_fixture.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "core/paths.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "link/comm_log.h"
#include "link/link_globals.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheet_commands.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"
#include "simulator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTreeWidget>

namespace {

// Runs the sheets against a simulated system that has a database of its own. The fixture seeds
// that database, a test opens a sheet from the tree, types into its grid and saves, then reads the
// system's records and, for the cards, those of the work database gdbWork. Comparing the two shows
// whether an upload arrived and whether local tables changed only when it did. Flags such as
// gbOnLine and gbSheetUploaded hold -1 when set.
constexpr int kCardMessage = 144;   // table 806
constexpr int k16Dli = 28;

class CardAndAccessOnLine : public OnLineSheetTest {
protected:
    // An AXIO3 card in slot 3 whose second card is an 8DLI, a 16DLI card in slot 4 whose ports
    // 32-47 are stations 332-347, the system passcode and one access level.
    void seedSystem(db::Database& system) override
    {
        // Slots count from 0 in the table: slot_no 2 is slot 3, shown in grid row 3. Here 45 is
        // the AXIO3 and 23 the 8DLI.
        system.execute("INSERT INTO 806 (cabinet_no, slot_no, card_id, card2_id) VALUES (0, 2, 45, 23)");
        system.execute("INSERT INTO 806 (cabinet_no, slot_no, card_id, card2_id) VALUES (0, 3, 28, 255)");
        // Port 40, which the tests look at, gets position 40 - 32 = 8 on the card and station
        // number 300 + 40 = 340.
        for (int port = 32; port <= 47; ++port) {
            system.execute(QStringLiteral("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) "
                                          "VALUES (%1, 20, 0, 3, %2)").arg(port).arg(port - 32));
            system.execute(QStringLiteral("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) "
                                          "VALUES (%1, 20, '%2', '')").arg(port).arg(300 + port));
        }
        system.execute("INSERT INTO 801 (passcode) VALUES ('1111')");
        system.execute("INSERT INTO 802 (mmc_no, tenant1, tenant2) VALUES ('100', 0, 0)");
    }

    // Goes through begin, text and commit as a user's typing would, so the sheet's reactions to an
    // edit take part. A failed assertion ends only this helper, not the test that called it.
    static void typeInto(grid::GridModel& grid, int row, int col, const QString& text)
    {
        ASSERT_TRUE(grid.beginEdit(row, col));
        grid.setEditText(text);
        ASSERT_TRUE(grid.commitEdit());
        // Lets events posted by the edit run before the caller looks at the grid or saves.
        QApplication::processEvents();
    }

    // Returns the first record only, or an empty list if there is none. A field without a value
    // reads as "~", so it cannot pass for an empty text.
    static QStringList recordOf(db::Database& database, const QString& sql)
    {
        auto rows = database.openRecordset(sql);
        QStringList fields;
        if (!rows->eof()) {
            for (int f = 0; f < rows->fieldCount(); ++f)
                fields << rows->field(f).textOr("~");
        }
        return fields;
    }

    static void screenshot(QWidget* widget, const QString& name)
    {
        const QString dir = qEnvironmentVariable("CORV_SCREENSHOT_DIR");
        // Pictures are taken only on request; without the variable the run writes no file.
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        widget->window()->grab().save(QStringLiteral("%1/%2.png").arg(dir, name));
    }
};

// The 3 is the slot_no, so this is the 16DLI card that the grid shows in row 4.
const QString kSlot3 = QStringLiteral("SELECT * FROM 806 WHERE cabinet_no = 0 AND slot_no = 3");

TEST_F(CardAndAccessOnLine, TheCardsDownloadAndANewCardReachesTheSystemWithItsPorts)
{
    ASSERT_EQ(gbOnLine, -1);
    // Created before the sheet is opened, so a prompt during the download would also be caught by
    // the check at the end.
    dialogs::Script user;
    frmChild* sheet = openFromTree(806);
    ASSERT_NE(sheet, nullptr);
    grid::GridModel& grid = sheet->grdForm();
    EXPECT_EQ(grid.TextMatrix(3, 1), "AXIO3") << "downloaded before the sheet opened";
    EXPECT_EQ(grid.TextMatrix(3, 2), "8DLI");
    EXPECT_EQ(grid.TextMatrix(4, 1), "16DLI");
    EXPECT_GT(grid.ColWidth(3), 0);
    grid.Select(4, 1);
    window_->showNormal();
    window_->setGeometry(QRect(0, 0, 1280, 900));
    QApplication::processEvents();
    typeInto(grid, 4, 1, "16SLI");
    screenshot(window_, "mmc806_online");
    sheet->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(gbSheetUploaded, -1);
    // The third field is the card: 28, the 16DLI, has become 19, the 16SLI.
    EXPECT_EQ(recordOf(system(), kSlot3), QStringList({"0", "3", "19", "0", "255", "255", "255"}));
    // The ports travel with the card. Port 40 keeps its slot and position 8, but its device
    // changes from 20 to 15.
    EXPECT_EQ(recordOf(system(), "SELECT * FROM 8061 WHERE port_no = 40"), QStringList({"40", "15", "0", "3", "8"}));
    // The new card's port does not inherit the old station: number 340 is gone from the work
    // database.
    EXPECT_EQ(recordOf(*gdbWork, "SELECT * FROM 724 WHERE port_no = 40"), QStringList({"40", "15", "", ""}));
    EXPECT_TRUE(user.prompts().empty());
}

TEST_F(CardAndAccessOnLine, ARefusedUploadLeavesTheSlotTableSoTheNextSaveStillEmptiesTheNumbers)
{
    ASSERT_EQ(gbOnLine, -1);
    frmChild* sheet = openFromTree(806);
    ASSERT_NE(sheet, nullptr);
    typeInto(sheet->grdForm(), 4, 1, "16SLI");
    sim_->script().add(kCardMessage, sim::Outcome::NotAccepted, 0);   // every try of the upload
    {
        // The block ends this script before the second one is created below, so the prompts of the
        // refused save are not counted against the repeated one.
        dialogs::Script user;
        for (int i = 0; i < 4; ++i)
            user.answer(dialogs::OK);
        sheet->ExcutetbrChildFunction(kCmdSave);
        EXPECT_TRUE(LastSaveFailed());
    }
    // Lifts the refusal, so that the next upload of the same message can succeed.
    sim_->script().clear();
    // The table must still say 28 although the grid shows the 16SLI. If it already held the new
    // card, the next save would see no change of card and leave 340 in place.
    EXPECT_EQ(gaSlots[3].StoredCardId, k16Dli);
    EXPECT_EQ(recordOf(*gdbWork, kSlot3).value(2), "28");
    EXPECT_EQ(recordOf(*gdbWork, "SELECT * FROM 724 WHERE port_no = 40").value(2), "340");

    dialogs::Script user;
    // Nothing is typed again; the edit still standing in the grid has to be enough.
    sheet->ExcutetbrChildFunction(kCmdSave);
    EXPECT_FALSE(LastSaveFailed());
    EXPECT_EQ(recordOf(system(), kSlot3).value(2), "19");
    EXPECT_EQ(recordOf(*gdbWork, "SELECT * FROM 724 WHERE port_no = 40").value(2), "");
    EXPECT_TRUE(user.prompts().empty());
}

TEST_F(CardAndAccessOnLine, ThePasscodeAndTheAccessLevelsDownloadAndUpload)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;
    frmChild* passcode = openFromTree(801);
    ASSERT_NE(passcode, nullptr);
    // The cell shows a mask, both for the downloaded 1111 and after typing, so the real value can
    // only be checked in the system's record.
    EXPECT_EQ(passcode->grdForm().TextMatrix(1, 0), "****") << "downloaded before the sheet opened";
    typeInto(passcode->grdForm(), 1, 0, "2468");
    EXPECT_EQ(passcode->grdForm().TextMatrix(1, 0), "****");
    passcode->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(gbSheetUploaded, -1);
    EXPECT_EQ(recordOf(system(), "SELECT * FROM 801"), QStringList({"2468"}));
    passcode->ExcutetbrChildFunction(kCmdClose);

    frmChild* access = openFromTree(802);
    ASSERT_NE(access, nullptr);
    grid::GridModel& grid = access->grdForm();
    // Fatal, because the lines below read and edit row 1, which exists only if the access level
    // was downloaded.
    ASSERT_GT(grid.Rows(), grid.FixedRows());
    EXPECT_EQ(grid.TextMatrix(1, 0), "100");
    typeInto(grid, 1, 1, "Admin");
    access->ExcutetbrChildFunction(kCmdSave);
    EXPECT_EQ(gbSheetUploaded, -1);
    // "Admin" for the first tenant is stored as 1; the second tenant keeps its 0.
    EXPECT_EQ(recordOf(system(), "SELECT * FROM 802 WHERE mmc_no = '100'"), QStringList({"100", "1", "0"}));
    EXPECT_TRUE(user.prompts().empty());
}

// The same on the serial link, whose communication log shows every byte.
class CardAndAccessOnSerialLine : public CardAndAccessOnLine {
protected:
    // The only difference from the base class: the seeding, with passcode 1111, and the helpers
    // stay the same.
    std::uint8_t linkKind() const override { return kLinkSerial; }
};

// Read while the session goes on: the log shows the upload as it happened.
TEST_F(CardAndAccessOnSerialLine, TheCommunicationLogMasksTheUploadedPasscode)
{
    ASSERT_EQ(gbOnLine, -1);
    dialogs::Script user;
    frmChild* passcode = openFromTree(801);
    ASSERT_NE(passcode, nullptr);
    typeInto(passcode->grdForm(), 1, 0, "2468");
    passcode->ExcutetbrChildFunction(kCmdSave);
    ASSERT_EQ(gbSheetUploaded, -1);
    ASSERT_EQ(recordOf(system(), "SELECT * FROM 801"), QStringList({"2468"}));
    // Makes sure that the session has not ended, so the log is read while the link is still in
    // use.
    ASSERT_EQ(gbOnLine, -1);
    QFile log(CommLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(log.readAll());
    // The log writes bytes as hexadecimal pairs, so four masked pairs stand for the four
    // characters of a passcode.
    EXPECT_TRUE(text.contains(QStringLiteral("** ** ** **")));
    // "2468" in ASCII is 32 34 36 38, and the seeded "1111" is 31 31 31 31. The second is looked
    // for as well because opening the sheet downloaded it over the same line.
    EXPECT_FALSE(text.contains(QStringLiteral("32 34 36 38"))) << "the new passcode in clear";
    EXPECT_FALSE(text.contains(QStringLiteral("31 31 31 31"))) << "the stored passcode in clear";
}

}  // namespace
