#include "app/main_modes.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "app/frmSelectItem.h"
#include "app/text_ids.h"
#include "app/tree_view.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/regular_file.h"
#include "core/vb.h"
#include "dbtools/frmNewPW.h"
#include "dbtools/new_database.h"
#include "link/link.h"
#include "sheetdef/conversions.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"
#include "sheetdef/workdb.h"
#include "sheetwin/file_read_ahead.h"
#include "sheetwin/sheet_commands.h"
#include "shellstate/bound_windows.h"
#include "shellstate/registry.h"
#include "shellstate/shell_globals.h"
#include "shellstate/write_target.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

namespace {

enum class Target { File, Link, Option, Tool };

// The state of one command per main mode, in the order modes 1 and 3, mode 2, mode 4:
// E enabled, D disabled; S shown, H hidden.
struct ModeRule {
    Target target;
    int index;
    const char* states;
};

constexpr ModeRule kModeRules[] = {
    {Target::File, 0, "EDD"},     // New
    {Target::File, 1, "EDD"},     // Open
    {Target::File, 2, "DED"},     // Close
    {Target::File, 5, "DED"},     // Print
    {Target::Link, 0, "SSH"},     // Mode : On-Line
    {Target::Link, 1, "HHS"},     // Mode : Off-Line
    {Target::Link, 2, "DEE"},     // Download from System
    {Target::Link, 3, "DDE"},     // Upload to System
    {Target::Link, 5, "EED"},     // Comm Setup
    {Target::Option, 0, "DED"},   // File Import
    {Target::Option, 1, "EEE"},   // File Upload
    {Target::Option, 2, "EED"},   // File Upload [Off-Line]
    {Target::Option, 3, "EDD"},   // Database Conversion
    {Target::Option, 4, "EDD"},   // Select Language
    {Target::Tool, 1, "EDD"},     // new
    {Target::Tool, 2, "EDD"},     // open
    {Target::Tool, 3, "DED"},     // close
    {Target::Tool, 5, "DEE"},     // tree mode
    {Target::Tool, 7, "EED"},     // on-line
    {Target::Tool, 8, "DDE"},     // off-line
    {Target::Tool, 10, "DDE"},    // upload
    {Target::Tool, 11, "DDE"},    // download
    {Target::Tool, 13, "DEE"},    // card sheet
    {Target::Tool, 15, "EEE"},    // program-file upload
    {Target::Tool, 16, "EED"},    // link setup
};

// What an ADMIN user may never do, in any mode.
constexpr std::pair<Target, int> kAdminDisabled[] = {
    {Target::File, 0}, {Target::Option, 3}, {Target::Option, 1}, {Target::Option, 2},
    {Target::Tool, 1}, {Target::Tool, 13}, {Target::Tool, 15},
};

QAction* commandOf(derEdevud& window, Target target, int index)
{
    switch (target) {
    case Target::File: return window.mnuFile.at(index);
    case Target::Link: return window.mnuLink.at(index);
    case Target::Option: return window.mnuOption.at(index);
    case Target::Tool: return window.tbrButtons.at(index);
    }
    return nullptr;
}

int columnOfMode(std::uint8_t mode)
{
    return mode == 2 ? 1 : mode == 4 ? 2 : 0;
}

void setCommands(derEdevud& window, std::uint8_t mode)
{
    const int column = columnOfMode(mode);
    for (const ModeRule& rule : kModeRules) {
        QAction* command = commandOf(window, rule.target, rule.index);
        const char state = rule.states[column];
        if (state == 'S' || state == 'H')
            command->setVisible(state == 'S');
        else
            command->setEnabled(state == 'E');
    }
}

void applyModeEffects(derEdevud& window, std::uint8_t mode)
{
    if (mode == 1 || mode == 3) {
        for (int i = 0; i < int(window.mnuOption1.size()); ++i)
            window.mnuOption1[i]->setChecked(i == gnLanguage);
        window.tvTreeView->clear();
        window.picForm->setEnabled(false);
        gsSelectedItem.clear();
        EnableIdleTimers(false);
        if (mode == 3 && gdbWork) {
            gdbWork->close();
            gdbWork.reset();
        }
    } else if (mode == 2) {
        window.picForm->setEnabled(true);
        gsSelectedItem.clear();
    } else if (mode == 4) {
        window.picForm->setEnabled(true);
    }
}

// The name of the current country in the current language, from the country list of MMC 812.
QString currentCountryName()
{
    if (!gdbSheetInfo)
        return {};
    gsSql = QStringLiteral("SELECT * FROM item_select WHERE mmc_no = 812");
    auto countries = gdbSheetInfo->openRecordset(gsSql);
    const QString name = GetItemText(*countries, gnCountry);
    countries->close();
    return name;
}

// The link of the on-line mode: its kind and where it leads (the address, the port, the number).
QString onLineLinkText()
{
    switch (gtComm.LinkKind) {
    case kLinkLan: return LoadTitleString(6046) + QStringLiteral(" : ") + gsIpAddress;
    case kLinkModem: return LoadTitleString(6045) + QStringLiteral(" : ") + gtComm.PhoneNumber;
    default: return LoadTitleString(6044) + QStringLiteral(" : COM %1").arg(gtComm.ComPort);
    }
}

void setStatusPanels(derEdevud& window, std::uint8_t mode)
{
    const QString version = FormatVersion(gbOnLine == -1 ? gnSystemVersion : gnDbVersion);
    QString panels[4];
    // The country's name is looked up only where a panel shows it (not before a file is open).
    if (mode == 2) {
        panels[0] = LoadTitleString(6042);
        panels[1] = gsDbPath + QStringLiteral(" (") + version + QStringLiteral(")");
        panels[2] = currentCountryName();
        panels[3] = gsSystemName;
    } else if (mode == 4) {
        panels[0] = LoadTitleString(6043);
        panels[1] = onLineLinkText() + QStringLiteral(" (") + version + QStringLiteral(")");
        panels[2] = currentCountryName();
        panels[3] = gsSystemName;
    } else {
        panels[0] = panels[2] = panels[3] = LoadTitleString(6040);
        panels[1] = LoadTitleString(6041);
    }
    for (int i = 0; i < 4; ++i)
        window.sbPanels[i + 1]->setText(panels[i]);
}

// The chosen name, with ".dpl" when its file name has no extension.
QString withConfigurationExtension(const QString& path)
{
    if (QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QStringLiteral(".dpl");
}

// A file whose saves could only fail is not opened. Root may write any file, so the
// permission bits decide as well; the journal beside the file needs its folder.
bool isWritable(const QFileInfo& info)
{
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isWritable() && (info.permissions() & writeBits);
}

// Tells why the file could not take a save, the file itself or its folder; false then.
bool writableOrTold(const QString& path)
{
    const QFileInfo file(path);
    if (!isWritable(file)) {
        dialogs::msgBox(LoadTitleString(kTextReadOnlyFile), dialogs::OKOnly | dialogs::Exclamation);
        return false;
    }
    const QFileInfo folder(file.absolutePath());
    if (!isWritable(folder)) {
        dialogs::msgBox(LoadTitleString(kTextReadOnlyFolder) + u'\n' + QDir::toNativeSeparators(folder.absoluteFilePath()),
                        dialogs::OKOnly | dialogs::Exclamation);
        return false;
    }
    return true;
}

// The new file is current: off-line it opens for editing, on-line the download into it follows
// (it takes its name once the download brought every table).
void createNewDatabase()
{
    if (!ShowNewDatabaseWindow())
        return;
    if (NewFileAwaitsItsDownload()) {
        ShowSelectItemWindow();
        return;
    }
    try {
        BuildMenuItemList(kMenuGlobal, gaMenuItems);
    } catch (const std::exception&) {
        gaMenuItems.assign(1, TMenuItem{});
    }
    RefreshTreeView();
    SetMainMode(2);
}

void tellWithPath(std::int16_t textId, const QString& path)
{
    dialogs::msgBox(LoadTitleString(textId) + u'\n' + QDir::toNativeSeparators(path), dialogs::OKOnly | dialogs::Exclamation);
}

// A name that is a link leading to no file (its target gone, or links in a loop) neither opens
// nor is replaced by a new file: it is told; false then.
bool notABrokenLinkOrTold(const QString& path)
{
    if (IdentityOf(path) || !NameIsTaken(path))
        return true;
    tellWithPath(kTextBrokenLink, path);
    return false;
}

// A new file is made in a folder that exists and takes a file: else the folder is told; false then.
bool folderTakesNewFileOrTold(const QString& path)
{
    const QFileInfo folder(QFileInfo(path).absolutePath());
    const std::int16_t why = !folder.isDir() ? kTextFolderMissing : !isWritable(folder) ? kTextFolderTakesNoFile : 0;
    if (why == 0)
        return true;
    dialogs::msgBox(JoinedTexts({kTextNewFileFolderRefused, why}) + u'\n' + QDir::toNativeSeparators(folder.absoluteFilePath()),
                    dialogs::OKOnly | dialogs::Exclamation);
    return false;
}

// Why the file may not be made (File / New) or opened at `path`. A transfer writes into the file
// File / Open chose for it (a download, an upload's upgrade to the system's version), so never
// into the one that is open; File / Open itself only reads: the file that is open opens afresh.
std::optional<std::int16_t> refusalOfChosenFile(const QString& path, bool opening)
{
    if (!opening)
        return ReplacedDatabaseRefusal(path);
    return gnTransferMode == 0 ? OpenedDatabaseRefusal(path) : DatabaseTargetRefusal(path);
}

// A name that may not become the configuration file is told, before any question about it;
// false then. Opened or made, the file takes the sheets' saves: it is never one the program
// lives on. A file to be made (also one File / Open offers to make) needs its folder.
bool usableNameOrTold(const QString& path, bool opening)
{
    if (!notABrokenLinkOrTold(path))
        return false;
    if ((!opening || !NameIsTaken(path)) && !folderTakesNewFileOrTold(path))
        return false;
    if (opening && IdentityOf(path) && !IsRegularFile(path)) {
        tellWithPath(kTextNotOrdinaryFile, path);
        return false;
    }
    if (const std::optional<std::int16_t> refusal = refusalOfChosenFile(path, opening)) {
        tellWithPath(*refusal, path);
        return false;
    }
    return true;
}

void openChosenFile()
{
    if (QFileInfo::exists(gsDbPath)) {
        if (!writableOrTold(gsDbPath))
            return;
        std::shared_ptr<db::Database> candidate;   // the check's handle, when it opened the file
        FileNote note;   // what the check found, written once the file's tree has drawn
        if (!IsIntactDatabaseFile(gsDbPath, &candidate, &note)) {
            note.write();
            dialogs::msgBox(LoadTitleString(kTextDamagedFile), dialogs::OKOnly | dialogs::Critical);
            return;
        }
        // On-line the system's information decides, on the work database: the check's handle
        // stays the file's, for the passcode window to read it without opening it again.
        const bool onLine = gbOnLine == -1;
        std::shared_ptr<db::Database> decidedOn = onLine ? nullptr : std::move(candidate);
        bool ours = false;
        try {
            ours = IsDatabaseOfThisSystem(decidedOn);
        } catch (const std::exception&) {
            ours = false;
        }
        if (ours) {
            ShowPasscodeWindow(onLine ? std::move(candidate) : std::move(decidedOn), std::move(note));
            return;
        }
        candidate.reset();
        note.write();
        dialogs::msgBox(LoadTitleString(9334), dialogs::OKOnly | dialogs::Critical);
        return;
    }
    if (dialogs::msgBox(JoinedTexts({2130, 2131}), dialogs::YesNo | dialogs::Question, LoadTitleString(2132))
        == dialogs::Yes)
        createNewDatabase();
}

void createChosenFile()
{
    if (QFileInfo::exists(gsDbPath)
        && dialogs::msgBox(LoadTitleString(2110), dialogs::YesNo | dialogs::Question | dialogs::DefaultButton2,
                           LoadTitleString(2111))
            != dialogs::Yes)
        return;
    createNewDatabase();
}

} // namespace

// While another window is in front this only notes the focus: the tree has it as the main window
// is active again (else the main window itself took the keys, and no arrow reached the tree).
void TreeTakesTheKeys()
{
    derEdevud* window = MainWindow();
    if (window && gnOpenSheets == 0)
        window->tvTreeView->setFocus(Qt::OtherFocusReason);
}

void SetMainMode(std::uint8_t mode)
{
    derEdevud* window = MainWindow();
    if (!window)
        return;
    CloseWindowsOfFile();
    try {
        if (gnOpenSheets > 0)
            CloseAllSheets();
        setCommands(*window, mode);
        applyModeEffects(*window, mode);
        if (gnUserMode == 1) {
            for (const auto& [target, index] : kAdminDisabled)
                commandOf(*window, target, index)->setEnabled(false);
        }
        setStatusPanels(*window, mode);
    } catch (const std::exception&) {
        // The steps done so far stay done.
    }
}

void CloseAllSheets()
{
    derEdevud* window = MainWindow();
    if (window) {
        const int count = gnOpenSheets;
        for (int i = 0; i < count; ++i) {
            QMdiSubWindow* child = window->mdiArea->currentSubWindow();
            if (!child && !window->mdiArea->subWindowList().isEmpty())
                child = window->mdiArea->subWindowList().last();
            if (!child)
                break;
            // Closed by the program: a sheet window then closes without its Close command.
            if (child->widget())
                child->widget()->setProperty("closedByProgram", true);
            child->close();
        }
    }
    gnOpenSheets = 0;
    TreeTakesTheKeys();
}

bool CloseSheetsForCommand()
{
    if (!AskEverySheetToSave())
        return false;
    CloseAllSheets();
    return true;
}

void RefreshTreeView()
{
    derEdevud* window = MainWindow();
    if (!window)
        return;
    window->lblMode->setText(LoadTitleString(gbTreeByFunction == -1 ? 6000 : 6001));
    FillTreeView();
    RegSetString(HKEY_LOCAL_MACHINE, gsRegKey + QStringLiteral("FORMDEF"), QStringLiteral("MENUDISPLAY"),
                 gbTreeByFunction == -1 ? QStringLiteral("1") : QStringLiteral("0"));
    if (window->picForm->isHidden())
        window->picForm->show();
    TreeTakesTheKeys();
}

OffLineFile KeepOffLineFile()
{
    if (gbOnLine != 0 || !gdbWork || !gdbWork->isOpen())
        return {};
    return {DatabaseInForce(), gaMenuItems};
}

void ReturnToOffLineFile(OffLineFile kept)
{
    if (gbOnLine == -1)
        return;
    if (!kept.inForce.database || !kept.inForce.database->isOpen()) {
        if (gdbWork) {
            gdbWork->close();
            gdbWork.reset();
        }
        return;
    }
    PutInForce(kept.inForce);
    gaMenuItems = std::move(kept.tree);
    SetMainMode(2);
    RefreshTreeView();
    PrepareConfigurationTables();
}

void ShowFileDialog(std::int16_t index)
{
    const QString title = LoadTitleString(std::int16_t(2139 + index));
    const QString filter = LoadTitleString(2143) + QStringLiteral("(*.dpl);;") + LoadTitleString(2141)
        + QStringLiteral(" (*.*)");
    // Open takes a typed name too: without an extension it gets ours, a missing file may be created.
    constexpr bool kExistingOnly = false;
    const QString chosen = index == 1 ? dialogs::openFileName(title, userDbDir(), filter, kExistingOnly)
                                      : dialogs::saveFileName(title, userDbDir(), filter);
    if (derEdevud* window = MainWindow())
        window->SetFrameEnabled(true);
    const QString path = withConfigurationExtension(chosen);
    if (chosen.isEmpty() || !usableNameOrTold(path, index == 1)) {
        gnTransferMode = 0;
        return;
    }
    gsDbPath = path;
    if (index == 1)
        openChosenFile();
    else
        createChosenFile();
}
