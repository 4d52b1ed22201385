/*
 * Gives the editing rules their data: opens the queries, reads cell texts and numbers, and finds
 * the digit and parameter that govern a cell. Find reads a rule once and keeps it; Kind and
 * Parameter then answer from that copy without a query. The queries opened here leave their text
 * in the global gsSql, and a refusal relies on gsCellTextBefore still holding the old text of the
 * cell being edited.
 */
#include "sheetwin/edit_rules_common.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <map>
#include <tuple>

std::unique_ptr<db::Recordset> OpenDefinitions(const QString& sql)
{
    gsSql = sql;
    return gdbSheetInfo->openRecordset(gsSql);
}

std::unique_ptr<db::Recordset> OpenConfiguration(const QString& sql)
{
    gsSql = sql;
    return gdbWork->openRecordset(gsSql);
}

std::unique_ptr<db::Recordset> OpenCodeList(std::int16_t mmc)
{
    return OpenDefinitions("SELECT * FROM item_select WHERE mmc_no = " + QString::number(mmc));
}

std::optional<QString> LineTypePlanQuery(std::int16_t key)
{
    auto lineTypes = OpenDefinitions("SELECT * FROM LineType");
    if (!FindFirstApplicable(*lineTypes, "mmc_no = " + QString::number(key)))
        return std::nullopt;
    // The count includes the first device, so a count of 3 takes fields 2, 3 and 4. Field 2 is
    // used whatever the count.
    const int count = IntValue(lineTypes->field(1).toText());
    QString sql = "SELECT * FROM 724 WHERE device = " + lineTypes->field(2).toText();
    for (int i = 2; i <= count; ++i)
        sql += " or device = " + lineTypes->field(i + 1).toText();
    return sql;
}

QString CellText(const grid::GridModel& grid, int row, int col)
{
    return vb::Trim(grid.TextMatrix(row, col));
}

void RefuseEdit(grid::GridModel& grid, int row, int col)
{
    grid.setTextMatrix(row, col, gsCellTextBefore);
    gbEditAccepted = 0;
}

std::int16_t IntValue(const QString& text)
{
    return vb::CInt(vb::Val(text));
}

std::int32_t LongValue(const QString& text)
{
    return vb::CLng(vb::Val(text));
}

namespace {

// The rules found, kept while the definitions file stays as it was: every cell entry asks for
// its rule. The country, system and version pick the row, so each has rules of its own.
struct FoundRules {
    // Weak, so that kept rules do not keep a closed file alive; once it is gone, lock() gives null
    // and the next Find starts afresh.
    std::weak_ptr<db::Database> definitions;
    QByteArray mark;
    // An empty optional is kept as well, so an MMC without a rule is not looked up again at each
    // cell.
    std::map<std::tuple<QString, int, int, int, int>, std::optional<EditRuleRow>> rules;
};

FoundRules& foundRules()
{
    static FoundRules found;
    return found;
}

} // namespace

std::optional<EditRuleRow> EditRuleRow::Find(const QString& table, std::int16_t mmc)
{
    FoundRules& found = foundRules();
    const QByteArray mark = gdbSheetInfo->changeMark();
    if (found.definitions.lock() != gdbSheetInfo || found.mark != mark)
        found = {gdbSheetInfo, mark, {}};
    const auto question = std::make_tuple(table, int(mmc), int(gnCountry), int(gnSystemId), int(gnDbVersion));
    if (const auto known = found.rules.find(question); known != found.rules.end()) {
        // Read would have set gsSql, so a kept answer leaves the same text there.
        gsSql = "SELECT * FROM " + table;
        return known->second;
    }
    std::optional<EditRuleRow> rule = Read(table, mmc);
    found.rules.emplace(question, rule);
    return rule;
}

std::optional<EditRuleRow> EditRuleRow::Read(const QString& table, std::int16_t mmc)
{
    auto rows = OpenDefinitions("SELECT * FROM " + table);
    if (!FindFirstApplicable(*rows, "mmc_no = " + QString::number(mmc)))
        return std::nullopt;
    EditRuleRow rule;
    const db::Value orientation = rows->field(1);
    rule.byColumn_ = !orientation.isNull() && orientation.toDouble() == 0;
    rule.kinds_ = rows->field(2).textOr();
    // The parameters of the positions the kinds text reaches, the only ones a rule asks for: a
    // rule table has a field for every column.
    const int kept = std::min(rows->fieldCount(), int(rule.kinds_.size()) + 3);
    // With a kinds text of 5 digits, at most fields 0 to 7 are copied.
    rule.fields_.reserve(std::size_t(kept));
    for (int i = 0; i < kept; ++i)
        rule.fields_.push_back(rows->field(i));
    return rule;
}

int EditRuleRow::Kind(int index) const
{
    const int position = index + 1;
    // Index 254 is position 255, the last allowed; 255 raises, and so does -1.
    if (position < 1 || position > 255)
        throw vb::Error(vb::Error::Overflow, "rule position beyond a byte");
    if (position > kinds_.size())
        return 0;
    const QChar digit = kinds_.at(position - 1);
    return digit >= u'0' && digit <= u'9' ? digit.unicode() - u'0' : 0;
}

// With 5 digits kept, index 4 gives field 7, and index 5 raises even where the table has a further
// field. Negatives are tested separately because -1 would wrap round to field 2, the kinds text.
db::Value EditRuleRow::Parameter(int index) const
{
    const std::size_t field = std::size_t(index) + 3;
    if (index < 0 || field >= fields_.size())
        throw db::Error(db::kErrItemNotFound, "no rule parameter for this cell");
    return fields_[field];
}
