// The site lists of the link database and the address rules, without the dialog.

#include "link_setup_fixture.h"

#include "shellstate/shell_globals.h"

#include <optional>

namespace {

using sites::Site;

// These tests call the sites functions directly, so a failure here points at the rules or the
// queries and not at the grids. The address tests need no database and run without the fixture.
// The others store rows in comm_info through the fixture, call one or more functions on
// gdbLinkInfo and read the table back. Most of them keep rows of both kinds, to show that a call
// for one kind leaves the other alone.
class SiteListsTest : public LinkSetupTest {};

struct Normalisation {
    const char* typed;
    const char* stored; // nullptr: refused
};

// The first three places are filled from the left and the last part always takes the fourth, so
// "1.2.3" gives 1, 2, an empty third place and 3. Values from 0 to 255 pass, and a number too long
// for an integer must be refused, not wrapped into range.
TEST(IpAddressRule, SiteGridTextsBecomeFourPlainNumbers)
{
    const Normalisation cases[] = {
        {"192.168.001.010", "192.168.1.10"},
        {"1.2.3", "1.2.0.3"},
        {"7", "0.0.0.7"},
        {"10.1", "10.0.0.1"},
        {"1.2.3.4.5", "1.2.3.5"},   // parts between the third and the last are not used
        {"1..3", "1.0.0.3"},        // an empty part counts 0
        {"0.0.0.0", "0.0.0.0"},
        {"255.255.255.255", "255.255.255.255"},
        {"300.1.1.1", nullptr},
        {"1.2.3.256", nullptr},
        {"1.2.3.999.4", nullptr},   // an unused part is still tested
        {"99999999999999999999999999999999", nullptr},
    };
    for (const Normalisation& c : cases) {
        const std::optional<QString> result = sites::NormalizeIpAddress(QString::fromLatin1(c.typed));
        if (c.stored)
            EXPECT_EQ(result, QString::fromLatin1(c.stored)) << c.typed;
        else
            EXPECT_FALSE(result) << c.typed;
    }
}

// A masked entry needs three digits per octet and the dots in their places. "192168001010123" has
// the right length of 15 but no dots, so it is refused.
TEST(IpAddressRule, MaskedEntriesAreReadByPosition)
{
    using Octets = std::array<int, 4>;
    EXPECT_EQ(sites::ReadMaskedAddress("192.168.001.010"), (Octets{192, 168, 1, 10}));
    EXPECT_EQ(sites::ReadMaskedAddress("010.000.000.001"), (Octets{10, 0, 0, 1}));
    // Reading does not test the range: 256 comes through, and FirstOctetOutOfRange finds it. That
    // returns an index from 0, the leftmost if several are too high, or -1 if none is.
    const std::optional<Octets> high = sites::ReadMaskedAddress("192.168.001.256");
    ASSERT_TRUE(high);
    EXPECT_EQ(sites::FirstOctetOutOfRange(*high), 3);
    EXPECT_EQ(sites::FirstOctetOutOfRange({192, 300, 400, 1}), 1);
    EXPECT_EQ(sites::FirstOctetOutOfRange({0, 0, 0, 255}), -1);
    for (const char* unfilled : {"192.168.1.10", "", "...", "192168001010123", "192.168.001.0100"})
        EXPECT_FALSE(sites::ReadMaskedAddress(QString::fromLatin1(unfilled))) << unfilled;
    EXPECT_EQ(sites::JoinOctets({192, 168, 1, 10}), "192.168.1.10");
}

TEST_F(SiteListsTest, KindsCountTheOtherWayFromTheLinkKinds)
{
    EXPECT_EQ(sites::SiteKindOfLink(kLinkModem), sites::kModemSites);
    EXPECT_EQ(sites::SiteKindOfLink(kLinkLan), sites::kLanSites);
    // The values are stored in comm_info.kind and appear in queries, so changing them would detach
    // existing rows from their lists.
    EXPECT_EQ(int(sites::kModemSites), 2);
    EXPECT_EQ(int(sites::kLanSites), 1);
}

// Two sites share the name, and the lookup by name returns the one added first. A name must match
// in full, so "O'Brien" finds nothing, while DeleteSitesNamed removes both sites of that kind.
TEST_F(SiteListsTest, ApostrophesWorkInEveryQuery)
{
    const Site quoted{QStringLiteral("O'Brien's shop"), QStringLiteral("0'12")};
    storeSites(sites::kLanSites, {{quoted.name, QStringLiteral("10.0.0.1")}}); // same name, other kind
    sites::AddSite(*gdbLinkInfo, sites::kModemSites, quoted);
    sites::AddSite(*gdbLinkInfo, sites::kModemSites, {quoted.name, QStringLiteral("555")});
    sites::AddSite(*gdbLinkInfo, sites::kModemSites, {QStringLiteral("Depot"), QStringLiteral("777")});

    EXPECT_EQ(sites::FindSiteByName(*gdbLinkInfo, sites::kModemSites, quoted.name), quoted);
    EXPECT_EQ(sites::FindSiteByNumber(*gdbLinkInfo, sites::kModemSites, quoted.number), quoted);
    // The query holds only the kind; the number is compared after reading, so its apostrophe never
    // enters the SQL.
    EXPECT_EQ(gsSql, "SELECT * FROM comm_info WHERE kind = 2");
    EXPECT_FALSE(sites::FindSiteByName(*gdbLinkInfo, sites::kModemSites, QStringLiteral("O'Brien")));

    sites::DeleteSitesNamed(*gdbLinkInfo, sites::kModemSites, quoted.name);
    EXPECT_EQ(tableSites(sites::kModemSites), (std::vector<Site>{{"Depot", "777"}}));
    EXPECT_EQ(tableSites(sites::kLanSites).size(), 1u);
}

// Sorting is left to the grid. The inserted row names no number column, so its number is null and
// must load as an empty string.
TEST_F(SiteListsTest, LoadKeepsTheTableOrderAndReadsNullAsEmpty)
{
    storeSites(sites::kLanSites, {{"Zulu", "10.0.0.3"}, {"Alpha", "10.0.0.1"}});
    gdbLinkInfo->execute(QStringLiteral("INSERT INTO comm_info (address, kind) VALUES ('No number', 1)"));
    EXPECT_EQ(sites::LoadSites(*gdbLinkInfo, sites::kLanSites),
              (std::vector<Site>{{"Zulu", "10.0.0.3"}, {"Alpha", "10.0.0.1"}, {"No number", ""}}));
    EXPECT_TRUE(sites::LoadSites(*gdbLinkInfo, sites::kModemSites).empty());
}

TEST_F(SiteListsTest, ReplaceRewritesOneKindOnly)
{
    storeSites(sites::kModemSites, {{"Old", "111"}, {"Older", "222"}});
    storeSites(sites::kLanSites, {{"Office", "10.0.0.1"}});
    const std::vector<Site> shown{{"A'one", "333"}, {"B", "444"}};
    sites::ReplaceSites(*gdbLinkInfo, sites::kModemSites, shown);
    EXPECT_EQ(tableSites(sites::kModemSites), shown);
    EXPECT_EQ(tableSites(sites::kLanSites), (std::vector<Site>{{"Office", "10.0.0.1"}}));
}

// "New" would fit, but the 22 digits of "Bad" do not, so the failure comes in the middle of the
// replacement. Both the removal of the old rows and the first insertion have to be undone.
TEST_F(SiteListsTest, AFailedReplaceLeavesTheSitesAsTheyWere)
{
    const std::vector<Site> before{{"Old", "111"}, {"Older", "222"}};
    storeSites(sites::kModemSites, before);
    const std::vector<Site> tooLong{{"New", "333"}, {"Bad", QString(22, QLatin1Char('9'))}};
    EXPECT_THROW(sites::ReplaceSites(*gdbLinkInfo, sites::kModemSites, tooLong), db::Error);
    EXPECT_EQ(tableSites(sites::kModemSites), before);
    // The handle is usable afterwards.
    sites::AddSite(*gdbLinkInfo, sites::kModemSites, {"Next", "444"});
    // Two old sites plus "Next"; a fourth row would mean that "New" had stayed behind.
    EXPECT_EQ(tableSites(sites::kModemSites).size(), 3u);
}

} // namespace
