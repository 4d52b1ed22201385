#pragma once
// The rows a table cache holds, kept compact: a large file's tables are read whole after it
// opens and stay in memory while it is open, so a row holds little more than the file does.
// Each field is one 32-bit cell in a table-wide array, row after row: a whole number of
// 31 bits is held in the cell itself, Null is a cell of its own, and anything else (texts,
// fractions, larger numbers) is an entry of a pool where equal texts are one entry. A row's
// values are decoded into a Value vector when read, the last row read kept decoded.
// A table read whole is then packed (shrink): cells that all fit 16 bits are held in 16, and
// rows whose rowids run 1, 2, 3 ... in slot order keep no map between the two; the first
// change after unpacks them.

#include "db/db.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace db {

class RowStore {
public:
    explicit RowStore(size_t fieldCount);

    size_t size() const { return count_; }
    bool contains(std::int64_t rowid) const { return slotOf(rowid) != kNoSlot; }
    // Adds the row or replaces what was held under its rowid.
    void put(std::int64_t rowid, const std::vector<Value>& values);
    void erase(std::int64_t rowid);
    void clear();
    // Once a table was read whole: gives back what growing left unused and packs the rows.
    void shrink();

    // The row's values in field order, valid until the store next changes or reads another
    // row; nullptr when the row is not held.
    const std::vector<Value>* row(std::int64_t rowid) const;
    // One field of a held row.
    Value value(std::int64_t rowid, size_t field) const;
    // The rowids held, ascending.
    std::vector<std::int64_t> rowids() const;
    // Calls f(rowid) for every row held.
    template <typename F>
    void forEachRowid(F f) const
    {
        if (consecutive_) {
            for (std::int64_t rowid = 1; rowid <= std::int64_t(count_); ++rowid)
                f(rowid);
            return;
        }
        for (const std::int64_t rowid : rowidOfSlot_) {
            if (rowid != kFreeSlot)
                f(rowid);
        }
    }

private:
    using Cell = std::uint32_t;
    using NarrowCell = std::int16_t;
    static constexpr std::uint32_t kNoSlot = UINT32_MAX;
    static constexpr std::int64_t kFreeSlot = INT64_MIN;
    static constexpr Cell kNullCell = 1;   // pool entry 0, never used

    std::uint32_t slotOf(std::int64_t rowid) const;
    std::uint32_t newSlot(std::int64_t rowid);
    Cell encode(const Value& v);
    Value decode(Cell c) const;
    Cell cell(size_t at) const { return narrow_ ? Cell(std::int32_t(narrowCells_[at])) : cells_[at]; }
    void packCells();
    void packSlots();
    void unpack();   // before a change
    void mapPooledTexts();

    size_t fields_;
    size_t count_ = 0;
    std::vector<Cell> cells_;                 // fields_ cells per slot
    std::vector<NarrowCell> narrowCells_;     // the same, packed, instead of cells_
    bool narrow_ = false;
    std::vector<std::int64_t> rowidOfSlot_;   // kFreeSlot: free
    std::vector<std::uint32_t> freeSlots_;
    // Rowids are mostly 1..rows: those below a bound find their slot by position, others
    // through the map.
    std::vector<std::uint32_t> denseSlots_;
    std::unordered_map<std::int64_t, std::uint32_t> sparseSlots_;
    bool consecutive_ = false;   // slot s holds rowid s + 1: rowidOfSlot_ and denseSlots_ are empty
    std::vector<Value> pool_;
    std::unordered_map<QString, std::uint32_t> pooledTexts_;   // made again when a text is next added
    bool textsMapped_ = true;
    mutable std::vector<Value> decoded_;
    mutable std::int64_t decodedRowid_ = kFreeSlot;
};

}  // namespace db
