#include "transfer/read_back.h"

#include "link/link.h"
#include "link/link_controller.h"
#include "shellstate/shell_globals.h"
#include "transfer/bulk_compare.h"
#include "transfer/decoder.h"
#include "transfer/encoder.h"
#include "transfer/message_map.h"

#include <QTemporaryDir>

#include <utility>

namespace {

constexpr std::int16_t kDialPlan = 724;
constexpr std::int16_t kCards = 806;
const QString kPorts = QStringLiteral("8061");

void copyTable(db::Database& copy, const QString& table, bool withRows)
{
    copy.createTable(gdbWork->tableDef(table));
    if (!withRows)
        return;
    auto from = gdbWork->openRecordset(QStringLiteral("SELECT * FROM ") + table);
    auto to = copy.openRecordset(QStringLiteral("SELECT * FROM ") + table);
    for (; !from->eof(); from->moveNext()) {
        to->addNew();
        for (int field = 0; field < from->fieldCount(); ++field)
            to->setField(field, from->field(field));
        to->update();
    }
}

// A database of its own with the table's layout, empty, and the port table the decoding of a
// dial plan or a card list reads. None when the work database cannot give them.
std::shared_ptr<db::Database> emptyCopyOf(const QString& path, std::int16_t table)
{
    try {
        auto copy = db::Database::create(path);
        copyTable(*copy, QString::number(table), false);
        if ((table == kDialPlan || table == kCards) && gdbWork->hasTable(kPorts))
            copyTable(*copy, kPorts, true);
        return copy;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The reply goes into the copy while the request runs.
class ReplyInto {
public:
    explicit ReplyInto(db::Database& copy)
        : shell_(LinkController::current()->shell)
        , store_(std::exchange(shell_.storeReceivedMessageData, [&copy](std::int16_t msgId, std::int32_t count) {
            return StoreReceivedMessageDataIn(copy, msgId, count);
        }))
    {
    }
    ~ReplyInto() { shell_.storeReceivedMessageData = std::move(store_); }
    ReplyInto(const ReplyInto&) = delete;
    ReplyInto& operator=(const ReplyInto&) = delete;

private:
    LinkShell& shell_;
    std::function<bool(std::int16_t, std::int32_t)> store_;
};

QString orderedQuery(std::int16_t table)
{
    const QString sql = MakeSQL(table);
    return sql.isEmpty() ? UploadQuery(table, -1) : sql;
}

} // namespace

ReadBackResult ReadTableBack(std::int16_t msgId)
{
    const std::optional<MessageMap> map = FindMessageMap(msgId);
    QTemporaryDir dir;
    if (!map || !gdbWork || !dir.isValid())
        return {ReadBack::NotRead, LINK_NOT_READ};
    const std::shared_ptr<db::Database> copy = emptyCopyOf(dir.filePath(QStringLiteral("read_back.mdb")), map->table);
    if (!copy)
        return {ReadBack::NotRead, LINK_NOT_READ};
    std::uint8_t state = LINK_FAILED;
    {
        const ReplyInto into(*copy);
        // The upload tells what the read found, in its own words.
        const RunTellsTheSession quiet;
        state = RequestMessage(msgId, SUB_NONE, QString());
    }
    if (state != LINK_OK || !gdbWork || !gdbWork->isOpen()) {
        copy->close();
        return {ReadBack::NotRead, state == LINK_OK ? std::uint8_t(LINK_LOST) : state};
    }
    const bool same = CompareTableRecordsets(*copy, *gdbWork, orderedQuery(map->table));
    copy->close();
    return {same ? ReadBack::Same : ReadBack::Different, LINK_OK};
}
