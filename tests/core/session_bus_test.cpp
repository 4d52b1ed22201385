/*
 * Checks whether a D-Bus session bus counts as reachable in an environment built for each case.
 * SetUp saves three process-wide variables, arrange changes them to suit the case, and TearDown
 * puts them back, so that one case does not affect the next or other tests. Both parameterised
 * tests run over the same four places.
 */
#include "core/session_bus.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct BusPlaces {
    const char* name;
    bool addressGiven;
    bool busSocketInRuntimeDir;
    bool dbusLaunchOnPath;
    bool reachable;
};

class SessionBusTest : public ::testing::TestWithParam<BusPlaces> {
protected:
    void SetUp() override
    {
        // Saved before the folders are checked, because TearDown also runs after a fatal failure
        // here and restores from this list.
        for (const char* name : kVariables)
            saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        ASSERT_TRUE(runtime_.isValid() && folder_.isValid());
    }
    void TearDown() override
    {
        for (const Saved& variable : saved_) {
            if (variable.set)
                qputenv(variable.name, variable.value);
            else
                qunsetenv(variable.name);
        }
    }

    void arrange(const BusPlaces& places)
    {
        if (places.addressGiven)
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
        if (places.busSocketInRuntimeDir)
            touch(runtime_.filePath(QStringLiteral("bus")), QFile::ReadOwner | QFile::WriteOwner);
        // Replacing PATH as a whole keeps a dbus-launch of this machine from being found through
        // it.
        qputenv("PATH", folder_.path().toLocal8Bit());
        if (places.dbusLaunchOnPath)
            touch(folder_.filePath(QStringLiteral("dbus-launch")), QFile::ReadOwner | QFile::ExeOwner);
    }

    static void touch(const QString& path, QFile::Permissions permissions)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ASSERT_TRUE(file.setPermissions(permissions));
    }

private:
    static constexpr const char* kVariables[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "PATH"};
    struct Saved {
        const char* name;
        QByteArray value;
        // qgetenv gives an empty array for both an unset and an empty variable, so this flag
        // decides between setting and unsetting.
        bool set;
    };
    std::vector<Saved> saved_;
    QTemporaryDir runtime_;
    QTemporaryDir folder_;
};

// libdbus always tries its own folder's dbus-launch: where one is installed a bus can be found.
bool dbusLaunchInstalled()
{
    return QFileInfo(QStringLiteral("/usr/bin/dbus-launch")).isExecutable();
}

TEST_P(SessionBusTest, IsReachableWhereLibdbusWouldFindOne)
{
    const BusPlaces& places = GetParam();
    // Only the case that expects no bus can be spoilt by an installed dbus-launch; the others
    // expect one anyway.
    if (!places.reachable && dbusLaunchInstalled())
        GTEST_SKIP() << "dbus-launch is installed here";
    arrange(places);
    EXPECT_EQ(SessionBusReachable(), places.reachable);
}

TEST_P(SessionBusTest, SkippingLeavesTheEnvironmentAsItWas)
{
    const BusPlaces& places = GetParam();
    arrange(places);
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const bool addressSet = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
    // Only the environment is compared, so the test needs no skip where dbus-launch is installed.
    SkipUnreachableSessionBus();
    EXPECT_EQ(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), addressSet);
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), address);
}

// Each of the first three cases offers a single way to a bus, so a failing case names the way that
// broke.
INSTANTIATE_TEST_SUITE_P(Places, SessionBusTest,
                         ::testing::Values(BusPlaces{"AddressGiven", true, false, false, true},
                                           BusPlaces{"SocketInRuntimeDir", false, true, false, true},
                                           BusPlaces{"DbusLaunchOnPath", false, false, true, true},
                                           BusPlaces{"Nowhere", false, false, false, false}),
                         [](const ::testing::TestParamInfo<BusPlaces>& info) { return info.param.name; });

} // namespace
