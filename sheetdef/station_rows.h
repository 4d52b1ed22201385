#pragma once
// Shared row and list builders of the sheets, working on gobjSheetHost: the station rows of a
// sheet (FillStationRows, called by fill procedures) and the group selector of the sheets that
// have one (FillGroupCombo, called once per layout by DrawSheet).

#include <QStringList>

#include <cstdint>
#include <vector>

// One page of the MMC 722 sheet: the station the page stands for.
struct TKeyStation {
    std::int16_t PortNo = 0;
    std::uint8_t DeviceType = 0;
    std::uint8_t KeyCount = 255; // 255: the device has no applicable definition
};

// One page of the MMC 723 sheet: the keyset the page stands for.
struct TKeysetInfo {
    std::int16_t Keyset = 0;
    std::uint8_t DeviceType = 0;
    std::uint8_t DefinePort = 0; // the keyset's number of keys
};

// Entry i describes entry i of the group selector. Rebuilt by FillGroupCombo whenever the
// sheet's list gets at least one entry; an empty list leaves them as they were.
extern std::vector<TKeyStation> gaKeyStations;
extern std::vector<TKeysetInfo> gaKeysets;

// Rebuilds the data rows of grdForm as the stations of the MMC's line types in the tenant
// (0 or 1), column 0 the port and column 1 the station number. 425-427 and 4251 take two
// ports a row, 601 and 603 one column per station, 414 adds the lines of table 411. Any
// failure ends it silently; the rows added so far stay.
void FillStationRows(std::int16_t mmc, std::int16_t tenant);

// For a read-ahead to open where nobody waits, so that a station sheet's first open finds the
// lists selected and the lookups parsed, as its later opens do: the texts of the station lists
// of every applicable line type; of the lists the selectors read (each device's stations, the
// stations given a feature of MMC 611 or 612), of the plan's (724) record of every port and of
// the ports of the station device types.
// Empty when the definitions or the plan cannot be read.
QStringList StationListQueries();
QStringList StationLookupQueries();

// The station numbers of a list of StationListQueries in the tenant (0 or 1), as the sheets'
// selectors list them. Throws what reading the list throws.
QStringList StationNumbersOfList(const QString& listQuery, std::int16_t tenant);
// The stations the selectors of MMC 117 and 118 list, in the tenant (0 or 1): those given the
// feature of MMC 611 or 612. Throws what reading them throws.
std::vector<QStringList> FeatureStationLists(std::int16_t tenant);
// The stations the selectors of MMC 105 and 722 list, in the tenant (0 or 1), worked out ahead
// of their opens. Throws what reading them throws.
void ListLineTypeStations(std::int16_t tenant);
// The station a selector of these numbers opens at, as a sheet's fill takes it: the first as the
// selector sorts them, trimmed.
QString OpeningStation(const QStringList& numbers);

// Whether the MMC's sheet has a group list for FillGroupCombo.
bool HasGroupList(std::int16_t mmc);

// Fills cboGroup (and, per MMC, grid rows, grdToll or the key arrays) and shows its first
// entry, or for 709, 7091 and 7092 the entry at index2. Any failure ends it silently; the
// entries added so far stay and none is shown.
void FillGroupCombo(std::int16_t mmc, std::int16_t index1, std::int16_t index2);
