/*
 * Rewrites the port numbers of one converted table, field by field. The applicable conv_db row
 * gives the range of field positions and a mode digit for each. For every field whose mode is not
 * 0, a PortField searches the table for one value at a time and changes the matching records in
 * place. The steps build on each other: old numbers move first, then the ports of gone cards are
 * removed by their new numbers, and last the old empty marker is replaced.
 */
#include "dbtools/table_conversion.h"

#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr int kLastNumberBlock = kPortBlockRows - 1;
constexpr int kCardChoiceSlot = 2;
constexpr std::uint8_t kAxio3 = 45;
constexpr int kAxio3Ports = 4;
constexpr std::int16_t kOldEmpty = 32767;
constexpr std::int16_t kEmpty = -32768;

enum class RemovedPort { Kept, Cleared, Deleted };

// The group tables name their member ports in every covered field, whatever the row says.
bool isGroupMmc(std::int16_t mmc)
{
    return mmc == 601 || mmc == 603 || mmc == 604 || mmc == 615;
}

// A mode above 2 keeps the ports of gone cards, yet its field is still renumbered.
RemovedPort removalOfMode(int mode)
{
    if (mode == 1)
        return RemovedPort::Cleared;
    return mode == 2 ? RemovedPort::Deleted : RemovedPort::Kept;
}

// The digit of field f in the mode string; a missing or other character is 0.
int modeOf(const QString& modes, int field)
{
    if (field < 0 || field >= modes.size())
        return 0;
    const QChar digit = modes.at(field);
    return digit >= u'0' && digit <= u'9' ? digit.digitValue() : 0;
}

class PortField {
public:
    PortField(db::Recordset& table, int position)
        : table_(table), position_(position), name_(table.fieldName(position))
    {
    }

    void change(int from, int to)
    {
        if (from == to)
            return;
        forEachHolding(from, [&] {
            table_.edit();
            table_.setField(position_, to);
            table_.update();
        });
    }

    void remove(int port, RemovedPort removal)
    {
        if (removal == RemovedPort::Kept)
            return;
        forEachHolding(port, [&] {
            if (removal == RemovedPort::Deleted) {
                table_.deleteRecord();
                return;
            }
            table_.edit();
            table_.setField(position_, int(kEmpty));
            table_.update();
        });
    }

    // Blocks whose old ports lie highest come first, each from its last port down, so that a
    // value already moved up is never met again.
    void renumber(const std::array<TPortBlock, kPortBlockRows>& blocks, int last)
    {
        // With old ports 201 to 203 moving to 202 to 204, 203 moves first and 201 last; counting
        // upward would carry 201 on to 204. Rows run from the last, so the table must list its
        // blocks by rising old port.
        for (int row = last; row >= 0; --row) {
            const TPortBlock& block = blocks[row];
            for (int k = block.OldCount - 1; k >= 0; --k)
                change(block.OldFirstPort + k, block.NewFirstPort + k);
        }
    }

private:
    // The action may edit or delete the current record; findNext then resumes the search from
    // there.
    template <typename Action>
    void forEachHolding(int value, const Action& action)
    {
        const QString criteria = name_ + QStringLiteral(" = ") + QString::number(value);
        for (table_.findFirst(criteria); !table_.noMatch(); table_.findNext(criteria))
            action();
    }

    db::Recordset& table_;
    int position_;
    QString name_;
};

// The ports of cards that the new system has no place for, in this system's numbers.
void removeGonePorts(PortField& field, const TConversionState& state, RemovedPort removal)
{
    const auto& slotBlocks = state.PortBlocks[kSlotBlocks];
    for (int slot = 0; slot < kSourceSlots; ++slot) {
        const std::uint8_t card = state.SlotCards[slot];
        int first = 0;
        int count = 0;
        // An empty slot 2 gives up its whole block. Card 45, in whichever slot, costs the first
        // four ports of slot 2's block, while cards 31 and 32 cost the block of their own slot.
        if (slot == kCardChoiceSlot && card == kNoCard) {
            first = slotBlocks[kCardChoiceSlot].NewFirstPort;
            count = slotBlocks[kCardChoiceSlot].NewCount;
        } else if (card == kAxio3) {
            first = slotBlocks[kCardChoiceSlot].NewFirstPort;
            count = kAxio3Ports;
        } else if (card == 31 || card == 32) {
            first = slotBlocks[slot].NewFirstPort;
            count = slotBlocks[slot].NewCount;
        }
        for (int k = 0; k < count; ++k)
            field.remove(first + k, removal);
    }
}

} // namespace

void RenumberPortFields(const TConversionState& state, std::int16_t mmc)
{
    gsSql = QStringLiteral("SELECT * FROM conv_db");
    const auto rows = gdbSheetInfo->openRecordset(gsSql);
    if (!FindFirstApplicable(*rows, QStringLiteral("mmc_no = ") + QString::number(mmc)))
        return;
    const int first = int(rows->field(1).toLong());
    const int last = int(rows->field(2).toLong());
    const QString modes = rows->field(3).textOr();
    gsSql = QStringLiteral("SELECT * FROM ") + QString::number(mmc);
    const auto table = state.Target->openRecordset(gsSql);
    if (table->eof() && table->bof())
        return;
    for (int position = first; position <= last; ++position) {
        // The mode string is indexed by the position in the table, not from first: with first 2
        // and modes 0012, field 2 is cleared and field 3 deletes its record.
        const int mode = isGroupMmc(mmc) ? 1 : modeOf(modes, position);
        if (mode == 0)
            continue;
        // Checked before the PortField is built, because its constructor already asks for the
        // field's name.
        if (position >= table->fieldCount())
            throw db::Error(db::kErrItemNotFound, QStringLiteral("no field %1 in table %2").arg(position).arg(mmc));
        PortField field(*table, position);
        // The slot pass also meets values this pass has written, so a new port of a number block
        // must not equal an old port of a slot block.
        field.renumber(state.PortBlocks[kNumberBlocks], kLastNumberBlock);
        field.renumber(state.PortBlocks[kSlotBlocks], kSourceSlots - 1);
        removeGonePorts(field, state, removalOfMode(mode));
        field.change(kOldEmpty, kEmpty);
    }
}
