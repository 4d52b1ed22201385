// MMC 714: the tenant's entry table. An entry is a digit text and six destinations (a kind and
// its value), then a text, two numbers, a station and four coded settings. Only rows with
// digits are kept: a save renumbers them from 0 in row order, so a blank row closes up.

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/kind_destination.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <map>
#include <optional>

namespace {

constexpr int kEntryField = 0;
constexpr int kTenantField = 1;
constexpr int kDigitsField = 3;
constexpr int kDigitsColumn = 1;
constexpr int kDestinations = 6;
constexpr int kNoKind = 0;

// Destination k (1-6): the kind in field 10 + k shown in column 2k, the value in field 4 + k
// shown in column 2k + 1.
int KindField(int k) { return 10 + k; }
int ValueField(int k) { return 4 + k; }
int KindColumn(int k) { return 2 * k; }
int ValueColumn(int k) { return 2 * k + 1; }

// The kinds without a value show a letter; typed in any case the letter sets its kind.
const std::map<int, QString> kLetterKinds = {{4, QStringLiteral("B")}, {15, QStringLiteral("D")}, {16, QStringLiteral("A")}};

const DestinationKinds kValueKinds = {
    .groupBases = {{2, gnGroupPortBase601}, {3, gnGroupPortBase603}},
    .dialDigits = {14},
};

DestinationKinds ShownKinds()
{
    DestinationKinds kinds = kValueKinds;
    kinds.letters = kLetterKinds;
    return kinds;
}

// Columns 14-21; with no record (or no digits) they show the empty row's texts.
const FieldColumns kEntryColumns = {
    {.column = 14, .field = 18, .kind = CellKind::Text, .emptyStores = QString()},
    {.column = 15, .field = 2, .kind = CellKind::Number, .unset = ShownText::Fixed(QStringLiteral("0")), .emptyStores = 0},
    {.column = 16, .field = 4, .kind = CellKind::Destination, .unset = ShownText::Title(kTextNoCard)},
    {.column = 17, .field = 17, .kind = CellKind::Code, .offset = 20, .unset = ShownText::Code(20), .emptyStores = 0},
    {.column = 18, .field = 19, .kind = CellKind::Number, .unset = ShownText::Fixed(QStringLiteral("99")), .emptyStores = 99},
    {.column = 19, .field = 20, .kind = CellKind::Code, .offset = 30, .unset = ShownText::Code(30), .emptyStores = 0},
    {.column = 20, .field = 21, .kind = CellKind::Code, .offset = 30, .unset = ShownText::Code(30), .emptyStores = 0},
    {.column = 21, .field = 22, .kind = CellKind::Code, .offset = 30, .unset = ShownText::Code(30), .emptyStores = 0},
};

bool HasNoKind(const db::Value& kind)
{
    return IsUnsetCode(kind) || kind.toDouble() == kNoKind;
}

void ShowEmptyEntry(SheetCall& call, int row)
{
    for (int col = kDigitsColumn; col <= ValueColumn(kDestinations); ++col)
        call.grid.setTextMatrix(row, col, QString());
    ShowColumns(call, row, nullptr, kEntryColumns);
}

void ShowDestinations(SheetCall& call, int row, const RecordValues& entry, const PortStations& stations)
{
    static const DestinationKinds shownKinds = ShownKinds();
    for (int k = 1; k <= kDestinations; ++k) {
        const db::Value& kind = FieldOf(entry, KindField(k));
        QString kindText;
        QString valueText;
        if (!HasNoKind(kind)) {
            const int code = int(kind.toDouble());
            kindText = call.CodeText(code);
            valueText = DestinationText(shownKinds, code, FieldOf(entry, ValueField(k)), stations);
        }
        call.grid.setTextMatrix(row, KindColumn(k), kindText);
        call.grid.setTextMatrix(row, ValueColumn(k), valueText);
    }
}

void FillEntryTable(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const PortStations stations(call.tenant);
    const RecordFinder entries(call.table, {kTenantField, kEntryField});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row));
        const RecordValues* entry = entries.Find({double(call.tenant), double(row - grid.FixedRows())});
        const QString digits = entry ? TrimmedText(FieldOf(*entry, kDigitsField)) : QString();
        if (digits.isEmpty()) {
            ShowEmptyEntry(call, row);
            continue;
        }
        grid.setTextMatrix(row, kDigitsColumn, digits);
        ShowDestinations(call, row, *entry, stations);
        ShowColumns(call, row, entry, kEntryColumns);
    }
}

// The kind a letter in the destination cell stands for; none for any other text.
std::optional<int> KindOfLetter(const QString& value)
{
    for (const auto& [kind, letter] : kLetterKinds) {
        if (value.compare(letter, Qt::CaseInsensitive) == 0)
            return kind;
    }
    return std::nullopt;
}

void StoreDestinations(SheetCall& call, int row, db::Recordset& record)
{
    const QString noKind = SavedCodeText(kNoKind);
    for (int k = 1; k <= kDestinations; ++k) {
        const QString kindText = TrimmedCell(call.grid, row, KindColumn(k));
        const QString value = TrimmedCell(call.grid, row, ValueColumn(k));
        if (kindText.isEmpty() || kindText == noKind) {
            record.setField(KindField(k), kNoKind);
            record.setField(ValueField(k), kEmptyPort);
            continue;
        }
        const std::int16_t listed = CodeOfText(kindText, 0);
        const std::optional<int> lettered = KindOfLetter(value);
        record.setField(KindField(k), lettered.value_or(listed));
        record.setField(ValueField(k), lettered || value.isEmpty() ? db::Value(kEmptyPort)
                                                                   : DestinationValue(kValueKinds, listed, value, call.tenant));
    }
}

void PlaceholderEntry(db::Recordset& record)
{
    record.setField(kEntryField, 0);
    record.setField(2, 0);
    record.setField(kDigitsField, QString());
    record.setField(4, kEmptyPort);
    for (int k = 1; k <= kDestinations; ++k) {
        record.setField(ValueField(k), kEmptyPort);
        record.setField(KindField(k), kNoKind);
    }
    record.setField(17, 0);
    record.setField(18, QString());
    record.setField(19, 99);
    for (int field = 20; field <= 22; ++field)
        record.setField(field, 0);
}

// Only the shown entries give way: an entry numbered beyond the rows keeps its record.
void SaveEntryTable(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const auto appendRows = [&](RecordAppender& add) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const QString digits = TrimmedCell(grid, row, kDigitsColumn);
            if (digits.isEmpty())
                continue;
            const int entry = add.Appended();
            add.Append([&](db::Recordset& record) {
                record.setField(kEntryField, entry);
                record.setField(kDigitsField, digits);
                StoreColumns(call, row, record, kEntryColumns);
                StoreDestinations(call, row, record);
            });
        }
    };
    const QString shown = "entry_no < " + QString::number(grid.Rows() - grid.FixedRows());
    DeleteByKeyAndAppend(call.table, call.mmc, {QStringLiteral("tenant_no"), kTenantField, call.tenant}, appendRows,
                         PlaceholderEntry, shown);
}

const SheetCaseRegistration mmc714(714, FillEntryTable, SaveEntryTable);

}  // namespace
