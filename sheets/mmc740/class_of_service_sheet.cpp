// MMC 823: the classes of service, one record of 54 item bytes per class (field k + 1 holds
// item k). The group selector picks class 0-29, or its last entry (30) all classes at once,
// which always starts from the defaults and saves 30 equal records. Rows are the items that
// the group list laid out: column 0 the item number, column 2 the value.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <array>
#include <optional>

namespace {

constexpr std::int16_t kAllClasses = 30;
constexpr int kClasses = 30;
constexpr int kItems = 54;
constexpr int kItemCol = 0;
constexpr int kValueCol = 2;
constexpr int kFirstNumberItem = 48;   // items 0-47 are permissions, shown as code value + 10
constexpr int kRestrictionItem = 50;   // a code without offset
constexpr int kPermissionOffset = 10;
constexpr int kPermissionDefault = 11; // the code of value 1

using ItemValues = std::array<std::uint8_t, kItems>;

int ItemOfRow(const grid::GridModel& grid, int row)
{
    return vb::CInt(CellNumber(grid, row, kItemCol));
}

QString DefaultOfItem(SheetCall& call, int item)
{
    return item < kFirstNumberItem ? call.CodeText(kPermissionDefault) : call.DefaultText(item);
}

QString ShownValue(SheetCall& call, int item, const db::Value& value)
{
    if (IsUnsetCode(value))
        return DefaultOfItem(call, item);
    const int v = int(value.toLong());
    if (item < kFirstNumberItem)
        return call.CodeText(v + kPermissionOffset);
    if (item == kRestrictionItem)
        return call.CodeText(v);
    return QString::number(v);
}

std::optional<RecordValues> StoredClass(std::int16_t group)
{
    if (group == kAllClasses)
        return std::nullopt;
    gsSql = "SELECT * FROM 823 WHERE cos_no =" + QString::number(group);
    const auto stored = gdbWork->openRecordset(gsSql);
    if (stored->eof())
        return std::nullopt;
    return ValuesOf(*stored);
}

void FillClassOfService(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const std::optional<RecordValues> stored = StoredClass(call.group);
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        const int item = ItemOfRow(grid, row);
        grid.setTextMatrix(row, kValueCol,
                           stored ? ShownValue(call, item, FieldOf(*stored, item + 1)) : DefaultOfItem(call, item));
    }
}

// A value that no byte holds (a code below 10 of a permission, a number above 255) fails the
// save before anything is written.
std::uint8_t StoredValue(int item, const QString& text)
{
    double value = 0;
    if (item < kFirstNumberItem)
        value = CodeOfText(text, kPermissionOffset);
    else if (item == kRestrictionItem)
        value = CodeOfText(text, 0);
    else
        value = vb::Val(text);
    return vb::CByte(value);
}

// The whole grid converted first: items without a row keep 255.
ItemValues ValuesOfGrid(const grid::GridModel& grid)
{
    ItemValues values;
    values.fill(std::uint8_t(kUnsetCode));
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        const int item = ItemOfRow(grid, row);
        if (item < 0 || item >= kItems)
            throw vb::Error(vb::Error::InvalidCall, "item " + QString::number(item) + " has no field");
        values[item] = StoredValue(item, TrimmedCell(grid, row, kValueCol));
    }
    return values;
}

void SetItems(db::Recordset& record, const ItemValues& values)
{
    for (int item = 0; item < kItems; ++item)
        record.setField(item + 1, int(values[item]));
}

void SaveClassOfService(SheetCall& call)
{
    const ItemValues values = ValuesOfGrid(call.grid);
    if (call.group == kAllClasses) {
        ClearAndAppend(call.table, call.mmc, [&](RecordAppender& records) {
            for (int cls = 0; cls < kClasses; ++cls)
                records.Append([&](db::Recordset& record) {
                    record.setField(0, cls);
                    SetItems(record, values);
                });
        });
        return;
    }
    UpsertRecord(call.table, "cos_no = " + QString::number(call.group), {{0, int(call.group)}},
                 [&](db::Recordset& record) { SetItems(record, values); });
}

const SheetCaseRegistration mmc823(823, FillClassOfService, SaveClassOfService);

}  // namespace
