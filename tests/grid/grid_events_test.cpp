/*
 * Checks which events a GridModel raises, in what order, and how handlers change the outcome
 * through by-reference arguments. The fixture connects to the model's signals and writes each one
 * to a shared log, while flags and optional callbacks let a test refuse an edit, alter a key or
 * move the current cell from inside an event. Tests act on the model, often clear the log just
 * before the step that matters, then compare the log and the cell texts. The cases run from
 * entering a cell through opening, typing, committing and cancelling an edit to check boxes and
 * key events.
 */
#include "grid/grid_model.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

namespace {

using namespace grid;

// Records every event of the grid as a line such as "BeforeEdit 2,1"; the tests install
// handlers that answer the by-reference arguments.
class GridEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The size is set before the signals are connected, so nothing it raises can reach the
        // log.
        model.setRows(5);
        model.setCols(3);
        model.setEditable(flexEDKbdMouse);
        const auto at = [](const char* name, int row, int col) {
            return QStringLiteral("%1 %2,%3").arg(QLatin1String(name)).arg(row).arg(col);
        };
        QObject::connect(&model, &GridModel::RowColChange, [this] { log << "RowColChange"; });
        QObject::connect(&model, &GridModel::EnterCell, [this] {
            log << QStringLiteral("EnterCell %1,%2").arg(model.Row()).arg(model.Col());
            if (onEnterCell)
                onEnterCell();
        });
        // The handler runs directly inside the emit, so writing to the reference reaches the model
        // before it goes on. The flag overwrites whatever value came in.
        QObject::connect(&model, &GridModel::BeforeEdit, [this, at](int row, int col, bool& cancel) {
            log << at("BeforeEdit", row, col);
            cancel = cancelBeforeEdit;
        });
        QObject::connect(&model, &GridModel::StartEdit,
                         [this, at](int row, int col, bool&) { log << at("StartEdit", row, col); });
        // The key is logged before the callback may change it, so the log shows the key as it
        // arrived.
        QObject::connect(&model, &GridModel::KeyPressEdit, [this](int, int, int& keyAscii) {
            log << QStringLiteral("KeyPressEdit %1").arg(keyAscii);
            if (onKeyPressEdit)
                onKeyPressEdit(keyAscii);
        });
        QObject::connect(&model, &GridModel::ValidateEdit, [this, at](int row, int col, bool& cancel) {
            log << at("ValidateEdit", row, col);
            cancel = cancelValidate;
        });
        QObject::connect(&model, &GridModel::CellChanged,
                         [this, at](int row, int col) { log << at("CellChanged", row, col); });
        QObject::connect(&model, &GridModel::AfterEdit,
                         [this, at](int row, int col) { log << at("AfterEdit", row, col); });
    }

    // Each character goes in as a key of its own, so control characters work too: "\r" is Enter
    // (13), 8 is Backspace and 27 is Escape.
    void type(const QString& text)
    {
        for (QChar key : text)
            model.typeKey(key);
    }

    GridModel model; // one fixed row and column
    QStringList log;
    bool cancelBeforeEdit = false;
    bool cancelValidate = false;
    std::function<void()> onEnterCell;
    std::function<void(int&)> onKeyPressEdit;
};

TEST_F(GridEvents, MovingTheCurrentCellRaisesRowColChangeThenEnterCell)
{
    model.setRow(3);
    EXPECT_EQ(log, QStringList({"RowColChange", "EnterCell 3,1"}));
    log.clear();
    // Setting the row it already has raises nothing, since the current cell does not change.
    model.setRow(3);
    model.Select(3, 1, 4, 2); // the same current cell: only the selection grows
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(model.RowSel(), 4);
    model.Select(2, 2);
    EXPECT_EQ(log, QStringList({"RowColChange", "EnterCell 2,2"}));
}

// The sheet decides a cell's editability when it is entered; an edit asked for another cell
// enters it first and then keeps to that decision.
TEST_F(GridEvents, BeginEditEntersTheCellBeforeBeforeEdit)
{
    // Even rows allow editing and odd rows do not. The model therefore has to read the setting
    // after EnterCell: read earlier, it would judge row 3 by the answer given for row 2.
    onEnterCell = [this] { model.setEditable(model.Row() % 2 == 0 ? flexEDKbdMouse : flexEDNone); };
    EXPECT_TRUE(model.beginEdit(2, 1));
    EXPECT_EQ(log, QStringList({"RowColChange", "EnterCell 2,1", "BeforeEdit 2,1", "StartEdit 2,1"}));
    model.cancelEdit();
    log.clear();
    // The refused edit still moves the current cell to row 3, but it stops before BeforeEdit.
    EXPECT_FALSE(model.beginEdit(3, 1));
    EXPECT_EQ(log, QStringList({"RowColChange", "EnterCell 3,1"}));
    EXPECT_FALSE(model.isEditing());
}

struct RefusalCase {
    const char* name;
    int editable;
    bool cancelBeforeEdit;
    int row;
    int col;
    // Tells a refusal by the handler, which needs BeforeEdit, from one the model makes by itself
    // without raising the event.
    bool asksBeforeEdit;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

// GridEvents is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class EditRefusals : public GridEvents, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(EditRefusals, NoEditOpens)
{
    const RefusalCase& c = GetParam();
    // The cell is entered and the log cleared first, so that only events of the edit attempt are
    // left to check.
    model.Select(c.row, c.col);
    log.clear();
    model.setEditable(c.editable);
    cancelBeforeEdit = c.cancelBeforeEdit;
    EXPECT_FALSE(model.beginEdit(c.row, c.col));
    EXPECT_FALSE(model.isEditing());
    EXPECT_EQ(log.contains(QStringLiteral("BeforeEdit %1,%2").arg(c.row).arg(c.col)), c.asksBeforeEdit);
    EXPECT_FALSE(log.join(u' ').contains("StartEdit"));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, EditRefusals,
    ::testing::Values(RefusalCase{"NotEditable", flexEDNone, false, 2, 1, false},
                      RefusalCase{"FixedRow", flexEDKbdMouse, false, 0, 1, false},
                      RefusalCase{"FixedCol", flexEDKbdMouse, false, 2, 0, false},
                      RefusalCase{"BeforeEditCancels", flexEDKbdMouse, true, 2, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A key set to 0 is dropped and any other value is typed in place of the original. "1x*2" thus
// becomes "1#2", while all four keys still raise the event.
TEST_F(GridEvents, KeyPressEditSwallowsAndReplacesKeys)
{
    onKeyPressEdit = [](int& key) {
        if (key == 'x')
            key = 0;
        else if (key == '*')
            key = '#';
    };
    ASSERT_TRUE(model.beginEdit(2, 1));
    type("1x*2");
    EXPECT_EQ(model.EditText(), "1#2");
    EXPECT_EQ(log.filter("KeyPressEdit").size(), 4);
}

// A length rule measures the editor's text before the key, as the sheets' key filters do.
TEST_F(GridEvents, KeyPressEditSeesTheTextBeforeTheKey)
{
    // Backspace is let through, or a full text could never be shortened. From "12345" the keys 4
    // and 5 are dropped because three characters already stand; Backspace then leaves "12", and 9
    // fits again.
    onKeyPressEdit = [this](int& key) {
        if (key != 8 && model.EditText().size() >= 3)
            key = 0;
    };
    ASSERT_TRUE(model.beginEdit(2, 1));
    type("12345");
    EXPECT_EQ(model.EditText(), "123");
    type(QString(QChar(8)) + "9");
    EXPECT_EQ(model.EditText(), "129");
}

TEST_F(GridEvents, AfterEditComesOnlyWithACommit)
{
    model.setTextMatrix(2, 1, "old");
    ASSERT_TRUE(model.beginEdit(2, 1));
    EXPECT_EQ(model.EditText(), "old");
    // The editor opens with the cell's text, so it is emptied first; typed keys would otherwise
    // add to "old".
    model.setEditText("");
    type("new");
    log.clear();
    model.cancelEdit();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(model.TextMatrix(2, 1), "old");

    ASSERT_TRUE(model.beginEdit(2, 1));
    model.setEditText("new");
    log.clear();
    EXPECT_TRUE(model.commitEdit());
    // ValidateEdit comes first because it can still stop the commit; the text is in the cell
    // before AfterEdit ends the sequence.
    EXPECT_EQ(log, QStringList({"ValidateEdit 2,1", "CellChanged 2,1", "AfterEdit 2,1"}));
    EXPECT_EQ(model.TextMatrix(2, 1), "new");
    EXPECT_EQ(model.EditText(), "");
}

// A refused commit leaves the editor open and the cell untouched, so the user can correct the
// text.
TEST_F(GridEvents, ValidateEditCancelKeepsTheEditOpen)
{
    ASSERT_TRUE(model.beginEdit(2, 1));
    model.setEditText("bad");
    cancelValidate = true;
    EXPECT_FALSE(model.commitEdit());
    EXPECT_TRUE(model.isEditing());
    EXPECT_FALSE(log.join(u' ').contains("AfterEdit"));
    EXPECT_EQ(model.TextMatrix(2, 1), "");
}

TEST_F(GridEvents, EnterCommitsTheEdit)
{
    ASSERT_TRUE(model.beginEdit(2, 1));
    type("7\r");
    EXPECT_FALSE(model.isEditing());
    EXPECT_EQ(model.TextMatrix(2, 1), "7");
    EXPECT_EQ(log.last(), "AfterEdit 2,1");
}

// The sheets' key filter moves to the next row on Enter: the edit lands in its own row first.
TEST_F(GridEvents, MovingOnEnterCommitsBeforeTheNextCellIsEntered)
{
    // The handler moves the row while the edit in row 2 is still open, so setRow itself has to
    // commit before it changes the cell. The Enter key that follows must not commit again:
    // AfterEdit appears once and row 3 stays empty.
    onKeyPressEdit = [this](int& key) {
        if (key == 13)
            model.setRow(model.Row() + 1);
    };
    ASSERT_TRUE(model.beginEdit(2, 1));
    type("5");
    log.clear();
    model.typeKey(QChar(13));
    EXPECT_EQ(log, QStringList({"KeyPressEdit 13", "ValidateEdit 2,1", "CellChanged 2,1", "AfterEdit 2,1",
                                "RowColChange", "EnterCell 3,1"}));
    EXPECT_EQ(model.TextMatrix(2, 1), "5");
    EXPECT_EQ(model.TextMatrix(3, 1), "");
}

TEST_F(GridEvents, EscapeThroughTheKeysCancels)
{
    model.setTextMatrix(2, 1, "old");
    ASSERT_TRUE(model.beginEdit(2, 1));
    type("x");
    model.typeKey(QChar(27));
    EXPECT_FALSE(model.isEditing());
    EXPECT_EQ(model.TextMatrix(2, 1), "old");
    EXPECT_FALSE(log.join(u' ').contains("AfterEdit"));
}

// A box has no editor: the edit is over at once, with the events of a committed edit.
TEST_F(GridEvents, AnEditOfACheckBoxTogglesIt)
{
    // The text beside the box is there to show that toggling changes the state alone. beginEdit
    // returns true although no editor stays open, so a caller can't take true to mean that
    // isEditing holds.
    model.setCellChecked(2, 1, flexChecked);
    model.setTextMatrix(2, 1, "beside");
    model.Select(2, 1);
    log.clear();
    EXPECT_TRUE(model.beginEdit(2, 1));
    EXPECT_FALSE(model.isEditing());
    EXPECT_EQ(model.cellChecked(2, 1), flexUnchecked);
    EXPECT_EQ(model.TextMatrix(2, 1), "beside");
    EXPECT_EQ(log, QStringList({"BeforeEdit 2,1", "StartEdit 2,1", "ValidateEdit 2,1", "CellChanged 2,1",
                                "AfterEdit 2,1"}));
    // EditCell works on the current cell, chosen by Select above, and toggles the box back.
    model.EditCell();
    EXPECT_EQ(model.cellChecked(2, 1), flexChecked);
}

TEST_F(GridEvents, ARefusedEditLeavesTheBox)
{
    model.setCellChecked(2, 1, flexChecked);
    // The passes refuse at three stages: 0 by the Editable setting, 1 in BeforeEdit, 2 in
    // ValidateEdit. The last one shows that the box may change only after validation has passed.
    for (int refusal = 0; refusal < 3; ++refusal) {
        SCOPED_TRACE(refusal);
        model.setEditable(refusal == 0 ? flexEDNone : flexEDKbdMouse);
        cancelBeforeEdit = refusal == 1;
        cancelValidate = refusal == 2;
        log.clear();
        EXPECT_FALSE(model.beginEdit(2, 1));
        EXPECT_EQ(model.cellChecked(2, 1), flexChecked);
        EXPECT_FALSE(log.join(u' ').contains("AfterEdit"));
    }
}

TEST_F(GridEvents, KeyDownHandlerCanReplaceOrSwallowTheKey)
{
    QObject::connect(&model, &GridModel::KeyDown, [](int& keyCode, int shift) {
        if (shift == 0 && keyCode == 112)
            keyCode = 0;
    });
    // fireKeyDown returns the key as the handlers left it, and 0 means that it was swallowed. With
    // shift 1 the handler does not match, so the key comes back unchanged.
    EXPECT_EQ(model.fireKeyDown(112, 0), 0);
    EXPECT_EQ(model.fireKeyDown(112, 1), 112);
}

} // namespace
