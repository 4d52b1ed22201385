#include "print/port_kinds.h"

#include "shellstate/shell_globals.h"

namespace {

// The kind value is the row's fourth field.
constexpr int kKindField = 3;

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

std::optional<std::int16_t> PortKinds::KindOf(const QString& system)
{
    if (rows_->eof() && rows_->bof())
        return std::nullopt;
    // The system's name is a translated text and may hold an apostrophe.
    rows_->findFirst(QStringLiteral("system = ") + db::quote(system));
    if (rows_->noMatch())
        return std::nullopt;
    return std::int16_t(rows_->field(kKindField).longOr(0));
}
