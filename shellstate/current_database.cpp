/*
 * Reads the values that belong to a database out of its tables and into the program's globals. For
 * a file, ReadFileIdentity, ReadSystemOptions and ReadWbsType return what they find and leave the
 * caller to apply it; at an on-line login LoadSystemInformation writes the globals itself.
 * ResetCurrentValues has to come before a load, since a load that finds no record changes nothing.
 * DatabaseInForce and PutInForce copy the whole set out and back, for a caller that must return to
 * the earlier database.
 */
#include "shellstate/current_database.h"

#include "core/paths.h"
#include "core/vb.h"
#include "shellstate/shell_globals.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

THashedPasscode gtExpectedPasscode;

namespace {

constexpr int kSaltBytes = 16;
constexpr std::uint8_t kUnset = 255;
constexpr std::uint8_t kDefaultIdleLimit = 5;

// Positions of the system information in table 20000.
enum SystemInfoField {
    kInfoSystemId = 0,
    kInfoSoftwareMajor = 1,
    kInfoSoftwareMinor = 2,
    kInfoCountry = 3,
    kInfoPasscode = 4,
    kInfoIdleLimit = 5,
    kInfoConfigMajor = 6,
    kInfoConfigMinor = 7,
    kInfoWbsType = 8,
};

QByteArray digestOf(const QByteArray& salt, const QString& passcode)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(passcode.toUtf8());
    return hash.result();
}

// Compares every byte, so the time taken tells nothing about where a guess went wrong.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    // A kept hash that is not 32 bytes long, such as a damaged one, is refused here, before the
    // loop indexes both arrays by one length.
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

bool isUnset(const db::Value& value)
{
    return value.isNull() || value.toLong() == kUnset;
}

std::uint8_t byteOr(const db::Value& value, std::uint8_t ifUnset)
{
    return isUnset(value) ? ifUnset : std::uint8_t(value.toLong());
}

QString trimmedTextOf(const db::Value& value)
{
    return value.isNull() ? QString() : vb::Trim(value.toText());
}

// "1" and "75" give 175: the parts are read through their text.
std::int16_t versionOf(const db::Value& major, const db::Value& minor)
{
    // The minor part is added as a number, not appended as text: "1" and "5" give 105, not 150.
    return vb::CInt(double(vb::CInt(vb::Val(major.toText()) * 100)) + vb::Val(minor.toText()));
}

QString adminPasscode(db::Database& work)
{
    gsSql = QStringLiteral("SELECT * FROM 201 WHERE tenant_no = 0");
    auto tenants = work.openRecordset(gsSql);
    // Without a tenant 0 the text is empty, which HashPasscode turns into the record that matches
    // nothing.
    const QString passcode = tenants->eof() ? QString() : trimmedTextOf(tenants->field(1));
    tenants->close();
    return passcode;
}

// The system's passcode is not kept in clear once it has been taken in.
void clearSystemPasscode(db::Recordset& info)
{
    info.edit();
    info.setField(kInfoPasscode, db::Value());
    info.update();
}

} // namespace

THashedPasscode HashPasscode(const QString& passcode)
{
    if (passcode.isEmpty())
        return {};
    std::array<quint32, kSaltBytes / 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray salt(reinterpret_cast<const char*>(words.data()), kSaltBytes);
    return {QString::fromLatin1(salt.toHex()), QString::fromLatin1(digestOf(salt, passcode).toHex())};
}

bool PasscodeMatches(const QString& typed, const THashedPasscode& kept)
{
    if (kept.isEmpty() || typed.isEmpty())
        return false;
    const QByteArray salt = QByteArray::fromHex(kept.Salt.toLatin1());
    return sameBytes(digestOf(salt, typed), QByteArray::fromHex(kept.Hash.toLatin1()));
}

void StoreFilePasscode(db::Database& file, const QString& passcode)
{
    const THashedPasscode hashed = HashPasscode(passcode);
    auto info = file.openRecordset(QStringLiteral("SELECT * FROM file_info"));
    if (info->eof())
        throw db::Error(db::kErrNoCurrentRecord, QStringLiteral("file_info has no record."));
    info->edit();
    // Set to Null on every store, so a clear passcode already in the record does not outlive the
    // first one stored here.
    info->setField(QStringLiteral("passcode"), db::Value());
    info->setField(QStringLiteral("passcode_salt"), hashed.isEmpty() ? db::Value() : db::Value(hashed.Salt));
    info->setField(QStringLiteral("passcode_hash"), hashed.isEmpty() ? db::Value() : db::Value(hashed.Hash));
    info->update();
    info->close();
}

bool CheckFilePasscode(db::Database& file, const QString& typed)
{
    return PasscodeMatches(typed, ReadFileIdentity(file).Passcode);
}

TFileIdentity ReadFileIdentity(db::Database& file)
{
    gsSql = QStringLiteral("SELECT * FROM file_info");
    auto info = file.openRecordset(gsSql);
    info->moveFirst();
    TFileIdentity identity;
    identity.SystemId = byteOr(info->field(QStringLiteral("System_id")), 1);
    identity.Country = byteOr(info->field(QStringLiteral("country_id")), 1);
    identity.Version = vb::CInt(vb::Val(info->field(0).toText()));
    identity.Passcode = {trimmedTextOf(info->field(QStringLiteral("passcode_salt"))),
                         trimmedTextOf(info->field(QStringLiteral("passcode_hash")))};
    info->close();
    return identity;
}

TSystemOptions ReadSystemOptions(db::Database& database)
{
    gsSql = QStringLiteral("SELECT * FROM 860");
    auto options = database.openRecordset(gsSql);
    TSystemOptions result;
    if (!options->eof()) {
        const auto holds = [&options](int field, int value) -> std::int16_t {
            // A table with fewer columns than the option's position counts as that option off
            // instead of raising.
            if (field >= options->fieldCount())
                return 0;
            const db::Value stored = options->field(field);
            return !stored.isNull() && stored.toLong() == value ? -1 : 0;
        };
        result.Option5 = holds(5, 1);
        result.Option25 = holds(25, 1);
        result.Option34 = holds(34, 1);
        // This one is on for 2, not 1: a stored 1 gives 0.
        result.Option39 = holds(39, 2);
    }
    options->close();
    return result;
}

void ApplySystemOptions(const TSystemOptions& options)
{
    gbSystemOption5 = options.Option5;
    gbSystemOption25 = options.Option25;
    gbSystemOption34 = options.Option34;
    gbSystemOption39 = options.Option39;
}

std::uint8_t ReadWbsType(db::Database& file, std::uint8_t country)
{
    const std::uint8_t byCountry = country == 0 ? 1 : 0;
    try {
        gsSql = QStringLiteral("SELECT * FROM 845 Where item_no=0 and wbs_no=0");
        auto options = file.openRecordset(gsSql);
        if (options->eof())
            return byCountry;
        const db::Value stored = options->field(56);
        const std::int64_t type = stored.isNull() ? 0 : stored.toLong();
        // Once the record exists the country no longer counts: with country 0, a Null or a 7 in
        // field 56 gives 0, not 1.
        return type == 1 || type == 2 ? std::uint8_t(type) : 0;
    } catch (const std::exception&) {
        return byCountry;
    }
}

void ResetCurrentValues()
{
    // Country, system id, both versions, the database handle and the path are left as they were.
    gtExpectedPasscode = {};
    gnIdleLimit = kDefaultIdleLimit;
    gnWbsType = 0;
    ApplySystemOptions({});
}

void LoadSystemInformation(db::Database& work)
{
    gsSql = QStringLiteral("SELECT * FROM 20000");
    auto info = work.openRecordset(gsSql);
    if (info->eof())
        return;
    // An unset country stays 255 here, where ReadFileIdentity would read it as 1.
    gnCountry = byteOr(info->field(kInfoCountry), kUnset);
    gnSystemId = byteOr(info->field(kInfoSystemId), 1);
    gnIdleLimit = byteOr(info->field(kInfoIdleLimit), kDefaultIdleLimit);
    gnSystemVersion = versionOf(info->field(kInfoSoftwareMajor), info->field(kInfoSoftwareMinor));
    // Both halves are needed: with software 2 and 20 and either config half unset, the software
    // version 220 is used and gnDbVersion becomes 180. gnSystemVersion must therefore be set
    // first.
    const bool configReported = !isUnset(info->field(kInfoConfigMajor)) && !isUnset(info->field(kInfoConfigMinor));
    SetDatabaseVersionFromSystem(configReported
                                     ? versionOf(info->field(kInfoConfigMajor), info->field(kInfoConfigMinor))
                                     : gnSystemVersion);
    if (gnUserMode == 0) {
        // The passcode must be hashed before the clearing sets the field to Null. A later load of
        // the same cleared record finds Null and expects the empty record, which no typed passcode
        // matches.
        gtExpectedPasscode = HashPasscode(trimmedTextOf(info->field(kInfoPasscode)));
        clearSystemPasscode(*info);
    } else {
        gtExpectedPasscode = HashPasscode(adminPasscode(work));
    }
    const db::Value wbs = info->field(kInfoWbsType);
    gnWbsType = !wbs.isNull() && (wbs.toLong() == 1 || wbs.toLong() == 2) ? std::uint8_t(wbs.toLong()) : 0;
    info->close();
}

TDatabaseInForce DatabaseInForce()
{
    // The values stand in the order of the struct's fields, so a new field needs its place here
    // and in PutInForce. The copy shares ownership of the handle: the database object lives on
    // while the copy is held.
    return {gdbWork, gsDbPath, gnCountry, gnSystemId, gnDbVersion, gnSystemVersion, gnIdleLimit, gnWbsType,
            gtExpectedPasscode, {gbSystemOption5, gbSystemOption25, gbSystemOption34, gbSystemOption39}};
}

void PutInForce(const TDatabaseInForce& kept)
{
    gdbWork = kept.database;
    gsDbPath = kept.path;
    gnCountry = kept.country;
    gnSystemId = kept.systemId;
    gnDbVersion = kept.dbVersion;
    gnSystemVersion = kept.systemVersion;
    gnIdleLimit = kept.idleLimit;
    gnWbsType = kept.wbsType;
    gtExpectedPasscode = kept.expectedPasscode;
    ApplySystemOptions(kept.options);
}

bool ReopenWorkDatabase()
{
    if (gdbWork) {
        // Closes the database object itself, not just this handle: a TDatabaseInForce taken
        // earlier that shares it then holds a closed database. The handle is emptied before the
        // open, so a failed open leaves no stale one.
        gdbWork->close();
        gdbWork.reset();
    }
    try {
        gdbWork = db::Database::open(dbDir() + QStringLiteral("/workdb.mdb"));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void SetDatabaseVersionFromSystem(std::int16_t version)
{
    // The first test that fits decides, so their order matters: 99 gives 100, 150 stays 150, 200
    // gives 175, 220 gives 180 and 230 gives 176.
    if (version <= 100)
        gnDbVersion = 100;
    else if (version <= 174)
        gnDbVersion = version;
    else if (version <= 217)
        gnDbVersion = 175;
    else if (version <= 228)
        gnDbVersion = 180;
    else
        gnDbVersion = 176;
}
