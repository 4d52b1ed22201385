#pragma once
// Text, code and station lookups over the definitions and configuration databases.
//
// Lookups report a miss by a fixed value and never show a message.

#include "db/db.h"
#include "shellstate/text_lookup.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

// Not-found values of the lookups.
constexpr std::int16_t kNoPort = -32768;      // also "no code" of a 16-bit field
constexpr std::uint8_t kNoByteCode = 255;

// The special destination port and the texts that stand for it and for "no card".
constexpr std::int16_t kSpecialDestinationPort = 2000;
constexpr std::int16_t kTextSpecialDestination = 10001;
constexpr std::int16_t kTextNoCard = 10000;
// The entry of a selector that stands for all of its entries.
constexpr std::int16_t kTextAllEntries = 8612;

// Whether a definition row with these (trimmed) masks applies to gnCountry, gnSystemId and
// gnDbVersion.
bool IsApplicable(const QString& country, const QString& system, const QString& version);

// Whether the current row applies, by its trimmed `country`, `System` and `Version` fields.
// A Null mask raises.
bool RowApplies(const db::Recordset& rows);

// FindFirst, then FindNext with the same criteria, until a row applies. Leaves that row
// current and returns true; false when the matches run out. Later matches are never read.
bool FindFirstApplicable(db::Recordset& rows, const QString& criteria);

// Positions of the current language's text in the item tables (item_select, item_default,
// mmc_text) and in TREE_TEXT, and its column name in item_select. Languages without a column
// of their own read English.
int ItemTextPosition();
QString ItemTextColumn();
int TreeTextPosition();

// The name of the device_define row a recordset stands on, in the current language: its column
// of that language, the English name where the language has none.
QString DeviceName(const db::Recordset& device);
// The same for the name of an item_info row.
QString ItemName(const db::Recordset& item);

// The MMC's own text (mmc_text) of this text id in the current language; empty when there is
// none.
QString SheetText(std::int16_t mmc, std::int16_t textId);

// The trimmed text of the first applicable row with this text_id in an open item-table
// recordset; empty when there is none. The recordset stays open, its current row wherever
// the search stopped.
QString GetItemText(db::Recordset& rows, std::int16_t textId);

// The text_id of the first applicable item_select row whose text in the current language is
// `text`; kNoByteCode when `wide` is 0, kNoPort otherwise when there is none.
std::int16_t GetItemIdByText(db::Recordset& rows, const QString& text, std::uint8_t wide);

// The MMC number and title of the first applicable TREE_TEXT row of the message id; 0 and the
// empty text when there is none.
void GetTreeText(std::int16_t msgId, std::int16_t& mmcNo, QString& title);
// The titles of the message ids, each as GetTreeText gives it, from one reading of TREE_TEXT:
// a search per id took longer than the table.
QStringList TreeTitles(const std::vector<std::int16_t>& msgIds);

// Station numbers of the dial number plan (table 724 of gdbWork). Tenant index 0 and 1 are
// tenants 1 and 2; 2 means either (tenant 1 first).
QString GetStationNumberOfPort(std::int16_t port, std::int16_t tenant);
// The plan's record of the port, as GetStationNumberOfPort reads it.
QString PortPlanQuery(std::int16_t port);
// The station numbers of the ports from one reading of the plan, each as GetStationNumberOfPort
// finds it: the lists of hundreds of ports opened the plan once a port.
class PlanStations {
public:
    PlanStations(std::int16_t tenant, const std::vector<std::int16_t>& ports);
    QString OfPort(std::int16_t port) const;

private:
    QHash<std::int16_t, bool> wanted_;   // true once its first record is read
    QHash<std::int16_t, QString> stations_;
};
std::int16_t GetPortOfStationNumber(const QString& station, std::int16_t tenant);

// The text that selects the plan's (724) ports of the station device types (the applicable
// LineType row of "mmc 1021"); nullopt when no row applies. Failures raise.
std::optional<QString> LineTypeStationsQuery();
// Whether the station number is, in tenant 0 or 1, the number of a port whose device is one of
// the station device types (the applicable LineType row of "mmc 1021"). Failures raise.
bool IsNumberOfLineTypes(std::int16_t tenant, const QString& station);
// The trimmed station numbers, of tenant 0 or 1, of all those ports: one read for a sheet that
// asks for every row. Failures raise.
std::set<QString> NumbersOfLineTypes(std::int16_t tenant);
