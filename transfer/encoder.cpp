#include "transfer/encoder.h"

#include "link/link_controller.h"
#include "link/request_end.h"
#include "link/session_events.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_host.h"
#include "shellstate/shell_globals.h"
#include "transfer/message_map.h"
#include "transfer/read_back.h"
#include "transfer/sent_tables.h"
#include "transfer/transfer_globals.h"
#include "transfer/upload_sender.h"


namespace {

constexpr int kLargestRecord = 255;

// The group selector of the active sheet window; -1 when there is none to ask.
int activeGroupIndex()
{
    if (!gobjSheetHost || gobjSheetHost->Kind() != SheetHostKind::SheetWindow)
        return -1;
    return gobjSheetHost->cboGroup().ListIndex();
}

void showUploadProgress(std::int16_t msgId)
{
    if (gnTransferMode != 0)
        return;
    std::int16_t mmc = 0;
    QString title;
    try {
        GetTreeText(msgId, mmc, title);
    } catch (const std::exception&) {
        return;
    }
    if (!title.isEmpty())
        LinkController::current()->shell.showProgress(title, LoadTitleString(kTextUploadProgress));
}

void hideProgress()
{
    LinkController::current()->shell.hideProgress();
}

// The records an upload of a table carries and their order. The fault log goes a group at a
// time, and only the entries whose clearing is asked: the upload is a part of the system's table.
struct UploadRows {
    QString filter;
    QString order;
};

UploadRows uploadRowsOf(std::int16_t table, int groupIndex)
{
    switch (table) {
    case 606:
    case 724: return {{}, QStringLiteral("port_no")};
    case 714: return {{}, QStringLiteral("tenant_no,entry_no")};
    case 845: return {{}, QStringLiteral("item_no DESC,wbs_no DESC")};
    case 997:
        return {QStringLiteral("(item = %1 and clear = 1)").arg(groupIndex == 1 || groupIndex < 0 ? 1 : 0),
                QStringLiteral("index")};
    default: return {};
    }
}

} // namespace

QString UploadQuery(std::int16_t table, int groupIndex)
{
    const UploadRows rows = uploadRowsOf(table, groupIndex);
    QString query = QStringLiteral("SELECT * FROM %1").arg(table);
    if (!rows.filter.isEmpty())
        query += QStringLiteral(" WHERE ") + rows.filter;
    if (!rows.order.isEmpty())
        query += QStringLiteral(" ORDER BY ") + rows.order;
    return query;
}

bool UploadCarriesPartOfTable(std::int16_t table)
{
    return !uploadRowsOf(table, -1).filter.isEmpty();
}

namespace {

// What the encoding of a table came to: its map row when there is something to send; none,
// unreadable, when the file did not give the table (a table it lacks, a read that failed).
struct EncodedTable {
    std::optional<MessageMap> map;
    bool unreadable = false;
};

std::optional<MessageMap> encodableMap(std::int16_t msgId)
{
    const std::optional<MessageMap> map = FindMessageMap(msgId);
    if (!map || map->recordSize < 1 || map->recordSize > kLargestRecord)
        return std::nullopt;
    return map;
}

// The upload's query of the table: the active sheet's group for the fault log.
QString uploadQueryOf(const MessageMap& map)
{
    return UploadQuery(map.table, activeGroupIndex());
}

// Fills the upload buffer with the rows the query reads from `source` (the file in force unless
// another is given).
EncodedTable encodeTable(const std::optional<MessageMap>& map, const QString& query, db::Database* source = nullptr)
{
    db::Database* const file = source ? source : gdbWork.get();
    if (!map || !file)
        return {};
    try {
        gsSql = query;
        auto rows = file->openRecordset(gsSql);
        if (rows->eof())
            return {};
        rows->moveLast();
        const int records = rows->recordCount();
        rows->moveFirst();
        gnUploadLength = map->recordSize * records;
        gaUploadData.assign(std::size_t(gnUploadLength), 0);
        const WireContext context = CurrentWireContext();
        const RecordsetRecord record(*rows);
        int position = 0;
        for (; !rows->eof(); rows->moveNext())
            position = EncodeRecord(*map, record, gaUploadData, position, context);
        return {map};
    } catch (const std::exception&) {
        return {std::nullopt, true};
    }
}

// An upload that went through keeps what it sent for a late answer's check; one that did not
// leaves nothing to check against.
void keepWhatWent(std::int16_t msgId, std::uint8_t outcome, const QString& query)
{
    const std::span<const std::uint8_t> image = UploadImage();
    if (outcome == LINK_OK)
        KeepSentTable(msgId, {{image.begin(), image.end()}, query});
    else
        ForgetSentTable(msgId);
}

} // namespace

std::optional<MessageMap> EncodeMessageTable(std::int16_t msgId)
{
    const std::optional<MessageMap> map = encodableMap(msgId);
    return map ? encodeTable(map, uploadQueryOf(*map)).map : std::nullopt;
}

std::vector<std::uint8_t> UploadImageOf(db::Database& file, std::int16_t msgId)
{
    const std::optional<MessageMap> map = encodableMap(msgId);
    if (!map || !encodeTable(map, uploadQueryOf(*map), &file).map)
        return {};
    const std::span<const std::uint8_t> image = UploadImage();
    return {image.begin(), image.end()};
}

std::uint8_t EncodeMmcTableForUpload(std::int16_t msgId, std::uint8_t kind)
{
    showUploadProgress(msgId);
    const std::optional<MessageMap> map = encodableMap(msgId);
    const QString query = map ? uploadQueryOf(*map) : QString();
    const EncodedTable table = encodeTable(map, query);
    std::uint8_t outcome = LINK_OK;
    if (table.map) {
        outcome = SendUploadMessages(msgId, kind, std::uint8_t(table.map->recordSize));
        keepWhatWent(msgId, outcome, query);
    } else if (table.unreadable) {
        // Nothing went: a bulk run names the table and the cause in its own box.
        outcome = LINK_NOT_READ;
        ExchangeEnded(outcome, [outcome] { TellEnd(outcome, ExchangeKind::Upload); });
    }
    // A bulk run shows its own window and keeps the main window disabled until it ends.
    if (gnTransferMode == 0)
        hideProgress();
    return outcome;
}

namespace {

// Whether the file still gives, by the query of the upload, the records it sent: only then may
// the table go again, so that nothing goes that the technician did not save.
bool fileGivesWhatWent(const MessageMap& map, const SentTable& sent)
{
    return encodeTable(map, sent.query).map && HoldsRecords(UploadImage(), sent.image, std::size_t(map.recordSize), true);
}

// What the read-back of a table answered late found (told), compared with what its last upload
// sent; none when nothing is kept of it to compare with.
std::optional<std::uint8_t> checkUploaded(std::int16_t msgId)
{
    const std::optional<MessageMap> map = encodableMap(msgId);
    std::optional<SentTable> sent = TakeSentTable(msgId);
    if (!map || !sent)
        return std::nullopt;
    showUploadProgress(msgId);
    const bool mayGoAgain = fileGivesWhatWent(*map, *sent);
    gaUploadData = sent->image;
    gnUploadLength = std::int32_t(sent->image.size());
    const std::uint8_t outcome = CheckUploadByReadBack(msgId, KIND_UPLOAD_SHEET, std::uint8_t(map->recordSize), mayGoAgain);
    keepWhatWent(msgId, outcome, sent->query);
    if (gnTransferMode == 0)
        hideProgress();
    return outcome;
}

} // namespace

std::uint8_t CheckUploadedTable(std::int16_t msgId)
{
    return checkUploaded(msgId).value_or(LINK_NOT_KNOWN);
}

LateAnswers CheckUploadsAnsweredLate(const LateAnswers& late)
{
    LateAnswers unchecked;
    const std::pair<const std::vector<std::int16_t>*, std::vector<std::int16_t>*> lists[] = {
        {&late.refused, &unchecked.refused}, {&late.notKnown, &unchecked.notKnown}};
    for (const auto& [tables, left] : lists) {
        for (const std::int16_t msgId : *tables) {
            if (!checkUploaded(msgId))
                left->push_back(msgId);
        }
    }
    return unchecked;
}
