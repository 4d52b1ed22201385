// MMC 860: the system options, one field of the single record of table 860 per grid row, shown
// in column 1 as a choice text or a number. Which rows are in view follows the country, the
// configuration version and the language. The save stores the record again and switches the
// four feature flags that the tree, the sheets and the transfer lists read, once the record
// has been stored.

#include "range_grid.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kValueColumn = 1;
constexpr int kLabelColumn = 0;
constexpr std::int16_t kTextReservedRow = 527;

enum class OptionKind {
    Choice,           // code + offset shows; the code of the text less the offset stores
    ChoiceOrUnset,    // as Choice, but an empty cell stores 255
    OnOff,            // a choice whose code 0 stores 0 and any other code 1
    Number,           // the value itself; an empty cell stores 255
};

struct OptionRow {
    OptionKind kind = OptionKind::Choice;
    int offset = 0;
    int unsetCode = 0;   // the code an unset field shows
};

bool IsOneOf(int row, std::initializer_list<int> rows)
{
    for (const int listed : rows)
        if (row == listed)
            return true;
    return false;
}

OptionRow OptionRowOf(int row)
{
    if (row == 3)
        return {OptionKind::Choice, 10};
    if (IsOneOf(row, {4, 25, 27, 28, 29, 33, 34, 35, 36, 37, 38, 39, 43}))
        return {OptionKind::Choice, 15};
    if (row == 5)
        return {OptionKind::Choice, 5};
    if (row == 6)
        return {OptionKind::OnOff, 15};
    if (IsOneOf(row, {7, 8, 41, 42}))
        return {OptionKind::Number};
    if (row == 26)
        return {OptionKind::OnOff, 20};
    if (row == 40)
        return {OptionKind::Choice, 30};
    if (row == 44)
        return {OptionKind::ChoiceOrUnset, 40, 2};
    if (row >= 45 && row <= 50)
        return {OptionKind::ChoiceOrUnset, 15};
    return {OptionKind::Choice, 0};
}

// ---- the feature flags ------------------------------------------------------------------------

struct FeatureFlag {
    int row;
    int onCode;            // the stored value that switches the flag on
    std::int16_t& flag;
};

std::array<FeatureFlag, 4> FeatureFlags()
{
    return {{{6, 1, gbSystemOption5}, {26, 1, gbSystemOption25}, {35, 1, gbSystemOption34}, {40, 2, gbSystemOption39}}};
}

// ---- fill -------------------------------------------------------------------------------------

QString OptionText(SheetCall& call, const OptionRow& option, const db::Value* value)
{
    const bool unset = !value || IsUnsetCode(*value);
    if (option.kind == OptionKind::Number)
        return unset ? QString() : value->toText();
    const int code = unset ? option.unsetCode : int(value->toLong());
    return call.CodeText(code + option.offset);
}

struct VisibilityStep {
    bool applies;
    std::vector<int> rows;
    bool show = false;
};

// In order: a later step overrides an earlier one for the same row.
std::vector<VisibilityStep> VisibilitySteps()
{
    const bool notFirstCountry = gnCountry != 0;
    const int version = gnDbVersion;
    return {
        {true, {34}},
        {gnCountry == 0 || gnCountry == 1, {35}},
        {notFirstCountry, {36}},
        {version >= 102 && notFirstCountry, {37, 38, 39}},
        {version >= 105 && notFirstCountry, {41}},
        {version >= 107 && notFirstCountry, {42}},
        {version >= 110, {37, 41, 42}, true},
        {version >= 110, {43}},
        {version >= 110 && gnLanguage != 10, {44}},
        {version >= 118, {45}},
        {version >= 120 && notFirstCountry, {46, 47, 48, 49, 50}},
    };
}

void SetRowVisibility(grid::GridModel& grid)
{
    grid.setRowHeightMin(0);
    const QString reserved = vb::Trim(LoadTitleString(kTextReservedRow));
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (vb::Trim(grid.TextMatrix(row, kLabelColumn)) == reserved)
            HideRow(grid, row);
    }
    for (const VisibilityStep& step : VisibilitySteps()) {
        if (!step.applies)
            continue;
        for (const int row : step.rows) {
            if (row >= grid.Rows())
                continue;
            if (step.show)
                ShowRow(grid, row);
            else
                HideRow(grid, row);
        }
    }
}

void FillSystemOptions(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    AlignLeft(grid, grid.FixedRows(), kLabelColumn, grid.Rows() - 1, kLabelColumn);
    std::optional<RecordValues> record;
    if (!call.table.eof()) {
        call.table.moveFirst();
        record = ValuesOf(call.table);
    }
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const db::Value* value = record ? &FieldOf(*record, row - 1) : nullptr;
        grid.setTextMatrix(row, kValueColumn, OptionText(call, OptionRowOf(row), value));
    }
    SetRowVisibility(grid);
}

// ---- save -------------------------------------------------------------------------------------

// A code its field cannot hold is refused rather than stored wrapped.
int ChoiceCode(const QString& text, const OptionRow& option)
{
    const int code = CodeOfText(vb::Trim(text), option.offset);
    if (code < 0)
        throw std::range_error("a choice below its list's first code: " + text.toStdString());
    return code;
}

double StoredValue(const QString& text, const OptionRow& option)
{
    switch (option.kind) {
    case OptionKind::Choice: return ChoiceCode(text, option);
    case OptionKind::ChoiceOrUnset: return text.isEmpty() ? kUnsetCode : ChoiceCode(text, option);
    case OptionKind::OnOff: return CodeOfText(vb::Trim(text), option.offset) == 0 ? 0 : 1;
    case OptionKind::Number: return text.isEmpty() ? kUnsetCode : vb::Val(text);
    }
    return kUnsetCode;
}

// The fields beyond the sheet's rows (options of later versions the message carries) keep
// what the record held.
void SaveSystemOptions(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    std::optional<RecordValues> kept;
    if (!call.table.eof()) {
        call.table.moveFirst();
        kept = ValuesOf(call.table);
    }
    std::vector<std::pair<std::int16_t*, std::int16_t>> flags;
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& add) {
        add.Append([&](db::Recordset& record) {
            for (int field = 0; kept && field < int(kept->size()); ++field)
                record.setField(field, (*kept)[std::size_t(field)]);
            for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
                const double value = StoredValue(grid.TextMatrix(row, kValueColumn), OptionRowOf(row));
                record.setField(row - 1, value);
                for (const FeatureFlag& feature : FeatureFlags()) {
                    if (feature.row == row)
                        flags.emplace_back(&feature.flag, value == feature.onCode ? -1 : 0);
                }
            }
        });
    });
    AfterSaveCommits([flags] {
        for (const auto& [flag, value] : flags)
            *flag = value;
    });
}

const SheetCaseRegistration mmc860(860, FillSystemOptions, SaveSystemOptions);

}  // namespace
