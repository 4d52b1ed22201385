#include "sheetdef/fill_dispatch.h"

#include "core/dialogs.h"
#include "core/heading_lines.h"
#include "core/vb.h"
#include "db/read_transaction.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetdef/hidden_cell.h"
#include "sheetdef/save_failure.h"
#include "sheetdef/sheet_reading.h"
#include "sheetdef/sheet_host.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

#include <QRegularExpression>

#include <array>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

std::unique_ptr<db::Recordset> grsFillItemSelect;
std::unique_ptr<db::Recordset> grsFillItemDefault;
std::unique_ptr<db::Recordset> grsSaveItemSelect;
std::unique_ptr<db::Recordset> grsSaveItemDefault;
std::uint8_t gnSortColumn = kNoSortColumn;

namespace {

// ---- the range table -----------------------------------------------------------------------

struct MmcSpan {
    std::int16_t first;
    std::int16_t last;
};

struct RangeRow {
    SheetRange range;
    std::vector<MmcSpan> numbers;
};

// Tested from the top, the first match wins: 408 goes with 300-309 and 4251 with 420-429.
// Numbers matching no row (below 100, 900-999, 8071, 8361, ...) are SheetRange::Other.
const std::vector<RangeRow>& RangeTable()
{
    static const std::vector<RangeRow> table = {
        {SheetRange::Mmc100, {{100, 109}}},
        {SheetRange::Mmc110, {{110, 199}}},
        {SheetRange::Mmc200, {{200, 209}}},
        {SheetRange::Mmc210, {{210, 299}}},
        {SheetRange::Mmc300, {{300, 309}, {408, 408}}},
        {SheetRange::Mmc310, {{310, 399}}},
        {SheetRange::Mmc400, {{400, 409}}},
        {SheetRange::Mmc410, {{410, 419}}},
        {SheetRange::Mmc420, {{420, 429}, {4251, 4251}}},
        {SheetRange::Mmc430, {{430, 499}}},
        {SheetRange::Mmc500, {{500, 509}}},
        {SheetRange::Mmc510, {{510, 599}}},
        {SheetRange::Mmc600, {{600, 609}}},
        {SheetRange::Mmc610, {{610, 699}}},
        {SheetRange::Mmc700, {{700, 709}, {7091, 7092}}},
        {SheetRange::Mmc710, {{710, 719}}},
        {SheetRange::Mmc720, {{720, 729}}},
        {SheetRange::Mmc730, {{730, 739}}},
        {SheetRange::Mmc740, {{740, 749}}},
        {SheetRange::Mmc750, {{750, 799}, {7511, 7511}, {7531, 7531}}},
        {SheetRange::Mmc800, {{800, 809}}},
        {SheetRange::Mmc810, {{810, 829}}},
        {SheetRange::Mmc830, {{830, 839}, {8391, 8391}}},
        {SheetRange::Mmc840, {{840, 844}, {846, 849}, {8411, 8411}}},
        {SheetRange::Mmc845, {{845, 845}}},
        {SheetRange::Mmc850, {{850, 899}, {8511, 8511}, {8601, 8601}}},
    };
    return table;
}

// ---- registered procedures ------------------------------------------------------------------

// A range whose sheets are not in the program yet: the grid stays as laid out.
void LeaveSheetAsLaidOut(std::int16_t, std::int16_t, std::int16_t) {}
void SaveNothing(std::int16_t, std::int16_t, std::int16_t) {}

constexpr int kRangeCount = int(SheetRange::Other) + 1;

std::array<SheetProcedures, kRangeCount>& Registry()
{
    static std::array<SheetProcedures, kRangeCount> registry = [] {
        std::array<SheetProcedures, kRangeCount> initial;
        initial.fill({LeaveSheetAsLaidOut, SaveNothing});
        return initial;
    }();
    return registry;
}

// ---- code lists -----------------------------------------------------------------------------

// Opens the MMC's item_select and item_default rows into the two globals and closes them
// again on every path.
class CodeLists {
public:
    CodeLists(std::int16_t mmc, std::unique_ptr<db::Recordset>& select, std::unique_ptr<db::Recordset>& defaults)
        : select_(select), defaults_(defaults)
    {
        gsSql = "SELECT * FROM item_select WHERE mmc_no = " + QString::number(mmc);
        select_ = gdbSheetInfo->openRecordset(gsSql);
        gsSql = "SELECT * FROM item_default WHERE mmc_no = " + QString::number(mmc);
        defaults_ = gdbSheetInfo->openRecordset(gsSql);
    }
    ~CodeLists()
    {
        select_.reset();
        defaults_.reset();
    }
    CodeLists(const CodeLists&) = delete;
    CodeLists& operator=(const CodeLists&) = delete;

private:
    std::unique_ptr<db::Recordset>& select_;
    std::unique_ptr<db::Recordset>& defaults_;
};

// ---- after the fill -------------------------------------------------------------------------

// MMC 807 and 8071 show grdToll unless their page is the one of all types.
void ChooseVisibleGrid(SheetHost& host, std::int16_t mmc, std::int16_t index2)
{
    if (mmc == 807 || mmc == 8071) {
        const bool all = vb::Trim(host.cboGroup().List(index2)) == LoadTitleString(kTextAllEntries);
        host.grdForm().setVisible(all);
        host.grdToll().setVisible(!all);
    } else {
        host.grdForm().setVisible(true);
    }
}

enum class EmptyTest { Never, NoDataColumn, NoDataRowOrGroup, NoDataRow };

EmptyTest EmptyTestOf(std::int16_t mmc)
{
    switch (mmc) {
    case 705: return EmptyTest::Never; // its fill reports an empty sheet itself
    case 601: case 603: case 836: case 8361: return EmptyTest::NoDataColumn;
    case 117: case 118: return EmptyTest::NoDataRowOrGroup;
    default: return EmptyTest::NoDataRow;
    }
}

bool IsEmptySheet(SheetHost& host, EmptyTest test)
{
    const grid::GridModel& grid = host.grdForm();
    switch (test) {
    case EmptyTest::Never: return false;
    case EmptyTest::NoDataColumn: return grid.Cols() == grid.FixedCols();
    case EmptyTest::NoDataRowOrGroup: return grid.Rows() == grid.FixedRows() || host.cboGroup().ListCount() == 0;
    case EmptyTest::NoDataRow: return grid.Rows() == grid.FixedRows();
    }
    return false;
}

// Why a sheet of MMC 117 or 118 is empty.
QString EmptySheetHint(std::int16_t mmc)
{
    if (mmc == 117)
        return QLatin1Char(' ') + LoadTitleString(kTextTextMessageStationsHint);
    if (mmc == 118)
        return QLatin1Char(' ') + LoadTitleString(kTextConferenceStationsHint);
    return {};
}

void ApplyEmptySheetRule(SheetHost& host, std::int16_t mmc)
{
    const EmptyTest test = EmptyTestOf(mmc);
    if (test == EmptyTest::Never)
        return;
    const bool empty = IsEmptySheet(host, test);
    if (host.Kind() == SheetHostKind::PrintToFile) {
        if (empty)
            host.setNoData(true);
        return;
    }
    HostToolbar& toolbar = host.tbrChild();
    if (empty) {
        dialogs::msgBox(LoadTitleString(2247), dialogs::OKOnly | dialogs::Information, LoadTitleString(2250));
        toolbar.setButtonEnabled(HostToolbar::kSaveButton, false);
        toolbar.setButtonEnabled(HostToolbar::kPrintButton, false);
        if (const QString hint = EmptySheetHint(mmc); !hint.isEmpty()) {
            host.lblInfo().setCaption(hint);
            host.lblInfo().setVisible(true);
        }
    } else {
        toolbar.setButtonEnabled(HostToolbar::kSaveButton, mmc != 108);
        toolbar.setButtonEnabled(HostToolbar::kPrintButton, true);
    }
}

void SortDataRows(grid::GridModel& grid)
{
    if (gnSortColumn == kNoSortColumn || grid.Rows() <= grid.FixedRows())
        return;
    grid.setColSort(gnSortColumn, grid::flexSortGenericAscending);
    grid.Select(grid.FixedRows(), gnSortColumn, grid.Rows() - 1, gnSortColumn);
    grid.Sort(grid::flexSortUseColSort);
}

constexpr std::int16_t kTextTableMissing = 9852;   // followed by the table's name
// The same two failures as a print-to-file run writes them in place of the sheet.
constexpr std::int16_t kTextTableMissingUnprinted = 9931;   // followed by the table's name
constexpr std::int16_t kTextFillFailedUnprinted = 9932;

// The table an error of a missing table names: the engine's "no such table: main.104" or
// the layer's "... table or query '104'.".
QString MissingTableOf(const db::Error& error)
{
    const QString message = QString::fromUtf8(error.what());
    static const QRegularExpression engine(QStringLiteral("no such table: (?:\\w+\\.)?([^\\s()]+)"));
    static const QRegularExpression layer(QStringLiteral("table or query '([^']+)'"));
    for (const QRegularExpression* form : {&engine, &layer}) {
        const QRegularExpressionMatch match = form->match(message);
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

// A file that lacks a table cannot be mended by opening the sheet again; the user is told
// which table it is. A sheet window speaks of its disabled Save, a printed file of printing.
QString FillFailureText(const std::exception& failure, bool printed)
{
    const auto* error = dynamic_cast<const db::Error*>(&failure);
    const QString table = error && error->number() == db::kErrCannotOpenTable ? MissingTableOf(*error) : QString();
    if (!table.isEmpty())
        return LoadTitleString(printed ? kTextTableMissingUnprinted : kTextTableMissing) + QLatin1Char(' ') + table;
    return LoadTitleString(printed ? kTextFillFailedUnprinted : kTextFillFailed);
}

// A half-filled grid must never be saved over its table.
void ReportFillFailure(SheetHost& host, const std::exception& failure)
{
    if (host.Kind() == SheetHostKind::PrintToFile) {   // a print run names it at its end
        host.setUnprintable(FillFailureText(failure, true));
        return;
    }
    dialogs::msgBox(FillFailureText(failure, false), dialogs::OKOnly | dialogs::Critical);
    if (host.Kind() == SheetHostKind::SheetWindow)
        host.tbrChild().setButtonEnabled(HostToolbar::kSaveButton, false);
}

std::vector<std::function<void()>>& CommittedSaveActions()
{
    static std::vector<std::function<void()>> actions;
    return actions;
}

SaveQuestions& InstalledSaveQuestions()
{
    static SaveQuestions ask = nullptr;
    return ask;
}

// The MMC whose questions were asked ahead of its save, if any.
std::optional<std::int16_t>& AskedAhead()
{
    static std::optional<std::int16_t> mmc;
    return mmc;
}

// Found inside a save's transaction: another writer changed a table the save writes again.
struct ChangedByOthers {
    SheetReading fileAsFound;
};

// The save, checked against the sheet's reading when there is one: the reading moves on to
// what the save wrote.
void RunSave(SheetProcedure save, std::int16_t mmc, std::int16_t index1, std::int16_t index2, SheetReading* reading)
{
    CodeLists lists(mmc, grsSaveItemSelect, grsSaveItemDefault);
    CommittedSaveActions().clear();
    gdbWork->beginTrans();
    SheetReading written;
    try {
        const SheetReading before = reading ? ReadingNow(*gdbWork, *reading) : SheetReading();
        save(mmc, index1, index2);
        if (reading) {
            written = ReadingNow(*gdbWork, *reading);
            if (WritesOverOthers(*reading, before, written))
                throw ChangedByOthers{before};
        }
        gdbWork->commitTrans();   // a full or failing disk shows here
    } catch (...) {
        CommittedSaveActions().clear();
        gdbWork->rollback();
        throw;
    }
    if (reading)
        *reading = std::move(written);
    const auto actions = std::move(CommittedSaveActions());
    CommittedSaveActions().clear();
    for (const auto& action : actions)
        action();
}

// The tables a sheet window's fill reads, and the MMC's own table, which its save writes.
QStringList TablesOfFill(const db::TablesRead& reads, std::int16_t mmc)
{
    QStringList tables = reads.tables();
    if (const QString own = QString::number(mmc); !tables.contains(own))
        tables << own;
    return tables;
}

CheckedSave SaveChecked(SheetReading* reading, std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    const bool askedAhead = std::exchange(AskedAhead(), std::nullopt) == mmc;
    std::optional<QString> failure;
    CheckedSave result;
    if (const std::optional<std::int16_t> refusal = SaveRefusalOf(*gdbWork))
        failure = LoadTitleString(*refusal);
    if (!failure) {
        if (!askedAhead) {
            // Cancelled: nothing is written and nothing told; the sheet keeps its changes.
            if (!AskBeforeSaving(mmc, index2))
                return result;
            AskedAhead().reset();
        }
        Windows().showProgress(LoadTitleString(6022), LoadTitleString(6020));
        try {
            RunSave(RegisteredSheetProcedures(SheetRangeOf(mmc)).save, mmc, index1, index2, reading);
            result.outcome = SaveOutcome::Saved;
        } catch (const ChangedByOthers& found) {
            result = {SaveOutcome::ChangedByOthers, found.fileAsFound};
            AskedAhead() = mmc;   // the answers stand for the save made again
        } catch (const CellValueRefused& refused) {
            failure = LoadTitleString(kTextSaveFailed) + u'\n' + refused.message();
        } catch (const HiddenCellRefused& refused) {
            failure = LoadTitleString(kTextSaveFailed) + u'\n' + refused.message();
        } catch (const std::exception& e) {
            failure = LoadTitleString(SaveFailureTextOf(*gdbWork, e));
        }
        Windows().hideProgress();
    }
    if (failure)
        dialogs::msgBox(*failure, dialogs::OKOnly | dialogs::Critical);
    return result;
}

}  // namespace

void AfterSaveCommits(std::function<void()> action)
{
    CommittedSaveActions().push_back(std::move(action));
}

DefinitionsSnapshot::DefinitionsSnapshot()
    : reads_(gdbSheetInfo)
{
}

SheetRange SheetRangeOf(std::int16_t mmc)
{
    for (const RangeRow& row : RangeTable())
        for (const MmcSpan& span : row.numbers)
            if (mmc >= span.first && mmc <= span.last)
                return row.range;
    return SheetRange::Other;
}

void RegisterSheetProcedures(SheetRange range, SheetProcedure fill, SheetProcedure save)
{
    Registry()[int(range)] = {fill ? fill : LeaveSheetAsLaidOut, save ? save : SaveNothing};
}

SheetProcedures RegisteredSheetProcedures(SheetRange range)
{
    return Registry()[int(range)];
}

const std::vector<PreloadedTable>& PreloadedDefinitions()
{
    static const std::vector<PreloadedTable> tables = {
        {"sheet_draw", {"mmc_no"}},
        {"BeforeEdit", {"mmc_no"}},
        {"KeyPressEdit", {"mmc_no"}},
        {"AfterEdit", {"mmc_no"}},
        {"item_info", {"mmc_no", "id"}},
        {"item_select", {"mmc_no", "text_id"}},
        {"item_default", {"mmc_no", "text_id"}},
        {"mmc_text", {"mmc_no", "text_id"}},
        // the station, card and port sheets' line types, devices and cards
        {"LineType", {"mmc_no"}},
        {"device_define", {"device_id"}},
        {"card_define", {"card_id"}},
        {"port_info", {}},
    };
    return tables;
}

namespace {

std::vector<ReadAheadSelections>& RegisteredDefinitionSelections()
{
    static std::vector<ReadAheadSelections> registered;
    return registered;
}

}  // namespace

void RegisterDefinitionSelections(ReadAheadSelections selections)
{
    RegisteredDefinitionSelections().push_back(selections);
}

void PreloadSheetDefinitions()
{
    if (!gdbSheetInfo)
        return;
    const DefinitionsSnapshot snapshot;
    for (const PreloadedTable& table : PreloadedDefinitions()) {
        try {
            const auto rows = gdbSheetInfo->openRecordset(QStringLiteral("SELECT * FROM ") + QLatin1String(table.name));
            for (const char* key : table.keys)
                rows->findFirst(QLatin1String(key) + QStringLiteral(" = 0"));   // the map of the rows by that field
        } catch (const std::exception&) {
            // a table missing here is reported where a sheet needs it
        }
    }
    for (const ReadAheadSelections selections : RegisteredDefinitionSelections()) {
        try {
            for (const QString& selection : selections())
                gdbSheetInfo->openRecordset(selection);
        } catch (const std::exception&) {
            // the sheet reads it as it opens, and reports what fails
        }
    }
}

void FillSheet(std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    SheetHost& host = *gobjSheetHost;
    const DefinitionsSnapshot snapshot;
    const db::ReadTransaction configurationReads(gdbWork);
    const bool window = host.Kind() == SheetHostKind::SheetWindow;
    if (window)
        ForgetReadingOf(host);
    try {
        CodeLists lists(mmc, grsFillItemSelect, grsFillItemDefault);
        {
            std::optional<db::TablesRead> reads;
            if (window)
                reads.emplace(*gdbWork);
            RegisteredSheetProcedures(SheetRangeOf(mmc)).fill(mmc, index1, index2);
            if (window)
                ReadingOf(host) = ReadingNow(*gdbWork, TablesOfFill(*reads, mmc));
        }
        ChooseVisibleGrid(host, mmc, index2);
        ApplyEmptySheetRule(host, mmc);
        SortDataRows(host.grdForm());
        host.grdForm().Select(0, 0);
    } catch (const std::exception& failure) {
        ReportFillFailure(host, failure);
    }
}

namespace {

std::vector<ReadAheadSelections>& RegisteredReadAheadSelections()
{
    static std::vector<ReadAheadSelections> registered;
    return registered;
}

}  // namespace

void RegisterReadAheadSelections(ReadAheadSelections selections)
{
    RegisteredReadAheadSelections().push_back(selections);
}

QStringList SheetReadAheadSelections()
{
    QStringList all;
    for (const ReadAheadSelections selections : RegisteredReadAheadSelections()) {
        try {
            all << selections();
        } catch (const std::exception&) {
            // the sheet reads them as it opens, and reports what fails
        }
    }
    return all;
}

void RegisterSaveQuestions(SaveQuestions ask)
{
    InstalledSaveQuestions() = ask;
}

bool AskBeforeSaving(std::int16_t mmc, std::int16_t index2)
{
    if (SaveQuestions ask = InstalledSaveQuestions()) {
        CodeLists lists(mmc, grsSaveItemSelect, grsSaveItemDefault);   // the questions read the grid's codes
        if (!ask(mmc, index2)) {
            AskedAhead().reset();
            return false;
        }
    }
    AskedAhead() = mmc;
    return true;
}

void ForgetAnswersAskedAhead()
{
    AskedAhead().reset();
}

bool SaveSheet(std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    return SaveChecked(nullptr, mmc, index1, index2).outcome == SaveOutcome::Saved;
}

CheckedSave SaveSheetOver(SheetReading& reading, std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    return SaveChecked(&reading, mmc, index1, index2);
}

namespace {

// A column's heading on one line: the texts of its fixed rows joined as a heading's two lines
// are, a row that repeats the one above once.
QString columnHeading(const grid::GridModel& grid, int col)
{
    QStringList lines;
    for (int row = 0; row < grid.FixedRows(); ++row) {
        const QString line = OneLineHeading(grid.TextMatrix(row, col)).simplified();
        if (!line.isEmpty() && (lines.isEmpty() || lines.last() != line))
            lines << line;
    }
    return OneLineHeading(lines);
}

// A row by the first column's heading and its text there.
QString rowName(const grid::GridModel& grid, int row)
{
    QStringList parts{columnHeading(grid, 0), OneLineHeading(grid.TextMatrix(row, 0)).simplified()};
    parts.removeAll(QString());
    return parts.join(u' ');
}

std::pair<std::int64_t, std::int64_t> rangeOf(db::FieldType type)
{
    switch (type) {
    case db::FieldType::Byte: return {0, 255};
    case db::FieldType::Integer: return {-32768, 32767};
    default: return {-2147483648LL, 2147483647LL};
    }
}

} // namespace

CellValueRefused::CellValueRefused(const grid::GridModel& grid, int row, int col, db::FieldType type)
    : std::runtime_error("a cell's value is out of its field's range")
    , row_(rowName(grid, row))
    , column_(columnHeading(grid, col))
{
    std::tie(least_, most_) = rangeOf(type);
}

QString CellValueRefused::message() const
{
    return LoadTitleString(kTextCellOutOfRange).arg(row_, column_, QString::number(least_), QString::number(most_));
}

HiddenCellRefused::HiddenCellRefused(const grid::GridModel& grid, int row, int col, int destinationCol)
    : std::runtime_error("a cell's value would not be shown again")
    , row_(rowName(grid, row))
    , column_(columnHeading(grid, col))
    , destination_(columnHeading(grid, destinationCol))
{
}

QString HiddenCellRefused::message() const
{
    return LoadTitleString(kTextCellNotShownAgain).arg(row_, column_, destination_);
}
