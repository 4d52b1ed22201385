#include "dbtools/table_conversion.h"

#include "sheetdef/conversions.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr std::int16_t kIpPortMmc = 822;
constexpr std::int16_t kSlotNumberMmc = 736;
constexpr int kAllFields = -1;
constexpr std::int64_t kIpTrunkDevice = 15;
constexpr int kCardChoiceSlot = 2;

// How a walked source value reaches the target.
enum class Rule {
    Copy,          // the value as it is
    ForwardType,   // 102: the forward type recoded
    SplitWord,     // 834: a 16-bit word's high byte, and its low byte into the next field
    GroupKind,     // 835: the gateway kind combined with the group in field 0
    TimesTen,      // 835: the value times 10 under the sign rule
};

struct Move {
    int source;
    int target;
    Rule rule = Rule::Copy;
};

// The source positions walked in ascending order (the last kAllFields: up to the source's
// last field) and what each one writes; a position without a move is read and dropped.
// Tables of the same positions copy each field into the target's field of that position,
// where the target has one.
struct FieldMap {
    std::int16_t mmc;
    int firstWalked;
    int lastWalked;
    std::vector<Move> moves;
    bool samePositions = false;
};

std::vector<Move> copies(int firstSource, int lastSource, int firstTarget)
{
    std::vector<Move> moves;
    for (int source = firstSource; source <= lastSource; ++source)
        moves.push_back({source, firstTarget + source - firstSource});
    return moves;
}

std::vector<Move> joined(std::initializer_list<std::vector<Move>> parts)
{
    std::vector<Move> moves;
    for (const auto& part : parts)
        moves.insert(moves.end(), part.begin(), part.end());
    return moves;
}

const std::vector<FieldMap>& fieldMaps()
{
    static const std::vector<FieldMap> maps = {
        {102, 0, 14, {{0, 0}, {1, 1}, {2, 3}, {3, 5}, {4, 9}, {5, 7}, {14, 10, Rule::ForwardType}}},
        {108, 0, kAllFields, {}, true},
        {110, 0, kAllFields, {}, true},
        {202, 0, kAllFields, {}, true},
        {300, 0, 12, copies(0, 12, 0)},
        {820, 0, kAllFields, {}, true},
        {830, 0, kAllFields, {}, true},
        {831, 0, 17, joined({copies(0, 13, 0), {{17, 15}}})},
        {832, 0, 9, joined({{{0, 0}, {2, 2}, {3, 4}, {4, 5}, {5, 3}}, copies(6, 9, 6)})},
        {834, 1, 25, {{1, 1}, {2, 0}, {4, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 7}, {14, 14, Rule::SplitWord},
                      {15, 16, Rule::SplitWord}, {19, 8}, {20, 9}, {21, 10}, {23, 13}, {25, 6}}},
        {835, 0, 19, joined({copies(0, 6, 0), {{7, 7, Rule::GroupKind}, {8, 9}}, copies(10, 13, 12),
                             {{14, 11, Rule::TimesTen}, {15, 10, Rule::TimesTen}, {16, 16}, {17, 19}, {18, 24}, {19, 17}}})},
        {836, 0, 21, joined({{{2, 0}, {3, 2}}, copies(4, 8, 4), copies(9, 11, 13), copies(12, 15, 9),
                             {{17, 16}, {20, 3}, {21, 17}}})},
    };
    return maps;
}

const FieldMap* fieldMapOf(std::int16_t mmc)
{
    const auto& maps = fieldMaps();
    const auto found = std::find_if(maps.begin(), maps.end(), [mmc](const FieldMap& map) { return map.mmc == mmc; });
    return found == maps.end() ? nullptr : &*found;
}

std::unique_ptr<db::Recordset> openTable(db::Database& file, const QString& sql)
{
    gsSql = sql;
    return file.openRecordset(gsSql);
}

int forwardType(std::int64_t kind)
{
    if (kind > 0 && kind < 5)
        return int(kind);
    if (kind == 5)
        return 6;
    return kind == 7 ? 5 : 0;
}

// The gateway kind (1 to 8, anything else 1) under the group that field 0 names.
int groupKind(std::int64_t kind, const db::Value& group)
{
    const int base = kind < 1 || kind > 8 ? 1 : int(kind);
    if (group.isNull())
        return base;
    switch (group.toLong()) {
    case 1:
        return 32;
    case 2:
        return base + 32;
    case 3:
        return base + 48;
    case 4:
        return base + 64;
    default:
        return 49;
    }
}

template <typename Whole>
Whole fitted(std::int64_t value)
{
    if (value < std::numeric_limits<Whole>::min() || value > std::numeric_limits<Whole>::max())
        throw db::Error(db::kErrOverflow, QStringLiteral("Overflow"));
    return Whole(value);
}

void write(const Move& move, const db::Recordset& source, db::Recordset& target)
{
    const db::Value value = source.field(move.source);
    switch (move.rule) {
    case Rule::Copy:
        target.setField(move.target, value);
        return;
    case Rule::ForwardType:
        target.setField(move.target, forwardType(value.toLong()));
        return;
    case Rule::SplitWord: {
        // The high byte of a negative word is kept as the byte it is on the wire (-256 gives
        // 255 and 0): the fields are bytes, and the sheet reads the pair as one 16-bit number.
        const int word = fitted<std::int16_t>(value.toLong());
        target.setField(move.target, ((word & -256) / 256) & 255);
        target.setField(move.target + 1, word & 255);
        return;
    }
    case Rule::GroupKind:
        target.setField(move.target, groupKind(value.toLong(), source.field(0)));
        return;
    case Rule::TimesTen:
        target.setField(move.target, int(WireWordToSigned(fitted<std::int32_t>(value.toLong() * 10))));
        return;
    }
}

void mapRecord(const FieldMap& map, const db::Recordset& source, db::Recordset& target)
{
    const int last = map.lastWalked == kAllFields ? source.fieldCount() - 1 : map.lastWalked;
    target.addNew();
    for (int position = map.firstWalked; position <= last; ++position) {
        if (source.field(position).isNull())
            continue;
        if (map.samePositions && position < target.fieldCount())
            target.setField(position, source.field(position));
        for (const Move& move : map.moves) {
            if (move.source == position)
                write(move, source, target);
        }
    }
    target.update();
}

// The plan's ports of the 822 list, in port order, each with type 0.
void buildIpPortList(const TConversionState& state, db::Recordset& target)
{
    const auto plan = openTable(*state.Target, QStringLiteral("SELECT * FROM 724 WHERE (port_no >= %1 and port_no < %2) ORDER BY port_no")
                                                   .arg(gnPortBase822)
                                                   .arg(gnPortBase844));
    for (; !plan->eof(); plan->moveNext()) {
        target.addNew();
        target.setField(0, plan->field(QStringLiteral("port_no")));
        target.setField(1, 0);
        target.update();
    }
}

// One record per IP trunk port of the record's slot, by the older system's port number.
void addSlotPorts(const TConversionState& state, const db::Recordset& source, db::Recordset& target)
{
    const db::Value slot = source.field(1);
    if (source.field(0).isNull() || slot.isNull() || slot.toLong() == kCardChoiceSlot)
        return;
    const auto ports = openTable(*state.Source, QStringLiteral("SELECT * FROM 9991 WHERE (cabinet = 0 and slot = %1) ORDER BY port_no")
                                                    .arg(slot.toLong()));
    const db::Value number = source.field(2);
    for (; !ports->eof(); ports->moveNext()) {
        const db::Value device = ports->field(1);
        if (device.isNull() || device.toLong() != kIpTrunkDevice || LacksPortNumber(state, kSlotNumberMmc, *ports))
            continue;
        target.addNew();
        target.setField(0, ports->field(0));
        if (!number.isNull())
            target.setField(1, number);
        target.update();
    }
}

} // namespace

bool IsFieldMappedMmc(std::int16_t mmc)
{
    return mmc == kIpPortMmc || mmc == kSlotNumberMmc || fieldMapOf(mmc) != nullptr;
}

void ConvertMmcData(const TConversionState& state, std::int16_t mmc)
{
    const QString table = QString::number(mmc);
    const auto source = openTable(*state.Source, QStringLiteral("SELECT * FROM ") + table);
    const auto target = openTable(*state.Target, QStringLiteral("SELECT * FROM ") + table);
    const FieldMap* map = fieldMapOf(mmc);
    if (mmc == kIpPortMmc) {
        buildIpPortList(state, *target);
    } else if (mmc == kSlotNumberMmc) {
        for (; !source->eof(); source->moveNext())
            addSlotPorts(state, *source, *target);
    } else if (map) {
        for (; !source->eof(); source->moveNext()) {
            if (!LacksPortNumber(state, mmc, *source))
                mapRecord(*map, *source, *target);
        }
    } else {
        throw db::Error(db::kErrItemNotFound, QStringLiteral("no field map of MMC %1").arg(mmc));
    }
    source->close();
    target->close();
    RenumberPortFields(state, mmc);
}
