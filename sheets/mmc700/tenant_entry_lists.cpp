// MMC 707, 708 and the dial code pages 709, 7091 and 7092: lists of numbered entries of one
// tenant, row r showing entry r - 1. 707 (a name and a number counted from 1) and the dial code
// pages are saved compacted: the filled rows become entries 0, 1, ... in grid order. 708 keeps
// each entry in its row. The dial code pages are one sheet whose page selector switches the
// MMC number: the fill sizes the grid by the page, and the emergency page (7092) ends with the
// station its calls go to, kept as entry 200 with the port as decimal text.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/conversions.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/entry_rows.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <array>
#include <limits>

namespace {

constexpr int kTenantField = 1;   // 707, 708: entry_no, tenant_no, ...
constexpr int kEntryField = 0;
constexpr int kTextField = 2;

// The value is cut to a whole number before the offset is added: a stored 4 with offset 1 shows as
// 5.
QString ShownNumber(const db::Value& value, int offset)
{
    return QString::number(qint64(value.toDouble()) + offset);
}

// The rows a compacted save replaces: the entries the grid shows.
QString ShownEntries(const grid::GridModel& grid, int lastEntryRow)
{
    // Entries count from 0, so the bound is the number of entry rows: with one fixed row and last
    // entry row 10 it gives entry_no < 10, that is entries 0 to 9.
    return "entry_no < " + QString::number(lastEntryRow - grid.FixedRows() + 1);
}

// ---- MMC 707 ---------------------------------------------------------------------------------

constexpr int kNumberField = 3;

// The name decides whether an entry exists. Without one the number is blanked too, so the
// placeholder of an empty list, which stores number 0, shows as a blank row and not as a 1.
void FillNamedEntries(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    FillEntryRows(call, [&grid](int row, const RecordValues* entry) {
        const QString name = entry ? TrimmedText(FieldOf(*entry, kTextField)) : QString();
        if (name.isEmpty()) {
            grid.setTextMatrix(row, 1, QString());
            grid.setTextMatrix(row, 2, QString());
            return;
        }
        const db::Value& number = FieldOf(*entry, kNumberField);
        grid.setTextMatrix(row, 1, name);
        // An unset number shows the same 1 as a stored 0, and the next save then stores it as 0.
        grid.setTextMatrix(row, 2, IsUnsetCode(number) ? QStringLiteral("1") : ShownNumber(number, 1));
    });
}

void SaveNamedEntries(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const auto appendRows = [&](RecordAppender& add) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            const QString name = TrimmedCell(grid, row, 1);
            // A number typed without a name is dropped with its row.
            if (name.isEmpty())
                continue;
            const bool noNumber = TrimmedCell(grid, row, 2).isEmpty();
            const int entry = add.Appended();
            add.Append([&](db::Recordset& record) {
                record.setField(kEntryField, entry);
                record.setField(kTextField, name);
                // Undoes the offset of the fill: a typed 5 is stored as 4. A blank number is
                // stored as 0 and so comes back as 1.
                record.setField(kNumberField, noNumber ? 0.0 : CellNumber(grid, row, 2) - 1);
            });
        }
    };
    const auto placeholder = [](db::Recordset& record) {
        record.setField(kEntryField, 0);
        record.setField(kTextField, QString());
        record.setField(kNumberField, 0);
    };
    // The tenant comes from the key given here, which is why neither callback sets that field. The
    // last argument limits the replacement to the entries that have a row in the grid.
    DeleteByKeyAndAppend(call.table, call.mmc, {QStringLiteral("tenant_no"), kTenantField, call.tenant}, appendRows,
                         placeholder, ShownEntries(grid, grid.Rows() - 1));
}

// ---- MMC 708 ---------------------------------------------------------------------------------

QString EntryCriteria(std::int16_t tenant, int entry)
{
    return TenantCriteria(tenant) + " and entry_no = " + QString::number(entry);
}

void FillNames(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    FillEntryRows(call, [&grid](int row, const RecordValues* entry) {
        grid.setTextMatrix(row, 1, entry ? TrimmedText(FieldOf(*entry, kTextField)) : QString());
    });
}

// Each row is written even when its name is blank, so clearing a name empties that entry and
// leaves the others at their numbers.
void SaveNames(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        // The key takes the entry from the label in column 0, the criteria from the row's
        // position. They name the same entry as long as column 0 shows the row number.
        const RecordKey key = {{kEntryField, CellNumber(grid, row, 0) - 1}, {kTenantField, call.tenant}};
        UpsertRecord(call.table, EntryCriteria(call.tenant, row - 1), key, [&](db::Recordset& record) {
            record.setField(kTextField, TrimmedCell(grid, row, 1));
        });
    }
}

// ---- MMC 709, 7091, 7092 ---------------------------------------------------------------------

// 709, 7091, 7092: tenant_no, entry_no, code.
constexpr int kCodeTenantField = 0;
constexpr int kCodeEntryField = 1;
constexpr int kCodeField = 2;
// Lies well above the code entries, which end at 9 on the longest page, so the two cannot collide.
constexpr int kDestinationEntry = 200;
constexpr std::int16_t kPagesMmc = 709;
constexpr std::int16_t kDestinationLabel = 10;   // mmc_text of MMC 709
constexpr int kEmergencyPage = 2;
constexpr std::int16_t kEmergencyMmc = 7092;

struct CodePage {
    int rows;       // the fixed row and the page's rows
    int codeBytes;  // the most bytes a code keeps
};
// With one fixed row, the first page has 5 codes and the second 10. The third has 8 codes in rows
// 1 to 8 and the destination in row 9.
constexpr std::array<CodePage, 3> kCodePages = {{{6, 4}, {11, 4}, {10, 14}}};

// An index other than 0 or 1, negative ones included, gives the emergency page, so the array is
// never read out of bounds.
const CodePage& PageOfIndex(std::int16_t index2)
{
    return index2 == 0 || index2 == 1 ? kCodePages[std::size_t(index2)] : kCodePages[kEmergencyPage];
}

// The save finds its page by MMC number, the fill by the selector's index. Both mappings have to
// agree, or a save would cut codes to another page's length.
const CodePage& PageOfMmc(std::int16_t mmc)
{
    return PageOfIndex(mmc == 709 ? 0 : mmc == 7091 ? 1 : kEmergencyPage);
}

// Overwrites the shared gsSql. The label belongs to the texts of MMC 709 even though it is shown
// on page 7092.
QString DestinationLabel()
{
    gsSql = "SELECT * FROM mmc_text WHERE mmc_no = " + QString::number(kPagesMmc);
    const auto texts = gdbSheetInfo->openRecordset(gsSql);
    return GetItemText(*texts, kDestinationLabel);
}

// The stored destination: a port as decimal text; anything that is no 16-bit port is none.
QString ShownDestination(const RecordValues* destination, std::int16_t tenant)
{
    const QString none = LoadTitleString(kTextNoCard);
    const QString text = destination ? TrimmedText(FieldOf(*destination, kCodeField)) : QString();
    if (text.isEmpty())
        return none;
    const double port = vb::Val(text);
    // The range is tested on the double, before the cast, because converting a value such as 40000
    // to 16 bits is not defined. The empty port fits into 16 bits and therefore needs its own
    // test.
    if (port == kEmptyPort || port < std::numeric_limits<std::int16_t>::min() || port > std::numeric_limits<std::int16_t>::max())
        return none;
    return GetStationNumberOfPort(std::int16_t(port), tenant);
}

// A page longer than the one before it adds rows: they take the height of the page's rows.
void SetPageRows(grid::GridModel& grid, int rows)
{
    // Read before the resize, as it marks where the added rows begin. Going from 6 to 11 rows
    // gives rows 6 to 10 the height of the first page row; a shorter page leaves the loop with
    // nothing to do. A grid with only fixed rows has no height to copy.
    const int shown = grid.Rows();
    if (shown <= grid.FixedRows()) {
        grid.setRows(rows);
        return;
    }
    const int height = grid.RowHeight(grid.FixedRows());
    grid.setRows(rows);
    for (int row = shown; row < rows; ++row)
        grid.setRowHeight(row, height);
}

void FillDialCodes(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    // The grid is sized first because both the loop and the test for the destination row rely on
    // its row count.
    SetPageRows(grid, PageOfIndex(call.group).rows);
    const RecordFinder entries(call.table, {kCodeTenantField, kCodeEntryField});
    const bool withDestination = call.group == kEmergencyPage;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        if (withDestination && row == grid.Rows() - 1) {
            grid.setTextMatrix(row, 0, DestinationLabel());
            grid.setTextMatrix(row, 1, ShownDestination(entries.Find({double(call.tenant), double(kDestinationEntry)}), call.tenant));
            continue;
        }
        grid.setTextMatrix(row, 0, QString::number(row));
        const RecordValues* entry = entries.Find({double(call.tenant), double(row - 1)});
        grid.setTextMatrix(row, 1, entry ? TrimmedText(FieldOf(*entry, kCodeField)) : QString());
    }
}

// Reverses ShownDestination: the text for no station becomes the empty port, whose decimal text
// the next fill shows as no station again.
std::int16_t DestinationPort(const QString& shown, std::int16_t tenant)
{
    return shown == LoadTitleString(kTextNoCard) ? kEmptyPort : PortOfShownStation(shown, tenant);
}

void SaveDialCodes(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const bool withDestination = call.mmc == kEmergencyMmc;
    // The destination row is left out of the codes: 10 rows give last entry row 8 on the emergency
    // page.
    const int lastEntryRow = grid.Rows() - (withDestination ? 2 : 1);
    const int codeBytes = PageOfMmc(call.mmc).codeBytes;
    const auto appendRows = [&](RecordAppender& add) {
        const auto append = [&](int entry, const db::Value& code) {
            add.Append([&](db::Recordset& record) {
                record.setField(kCodeEntryField, entry);
                record.setField(kCodeField, code);
            });
        };
        if (withDestination) {
            const std::int16_t port = DestinationPort(TrimmedCell(grid, grid.Rows() - 1, 1), call.tenant);
            append(kDestinationEntry, QString::number(port));
        }
        // The codes have their own counter because the destination may already have been appended,
        // and a count of appended records would then start them at 1.
        int entry = 0;
        for (int row = grid.FixedRows(); row <= lastEntryRow; ++row) {
            const QString code = TrimmedCell(grid, row, 1);
            if (!code.isEmpty())
                append(entry++, TruncateToBytes(code, std::uint8_t(codeBytes)));
        }
        // Entry 0 is kept with a null code when the page has no codes. This is done here because
        // the destination record alone would already make the list non-empty.
        if (entry == 0)
            append(0, db::Value());
    };
    QString shown = ShownEntries(grid, lastEntryRow);
    // Entry 200 is outside the range of shown entries, so it has to be named for its old record to
    // be replaced along with the codes.
    if (withDestination)
        shown += " or entry_no = " + QString::number(kDestinationEntry);
    // No placeholder is passed, since appendRows adds at least one record itself.
    DeleteByKeyAndAppend(call.table, call.mmc, {QStringLiteral("tenant_no"), kCodeTenantField, call.tenant},
                         appendRows, {}, shown);
}

const SheetCaseRegistration mmc707(707, FillNamedEntries, SaveNamedEntries);
const SheetCaseRegistration mmc708(708, FillNames, SaveNames);
const SheetCaseRegistration mmc709(709, FillDialCodes, SaveDialCodes);
const SheetCaseRegistration mmc7091(7091, FillDialCodes, SaveDialCodes);
const SheetCaseRegistration mmc7092(7092, FillDialCodes, SaveDialCodes);

}  // namespace
