// Every sheet that the fixture file's tree lists, edited as a technician would: opened from the
// tree, the first editable data cell reached with the keys, a value its rules accept typed or
// chosen, Return, saved, closed and opened again. Sheets added later are covered by the tree.

#include "journey.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetwin/frmCellSelection.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/frmDuplicate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>

#include <map>
#include <optional>
#include <string>

namespace {

// Sheets that legitimately take no typed value on the fixture file, with the reason.
const std::map<int, std::string> kNotEditable = {
    {108, "read-only: the station information comes from the system"},
    {200, "an overview: it lists the tenants' settings and takes no entry"},
    {213, "the extra features of this list are not on system 39"},
    {215, "the extra features of this list are not on system 39"},
    {216, "the extra features of this list are not on system 39"},
    {220, "the extra features of this list are not on system 39"},
    {409, "an overview: it shows the trunks as the system reports them"},
    {432, "display only: the sorted trunks come from the system"},
    {727, "read-only: the card versions come from the system"},
    {754, "read-only: the code pairs come from the system"},
    {755, "read-only: the flags come from the system"},
    {850, "read-only: the system information comes from the system"},
    {851, "read-only: the system entries come from the system"},
    {856, "read-only: the port states come from the system"},
    {859, "read-only: the cards and versions come from the system"},
    {8601, "no record of its own: the sheet shows its layout only"},
    {889, "the event list is the system's: only its selector's Clear All changes it"},
    {849, "every station of the file is switched off: only a switched-on station takes a profile"},
};

// Sheets whose edit the walk makes but does not save, with the reason.
const std::map<int, std::string> kNotSaved = {
    {806, "a card chosen for an empty slot makes the slot's stations its ports: later sheets would lose "
          "their stations; the card journey saves a card"},
    {997, "the fault log is the system's: its Save stays off"},
};

// Sheets whose first editable cell orders a one-time action that the save carries out; the
// sheet shows the cell's resting value again.
const std::map<int, std::string> kOneTimeActions = {
    {101, "Reset clears the station's passcode; the cell reads Keep again"},
    {407, "a trunk marked Yes is kept in the list, which shows every trunk unmarked again"},
    {424, "a slot marked to keep stays listed; every fill shows it unmarked"},
    {752, "a slot set to Yes stays in the list, which every fill shows set to No"},
    {753, "a slot set to Yes stays in the list, which every fill shows set to No"},
    {811, "the order chosen is given by the save; the cell opens on no action again"},
    {740, "a command is carried out by the upload; the sheet always opens on No Action"},
    {746, "a command is carried out by the upload; the sheet always opens on No Action"},
    {7531, "the enable flag shows whether any flag is set: with its flags kept it reads Yes again"},
    {862, "the card's ring frequency is stored, and every fill shows the first frequency"},
    {890, "a port clear is carried out by the upload; every station opens on No Action again"},
    {8511, "both switches open on On whatever was saved"},
    {847, "the code chosen is stored; every fill shows it in the column beside and code 0 here again"},
    {731, "a slot set to Yes stays in the list, which every fill shows set to No"},
};

// The sheet on which no key opens a cell's editor.
constexpr int kNoEditorOnKeys = 714;

struct EditedCell {
    int row;
    int col;
    QString old;
    QString value;
};

class EverySheetJourney : public JourneyTest {
protected:
    // The MMC numbers of the tree's sheet nodes, in the tree's order.
    std::vector<int> sheetsOfTheTree() { return mmcsOfTheTree(*window_); }

    // The next cell in reading order, with the keys: Right, or Home and Down at a row's end.
    // Home on an editable cell opens its editor, as any key but an arrow does: Escape closes it.
    static bool stepToNextCell(grid::GridModel& grid)
    {
        const int row = grid.Row();
        const int col = grid.Col();
        press(Qt::Key_Right);
        if (grid.Col() != col)
            return true;
        press(Qt::Key_Home);
        if (grid.isEditing())
            press(Qt::Key_Escape);
        press(Qt::Key_Down);
        return grid.Row() != row;
    }
    // The cell current again, with no editor open.
    static void returnTo(frmChild& sheet, int row, int col)
    {
        if (cellEditor(sheet))
            press(Qt::Key_Escape);
        const grid::GridModel& grid = sheet.grdForm();
        if (grid.Row() != row || grid.Col() != col)
            clickCell(sheet, row, col);
    }

    // Another entry of the cell's list, chosen with Alt+Down, an arrow and Return.
    static std::optional<QString> chooseOtherEntry(frmChild& sheet, int row, int col)
    {
        const QString old = cell(sheet, row, col);
        for (const int arrow : {Qt::Key_Down, Qt::Key_Up}) {
            dialogs::Script user; // an entry that needs another cell first is refused with a message
            user.answer(dialogs::OK).answer(dialogs::OK);
            press(Qt::Key_Down, Qt::AltModifier);
            auto* combo = qobject_cast<QComboBox*>(cellEditor(sheet));
            if (!combo)
                return std::nullopt;
            press(arrow);
            press(Qt::Key_Return);
            if (cellEditor(sheet))
                press(Qt::Key_Return);
            if (cell(sheet, row, col) != old)
                return cell(sheet, row, col);
            returnTo(sheet, row, col);
        }
        return std::nullopt;
    }

    // Values worth typing into a text cell: the old value's neighbours, then station numbers
    // of the plan, small numbers, a short text and an IP address.
    static QStringList candidates(const QString& old)
    {
        QStringList values;
        bool numeric = false;
        const int number = old.trimmed().toInt(&numeric);
        if (numeric) {
            values << QString::number(number + 1) << QString::number(number - 1);
            if (old.size() > 1 && old.startsWith('0'))
                values << QString::number(number + 1).rightJustified(old.size(), '0');
        }
        values << "201" << "1" << "2" << "0" << "12" << "Ab1" << "4321" << "10.0.0.1" << "V1.23";
        values.removeAll(old.trimmed());
        return values;
    }

    // A passcode shows as stars.
    static bool isMasked(const QString& shown, const QString& typed)
    {
        return shown == QString(typed.size(), u'*');
    }

    // Types each candidate until one stands in the cell without a message. A number that
    // begins another one of the plan (or that another begins) lists those ports: cancelled. A
    // text that names no programmable key lists the key names: the first one is chosen.
    std::optional<QString> typeAcceptedValue(frmChild& sheet, int row, int col)
    {
        for (const QString& value : candidates(cell(sheet, row, col))) {
            chosenFromList_ = false;
            whenWindowActive(
                [] {
                    QWidget* modal = QApplication::activeModalWidget();
                    const bool listed = qobject_cast<frmDuplicate*>(modal) || qobject_cast<frmCellSelection*>(modal);
                    return listed ? modal : nullptr;
                },
                [this] {
                    chosenFromList_ = qobject_cast<frmCellSelection*>(QApplication::activeModalWidget()) != nullptr;
                    press(chosenFromList_ ? Qt::Key_Return : Qt::Key_Escape);
                });
            dialogs::Script user;
            for (int i = 0; i < 4; ++i)
                user.answer(dialogs::OK);
            if (sheet.MmcNumber() == kNoEditorOnKeys)
                clickCell(sheet, row, col);   // a click on the current cell opens its editor
            type(value);
            press(Qt::Key_Return);
            if (cellEditor(sheet))
                press(Qt::Key_Escape);
            const QString shown = cell(sheet, row, col).trimmed();
            const bool typedStands = shown == value || isMasked(shown, value);
            if (user.prompts().empty() && (typedStands || (chosenFromList_ && !shown.isEmpty())))
                return shown;
            returnTo(sheet, row, col);
        }
        return std::nullopt;
    }

    bool chosenFromList_ = false;

    std::optional<QString> editCurrentCell(frmChild& sheet)
    {
        grid::GridModel& grid = sheet.grdForm();
        const int row = grid.Row();
        const int col = grid.Col();
        const bool isList = !grid.editorComboList().isEmpty();
        const std::optional<QString> value =
            isList ? chooseOtherEntry(sheet, row, col) : typeAcceptedValue(sheet, row, col);
        returnTo(sheet, row, col); // Return moved on: back to where the search goes on
        return value;
    }

    // From the first data cell on, the first editable cell whose rules take a new value.
    std::optional<EditedCell> editFirstCell(frmChild& sheet)
    {
        grid::GridModel& grid = sheet.grdForm();
        if (grid.Rows() <= grid.FixedRows() || grid.Cols() <= grid.FixedCols())
            return std::nullopt;
        // Into the grid with a click, then to its first data cell with the keys.
        grid::GridView& view = *sheet.grdFormView();
        const QRect corner = view.cellRect(grid.FixedRows() - 1, grid.FixedCols() - 1);
        click(view.viewport(), corner.bottomRight() + QPoint(4, 4));
        if (cellEditor(sheet))
            press(Qt::Key_Escape); // the click was on the current cell
        press(Qt::Key_Home, Qt::ControlModifier);
        press(Qt::Key_Home);
        int tried = 0;
        for (int step = 0; step < 400 && tried < 12; ++step) {
            if (grid.Editable() == grid::flexEDKbdMouse && grid.Row() >= grid.FixedRows()) {
                ++tried;
                const int row = grid.Row();
                const int col = grid.Col();
                const QString old = cell(sheet, row, col).trimmed();
                if (const std::optional<QString> value = editCurrentCell(sheet))
                    return EditedCell{row, col, old, *value};
            }
            if (!stepToNextCell(grid))
                break;
        }
        return std::nullopt;
    }
};

TEST_F(EverySheetJourney, EachSheetOfTheTreeTakesAValueThatStandsAfterSaveAndReopen)
{
    startOnFixture();
    window_->showNormal();
    window_->setGeometry(QRect(0, 0, 2800, 900));   // wide label columns (841) leave their values on screen
    QApplication::processEvents();
    dialogs::Script unexpected; // a message nobody expects fails the journey instead of waiting
    const std::vector<int> mmcs = sheetsOfTheTree();
    ASSERT_FALSE(mmcs.empty());
    for (const int mmc : mmcs) {
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        frmChild& sheet = openSheetByMouse(mmc);
        ASSERT_EQ(sheet.MmcNumber(), mmc);
        const std::optional<EditedCell> edited = editFirstCell(sheet);
        if (kNotEditable.count(mmc)) {
            EXPECT_FALSE(edited) << "listed as not editable: " << kNotEditable.at(mmc);
            dialogs::Script discard; // an entry the walk chose again may have marked the sheet
            discard.answer(dialogs::No);
            closeSheet(sheet);
            continue;
        }
        if (edited && kNotSaved.count(mmc)) {
            dialogs::Script discard;
            discard.answer(dialogs::No);
            closeSheet(sheet);
            continue;
        }
        if (!edited) {
            ADD_FAILURE() << "no editable cell took a value";
            dialogs::Script discard;
            discard.answer(dialogs::No);
            closeSheet(sheet);
            continue;
        }
        save();
        closeSheet(sheet);
        ASSERT_EQ(ActiveSheetWindow(), nullptr) << "the saved sheet closes without a question";
        frmChild& again = openSheetByMouse(mmc);
        const QString expected = kOneTimeActions.count(mmc) ? edited->old : edited->value;
        EXPECT_EQ(cell(again, edited->row, edited->col).trimmed(), expected)
            << "row " << edited->row << ", column " << edited->col;
        closeSheet(again);
    }
}

} // namespace
