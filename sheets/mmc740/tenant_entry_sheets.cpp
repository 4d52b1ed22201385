// MMC 760 and 761: each tenant's numbered entries. 760 keeps an entry only when it has a name,
// with ten coded settings; 761 keeps every row: the kind of charge, its amount and a name. Both
// saves replace the records of the shown tenant alone.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/mmc740/replaced_records.h"
#include "shellstate/shell_globals.h"

#include <cmath>

namespace {

constexpr int kTenantField = 0;
constexpr int kEntryField = 2;
constexpr int kNameCol = 1;

QString TenantQuery(std::int16_t mmc, std::int16_t tenant)
{
    return "SELECT * FROM " + QString::number(mmc) + " WHERE " + TenantCriteria(tenant);
}

KeyOfRecords TenantKey(std::int16_t tenant)
{
    return {QStringLiteral("tenant_no"), kTenantField, tenant};
}

// The entries from `first` that the rows show: entries beyond them stay.
QString ShownEntries(const grid::GridModel& grid, int first)
{
    return QStringLiteral("entry_no >= %1 and entry_no < %2").arg(first).arg(first + grid.Rows() - grid.FixedRows());
}

// The code of a coded field; Null and 255 count as code 0.
int StoredCode(const db::Value& value)
{
    return IsUnsetCode(value) ? 0 : vb::CInt(value.toDouble());
}

// The code of a coded cell: 0 when empty, 255 for a text not in the list.
std::int16_t CodeOfCell(const grid::GridModel& grid, int row, int col)
{
    const QString text = TrimmedCell(grid, row, col);
    return text.isEmpty() ? std::int16_t(0) : CodeOfText(text, 0);
}

// ---- MMC 760: field c + 2 holds the code of column c, from the column after the name.

constexpr int kNameField = 3;
constexpr int kCodeFieldOffset = 2;

void FillNamedEntries(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const ReplacedRecords stored(TenantQuery(call.mmc, call.tenant), kEntryField);
    const int firstCode = grid.FixedCols() + 1;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const int entry = row - grid.FixedRows();
        grid.setTextMatrix(row, 0, QString::number(entry));
        const RecordValues* record = stored.Of(entry);
        const QString name = record ? TrimmedText(FieldOf(*record, kNameField)) : QString();
        if (name.isEmpty()) {
            for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
                grid.setTextMatrix(row, col, QString());
            continue;
        }
        grid.setTextMatrix(row, kNameCol, name);
        for (int col = firstCode; col < grid.Cols(); ++col)
            grid.setTextMatrix(row, col, call.CodeText(StoredCode(FieldOf(*record, col + kCodeFieldOffset))));
    }
}

// A row without a name is no entry; field 1, which no cell writes, stays as the entry held it.
void SaveNamedEntries(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const ReplacedRecords replaced(TenantQuery(call.mmc, call.tenant), kEntryField);
    DeleteByKeyAndAppend(call.table, call.mmc, TenantKey(call.tenant), [&](RecordAppender& records) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const QString name = TrimmedCell(grid, row, kNameCol);
            if (name.isEmpty())
                continue;
            const double entry = CellNumber(grid, row, 0);
            AppendReplacing(records, replaced.Of(entry), [&](db::Recordset& record) {
                record.setField(kEntryField, entry);
                record.setField(kNameField, name);
                for (int col = grid.FixedCols() + 1; col < grid.Cols(); ++col)
                    record.setField(col + kCodeFieldOffset, CodeOfCell(grid, row, col));
            });
        }
    }, {}, ShownEntries(grid, 0));
}

const SheetCaseRegistration mmc760(760, FillNamedEntries, SaveNamedEntries);

// ---- MMC 761: row r is entry r - 1. Field 1 holds the kind's code in bits 0-3 and the third
// decimal of a three-decimal amount in bits 4-7; field 3 the amount.

constexpr int kCodeField = 1;
constexpr int kAmountField = 3;
constexpr int kChargeNameField = 4;
constexpr int kKindCol = 1;
constexpr int kAmountCol = 2;
constexpr int kChargeNameCol = 3;
constexpr int kCodeBits = 15;
constexpr int kDigitShift = 16;
constexpr int kPulseCode = 1;
constexpr int kKorea = 0;
constexpr int kUsa = 1;
constexpr int kMexico = 13;
constexpr int kThreeDecimalVersion = 105;

enum class AmountForm { Plain, TwoDecimals, ThreeDecimals };

// The form of a row's amount, by the country, the version and the row's kind.
AmountForm FormOfAmount(int code)
{
    if (gnCountry == kMexico || (gnCountry == kKorea && code == kPulseCode))
        return AmountForm::Plain;
    if (gnDbVersion >= kThreeDecimalVersion && gnCountry == kUsa)
        return AmountForm::ThreeDecimals;
    return AmountForm::TwoDecimals;
}

QString AmountText(std::int64_t amount, AmountForm form, int digit)
{
    if (form == AmountForm::Plain)
        return QString::number(amount);
    // A negative amount (none is typed) shows its sign before the whole text, so it reads back.
    const std::int64_t size = amount < 0 ? -amount : amount;
    QString text = QStringLiteral("%1%2.%3")
                       .arg(amount < 0 ? QStringLiteral("-") : QString())
                       .arg(size / 100)
                       .arg(size % 100, 2, 10, QLatin1Char('0'));
    if (form == AmountForm::ThreeDecimals)
        text += QString::number(digit);
    return text;
}

void ShowCharge(SheetCall& call, int row, const RecordValues* record)
{
    grid::GridModel& grid = call.grid;
    if (!record) {
        grid.setTextMatrix(row, kKindCol, call.CodeText(0));
        grid.setTextMatrix(row, kAmountCol, QStringLiteral("0"));
        grid.setTextMatrix(row, kChargeNameCol, QString());
        return;
    }
    const db::Value& codeField = FieldOf(*record, kCodeField);
    const int bits = StoredCode(codeField);
    const int code = bits & kCodeBits;
    const int digit = bits / kDigitShift;
    grid.setTextMatrix(row, kKindCol, call.CodeText(code));
    const db::Value& amount = FieldOf(*record, kAmountField);
    grid.setTextMatrix(row, kAmountCol,
                       amount.isNull() ? QStringLiteral("0") : AmountText(amount.toLong(), FormOfAmount(code), digit));
    grid.setTextMatrix(row, kChargeNameCol, TrimmedText(FieldOf(*record, kChargeNameField)));
}

void FillCharges(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const ReplacedRecords stored(TenantQuery(call.mmc, call.tenant), kEntryField);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row));
        ShowCharge(call, row, stored.Of(row - 1));
    }
}

struct StoredAmount {
    double amount = 0;
    int digit = 0;
};

// The amount of a cell in the row's form: a plain amount as its number, a decimal one in
// hundredths, rounded, the third decimal apart. A value too big for its field fails the save.
StoredAmount AmountOfCell(const QString& text, AmountForm form)
{
    const double value = vb::Val(text);
    switch (form) {
    case AmountForm::Plain: return {value, 0};
    case AmountForm::TwoDecimals: return {double(std::llround(value * 100)), 0};
    case AmountForm::ThreeDecimals: {
        const long long thousandths = std::llround(value * 1000);
        return {double(thousandths / 10), int(thousandths % 10)};
    }
    }
    return {};
}

void SaveCharges(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    DeleteByKeyAndAppend(call.table, call.mmc, TenantKey(call.tenant), [&](RecordAppender& records) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const std::int16_t code = CodeOfCell(grid, row, kKindCol);
            const StoredAmount amount = AmountOfCell(TrimmedCell(grid, row, kAmountCol), FormOfAmount(code));
            records.Append([&](db::Recordset& record) {
                record.setField(kEntryField, CellNumber(grid, row, 0) - 1);
                record.setField(kCodeField, code + amount.digit * kDigitShift);
                record.setField(kAmountField, amount.amount);
                record.setField(kChargeNameField, TrimmedCell(grid, row, kChargeNameCol));
            });
        }
    }, {}, ShownEntries(grid, grid.FixedRows() - 1));
}

const SheetCaseRegistration mmc761(761, FillCharges, SaveCharges);

}  // namespace
