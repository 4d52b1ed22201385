// MMC 744 and 747: one record per tenant (tenant_no in field 0). 744 lists numbered items down
// the sheet, row r being field r, each a code of the sheet's list (code 0 where nothing is
// set); 747 holds one number, 80 where nothing is set. Saving one tenant never touches the
// other's record.

#include "grid/grid_model.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/tenant_record.h"

namespace {

constexpr int kTenantField = 0;

// MMC 744: column 0 the item number (the row itself), column 1 its code.
constexpr int kItemCol = 0;
constexpr int kChoiceCol = 1;
constexpr int kUnsetItemCode = 0;

TenantRecord ItemRecord(const grid::GridModel& grid)
{
    return VerticalRecord(kTenantField, grid.FixedRows(), grid.Rows() - 1, [](int row) {
        return FieldColumn{.column = kChoiceCol, .field = row, .kind = CellKind::Code,
                           .unset = ShownText::Code(kUnsetItemCode), .emptyStores = db::Value(kUnsetItemCode)};
    });
}

void FillItems(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.setTextMatrix(row, kItemCol, QString::number(row));
    FillTenantRecord(call, ItemRecord(grid));
}

void SaveItems(SheetCall& call)
{
    SaveTenantRecord(call, ItemRecord(call.grid));
}

const SheetCaseRegistration mmc744(744, FillItems, SaveItems);

// MMC 747: the number in row 1, column 0, kept in field 1.
constexpr int kUnsetNumber = 80;

const TenantSheetRegistration mmc747(
    747, TenantRecord{kTenantField,
                      {{1,
                        {FieldColumn{.column = 0, .field = 1, .kind = CellKind::Number,
                                     .unset = ShownText::Fixed(QString::number(kUnsetNumber)),
                                     .emptyStores = db::Value(kUnsetNumber)}}}}});

}  // namespace
