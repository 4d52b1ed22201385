/*
 * Reads the wire layout of a message from db_info: its table, the fields and bytes of a record and
 * the width of each field. The lookup runs anew on each call that finds the definitions open, and
 * overwrites the shared gsSql.
 */
#include "transfer/message_map.h"

#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr int kTableColumn = 1;
constexpr int kFieldCountColumn = 2;
constexpr int kRecordSizeColumn = 3;
constexpr int kFirstWidthColumn = 4;

// The width columns stand between the record size and the first mask column.
std::vector<int> widthsOf(const db::Recordset& row, int fieldCount)
{
    const int end = row.fieldIndex(QStringLiteral("country"));
    std::vector<int> widths;
    // Ends at the field count or the first mask column, whichever comes first, so the list can be
    // shorter than the field count; a Null width counts as 1.
    for (int column = kFirstWidthColumn; column < end && int(widths.size()) < fieldCount; ++column)
        widths.push_back(int(row.field(column).longOr(1)));
    return widths;
}

} // namespace

std::optional<MessageMap> FindMessageMap(std::int16_t msgId)
{
    if (!gdbSheetInfo)
        return std::nullopt;
    try {
        gsSql = QStringLiteral("SELECT * FROM db_info");
        auto rows = gdbSheetInfo->openRecordset(gsSql);
        if (!FindFirstApplicable(*rows, QStringLiteral("msg_id = %1").arg(msgId)))
            return std::nullopt;
        MessageMap map;
        map.msgId = msgId;
        map.table = std::int16_t(rows->field(kTableColumn).toLong());
        map.fieldCount = int(rows->field(kFieldCountColumn).longOr(0));
        // A Null size becomes 0, for which the encoder sends nothing.
        map.recordSize = int(rows->field(kRecordSizeColumn).longOr(0));
        map.widths = widthsOf(*rows, map.fieldCount);
        return map;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
