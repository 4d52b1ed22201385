/*
 * Stores table rows as 32-bit cells addressed by slot, and turns them back into values on request.
 * A write first drops the decoded row and undoes any packing, then finds or creates the rowid's
 * slot and encodes each value into its cell or into the pool. A read goes from rowid to slot to
 * cells in either the packed or the unpacked form. Packing is undone for the whole table at the
 * first change and comes back only when shrink() is called again.
 */
#include "row_store.h"

#include <algorithm>
#include <numeric>

namespace db {

namespace {

constexpr std::int64_t kInlineLimit = std::int64_t(1) << 30;   // 31-bit whole numbers stay in the cell
// With 1000 rows held, a new rowid below 2 * 1000 + 4096 = 6096 is indexed by position; 6096 and
// up go to the map.
constexpr std::int64_t kDenseSpare = 4096;                      // rowids this far beyond the rows held

// Empties the container and frees its memory (assigning {} keeps what it had reserved).
template <typename Container>
void giveBack(Container& c)
{
    Container().swap(c);
}

}  // namespace

RowStore::RowStore(size_t fieldCount) : fields_(fieldCount)
{
    clear();
}

void RowStore::clear()
{
    count_ = 0;
    giveBack(cells_);
    giveBack(narrowCells_);
    narrow_ = false;
    giveBack(rowidOfSlot_);
    giveBack(freeSlots_);
    giveBack(denseSlots_);
    giveBack(sparseSlots_);
    consecutive_ = false;
    // Entry 0 must exist before anything is encoded: kNullCell (1) decodes to pool_[0], and real
    // entries therefore start at 1.
    pool_ = {Value()};
    giveBack(pooledTexts_);
    textsMapped_ = true;
    decodedRowid_ = kFreeSlot;
}

// The map of pooled texts only serves adding rows: a table read whole is mostly read after.
void RowStore::shrink()
{
    pool_.shrink_to_fit();
    giveBack(pooledTexts_);
    textsMapped_ = false;
    packSlots();
    packCells();
}

void RowStore::packSlots()
{
    if (consecutive_)
        return;
    // A free slot or a mapped rowid rules the packed form out, since it derives slots from count_
    // alone. An empty store passes and counts as consecutive.
    bool consecutive = freeSlots_.empty() && sparseSlots_.empty();
    for (size_t slot = 0; consecutive && slot < rowidOfSlot_.size(); ++slot)
        consecutive = rowidOfSlot_[slot] == std::int64_t(slot) + 1;
    if (consecutive) {
        giveBack(rowidOfSlot_);
        giveBack(denseSlots_);
        consecutive_ = true;
    } else {
        rowidOfSlot_.shrink_to_fit();
        denseSlots_.shrink_to_fit();
    }
}

// A cell fits 16 bits when it comes back from them sign-extended: whole numbers from -16384
// to 16383, Null and the first 16384 pool entries.
void RowStore::packCells()
{
    if (narrow_)
        return;
    // 16383 is cell 32766 and survives the round trip; 16384 is cell 32768, which comes back as
    // 0xFFFF8000 and keeps the whole table wide.
    const bool fits = std::all_of(cells_.begin(), cells_.end(),
                                  [](Cell c) { return Cell(std::int32_t(NarrowCell(c))) == c; });
    if (!fits) {
        cells_.shrink_to_fit();
        return;
    }
    narrowCells_.assign(cells_.begin(), cells_.end());
    giveBack(cells_);
    narrow_ = true;
}

void RowStore::unpack()
{
    if (narrow_) {
        cells_.resize(narrowCells_.size());
        for (size_t at = 0; at < narrowCells_.size(); ++at)
            cells_[at] = Cell(std::int32_t(narrowCells_[at]));
        giveBack(narrowCells_);
        narrow_ = false;
    }
    if (consecutive_) {
        rowidOfSlot_.resize(count_);
        // One element more than there are rows, because rowid 0 is not held and its place stays
        // kNoSlot.
        denseSlots_.assign(count_ + 1, kNoSlot);
        for (size_t slot = 0; slot < count_; ++slot) {
            rowidOfSlot_[slot] = std::int64_t(slot) + 1;
            denseSlots_[slot + 1] = std::uint32_t(slot);
        }
        consecutive_ = false;
    }
}

std::uint32_t RowStore::slotOf(std::int64_t rowid) const
{
    if (consecutive_)
        return rowid >= 1 && rowid <= std::int64_t(count_) ? std::uint32_t(rowid - 1) : kNoSlot;
    // A kNoSlot here does not settle the matter: a rowid mapped while the bound was low stays in
    // sparseSlots_ even after denseSlots_ has grown past it.
    if (rowid >= 0 && rowid < std::int64_t(denseSlots_.size()) && denseSlots_[size_t(rowid)] != kNoSlot)
        return denseSlots_[size_t(rowid)];
    if (sparseSlots_.empty())
        return kNoSlot;
    const auto found = sparseSlots_.find(rowid);
    return found == sparseSlots_.end() ? kNoSlot : found->second;
}

// Expects an unpacked store and a rowid not yet held. A reused slot still has the erased row's
// cells, so the caller must write every field.
std::uint32_t RowStore::newSlot(std::int64_t rowid)
{
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        rowidOfSlot_[slot] = rowid;
    } else {
        slot = std::uint32_t(rowidOfSlot_.size());
        rowidOfSlot_.push_back(rowid);
        cells_.resize(cells_.size() + fields_);
    }
    if (rowid >= 0 && rowid < std::int64_t(count_) * 2 + kDenseSpare) {
        if (rowid >= std::int64_t(denseSlots_.size()))
            denseSlots_.resize(size_t(rowid) + 1, kNoSlot);
        denseSlots_[size_t(rowid)] = slot;
    } else {
        sparseSlots_[rowid] = slot;
    }
    ++count_;
    return slot;
}

void RowStore::put(std::int64_t rowid, const std::vector<Value>& values)
{
    decodedRowid_ = kFreeSlot;
    unpack();
    std::uint32_t slot = slotOf(rowid);
    if (slot == kNoSlot)
        slot = newSlot(rowid);
    // Taken only after newSlot(), whose resize can move the array.
    Cell* cells = cells_.data() + size_t(slot) * fields_;
    for (size_t k = 0; k < fields_; ++k)
        cells[k] = k < values.size() ? encode(values[k]) : kNullCell;
}

void RowStore::erase(std::int64_t rowid)
{
    // Checked before unpacking, so that erasing an absent rowid leaves a packed table packed.
    if (slotOf(rowid) == kNoSlot)
        return;
    decodedRowid_ = kFreeSlot;
    unpack();
    const std::uint32_t slot = slotOf(rowid);
    if (rowid >= 0 && rowid < std::int64_t(denseSlots_.size()) && denseSlots_[size_t(rowid)] == slot)
        denseSlots_[size_t(rowid)] = kNoSlot;
    else
        sparseSlots_.erase(rowid);
    rowidOfSlot_[slot] = kFreeSlot;
    freeSlots_.push_back(slot);
    --count_;
}

void RowStore::mapPooledTexts()
{
    // Starts past the Null entry. Positions in pool_ are what cells refer to, so entries are never
    // moved or removed short of clear().
    for (size_t entry = 1; entry < pool_.size(); ++entry) {
        if (pool_[entry].isText())
            pooledTexts_.try_emplace(pool_[entry].toText(), std::uint32_t(entry));
    }
    textsMapped_ = true;
}

RowStore::Cell RowStore::encode(const Value& v)
{
    if (v.isNull())
        return kNullCell;
    if (v.isInteger()) {
        const std::int64_t n = v.toLong();
        // The low bit tells the two kinds of cell apart: 5 becomes 10 and -1 becomes 0xFFFFFFFE,
        // both even, while pool entry 3 becomes 7. Larger whole numbers fall through to the pool.
        if (n >= -kInlineLimit && n < kInlineLimit)
            return Cell(std::uint32_t(n) << 1);
    }
    std::uint32_t entry;
    if (v.isText()) {
        if (!textsMapped_)
            mapPooledTexts();
        // The index offered is the one push_back will give the text; if the text is already
        // mapped, its existing entry is used and the pool does not grow.
        const auto [at, added] = pooledTexts_.try_emplace(v.toText(), std::uint32_t(pool_.size()));
        entry = at->second;
        if (added)
            pool_.push_back(v);
    } else {
        entry = std::uint32_t(pool_.size());
        pool_.push_back(v);
    }
    return Cell((entry << 1) | 1u);
}

Value RowStore::decode(Cell c) const
{
    if (c & 1u)
        return pool_[c >> 1];
    // The shift is done on the signed type to bring the sign back: 0xFFFFFFFE gives -1.
    return Value(std::int64_t(std::int32_t(c) >> 1));
}

const std::vector<Value>* RowStore::row(std::int64_t rowid) const
{
    // Any change to a row must reset decodedRowid_, or this shortcut would return the old values.
    if (rowid == decodedRowid_)
        return &decoded_;
    const std::uint32_t slot = slotOf(rowid);
    if (slot == kNoSlot)
        return nullptr;
    const size_t first = size_t(slot) * fields_;
    decoded_.resize(fields_);
    if (narrow_) {
        const NarrowCell* cells = narrowCells_.data() + first;
        for (size_t k = 0; k < fields_; ++k)
            decoded_[k] = decode(Cell(std::int32_t(cells[k])));
    } else {
        const Cell* cells = cells_.data() + first;
        for (size_t k = 0; k < fields_; ++k)
            decoded_[k] = decode(cells[k]);
    }
    decodedRowid_ = rowid;
    return &decoded_;
}

// Leaves the decoded row alone, so a pointer from row() stays good. A rowid not held gives Null,
// the same as a Null field.
Value RowStore::value(std::int64_t rowid, size_t field) const
{
    const std::uint32_t slot = slotOf(rowid);
    return slot == kNoSlot ? Value() : decode(cell(size_t(slot) * fields_ + field));
}

std::vector<std::int64_t> RowStore::rowids() const
{
    std::vector<std::int64_t> ids;
    if (consecutive_) {
        ids.resize(count_);
        std::iota(ids.begin(), ids.end(), std::int64_t(1));
        return ids;
    }
    ids.reserve(count_);
    for (size_t rowid = 0; rowid < denseSlots_.size(); ++rowid) {
        if (denseSlots_[rowid] != kNoSlot)
            ids.push_back(std::int64_t(rowid));
    }
    // No rowid is in both indexes, so the list has no duplicates, but mapped ones can be negative
    // or lie between the dense ones, hence the sort.
    if (!sparseSlots_.empty()) {
        for (const auto& [rowid, slot] : sparseSlots_)
            ids.push_back(rowid);
        std::sort(ids.begin(), ids.end());
    }
    return ids;
}

}  // namespace db
