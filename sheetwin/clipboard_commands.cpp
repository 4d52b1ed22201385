#include "sheetwin/clipboard_commands.h"

#include "core/ansi.h"
#include "core/dialogs.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetwin/after_edit_rules.h"
#include "sheetwin/edit_events.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/port_devices.h"
#include "sheetwin/sheetwin_globals.h"
#include "sheetwin/sheetwin_text_ids.h"
#include "sheetwin/window_sheet.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using namespace sheetwin_text;

constexpr int kCardSheet = 806;
constexpr int kDeviceColumn = 2;

// Switches the grid's drawing off while it lives.
class RedrawOff {
public:
    explicit RedrawOff(grid::GridModel& grid) : grid_(grid) { grid_.setRedraw(false); }
    ~RedrawOff() { grid_.setRedraw(true); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    grid::GridModel& grid_;
};

bool currentCellIsData(const grid::GridModel& grid)
{
    return grid.Row() >= grid.FixedRows() && grid.Row() < grid.Rows() && grid.Col() >= grid.FixedCols()
           && grid.Col() < grid.Cols();
}

// Rows and columns hidden or without size are left out of every clipboard command.
bool rowSkipped(const grid::GridModel& grid, int row)
{
    return grid.RowHidden(row) || grid.RowHeight(row) == 0;
}

bool colSkipped(const grid::GridModel& grid, int col)
{
    return grid.ColHidden(col) || grid.ColWidth(col) == 0;
}

// A value stands in a cell with a choice list only as one of its entries; an empty value, which
// empties the cell, always passes.
bool isListEntry(const QString& choices, const QString& value)
{
    return value.isEmpty() || choices.split(u'|').contains(value);
}

// Whether the clipboard may hold something since EmptyClipboard last emptied it: any change
// (a copy here or in another program) says so.
bool& clipboardMayHoldData()
{
    static bool mayHold = true;
    return mayHold;
}

// Watched once per application: a clipboard nothing is known of yet may hold anything.
void watchClipboard()
{
    static QPointer<QClipboard> watched;
    QClipboard* clipboard = QApplication::clipboard();
    if (watched == clipboard)
        return;
    watched = clipboard;
    clipboardMayHoldData() = true;
    QObject::connect(clipboard, &QClipboard::changed, [](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            clipboardMayHoldData() = true;
    });
}

void copySelection(grid::GridModel& grid)
{
    QString text = grid.Clip();
    text.replace(QStringLiteral("\r"), QStringLiteral("\r\n"));
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

// The cells of the selection that the user could edit: each is made current in turn, so
// that the grid's cell-entry handling decides its Editable; the selection is put back after.
std::vector<std::pair<int, int>> editableCellsOfSelection(grid::GridModel& grid)
{
    const int row = grid.Row();
    const int col = grid.Col();
    const int rowSel = grid.RowSel();
    const int colSel = grid.ColSel();
    const grid::CellRange range = grid.GetSelection();
    std::vector<std::pair<int, int>> cells;
    for (int r = range.row1; r <= range.row2; ++r) {
        for (int c = range.col1; c <= range.col2; ++c) {
            if (rowSkipped(grid, r) || colSkipped(grid, c))
                continue;
            grid.Select(r, c);
            if (grid.Editable() != grid::flexEDNone)
                cells.emplace_back(r, c);
        }
    }
    grid.Select(row, col, rowSel, colSel);
    return cells;
}

// Runs the target grid's handlers, as the user's edit would.
struct TargetHandlers {
    frmChild& window;
    bool toll;

    void beforeEdit(int row, int col)
    {
        bool cancel = false;
        toll ? OnTollBeforeEdit(window, row, col, cancel) : OnBeforeEdit(window, row, col, cancel);
    }
    void afterEdit(int row, int col) { toll ? OnTollAfterEdit(window, row, col) : OnAfterEdit(window, row, col); }
};

// Feeds the value to the key filter byte by byte, each byte after the text typed before it,
// and then to the after-edit rules. False ends the paste.
bool typeValue(grid::GridModel& grid, TargetHandlers& handlers, int row, int col, const QString& value)
{
    const QString before = grid.TextMatrix(row, col);
    const QByteArray bytes = ansi::encode(value);
    if (!grid.isEditing())
        grid.beginEdit(row, col);
    for (int length = 1; length <= bytes.size(); ++length) {
        grid.setEditText(ansi::decode(bytes.left(length - 1)));
        int key = static_cast<unsigned char>(bytes[length - 1]);
        OnKeyPressEdit(handlers.window, row, col, key);
        if (key == 0) {
            grid.cancelEdit();
            dialogs::msgBox(LoadTitleString(kKeyRefused), dialogs::OKOnly | dialogs::Critical);
            grid.setTextMatrix(row, col, before);
            return false;
        }
    }
    grid.cancelEdit();
    grid.setTextMatrix(row, col, value);
    handlers.afterEdit(row, col);
    return gbEditAccepted != 0;
}

// Writes one value into a cell through its editing chain; false ends the paste.
bool pasteCell(grid::GridModel& grid, TargetHandlers& handlers, int row, int col, const QString& value)
{
    grid.Select(row, col);
    handlers.beforeEdit(row, col);
    if (grid.Editable() == grid::flexEDNone)
        return true;
    const QString choices = grid.ComboList();
    if (!choices.isEmpty()) {
        if (!isListEntry(choices, value))
            return false;
        if (grid.TextMatrix(row, col) != value && !handlers.toll)
            gbSheetModified = -1;   // the port grid's after-edit decides for its own cells
        grid.setTextMatrix(row, col, value);
        if (handlers.toll)
            handlers.afterEdit(row, col);
    } else if (!typeValue(grid, handlers, row, col, value)) {
        return false;
    }
    grid.ShowCell(row, col);
    return true;
}

// The next position in a list that wraps, passing over a final empty entry.
int nextWrapping(int index, const QStringList& list)
{
    index = (index + 1) % list.size();
    if (index == list.size() - 1 && list.size() > 1 && list.last().isEmpty())
        index = 0;
    return index;
}

// The card sheet keeps its slot table in line with the port devices pasted into its grid.
// With a cell editor open, the commands act on its text as in any text field.
bool onOpenEditor(frmChild& window, const grid::GridModel& grid, grid::GridView::EditorClipboard action)
{
    grid::GridView* view = &grid == &window.grdForm() ? window.grdFormView() : window.grdTollView();
    return view && view->editorClipboard(action);
}

void storePastedDevices(const grid::GridModel& grid)
{
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const double port = vb::Val(grid.TextMatrix(row, 0));
        TSlotInfo* slot = nullptr;
        for (TSlotInfo& candidate : gaSlots) {
            if (candidate.FirstPort <= port)
                slot = &candidate;
        }
        const double entry = slot ? port - slot->FirstPort : -1;
        if (entry < 0 || entry >= kSlotPortCapacity)
            continue;   // not a port of the slots
        slot->PortDevice[std::size_t(entry)] = PortDeviceOfName(CellText(grid, row, kDeviceColumn));
    }
}

// Pastes the clipboard lines over the range; false when the paste ended early.
bool pasteLines(grid::GridModel& grid, TargetHandlers& handlers, const grid::CellRange& range,
                const QStringList& lines)
{
    int line = 0;
    for (int row = range.row1; row <= range.row2; ++row) {
        if (rowSkipped(grid, row))
            continue;
        if (lines[line].isEmpty())
            return false;
        const QStringList fields = lines[line].split(u'\t');
        int field = 0;
        for (int col = range.col1; col <= range.col2; ++col) {
            if (colSkipped(grid, col))
                continue;
            if (!pasteCell(grid, handlers, row, col, fields[field]))
                return false;
            field = nextWrapping(field, fields);
        }
        line = nextWrapping(line, lines);
    }
    return true;
}

} // namespace

void CopyCells(frmChild& window, grid::GridModel& grid)
{
    if (onOpenEditor(window, grid, grid::GridView::EditorClipboard::Copy))
        return;
    RedrawOff quiet(grid);
    if (currentCellIsData(grid))
        copySelection(grid);
}

void CutCells(frmChild& window, grid::GridModel& grid)
{
    if (onOpenEditor(window, grid, grid::GridView::EditorClipboard::Cut))
        return;
    RedrawOff quiet(grid);
    if (!currentCellIsData(grid))
        return;
    copySelection(grid);
    for (const auto& [row, col] : editableCellsOfSelection(grid)) {
        if (!grid.TextMatrix(row, col).isEmpty())
            gbSheetModified = -1;
        grid.setTextMatrix(row, col, QString());
    }
}

void PasteCells(frmChild& window, grid::GridModel& grid)
{
    if (onOpenEditor(window, grid, grid::GridView::EditorClipboard::Paste))
        return;
    RedrawOff quiet(grid);
    if (!currentCellIsData(grid))
        return;
    grid::CellRange range = grid.GetSelection();
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    if (range.row1 == range.row2 && range.col1 == range.col2) {
        const int lineCount = int(lines.size()) - (lines.size() > 1 && lines.last().isEmpty() ? 1 : 0);
        range.row2 = std::min(range.row1 + lineCount - 1, grid.Rows() - 1);
        range.col2 = std::min(range.col1 + int(lines.first().split(u'\t').size()) - 1, grid.Cols() - 1);
    }
    TargetHandlers handlers{window, &grid == &window.grdToll()};
    if (pasteLines(grid, handlers, range, lines) && window.MmcNumber() == kCardSheet)
        storePastedDevices(grid);
}

void RepeatNumbers(frmChild& window)
{
    grid::GridModel& grid = window.grdForm();
    const grid::CellRange range = grid.GetSelection();
    if (range.row1 == range.row2) {
        dialogs::msgBox(LoadTitleString(kRepeatOneRow), dialogs::OKOnly | dialogs::Information);
        return;
    }
    const QString answer = dialogs::inputBox(LoadTitleString(kRepeatAsk), LoadTitleString(kRepeatAskTitle));
    if (answer.isEmpty())
        return;
    const int dash = answer.indexOf(u'-');
    const QString prefix = dash < 0 ? QString() : answer.left(dash + 1);
    QString number = dash < 0 ? answer : answer.mid(dash + 1);
    if (!vb::IsNumeric(number))
        return;
    RedrawOff quiet(grid);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    WindowSheet sheet(window);
    for (int row = range.row1; row <= range.row2; ++row) {
        if (grid.RowHeight(row) == 0)
            continue;
        grid.Select(row, range.col1);
        if (grid.Editable() == grid::flexEDNone)
            continue;
        bool cancel = false;
        OnBeforeEdit(window, row, range.col1, cancel);
        const QString value = prefix + number;
        const QString choices = grid.ComboList();
        if (!choices.isEmpty()) {
            if (!isListEntry(choices, value))
                return;
            grid.setTextMatrix(row, range.col1, value);
        } else {
            grid.setTextMatrix(row, range.col1, value);
            ApplyAfterEditRules(sheet, sheet.MmcNumber(), row, range.col1);
            if (gbEditAccepted == 0)
                return;
        }
        number = QString::number(vb::Val(number) + 1, 'g', 15);
    }
    gbSheetModified = -1;
}

void EmptyClipboard()
{
    watchClipboard();
    if (!clipboardMayHoldData())
        return;
    QApplication::clipboard()->clear();
    clipboardMayHoldData() = false;
}
