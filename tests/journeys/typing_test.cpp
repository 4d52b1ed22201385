// Typing into the sheets as a technician does: the cell editors take every key a desktop grid
// takes, and what was typed is saved and stands when the sheet opens again.

#include "journey.h"

#include "../common/prompt_matchers.h"

#include "db/db.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetwin/frmChild.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

namespace {

using ::testing::ElementsAre;

// Works the cell editors with real clicks and keys and follows a value through three places: the
// open editor, the cell once the edit ends, and the configuration file after a save. The fixture
// class supplies the steps between them: it finds the line edit inside whichever editor is open,
// closes and reopens a sheet, and reads a field from the file. A test must save before it asks the
// file, and after reopening it must use the returned sheet and not the old one.
constexpr int kNameCol = 2;
constexpr int kPort1Row = 2; // port 0 is on row 1

class TypingJourney : public JourneyTest {
protected:
    // The value of a field of a configuration table's record, read past the program.
    QString stored(const QString& table, int port, const QString& field)
    {
        // The file is opened a second time here instead of asking the program's own database
        // object, so a value that was only changed in memory does not pass.
        auto file = db::Database::open(fixturePath_);
        auto rows = file->openRecordset(QStringLiteral("SELECT * FROM %1 WHERE port_no = %2").arg(table).arg(port));
        // A missing record gets a text of its own, so a failed comparison tells it apart from a
        // record whose field is empty.
        return rows->eof() ? QStringLiteral("<no record>") : rows->field(field).toText();
    }

    // The check between the two steps matters: if the old sheet were still active, the test could
    // read its cells and take them for reloaded ones. The reference passed in must not be used
    // afterwards.
    frmChild& reopen(frmChild& sheet, int mmc)
    {
        closeSheet(sheet);
        EXPECT_EQ(ActiveSheetWindow(), nullptr);
        return openSheetByMouse(mmc);
    }

    // Gives null when no editor is open, and also for a combo box that is not editable, so callers
    // test the result before using it. A list cell's editor is a combo box, whose text sits in a
    // line edit inside it.
    static QLineEdit* lineEditor(frmChild& sheet)
    {
        QWidget* editor = cellEditor(sheet);
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            return combo->lineEdit();
        return qobject_cast<QLineEdit*>(editor);
    }
};

TEST_F(TypingJourney, NameTypedWithShiftIsSavedAndStandsAfterReopening)
{
    startOnFixture();
    frmChild& sheet = openSheetByKeys(104);
    clickCell(sheet, kPort1Row, kNameCol);
    ASSERT_NE(lineEditor(sheet), nullptr) << "a click on a name opens its editor";
    screenshot(cellEditor(sheet), "line_editor");
    type("Desk");
    press(Qt::Key_Return);
    EXPECT_EQ(cell(sheet, kPort1Row, kNameCol), "Desk");
    save();
    // Row 2 is port 1, so the record asked for is 1 and not the row number.
    EXPECT_EQ(stored("104", 1, "name"), "Desk");

    frmChild& again = reopen(sheet, 104);
    EXPECT_EQ(cell(again, kPort1Row, kNameCol), "Desk");
}

TEST_F(TypingJourney, EveryEditingKeyWorksInTheLineEditor)
{
    startOnFixture();
    frmChild& sheet = openSheetByKeys(104);
    clickCell(sheet, 1, kNameCol); // "Lobby"
    QLineEdit* editor = lineEditor(sheet);
    ASSERT_NE(editor, nullptr);
    for (const int modifier : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt}) {
        press(modifier); // pressed alone, they leave the edit open
        // Comparing with the first pointer also catches an edit that was closed and opened anew,
        // which a mere check for null would miss.
        ASSERT_EQ(cellEditor(sheet), editor) << modifier;
        if (QApplication::focusWidget() != editor)
            press(Qt::Key_Escape); // Alt went to the menu bar: Escape comes back
        ASSERT_EQ(QApplication::focusWidget(), editor) << modifier;
    }
    // Step by step: "Lobby 2", then "obby 2" after Home and Delete, "lobby 2" with the new letter,
    // "lobby " after End and Backspace, and "lobby 3".
    press(Qt::Key_End);
    type(" 2");
    press(Qt::Key_Home);
    press(Qt::Key_Delete);
    type("l");
    press(Qt::Key_End);
    press(Qt::Key_Backspace);
    type("3");
    EXPECT_EQ(editor->text(), "lobby 3");

    editor->selectAll();
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "lobby 3");
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "");
    // The cut left the editor empty but the clipboard full. Two pastes of 7 characters make 14,
    // and the limit of 12 leaves 5 of the second: "lobby".
    press(Qt::Key_V, Qt::ControlModifier);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "lobby 3lobby") << "a pasted text is cut at the cell's length, as typed text is";
    press(Qt::Key_Return);
    EXPECT_EQ(cell(sheet, 1, kNameCol), "lobby 3lobby");
}

TEST_F(TypingJourney, EscapeRestoresTheOldTextAlsoAtTheLengthLimit)
{
    startOnFixture();
    frmChild& names = openSheetByKeys(104);
    clickCell(names, kPort1Row, kNameCol);
    type("Conference12"); // twelve characters: the limit
    ASSERT_EQ(lineEditor(names)->text(), "Conference12");
    // The editor is full at this point, and Escape must still close it and drop all twelve
    // characters, leaving the cell empty as before.
    press(Qt::Key_Escape);
    EXPECT_EQ(cellEditor(names), nullptr);
    EXPECT_EQ(cell(names, kPort1Row, kNameCol), "");
    closeSheet(names);

    frmChild& volumes = openSheetByKeys(111); // one digit: the old value fills the cell
    clickCell(volumes, 1, 2);
    // The second click opens the editor without typing a key, so the old "5" is in it and already
    // fills the one digit allowed.
    clickCell(volumes, 1, 2);
    ASSERT_NE(lineEditor(volumes), nullptr);
    press(Qt::Key_Escape);
    EXPECT_EQ(cellEditor(volumes), nullptr);
    EXPECT_EQ(cell(volumes, 1, 2), "5");
}

TEST_F(TypingJourney, AValueTypedOverTheSelectedOldOneReplacesIt)
{
    startOnFixture();
    frmChild& sheet = openSheetByKeys(111);
    clickCell(sheet, 1, 2);
    type("3"); // the editor opens with the key, the old "5" selected
    press(Qt::Key_Return);
    EXPECT_EQ(cell(sheet, 1, 2), "3");

    clickCell(sheet, 1, 2);
    clickCell(sheet, 1, 2);
    // The old digit has to be selected when the editor opens: the cell holds one digit, so the 7
    // fits only by replacing the 3.
    ASSERT_EQ(lineEditor(sheet)->selectedText(), "3");
    type("7");
    // Tab ends the edit and keeps the value, as Return does above.
    press(Qt::Key_Tab);
    EXPECT_EQ(cell(sheet, 1, 2), "7");
    save();
    EXPECT_EQ(stored("111", 0, "ring_volume"), "6") << "levels 1-8 are stored as 0-7";
}

TEST_F(TypingJourney, AChoiceIsMadeFromTheListWithTheKeys)
{
    startOnFixture();
    frmChild& sheet = openSheetByKeys(100);
    clickCell(sheet, kPort1Row, 2); // Station Type, "Normal"
    press(Qt::Key_Down, Qt::AltModifier);
    auto* combo = qobject_cast<QComboBox*>(cellEditor(sheet));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->view()->isVisible()) << "Alt+Down opens the list";
    screenshot(combo->view(), "list_editor");
    // Read before the keys move the choice and close the editor. Taking the entry after the
    // current one keeps the test free of the list's wording.
    const QString chosen = combo->itemText(combo->currentIndex() + 1);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(cellEditor(sheet), nullptr);
    EXPECT_EQ(cell(sheet, kPort1Row, 2), chosen);
    save();

    frmChild& again = reopen(sheet, 100);
    EXPECT_EQ(cell(again, kPort1Row, 2), chosen);
    clickCell(again, kPort1Row, 3);
    press(Qt::Key_F4);
    combo = qobject_cast<QComboBox*>(cellEditor(again));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->view()->isVisible()) << "F4 opens the list too";
    // The first Escape closes the list, the second the editor under it.
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_EQ(cellEditor(again), nullptr);
}

TEST_F(TypingJourney, AValueOutOfRangeIsRefusedWithItsMessage)
{
    startOnFixture();
    frmChild& sheet = openSheetByKeys(111); // ring volume 1-8
    dialogs::Script user;
    // Queued before typing, because the message comes up while Return is being handled and needs
    // its answer at once.
    user.answer(dialogs::OK);
    clickCell(sheet, 1, 2);
    type("9");
    press(Qt::Key_Return);
    ASSERT_EQ(user.prompts().size(), 1u);
    EXPECT_EQ(cell(sheet, 1, 2), "5");
    // Saving after the refusal shows that the 9 did not linger anywhere: level 5 is written as 4.
    save();
    EXPECT_EQ(stored("111", 0, "ring_volume"), "4") << "the old level 5 is saved";
}

TEST_F(TypingJourney, TabAndTheArrowsMoveTheCurrentCellWithinTheDataCells)
{
    startOnFixture();
    frmChild& sheet = openSheetByKeys(102);
    grid::GridModel& grid = sheet.grdForm();
    clickCell(sheet, 1, 2);
    press(Qt::Key_Tab);
    EXPECT_EQ(grid.Col(), 3);
    // Qt reports Shift+Tab as the key Backtab, so that is the key to send for the way back.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid.Col(), 2);
    // Column 2 is the first data column; two presses would end in column 0 if the fixed columns
    // could be entered.
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    EXPECT_EQ(grid.Col(), 2) << "the fixed columns are not entered";
    press(Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 1) << "the header row is not entered";
    press(Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(cellEditor(sheet), nullptr) << "moving opens no editor";
    EXPECT_TRUE(sheet.grdFormView()->hasFocus()) << "Tab stays in the grid";
}

} // namespace
