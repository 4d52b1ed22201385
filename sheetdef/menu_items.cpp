#include "sheetdef/menu_items.h"

#include "core/vb.h"
#include "db/db.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

std::vector<TMenuItem> gaMenuItems;

namespace {

// The transfer lists show the WLAN entry as the whole block it carries.
constexpr std::int16_t kWlanMessage = 155;
const QString kWlanTransferText = QStringLiteral("845 : WLAN Options (845~849)");

constexpr std::uint8_t kChosen = 255;

std::int16_t int16Of(const db::Value& value)
{
    return std::int16_t(value.toLong());
}

// The row test: applicable to the current country, system and version, and flagged for the
// kind. Both are read for every row, so a row with a Null mask fails the build.
bool rowBelongs(const db::Recordset& rows, std::uint8_t kind)
{
    const bool applies = RowApplies(rows);
    const db::Value flag = rows.field(QStringLiteral("flag"));
    return applies && !flag.isNull() && (flag.toLong() & kind) == kind;
}

void takeRow(const db::Recordset& rows, std::uint8_t kind, std::vector<TMenuItem>& list)
{
    TMenuItem item;
    item.Index = std::int16_t(list.size());
    item.MsgId = int16Of(rows.field(QStringLiteral("msg_id")));
    item.MmcNo = int16Of(rows.field(QStringLiteral("mmc_no")));
    item.MmcGroup = std::uint8_t(rows.field(QStringLiteral("mmc_group")).toLong());
    item.Text = rows.field(TreeTextPosition()).toText();
    item.Checked = kChosen;
    if ((kind == kMenuUpload || kind == kMenuDownload) && item.MsgId == kWlanMessage)
        item.Text = kWlanTransferText;
    list.push_back(item);
}

void takeRowsOf(db::Recordset& rows, std::uint8_t kind, std::vector<TMenuItem>& list)
{
    for (; !rows.eof(); rows.moveNext()) {
        if (rowBelongs(rows, kind))
            takeRow(rows, kind, list);
    }
}

void buildSuperList(std::uint8_t kind, std::vector<TMenuItem>& list)
{
    gsSql = QStringLiteral("SELECT * FROM TREE_TEXT ORDER BY ") + ItemTextColumn();
    auto rows = gdbSheetInfo->openRecordset(gsSql);
    takeRowsOf(*rows, kind, list);
    rows->close();
}

// The text of 802 is a pattern prefix: its own wildcard characters must match themselves.
QString literalLikePrefix(const QString& text)
{
    QString prefix;
    for (const QChar c : text) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            prefix += QLatin1Char('[') + c + QLatin1Char(']');
        else
            prefix += c;
    }
    return prefix;
}

// The MMCs that table 802 opens to tenant 1, each by the rows whose English text begins
// with its number.
void buildAdminList(std::uint8_t kind, std::vector<TMenuItem>& list)
{
    gsSql = QStringLiteral("SELECT * FROM 802 WHERE tenant1 = 1 ORDER BY mmc_no");
    auto permitted = gdbWork->openRecordset(gsSql);
    for (; !permitted->eof(); permitted->moveNext()) {
        const QString number = vb::Trim(permitted->field(0).toText());
        gsSql = QStringLiteral("SELECT * FROM TREE_TEXT WHERE english like ")
            + db::quote(literalLikePrefix(number) + QLatin1Char('*'));
        auto rows = gdbSheetInfo->openRecordset(gsSql);
        takeRowsOf(*rows, kind, list);
        rows->close();
    }
    permitted->close();
}

} // namespace

void BuildMenuItemList(std::uint8_t kind, std::vector<TMenuItem>& list)
{
    if (gnUserMode != 0 && kind != kMenuGlobal) {
        list = gaMenuItems;
        return;
    }
    std::vector<TMenuItem> built;
    if (gnUserMode == 0)
        buildSuperList(kind, built);
    else
        buildAdminList(kind, built);
    if (built.empty())
        built.push_back(TMenuItem{});
    list = std::move(built);
}
