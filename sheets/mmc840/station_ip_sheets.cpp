// MMC 842 and 846: the IP settings and the WLAN settings of the tenant's stations, one row per
// station port of the sheet's device types, one record per port. Each column is one item of
// the row's record. A port without a record shows what each column shows for it, and the save
// adds its record. An address cell of fewer than four parts fails the save.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "sheetdef/conversions.h"
#include "sheetdef/lookups.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/mmc830/item_rows.h"
#include "sheets/mmc840/port_records.h"

namespace {

constexpr int kPortField = 0;
constexpr int kStationCol = 1;

// What a cell shows before its field is read.
struct Shown {
    enum class Source { Empty, Code, Station, Title };
    Source source = Source::Empty;
    int id = 0;
};

constexpr Shown kEmpty{};
constexpr Shown Code(int code)
{
    return {Shown::Source::Code, code};
}
constexpr Shown kStation{Shown::Source::Station};
constexpr Shown kNone{Shown::Source::Title, kTextNoCard};

// How a column's text and its field meet, where the item kinds do not say it.
enum class Conversion {
    Item,        // the column's item kind
    TwoState,    // shows the text of code `offset` for Null, 0 and 255 and of `offset` + 1 for any
                 // other value; stores the code of the text less the offset, 0 for an empty cell
    DialDigits,  // up to four dial digits packed in a 16-bit field; -32768 for none
    CodeOrNone,  // as Item, but the text of none stores what an empty cell stores
    Unsigned32,  // as Item, for a number of 0-4294967295; any other number fails the save
};

struct StationColumn {
    ItemRow item;    // item.row is the grid column
    Shown unset;     // the record's field holds no value
    Shown noRecord;  // the port has no record
    Conversion conversion = Conversion::Item;
};

using StationColumns = std::vector<StationColumn>;

constexpr std::int16_t kNoDigits = -32768;
constexpr double kLargestUnsigned32 = 4294967295.0;

const StationColumns kIpSettings = {
    {{2, ItemKind::Code, 1, {.emptyStores = 1}}, Code(1), Code(1)},
    {{3, ItemKind::Ip, 2, {.emptyIsNull = true}}, kEmpty, kEmpty},
    {{4, ItemKind::Text, 6, {.width = 16}}, kEmpty, kStation},
    {{5, ItemKind::Text, 7, {.width = 16}}, kEmpty, kStation},
    {{6, ItemKind::Text, 8, {.width = 16}}, kEmpty, kStation},
    {{7, ItemKind::Code, 9, {.offset = 10, .emptyStores = 1}}, Code(11), Code(11)},
    {{8, ItemKind::Code, 10, {.offset = 20, .emptyStores = 0}}, Code(20), Code(20)},
    {{9, ItemKind::Code, 11, {.offset = 30, .emptyStores = 0}}, Code(30), Code(30)},
};

const StationColumns kWlanStations = {
    {{2, ItemKind::Code, 1}, kEmpty, Code(0), Conversion::TwoState},
    {{3, ItemKind::Code, 2, {.offset = 10}}, kEmpty, Code(10), Conversion::TwoState},
    {{4, ItemKind::NumberPlusOne, 3}, kEmpty, kEmpty},
    {{5, ItemKind::NumberPlusOne, 4}, kEmpty, kEmpty},
    {{6, ItemKind::Code, 5}, kEmpty, Code(0), Conversion::TwoState},
    {{7, ItemKind::Number, 6, {.emptyStores = kUnsetCode}}, kEmpty, kEmpty},
    {{8, ItemKind::Ip, 7, {.emptyIsNull = true}}, kEmpty, kEmpty},
    {{9, ItemKind::Mac, 11}, kEmpty, kEmpty},
    {{10, ItemKind::Text, 17, {.width = 8, .emptyIsNull = true}}, kEmpty, kEmpty},
    {{11, ItemKind::Text, 18, {.width = 8, .emptyIsNull = true}}, kEmpty, kEmpty},
    {{12, ItemKind::Text, 19, {.width = 8, .emptyIsNull = true}}, kEmpty, kEmpty},
    // The whole unsigned range shows and saves: a number from 2147483648 up keeps its bytes.
    {{13, ItemKind::FourByte, 20}, kEmpty, kEmpty, Conversion::Unsigned32},
    {{14, ItemKind::Code, 24, {.offset = 20, .emptyStores = 0}}, kNone, kNone, Conversion::CodeOrNone},
    {{15, ItemKind::Word, 25}, kEmpty, kEmpty, Conversion::DialDigits},
};

// The WLAN columns of the home and second WBS, which a system without WBS does not have.
constexpr int kFirstWbsCol = 4;
constexpr int kLastWbsCol = 5;
constexpr std::uint8_t kNoWbs = 2;

// The texts of one fill, looked up once.
class ShownTexts {
public:
    explicit ShownTexts(SheetCall& call) : call_(call), none_(LoadTitleString(kTextNoCard)) {}

    QString Of(const Shown& shown, int row)
    {
        switch (shown.source) {
        case Shown::Source::Code:
            return call_.CodeText(shown.id);
        case Shown::Source::Station:
            return call_.grid.TextMatrix(row, kStationCol);
        case Shown::Source::Title:
            return none_;
        default:
            return {};
        }
    }

private:
    SheetCall& call_;
    QString none_;
};

bool IsOff(const db::Value& value)
{
    return IsUnsetCode(value) || value.toLong() == 0;
}

QString RecordText(SheetCall& call, ShownTexts& texts, const StationColumn& column, int row)
{
    const ItemRow& item = column.item;
    const db::Value& value = call.table.field(item.field);
    switch (column.conversion) {
    case Conversion::TwoState:
        return call.CodeText(item.options.offset + (IsOff(value) ? 0 : 1));
    case Conversion::DialDigits:
        return IsEmptyPort(value) ? QString() : WordToDigitString(std::int16_t(value.toLong()));
    default:
        return ItemText(call, call.table, item, texts.Of(column.unset, row));
    }
}

void ShowRow(SheetCall& call, ShownTexts& texts, const StationColumns& columns, int row, bool hasRecord)
{
    grid::GridModel& grid = call.grid;
    for (const StationColumn& column : columns) {
        const int col = column.item.row;
        if (col < grid.Cols())
            grid.setTextMatrix(row, col, hasRecord ? RecordText(call, texts, column, row) : texts.Of(column.noRecord, row));
    }
}

void FillColumns(SheetCall& call, const StationColumns& columns)
{
    FillStationRows(call.mmc, call.tenant);
    PortRecords records(call.table);
    ShownTexts texts(call);
    grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        ShowRow(call, texts, columns, row, records.MoveTo(PortOfRow(grid, row)));
}

void StoreColumn(db::Recordset& record, const StationColumn& column, const QString& text, const QString& none)
{
    const ItemRow& item = column.item;
    switch (column.conversion) {
    case Conversion::TwoState:
        record.setField(item.field, text.isEmpty() ? 0 : CodeOfText(text, item.options.offset));
        break;
    case Conversion::DialDigits:
        record.setField(item.field, text.isEmpty() ? kNoDigits : DigitStringToWord(text));
        break;
    case Conversion::CodeOrNone:
        StoreItem(record, item, text == none ? QString() : text);
        break;
    case Conversion::Unsigned32:
        if (vb::Val(text) < 0 || vb::Val(text) > kLargestUnsigned32)
            throw db::Error(db::kErrOverflow, QStringLiteral("Overflow (%1 in four bytes).").arg(text));
        StoreItem(record, item, text);
        break;
    default:
        StoreItem(record, item, text);
        break;
    }
}

void SaveColumns(SheetCall& call, const StationColumns& columns)
{
    const grid::GridModel& grid = call.grid;
    const QString none = LoadTitleString(kTextNoCard);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const std::int16_t port = PortOfRow(grid, row);
        UpsertRecord(call.table, PortCriteria(port), {{kPortField, port}}, [&](db::Recordset& record) {
            for (const StationColumn& column : columns) {
                if (column.item.row < grid.Cols())
                    StoreColumn(record, column, TrimmedCell(grid, row, column.item.row), none);
            }
        });
    }
}

void FillIpSettings(SheetCall& call)
{
    FillColumns(call, kIpSettings);
}

void SaveIpSettings(SheetCall& call)
{
    SaveColumns(call, kIpSettings);
}

// Without WBS the WBS columns disappear; they are still saved from what the fill wrote.
void FillWlanStations(SheetCall& call)
{
    FillColumns(call, kWlanStations);
    if (gnWbsType != kNoWbs)
        return;
    for (int col = kFirstWbsCol; col <= kLastWbsCol; ++col)
        call.grid.setColWidth(col, 0);
}

void SaveWlanStations(SheetCall& call)
{
    SaveColumns(call, kWlanStations);
}

const SheetCaseRegistration mmc842(842, FillIpSettings, SaveIpSettings);
const SheetCaseRegistration mmc846(846, FillWlanStations, SaveWlanStations);

}  // namespace
