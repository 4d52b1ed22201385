/*
 * Moves values between the fields of a database record and the cells of a grid, driven by a table
 * of row descriptions. On a fill, ShowRowDefaults must run before ShowItemRows, because ItemText
 * hands back the cell's present text where a field holds no value. On a save, StoreItemRows reads
 * each cell and passes it to StoreItem, which reverses the conversion by the same kind.
 * ReplaceSingleRecord wraps such a save for tables that hold one record. A kind's width in
 * FieldsOf, its text and its store must agree, or neighbouring fields get overwritten.
 */
#include "sheets/mmc830/item_rows.h"

#include "core/ansi.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/conversions.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/common/version_text.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr int kBlank = 32;
constexpr int kMacBytes = 6;
constexpr int kSignedVersionLimit = 0x7FFF;  // two version bytes are read as a signed number
constexpr int kFirstCode = 10000;            // NumberOrCode: codes from here on
constexpr int kCodeShownForLater = 10002;    // ... 10002 and every code from 10005 show as 10002
constexpr int kFirstLaterCode = 10005;

// How many fields a row's value takes.
int FieldsOf(const ItemRow& item)
{
    switch (item.kind) {
    case ItemKind::Ip:
    case ItemKind::FourByte:
        return 4;
    case ItemKind::TwoByte:
    case ItemKind::VersionBytes:
    case ItemKind::HourMinute:
        return 2;
    case ItemKind::Mac:
    case ItemKind::MacColons:
        return kMacBytes;
    case ItemKind::TextBlock:
        return item.options.width;
    case ItemKind::Fixed:
        return int(item.options.fixed.size());
    default:
        return 1;
    }
}

// A multi-byte number, most significant field first; nothing when a Null byte empties the cell.
std::optional<double> BytesValue(const db::Recordset& record, const ItemRow& item)
{
    // Only the most significant field is tested here. A Null further down passes this test and
    // counts as 0 in the sum below.
    if (item.options.highUnsetEmpties && IsUnsetCode(record.field(item.field)))
        return std::nullopt;
    if (item.options.unsetByteEmpties) {
        for (int f = 0; f < FieldsOf(item); ++f) {
            if (IsUnsetCode(record.field(item.field + f)))
                return std::nullopt;
        }
    }
    double value = 0;
    for (int f = 0; f < FieldsOf(item); ++f) {
        const db::Value& byte = record.field(item.field + f);
        // With the default unset option a Null byte is not a reason to stop; it adds 0 and the
        // other bytes still count.
        if (byte.isNull() && item.options.unset == UnsetShows::Empty && !item.options.highUnsetEmpties)
            return std::nullopt;
        // Each step moves the earlier bytes up by eight bits: fields 1 and 44 give 1 * 256 + 44 =
        // 300. A double holds four such bytes exactly, so the largest result, 4294967295, stays
        // positive.
        value = value * 256 + (byte.isNull() ? 0 : byte.toDouble());
    }
    return value;
}

// A Null byte shows as FF, as an unset one does.
QString MacText(const db::Recordset& record, int firstField)
{
    QString text;
    for (int f = 0; f < kMacBytes; ++f) {
        const db::Value& byte = record.field(firstField + f);
        text += byte.isNull() ? QStringLiteral("FF") : ByteToHex(std::uint8_t(byte.toLong()));
    }
    return text;
}

// The shown text of a byte value (Code, Flag, Number, NumberPlusOne) that is set.
QString ByteText(SheetCall& call, const ItemRow& item, int value)
{
    switch (item.kind) {
    case ItemKind::Code:
    case ItemKind::Flag:
        return call.CodeText(value + item.options.offset);
    case ItemKind::NumberPlusOne:
        return QString::number(value + 1);
    default:
        return QString::number(value);
    }
}

constexpr int kMaskBits = 8;

// Works from bit 7 down to bit 0, so the text has eight characters whatever the value: 160 gives
// "10100000". Bits above the eighth do not appear.
QString MaskText(int value)
{
    QString text;
    for (int bit = kMaskBits - 1; bit >= 0; --bit)
        text += (value >> bit) & 1 ? u'1' : u'0';
    return text;
}

// Each character's number times its bit's weight, the first character weighing 128; the sum is
// rounded at every step, so characters after the eighth weigh a half, a quarter ...
double MaskValue(const QString& text)
{
    double sum = 0;
    // The weight depends on the position from the left, so a short text is not padded in front:
    // "101" gives 128 + 0 + 32 = 160, and a lone "1" gives 128, not 1.
    for (int k = 1; k <= text.size(); ++k)
        sum = vb::CLng(sum + vb::Val(text.mid(k - 1, 1)) * std::pow(2.0, kMaskBits - k));
    return sum;
}

// A negative stored word stands for a number above 32767 (the sign rule read backwards).
qint64 UnsignedWord(qint64 stored)
{
    // For example -7233 gives 32767 + 7233 = 40000, and -1 gives 32768. Values from 0 up pass
    // unchanged.
    return stored < 0 ? 32767 - stored : stored;
}

constexpr int kNibble = 16;

QString NibbleVersionText(int value)
{
    return QStringLiteral("V%1.%2").arg(value / kNibble).arg(value % kNibble);
}

// "V1.10": what stands between the first character and the point is the major number, all
// that follows the point the minor one. A text without a point or with a number that does not
// fit its half byte cannot be stored: the save fails rather than store another version.
int NibbleVersionValue(const QString& text)
{
    const int point = int(text.indexOf(u'.'));
    // A missing point is turned into -1, so the range test below rejects it together with numbers
    // that are too large.
    const double major = point < 0 ? -1 : vb::Val(text.mid(1, point - 1));
    const double minor = point < 0 ? -1 : vb::Val(text.mid(point + 1));
    if (major < 0 || major >= kNibble || minor < 0 || minor >= kNibble)
        throw std::runtime_error("not a card version: " + text.toStdString());
    // "V1.10" gives 1 * 16 + 10 = 26, which NibbleVersionText splits again into 26 / 16 = 1 and 26
    // % 16 = 10. The minor number is thus a whole number from 0 to 15, not a decimal fraction.
    return int(major) * kNibble + int(minor);
}


void StoreMac(db::Recordset& record, int firstField, const QString& text)
{
    // Positions past the end of the text count as 0, so a short text still fills all six fields:
    // "0A1" stores 10, 16 and then four zeros. Characters after the twelfth are not read. An empty
    // text would store six zeros, which is why StoreItem handles it before calling here.
    const auto digit = [&](int position) { return position < text.size() ? HexDigitValue(text[position]) : 0; };
    for (int f = 0; f < kMacBytes; ++f)
        record.setField(firstField + f, 16 * digit(2 * f) + digit(2 * f + 1));
}

void StoreBytes(db::Recordset& record, int firstField, const std::vector<int>& bytes)
{
    for (std::size_t f = 0; f < bytes.size(); ++f)
        record.setField(firstField + int(f), bytes[f]);
}

// High byte first; a number outside 0-65535 fails the save.
void StoreTwoBytes(db::Recordset& record, int firstField, double number)
{
    const std::int32_t n = vb::CLng(number);
    // The low byte is masked off before the division, so the quotient is exact: 300 gives 256 /
    // 256 = 1 and 44.
    StoreBytes(record, firstField, {(n & ~0xFF) / 256, n & 0xFF});
}

// The 32-bit two's complement form, most significant byte first; a number outside
// -2147483648..4294967295 fails the save.
void StoreFourBytes(db::Recordset& record, int firstField, double number)
{
    // The number is made unsigned before it is shifted, so the top bit is treated as data and not
    // as a sign. 300 stores 0, 0, 1, 44, and -1 stores 255 in all four fields.
    const auto bits = std::uint32_t(WrapToLong(number));
    for (int b = 0; b < 4; ++b)
        record.setField(firstField + b, int((bits >> (24 - 8 * b)) & 0xFF));
}


// A text field: the trimmed text, or the cell's default where the row keeps it.
QString FieldText(const db::Value& value, const ItemRow& item, const QString& cell)
{
    // The two keeping modes differ only for a field that is present but blank: NullKeepsDefault
    // shows it as empty, BlankKeepsDefault leaves the default text standing.
    const bool keeps = item.options.textUnset == TextUnset::NullKeepsDefault ? value.isNull()
                       : item.options.textUnset == TextUnset::BlankKeepsDefault
                           ? value.isNull() || TrimmedText(value).isEmpty()
                           : false;
    return keeps ? cell : TrimmedText(value);
}

bool IsUnsetWord(const db::Value& value)
{
    return value.isNull() || value.toLong() == kEmptyPort;
}

QString VersionBytesText(const db::Recordset& record, const ItemRow& item, const QString& cell)
{
    const db::Value& high = record.field(item.field);
    const db::Value& low = record.field(item.field + 1);
    // One unset byte is enough to keep the cell, because half a version cannot be shown. Otherwise
    // the bytes are joined high first: 1 and 16 give 272.
    if (IsUnsetCode(high) || IsUnsetCode(low))
        return cell;
    return VersionText(std::uint32_t(high.toLong() * 256 + low.toLong()));
}

QString NumberOrCodeText(SheetCall& call, const db::Value& value, const QString& cell)
{
    if (IsUnsetWord(value))
        return cell;
    const int number = int(value.toLong());
    if (number >= 0 && number < kFirstCode)
        return QString::number(number);
    // 10003 and 10004 are the codes above 10002 that still show their own text; 10005 and higher
    // share the text of 10002. Saving such a cell therefore looks up that shared text, not the
    // number that was stored before.
    const bool later = number == kCodeShownForLater || number >= kFirstLaterCode;
    return call.CodeText(later ? kCodeShownForLater : number);
}

// Both bytes set show the hour; either unset empties the pair.
QString HourText(const db::Recordset& record, const ItemRow& item)
{
    const db::Value& hour = record.field(item.field);
    const db::Value& minute = record.field(item.field + 1);
    return IsUnsetCode(hour) || IsUnsetCode(minute) ? QString() : QString::number(hour.toLong());
}

// Asks HourText whether the pair is set, so both rows always empty together. An hour of 0 gives
// the text "0", which is not empty, so the minutes after midnight are still shown.
QString MinuteText(const db::Recordset& record, const ItemRow& item)
{
    return HourText(record, item).isEmpty() ? QString() : QString::number(record.field(item.field + 1).toLong());
}

// Empty, "Disconnect" or a text without a point stores 255 in both; a version from V80.00 on
// does not fit the signed number the system reads.
void StoreVersionBytes(db::Recordset& record, int firstField, const QString& text)
{
    const std::optional<std::int64_t> version = text.isEmpty() ? std::nullopt : ParseVersion(text);
    if (!version) {
        StoreBytes(record, firstField, {kUnsetCode, kUnsetCode});
        return;
    }
    // The limit keeps the high byte at 127 or less. Within it the division and remainder give the
    // two bytes, for example 272 as 1 and 16.
    if (*version > kSignedVersionLimit)
        throw vb::Error(vb::Error::Overflow, QStringLiteral("Version beyond V7F.FF: ") + text);
    StoreBytes(record, firstField, {int(*version / 256), int(*version % 256)});
}

// Empty stores -32768; a text without a point cannot be a version and fails the save.
void StoreVersion(db::Recordset& record, int field, const QString& text)
{
    if (text.isEmpty()) {
        record.setField(field, kEmptyPort);
        return;
    }
    const std::optional<std::int64_t> version = ParseVersion(text);
    if (!version)
        throw vb::Error(vb::Error::TypeMismatch, QStringLiteral("Not a version: ") + text);
    // The version is capped while it is still 64 bits wide. Without the cap, narrowing to 32 bits
    // could turn a huge number into a small one that looks like a valid version.
    record.setField(field, WireWordToSigned(std::int32_t(std::min<std::int64_t>(*version, 0x10000))));
}

void StoreNumberOrCode(db::Recordset& record, int field, const QString& text)
{
    if (text.isEmpty()) {
        record.setField(field, 0);
        return;
    }
    // The text is looked up as a code first, but the result counts only from 10000 on. A lower
    // result is ignored and the text is read as a number, so a plain number is not replaced by a
    // code below 10000.
    const int code = CodeOfTextOrEmpty(text);
    record.setField(field, code >= kFirstCode ? double(code) : vb::Val(text));
}

void StoreHourMinute(db::Recordset& record, int firstField, const QString& hour, const QString& minute)
{
    // A pair with one half missing is stored as wholly unset, which matches the fill, where either
    // unset byte empties both rows.
    if (hour.isEmpty() || minute.isEmpty())
        StoreBytes(record, firstField, {kUnsetCode, kUnsetCode});
    else
        StoreBytes(record, firstField, {int(vb::Val(hour)), int(vb::Val(minute))});
}

// Tests the end of the item, not just its start: a two-byte item at field 58 needs a record of at
// least 60 fields. Both the fill and the save use it, so an item that does not fit is left out as
// a whole.
bool FieldsPresent(const db::Recordset& record, const ItemRow& item)
{
    return item.field + FieldsOf(item) <= record.fieldCount();
}

int StoredCode(const ItemRow& item, int id)
{
    switch (item.options.store) {
    case CodeStore::LastDigit:
        return id % 10;
    case CodeStore::Remainder20:
        return id % 20;
    default:
        // With offset 10, id 12 stores 2, while id 7 lies below the offset and stores 255 instead
        // of a negative number. The two remainder modes ignore the offset: id 27 stores 7 under
        // either of them.
        return id < item.options.offset ? kUnsetCode : id - item.options.offset;
    }
}

}  // namespace

// Gathers the bytes first and decodes them in one go, so a character made of two bytes is decoded
// whole. The rule decides what happens to codes inside the text as well: the fields 65, 32, 66
// give "AB" under NullZeroBlank and "A B" under the other rules. Outer blanks are trimmed in every
// case.
QString BlockText(const db::Recordset& record, int firstField, int width, SkipRule skip)
{
    QByteArray bytes;
    for (int f = 0; f < width; ++f) {
        const db::Value& code = record.field(firstField + f);
        // Null is settled before the number is read. NoneSkipped alone puts a blank in its place,
        // which keeps the later characters at their positions.
        if (code.isNull()) {
            if (skip == SkipRule::NoneSkipped)
                bytes.append(char(kBlank));
            continue;
        }
        const int byte = int(code.toLong());
        switch (skip) {
        case SkipRule::NullZeroBlank:
            if (byte != 0 && byte != kBlank)
                bytes.append(char(byte));
            break;
        case SkipRule::NullUnset:
            if (byte != kUnsetCode)
                bytes.append(char(byte));
            break;
        case SkipRule::NullOnly:
            bytes.append(char(byte == kUnsetCode ? kBlank : byte));
            break;
        case SkipRule::NoneSkipped:
            bytes.append(char(byte == 0 || byte == kUnsetCode ? kBlank : byte));
            break;
        }
    }
    return vb::Trim(ansi::decode(bytes));
}

void StoreTextBlock(db::Recordset& record, int firstField, int width, const QString& text)
{
    // The text is cut to the width in bytes, not in characters, because each field takes one byte.
    const QByteArray bytes = ansi::encode(ansi::truncateToBytes(text, width));
    // The cast to an unsigned byte makes codes above 127 store as 128 to 255 instead of negative
    // numbers. The fields after the text get 32, so nothing of a longer earlier text remains.
    for (int f = 0; f < width; ++f)
        record.setField(firstField + f, f < bytes.size() ? int(std::uint8_t(bytes[f])) : kBlank);
}

void AlignItemLabels(grid::GridModel& grid, int valueColumn)
{
    grid.Select(grid.FixedRows(), 0, grid.Rows() - 1, valueColumn - 1);
    // In repeat mode the alignment applies to the whole selection. The mode is set back to single
    // afterwards, or later cell settings would also spread over the selected cells.
    grid.setFillStyle(grid::flexFillRepeat);
    grid.setCellAlignment(grid::flexAlignLeftCenter);
    grid.setFillStyle(grid::flexFillSingle);
}

void ShowRowDefaults(SheetCall& call, int valueColumn)
{
    grid::GridModel& grid = call.grid;
    AlignItemLabels(grid, valueColumn);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.setTextMatrix(row, valueColumn, call.DefaultText(row));
}

// `cell` is the text now in the grid and is returned where the item has no value to show, so it
// has to hold the default by then. The fields must exist in the record; ShowItemRows checks that
// before calling.
QString ItemText(SheetCall& call, const db::Recordset& record, const ItemRow& item, const QString& cell)
{
    const db::Value& first = record.field(item.field);
    switch (item.kind) {
    case ItemKind::Ip:
        return GetIpAddressText(record, std::int16_t(item.field));
    case ItemKind::TwoByte:
    case ItemKind::FourByte: {
        const std::optional<double> value = BytesValue(record, item);
        return value ? QString::number(qint64(*value)) : QString();
    }
    case ItemKind::TextBlock:
        return BlockText(record, item.field, item.options.width, item.options.skip);
    case ItemKind::Text:
        return FieldText(first, item, cell);
    case ItemKind::Mac:
        return MacText(record, item.field);
    case ItemKind::MacColons:
        return GetMacAddressText(record, std::int16_t(item.field));
    case ItemKind::Fixed:
        return cell;
    case ItemKind::Word:
        return IsEmptyPort(first) ? cell : QString::number(first.toLong());
    // Only Null counts as unset here, since 255 is a proper mask with all eight bits on.
    case ItemKind::BitMask:
        return first.isNull() ? cell : MaskText(int(first.toLong()));
    case ItemKind::SignedWord:
        return IsUnsetCode(first) ? cell : QString::number(UnsignedWord(first.toLong()));
    case ItemKind::NibbleVersion:
        return IsUnsetCode(first) ? cell : NibbleVersionText(int(first.toLong()));
    case ItemKind::Version:
        return IsUnsetWord(first) ? cell : VersionText(std::uint32_t(UnsignedWord(first.toLong())));
    case ItemKind::VersionBytes:
        return VersionBytesText(record, item, cell);
    case ItemKind::SignRuleWord:
        return IsUnsetWord(first) ? cell : QString::number(UnsignedWord(first.toLong()));
    case ItemKind::FlagBits:
        return first.isNull() ? cell : FlagText(int(first.toLong()));
    case ItemKind::NumberOrCode:
        return NumberOrCodeText(call, first, cell);
    case ItemKind::HourMinute:
        return HourText(record, item);
    // Code, Flag, Number and NumberPlusOne come here. They share one test for an unset byte and
    // differ only in the text that ByteText makes.
    default:
        if (IsUnsetCode(first))
            return item.options.unset == UnsetShows::Empty ? QString() : cell;
        return ByteText(call, item, int(first.toLong()));
    }
}

void StoreItem(db::Recordset& record, const ItemRow& item, const QString& text)
{
    // This test comes first, so emptyIsNull wins over emptyStores when a row sets both. Either one
    // bypasses the kind's own conversion of an empty cell.
    if (text.isEmpty() && item.options.emptyIsNull) {
        for (int f = 0; f < FieldsOf(item); ++f)
            record.setField(item.field + f, db::Value());
        return;
    }
    if (text.isEmpty() && item.options.emptyStores) {
        StoreBytes(record, item.field, std::vector<int>(std::size_t(FieldsOf(item)), *item.options.emptyStores));
        return;
    }
    switch (item.kind) {
    case ItemKind::Ip: {
        QString address = text;
        SaveIpAddress(record, std::int16_t(item.field), address);
        break;
    }
    case ItemKind::Code:
        record.setField(item.field, StoredCode(item, CodeOfText(text, 0)));
        break;
    case ItemKind::Flag:
        record.setField(item.field, text == SavedCodeText(item.options.offset) ? 0 : 1);
        break;
    case ItemKind::Number:
        record.setField(item.field, vb::Val(text));
        break;
    case ItemKind::NumberPlusOne:
        // The empty case needs its own branch: Val of an empty text is 0, and taking 1 off would
        // store -1. A shown 1 stores 0.
        record.setField(item.field, text.isEmpty() ? double(kUnsetCode) : vb::Val(text) - 1);
        break;
    case ItemKind::TwoByte:
        StoreTwoBytes(record, item.field, vb::Val(text));
        break;
    case ItemKind::FourByte:
        StoreFourBytes(record, item.field, text.isEmpty() ? 0.0 : vb::Val(text));
        break;
    case ItemKind::SignedWord:
        record.setField(item.field, WireWordToSigned(vb::CLng(vb::Val(text))));
        break;
    case ItemKind::Word:
        record.setField(item.field, vb::Val(text));
        break;
    case ItemKind::BitMask:
        record.setField(item.field, MaskValue(text));
        break;
    case ItemKind::NibbleVersion:
        // Empty must be tested first, because NibbleVersionValue throws for a text without a
        // point.
        record.setField(item.field, text.isEmpty() ? kUnsetCode : NibbleVersionValue(text));
        break;
    case ItemKind::TextBlock:
        StoreTextBlock(record, item.field, item.options.width, text);
        break;
    case ItemKind::Text:
        // The width defaults to 1, so a Text row has to state its own or only one byte of the text
        // is kept.
        record.setField(item.field, ansi::truncateToBytes(text, item.options.width));
        break;
    case ItemKind::Mac:
        if (text.isEmpty())
            StoreBytes(record, item.field, std::vector<int>(kMacBytes, kUnsetCode));
        else
            StoreMac(record, item.field, text);
        break;
    case ItemKind::MacColons:
        SaveMacAddress(record, std::int16_t(item.field), text);
        break;
    case ItemKind::Fixed:
        StoreBytes(record, item.field, item.options.fixed);
        break;
    case ItemKind::Version:
        StoreVersion(record, item.field, text);
        break;
    case ItemKind::VersionBytes:
        StoreVersionBytes(record, item.field, text);
        break;
    case ItemKind::SignRuleWord:
        record.setField(item.field, text.isEmpty() ? 0 : WireWordToSigned(vb::CLng(vb::Val(text))));
        break;
    case ItemKind::FlagBits:
        record.setField(item.field, FlagValue(text));
        break;
    case ItemKind::NumberOrCode:
        StoreNumberOrCode(record, item.field, text);
        break;
    case ItemKind::HourMinute:
        // The minute is on the next row: StoreItemRows stores the pair.
        break;
    }
}

void ShowItemRows(SheetCall& call, const db::Recordset& record, const ItemRows& rows, int valueColumn)
{
    grid::GridModel& grid = call.grid;
    for (const ItemRow& item : rows) {
        if (item.row < grid.FixedRows() || item.row >= grid.Rows() || !FieldsPresent(record, item))
            continue;
        // The cell's present text goes in as the fallback, so a row without a value is written
        // back unchanged.
        grid.setTextMatrix(item.row, valueColumn, ItemText(call, record, item, grid.TextMatrix(item.row, valueColumn)));
        if (item.kind == ItemKind::HourMinute && item.row + 1 < grid.Rows())
            grid.setTextMatrix(item.row + 1, valueColumn, MinuteText(record, item));
    }
}

void StoreItemRows(const grid::GridModel& grid, db::Recordset& record, const ItemRows& rows, int valueColumn)
{
    for (const ItemRow& item : rows) {
        // A shownOnly row is skipped because another row stores its field; writing it here too
        // would make the result depend on the order of the table.
        if (item.row < grid.FixedRows() || item.row >= grid.Rows() || !FieldsPresent(record, item)
            || item.options.shownOnly)
            continue;
        QString text = TrimmedCell(grid, item.row, valueColumn);
        // The default is put in before the kind is looked at, so StoreItem sees a filled cell and
        // its rules for empty cells do not apply, unless the default itself is empty.
        if (text.isEmpty() && item.options.emptyTakesDefault)
            text = SavedDefaultText(item.row);
        // This kind needs two cells, which StoreItem does not get. If the grid ends at the hour's
        // row, the minute counts as empty and both fields store 255.
        if (item.kind == ItemKind::HourMinute)
            StoreHourMinute(record, item.field, text,
                            item.row + 1 < grid.Rows() ? TrimmedCell(grid, item.row + 1, valueColumn) : QString());
        else
            StoreItem(record, item, text);
    }
}

// Only hides: a row that is already hidden and not marked in the table stays hidden.
void HideItemRows(grid::GridModel& grid, const ItemRows& rows)
{
    grid.setRowHeightMin(0);
    for (const ItemRow& item : rows) {
        if (item.options.hidden && item.row >= grid.FixedRows() && item.row < grid.Rows())
            grid.setRowHidden(item.row, true);
    }
}

void ReplaceSingleRecord(db::Recordset& table, std::int16_t mmc, const std::function<void(db::Recordset&)>& store)
{
    std::optional<RecordValues> replaced;
    if (!table.eof()) {
        table.moveFirst();
        // The values are copied before the delete, since the old record can no longer be read
        // afterwards. The statement has no condition and clears the whole table, so only the first
        // record's values are carried over.
        replaced = ValuesOf(table);
        gsSql = "DELETE * FROM " + QString::number(mmc);
        gdbWork->execute(gsSql);
    }
    // An empty table passes a null pointer, as there are no old values to start from.
    AppendRecordFrom(table, replaced ? &*replaced : nullptr, store);
}
