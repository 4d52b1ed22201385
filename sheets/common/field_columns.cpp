/*
 * Shows record fields in grid cells and stores the cells back, each column steered by its
 * FieldColumn. ShowColumns settles whether a value counts as unset, by its own kind and range or
 * by a guard field, and then formats it. StoreColumns reads the trimmed cell, refuses a text that
 * would be hidden, converts it and sets the field. ShownValue and StoredValue are counterparts by
 * CellKind, so a change to a kind in one usually needs its match in the other. Filling takes code
 * texts from the SheetCall; storing looks them up in the save side's list, which must be open.
 */
#include "sheets/common/field_columns.h"

#include "core/vb.h"
#include "sheetdef/conversions.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/hidden_cell.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"

namespace {

constexpr int kLastTwoDigitValue = 99;
constexpr int kTwoDigitFallback = 1;
constexpr int kLastPortValue = 4096;   // higher (and negative) values are packed digits

QString TextOf(SheetCall& call, const ShownText& shown)
{
    switch (shown.source) {
    case ShownText::Source::Empty: return {};
    case ShownText::Source::Code: return call.CodeText(shown.id);
    case ShownText::Source::Default: return call.DefaultText(shown.id);
    case ShownText::Source::Fixed: return shown.text;
    case ShownText::Source::Title: return LoadTitleString(std::int16_t(shown.id));
    }
    return {};
}

// Picks the stored value that means unset: -32768 for the port, digit and wide number kinds, a
// blank text for the text kinds, 255 for the rest; Null counts for all. So 255 is an ordinary
// number under WideNumber but unset under Number.
bool IsUnsetFor(CellKind kind, const db::Value& value)
{
    switch (kind) {
    case CellKind::WideNumber:
    case CellKind::DialDigits:
    case CellKind::StationOrDigits:
    case CellKind::Station:
    case CellKind::ShownStation:
    case CellKind::KnownStation:
    case CellKind::Destination: return IsEmptyPort(value);
    case CellKind::Text:
    case CellKind::PaddedText:
    case CellKind::CutText:
    case CellKind::MemberText: return TrimmedText(value).isEmpty();
    default: return IsUnsetCode(value);
    }
}

// A whole number without a decimal point, anything else as VB prints it.
QString NumberText(double value)
{
    return value == double(qint64(value)) ? QString::number(qint64(value)) : QString::number(value);
}

QString TwoDigitText(SheetCall& call, const FieldColumn& column, double value)
{
    if (value == 0)
        return call.CodeText(column.zeroCode);
    // 7 shows as "07"; 100 or 1.5 falls through to the column's unset text.
    if (value >= 1 && value <= kLastTwoDigitValue && value == double(int(value)))
        return QStringLiteral("%1").arg(int(value), 2, 10, QLatin1Char('0'));
    return TextOf(call, column.unset);
}

// The value alone tells a port from packed digits: digits beginning with 0 (and "1000", which
// packs to 4096) read back as a port.
QString StationOrDigitsText(SheetCall& call, const db::Value& value)
{
    const std::int16_t number = vb::CInt(value.toDouble());
    // 0 and 4096 go to the station lookup, 4097 and -1 are unpacked as digits.
    if (number < 0 || number > kLastPortValue)
        return WordToDigitString(number);
    return StationOfPort(value, call.tenant);
}

QString ShownValue(SheetCall& call, int row, const FieldColumn& column, const db::Value& value)
{
    switch (column.kind) {
    case CellKind::Code:
    // The offset moves a column's small codes to their place in the code list: a stored 3 with
    // offset 40 shows the text of id 43.
    case CellKind::CodeDigit: return call.CodeText(vb::CInt(value.toDouble()) + column.offset);
    case CellKind::Number:
    case CellKind::WideNumber: return NumberText(value.toDouble() + column.offset);
    case CellKind::TwoDigit: return TwoDigitText(call, column, value.toDouble());
    case CellKind::Text:
    case CellKind::CutText: return TrimmedText(value);
    case CellKind::PaddedText: return value.toText();
    case CellKind::DialDigits: return WordToDigitString(vb::CInt(value.toDouble()));
    case CellKind::StationOrDigits: return StationOrDigitsText(call, value);
    case CellKind::Station:
    case CellKind::ShownStation:
    case CellKind::KnownStation:
    case CellKind::Destination: return StationOfPort(value, call.tenant);
    case CellKind::MemberText: {
        // The member is read from the grid, not from the record, so its column must be filled
        // before this one: by an earlier entry of the column list or by the caller.
        const QString member = TrimmedCell(call.grid, row, column.column - 1);
        return call.IsLineTypeStation(member) ? QString() : TrimmedText(value);
    }
    }
    return {};
}

db::Value StoredTwoDigit(const FieldColumn& column, const QString& text)
{
    // The text for zero has to be recognised before Val is used, because a plain 0 from Val leads
    // to the fallback. "07" gives 7; "100" and a text without a number give 1.
    if (text == SavedCodeText(column.zeroCode))
        return 0;
    const double value = vb::Val(text);
    return value >= 1 && value <= kLastTwoDigitValue ? db::Value(value) : db::Value(kTwoDigitFallback);
}

db::Value StoredDestination(const SheetCall& call, const QString& text)
{
    // This text is a label and not a station number, so it is caught before the station lookup and
    // stored as no port.
    if (text == LoadTitleString(kTextNoCard))
        return kEmptyPort;
    return PortOfShownStation(text, call.tenant);
}

db::Value StoredValue(SheetCall& call, const FieldColumn& column, const QString& text)
{
    switch (column.kind) {
    case CellKind::Code: return CodeOfText(text, column.offset);
    // Takes back the offset added on showing: id 43 for a stored 3 with offset 40 gives 43 % 10 =
    // 3. That works only for digits 0 to 9 and offsets that are multiples of ten.
    case CellKind::CodeDigit: return CodeOfText(text, 0) % 10;
    case CellKind::Number:
    case CellKind::WideNumber: return vb::Val(text) - column.offset;
    case CellKind::TwoDigit: return StoredTwoDigit(column, text);
    case CellKind::Text:
    case CellKind::PaddedText:
    case CellKind::MemberText: return text;
    // The limit passes through an 8-bit value, so a column's `bytes` must not exceed 255.
    case CellKind::CutText: return TruncateToBytes(text, std::uint8_t(column.bytes));
    case CellKind::DialDigits: return DigitStringToWord(text);
    case CellKind::StationOrDigits: {
        // A station number goes before digits: the text is packed as digits only when no port
        // carries it.
        const std::int16_t port = PortOfShownStation(text, call.tenant);
        return port == kEmptyPort ? DigitStringToWord(text) : port;
    }
    case CellKind::Station: return PortOfStation(text, call.tenant);
    case CellKind::ShownStation: return PortOfShownStation(text, call.tenant);
    // The empty cell is handled here because PortOfKnownStation throws for an empty text as well.
    case CellKind::KnownStation: return text.isEmpty() ? kEmptyPort : PortOfKnownStation(text, call.tenant);
    case CellKind::Destination: return StoredDestination(call, text);
    }
    return {};
}

bool IsOutsideShownRange(const FieldColumn& column, const db::Value& value)
{
    if (!column.shownRange)
        return false;
    const double number = value.toDouble();
    // Both ends belong to the range: with 1 to 8, a stored 8 is shown and 9 counts as unset.
    return number < column.shownRange->lowest || number > column.shownRange->highest;
}

QString ShownField(SheetCall& call, int row, const FieldColumn& column, const RecordValues& record)
{
    const db::Value& value = FieldOf(record, column.field);
    if (column.guardField < 0) {
        const bool unset = IsUnsetFor(column.kind, value) || IsOutsideShownRange(column, value);
        return unset ? TextOf(call, column.unset) : ShownValue(call, row, column, value);
    }
    // The guard alone decides; a Null of the column's own field shows as an empty cell.
    if (IsUnsetFor(column.guardKind, FieldOf(record, column.guardField)))
        return TextOf(call, column.unset);
    return value.isNull() ? QString() : ShownValue(call, row, column, value);
}

db::Value StoredCell(SheetCall& call, const FieldColumn& column, const QString& text)
{
    // Without emptyStores an empty cell is converted like any other text; for a Number column with
    // offset 1 that would store 0 - 1 = -1.
    return text.isEmpty() && column.emptyStores ? *column.emptyStores : StoredValue(call, column, text);
}

// A text shown only beside a member that is not a station, and only while its guard field is
// set: typed anywhere else it would be stored and never shown again.
bool WouldBeHidden(SheetCall& call, int row, const FieldColumn& column, const FieldColumns& columns,
                   const QString& text)
{
    if (column.kind != CellKind::MemberText || text.isEmpty())
        return false;
    if (call.IsLineTypeStation(TrimmedCell(call.grid, row, column.column - 1)))
        return true;
    for (const FieldColumn& guard : columns) {
        // The guard is judged by what its cell is about to store, not by the record's old value,
        // since both are saved in the same pass. When the guard's field is not among the columns,
        // the text is let through.
        if (guard.field == column.guardField)
            return IsUnsetFor(column.guardKind, StoredCell(call, guard, TrimmedCell(call.grid, row, guard.column)));
    }
    return false;
}

}  // namespace

FieldColumn OneBasedColumn(int column, int field, ShownText unset, db::Value emptyStores)
{
    // The offset is added on showing and taken off on storing: a stored 0 shows as 1, and a typed
    // 8 stores 7.
    return {.column = column, .field = field, .kind = CellKind::Number, .offset = 1, .unset = std::move(unset),
            .emptyStores = std::move(emptyStores)};
}

void ShowColumns(SheetCall& call, int row, const RecordValues* record, const FieldColumns& columns)
{
    for (const FieldColumn& column : columns) {
        const QString text = record ? ShownField(call, row, column, *record)
                                    : TextOf(call, column.noRecord.value_or(column.unset));
        call.grid.setTextMatrix(row, column.column, text);
    }
}

// Sets the fields in list order; beginning the edit and writing the record are not done here. An
// exception can come after earlier columns are already set, so a caller must not write the record
// after one.
void StoreColumns(SheetCall& call, int row, db::Recordset& record, const FieldColumns& columns)
{
    for (const FieldColumn& column : columns) {
        const QString text = TrimmedCell(call.grid, row, column.column);
        if (WouldBeHidden(call, row, column, columns, text))
            throw HiddenCellRefused(call.grid, row, column.column, column.column - 1);
        // Converted outside the try block, so an unknown station's error passes on unchanged; only
        // an overflow raised by setting the field becomes a refusal that points at the cell.
        const db::Value value = StoredCell(call, column, text);
        try {
            record.setField(column.field, value);
        } catch (const db::Error& refused) {
            if (refused.number() != db::kErrOverflow)
                throw;
            throw CellValueRefused(call.grid, row, column.column, record.fieldType(column.field));
        }
    }
}
