/*
 * Translates between stored field values and the texts of grid cells, in both directions. Codes go
 * through the global save-side lists, which must be open before a function here needs them. Ports
 * and station numbers go through the lookups of the dial number plan, and PortStations keeps that
 * plan in memory for as long as the object lives. Cells are read trimmed, and numbers are taken
 * from the trimmed text.
 */
#include "sheets/common/cell_values.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <stdexcept>

namespace {

db::Recordset& OpenList(const std::unique_ptr<db::Recordset>& list, const char* name)
{
    // Names the list that was not opened, where going on would dereference a null pointer.
    if (!list)
        throw std::logic_error(std::string(name) + " is not open");
    return *list;
}

}  // namespace

bool IsUnsetCode(const db::Value& value)
{
    // Only a number can match 255; a text value "255" counts as set.
    return value.isNull() || (value.isNumber() && value.toDouble() == kUnsetCode);
}

bool IsEmptyPort(const db::Value& value)
{
    return value.isNull() || (value.isNumber() && value.toDouble() == kEmptyPort);
}

QString TrimmedText(const db::Value& value)
{
    return value.isNull() ? QString() : vb::Trim(value.toText());
}

std::int16_t CodeOfText(const QString& text, int offset)
{
    // With offset 10, a text of id 13 gives 3, and a text the list lacks gives 255 - 10 = 245.
    return std::int16_t(GetItemIdByText(OpenList(grsSaveItemSelect, "grsSaveItemSelect"), text, 0) - offset);
}

std::int16_t CodeOfTextOrEmpty(const QString& text)
{
    return GetItemIdByText(OpenList(grsSaveItemSelect, "grsSaveItemSelect"), text, 1);
}

QString SavedCodeText(int code)
{
    return GetItemText(OpenList(grsSaveItemSelect, "grsSaveItemSelect"), std::int16_t(code));
}

QString SavedDefaultText(int id)
{
    return GetItemText(OpenList(grsSaveItemDefault, "grsSaveItemDefault"), std::int16_t(id));
}

QString StationOfPort(const db::Value& port, std::int16_t tenant)
{
    if (IsEmptyPort(port))
        return {};
    return GetStationNumberOfPort(vb::CInt(port.toDouble()), tenant);
}

PortStations::PortStations(std::int16_t tenant) : tenant_(tenant)
{
}

const std::map<std::int16_t, QString>& PortStations::plan() const
{
    if (stations_)
        return *stations_;
    // Filled aside and kept only when complete: if reading throws, stations_ stays empty and the
    // next call reads the plan again.
    std::map<std::int16_t, QString> stations;
    gsSql = QStringLiteral("SELECT * FROM 724");
    const auto plan = gdbWork->openRecordset(gsSql);
    for (; !plan->eof(); plan->moveNext()) {
        const db::Value port = plan->field(0);
        if (port.isNull())
            continue;
        // The third tenant's number is the first tenant's, or else the second's.
        QString station = TrimmedText(plan->field(tenant_ == 2 ? 2 : tenant_ + 2));
        if (tenant_ == 2 && station.isEmpty())
            station = TrimmedText(plan->field(3));
        // When a port occurs twice, emplace keeps the first record's station.
        stations.emplace(vb::CInt(port.toDouble()), station);
    }
    return stations_.emplace(std::move(stations));
}

QString PortStations::Of(const db::Value& port) const
{
    if (IsEmptyPort(port))
        return {};
    const std::int16_t number = vb::CInt(port.toDouble());
    // This port is not looked up in the stored plan but goes the way of StationOfPort, so both
    // show the same text for it.
    if (number == kSpecialDestinationPort)
        return StationOfPort(port, tenant_);
    const auto found = plan().find(number);
    return found == plan().end() ? QString() : found->second;
}

std::int16_t PortOfStation(const QString& station, std::int16_t tenant)
{
    return station.isEmpty() ? kEmptyPort : GetPortOfStationNumber(station, tenant);
}

std::int16_t PortOfShownStation(const QString& station, std::int16_t tenant)
{
    // The test for an empty text comes first, so that an empty cell can never become the special
    // port, even if the title text were empty.
    if (!station.isEmpty() && station == LoadTitleString(kTextSpecialDestination))
        return kSpecialDestinationPort;
    return PortOfStation(station, tenant);
}

std::int16_t PortOfKnownStation(const QString& station, std::int16_t tenant)
{
    const std::int16_t port = PortOfStation(station, tenant);
    // An empty text ends here too, since PortOfStation gives kEmptyPort for it; a caller that
    // allows empty cells must test for them beforehand.
    if (port == kEmptyPort)
        throw db::Error(db::kErrNoCurrentRecord, "no port carries station number " + station);
    return port;
}

QString TrimmedCell(const grid::GridModel& grid, int row, int col)
{
    return vb::Trim(grid.TextMatrix(row, col));
}

double CellNumber(const grid::GridModel& grid, int row, int col)
{
    // Val reads the leading number, so "12A" gives 12.
    return vb::Val(TrimmedCell(grid, row, col));
}

std::int16_t PortOfRow(const grid::GridModel& grid, int row)
{
    return vb::CInt(CellNumber(grid, row, 0));
}
