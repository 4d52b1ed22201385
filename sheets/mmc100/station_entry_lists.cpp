// MMC 105, 117 and 118: the numbered entries of one station, chosen in the group selector
// (speed-dial entries, text messages, conference groups). Grid row r holds entry
// r - FixedRows; the save replaces the station's records of the shown entries with one record
// per row. Entries beyond the shown rows stay, and a replaced record keeps the fields no cell
// writes (the reserved byte the system sends with a message or group). The station's number
// must belong to a port: an unknown number is never stored as a key.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <stdexcept>

namespace {

struct EntryList {
    int entryPosition = 1;   // the field of the entry's key beside port_no
    int shownBase = 0;       // column 0 shows the entry number plus this
    int countPosition = -1;  // a field holding the number of entries, or -1
    FieldColumns columns;
};

// MMC 105: ten entries per block that table 606 allots to the station.
const EntryList kSpeedDial = {
    .entryPosition = 2,
    .countPosition = 1,
    .columns = {
        {.column = 1, .field = 3, .kind = CellKind::Text},
        {.column = 2, .field = 4, .kind = CellKind::KnownStation},
        {.column = 3, .field = 5, .kind = CellKind::Text},
    },
};

// MMC 117: messages numbered from 1 on the sheet, from 0 in the table.
const EntryList kTextMessages = {
    .entryPosition = 1,
    .shownBase = 1,
    .columns = {{.column = 1, .field = 3, .kind = CellKind::Text}},
};

// MMC 118: a name, then four members, each a station number and the digits dialled for a
// member that is not a station.
EntryList ConferenceGroups()
{
    EntryList list{.entryPosition = 1, .columns = {{.column = 1, .field = 3, .kind = CellKind::Text}}};
    for (int column = 2; column <= 9; ++column) {
        const bool member = column % 2 == 0;
        list.columns.push_back({.column = column, .field = column + 2,
                                .kind = member ? CellKind::Station : CellKind::MemberText});
    }
    return list;
}

const EntryList& ListOf(std::int16_t mmc)
{
    static const EntryList conferenceGroups = ConferenceGroups();
    switch (mmc) {
    case 105: return kSpeedDial;
    case 117: return kTextMessages;
    default: return conferenceGroups;
    }
}

constexpr int kEntriesPerBlock = 10;
constexpr int kMostBlocks = 25;   // the system holds 250 speed-dial entries

std::unique_ptr<db::Recordset> OpenStationRecords(std::int16_t mmc, std::int16_t port)
{
    gsSql = "SELECT * FROM " + QString::number(mmc) + " WHERE " + PortCriteria(port);
    return gdbWork->openRecordset(gsSql);
}

// Entry rows of MMC 105: FixedRows + ten per block of the station's record in table 606; none
// for a station without a record or blocks. A count the system cannot hold fails the fill.
int SpeedDialRows(const grid::GridModel& grid, std::int16_t port)
{
    gsSql = QStringLiteral("SELECT * FROM 606");
    const auto blocks = gdbWork->openRecordset(gsSql);
    if (port == kEmptyPort || !FindRecord(*blocks, PortCriteria(port)))
        return grid.FixedRows();
    const db::Value count = blocks->field(1);
    if (IsEmptyPort(count))
        return grid.FixedRows();
    const double value = count.toDouble();
    if (value < 0 || value > kMostBlocks)
        throw std::out_of_range("speed-dial blocks out of range: " + count.toText().toStdString());
    return grid.FixedRows() + kEntriesPerBlock * int(value);
}

void FillEntryList(SheetCall& call)
{
    const EntryList& list = ListOf(call.mmc);
    const std::int16_t port = PortOfStation(call.GroupEntry(), call.tenant);
    grid::GridModel& grid = call.grid;
    if (call.mmc == 105)
        grid.setRows(SpeedDialRows(grid, port));
    const auto records = OpenStationRecords(call.mmc, port);
    const RecordFinder entries(*records, {list.entryPosition});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const int entry = row - grid.FixedRows();
        grid.setTextMatrix(row, 0, QString::number(entry + list.shownBase));
        ShowColumns(call, row, entries.Find({double(entry)}), list.columns);
    }
}

// "DELETE * FROM 105 WHERE port_no = 10 and spd_no >= 0 and spd_no < 30"
QString DeleteShownEntries(const SheetCall& call, const db::Recordset& records, const EntryList& list,
                           std::int16_t port, int entries)
{
    const QString entry = records.fieldName(list.entryPosition);
    return "DELETE * FROM " + QString::number(call.mmc) + " WHERE " + PortCriteria(port) + " and " + entry +
           " >= 0 and " + entry + " < " + QString::number(entries);
}

void SaveEntryList(SheetCall& call)
{
    const EntryList& list = ListOf(call.mmc);
    const std::int16_t port = PortOfKnownStation(call.GroupEntry(), call.tenant);
    const auto records = OpenStationRecords(call.mmc, port);
    const RecordFinder replaced(*records, {list.entryPosition});
    grid::GridModel& grid = call.grid;
    const int entries = grid.Rows() - grid.FixedRows();
    gdbWork->execute(DeleteShownEntries(call, *records, list, port, entries));
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const int entry = row - grid.FixedRows();
        AppendRecordFrom(*records, replaced.Find({double(entry)}), [&](db::Recordset& record) {
            record.setField(0, port);
            record.setField(list.entryPosition, entry);
            if (list.countPosition >= 0)
                record.setField(list.countPosition, entries);
            StoreColumns(call, row, record, list.columns);
        });
    }
}

const SheetCaseRegistration mmc105(105, FillEntryList, SaveEntryList);
const SheetCaseRegistration mmc117(117, FillEntryList, SaveEntryList);
const SheetCaseRegistration mmc118(118, FillEntryList, SaveEntryList);

}  // namespace
