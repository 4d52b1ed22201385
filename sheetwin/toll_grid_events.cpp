// The grid events of grdToll: the port devices of the card sheet (MMC 806), written straight
// into the slot table, and the small numbers of the second page of MMC 807.

#include "sheetwin/sheet_grid_events.h"

#include "core/dialogs.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_host.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/edit_validators.h"
#include "sheetwin/edited_sheet.h"
#include "sheetwin/port_devices.h"
#include "sheetwin/sheetwin_globals.h"
#include "sheetwin/sheetwin_text_ids.h"

namespace {

constexpr int kCardSheet = 806;
constexpr int kPortPage = 807;
constexpr int kDeviceColumn = 2;
constexpr int kEditButtons[] = {5, 6, 7};   // Cut, Copy, Paste

TSlotInfo& currentSlot(EditedSheet& sheet)
{
    // Returns a reference, so a write through it changes the shared slot table itself and not a
    // copy.
    return gaSlots.at(sheet.mnSlotIndex());
}

// Whether a port row of the card (row = position on the card) takes a device of its own.
bool portTakesDevice(std::uint8_t card, int row)
{
    // Rows count from 1 here: card 0 takes devices on rows up to 16, cards 13 and 15 from row 3
    // on.
    return (card == 0 && row <= 16) || card == 4 || card == 5 || ((card == 13 || card == 15) && row > 2);
}

// The list of port devices leaves out the fixed ports of the main board and of the mixed cards.
bool portOffersDevices(std::uint8_t card, int port)
{
    // Ports count from 0, one less than the row. On card 13, row 3 is port 2, the first that gets
    // a list.
    return (card == 0 && port != 16 && port != 17) || card == 4 || card == 5 || ((card == 13 || card == 15) && port > 1);
}

// Locks the grid first and unlocks it only for a cell that may be edited, so an early return
// leaves it locked. grdToll_CellActivated relies on this result.
void enterCell(EditedSheet& sheet)
{
    grid::GridModel& ports = sheet.grdToll();
    ports.setEditable(grid::flexEDNone);
    const int row = ports.Row();
    const int col = ports.Col();
    if (col < ports.FixedCols() || row < ports.FixedRows())
        return;
    // Saved before the cell is known to be editable; judgeEdit later compares the new text with
    // it.
    gsCellTextBefore = ports.TextMatrix(row, col);
    const std::int16_t mmc = sheet.MmcNumber();
    if (mmc != kCardSheet || col != kDeviceColumn) {
        if (mmc == kPortPage)
            ports.setEditable(grid::flexEDKbdMouse);
        return;
    }
    if (portTakesDevice(currentSlot(sheet).CardId, row))
        ports.setEditable(grid::flexEDKbdMouse);
    // ApplyToolbarRules switches these buttons off for MMC 806; entering a device cell switches
    // them on, even where the port itself stays locked.
    for (int button : kEditButtons)
        sheet.tbrChild().setButtonEnabled(button, true);
}

void chooseDeviceList(EditedSheet& sheet, int row, int col)
{
    grid::GridModel& ports = sheet.grdToll();
    // Cleared first, or the list of the cell edited before would remain on one that has none.
    ports.setComboList(QString());
    if (sheet.MmcNumber() != kCardSheet || col != kDeviceColumn)
        return;
    if (!portOffersDevices(currentSlot(sheet).CardId, row - 1))
        return;
    auto devices = OpenDefinitions(QStringLiteral("SELECT * FROM device_define WHERE kind = 1"));
    // The no-card text comes first and each applicable device is appended after a '|', the
    // separator between entries.
    ports.setComboList(LoadTitleString(kTextNoCard));
    for (; !devices->eof(); devices->moveNext()) {
        if (RowApplies(*devices))
            ports.setComboList(ports.ComboList() + u'|' + DeviceName(*devices));
    }
}

void filterKey(EditedSheet& sheet, int row, int& key)
{
    // Enter and Backspace pass on every sheet.
    if (key == 13 || key == 8)
        return;
    const int length = int(sheet.grdToll().EditText().size());
    const bool digit = key >= '0' && key <= '9';
    // The length is the one before this key: with "12" in the cell, a third digit passes on row 2
    // and is dropped on other rows. On the card sheet every other key is dropped, which leaves the
    // list as the way to choose.
    if (!(sheet.MmcNumber() == kPortPage && digit && length < (row == 2 ? 3 : 2)))
        key = 0;
}

// The device chosen for a port goes into the slot table at once.
void storePortDevice(EditedSheet& sheet, int row, const QString& text)
{
    grid::GridModel& ports = sheet.grdToll();
    // Column 1 holds the port number counted from 1, so port 1 is stored at index 0. A number of 0
    // would wrap to a huge index, which at() rejects by throwing; judgeEdit turns that into a
    // refusal.
    currentSlot(sheet).PortDevice.at(std::size_t(IntValue(ports.TextMatrix(row, 1)) - 1)) = PortDeviceOfName(text);
}

void checkPortPageValue(grid::GridModel& ports, int row, int col, const QString& text)
{
    if (text.isEmpty()) {
        RefuseEdit(ports, row, col);
        return;
    }
    const std::int16_t value = IntValue(text);
    // The digit limit while typing is wider than the range, so the value is checked here: 12 is
    // accepted on row 2 but brings the 0 to 8 message on row 3.
    const std::int16_t maximum = row == 2 ? 16 : 8;
    if (value >= 0 && value <= maximum)
        return;
    dialogs::msgBox(RangeMessage(0, maximum), dialogs::Critical, LoadTitleString(sheetwin_text::kRangeTitle));
    RefuseEdit(ports, row, col);
}

void judgeEdit(EditedSheet& sheet, int row, int col)
{
    grid::GridModel& ports = sheet.grdToll();
    // Stays 0 when the text is unchanged, so an edit without effect doesn't count as accepted.
    gbEditAccepted = 0;
    const QString text = CellText(ports, row, col);
    const QString before = gsCellTextBefore;
    if (text == before)
        return;
    // Set before the checks because nothing after them sets it; a refusal has to come later to
    // count.
    gbEditAccepted = -1;
    const std::int16_t mmc = sheet.MmcNumber();
    try {
        if (mmc == kCardSheet && col == kDeviceColumn)
            storePortDevice(sheet, row, text);
        else if (mmc == kPortPage)
            checkPortPageValue(ports, row, col, text);
    } catch (const std::exception&) {
        // Caught here rather than by the caller's wrapper, so that the cell is refused and the
        // modified check below still runs.
        RefuseEdit(ports, row, col);
    }
    MarkModifiedIfChanged(ports, row, col, before);
}

} // namespace

void grdToll_CellEntered(EditedSheet& sheet)
{
    EndSilentlyOnFailure([&] { enterCell(sheet); });
}

void grdToll_CellActivated(EditedSheet& sheet)
{
    EndSilentlyOnFailure([&] {
        grid::GridModel& ports = sheet.grdToll();
        if (ports.Editable() == grid::flexEDKbdMouse)
            ports.EditCell();
    });
}

void grdToll_KeyDown(EditedSheet& sheet, int&, int)
{
    // Takes the text afresh for each edit on this page. Otherwise, changing 5 to 7 and back to 5
    // without leaving the cell could be compared with the 5 saved on entry and pass for no change.
    EndSilentlyOnFailure([&] {
        grid::GridModel& ports = sheet.grdToll();
        if (sheet.MmcNumber() == kPortPage)
            gsCellTextBefore = CellText(ports, ports.Row(), ports.Col());
    });
}

void grdToll_BeforeEdit(EditedSheet& sheet, int row, int col)
{
    EndSilentlyOnFailure([&] { chooseDeviceList(sheet, row, col); });
}

void grdToll_KeyPressEdit(EditedSheet& sheet, int row, int, int& keyAscii)
{
    // Has its own handler because a failure must also swallow the key, or an unchecked character
    // would reach the cell.
    try {
        filterKey(sheet, row, keyAscii);
    } catch (const std::exception&) {
        keyAscii = 0;
    }
}

void grdToll_AfterEdit(EditedSheet& sheet, int row, int col)
{
    EndSilentlyOnFailure([&] { judgeEdit(sheet, row, col); });
}
