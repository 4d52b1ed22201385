// MMC 310, 312, 316-321 and 326: station sheets of the station classes, one record per port
// (321: one per port and class table) saved by row upsert. Their coded cells show an unset
// value as the text of a fixed code, so a value never set and that code look alike.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"

namespace {

// A coded column whose unset value and emptied cell are both the code `fixed`.
FieldColumn FixedCodeColumn(int column, int field, int fixed)
{
    return {.column = column, .field = field, .kind = CellKind::Code, .unset = ShownText::Code(fixed),
            .emptyStores = fixed};
}

// MMC 310: the class group, never set shown as 1; an emptied cell stores 0.
const StationRecords kClassGroup = OneRecordPerPort({OneBasedColumn(2, 1, ShownText::Fixed(QStringLiteral("1")), 0)});

// MMC 312: transfer and recall, both allowed (code 1) unless set.
const StationRecords kTransferAndRecall = OneRecordPerPort({FixedCodeColumn(2, 1, 1), FixedCodeColumn(3, 2, 1)});

// MMC 316: the alternate station (the voice mail's text keeps port 2000) and when it takes the
// call, both busy and no answer (code 2) unless set.
const StationRecords kAlternateStation = OneRecordPerPort({
    {.column = 2, .field = 1, .kind = CellKind::ShownStation, .emptyStores = kEmptyPort},
    FixedCodeColumn(3, 2, 2),
});

// MMC 317, 318 and 319: the class table, the first (code 0) unless set.
const StationRecords kClassTable = OneRecordPerPort({FixedCodeColumn(2, 1, 0)});

// MMC 320: the table entry, empty unless set; an emptied cell stores 255.
const StationRecords kTableEntry = OneRecordPerPort({OneBasedColumn(2, 1, ShownText::Empty(), kUnsetCode)});

// MMC 326: the call limit, empty unless set.
const StationRecords kCallLimit = OneRecordPerPort({
    {.column = 2, .field = 1, .kind = CellKind::WideNumber, .emptyStores = kEmptyPort},
});

// MMC 321: each column from FixedCols on is a class table of its own record (table_no = the
// column less FixedCols); its text shows as stored and every cell is saved, an empty one as
// the zero-length text.
constexpr int kTableNoField = 1;
constexpr int kCodeField = 2;

StationRecords ClassTableCodesOf(const grid::GridModel& grid)
{
    StationRecords records;
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        records.push_back({.columns = {{.column = col, .field = kCodeField, .kind = CellKind::PaddedText}},
                           .subKeyName = QStringLiteral("table_no"),
                           .subKeyField = kTableNoField,
                           .subKey = col - grid.FixedCols()});
    }
    return records;
}

const StationSheetRegistration mmc310(310, kClassGroup);
const StationSheetRegistration mmc312(312, kTransferAndRecall);
const StationSheetRegistration mmc316(316, kAlternateStation);
const StationSheetRegistration mmc317(317, kClassTable);
const StationSheetRegistration mmc318(318, kClassTable);
const StationSheetRegistration mmc319(319, kClassTable);
const StationSheetRegistration mmc320(320, kTableEntry);
const StationSheetRegistration mmc321(321, ClassTableCodesOf);
const StationSheetRegistration mmc326(326, kCallLimit);

}  // namespace
