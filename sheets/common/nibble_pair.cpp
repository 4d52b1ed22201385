/*
 * Shows one byte field as two code texts and packs the two cells into a byte again. Each column
 * has its own offset, added to the nibble on showing and handed to the code lookup on saving.
 */
#include "sheets/common/nibble_pair.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"

namespace {

constexpr int kNibble = 16;

int NibbleOfCell(const QString& text, const NibblePair& pair, int offset)
{
    // Returned ahead of the lookups, so neither the words nor the offset affect an empty cell.
    if (text.isEmpty())
        return 0;
    for (const auto& [word, nibble] : pair.words) {
        if (text == word)
            return nibble;
    }
    return CodeOfText(text, offset);
}

}  // namespace

void ShowNibblePair(SheetCall& call, int row, const RecordValues& record, const NibblePair& pair)
{
    const db::Value& value = FieldOf(record, pair.field);
    if (IsUnsetCode(value)) {
        call.grid.setTextMatrix(row, pair.lowColumn, call.DefaultText(pair.lowColumn));
        call.grid.setTextMatrix(row, pair.highColumn, call.DefaultText(pair.highColumn));
        return;
    }
    const int packed = vb::CInt(value.toDouble());
    // With offsets 40 and 50, a stored 97 splits into low 1 and high 6 and shows the texts of
    // codes 41 and 56.
    call.grid.setTextMatrix(row, pair.lowColumn, call.CodeText(packed % kNibble + pair.lowOffset));
    call.grid.setTextMatrix(row, pair.highColumn, call.CodeText(packed / kNibble + pair.highOffset));
}

void StoreNibblePair(SheetCall& call, int row, db::Recordset& record, const NibblePair& pair)
{
    const int low = NibbleOfCell(TrimmedCell(call.grid, row, pair.lowColumn), pair, pair.lowOffset);
    // Checked by itself because the sum can hide it: high 1 with low -1 would pack to 15, a valid
    // byte.
    if (low < 0 || low > 255)
        throw db::Error(db::kErrOverflow, "low nibble code out of a byte");
    const int high = NibbleOfCell(TrimmedCell(call.grid, row, pair.highColumn), pair, pair.highOffset);
    record.setField(pair.field, high * kNibble + low);
}
