#include "print/port_kinds.h"

#include "core/vb.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

namespace {

// The kind value is the row's fourth field.
constexpr int kKindField = 3;
constexpr int kEnglishTextField = 5;   // of item_select

// port_info names its groups in English, while the dial plan's page list shows them in the
// user's language: the shown page is looked up among the plan's pages for its English name.
QString EnglishGroupName(const QString& shown)
{
    auto pages = gdbSheetInfo->openRecordset(QStringLiteral("SELECT * FROM item_select WHERE mmc_no = 724"));
    const bool found = FindFirstApplicable(*pages, ItemTextColumn() + QStringLiteral(" = ") + db::quote(shown));
    const QString english = found ? vb::Trim(pages->field(kEnglishTextField).textOr()) : shown;
    pages->close();
    return english;
}

} // namespace

PortKinds::PortKinds()
{
    gsSql = QStringLiteral("SELECT * FROM port_info WHERE (syskind = 1 and cabinet >= 200) ");
    rows_ = gdbSheetInfo->openRecordset(gsSql);
}

PortKinds::~PortKinds()
{
    rows_->close();
}

std::optional<std::int16_t> PortKinds::KindOf(const QString& group)
{
    if (rows_->eof() && rows_->bof())
        return std::nullopt;
    // The System field holds the mask of the systems a row applies to; the group is named by
    // grp_name. A translated name may hold an apostrophe.
    rows_->findFirst(QStringLiteral("grp_name = ") + db::quote(EnglishGroupName(group)));
    if (rows_->noMatch())
        return std::nullopt;
    return std::int16_t(rows_->field(kKindField).longOr(0));
}
