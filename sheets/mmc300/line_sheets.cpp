// MMC 410-419: trunk line sheets, one record per port saved by row upsert; no save deletes a
// record. 410 and 413 hold a code in every data column, 411 the line kind and its signalling,
// 412 and 414-418 one or two codes (416 a number too), 419 numbers that may be "No". 412 and
// 416 list the E&M and DID lines of MMC 411 after their own trunks, 416 then the numbered
// ports of the E&M cards.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/field_columns.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"


namespace {

constexpr int kPortColumn = 0;
constexpr int kStationColumn = 1;

std::unique_ptr<db::Recordset> OpenOn(db::Database& database, const QString& sql)
{
    gsSql = sql;
    return database.openRecordset(gsSql);
}

// ---- MMC 410, 413 -----------------------------------------------------------------------------

// Column c shows field c - 1; 410 shows code 0 where nothing is set, 413 the column's default.
StationRecords CodedColumns(const grid::GridModel& grid, ShownText (*unset)(int col))
{
    FieldColumns columns;
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        columns.push_back({.column = col, .field = col - 1, .kind = CellKind::Code, .unset = unset(col)});
    return OneRecordPerPort(std::move(columns));
}

StationRecords LineOptionsOf(const grid::GridModel& grid)
{
    return CodedColumns(grid, [](int) { return ShownText::Code(0); });
}

StationRecords LineSignalsOf(const grid::GridModel& grid)
{
    return CodedColumns(grid, ShownText::Default);
}

// ---- MMC 411 ----------------------------------------------------------------------------------

constexpr int kLineColumn = 2;
constexpr int kSignallingColumn = 3;
constexpr int kLineField = 1;
constexpr int kSignallingField = 2;

constexpr int kLoopStart = 0;
constexpr int kEandM = 2;
constexpr int kDid = 3;
constexpr int kNotUsed = 4;   // what a trunk without a record shows

constexpr int kHomeOffset = 10;
constexpr int kProfileOffset = 20;

bool IsHomeCountry()
{
    return gnCountry == 0 || gnCountry == 1;
}

// The offset of the signalling codes that the line kind a row shows stores; 0 where it has none.
int SignallingOffset(const QString& line)
{
    const bool eAndMOrDid = line == SavedCodeText(kEandM) || line == SavedCodeText(kDid);
    if (IsHomeCountry())
        return eAndMOrDid ? kHomeOffset : 0;
    if (eAndMOrDid)
        return kProfileOffset;
    return line == SavedCodeText(kLoopStart) ? kHomeOffset : 0;
}

QString ShownSignalling(SheetCall& call, const QString& line, const db::Value& signalling)
{
    if (IsUnsetCode(signalling))
        return {};
    const int code = vb::CInt(signalling.toDouble());
    if (IsHomeCountry() || line == call.CodeText(kLoopStart))
        return call.CodeText(code + kHomeOffset);
    if (line == call.CodeText(kNotUsed))
        return {};
    return call.CodeText(code + kProfileOffset);
}

void ShowLine(SheetCall& call, int row, const RecordValues* record)
{
    QString line;
    QString signalling;
    if (!record) {
        line = call.CodeText(kNotUsed);
    } else {
        const db::Value& kind = FieldOf(*record, kLineField);
        line = IsUnsetCode(kind) ? QString() : call.CodeText(vb::CInt(kind.toDouble()));
        signalling = ShownSignalling(call, line, FieldOf(*record, kSignallingField));
    }
    call.grid.setTextMatrix(row, kLineColumn, line);
    call.grid.setTextMatrix(row, kSignallingColumn, signalling);
}

void FillLines(SheetCall& call)
{
    FillStationRows(call.mmc, call.tenant);
    const RecordFinder records(call.table, {0});
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row)
        ShowLine(call, row, records.Find({double(PortOfRow(call.grid, row))}));
}

std::int16_t StoredSignalling(const grid::GridModel& grid, int row)
{
    const int offset = SignallingOffset(TrimmedCell(grid, row, kLineColumn));
    if (offset == 0)
        return kUnsetCode;
    const QString text = TrimmedCell(grid, row, kSignallingColumn);
    return text.isEmpty() ? 0 : CodeOfText(text, offset);
}

void SaveLines(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = 1; row < grid.Rows(); ++row) {
        const std::int16_t port = PortOfRow(grid, row);
        UpsertRecord(call.table, PortCriteria(port), {{0, port}}, [&](db::Recordset& record) {
            record.setField(kLineField, CodeOfText(TrimmedCell(grid, row, kLineColumn), 0));
            record.setField(kSignallingField, StoredSignalling(grid, row));
        });
    }
}

// ---- MMC 412, 414-418 -------------------------------------------------------------------------

FieldColumn CodeColumn(int column, int field)
{
    return {.column = column, .field = field, .kind = CellKind::Code, .unset = ShownText::Code(0), .emptyStores = 0};
}

const StationRecords kOneCode = OneRecordPerPort({CodeColumn(2, 1)});
const StationRecords kCodeAndNumber = OneRecordPerPort({
    CodeColumn(2, 1),
    {.column = 3, .field = 2, .kind = CellKind::Number, .unset = ShownText::Fixed(QStringLiteral("0")), .emptyStores = 0},
});
const StationRecords kTwoCodes = OneRecordPerPort({CodeColumn(2, 2), CodeColumn(3, 1)});

void AppendPortRow(grid::GridModel& grid, const db::Value& port, const QString& station)
{
    const int row = grid.Rows();
    grid.setRows(row + 1);
    grid.setTextMatrix(row, kPortColumn, port.toText());
    grid.setTextMatrix(row, kStationColumn, station);
}

// The tenant's station numbers of the dial number plan (724), read once a fill.
class PlanNumbers {
public:
    explicit PlanNumbers(std::int16_t tenant)
        : records_(OpenOn(*gdbWork, QStringLiteral("SELECT * FROM 724"))), plan_(*records_, {0}), tenant_(tenant)
    {
    }
    // The trimmed number; the empty text for a port without a plan record or a number.
    QString Of(const db::Value& port) const
    {
        const RecordValues* record = port.isNull() ? nullptr : plan_.Find({port.toDouble()});
        return record ? TrimmedText(FieldOf(*record, tenant_ + 2)) : QString();
    }

private:
    std::unique_ptr<db::Recordset> records_;
    RecordFinder plan_;
    std::int16_t tenant_;
};

QString EandMAndDidLines()
{
    return QStringLiteral("SELECT * FROM 411 WHERE line = 2 or line = 3");
}

// The E&M and DID lines of MMC 411 that have a station number, in the table's order.
void AppendEandMAndDidLines(SheetCall& call, const PlanNumbers& numbers)
{
    auto lines = OpenOn(*gdbWork, EandMAndDidLines());
    for (; !lines->eof(); lines->moveNext()) {
        const db::Value port = lines->field(0);
        const QString station = numbers.Of(port);
        if (!station.isEmpty())
            AppendPortRow(call.grid, port, station);
    }
}

constexpr int kEandMCard = 26;
constexpr int kSystemKind = 1;

// The numbered ports of every slot holding an E&M card, slot by slot in the table's order.
void AppendEandMCardPorts(SheetCall& call, const PlanNumbers& numbers)
{
    auto cardSlots = OpenOn(*gdbWork, "SELECT * FROM 806 WHERE card_id = " + QString::number(kEandMCard));
    auto ranges = OpenOn(*gdbSheetInfo, "SELECT * FROM port_info WHERE syskind = " + QString::number(kSystemKind));
    for (; !cardSlots->eof(); cardSlots->moveNext()) {
        const QString criteria = "cabinet = " + cardSlots->field(0).toText() + " and slot = " + cardSlots->field(1).toText();
        if (!FindRecord(*ranges, criteria))
            continue;
        const int last = int(ranges->field(6).toLong());
        for (int port = int(ranges->field(5).toLong()); port <= last; ++port) {
            const QString station = numbers.Of(port);
            if (!station.isEmpty())
                AppendPortRow(call.grid, port, station);
        }
    }
}

void FillLineTimers(SheetCall& call)
{
    FillStationRows(call.mmc, call.tenant);
    AppendEandMAndDidLines(call, PlanNumbers(call.tenant));
    ShowStationRows(call, kOneCode);
}

void FillLineCards(SheetCall& call)
{
    FillStationRows(call.mmc, call.tenant);
    const PlanNumbers numbers(call.tenant);
    AppendEandMAndDidLines(call, numbers);
    AppendEandMCardPorts(call, numbers);
    ShowStationRows(call, kCodeAndNumber);
}

void SaveOneCode(SheetCall& call)
{
    SaveStationSheet(call, kOneCode);
}

void SaveCodeAndNumber(SheetCall& call)
{
    SaveStationSheet(call, kCodeAndNumber);
}

// ---- MMC 419 ----------------------------------------------------------------------------------

// The word a number cell shows for 255, in every language.
const QString kNo = QStringLiteral("No");
constexpr int kClassColumn = 5;
constexpr int kClassField = 4;
constexpr std::int16_t kFirstVersionWithClass = 109;

struct NumberOrNo {
    int column;
    int field;
    int offset;           // 1: stored from 0, shown from 1
    double emptyStores;   // what a cell without a number reads as, before the offset
};

const NumberOrNo kNumbersOrNo[] = {
    {2, 1, 1, 0},
    {3, 2, 1, 0},
    {4, 3, 0, 0},
};

QString ShownNumberOrNo(const NumberOrNo& cell, const RecordValues* record)
{
    if (!record || IsUnsetCode(FieldOf(*record, cell.field)))
        return kNo;
    return QString::number(FieldOf(*record, cell.field).toDouble() + cell.offset);
}

// Column 5 shows the class; a record saved before the class existed (Null) shows class 0.
QString ShownClass(SheetCall& call, const RecordValues* record)
{
    if (!record || FieldOf(*record, kClassField).isNull())
        return call.CodeText(0);
    return call.CodeText(vb::CInt(FieldOf(*record, kClassField).toDouble()));
}

void FillExtraOptions(SheetCall& call)
{
    FillStationRows(call.mmc, call.tenant);
    grid::GridModel& grid = call.grid;
    const RecordFinder records(call.table, {0});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const RecordValues* record = records.Find({double(PortOfRow(grid, row))});
        for (const NumberOrNo& cell : kNumbersOrNo)
            grid.setTextMatrix(row, cell.column, ShownNumberOrNo(cell, record));
        if (gnDbVersion >= kFirstVersionWithClass)
            grid.setTextMatrix(row, kClassColumn, ShownClass(call, record));
    }
}

// "No" stores 255; any other text its number, an empty cell as the table says. A cell that
// was emptied in a one-based column would store -1, which no byte holds: it stores "No".
double StoredNumberOrNo(const NumberOrNo& cell, const QString& text)
{
    if (text == kNo)
        return kUnsetCode;
    if (text.isEmpty() && cell.offset > 0)
        return kUnsetCode;
    return (text.isEmpty() ? cell.emptyStores : vb::Val(text)) - cell.offset;
}

void SaveExtraOptions(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const std::int16_t port = PortOfRow(grid, row);
        UpsertRecord(call.table, PortCriteria(port), {{0, port}}, [&](db::Recordset& record) {
            for (const NumberOrNo& cell : kNumbersOrNo)
                record.setField(cell.field, StoredNumberOrNo(cell, TrimmedCell(grid, row, cell.column)));
            if (grid.Cols() > kClassColumn)
                record.setField(kClassField, CodeOfText(TrimmedCell(grid, row, kClassColumn), 0));
        });
    }
}

const StationSheetRegistration mmc410(410, LineOptionsOf);
const SheetCaseRegistration mmc411(411, FillLines, SaveLines);
const SheetCaseRegistration mmc412(412, FillLineTimers, SaveOneCode);
const ReadAheadRegistration mmc412Selections([] { return QStringList{EandMAndDidLines()}; });
const StationSheetRegistration mmc413(413, LineSignalsOf);
const StationSheetRegistration mmc414(414, kOneCode);
const StationSheetRegistration mmc415(415, kOneCode);
const SheetCaseRegistration mmc416(416, FillLineCards, SaveCodeAndNumber);
const StationSheetRegistration mmc417(417, kTwoCodes);
const StationSheetRegistration mmc418(418, kTwoCodes);
const SheetCaseRegistration mmc419(419, FillExtraOptions, SaveExtraOptions);

}  // namespace
