// MMC 315: one pair of stations of the same line class, cells (1, 0) and (1, 1) of the only
// data row; table 315 holds the pair's ports as its one record. The fill shows the stored pair
// so that a save of the unchanged sheet writes it back as it was.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"

namespace {

constexpr int kPairRow = 1;
constexpr int kPairCells = 2;   // columns 0 and 1, fields 0 and 1

void FillLineClassPair(SheetCall& call)
{
    if (call.table.eof())
        return;
    call.table.moveFirst();
    for (int col = 0; col < kPairCells; ++col)
        call.grid.setTextMatrix(kPairRow, col, StationOfPort(call.table.field(col), call.tenant));
}

void SaveLineClassPair(SheetCall& call)
{
    const auto thePair = [&](RecordAppender& add) {
        add.Append([&](db::Recordset& record) {
            for (int col = 0; col < kPairCells; ++col)
                record.setField(col, PortOfShownStation(TrimmedCell(call.grid, kPairRow, col), call.tenant));
        });
    };
    ClearAndAppend(call.table, call.mmc, thePair);
}

const SheetCaseRegistration mmc315(315, FillLineClassPair, SaveLineClassPair);

}  // namespace
