#pragma once
// The value conventions shared by the fills and saves: the empty and unset values of stored
// fields, coded cells (code lists with a per-column offset), station numbers and ports, and
// reading the grid's cells. The code lists are those FillSheet and SaveSheet keep open.

#include "db/db.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace grid {
class GridModel;
}

// Stored values that mean nothing set.
constexpr std::int16_t kEmptyPort = -32768;  // no port, no station, no number (16-bit fields)
constexpr int kUnsetCode = 255;              // a code or small number never chosen (byte fields)

// Null or 255.
bool IsUnsetCode(const db::Value& value);
// Null or -32768.
bool IsEmptyPort(const db::Value& value);
// The trimmed text; the empty text for Null.
QString TrimmedText(const db::Value& value);

// Save side (grsSaveItemSelect): the code of a text less the column's offset. A text that is
// not in the list gives 255 before the offset is taken.
std::int16_t CodeOfText(const QString& text, int offset);
// The code of a text; -32768 for a text that is not in the list.
std::int16_t CodeOfTextOrEmpty(const QString& text);
// The text of a code in the save side's list.
QString SavedCodeText(int code);
// The default text of an id in the save side's list (grsSaveItemDefault), trimmed.
QString SavedDefaultText(int id);

// The tenant's station number of a stored port; the empty text for an empty port or a port
// without a station number.
QString StationOfPort(const db::Value& port, std::int16_t tenant);
// StationOfPort for the many ports of one fill: the dial number plan is read once, when the
// first port asks for it (many sheets open without a station destination).
class PortStations {
public:
    explicit PortStations(std::int16_t tenant);
    QString Of(const db::Value& port) const;

private:
    const std::map<std::int16_t, QString>& plan() const;

    std::int16_t tenant_;
    mutable std::optional<std::map<std::int16_t, QString>> stations_;
};

// The port that carries the station number for the tenant; kEmptyPort for an empty text or a
// number no port carries.
std::int16_t PortOfStation(const QString& station, std::int16_t tenant);
// As PortOfStation, but the text of port 2000 (text 10001), which a station cell shows for that
// port, gives port 2000 back: the sheets of MMC 300-739 keep it.
std::int16_t PortOfShownStation(const QString& station, std::int16_t tenant);
// As PortOfStation, but a station number that no port carries is a failure: such a text must
// never be stored as a port.
std::int16_t PortOfKnownStation(const QString& station, std::int16_t tenant);

// Cells: the trimmed text and the number it begins with (0 when none).
QString TrimmedCell(const grid::GridModel& grid, int row, int col);
double CellNumber(const grid::GridModel& grid, int row, int col);
// The port of a station row: the number in column 0 as a 16-bit value.
std::int16_t PortOfRow(const grid::GridModel& grid, int row);
