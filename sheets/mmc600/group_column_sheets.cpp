// MMC 601, 603, 604 and 605: one grid column per list of members. 601 and 603 are the
// groups whose ports the tenant numbers (row 0 the group's port, row 1 its station number),
// 604 and 605 the zones of the drawn columns. 601 keeps the group's settings in rows 2-12,
// 603 a code in row 2; the members stand from row 30 (605: from row 2). The save closes the
// members up; a group has 48 places (32 shown), 603 and 604 have 99, 605 eight.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/member_block.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int kTitleMember = 8004;
constexpr int kFirstMemberRow = 30;
constexpr int kLastSpareRow = 29;

// What a column stands for: its record's second key.
struct ColumnKey {
    QString name;                         // grp_no, group_no, zone_no
    std::function<int(const SheetCall&, int col)> of;
};

// One setting of a 601 or 603 column: its row, shown and stored by its cell (column ignored),
// read and written only from a configuration version on.
struct SettingRow {
    int row = 0;
    FieldColumn cell;
    int fromVersion = 0;
};

struct ColumnSheet {
    ColumnKey key;
    std::vector<SettingRow> settings;
    MemberBlock members;
    std::function<QString(int row)> label;   // column 0 of a member row
    int firstHiddenRow = 0;                  // up to row 29; 0: none hidden
};

int GroupOfColumn(const SheetCall& call, int col, std::int16_t base)
{
    return int(vb::Val(TrimmedCell(call.grid, 0, col))) - base;
}

QString MemberTitle(int row)
{
    return LoadTitleString(kTitleMember) + QString::number(row - kFirstMemberRow + 1);
}

FieldColumn Cell(int field, CellKind kind, int offset, ShownText unset, db::Value emptyStores)
{
    return {.field = field, .kind = kind, .offset = offset, .unset = std::move(unset),
            .emptyStores = std::move(emptyStores)};
}

// 601's row 12: a number, or 9998 shown as "F-STN".
constexpr int kFStnRow = 12;
constexpr int kFStnField = 61;
constexpr int kFStnValue = 9998;
constexpr int kFStnVersion = 109;
const QString kFStn = QStringLiteral("F-STN");

int FirstHiddenRowOf601()
{
    if (gnDbVersion < 107)
        return 11;
    return gnDbVersion < kFStnVersion ? 12 : 13;
}

ColumnSheet Sheet601()
{
    return {
        .key = {QStringLiteral("grp_no"), [](const SheetCall& call, int col) {
                    return GroupOfColumn(call, col, gnGroupPortBase601);
                }},
        .settings = {
            {2, Cell(55, CellKind::Text, 0, ShownText::Empty(), QStringLiteral(""))},
            {3, Cell(2, CellKind::Code, 0, ShownText::Code(0), 0)},
            {4, Cell(3, CellKind::Code, 10, ShownText::Code(10), 0)},
            {5, Cell(4, CellKind::Number, 0, ShownText::Fixed("0"), 0)},
            {6, Cell(5, CellKind::Number, 0, ShownText::Fixed("35"), 0)},
            {7, Cell(6, CellKind::StationOrDigits, 0, ShownText::Empty(), kEmptyPort)},
            {8, Cell(56, CellKind::Number, 0, ShownText::Fixed("0"), 0)},
            {9, Cell(57, CellKind::Code, 20, ShownText::Code(20), 0)},
            {10, Cell(58, CellKind::Code, 20, ShownText::Code(20), 0)},
            {11, Cell(59, CellKind::Code, 20, ShownText::Code(20), 0), 107},
        },
        .members = {kFirstMemberRow, 7, 54},
        .label = MemberTitle,
        .firstHiddenRow = FirstHiddenRowOf601(),
    };
}

ColumnSheet Sheet603()
{
    return {
        .key = {QStringLiteral("group_no"), [](const SheetCall& call, int col) {
                    return GroupOfColumn(call, col, gnGroupPortBase603);
                }},
        .settings = {{2, Cell(101, CellKind::Code, 0, ShownText::Code(0), 0)}},
        .members = {kFirstMemberRow, 2, 100},
        .label = MemberTitle,
        .firstHiddenRow = 3,
    };
}

ColumnSheet Sheet604()
{
    return {
        .key = {QStringLiteral("zone_no"), [](const SheetCall&, int col) { return col - 1; }},
        .members = {kFirstMemberRow, 2, 100},
        .label = [](int row) { return QString::number(row - kFirstMemberRow + 1); },
        .firstHiddenRow = 2,
    };
}

// 605's two fixed rows make row r the member of field r.
constexpr int kFirstRow605 = 2;

ColumnSheet Sheet605()
{
    return {
        .key = {QStringLiteral("zone_no"), [](const SheetCall&, int col) { return col + 4; }},
        .members = {kFirstRow605, kFirstRow605, 9},
        .label = [](int row) { return QString::number(row - 1); },
    };
}

ColumnSheet SheetOf(std::int16_t mmc)
{
    switch (mmc) {
    case 601: return Sheet601();
    case 603: return Sheet603();
    case 604: return Sheet604();
    default: return Sheet605();
    }
}

bool InVersion(const SettingRow& setting)
{
    return gnDbVersion >= setting.fromVersion;
}

QString FStnText(const RecordValues& record)
{
    const db::Value& value = FieldOf(record, kFStnField);
    if (IsEmptyPort(value))
        return {};
    return vb::CInt(value.toDouble()) == kFStnValue ? kFStn : QString::number(value.toDouble());
}

// The cells of the settings: the defaults of a missing record, else the fields.
void ShowSettings(SheetCall& call, const ColumnSheet& sheet, const RecordValues* record, int col)
{
    for (const SettingRow& setting : sheet.settings) {
        FieldColumn cell = setting.cell;
        cell.column = col;
        ShowColumns(call, setting.row, InVersion(setting) ? record : nullptr, {cell});
    }
    if (call.mmc == 601 && record && gnDbVersion >= kFStnVersion)
        call.grid.setTextMatrix(kFStnRow, col, FStnText(*record));
}

// 601's defaults leave the rows below the settings empty, 603's every row below row 2, 604 and
// 605 every data row: the member block's rows are written by ShowMembers.
void ClearSpareRows(SheetCall& call, const ColumnSheet& sheet, int col)
{
    int row = call.grid.FixedRows();
    for (const SettingRow& setting : sheet.settings)
        row = std::max(row, setting.row + 1);
    for (; row < sheet.members.firstRow; ++row)
        call.grid.setTextMatrix(row, col, QString());
}

void LabelAndHide(SheetCall& call, const ColumnSheet& sheet)
{
    grid::GridModel& grid = call.grid;
    for (int row = sheet.members.firstRow; row < grid.Rows(); ++row)
        grid.setTextMatrix(row, 0, sheet.label(row));
    if (!sheet.firstHiddenRow)
        return;
    grid.setRowHeightMin(0);
    for (int row = sheet.firstHiddenRow; row <= kLastSpareRow; ++row)
        grid.setRowHeight(row, 0);
}

void FillColumnSheet(SheetCall& call)
{
    if (call.mmc == 601 || call.mmc == 603) {
        FillStationRows(call.mmc, call.tenant);
        if (call.grid.Cols() == call.grid.FixedCols())
            return;   // no group of the tenant: an empty sheet
    }
    const ColumnSheet sheet = SheetOf(call.mmc);
    const RecordFinder records(call.table, {0, 1});
    const PortStations stations(call.tenant);
    for (int col = call.grid.FixedCols(); col < call.grid.Cols(); ++col) {
        const RecordValues* record = records.Find({double(call.tenant), double(sheet.key.of(call, col))});
        ClearSpareRows(call, sheet, col);
        ShowSettings(call, sheet, record, col);
        ShowMembers(call, stations, sheet.members, record, col);
    }
    LabelAndHide(call, sheet);
}

void StoreFStn(SheetCall& call, db::Recordset& record, int col)
{
    if (gnDbVersion < kFStnVersion)
        return;
    const QString text = TrimmedCell(call.grid, kFStnRow, col);
    if (text.isEmpty())
        record.setField(kFStnField, kEmptyPort);
    else
        record.setField(kFStnField, text == kFStn ? kFStnValue : vb::Val(text));
}

void SaveColumnSheet(SheetCall& call)
{
    const ColumnSheet sheet = SheetOf(call.mmc);
    for (int col = call.grid.FixedCols(); col < call.grid.Cols(); ++col) {
        const int key = sheet.key.of(call, col);
        const QString criteria = TenantCriteria(call.tenant) + " and " + sheet.key.name + " = " + QString::number(key);
        UpsertRecord(call.table, criteria, {{0, call.tenant}, {1, key}}, [&](db::Recordset& record) {
            for (const SettingRow& setting : sheet.settings) {
                if (!InVersion(setting))
                    continue;
                FieldColumn cell = setting.cell;
                cell.column = col;
                StoreColumns(call, setting.row, record, {cell});
            }
            if (call.mmc == 601)
                StoreFStn(call, record, col);
            StoreMembers(call, sheet.members, record, col);
        });
    }
}

const SheetCaseRegistration mmc601(601, FillColumnSheet, SaveColumnSheet);
const SheetCaseRegistration mmc603(603, FillColumnSheet, SaveColumnSheet);
const SheetCaseRegistration mmc604(604, FillColumnSheet, SaveColumnSheet);
const SheetCaseRegistration mmc605(605, FillColumnSheet, SaveColumnSheet);

}  // namespace
