/*
 * Gives the shell's shared variables their starting values and closes the three shared databases
 * at the end of the run. Closing has a fixed order: facts about the configuration file are
 * gathered first, then the databases are closed, then the file's state is noted.
 */
#include "shellstate/shell_globals.h"

#include "db/file_moved.h"
#include "shellstate/file_stamp.h"

std::shared_ptr<db::Database> gdbSheetInfo;
std::shared_ptr<db::Database> gdbLinkInfo;
std::shared_ptr<db::Database> gdbWork;

void CloseShellDatabases()
{
    // Path and moved check are taken while gdbWork is still set, since the loop empties it; with
    // no configuration open the path stays empty and nothing is noted.
    const QString configuration = gdbWork ? gdbWork->path() : QString();
    const bool replaced = gdbWork && db::FileMoved(*gdbWork);
    // Goes by address so that the globals themselves become null; a second call then finds nothing
    // to close.
    for (std::shared_ptr<db::Database>* held : {&gdbWork, &gdbLinkInfo, &gdbSheetInfo}) {
        if (*held)
            (*held)->close();
        held->reset();
    }
    // Noted sound only as checked: a file damaged or replaced while it was open is read whole
    // at its next File / Open.
    if (!configuration.isEmpty())
        NoteFileAsLeft(configuration, replaced);
}

QString gsSql;
std::uint8_t gnLanguage = 0;
std::uint8_t gnUserMode = 0;
std::uint8_t gnCountry = 1;
std::uint8_t gnSystemId = 39;
std::int16_t gnDbVersion = 175;
std::int16_t gnSystemVersion = 0;
std::int16_t gbOnLine = 0;
std::int16_t gbResetRequired = 0;
QString gsDbPath;
QString gsSelectedItem;
std::int16_t gnOpenSheets = 0;
std::uint8_t gnTransferMode = 0;
std::int16_t gbCancelRequested = 0;
TCommSetting gtComm;
QString gsIpAddress;
std::int32_t gnSavedBaudRate = 19200;
QString gsSystemName = "Corvanta 100";
QString gsOldSystemName = "Veltrix100";
QString gsOsLanguage;
std::int16_t gbCommLog = -1;

std::uint8_t gnIdleLimit = 5;
std::uint8_t gnWbsType = 0;
std::int16_t gbSystemOption5 = 0;
std::int16_t gbSystemOption25 = 0;
std::int16_t gbSystemOption34 = 0;
std::int16_t gbSystemOption39 = 0;

std::int16_t gbTreeByFunction = 0;
std::int32_t gnFixedBackColor = 0;
std::int32_t gnFixedForeColor = 0;
std::int32_t gnFieldBackColor = 0;
std::int32_t gnFieldForeColor = 0;
std::int32_t gnAlternateBackColor = 0;
std::int16_t gbAlternateRows = 0;
