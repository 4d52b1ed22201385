#include "row_store.h"

namespace db {

namespace {

constexpr std::int64_t kInlineLimit = std::int64_t(1) << 30;   // 31-bit whole numbers stay in the cell
constexpr std::int64_t kDenseSpare = 4096;                      // rowids this far beyond the rows held

}  // namespace

RowStore::RowStore(size_t fieldCount) : fields_(fieldCount)
{
    clear();
}

void RowStore::clear()
{
    count_ = 0;
    cells_ = {};
    rowidOfSlot_ = {};
    freeSlots_ = {};
    denseSlots_ = {};
    sparseSlots_ = {};
    pool_ = {Value()};
    pooledTexts_ = {};
    decodedRowid_ = kFreeSlot;
}

void RowStore::shrink()
{
    cells_.shrink_to_fit();
    rowidOfSlot_.shrink_to_fit();
    denseSlots_.shrink_to_fit();
    pool_.shrink_to_fit();
}

std::uint32_t RowStore::slotOf(std::int64_t rowid) const
{
    if (rowid >= 0 && rowid < std::int64_t(denseSlots_.size()) && denseSlots_[size_t(rowid)] != kNoSlot)
        return denseSlots_[size_t(rowid)];
    if (sparseSlots_.empty())
        return kNoSlot;
    const auto found = sparseSlots_.find(rowid);
    return found == sparseSlots_.end() ? kNoSlot : found->second;
}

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
    std::uint32_t slot = slotOf(rowid);
    if (slot == kNoSlot)
        slot = newSlot(rowid);
    Cell* cells = cells_.data() + size_t(slot) * fields_;
    for (size_t k = 0; k < fields_; ++k)
        cells[k] = k < values.size() ? encode(values[k]) : kNullCell;
}

void RowStore::erase(std::int64_t rowid)
{
    const std::uint32_t slot = slotOf(rowid);
    if (slot == kNoSlot)
        return;
    decodedRowid_ = kFreeSlot;
    if (rowid >= 0 && rowid < std::int64_t(denseSlots_.size()) && denseSlots_[size_t(rowid)] == slot)
        denseSlots_[size_t(rowid)] = kNoSlot;
    else
        sparseSlots_.erase(rowid);
    rowidOfSlot_[slot] = kFreeSlot;
    freeSlots_.push_back(slot);
    --count_;
}

RowStore::Cell RowStore::encode(const Value& v)
{
    if (v.isNull())
        return kNullCell;
    if (v.isInteger()) {
        const std::int64_t n = v.toLong();
        if (n >= -kInlineLimit && n < kInlineLimit)
            return Cell(std::uint32_t(n) << 1);
    }
    std::uint32_t entry;
    if (v.isText()) {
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
    return Value(std::int64_t(std::int32_t(c) >> 1));
}

const std::vector<Value>* RowStore::row(std::int64_t rowid) const
{
    if (rowid == decodedRowid_)
        return &decoded_;
    const std::uint32_t slot = slotOf(rowid);
    if (slot == kNoSlot)
        return nullptr;
    const Cell* cells = cells_.data() + size_t(slot) * fields_;
    decoded_.resize(fields_);
    for (size_t k = 0; k < fields_; ++k)
        decoded_[k] = decode(cells[k]);
    decodedRowid_ = rowid;
    return &decoded_;
}

Value RowStore::value(std::int64_t rowid, size_t field) const
{
    const std::uint32_t slot = slotOf(rowid);
    return slot == kNoSlot ? Value() : decode(cells_[size_t(slot) * fields_ + field]);
}

}  // namespace db
