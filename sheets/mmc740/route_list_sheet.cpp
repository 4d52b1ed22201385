// MMC 763: each tenant's routes. A route matches dialled digits (column 1), has a name, a caller
// (a station of the tenant, or "ALL") and a destination (a number, or "LCR"); stations are
// stored as their ports. The save closes up the rows without digits and keeps the last row,
// the route of calls that no entry matches, as entry 199.

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/mmc740/replaced_records.h"

#include <algorithm>

namespace {

constexpr int kEntryField = 0;
constexpr int kTenantField = 1;
constexpr int kDigitsField = 3;
constexpr int kNameField = 4;
constexpr int kCallerField = 5;
constexpr int kDestinationField = 6;

constexpr int kDigitsCol = 1;
constexpr int kNameCol = 2;
constexpr int kCallerCol = 3;
constexpr int kDestinationCol = 4;

constexpr int kNoMatchEntry = 199;
const QString kAllCallers = QStringLiteral("ALL");
const QString kLeastCostRoute = QStringLiteral("LCR");
// The labels of the last two rows: their numbers, as every row shows, then the sheet's texts.
constexpr std::int16_t kTextFailRoute = 320;
constexpr std::int16_t kTextNoMatchRoute = 321;

QString LastRowLabel(const SheetCall& call, int number, std::int16_t textId)
{
    return QString::number(number) + QLatin1Char('(') + SheetText(call.mmc, textId) + QLatin1Char(')');
}

QString TenantQuery(std::int16_t tenant)
{
    return "SELECT * FROM 763 WHERE " + TenantCriteria(tenant);
}

void ShowRoute(SheetCall& call, const PortStations& stations, int row, const RecordValues& route)
{
    grid::GridModel& grid = call.grid;
    const QString digits = TrimmedText(FieldOf(route, kDigitsField));
    if (!digits.isEmpty())
        grid.setTextMatrix(row, kDigitsCol, digits);
    const QString name = TrimmedText(FieldOf(route, kNameField));
    if (!name.isEmpty())
        grid.setTextMatrix(row, kNameCol, name);
    const db::Value& caller = FieldOf(route, kCallerField);
    if (!IsEmptyPort(caller))
        grid.setTextMatrix(row, kCallerCol, stations.Of(caller));
    const db::Value& destination = FieldOf(route, kDestinationField);
    if (!IsEmptyPort(destination))
        grid.setTextMatrix(row, kDestinationCol, stations.Of(destination));
}

void FillRoutes(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const ReplacedRecords routes(TenantQuery(call.tenant), kEntryField);
    const PortStations stations(call.tenant);
    const int rows = grid.Rows();
    for (int row = grid.FixedRows(); row < rows; ++row) {
        grid.setTextMatrix(row, 0, QString::number(row));
        grid.setTextMatrix(row, kDigitsCol, QString());
        grid.setTextMatrix(row, kNameCol, QString());
        grid.setTextMatrix(row, kCallerCol, kAllCallers);
        grid.setTextMatrix(row, kDestinationCol, kLeastCostRoute);
        if (const RecordValues* route = routes.Of(row - grid.FixedRows()))
            ShowRoute(call, stations, row, *route);
    }
    if (rows - 2 >= grid.FixedRows())
        grid.setTextMatrix(rows - 2, 0, LastRowLabel(call, rows - 2, kTextFailRoute));
    if (rows - 1 >= grid.FixedRows())
        grid.setTextMatrix(rows - 1, 0, LastRowLabel(call, rows - 1, kTextNoMatchRoute));
}

// The port of a station cell; the word of the cell's default, an empty cell and a number the
// tenant does not have store no port. The text shown for port 2000 stores that port.
std::int16_t PortOfCell(const SheetCall& call, int row, int col, const QString& none)
{
    const QString text = TrimmedCell(call.grid, row, col);
    return text == none ? kEmptyPort : PortOfShownStation(text, call.tenant);
}

// The entries the rows show, 199 among them: entries beyond stay.
QString ShownEntries(const grid::GridModel& grid)
{
    const int shown = std::max(grid.Rows() - grid.FixedRows(), kNoMatchEntry + 1);
    return "entry_no >= 0 and entry_no < " + QString::number(shown);
}

// Fields 2 and 7 on, which no cell writes, stay as the entry the row was filled from held them.
void SaveRoutes(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const ReplacedRecords replaced(TenantQuery(call.tenant), kEntryField);
    const KeyOfRecords tenant{QStringLiteral("tenant_no"), kTenantField, call.tenant};
    DeleteByKeyAndAppend(call.table, call.mmc, tenant, [&](RecordAppender& records) {
        int entry = 0;
        const int rows = grid.Rows();
        for (int row = grid.FixedRows(); row < rows; ++row) {
            const RecordValues* filledFrom = replaced.Of(row - grid.FixedRows());
            if (row == rows - 1) {
                AppendReplacing(records, filledFrom, [&](db::Recordset& record) {
                    record.setField(kEntryField, kNoMatchEntry);
                    record.setField(kDigitsField, QString());
                    record.setField(kNameField, QString());
                    record.setField(kCallerField, kEmptyPort);
                    record.setField(kDestinationField, PortOfCell(call, row, kDestinationCol, kLeastCostRoute));
                });
                continue;
            }
            const QString digits = TrimmedCell(grid, row, kDigitsCol);
            if (digits.isEmpty())
                continue;
            AppendReplacing(records, filledFrom, [&](db::Recordset& record) {
                record.setField(kEntryField, entry);
                record.setField(kDigitsField, digits);
                record.setField(kNameField, TrimmedCell(grid, row, kNameCol));
                record.setField(kCallerField, PortOfCell(call, row, kCallerCol, kAllCallers));
                record.setField(kDestinationField, PortOfCell(call, row, kDestinationCol, kLeastCostRoute));
            });
            ++entry;
        }
    }, {}, ShownEntries(grid));
}

const SheetCaseRegistration mmc763(763, FillRoutes, SaveRoutes);

}  // namespace
