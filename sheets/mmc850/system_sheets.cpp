// MMC 850 and 859: display sheets of the system's own record, one field per grid row. 850 shows
// the system values (numbers, cards, a bit pattern, yes / no) with only its first rows in view;
// 859 the cards of the cabinets with their versions, only the system row in view. Neither has
// a save.

#include "range_grid.h"

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "shellstate/text_lookup.h"


namespace {

constexpr std::int16_t kTextNone = 10000;
constexpr std::int16_t kTextYes = 294;
constexpr std::int16_t kTextNo = 295;

// ---- MMC 850 ----------------------------------------------------------------------------------

constexpr int kValueColumn850 = 2;
constexpr int kLastRow850 = 26;
constexpr int kBitsRow = 12;
constexpr int kBitCount = 8;

enum class SystemValue { Number, Card, Bits, YesNo };

// Any row not named here is taken as a plain number, so a row with another kind of value has to be
// listed.
SystemValue KindOfRow850(int row)
{
    switch (row) {
    case 9: case 10: case 11: case 14: case 15: case 16: case 18: case 19: case 20: case 23: case 24: case 25:
        return SystemValue::Card;
    case kBitsRow:
        return SystemValue::Bits;
    case 13: case 17: case 21: case 22: case 26:
        return SystemValue::YesNo;
    default:
        return SystemValue::Number;
    }
}

// Bit 0 first: 5 shows "10100000".
QString BitText(const db::Value& value)
{
    if (value.isNull())
        return {};
    const auto bits = value.toLong();
    QString text;
    for (int bit = 0; bit < kBitCount; ++bit)
        text += (bits >> bit) & 1 ? u'1' : u'0';
    return text;
}

// An unset number shows as blank, while a yes / no row has no blank state: Null and every value
// other than 1 read as no.
QString SystemValueText(SystemValue kind, const db::Value& value, CardList& cards)
{
    switch (kind) {
    case SystemValue::Number: return IsUnsetCode(value) ? QString() : value.toText();
    case SystemValue::Card: return cards.NameOf(value);
    case SystemValue::Bits: return BitText(value);
    case SystemValue::YesNo: return LoadTitleString(!value.isNull() && value.toLong() == 1 ? kTextYes : kTextNo);
    }
    return {};
}

bool ShownRow850(int row)
{
    return row == 1 || row == 2 || row == 7 || row == 8;
}

// Row r shows field r - 1, so the bits of row 12 come from field 11. Without a record the grid is
// cut down to its fixed rows instead of showing blank values.
void FillSystemValues(SheetCall& call)
{
    CardList cards;
    grid::GridModel& grid = call.grid;
    if (call.table.eof()) {
        grid.setRows(grid.FixedRows());
        return;
    }
    call.table.moveFirst();
    AlignLeft(grid, 1, 1, grid.Rows() - 1, 1);
    for (int row = 1; row <= kLastRow850; ++row)
        grid.setTextMatrix(row, kValueColumn850, SystemValueText(KindOfRow850(row), call.table.field(row - 1), cards));
    // The hidden rows have been filled as well. The loop can start at 3 because rows 1 and 2 stay
    // in view; of the rest only 7 and 8 do.
    for (int row = 3; row < grid.Rows(); ++row) {
        if (!ShownRow850(row))
            HideRow(grid, row);
    }
}

// ---- MMC 859 ----------------------------------------------------------------------------------

constexpr int kCardColumn859 = 2;
constexpr int kVersionColumn859 = 3;
// Added to the row number, this gives the field of the row's version: row 1 reads field 19, row 2
// field 20.
constexpr int kVersionFieldAfterRow = 18;
constexpr int kRowsPerCabinet = 5;
constexpr int kLastHiddenRow859 = 21;

// Pads to two digits: 7 shows "V07" and 12 shows "V12". A version of 0 counts as none, just like
// an unset one.
QString VersionText(const db::Value& value)
{
    if (IsUnsetCode(value) || value.toLong() == 0)
        return LoadTitleString(kTextNone);
    const auto version = value.toLong();
    return (version < 10 ? QStringLiteral("V0") : QStringLiteral("V")) + QString::number(version);
}

// The remainder picks rows 3, 4 and 5, then 8, 9 and 10, and so on. The other rows, such as 1, 2,
// 6 and 7, keep the text their card column already has.
bool IsCardRow(int row)
{
    const int place = row % kRowsPerCabinet;
    return place == 0 || place == 3 || place == 4;
}

// Cards come from field row - 1 and versions from a later block of the same record. Without a
// record only the version column is emptied; the rows and the card column stay as they were.
void FillCardVersions(SheetCall& call)
{
    CardList cards;
    grid::GridModel& grid = call.grid;
    const bool found = !call.table.eof();
    if (found)
        call.table.moveFirst();
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (!found) {
            grid.setTextMatrix(row, kVersionColumn859, {});
            continue;
        }
        grid.setTextMatrix(row, kVersionColumn859, VersionText(call.table.field(row + kVersionFieldAfterRow)));
        if (IsCardRow(row))
            grid.setTextMatrix(row, kCardColumn859, cards.NameOf(call.table.field(row - 1)));
    }
    // Rows from 22 on are left as they are, and the test against Rows() covers a grid with fewer
    // rows.
    for (int row = 1; row <= kLastHiddenRow859 && row < grid.Rows(); ++row) {
        if (row != 2)
            HideRow(grid, row);
    }
}

const SheetCaseRegistration mmc850(850, FillSystemValues, nullptr);
const SheetCaseRegistration mmc859(859, FillCardVersions, nullptr);

}  // namespace
