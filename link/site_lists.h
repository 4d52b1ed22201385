#pragma once
// The remote sites kept in the link database (table comm_info): modem sites with the phone
// number the modem dials, LAN sites with the system's IP address. Also the two address forms
// the link setup dialog accepts: the free dotted text of the site grid and the masked entry of
// the input grid.
//
// Names and numbers reach criteria and SQL only through db::quote. Failures of the database
// raise db::Error to the caller.

#include "db/db.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sites {

// comm_info.kind counts the other way from the link kinds: the modem link's sites are kind 2,
// the LAN link's kind 1.
enum SiteKind : std::uint8_t { kLanSites = 1, kModemSites = 2 };

// The sites of link kind 1 (modem) or 2 (LAN).
SiteKind SiteKindOfLink(std::uint8_t linkKind);

struct Site {
    QString name;    // comm_info.address
    QString number;  // comm_info.port: phone number or IP address
    bool operator==(const Site&) const = default;
};

// Every site of the kind, in the table's order; Null fields read as "".
std::vector<Site> LoadSites(db::Database& linkDb, SiteKind kind);

// The first site of the kind with this name, or with this number.
std::optional<Site> FindSiteByName(db::Database& linkDb, SiteKind kind, const QString& name);
std::optional<Site> FindSiteByNumber(db::Database& linkDb, SiteKind kind, const QString& number);

// Stores one more site; the upgrade field keeps its default.
void AddSite(db::Database& linkDb, SiteKind kind, const Site& site);

// Removes every site of the kind with this name.
void DeleteSitesNamed(db::Database& linkDb, SiteKind kind, const QString& name);

// Replaces all sites of the kind by these, in this order, in one transaction: on a failure
// the kind's sites stay as they were and the error reaches the caller.
void ReplaceSites(db::Database& linkDb, SiteKind kind, const std::vector<Site>& sites);

// The site grid's address rule: the text split at "." into numbers (each part the number it
// begins with, an empty part 0); the first three parts before the last give the first three
// numbers, the last part the fourth, missing numbers are 0. Nothing when a part is above 255.
// "192.168.001.010" -> "192.168.1.10", "1.2.3" -> "1.2.0.3", "7" -> "0.0.0.7".
std::optional<QString> NormalizeIpAddress(const QString& text);

// The width of an address typed through the mask "###.###.###.###".
inline constexpr int kMaskedAddressLength = 15;

// The four numbers of a masked entry (character positions 1-3, 5-7, 9-11, 13-15, each the
// number it begins with), not yet checked against 255. Nothing when the text does not fill
// the mask or its dots are not where the mask has them.
std::optional<std::array<int, 4>> ReadMaskedAddress(const QString& text);

// The index of the first number above 255, or -1.
int FirstOctetOutOfRange(const std::array<int, 4>& octets);

// "a.b.c.d" in plain decimal.
QString JoinOctets(const std::array<int, 4>& octets);

} // namespace sites
