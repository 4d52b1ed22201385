// The initial dial number plan from the port ranges and the named ports of the definitions.

#include "upgrade_fixture.h"

#include "dbtools/initial_dial_plan.h"
#include "shellstate/shell_globals.h"

namespace {

using db::Value;

struct PortRange {
    int device;
    int start;
    // The last port belongs to the range: 10 to 13 gives four ports.
    int end;
    const char* country = nullptr;   // nullptr: every country
};

struct NamedPort {
    // Added to the start of the device's range to give the port: id 5 with a start of 300 is port
    // 305.
    int id;
    const char* version = nullptr;   // nullptr: 100 to 175
};

class DialPlanTest : public UpgradeTest {
protected:
    // The definitions with these rows in place of every port range and named port.
    void defineRows(const std::vector<PortRange>& ranges, const std::vector<NamedPort>& named)
    {
        // The shared definitions are closed before the file is changed and opened again only after
        // the block below has closed the writing connection, so the plan is made from the new
        // rows.
        gdbSheetInfo.reset();
        {
            const auto definitions = db::Database::open(pathOf("DB_100D/SheetInfo.mdb"));
            definitions->execute("DELETE * FROM port_info");
            definitions->execute("DELETE * FROM item_info WHERE mmc_no = 724");
            const QString allCountries(64, '1');
            // The 1 stands in position 39, matching the gnSystemId of 39 that the tests set.
            const QString system = QString(38, '0') + '1';
            for (const PortRange& r : ranges)
                definitions->execute(QString("INSERT INTO port_info (syskind, device, start, [end], country, System, "
                                             "Version) VALUES (1, %1, %2, %3, '%4', '%5', '0010000175')")
                                         .arg(r.device)
                                         .arg(r.start)
                                         .arg(r.end)
                                         .arg(r.country ? QString(r.country) : allCountries, system));
            for (const NamedPort& n : named)
                definitions->execute(QString("INSERT INTO item_info (mmc_no, id, country, System, Version) "
                                             "VALUES (724, %1, '%2', '%3', '%4')")
                                         .arg(n.id)
                                         .arg(allCountries, system, n.version ? n.version : "0010000175"));
        }
        gdbSheetInfo = db::Database::open(pathOf("DB_100D/SheetInfo.mdb"), true);
    }

    // Makes the plan in a transaction, commits it, and then reads table 724 back as pairs of port
    // and device. The two remaining columns have to hold an empty text and not Null.
    std::vector<std::pair<int, int>> planAfterRun()
    {
        const auto work = file();
        work->beginTrans();
        InitialDialNumberPlan(*work);
        work->commitTrans();
        std::vector<std::pair<int, int>> ports;
        for (const auto& row : records("724")) {
            EXPECT_EQ(row[2], Value("")) << row[0].toLong();
            EXPECT_EQ(row[3], Value("")) << row[0].toLong();
            ports.emplace_back(int(row[0].toLong()), int(row[1].toLong()));
        }
        return ports;
    }
};

TEST_F(DialPlanTest, EachRangeGivesItsPorts)
{
    gnCountry = 1;
    gnSystemId = 39;
    gnDbVersion = 150;
    // The 0 in second place switches country 1 off, since the mask is read one position past the
    // country number.
    const char* notCountry1 = "1011111111111111111111111111111111111111111111111111111111111111";
    struct PlanCase {
        const char* what;
        std::vector<PortRange> ranges;
        std::vector<NamedPort> named;
        std::vector<std::pair<int, int>> plan;
    };
    // In the second case ids 0, 1 and 5 give 300, 301 and 305 although the range ends at 301, and
    // id 6 is left out because its mask begins at version 160 and the file is at 150. The last
    // case shows that device 209 gets no ports from its range alone.
    const PlanCase cases[] = {
        {"a range of device 5", {{5, 10, 13}}, {}, {{10, 5}, {11, 5}, {12, 5}, {13, 5}}},
        {"named ports whatever the end", {{209, 300, 301}}, {{0}, {1}, {5}, {6, "0016000175"}},
         {{300, 209}, {301, 209}, {305, 209}}},
        {"ranges in the order of their start", {{7, 20, 20}, {5, 10, 10}}, {}, {{10, 5}, {20, 7}}},
        {"a range of another country", {{5, 10, 11, notCountry1}, {5, 12, 12}}, {}, {{12, 5}}},
        {"port 143 becomes the music source", {{15, 142, 144}}, {}, {{142, 15}, {143, 34}, {144, 15}}},
        {"nothing to make", {}, {}, {}},
        {"named ports without rows", {{209, 300, 301}}, {}, {}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        makeFile(-1);
        defineRows(c.ranges, c.named);
        EXPECT_EQ(planAfterRun(), c.plan);
    }
}

TEST_F(DialPlanTest, TheAuthoredDefinitionsGiveEveryPortOnce)
{
    gnCountry = 1;
    gnSystemId = 39;
    // The flag tells whether ports 232 to 239 are expected: version 175 has them, version 100 does
    // not.
    for (const auto& [version, mobile] : {std::pair{175, true}, std::pair{100, false}}) {
        SCOPED_TRACE(version);
        gnDbVersion = std::int16_t(version);
        makeFile(-1);
        std::vector<int> ports;
        for (const auto& [port, device] : planAfterRun()) {
            ports.push_back(port);
            if (port == 143)
                EXPECT_EQ(device, 34);
            // The span begins at 387, the same first port that the port block table gives to the
            // block of device 209.
            if (port >= 387 && port <= 548)
                EXPECT_EQ(device, 209) << port;
        }
        // 645 ports for version 175, and eight fewer, 637, for version 100.
        std::vector<int> expected;
        for (int port = 0; port <= 644; ++port) {
            if (mobile || port < 232 || port > 239)
                expected.push_back(port);
        }
        // Compares the order as well, so a port given twice or out of turn fails like a missing
        // one.
        EXPECT_EQ(ports, expected);
    }
}

} // namespace
