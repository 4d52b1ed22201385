/*
 * Brings the program from launch to its start window and ends it again. Main claims a local-socket
 * name derived from the program folder, writes default settings when the first-run mark is
 * missing, loads them into globals and opens the start window. The loaders must run after the
 * defaults are stored. Settings are kept as text, so the loaders convert them with fallbacks. The
 * socket server and the end flag sit in one process-wide state, which outlives the calls that set
 * it.
 */
#include "app/startup.h"

#include "app/derEdevud.h"
#include "app/frmStart.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "shellstate/program_log.h"
#include "shellstate/registry.h"
#include "shellstate/shell_globals.h"
#include "shellstate/temporary_files.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <cmath>
#include <limits>
#include <memory>

namespace {

const QString kDuplicated = QStringLiteral("Veruvo Zudovuz was duplicated.");
const QString kDefaultModem = QStringLiteral("U.S. Robotics 56K Faxmodem");

struct ProgramState {
    std::unique_ptr<QLocalServer> instanceServer;
    bool ended = false;
    bool endQuits = true;
};

ProgramState& state()
{
    static ProgramState s;
    return s;
}

QString sectionKey(const char* section)
{
    // Nothing is put between the two parts, so gsRegKey must itself end with any separator the key
    // needs.
    return gsRegKey + QLatin1String(section);
}

QString readValue(const char* section, const char* name)
{
    return RegGetString(HKEY_LOCAL_MACHINE, sectionKey(section), QLatin1String(name));
}

// The leading number of a stored text as a value of T: `ifNoValue` when nothing is stored,
// 0 when the text does not begin with a number, `ifNoValue` again when the number does not fit.
template <typename T>
T storedNumber(const char* section, const char* name, T ifNoValue)
{
    const QString text = readValue(section, name);
    if (text.isEmpty())
        return ifNoValue;
    try {
        const double value = std::nearbyint(vb::Val(text));
        // The range is checked while the value is still a double, because converting one that does
        // not fit T is undefined. A stored COMPORT of "40000" exceeds 32767 and gives the fallback
        // 1.
        if (value < double(std::numeric_limits<T>::min()) || value > double(std::numeric_limits<T>::max()))
            return ifNoValue;
        return T(value);
    } catch (const vb::Error&) {
        return ifNoValue;
    }
}

// "0" and "False" are off, "True" and other non-zero numbers on; nothing stored is off.
std::int16_t storedFlag(const char* section, const char* name)
{
    const QString text = vb::Trim(readValue(section, name));
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return -1;
    if (text.isEmpty() || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return 0;
    // IsNumeric comes first so that CDbl sees numeric text only: "2" gives -1, a word such as
    // "yes" gives 0.
    return vb::IsNumeric(text) && vb::CDbl(text) != 0 ? -1 : 0;
}

// A running copy listens under the name; a second one reaches it. A name left behind by a
// copy that died answers nobody and is taken over.
bool takeInstanceName()
{
    QLocalSocket probe;
    probe.connectToServer(InstanceName());
    if (probe.waitForConnected(500))
        return false;
    // On Unix a dead copy leaves its socket file behind, and listen() would fail on it. This must
    // follow the failed probe, since it would also cut off a live copy.
    QLocalServer::removeServer(InstanceName());
    auto server = std::make_unique<QLocalServer>();
    server->listen(InstanceName());
    // The server has to outlive this function: destroying it stops the listening and frees the
    // name.
    state().instanceServer = std::move(server);
    return true;
}

} // namespace

QString InstanceName()
{
    // Spellings of the folder that differ only in a doubled or trailing slash give the same name.
    const QString folder = QDir::cleanPath(programDir());
    return QStringLiteral("corvanta-%1").arg(qHash(folder), 0, 16);
}

bool Main(ProgramLogAtStart programLog)
{
    if (!takeInstanceName()) {
        dialogs::msgBox(kDuplicated, dialogs::OKOnly | dialogs::Information, kDuplicated);
        return false;
    }
    if (programLog == ProgramLogAtStart::On)
        StartProgramLog(QCoreApplication::applicationName() + u' ' + gsVersionString);
    // The working copies of runs that ended (killed, from this folder or another); those of a
    // copy that runs elsewhere stay.
    RemoveLeftTemporaries();
    // The file dialogs start in the folder of the user's configuration files.
    QDir().mkpath(userDbDir());
    // APPRUN is the first-run mark; WriteDefaultSettings stores "1" in it, so later starts keep
    // the user's settings.
    if (readValue("FORMDEF", "APPRUN").isEmpty())
        WriteDefaultSettings();
    LoadDisplaySettings();
    LoadCommSettings();
    LoadSystemLanguageName();
    return ShowStartWindow();
}

void WriteDefaultSettings()
{
    struct Default {
        const char* section;
        const char* name;
        QString value;
    };
    // Each row overwrites what is stored. RMTTELNO has no row, so a stored phone number stays.
    const Default defaults[] = {
        {"FORMDEF", "APPRUN", QStringLiteral("1")},
        {"FORMDEF", "MENUDISPLAY", QStringLiteral("0")},
        {"FORMDEF", "IMPORT_FILE_PATH", QString()},
        {"COMMSETUP", "BAUDRATE", QStringLiteral("19200")},
        {"COMMSETUP", "COMPORT", QStringLiteral("1")},
        {"COMMSETUP", "LINKKIND", QStringLiteral("0")},
        {"COMMSETUP", "IP_ADDR", QString()},
        {"OPTION", "FIXEDBACK", QString::number(grid::kColorButtonFace)},
        {"OPTION", "FIXEDFONT", QString::number(grid::kColorButtonText)},
        {"OPTION", "FIELDBACK", QString::number(grid::kColorWindowBackground)},
        {"OPTION", "FIELDFONT", QString::number(grid::kColorWindowText)},
        {"OPTION", "ALTERCOLOR", QString::number(grid::kColorWindowBackground)},
        {"OPTION", "ALTERNATE", QStringLiteral("0")},
        {"COMMSETUP", "SELECTMODEM", kDefaultModem},
    };
    for (const Default& d : defaults)
        RegSetString(HKEY_LOCAL_MACHINE, sectionKey(d.section), QLatin1String(d.name), d.value);
}

void LoadDisplaySettings()
{
    // Only the exact text "1" gives -1, the value FillTreeView compares with; "True" counts as off
    // here, unlike in ALTERNATE.
    gbTreeByFunction = readValue("FORMDEF", "MENUDISPLAY") == QLatin1String("1") ? -1 : 0;
    gnFixedBackColor = storedNumber<std::int32_t>("OPTION", "FIXEDBACK", 0);
    gnFixedForeColor = storedNumber<std::int32_t>("OPTION", "FIXEDFONT", 0);
    gnFieldBackColor = storedNumber<std::int32_t>("OPTION", "FIELDBACK", 0);
    gnFieldForeColor = storedNumber<std::int32_t>("OPTION", "FIELDFONT", 0);
    gnAlternateBackColor = storedNumber<std::int32_t>("OPTION", "ALTERCOLOR", 0);
    gbAlternateRows = storedFlag("OPTION", "ALTERNATE");
}

void LoadCommSettings()
{
    gtComm.BaudRate = storedNumber<std::int32_t>("COMMSETUP", "BAUDRATE", 19200);
    // The fallback 1 serves an empty value or a number out of range; text without a leading number
    // gives 0.
    gtComm.ComPort = storedNumber<std::int16_t>("COMMSETUP", "COMPORT", 1);
    gtComm.LinkKind = storedNumber<std::uint8_t>("COMMSETUP", "LINKKIND", 0);
    gnSavedBaudRate = gtComm.BaudRate;
    gtComm.PhoneNumber = readValue("COMMSETUP", "RMTTELNO");
    gsIpAddress = readValue("COMMSETUP", "IP_ADDR");
    const QString modem = readValue("COMMSETUP", "SELECTMODEM");
    gtComm.ModemName = modem.isEmpty() ? kDefaultModem : modem;
}

void LoadSystemLanguageName()
{
    const QLocale::Language language = QLocale::system().language();
    const bool reported = language != QLocale::C && language != QLocale::AnyLanguage;
    gsOsLanguage = reported ? QLocale::languageToString(language) : QString();
}

void EndProgram()
{
    // Set before the windows hide, so that code running on a hide event already sees
    // ProgramEnded() true.
    state().ended = true;
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    if (state().endQuits)
        QCoreApplication::exit(0);
}

void SetEndProgramQuits(bool quits)
{
    state().endQuits = quits;
}

bool ProgramEnded()
{
    return state().ended;
}

void ResetProgramState()
{
    state().ended = false;
    // Otherwise the next Main in the same process would reach its own earlier server and report a
    // second copy.
    state().instanceServer.reset();
}
