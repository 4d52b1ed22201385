/*
 * Reads and writes the comm_info rows of one site kind and checks typed IP addresses. Loading,
 * finding, adding and replacing all go through openSites, so a search or an end of rows concerns
 * that kind alone. Fields are reached by position: 0 the name, 1 the number, 2 the kind. The
 * address functions need no database: ReadMaskedAddress yields numbers for FirstOctetOutOfRange to
 * check, and JoinOctets writes them as text.
 */
#include "link/site_lists.h"

#include "core/vb.h"
#include "shellstate/shell_globals.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace sites {
namespace {

QString kindSelect(SiteKind kind)
{
    return QStringLiteral("SELECT * FROM comm_info WHERE kind = ") + QString::number(kind);
}

// The statement stays in the shared gsSql, so each call overwrites what another routine kept
// there.
std::unique_ptr<db::Recordset> openSites(db::Database& linkDb, SiteKind kind)
{
    gsSql = kindSelect(kind);
    return linkDb.openRecordset(gsSql);
}

Site siteAt(const db::Recordset& rows)
{
    return {rows.field(0).textOr(), rows.field(1).textOr()};
}

// The column name goes into the criterion unquoted, so it must be a constant of the code; only the
// value passes through db::quote.
std::optional<Site> findFirst(db::Database& linkDb, SiteKind kind, const char* field, const QString& value)
{
    auto rows = openSites(linkDb, kind);
    rows->findFirst(QLatin1String(field) + QStringLiteral(" = ") + db::quote(value));
    if (rows->noMatch())
        return std::nullopt;
    return siteAt(*rows);
}

void appendSite(db::Recordset& rows, SiteKind kind, const Site& site)
{
    rows.addNew();
    rows.setField(0, site.name);
    rows.setField(1, site.number);
    rows.setField(2, int(kind));
    rows.update();
}

// The number a part of an address begins with; an overflow counts as too large.
double leadingNumber(const QString& part)
{
    try {
        return vb::Val(part);
    } catch (const vb::Error&) {
        return std::numeric_limits<double>::infinity();
    }
}

// False for infinity too, so a number that overflowed in leadingNumber is refused just as 256 is.
bool isOctet(double value)
{
    return value >= 0 && value <= 255;
}

} // namespace

SiteKind SiteKindOfLink(std::uint8_t linkKind)
{
    return linkKind == kLinkLan ? kLanSites : kModemSites;
}

std::vector<Site> LoadSites(db::Database& linkDb, SiteKind kind)
{
    std::vector<Site> found;
    for (auto rows = openSites(linkDb, kind); !rows->eof(); rows->moveNext())
        found.push_back(siteAt(*rows));
    return found;
}

std::optional<Site> FindSiteByName(db::Database& linkDb, SiteKind kind, const QString& name)
{
    return findFirst(linkDb, kind, "address", name);
}

std::optional<Site> FindSiteByNumber(db::Database& linkDb, SiteKind kind, const QString& number)
{
    return findFirst(linkDb, kind, "port", number);
}

void AddSite(db::Database& linkDb, SiteKind kind, const Site& site)
{
    appendSite(*openSites(linkDb, kind), kind, site);
}

void DeleteSitesNamed(db::Database& linkDb, SiteKind kind, const QString& name)
{
    linkDb.execute(QStringLiteral("DELETE * FROM comm_info WHERE address = ") + db::quote(name)
                   + QStringLiteral(" and kind = ") + QString::number(kind) + QLatin1Char(' '));
}

void ReplaceSites(db::Database& linkDb, SiteKind kind, const std::vector<Site>& sites)
{
    linkDb.beginTrans();
    try {
        // Opened before the delete, the same rows show whether there is anything to remove and
        // then take the new sites. An empty list leaves the kind without sites.
        auto rows = openSites(linkDb, kind);
        if (!rows->eof())
            linkDb.execute(QStringLiteral("DELETE * FROM comm_info WHERE kind = ") + QString::number(kind));
        for (const Site& site : sites)
            appendSite(*rows, kind, site);
        rows->close();
        linkDb.commitTrans();
    } catch (...) {
        linkDb.rollback();
        throw;
    }
}

std::optional<QString> NormalizeIpAddress(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    std::array<int, 4> octets{};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const double value = leadingNumber(parts[i]);
        if (!isOctet(value))
            return std::nullopt;
        // Tested before the index, so the last part lands in the fourth number even when parts are
        // few: "1.2" gives 1.0.0.2. Of five parts the fourth is checked but not kept: "1.2.3.4.5"
        // gives 1.2.3.5.
        if (i == parts.size() - 1)
            octets[3] = int(value);
        else if (i < 3)
            octets[i] = int(value);
    }
    return JoinOctets(octets);
}

std::optional<std::array<int, 4>> ReadMaskedAddress(const QString& text)
{
    if (text.size() != kMaskedAddressLength)
        return std::nullopt;
    for (int dot : {3, 7, 11})
        if (text[dot] != QLatin1Char('.'))
            return std::nullopt;
    std::array<int, 4> octets{};
    // The groups start at 0, 4, 8 and 12. Clamping keeps the cast to int defined for huge values
    // and still leaves them out of range: infinity becomes 999 and -5 becomes -1, both of which
    // FirstOctetOutOfRange reports.
    for (int i = 0; i < 4; ++i)
        octets[i] = int(std::clamp(leadingNumber(text.mid(i * 4, 3)), -1.0, 999.0));
    return octets;
}

int FirstOctetOutOfRange(const std::array<int, 4>& octets)
{
    const auto bad = std::find_if(octets.begin(), octets.end(), [](int octet) { return !isOctet(octet); });
    return bad == octets.end() ? -1 : int(bad - octets.begin());
}

QString JoinOctets(const std::array<int, 4>& octets)
{
    return QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
}

} // namespace sites
