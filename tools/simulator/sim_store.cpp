/*
 * Keeps the simulated system's state in a database, so that it outlives a run. A new file gets its
 * tables and defaults before the store is handed out, while an existing file is taken as it is.
 * Settings and reply data hold one row per key, found and then edited or added; uploads pile up as
 * a log. Message data is stored as hex text and turned back into bytes on reading. Nothing is
 * cached in the object, so a changed setting or reply counts from the next read.
 */
#include "sim_store.h"

#include <QFileInfo>

namespace sim {
namespace {

db::FieldDef field(const char* name, db::FieldType type, int size = 0)
{
    db::FieldDef def;
    def.name = QString::fromLatin1(name);
    def.type = type;
    def.size = size;
    return def;
}

db::TableDef table(const char* name, std::vector<db::FieldDef> fields)
{
    db::TableDef def;
    def.name = QString::fromLatin1(name);
    def.fields = std::move(fields);
    return def;
}

QString messageCriteria(int msgId)
{
    return QStringLiteral("msg_id = %1").arg(msgId);
}

} // namespace

Store::Store(std::shared_ptr<db::Database> database)
    : db_(std::move(database))
{
}

std::unique_ptr<Store> Store::openOrCreate(const QString& path)
{
    // The schema is not checked or completed here: a table or setting added to createSchema()
    // reaches new files only.
    if (QFileInfo::exists(path))
        return std::unique_ptr<Store>(new Store(db::Database::open(path)));
    auto store = std::unique_ptr<Store>(new Store(db::Database::create(path)));
    store->createSchema();
    return store;
}

void Store::createSchema()
{
    using T = db::FieldType;
    db_->createTable(table("sim_setting", {field("name", T::Text, 40), field("value", T::Text, 255)}));
    // systemInfo() and setSystemInfo() address these columns by position, 0 to 8, so a column
    // moved or inserted here must be moved there too.
    db_->createTable(table("sim_system", {field("system_code", T::Byte), field("sw_major", T::Byte),
                                          field("sw_minor", T::Byte), field("country", T::Byte),
                                          field("passcode", T::Text, 4), field("idle_limit", T::Byte),
                                          field("db_major", T::Byte), field("db_minor", T::Byte),
                                          field("wbs_type", T::Byte)}));
    db_->createTable(table("sim_message", {field("msg_id", T::Integer), field("data", T::Memo)}));
    db_->createTable(table("sim_upload", {field("msg_id", T::Integer), field("kind", T::Byte),
                                          field("sequence", T::Long), field("data", T::Memo)}));
    // Settings are rows of sim_setting, so these calls must come after that table is created;
    // numbers are kept as text and parsed by intSetting().
    setSetting(QStringLiteral("session_port"), QStringLiteral("5000"));
    setSetting(QStringLiteral("takeover_port"), QStringLiteral("5200"));
    setSetting(QStringLiteral("frame_data_size"), QStringLiteral("72"));
    setSetting(QStringLiteral("modem"), QStringLiteral("0"));
    setSetting(QStringLiteral("guard_ms"), QStringLiteral("1000"));
    setSystemInfo(SystemInfo{});
}

QString Store::setting(const QString& name, const QString& fallback) const
{
    auto rs = db_->openRecordset(QStringLiteral("SELECT * FROM sim_setting"));
    rs->findFirst(QStringLiteral("name = ") + db::quote(name));
    // The fallback stands in for a Null value as well as for a missing row.
    return rs->noMatch() ? fallback : rs->field(QStringLiteral("value")).textOr(fallback);
}

int Store::intSetting(const QString& name, int fallback) const
{
    bool ok = false;
    // Read without a fallback, so a missing setting fails the conversion just as text that is no
    // number does, and both end at the caller's fallback.
    const int value = setting(name).toInt(&ok);
    return ok ? value : fallback;
}

void Store::setSetting(const QString& name, const QString& value)
{
    auto rs = db_->openRecordset(QStringLiteral("SELECT * FROM sim_setting"));
    rs->findFirst(QStringLiteral("name = ") + db::quote(name));
    // addNew() or edit() has to come before the fields are set; choosing between them by name
    // keeps one row per setting.
    if (rs->noMatch()) {
        rs->addNew();
        rs->setField(QStringLiteral("name"), name);
    } else {
        rs->edit();
    }
    rs->setField(QStringLiteral("value"), value);
    rs->update();
}

SystemInfo Store::systemInfo() const
{
    SystemInfo info;
    auto rs = db_->openRecordset(QStringLiteral("SELECT * FROM sim_system"));
    // Without a row the defaults of SystemInfo apply. A row that is there but has a Null byte
    // column gives 255 for it instead.
    if (rs->eof())
        return info;
    auto byteAt = [&rs](int pos) { return std::uint8_t(rs->field(pos).longOr(255)); };
    info.systemCode = byteAt(0);
    info.softwareMajor = byteAt(1);
    info.softwareMinor = byteAt(2);
    info.country = byteAt(3);
    info.passcode = rs->field(4).textOr();
    info.idleLimit = byteAt(5);
    info.configMajor = byteAt(6);
    info.configMinor = byteAt(7);
    info.wbsType = byteAt(8);
    return info;
}

void Store::setSystemInfo(const SystemInfo& info)
{
    // The table holds a single row, since systemInfo() reads the first one it meets; the old row
    // goes before the new one is added.
    db_->execute(QStringLiteral("DELETE * FROM sim_system"));
    auto rs = db_->openRecordset(QStringLiteral("SELECT * FROM sim_system"));
    rs->addNew();
    const std::uint8_t bytes[] = {info.systemCode, info.softwareMajor, info.softwareMinor, info.country};
    for (int i = 0; i < 4; ++i)
        rs->setField(i, int(bytes[i]));
    rs->setField(4, info.passcode);
    const std::uint8_t tail[] = {info.idleLimit, info.configMajor, info.configMinor, info.wbsType};
    // Position 4 is the passcode, so the remaining four bytes go to columns 5 to 8.
    for (int i = 0; i < 4; ++i)
        rs->setField(5 + i, int(tail[i]));
    rs->update();
}

QByteArray Store::systemInfoBytes() const
{
    const SystemInfo info = systemInfo();
    QByteArray bytes;
    bytes.append(char(info.systemCode)).append(char(info.softwareMajor)).append(char(info.softwareMinor));
    bytes.append(char(info.country));
    // Cut or padded to exactly four characters, so the bytes behind it keep their places: "43"
    // becomes "43" and two spaces, "12345" becomes "1234". The total is 3 + 1 + 4 + 4 = 12 bytes.
    bytes.append(info.passcode.toLatin1().leftJustified(4, ' ', true));
    bytes.append(char(info.idleLimit)).append(char(info.configMajor)).append(char(info.configMinor));
    bytes.append(char(info.wbsType));
    return bytes;
}

std::optional<QByteArray> Store::replyData(int msgId) const
{
    auto rs = db_->openRecordset(QStringLiteral("SELECT * FROM sim_message"));
    rs->findFirst(messageCriteria(msgId));
    // No row and an empty reply differ: the first gives nullopt, the second an empty byte array,
    // which a caller can still send as a reply without data.
    if (rs->noMatch())
        return std::nullopt;
    return QByteArray::fromHex(rs->field(QStringLiteral("data")).textOr().toLatin1());
}

void Store::setReplyData(int msgId, const QByteArray& data)
{
    auto rs = db_->openRecordset(QStringLiteral("SELECT * FROM sim_message"));
    rs->findFirst(messageCriteria(msgId));
    if (rs->noMatch()) {
        rs->addNew();
        rs->setField(QStringLiteral("msg_id"), msgId);
    } else {
        rs->edit();
    }
    // Hex keeps zero bytes and bytes above 0x7F intact in a text column; replyData() reverses it.
    rs->setField(QStringLiteral("data"), QString::fromLatin1(data.toHex()));
    rs->update();
}

// One statement: a recordset over the whole table would read every upload kept so far before
// the system could acknowledge the next message.
void Store::recordUpload(int msgId, std::uint8_t kind, int sequence, const QByteArray& data)
{
    // A repeated message adds another row, so uploadCount() counts messages received, not distinct
    // ones. The data goes in last and is hex digits in quotes, so it cannot be mistaken for a
    // placeholder.
    db_->execute(QStringLiteral("INSERT INTO sim_upload (msg_id, kind, sequence, data) VALUES (%1, %2, %3, %4)")
                     .arg(msgId)
                     .arg(int(kind))
                     .arg(sequence)
                     .arg(db::quote(QString::fromLatin1(data.toHex()))));
}

int Store::uploadCount(int msgId) const
{
    auto rs = db_->openRecordset(QStringLiteral("SELECT * FROM sim_upload WHERE ") + messageCriteria(msgId));
    int count = 0;
    for (; !rs->eof(); rs->moveNext())
        ++count;
    return count;
}

void Store::loadConfiguration(const QString& path)
{
    const auto source = db::Database::open(path, true);
    for (const QString& name : source->tableNames()) {
        // Tables with this prefix are the store's own; copying them from the source would replace
        // its settings and uploads.
        if (name.startsWith(QLatin1String("sim_")))
            continue;
        // Dropped and created anew, so the table takes the source's layout as well as its rows.
        // Tables that the source lacks stay as they are.
        if (db_->hasTable(name))
            db_->execute(QStringLiteral("DROP TABLE ") + name);
        db_->createTable(source->tableDef(name));
        auto from = source->openRecordset(QStringLiteral("SELECT * FROM ") + name);
        auto to = db_->openRecordset(QStringLiteral("SELECT * FROM ") + name);
        for (; !from->eof(); from->moveNext()) {
            to->addNew();
            // Copying by position works because the target was just created from the source's own
            // definition.
            for (int i = 0; i < from->fieldCount(); ++i)
                to->setField(i, from->field(i));
            to->update();
        }
    }
}

bool Store::hasConfigurationTable(int table) const
{
    // Configuration tables are named by their number in decimal, so table 997 is looked up as
    // "997".
    return db_->hasTable(QString::number(table));
}

} // namespace sim
