// MMC 863: the node entries, one layout row per entry (row r is entry r - 1): a name, four
// dotted addresses of four byte fields each, two texts, a number, a choice and, from
// configuration version 1.05, one more number. The save keeps only the rows with a name and
// numbers them again from 0.

#include "range_grid.h"

#include "grid/grid_model.h"
#include "sheetdef/conversions.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <QStringList>

namespace {

constexpr int kNameColumn = 1;
constexpr int kFirstAddressColumn = 2;
constexpr int kAddressCount = 4;
constexpr int kFirstTextColumn = 6;   // fields 18 and 19
constexpr int kNumberColumn = 8;      // field 20
constexpr int kChoiceColumn = 9;      // field 21
constexpr int kLaterNumberColumn = 10;  // field 22
constexpr int kFirstTextField = 18;
constexpr int kNumberField = 20;
constexpr int kChoiceField = 21;
constexpr int kLaterNumberField = 22;
constexpr std::int16_t kLaterNumberVersion = 105;

int FirstFieldOfAddress(int address)
{
    return 2 + 4 * address;
}

bool HasLaterNumber()
{
    return gnDbVersion >= kLaterNumberVersion;
}

// The four fields joined with "."; empty when any of them is Null, or when all four hold 255:
// the system keeps an address stored without a value that way (its bytes have no Null), so a
// download brings it back as 255.255.255.255. Built afresh, so a second fill onto the same
// grid shows each address once.
QString AddressText(const db::Recordset& record, int firstField)
{
    QStringList parts;
    bool allUnset = true;
    for (int field = firstField; field < firstField + 4; ++field) {
        const db::Value part = record.field(field);
        if (part.isNull())
            return {};
        allUnset = allUnset && IsUnsetCode(part);
        parts << part.toText();
    }
    return allUnset ? QString() : parts.join(u'.');
}

QString NumberOrZero(const db::Value& value, bool unsetIsZero)
{
    if (TrimmedText(value).isEmpty() || (unsetIsZero && IsUnsetCode(value)))
        return QStringLiteral("0");
    return value.toText();
}

void ShowNoEntry(SheetCall& call, int row)
{
    grid::GridModel& grid = call.grid;
    for (int col = grid.FixedCols(); col <= kFirstTextColumn + 1; ++col)
        grid.setTextMatrix(row, col, {});
    grid.setTextMatrix(row, kNumberColumn, QStringLiteral("0"));
    grid.setTextMatrix(row, kChoiceColumn, call.CodeText(0));
    if (HasLaterNumber())
        grid.setTextMatrix(row, kLaterNumberColumn, QStringLiteral("0"));
}

void ShowEntry(SheetCall& call, int row)
{
    grid::GridModel& grid = call.grid;
    const db::Recordset& record = call.table;
    grid.setTextMatrix(row, kNameColumn, TrimmedText(record.field(1)));
    for (int address = 0; address < kAddressCount; ++address)
        grid.setTextMatrix(row, kFirstAddressColumn + address, AddressText(record, FirstFieldOfAddress(address)));
    for (int text = 0; text < 2; ++text)
        grid.setTextMatrix(row, kFirstTextColumn + text, TrimmedText(record.field(kFirstTextField + text)));
    grid.setTextMatrix(row, kNumberColumn, NumberOrZero(record.field(kNumberField), false));
    const db::Value choice = record.field(kChoiceField);
    grid.setTextMatrix(row, kChoiceColumn, call.CodeText(IsUnsetCode(choice) ? 0 : int(choice.toLong())));
    if (HasLaterNumber())
        grid.setTextMatrix(row, kLaterNumberColumn, NumberOrZero(record.field(kLaterNumberField), true));
}

void FillNodeEntries(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row));
        if (FindRecord(call.table, "entry =" + QString::number(row - 1)))
            ShowEntry(call, row);
        else
            ShowNoEntry(call, row);
    }
}

// An empty cell stores no address (four Nulls); any other text is split at its first three
// "." (fewer fail the save) and each part must fit its byte field.
void StoreAddress(db::Recordset& record, int firstField, const QString& cell)
{
    if (cell.isEmpty()) {
        for (int field = firstField; field < firstField + 4; ++field)
            record.setField(field, db::Value());
        return;
    }
    QString text = cell;
    SaveIpAddress(record, std::int16_t(firstField), text);
}

double NumberOrZero(const grid::GridModel& grid, int row, int col)
{
    return TrimmedCell(grid, row, col).isEmpty() ? 0 : CellNumber(grid, row, col);
}

void StoreEntry(const grid::GridModel& grid, int row, int entry, db::Recordset& record)
{
    record.setField(0, entry);
    record.setField(1, TrimmedCell(grid, row, kNameColumn));
    for (int address = 0; address < kAddressCount; ++address)
        StoreAddress(record, FirstFieldOfAddress(address), TrimmedCell(grid, row, kFirstAddressColumn + address));
    for (int text = 0; text < 2; ++text)
        record.setField(kFirstTextField + text, TrimmedCell(grid, row, kFirstTextColumn + text));
    record.setField(kNumberField, NumberOrZero(grid, row, kNumberColumn));
    const QString choice = TrimmedCell(grid, row, kChoiceColumn);
    record.setField(kChoiceField, choice.isEmpty() ? 0 : CodeOfText(choice, 0));
    if (HasLaterNumber())
        record.setField(kLaterNumberField, NumberOrZero(grid, row, kLaterNumberColumn));
}

// The entry of a sheet without any named row.
void StoreEmptyEntry(db::Recordset& record)
{
    record.setField(0, 0);
    for (int field = 1; field < kNumberField; ++field)
        record.setField(field, db::Value());
    for (const int field : {kNumberField, kChoiceField, kLaterNumberField})
        record.setField(field, 0);
}

void SaveNodeEntries(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    ClearAndAppend(
        call.table, call.mmc,
        [&](RecordAppender& add) {
            for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
                if (TrimmedCell(grid, row, kNameColumn).isEmpty())
                    continue;
                const int entry = add.Appended();
                add.Append([&](db::Recordset& record) { StoreEntry(grid, row, entry, record); });
            }
        },
        StoreEmptyEntry);
}

const SheetCaseRegistration mmc863(863, FillNodeEntries, SaveNodeEntries);

}  // namespace
