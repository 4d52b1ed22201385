// A start whose definitions database is missing or damaged, as the technician meets it: the
// program itself started from a program folder of its own, its box shown as the active window,
// answered with Return; the process then ends by itself, with no abort.

#include "x_journey.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// The process that owns the window the window manager made active; 0 when none is known.
class ActiveWindowOwner {
public:
    // xcb_connect gives back a connection object even when it fails, so the error shows only
    // through xcb_connection_has_error, which pid() asks first.
    ActiveWindowOwner() : conn_(xcb_connect(nullptr, nullptr)) {}
    ~ActiveWindowOwner() { xcb_disconnect(conn_); }
    // A copy would disconnect the same connection a second time.
    ActiveWindowOwner(const ActiveWindowOwner&) = delete;
    ActiveWindowOwner& operator=(const ActiveWindowOwner&) = delete;

    // Two lookups in a row: the root window names the active window, and that window names its
    // process. If either property can't be read, the result is 0.
    qint64 pid()
    {
        if (xcb_connection_has_error(conn_))
            return 0;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        const std::uint32_t window = cardinalOf(root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
        return window ? cardinalOf(window, "_NET_WM_PID", XCB_ATOM_CARDINAL) : 0;
    }

private:
    // Reads the first 32-bit item of a property. A missing property, another type or a failed
    // request all give 0, so callers can't tell these apart from a stored 0.
    std::uint32_t cardinalOf(xcb_window_t window, const char* name, xcb_atom_t type)
    {
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            conn_, xcb_intern_atom(conn_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        std::uint32_t value = 0;
        if (atom) {
            // Offset 0 and length 1 count in units of four bytes, so at most one value comes back.
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                conn_, xcb_get_property(conn_, 0, window, atom->atom, type, 0, 1), nullptr);
            if (reply && xcb_get_property_value_length(reply) >= 4)
                std::memcpy(&value, xcb_get_property_value(reply), 4);
            // xcb replies are malloc'd and belong to the caller; free accepts null, so the failed
            // paths need no check.
            std::free(reply);
        }
        std::free(atom);
        return value;
    }

    xcb_connection_t* conn_;
};

struct LostDefinitions {
    const char* name;
    std::function<void(const QString& path)> damage;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const LostDefinitions& lost, std::ostream* out)
{
    *out << lost.name;
}

const LostDefinitions kLost[] = {
    {"Missing", [](const QString& path) { QFile::remove(path); }},
    {"Damaged",
     [](const QString& path) {
         // ReadWrite keeps the existing content, where WriteOnly alone would truncate it. The
         // first 8192 bytes stay intact and bytes 8192 to 73727 are overwritten.
         QFile file(path);
         if (file.open(QIODevice::ReadWrite) && file.seek(8192))
             file.write(QByteArray(64 * 1024, '\x5a'));
     }},
};

class StartupBoxJourney : public XJourneyTest, public ::testing::WithParamInterface<LostDefinitions> {
protected:
    // The program, its libraries (by links) and its databases in a folder of their own.
    QString programFolder()
    {
        const QString folder = pathOf("installed");
        const QDir built(QStringLiteral(CORV_PROGRAM_DIR));
        QDir().mkpath(folder + "/DB_100D");
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(QFile::copy(built.filePath("corvanta"), folder + "/corvanta"));
        for (const QString& library : built.entryList({"lib*.so*"}, QDir::Files))
            EXPECT_TRUE(QFile::link(built.filePath(library), folder + '/' + library));
        // Databases are copied, not linked, so that damaging one leaves the build's own file
        // untouched.
        for (const QString& database : QDir(built.filePath("DB_100D")).entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(built.filePath("DB_100D/" + database), folder + "/DB_100D/" + database));
        return folder;
    }
};

TEST_P(StartupBoxJourney, TheBoxIsShownAndAnsweredAndTheProgramEndsWithoutAnAbort)
{
    const QString folder = programFolder();
    // Must come before the start, so the program never sees the intact file.
    GetParam().damage(folder + "/DB_100D/SheetInfo.mdb");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", folder + "/config");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(environment);
    program.start(folder + "/corvanta", {});
    ASSERT_TRUE(program.waitForStarted(60000)) << program.errorString().toStdString();

    ActiveWindowOwner owner;
    // An early exit also ends the wait. processId() is then 0 and could equal an unknown owner's
    // 0, so the assertion below checks the state as well.
    const bool shown = waitUntil([&] { return owner.pid() == program.processId() || program.state() == QProcess::NotRunning; });
    ASSERT_TRUE(shown && program.state() == QProcess::Running)
        << "no window of the program became active; it wrote: " << program.readAllStandardError().toStdString();
    screenshotOfScreen(QStringLiteral("StartupBox") + GetParam().name);
    // The box may be active a moment before it takes keys: Return again while the program runs.
    constexpr int kReturns = 30;
    // At most 30 presses, one second apart, so about 30 seconds; waitForFinished returns sooner
    // when the process ends.
    for (int sent = 0; sent < kReturns && program.state() != QProcess::NotRunning; ++sent) {
        key(xkey::kReturn);
        program.waitForFinished(1000);
    }
    ASSERT_EQ(program.state(), QProcess::NotRunning)
        << "the program did not end; it wrote: " << program.readAllStandardError().toStdString();
    // The messages above are evaluated only on failure, so the error output is still unread here.
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    // An abort ends the process by a signal, which QProcess reports as CrashExit; the exit code
    // means something only after NormalExit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("terminate")) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Definitions, StartupBoxJourney, ::testing::ValuesIn(kLost),
                         [](const ::testing::TestParamInfo<LostDefinitions>& info) { return std::string(info.param.name); });

} // namespace
