#pragma once
// What a configuration database brings with it when it becomes current: its identity record,
// its passcode, the option flags of table 860, its WBS type, and on-line the system
// information that the login stored. The passcode window reads these before it lets a
// database in; File / New stores a file's passcode through StoreFilePasscode.

#include "db/db.h"

#include <QString>

#include <cstdint>
#include <memory>

// A passcode as this program keeps it: a random salt and the SHA-256 digest of the salt
// bytes followed by the passcode's UTF-8 bytes, both as hexadecimal text. Empty when there
// is no passcode; an empty record matches nothing.
struct THashedPasscode {
    QString Salt;
    QString Hash;
    bool isEmpty() const { return Hash.isEmpty(); }
};

// A fresh salt for every call; the empty passcode gives the empty record.
THashedPasscode HashPasscode(const QString& passcode);
// Exact comparison (letter case counts) of a typed passcode with a kept one.
bool PasscodeMatches(const QString& typed, const THashedPasscode& kept);

// Writes the passcode of a configuration file into its file_info record (passcode_salt and
// passcode_hash; the clear passcode field stays Null). An empty passcode clears both, which
// leaves a file that cannot be opened. Raises when file_info has no record.
void StoreFilePasscode(db::Database& file, const QString& passcode);
// Whether the typed passcode is the one stored in the file's file_info record.
bool CheckFilePasscode(db::Database& file, const QString& typed);

// The identity record of a configuration file (file_info, first record).
struct TFileIdentity {
    std::int16_t Version = 0;      // field 0, e.g. 175
    std::uint8_t Country = 1;      // country_id; Null or 255 read as 1
    std::uint8_t SystemId = 1;     // System_id; Null or 255 read as 1
    THashedPasscode Passcode;
};
// Raises when the record cannot be read.
TFileIdentity ReadFileIdentity(db::Database& file);

// The four option flags of a database's table 860, -1 on and 0 off.
struct TSystemOptions {
    std::int16_t Option5 = 0;
    std::int16_t Option25 = 0;
    std::int16_t Option34 = 0;
    std::int16_t Option39 = 0;
};
// All off when the table has no record (Null never switches an option on). Raises when the
// table cannot be read.
TSystemOptions ReadSystemOptions(db::Database& database);
void ApplySystemOptions(const TSystemOptions& options);

// Off-line WBS type: 1 for country index 0, else 0, unless table 845 has the record
// item_no = 0 and wbs_no = 0, whose field 56 then decides (1 or 2; anything else gives 0).
// A table that cannot be read counts as one without that record.
std::uint8_t ReadWbsType(db::Database& file, std::uint8_t country);

// The passcode the passcode window expects of the database it is letting in.
extern THashedPasscode gtExpectedPasscode;

// Forgets the values of the previous database: expected passcode, idle limit (back to 5),
// WBS type and option flags. Called before the values of a new database are loaded.
void ResetCurrentValues();

// On-line login: the system information of table 20000 of the work database sets gnCountry,
// gnSystemId, gnIdleLimit, gnSystemVersion, gnDbVersion, the expected passcode (SUPER: the
// system's passcode, which is then cleared from the table; ADMIN: tenant 0's passcode of
// table 201) and gnWbsType. Without a record nothing changes. Raises on a failed read (the
// values set before it stay set).
void LoadSystemInformation(db::Database& work);

// Sets gnDbVersion from the version a system reports: 100 and below give 100, up to 174
// itself, up to 217 give 175, up to 228 give 180, above that 176.
void SetDatabaseVersionFromSystem(std::int16_t version);

// The database in force and what it brought: its handle and path, and the values read from it.
struct TDatabaseInForce {
    std::shared_ptr<db::Database> database;
    QString path;
    std::uint8_t country = 1;
    std::uint8_t systemId = 1;
    std::int16_t dbVersion = 0;
    std::int16_t systemVersion = 0;
    std::uint8_t idleLimit = 0;
    std::uint8_t wbsType = 0;
    THashedPasscode expectedPasscode;
    TSystemOptions options;
};
TDatabaseInForce DatabaseInForce();
// Makes `kept` the database in force again, with its values.
void PutInForce(const TDatabaseInForce& kept);

// Makes the work database of the program folder gdbWork again (after a bulk transfer).
// False when it cannot be opened; gdbWork is then empty.
bool ReopenWorkDatabase();
