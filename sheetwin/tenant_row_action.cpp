// AfterEdit action 8 of the station sheets: a check by MMC, then the accepted value is copied
// into the row of the station that table 217 pairs with the edited row's station. And the line
// classes: which station numbers may be set against each other.

#include "core/dialogs.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_host.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/edit_validators.h"
#include "sheetwin/edited_sheet.h"
#include "sheetwin/mmc_rules.h"
#include "sheetwin/number_plan.h"
#include "sheetwin/sheetwin_globals.h"
#include "sheetwin/sheetwin_text_ids.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

void showDuplicate()
{
    dialogs::msgBox(LoadTitleString(edit_text::kDuplicateEntry), dialogs::OKOnly | dialogs::Critical,
                    LoadTitleString(sheetwin_text::kInputTitle));
}

bool accepted()
{
    return gbEditAccepted == -1;
}

// MMC 102: destinations, their texts and the kind of destination.
void stationSheet102(EditedSheet& sheet, int row, int col, QString& text, const QString& parameter)
{
    grid::GridModel& grid = sheet.grdForm();
    if (IsOneOf(col, {4, 6, 8, 10})) {
        ConfirmMaximumLength(grid, row, col, LongValue(parameter), std::int32_t(text.size()));
    } else if (col == 2) {
        RestoreIfEmpty(grid, row, col, text);
        if (!text.isEmpty() && accepted())
            ApplyMmcSpecialAfterEdit(sheet, 102, row, col, text);
    } else if (IsOneOf(col, {3, 5, 7, 9, 11}) && !text.isEmpty() && accepted()) {
        ApplyMmcSpecialAfterEdit(sheet, 102, row, col, text);
        if (accepted() && CellText(grid, row, col) == CellText(grid, row, 1)) {
            showDuplicate();   // a station cannot be its own destination
            RefuseEdit(grid, row, col);
        }
    }
}

void checkByMmc(EditedSheet& sheet, std::int16_t mmc, int row, int col, QString& text, const QString& parameter,
                std::int16_t tenant)
{
    grid::GridModel& grid = sheet.grdForm();
    switch (mmc) {
    case 100:
    case 741:
        RestoreIfEmpty(grid, row, col, text);
        break;
    case 102:
        stationSheet102(sheet, row, col, text, parameter);
        break;
    case 301:
    case 310:
        CheckValueRange(grid, row, col, IntValue(vb::Mid(parameter, 1, 4)), LongValue(vb::Mid(parameter, 5, 4)),
                        LongValue(text));
        break;
    case 614:
        ApplyMmcSpecialAfterEdit(sheet, mmc, row, col, text);
        break;
    case 743:
        if (col == 2 || col == 3)
            CheckNumberInPlan(grid, row, col, IntValue(parameter), tenant, text);
        else if (col == 4)
            RestoreIfEmpty(grid, row, col, text);
        break;
    default:
        break;
    }
}

// The accepted value goes into the same column of the partner station's row as well.
void copyToPartner(EditedSheet& sheet, int row, int col)
{
    auto pairs = OpenConfiguration(QStringLiteral("SELECT * FROM 217"));
    if (pairs->eof())
        return;
    grid::GridModel& grid = sheet.grdForm();
    pairs->findFirst("port_no = " + QString::number(LongValue(grid.TextMatrix(row, 0))));
    if (pairs->noMatch())
        return;
    const db::Value partnerField = pairs->field(1);
    if (partnerField.isNull() || partnerField.toLong() == kNoPort)
        return;
    const std::int64_t partner = partnerField.toLong();
    const std::int16_t tenant = std::int16_t(IntValue(sheet.cboTenant().Text()) - 1);
    if (GetPortOfStationNumber(CellText(grid, row, col), tenant) == partner) {
        showDuplicate();   // the partner's own number
        RefuseEdit(grid, row, col);
        return;
    }
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (r != row && vb::Val(grid.TextMatrix(r, 0)) == double(partner)) {
            grid.setTextMatrix(r, col, grid.TextMatrix(row, col));
            return;
        }
    }
}

// Line types whose stations are of one class, as spans of types.
struct LineClass {
    std::vector<std::pair<int, int>> spans;
    bool sameTypeOnly;   // only a station of the very same type matches

    bool holds(std::int64_t type) const
    {
        return std::any_of(spans.begin(), spans.end(),
                           [type](const auto& span) { return type >= span.first && type <= span.second; });
    }
};

const std::vector<LineClass>& lineClasses()
{
    static const std::vector<LineClass> classes = {
        {{{0, 1}, {22, 22}, {26, 27}, {35, 35}, {42, 42}, {53, 53}}, false},
        {{{2, 2}, {25, 25}, {51, 51}, {68, 68}}, true},
        {{{5, 6}, {19, 19}, {206, 206}}, false},
        {{{28, 28}, {39, 39}, {52, 52}}, false},
        {{{29, 29}, {47, 47}}, false},
        {{{45, 45}, {77, 78}}, false},
        {{{49, 50}}, false},
        {{{54, 54}, {84, 84}}, false},
        {{{55, 60}, {73, 76}}, false},
        {{{61, 61}, {81, 83}, {85, 85}}, false},
        {{{62, 67}, {86, 91}, {210, 210}}, false},
        {{{69, 69}, {211, 211}}, false},
    };
    return classes;
}

// The line type of the station number in the dial number plan; nothing when it has none.
std::optional<std::int64_t> lineTypeOf(db::Recordset& plan, int tenantNumber, const QString& number)
{
    plan.findFirst("tenant" + QString::number(tenantNumber) + "_no = " + db::quote(number));
    if (plan.noMatch() || plan.field(1).isNull())
        return std::nullopt;
    return plan.field(1).toLong();
}

} // namespace

void ApplyTenantRowAction(EditedSheet& sheet, std::int16_t mmc, int row, int col, QString& text,
                          const QString& parameter, std::int16_t tenant, std::int16_t)
{
    checkByMmc(sheet, mmc, row, col, text, parameter, tenant);
    if (accepted())
        copyToPartner(sheet, row, col);
}

bool IsSameLineClass(EditedSheet& sheet, const QString& first, const QString& second)
{
    const int tenantNumber = IntValue(sheet.cboTenant().Text());
    auto plan = OpenConfiguration(QStringLiteral("SELECT * FROM 724"));
    const auto a = lineTypeOf(*plan, tenantNumber, first);
    const auto b = lineTypeOf(*plan, tenantNumber, second);
    if (!a || !b)
        return false;   // a number outside the plan has no class
    for (const LineClass& lineClass : lineClasses()) {
        if (lineClass.holds(*a))
            return lineClass.sameTypeOnly ? *b == *a : lineClass.holds(*b);
    }
    return false;
}
