// MMC 848 and 849, the lists of the WLAN option group.
// 848: a fixed list of entries, one per row of the layout, in the records of item 0 of table
// 848: the offset of the entry's port from the first IP port (255: no port), shown with the
// port's station number, and an address. The save rewrites the item-0 list; the spare byte the
// message carries keeps what the entry of the same index held.
// 849: the WLAN switch and the profile of each station of the tenant, one record per port in
// table 849; the record of port 0 is the system's switch, shown in the group selector.

#include "grid/grid_model.h"
#include "shellstate/shell_globals.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_host.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/mmc830/item_rows.h"
#include "sheets/mmc840/port_records.h"

namespace {

// MMC 848.
constexpr std::int16_t kEntryList = 848;
constexpr int kIndexField = 1;
constexpr int kOffsetField = 2;
constexpr int kSpareField = 3;
constexpr int kOffsetCol = 1;
constexpr int kEntryStationCol = 2;
constexpr int kAddressCol = 3;
constexpr int kNoPortCode = 0;
const ItemRow kEntryAddress = {kAddressCol, ItemKind::Ip, 4, {.emptyIsNull = true}};

// Row r holds the entry of index r - 1.
int IndexOfRow(int row)
{
    return row - 1;
}

void FillEntries(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const QString noPort = call.CodeText(kNoPortCode);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row));
        grid.setTextMatrix(row, kOffsetCol, QString::number(kUnsetCode));
        grid.setTextMatrix(row, kEntryStationCol, noPort);
        grid.setTextMatrix(row, kAddressCol, QString());
        if (!FindRecord(call.table, "item = 0 and index = " + QString::number(IndexOfRow(row))))
            continue;
        const db::Value offset = call.table.field(kOffsetField);
        if (!IsUnsetCode(offset)) {
            grid.setTextMatrix(row, kOffsetCol, QString::number(offset.toLong()));
            grid.setTextMatrix(row, kEntryStationCol,
                               GetStationNumberOfPort(std::int16_t(gnPortBase844 + offset.toLong()), call.tenant));
        }
        grid.setTextMatrix(row, kAddressCol, ItemText(call, call.table, kEntryAddress, QString()));
    }
}

void SaveEntries(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    gsSql = QStringLiteral("SELECT * FROM 848 WHERE item = 0");
    const auto listed = gdbWork->openRecordset(gsSql);
    const RecordFinder held(*listed, {kIndexField});
    const KeyOfRecords item{QStringLiteral("item"), 0, 0};
    DeleteByKeyAndAppend(call.table, kEntryList, item, [&](RecordAppender& entries) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const int index = IndexOfRow(row);
            entries.Append([&](db::Recordset& record) {
                record.setField(kIndexField, index);
                record.setField(kOffsetField, CellNumber(grid, row, kOffsetCol));
                if (const RecordValues* before = held.Find({double(index)}))
                    record.setField(kSpareField, FieldOf(*before, kSpareField));
                StoreItem(record, kEntryAddress, TrimmedCell(grid, row, kAddressCol));
            });
        }
    });
}

// MMC 849.
constexpr int kPortField = 0;
constexpr int kProfileField = 1;
constexpr int kSwitchField = 2;
constexpr int kSwitchCol = 2;
constexpr int kProfileCol = 3;
constexpr int kFirstProfileCode = 0;
constexpr int kOffCode = 10;
constexpr int kOnCode = 11;
constexpr std::int16_t kSystemPort = 0;

// Null, 0 and 255 are off.
int SwitchCode(const db::Value& value)
{
    return IsUnsetCode(value) || value.toLong() == 0 ? kOffCode : kOnCode;
}

int StoredSwitch(const QString& text)
{
    return text.isEmpty() ? 0 : CodeOfText(text, kOffCode);
}

int ShownSwitch(PortRecords& records, const db::Recordset& table, std::int16_t port)
{
    return records.MoveTo(port) ? SwitchCode(table.field(kSwitchField)) : kOffCode;
}

// The profile column always starts at the first profile: the sheet shows no stored profile.
void FillSwitches(SheetCall& call)
{
    FillStationRows(call.mmc, call.tenant);
    PortRecords records(call.table);
    grid::GridModel& grid = call.grid;
    const QString firstProfile = call.CodeText(kFirstProfileCode);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, kProfileCol, firstProfile);
        grid.setTextMatrix(row, kSwitchCol, call.CodeText(ShownSwitch(records, call.table, PortOfRow(grid, row))));
    }
    call.groupList.setText(call.CodeText(ShownSwitch(records, call.table, kSystemPort)));
}

void SaveSwitches(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const std::int16_t port = PortOfRow(grid, row);
        UpsertRecord(call.table, PortCriteria(port), {{kPortField, port}}, [&](db::Recordset& record) {
            record.setField(kSwitchField, StoredSwitch(TrimmedCell(grid, row, kSwitchCol)));
            const QString profile = TrimmedCell(grid, row, kProfileCol);
            record.setField(kProfileField, profile.isEmpty() ? 0 : CodeOfText(profile, 0));
        });
    }
    UpsertRecord(call.table, PortCriteria(kSystemPort), {{kPortField, kSystemPort}}, [&](db::Recordset& record) {
        record.setField(kSwitchField, StoredSwitch(call.groupList.Text().trimmed()));
    });
}

const SheetCaseRegistration mmc848(848, FillEntries, SaveEntries);
const SheetCaseRegistration mmc849(849, FillSwitches, SaveSwitches);

}  // namespace
