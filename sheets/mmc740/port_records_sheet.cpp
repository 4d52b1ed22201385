// MMC 829: the record of one of the ports 19-30 (group index + 19) as a list of 18 rows, the
// value in column 1: codes with the offset of their row, the peer address (fields 4-7), two
// 16-bit numbers shown unsigned (the sign rule), and plain numbers. A port without a record
// shows every row's default (item_default, id = row); a save adds or rewrites its record.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/conversions.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <cmath>

namespace {

constexpr int kValueCol = 1;
constexpr int kFirstPort = 19;
constexpr int kAddressFields = 4;

enum class PortRowKind {
    Code,      // text of code + offset; Null and 255 show `unset`
    Address,   // four fields joined by "."; any Null field shows empty
    Word,      // 16-bit number shown unsigned; only Null shows `unset`
    Number,    // shown as stored; Null and 255 show `unset`
};

struct PortRow {
    int row;
    PortRowKind kind;
    int field;
    int offset;
    ShownText unset;
    int emptyStores;   // Address: Null in all four fields
};

const PortRow kPortRows[] = {
    {1, PortRowKind::Code, 1, 10, ShownText::Code(12), 2},
    {2, PortRowKind::Code, 2, 0, ShownText::Code(0), 0},
    {3, PortRowKind::Code, 3, 0, ShownText::Code(0), 0},
    {4, PortRowKind::Address, kAddressFields, 0, ShownText::Empty(), 0},
    {5, PortRowKind::Word, 8, 0, ShownText::Default(5), kEmptyPort},
    {6, PortRowKind::Word, 9, 0, ShownText::Default(6), kEmptyPort},
    {7, PortRowKind::Code, 10, 10, ShownText::Code(10), 0},
    {8, PortRowKind::Number, 11, 0, ShownText::Default(8), kUnsetCode},
    {9, PortRowKind::Number, 12, 0, ShownText::Default(9), kUnsetCode},
    {10, PortRowKind::Code, 13, 20, ShownText::Default(10), 0},
    {11, PortRowKind::Code, 14, 30, ShownText::Default(11), 0},
    {12, PortRowKind::Code, 15, 40, ShownText::Default(12), 0},
    {13, PortRowKind::Code, 16, 50, ShownText::Default(13), 0},
    {14, PortRowKind::Code, 17, 20, ShownText::Default(14), 0},
    {15, PortRowKind::Code, 18, 60, ShownText::Default(15), 0},
    {16, PortRowKind::Code, 19, 70, ShownText::Default(16), 0},
    {17, PortRowKind::Code, 20, 80, ShownText::Default(17), 0},
    {18, PortRowKind::Number, 21, 0, ShownText::Fixed(QStringLiteral("60")), 60},
};

QString PortCriteria829(std::int16_t group)
{
    return "prt_port = " + QString::number(group + kFirstPort);
}

QString TextOf(SheetCall& call, const ShownText& shown)
{
    switch (shown.source) {
    case ShownText::Source::Code: return call.CodeText(shown.id);
    case ShownText::Source::Default: return call.DefaultText(shown.id);
    case ShownText::Source::Fixed: return shown.text;
    default: return {};
    }
}

QString ShownValue(SheetCall& call, const PortRow& row, const db::Recordset& record)
{
    const db::Value value = record.field(row.field);
    switch (row.kind) {
    case PortRowKind::Code:
        return IsUnsetCode(value) ? TextOf(call, row.unset) : call.CodeText(int(value.toLong()) + row.offset);
    case PortRowKind::Address:
        return GetIpAddressText(record, std::int16_t(row.field));
    case PortRowKind::Word:
        return value.isNull() ? TextOf(call, row.unset) : QString::number(SignedToWireWord(std::int16_t(value.toLong())));
    case PortRowKind::Number:
        return IsUnsetCode(value) ? TextOf(call, row.unset) : value.toText();
    }
    return {};
}

void AlignLabelsLeft(grid::GridModel& grid)
{
    grid.Select(1, 0, grid.Rows() - 1, 1);
    grid.setFillStyle(grid::flexFillRepeat);
    grid.setCellAlignment(grid::flexAlignLeftCenter);
}

void FillPortRecord(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    grid.Clear(grid::flexClearScrollable);
    AlignLabelsLeft(grid);
    if (!FindRecord(call.table, PortCriteria829(call.group))) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            grid.setTextMatrix(row, kValueCol, call.DefaultText(row));
        return;
    }
    for (const PortRow& row : kPortRows)
        if (row.row < grid.Rows())
            grid.setTextMatrix(row.row, kValueCol, ShownValue(call, row, call.table));
}

// A typed number n of 0-65535 under the sign rule; one outside fails the save.
std::int16_t StoredWord(const QString& text)
{
    const double n = std::nearbyint(vb::Val(text));   // halves to even
    if (n < -32768 || n > 65535)
        throw vb::Error(vb::Error::Overflow, text + " is no 16-bit number");
    return WireWordToSigned(std::int32_t(n));
}

// An emptied address stores Null, which the fill shows empty again.
void StoreAddress(db::Recordset& record, int firstField, QString text)
{
    if (text.isEmpty()) {
        for (int i = 0; i < 4; ++i)
            record.setField(firstField + i, db::Value());
        return;
    }
    SaveIpAddress(record, std::int16_t(firstField), text);
}

void StoreRow(db::Recordset& record, const PortRow& row, const QString& text)
{
    if (row.kind == PortRowKind::Address) {
        StoreAddress(record, row.field, text);
        return;
    }
    if (text.isEmpty()) {
        record.setField(row.field, row.emptyStores);
        return;
    }
    switch (row.kind) {
    case PortRowKind::Code: record.setField(row.field, int(CodeOfText(text, row.offset))); break;
    case PortRowKind::Word: record.setField(row.field, int(StoredWord(text))); break;
    default: record.setField(row.field, vb::Val(text)); break;
    }
}

void SavePortRecord(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const int port = call.group + kFirstPort;
    UpsertRecord(call.table, PortCriteria829(call.group), {{0, port}}, [&](db::Recordset& record) {
        for (const PortRow& row : kPortRows)
            if (row.row < grid.Rows())
                StoreRow(record, row, TrimmedCell(grid, row.row, kValueCol));
    });
}

const SheetCaseRegistration mmc829(829, FillPortRecord, SavePortRecord);

}  // namespace
