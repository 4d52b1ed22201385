#include "shell_fixture.h"

#include "../common/built_files.h"
#include "../common/qt_environment.h"
#include "../common/shell_defaults.h"

#include "app/derEdevud.h"
#include "app/frmDispMsg.h"
#include "app/frmStart.h"
#include "app/help.h"
#include "app/startup.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/ui_language.h"
#include "core/wait.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"
#include "shellstate/command_line.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment<QApplication>("app_tests"));

void resetShellGlobals()
{
    resetShellDefaults();
    gdbLinkInfo.reset();
    gnUserMode = 0;
    gnSystemVersion = 0;
    gsSelectedItem.clear();
    gnOpenSheets = 0;
    gnTransferMode = 0;
    gbCancelRequested = 0;
    gbTreeByFunction = 0;
    gaMenuItems.clear();
}

} // namespace

void ShellTest::SetUp()
{
    // In place before anything else and reset last in TearDown, so that prompts during set-up and
    // closing count too.
    unscripted_.emplace();
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath("DB_100D");
    QDir(dir_.path()).mkpath("DB_USER");
    for (const QString name : {"SheetInfo.mdb", "D100pInit.mdb", "D100pInit_org.mdb"})
        ASSERT_TRUE(copyWritable(builtDbFile(name), pathOf("DB_100D/" + name))) << name.toStdString();
    setProgramDir(dir_.path());
    settings::useFile(settingsPath());
    timing::setScale(0.001);
    SetCommandLine(QString());
    SetEndProgramQuits(false);
    resetShellGlobals();
}

void ShellTest::TearDown()
{
    delete StartWindow();
    delete HelpWindow();
    HideProgress();
    DestroyMainWindow();
    // Delivers what the closing windows posted before the program's state is reset.
    QApplication::processEvents();
    ResetProgramState();
    resetShellGlobals();
    ClearTitleCache();
    ui_language::apply(0);
    setProgramDir({});
    timing::setScale(1.0);
    unscripted_.reset();
}

void ShellTest::writeSettings(const QString& iniText)
{
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(iniText.toUtf8());
    file.close();
    settings::useFile(settingsPath());
}

QString ShellTest::settingsText() const
{
    QFile file(settingsPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString ShellTest::stored(const QString& section, const QString& name) const
{
    QSettings ini(settingsPath(), QSettings::IniFormat);
    const QString key = section + "/" + name;
    // The marker tells a missing value from one stored empty.
    return ini.contains(key) ? ini.value(key).toString() : QStringLiteral("<none>");
}

derEdevud& ShellTest::startProgram(const QString& commandLine)
{
    SetCommandLine(commandLine);
    EXPECT_TRUE(Main());
    if (frmStart* start = StartWindow())
        start->cmdButtons_Click(0);
    derEdevud* window = MainWindow();
    // A reference cannot report failure and the ASSERT macros need a void function, so a throw
    // ends the test.
    if (!window)
        throw std::runtime_error("the main window did not open");
    return *window;
}

StandInSheet::StandInSheet()
    : grdForm(new grid::GridModel(this))
{
    grdForm->setObjectName("grdForm");
    ++gnOpenSheets;
}

// The count follows the close event, not destruction: a sheet deleted without being closed stays
// counted until the globals are reset.
void StandInSheet::closeEvent(QCloseEvent* event)
{
    --gnOpenSheets;
    event->accept();
}

StandInSheet* openStandInSheet(derEdevud& window)
{
    auto* sheet = new StandInSheet;
    window.AddChildWindow(sheet);
    return sheet;
}

QString text(int id)
{
    // Ids must fit 16 signed bits: 9543 passes unchanged, 40000 would arrive as -25536.
    return LoadTitleString(std::int16_t(id));
}
