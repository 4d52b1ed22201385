#pragma once
// Shared state owned by the application shell. Set at start-up, by the passcode
// window and by the main modes; read everywhere.

#include "db/db.h"

#include <QLatin1String>
#include <QString>

#include <array>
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

// Closes and lets go of the three databases; the program calls it once its event loop has
// ended, so that they close while everything they use still exists.
void CloseShellDatabases();

extern QString gsSql;              // the last query text opened
extern std::uint8_t gnLanguage;    // 0 English, 1 Korean, 7 Italian, 8 Spanish, 10 Russian
extern std::uint8_t gnUserMode;    // 0 SUPER, 1 ADMIN
extern std::uint8_t gnCountry;
extern std::uint8_t gnSystemId;
extern std::int16_t gnDbVersion;
extern std::int16_t gnSystemVersion;
extern std::int16_t gbOnLine;      // -1 connected and logged in
extern std::int16_t gbResetRequired;  // -1 when a saved change of MMC 830 or 845 needs a system reset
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
extern std::uint8_t gnIdleLimit;
extern std::uint8_t gnWbsType;
extern std::int16_t gbSystemOption5;
extern std::int16_t gbSystemOption25;
extern std::int16_t gbSystemOption34;
extern std::int16_t gbSystemOption39;

// Display settings, loaded once at start; the display setup window rewrites them.
extern std::int16_t gbTreeByFunction;       // -1 the tree groups by function, 0 by hundreds
extern std::int32_t gnFixedBackColor;       // colour numbers: 0x00BBGGRR, or a system colour
extern std::int32_t gnFixedForeColor;       // (top bit set, the low bits its index)
extern std::int32_t gnFieldBackColor;
extern std::int32_t gnFieldForeColor;
extern std::int32_t gnAlternateBackColor;
extern std::int16_t gbAlternateRows;        // -1 alternate rows have a colour of their own

// Port constants of the card slots and the numbered port ranges.
inline constexpr std::int16_t gnLastSlotPort = 141;      // slot 9 of cabinet 0 ends here
inline constexpr std::int16_t gnNamedPortBase = 387;     // named ports of device type 209
inline constexpr std::int16_t gnGroupPortBase601 = 348;  // group number = port - 348
inline constexpr std::int16_t gnGroupPortBase603 = 368;  // group number = port - 368
inline constexpr std::int16_t gnEntryPortBase824 = 549;  // entry port = 549 + entry number
inline constexpr std::int16_t gnPortBase822 = 144;       // the 32 ports 144..175
inline constexpr std::int16_t gnPortBase844 = 176;       // the 56 ports 176..231

// Device type stored for the port type code 0..13 chosen on the MMC 822 sheet.
inline constexpr std::array<std::uint8_t, 14> gaDeviceOfType822 = {5, 0, 1, 25, 47, 49, 50,
                                                                   51, 55, 57, 59, 54, 75, 77};

// Partner item codes of the MMC 852 sheet; four pairs run downwards, the last is empty.
struct TItemPair {
    QLatin1String First;
    QLatin1String Second;
};
inline constexpr std::array<TItemPair, 31> gaItemPairs852 = {{
    {QLatin1String("MNF04"), QLatin1String("MNF05")}, {QLatin1String("MNF06"), QLatin1String("MNF07")},
    {QLatin1String("MNF18"), QLatin1String("MNF19")}, {QLatin1String("MJC10"), QLatin1String("MJC11")},
    {QLatin1String("MJC06"), QLatin1String("MJC07")}, {QLatin1String("MJC08"), QLatin1String("MJC09")},
    {QLatin1String("MJC04"), QLatin1String("MJC05")}, {QLatin1String("MJD01"), QLatin1String("MJD02")},
    {QLatin1String("MJD21"), QLatin1String("MJD22")}, {QLatin1String("MJD03"), QLatin1String("MJD04")},
    {QLatin1String("MJD05"), QLatin1String("MJD06")}, {QLatin1String("MJD07"), QLatin1String("MJD08")},
    {QLatin1String("MNF10"), QLatin1String("MNF11")}, {QLatin1String("MJC17"), QLatin1String("MJC16")},
    {QLatin1String("MJE08"), QLatin1String("MJE09")}, {QLatin1String("MJD13"), QLatin1String("MJD14")},
    {QLatin1String("MJD11"), QLatin1String("MJD12")}, {QLatin1String("MJD15"), QLatin1String("MJD16")},
    {QLatin1String("MJE02"), QLatin1String("MJE01")}, {QLatin1String("MJE04"), QLatin1String("MJE05")},
    {QLatin1String("MJE06"), QLatin1String("MJE07")}, {QLatin1String("MNF16"), QLatin1String("MNF17")},
    {QLatin1String("MNG01"), QLatin1String("MNG02")}, {QLatin1String("MNG03"), QLatin1String("MNG04")},
    {QLatin1String("MJC13"), QLatin1String("MJC12")}, {QLatin1String("MJC15"), QLatin1String("MJC14")},
    {QLatin1String("MNF08"), QLatin1String("MNF09")}, {QLatin1String("MNF12"), QLatin1String("MNF13")},
    {QLatin1String("MNF26"), QLatin1String("MNF27")}, {QLatin1String("MNF28"), QLatin1String("MNF29")},
    {QLatin1String(""), QLatin1String("")},
}};
