#pragma once
// Shared state owned by the application shell. Set at start-up, by the passcode
// window and by the main modes; read everywhere.

#include "db/db.h"

#include <QString>
#include <cstdint>
#include <memory>

struct TCommSetting {
    std::int32_t BaudRate = 19200;
    std::int16_t ComPort = 1;
    std::uint8_t LinkKind = 0;   // 0 direct serial cable, 1 modem, 2 LAN
    QString PhoneNumber;
    QString ModemName;
};

enum LinkKinds : std::uint8_t { kLinkSerial = 0, kLinkModem = 1, kLinkLan = 2 };

// Databases held open by the shell.
extern std::shared_ptr<db::Database> gdbSheetInfo;   // definitions, read-only
extern std::shared_ptr<db::Database> gdbLinkInfo;    // site lists
extern std::shared_ptr<db::Database> gdbWork;        // configuration in force

extern QString gsSql;              // the last query text opened
extern std::uint8_t gnLanguage;    // 0 English, 1 Korean, 7 Italian, 8 Spanish, 10 Russian
extern std::uint8_t gnUserMode;    // 0 SUPER, 1 ADMIN
extern std::uint8_t gnCountry;
extern std::uint8_t gnSystemId;
extern std::int16_t gnDbVersion;
extern std::int16_t gnSystemVersion;
extern std::int16_t gbOnLine;      // -1 connected and logged in
extern QString gsDbPath;
extern QString gsSelectedItem;
extern std::int16_t gnOpenSheets;
extern std::uint8_t gnTransferMode;   // 0 none, 1 upload, 2 download
extern std::int16_t gbCancelRequested;
extern TCommSetting gtComm;
extern QString gsIpAddress;
extern std::int32_t gnSavedBaudRate;
extern QString gsSystemName;
extern QString gsOldSystemName;
extern QString gsOsLanguage;
extern std::int16_t gbCommLog;

// Values of the database in force, set by the passcode window.
extern QString gsPasscode;
extern std::uint8_t gnIdleLimit;
extern std::uint8_t gnWbsType;
extern std::int16_t gbSystemOption5;
extern std::int16_t gbSystemOption25;
extern std::int16_t gbSystemOption34;
extern std::int16_t gbSystemOption39;
