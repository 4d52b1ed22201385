/*
 * Turns stored flag bytes into grid cells and back. A fill first sizes gaRowFlags, then unpacks
 * bytes into it or sets every flag, and last shows a column from it. The save does not use that
 * shared array: it packs its bytes straight from the grid cells.
 */
#include "sheets/common/flag_rows.h"

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"

std::vector<std::array<std::uint8_t, 2>> gaRowFlags;

namespace {

constexpr int kAllFlagsSet = 255;

}  // namespace

void ResetRowFlags(int entries)
{
    gaRowFlags.assign(std::size_t(entries), {0, 0});
}

void UnpackFlagByte(int flagColumn, int byteIndex, const db::Value& stored)
{
    // A stored 5 sets entries 0 and 2 of its group of eight and clears the other six.
    const int bits = stored.isNull() ? kAllFlagsSet : int(stored.toDouble());
    for (int bit = 0; bit < kFlagsPerByte; ++bit) {
        const std::size_t entry = std::size_t(byteIndex * kFlagsPerByte + bit);
        if (entry < gaRowFlags.size())
            gaRowFlags[entry][std::size_t(flagColumn)] = (bits >> bit) & 1;
    }
}

void SetAllRowFlags()
{
    for (auto& flags : gaRowFlags)
        flags = {1, 1};
}

void ShowRowFlags(SheetCall& call, int flagColumn, int col)
{
    grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        // at() throws when the grid has more data rows than gaRowFlags has entries, so
        // ResetRowFlags must have been given enough.
        const auto& flags = gaRowFlags.at(std::size_t(row - grid.FixedRows()));
        grid.setTextMatrix(row, col, call.CodeText(flags[std::size_t(flagColumn)]));
    }
}

std::vector<std::uint8_t> PackFlagRows(const grid::GridModel& grid, int col, int byteCount, MissingFlagRows missing)
{
    std::vector<std::uint8_t> bytes;
    for (int byteIndex = 0; byteIndex < byteCount; ++byteIndex) {
        int sum = 0;
        for (int bit = 0; bit < kFlagsPerByte; ++bit) {
            const int row = grid.FixedRows() + byteIndex * kFlagsPerByte + bit;
            if (row >= grid.Rows() && missing == MissingFlagRows::Skip)
                continue;
            sum += (1 << bit) * CodeOfText(TrimmedCell(grid, row, col), 0);
        }
        // Checked before the cast below, which would cut a sum of 256 to 0.
        if (sum > kAllFlagsSet)
            throw db::Error(db::kErrOverflow, QStringLiteral("Overflow (flag byte %1 of column %2).").arg(byteIndex).arg(col));
        bytes.push_back(std::uint8_t(sum));
    }
    return bytes;
}
