/*
 * Turns the raw bytes of a login reply into the one record of table 20000. StoreSystemInformation
 * limits the count to the buffer, creates the table when it is missing and runs writeRecord inside
 * a transaction. kInfoFields drives both the column types and the walk through the bytes, so its
 * order must stay that of the message.
 */
#include "link/system_info_decoder.h"

#include "app/shell_globals.h"
#include "core/ansi.h"
#include "link/link_globals.h"
#include "link/link_message.h"

#include <algorithm>
#include <array>

namespace {

const QString kTable = QStringLiteral("20000");

struct InfoField {
    const char* name;
    int width;   // 1 a byte, more a text of that many bytes
};

// System id, software version, country, passcode, idle limit, configuration version, WBS type.
const std::array<InfoField, 9> kInfoFields = {{{"system_id", 1}, {"sw_major", 1}, {"sw_minor", 1},
                                               {"country", 1}, {"passcode", 4}, {"idle_limit", 1},
                                               {"db_major", 1}, {"db_minor", 1}, {"wbs_type", 1}}};

// Runs only when the table is missing, so a change to kInfoFields does not reach a table that
// already exists.
void createInfoTable(db::Database& work)
{
    db::TableDef def;
    def.name = kTable;
    for (const InfoField& field : kInfoFields) {
        db::FieldDef column;
        column.name = QString::fromLatin1(field.name);
        column.type = field.width == 1 ? db::FieldType::Byte : db::FieldType::Text;
        column.size = field.width == 1 ? 0 : field.width;
        def.fields.push_back(column);
    }
    work.createTable(def);
}

// Zero and 0xFF bytes become blanks before decoding, so such padding is trimmed at both ends and a
// field of nothing else gives an empty text.
QString bytesToText(const std::uint8_t* bytes, int count)
{
    QByteArray raw(reinterpret_cast<const char*>(bytes), count);
    for (char& c : raw) {
        if (c == '\0' || std::uint8_t(c) == 0xFF)
            c = ' ';
    }
    return ansi::decode(raw).trimmed();
}

void writeRecord(db::Database& work, std::int32_t byteCount)
{
    auto rs = work.openRecordset(QStringLiteral("SELECT * FROM ") + kTable);
    if (!rs->eof())
        work.execute(QStringLiteral("DELETE * FROM ") + kTable);
    // The passcode takes three bytes more than a one-byte field, hence the 3: 12 bytes give 9
    // fields, 10 give 7. With 7 bytes only the 4 fields before the passcode are read. With 3 or
    // fewer the old record is gone and none replaces it.
    const int fieldCount = std::min<int>(byteCount - 3, int(kInfoFields.size()));
    if (fieldCount < 1)
        return;
    rs->addNew();
    int position = 0;
    for (int p = 0; p < fieldCount && p < rs->fieldCount(); ++p) {
        const int width = kInfoFields[std::size_t(p)].width;
        if (position + width > byteCount)
            break;
        const std::uint8_t* at = gaReceiveData.data() + position;
        if (width == 1) {
            rs->setField(p, db::Value(int(*at)));
        } else {
            const QString text = bytesToText(at, width);
            if (!text.isEmpty())
                rs->setField(p, db::Value(text));
        }
        position += width;
    }
    rs->update();
}

} // namespace

void StoreSystemInformation(std::int16_t msgId, std::int32_t byteCount)
{
    if (msgId != MSG_SESSION || !gdbWork)
        return;
    byteCount = std::min<std::int32_t>(byteCount, std::int32_t(gaReceiveData.size()));
    db::Database& work = *gdbWork;
    try {
        if (!work.hasTable(kTable))
            createInfoTable(work);
        work.beginTrans();
        writeRecord(work, byteCount);
        work.commitTrans();
    } catch (const std::exception&) {
        // The error may have come before beginTrans, so one raised by the rollback is dropped as
        // well.
        try {
            work.rollback();
        } catch (const std::exception&) {
        }
    }
}
