/*
 * Holds the fixed record layouts as data and answers which of them applies to a table, a direction
 * and a configuration version. The list is built once, on first use, and only read afterwards. A
 * codec first asks FixedLayoutOf for the layout and then RunsAt for the runs valid at its version,
 * with open field ranges closed. When there is no layout, it goes by widths and asks
 * IsWidthTextField which narrow fields hold characters.
 */
#include "transfer/record_layouts.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kLast = kLastOfMessage;

// Both field numbers are inclusive and the offset counts bytes from the record's start. The
// default versions let a run apply from 0 to 32767.
FieldRun bytes(int first, int last, int offset, std::int16_t from = 0, std::int16_t to = 32767)
{
    return {RunKind::Bytes, first, last, offset, 0, false, from, to};
}

// Each field takes two bytes, so fields 6 to 54 at offset 6 are 49 words, or 98 bytes, and the
// next run starts at 104.
FieldRun words(int first, int last, int offset, std::int16_t from = 0, std::int16_t to = 32767)
{
    return {RunKind::Words, first, last, offset, 0, false, from, to};
}

FieldRun text(int field, int width, int offset, bool trimmed)
{
    return {RunKind::Text, field, field, offset, width, trimmed};
}

// Offsets are not shifted: every part must already count its bytes from the start of the whole
// record.
std::vector<FieldRun> join(std::initializer_list<std::vector<FieldRun>> parts)
{
    std::vector<FieldRun> runs;
    for (const auto& part : parts)
        runs.insert(runs.end(), part.begin(), part.end());
    return runs;
}

// Time and tone records of 601 and 6000 share their first 118 bytes.
const std::vector<FieldRun> kTimerRecord = {
    bytes(0, 5, 0), words(6, 54, 6), text(55, 11, 104, false), bytes(56, 58, 115)};

// IP phone records of 841 and 8411 share their first 180 bytes.
const std::vector<FieldRun> kIpPhoneRecord = {
    words(0, 9, 0),       bytes(10, 15, 20),    text(16, 8, 26, true), text(17, 8, 34, true),
    bytes(18, 71, 42),    text(72, 64, 96, true), words(73, 75, 160),  bytes(76, 77, 166)};

// 862: four bytes, then sixteen entries of two bytes and a word.
std::vector<FieldRun> alarmEntries()
{
    std::vector<FieldRun> runs = {bytes(0, 3, 0)};
    // Entry e takes fields 3e+4 to 3e+6 and bytes 4e+4 to 4e+7. The last one, e = 15, has byte
    // fields 49 and 50 at 64 and word field 51 at 66, so the record ends at byte 68.
    for (int e = 0; e < 16; ++e) {
        runs.push_back(bytes(3 * e + 4, 3 * e + 5, 4 * e + 4));
        runs.push_back(words(3 * e + 6, 3 * e + 6, 4 * e + 6));
    }
    return runs;
}

// 990: the address of a dump row, then 64 characters.
const std::vector<FieldRun> kDumpRow = {text(0, 8, 0, true), {RunKind::Chars, 1, 64, 8}};

std::vector<RecordLayout> buildLayouts()
{
    const std::vector<FieldRun> allBytes = {bytes(0, kLast, 0)};
    // The leading word takes two bytes, so from field 1 on, field n sits at byte n + 1.
    const std::vector<FieldRun> keyedBytes = {words(0, 0, 0), bytes(1, kLast, 2)};
    std::vector<RecordLayout> layouts;
    // Adds one layout per table number, each with its own copy of the runs.
    const auto add = [&layouts](std::initializer_list<std::int16_t> tables, std::uint8_t directions,
                                const std::vector<FieldRun>& runs) {
        for (std::int16_t table : tables)
            layouts.push_back({table, directions, runs});
    };
    add({805, 823, 837, 845, 847}, kBothWays, allBytes);
    // 850 and 862 are sent by their widths, which spell the same bytes.
    add({850}, kDecode, allBytes);
    add({862}, kDecode, alarmEntries());
    // 806: card 254 goes out as 45; the decoder derives 254 from the ports (both in code).
    add({806}, kBothWays, allBytes);
    // This table and the next two name their last field, so the message's field count does not
    // change how many bytes they carry: 68, 130 and 50.
    add({830}, kBothWays, {bytes(0, 67, 0)});
    add({836}, kBothWays, {bytes(0, 129, 0)});
    add({899}, kBothWays, {bytes(0, 49, 0)});
    // The version ranges meet without overlapping, so one run applies: 40 bytes up to version 104,
    // 64 from 105.
    add({860}, kBothWays, {bytes(0, 39, 0, 0, 104), bytes(0, 63, 0, 105)});
    add({304, 314, 433, 3041}, kBothWays, keyedBytes);
    // The record grows with the version: 118 bytes up to 106, 120 from 107 and 122 from 109.
    add({601}, kBothWays, join({kTimerRecord, {bytes(59, 60, 118, 107), words(61, 61, 120, 109)}}));
    add({6000}, kBothWays, kTimerRecord);
    add({603}, kBothWays, {bytes(0, 1, 0), words(2, 100, 2), bytes(101, 102, 200)});
    add({604}, kBothWays, {bytes(0, 1, 0), words(2, 100, 2)});
    add({758}, kBothWays, {words(0, 97, 0), bytes(98, 109, 196)});
    // Up to version 107 the record ends at byte 48. From 108 the run at 38 grows from 10 to 16
    // bytes and more follow, ending at 72, and from 110 at 80. Runs that start at the same offset
    // must keep separate version ranges, or the same bytes would be used twice.
    add({835}, kBothWays,
        {bytes(0, 9, 0), words(10, 12, 10), bytes(13, 26, 16), words(27, 30, 30),
         bytes(31, 40, 38, 0, 107), bytes(31, 46, 38, 108), words(47, 49, 54, 108),
         bytes(50, 61, 60, 108, 109), bytes(50, 65, 60, 110), words(66, 66, 76, 110), bytes(67, 68, 78, 110)});
    add({840}, kBothWays,
        {words(0, 0, 0), bytes(1, 10, 2), text(11, 16, 12, true), text(12, 8, 28, true), bytes(13, 40, 36)});
    // The shared runs end at byte 168. Version 108 adds six words and two bytes, up to 182; from
    // 110 there are four bytes instead of two, up to 184.
    add({841}, kBothWays,
        join({kIpPhoneRecord, {words(78, 83, 168, 108), bytes(84, 85, 180, 108, 109), bytes(84, 87, 180, 110)}}));
    // The same six words follow the shared runs here at every version, and the record runs on to
    // byte 220.
    add({8411}, kBothWays,
        join({kIpPhoneRecord, {words(78, 83, 168), bytes(84, 95, 180), words(96, 107, 192), bytes(108, 111, 216)}}));
    add({997}, kBothWays, {bytes(0, 9, 0), words(10, 11, 10), bytes(12, 139, 14)});
    // 724: the device of each port is derived from the port tables once all records are in.
    add({724}, kDecode, {words(0, 0, 0), text(2, 4, 2, false), text(3, 4, 6, false)});
    add({990}, kDecode, kDumpRow);
    return layouts;
}

const std::vector<RecordLayout>& layouts()
{
    // Copies the run vectors defined above, so the first call has to come after they are
    // initialised.
    static const std::vector<RecordLayout> table = buildLayouts();
    return table;
}

struct WidthTextFields {
    std::int16_t table;
    int width;
    int firstField;
    int lastField;
    std::uint8_t directions;
};

// Fields that hold one or two characters where their width says byte or word.
constexpr WidthTextFields kWidthTextFields[] = {
    {219, 2, 0, 255, kBothWays},
    {420, 2, 1, 255, kBothWays},
    {726, 1, 6, 16, kBothWays},
    {726, 1, 18, 22, kBothWays},
    {726, 2, 17, 17, kBothWays},
    {7261, 1, 5, 15, kBothWays},
    {7261, 1, 17, 21, kBothWays},
    {7261, 2, 16, 16, kBothWays},
    // Stored as a character, sent as the byte value of that character's number.
    {727, 1, 7, 7, kDecode},
};

} // namespace

const RecordLayout* FixedLayoutOf(std::int16_t table, Direction direction)
{
    const auto& all = layouts();
    const auto it = std::find_if(all.begin(), all.end(), [&](const RecordLayout& layout) {
        // The direction is part of the match: 850 has a layout for decoding only, so kEncode finds
        // none and the encoder goes by widths.
        return layout.table == table && (layout.directions & direction) != 0;
    });
    // The pointer leads into the static list, which does not change once built, so callers may
    // keep it.
    return it == all.end() ? nullptr : &*it;
}

std::span<const RecordLayout> FixedLayouts()
{
    return layouts();
}

std::vector<ResolvedRun> RunsAt(const RecordLayout& layout, int fieldCount, std::int16_t version)
{
    std::vector<ResolvedRun> runs;
    for (const FieldRun& run : layout.runs) {
        // Both ends are inclusive.
        if (version < run.fromVersion || version > run.toVersion)
            continue;
        const int last = run.lastField == kLastOfMessage ? fieldCount - 1 : run.lastField;
        // A range that closes before it opens counts as empty: bytes from field 1 to the last, in
        // a message of one field, give 0 - 1 + 1 = 0 fields.
        runs.push_back({run.kind, run.firstField, std::max(0, last - run.firstField + 1), run.offset, run.width,
                        run.trimmed});
    }
    return runs;
}

bool IsWidthTextField(std::int16_t table, int field, int width, Direction direction)
{
    // The width has to match as well as the field: field 17 of table 726 is a text at width 2 but
    // not at width 1.
    return std::any_of(std::begin(kWidthTextFields), std::end(kWidthTextFields), [&](const WidthTextFields& f) {
        return f.table == table && f.width == width && field >= f.firstField && field <= f.lastField
               && (f.directions & direction) != 0;
    });
}
