/*
 * Converts one table per call inside a transaction on the target. ConvertMmcTable either hands the
 * MMC to the field map or copies the records by position, renumbers their ports and then fills up
 * the port tables. The completion looks ports up by their new numbers, so it must come after the
 * renumbering. Lookups leave the recordset on the record found, and the small edit helpers act on
 * that current record. Errors travel as exceptions up to ConvertMmcTable, which rolls back and
 * answers false.
 */
#include "dbtools/table_conversion.h"

#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <map>

namespace {

constexpr std::int16_t kCardMmc = 806;
constexpr std::int16_t kCardPortMmc = 8061;
constexpr std::int16_t kPlanMmc = 724;
constexpr int kNamedPortBlock = 13;
constexpr std::uint8_t kNamedPortDevice = 209;
constexpr int kCardChoiceSlot = 2;
constexpr int kBlockSlot = 20;   // the slot of the ports of number blocks 1 to 3

// The device codes of the older system's number blocks in this system's plan.
const std::map<std::int64_t, int> kDeviceCodeMap = {
    {100, 200}, {101, 201}, {102, 206}, {103, 207}, {104, 209},
    {105, 210}, {106, 5},   {107, 15},  {108, 34},  {109, 208},
};

// For these tables nothing is read from the source, and the conversion still counts as successful.
bool keepsTemplateTable(std::int16_t mmc)
{
    return mmc == 304 || mmc == 314 || mmc == 433;
}

// Only the source side uses other names: MMC 806 is read from table 999 and 8061 from 9991, while
// the target table carries the MMC number itself.
QString sourceTableOf(std::int16_t mmc)
{
    if (mmc == kCardMmc)
        return QStringLiteral("999");
    return mmc == kCardPortMmc ? QStringLiteral("9991") : QString::number(mmc);
}

std::unique_ptr<db::Recordset> openTable(db::Database& file, const QString& sql)
{
    gsSql = sql;
    return file.openRecordset(gsSql);
}

QString portCriteria(int port)
{
    return QStringLiteral("port_no = ") + QString::number(port);
}

bool findPort(db::Recordset& table, int port)
{
    table.findFirst(portCriteria(port));
    return !table.noMatch();
}

// The values fill the fields from position 0 upward, so their order must match the table layout; a
// shorter list leaves the later fields unset.
void addRecord(db::Recordset& table, std::initializer_list<db::Value> fields)
{
    table.addNew();
    int position = 0;
    for (const db::Value& value : fields)
        table.setField(position++, value);
    table.update();
}

void setField(db::Recordset& table, int position, const db::Value& value)
{
    table.edit();
    table.setField(position, value);
    table.update();
}

// Field by field by position; the target's further fields keep their defaults.
void copyRecords(const TConversionState& state, std::int16_t mmc, db::Recordset& source, db::Recordset& target)
{
    const int targetFields = target.fieldCount();
    for (source.moveFirst(); !source.eof(); source.moveNext()) {
        // The test also counts the record it rejects, so it must run just once for each record.
        if (LacksPortNumber(state, mmc, source))
            continue;
        target.addNew();
        // The shorter of the two layouts sets the limit. Null values are skipped, which leaves the
        // target field with the default of a new record.
        for (int position = 0; position < source.fieldCount() && position < targetFields; ++position) {
            const db::Value value = source.field(position);
            if (!value.isNull())
                target.setField(position, value);
        }
        target.update();
    }
}

void fixCards(db::Recordset& cards, const TConversionState& state)
{
    // The copy brought over the source's card for slot 2; the card chosen for the new system
    // replaces it.
    cards.findFirst(QStringLiteral("cabinet_no = 0 and slot_no = 2"));
    if (!cards.noMatch())
        setField(cards, 2, int(state.SlotCards[kCardChoiceSlot]));
    const QString goneCards = QStringLiteral("card_id = 31 or card_id = 32");
    for (cards.findFirst(goneCards); !cards.noMatch(); cards.findNext(goneCards))
        setField(cards, 2, int(kNoCard));
}

// Runs before the renumbering, so that 999 is already out of the way when the port blocks are
// searched for their old numbers.
void renameOutsidePort(db::Database& target)
{
    const auto groups = openTable(target, QStringLiteral("SELECT * FROM 606"));
    if (findPort(*groups, 999))
        setField(*groups, 0, 9999);
}

// A named port stays only where its definition applies to the source's system.
void completeNamedPort(db::Recordset& plan, db::Recordset& named, int index, int port)
{
    // The named rows are read with id below 200, so an index from 200 up finds no definition and
    // its port is deleted if the plan holds it.
    const bool applies = FindFirstApplicable(named, QStringLiteral("id = ") + QString::number(index));
    // When the port is found, the plan stands on its record, which the edit or the deletion below
    // relies on.
    const bool present = findPort(plan, port);
    if (applies && !present)
        addRecord(plan, {port, int(kNamedPortDevice)});
    else if (applies)
        setField(plan, 1, int(kNamedPortDevice));
    else if (present)
        plan.deleteRecord();
}

void completeNumberedPort(db::Recordset& plan, const TPortBlock& block, int port)
{
    if (!findPort(plan, port)) {
        addRecord(plan, {port, int(block.DeviceCode)});
        return;
    }
    // Device 104 becomes 209 and 106 becomes 5. A code outside the map, or Null, is written back
    // unchanged. No mapped result is itself a key, so a second pass would change nothing.
    const db::Value device = plan.field(1);
    const auto mapped = device.isNull() ? kDeviceCodeMap.end() : kDeviceCodeMap.find(device.toLong());
    setField(plan, 1, mapped == kDeviceCodeMap.end() ? device : db::Value(mapped->second));
}

void completeDialPlan(const TConversionState& state)
{
    const auto plan = openTable(*state.Target, QStringLiteral("SELECT * FROM 724 ORDER BY port_no"));
    const auto named
        = openTable(*gdbSheetInfo, QStringLiteral("SELECT * FROM item_info WHERE mmc_no = 724 and id < 200 ORDER BY id"));
    for (int slot = 0; slot < kSourceSlots; ++slot) {
        const TPortBlock& block = state.PortBlocks[kSlotBlocks][slot];
        // Counting to NewCount covers the added ports too: with 8 old and 12 new ports, k from 8
        // to 11 meets ports the source block did not have. Ports already in the plan keep their
        // device here.
        for (int k = 0; k < block.NewCount; ++k) {
            if (!findPort(*plan, block.NewFirstPort + k))
                addRecord(*plan, {block.NewFirstPort + k, int(kNoCard)});
        }
    }
    for (int row = 0; row < kPortBlockRows; ++row) {
        const TPortBlock& block = state.PortBlocks[kNumberBlocks][row];
        for (int k = 0; k < block.NewCount; ++k) {
            if (row == kNamedPortBlock)
                completeNamedPort(*plan, *named, k, block.NewFirstPort + k);
            else
                completeNumberedPort(*plan, block, block.NewFirstPort + k);
        }
    }
}

void completePortTable(const TConversionState& state)
{
    const auto ports = openTable(*state.Target, QStringLiteral("SELECT * FROM 8061 ORDER BY port_no"));
    for (int slot = 0; slot < kSourceSlots; ++slot) {
        const TPortBlock& block = state.PortBlocks[kSlotBlocks][slot];
        for (int k = 0; k < block.NewCount; ++k) {
            if (!findPort(*ports, block.NewFirstPort + k))
                addRecord(*ports, {block.NewFirstPort + k, int(kNoCard), 0, slot, k});
        }
    }
    // The ports of these blocks belong to slot 20. A row already present changes only in field 3
    // and keeps its other values; a missing one is made with the block's device code and its index
    // k.
    for (int row = 1; row <= 3; ++row) {
        const TPortBlock& block = state.PortBlocks[kNumberBlocks][row];
        for (int k = 0; k < block.NewCount; ++k) {
            if (findPort(*ports, block.NewFirstPort + k))
                setField(*ports, 3, kBlockSlot);
            else
                addRecord(*ports, {block.NewFirstPort + k, int(block.DeviceCode), 0, kBlockSlot, k});
        }
    }
}

// The copy of the tables whose layout stayed, and what each needs afterwards.
void copyAndComplete(const TConversionState& state, std::int16_t mmc)
{
    const auto source = openTable(*state.Source, QStringLiteral("SELECT * FROM ") + sourceTableOf(mmc));
    const auto target = openTable(*state.Target, QStringLiteral("SELECT * FROM ") + QString::number(mmc));
    // An empty source table leaves the target as the template filled it, without renumbering or
    // completion.
    if (source->eof() && source->bof())
        return;
    copyRecords(state, mmc, *source, *target);
    switch (mmc) {
    // The card table returns here, so it is never passed to RenumberPortFields.
    case kCardMmc:
        fixCards(*target, state);
        return;
    case 606:
        renameOutsidePort(*state.Target);
        break;
    case 727:
        // These rows go before the renumbering, which then has only the remaining cards to work
        // on.
        state.Target->execute(QStringLiteral("DELETE * FROM 727 WHERE (card_id = 31 or card_id = 32 or card_id = 3)"));
        break;
    default:
        break;
    }
    RenumberPortFields(state, mmc);
    if (mmc == kPlanMmc)
        completeDialPlan(state);
    else if (mmc == kCardPortMmc)
        completePortTable(state);
}

} // namespace

bool LacksPortNumber(const TConversionState& state, std::int16_t mmc, const db::Recordset& source)
{
    // Only the first field named port_no decides, in whatever letter case. A table without such a
    // field never lacks a port number, so all its records are copied.
    for (int position = 0; position < source.fieldCount(); ++position) {
        if (source.fieldName(position).compare(QLatin1String("port_no"), Qt::CaseInsensitive) != 0)
            continue;
        if (!source.field(position).isNull())
            return false;
        if (state.RowsWithoutPort)
            ++(*state.RowsWithoutPort)[mmc];
        return true;
    }
    return false;
}

bool ConvertMmcTable(const TConversionState& state, std::int16_t mmc)
{
    if (keepsTemplateTable(mmc))
        return true;
    // One MMC at a time: a failure gives its table back as the template held it, so that a
    // converted file never mixes the older system's port numbers with this system's.
    state.Target->beginTrans();
    try {
        if (IsFieldMappedMmc(mmc))
            ConvertMmcData(state, mmc);
        else
            copyAndComplete(state, mmc);
        state.Target->commitTrans();
        return true;
    } catch (...) {
        // The counts were made for records of a copy that is now undone; erasing them keeps the
        // report to MMCs that were converted.
        if (state.RowsWithoutPort)   // the MMC is reported as failed as a whole
            state.RowsWithoutPort->erase(mmc);
        try {
            state.Target->rollback();
        } catch (...) {
            // The engine ended the transaction itself; the MMC is reported either way.
        }
        return false;
    }
}
