/*
 * Shows a run of port fields as stations down a column and stores the cells back. The fill ties a
 * row to its field by position, while the save counts fields separately and moves on only for a
 * filled cell.
 */
#include "sheets/common/member_block.h"

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"

void ShowMembers(SheetCall& call, const PortStations& stations, const MemberBlock& block,
                 const RecordValues* record, int col)
{
    grid::GridModel& grid = call.grid;
    for (int row = block.firstRow; row < grid.Rows(); ++row) {
        // With firstRow 3 and firstField 10, row 5 shows field 12.
        const int field = block.firstField + row - block.firstRow;
        const bool inBlock = record && field <= block.lastField;
        grid.setTextMatrix(row, col, inBlock ? stations.Of(FieldOf(*record, field)) : QString());
    }
}

void StoreMembers(SheetCall& call, const MemberBlock& block, db::Recordset& record, int col)
{
    const grid::GridModel& grid = call.grid;
    int field = block.firstField;
    for (int row = block.firstRow; row < grid.Rows(); ++row) {
        const QString member = TrimmedCell(grid, row, col);
        if (member.isEmpty())
            continue;
        // Tested after the blank check, so empty rows beyond the last place do no harm.
        if (field > block.lastField)
            throw db::Error(db::kErrOverflow,
                            QStringLiteral("more members than the %1 places of the list")
                                .arg(block.lastField - block.firstField + 1));
        record.setField(field++, PortOfStation(member, call.tenant));
    }
    // Without this, members taken off the list would stay in the record's later fields.
    for (; field <= block.lastField; ++field)
        record.setField(field, kEmptyPort);
}
