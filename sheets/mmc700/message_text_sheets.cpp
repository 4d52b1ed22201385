// MMC 715, 717, 718 and 719: one text a row. 715: the tenant's programmed messages, a message
// never saved showing its default text; 717: the system's one record of texts, one field a row;
// 718: the tenant's entries of a destination station and a text; 719: the system's numbered
// texts.

#include "grid/grid_model.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

namespace {

void ShowRowNumber(grid::GridModel& grid, int row)
{
    grid.setTextMatrix(row, 0, QString::number(row));
}

// Rows below the one fixed row: data row r holds the item numbered r - 1.
QString ShownItemsWhere(const QString& numberField, const grid::GridModel& grid)
{
    return numberField + " < " + QString::number(grid.Rows() - grid.FixedRows());
}

// ---- MMC 715 ---------------------------------------------------------------------------------

constexpr int kMessageTenantField = 0;
constexpr int kMessageNumberField = 1;
constexpr int kMessageTextField = 2;

void FillMessages(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    gsSql = "SELECT * FROM 715 WHERE tenant_no = " + QString::number(call.tenant);
    const auto tenantMessages = gdbWork->openRecordset(gsSql);
    const RecordFinder messages(*tenantMessages, {kMessageNumberField});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        ShowRowNumber(grid, row);
        const RecordValues* message = messages.Find({double(row - 1)});
        grid.setTextMatrix(row, 1, message ? TrimmedText(FieldOf(*message, kMessageTextField)) : call.DefaultText(row));
    }
}

// Every shown message is written, an emptied one as the empty text, so that it no longer
// falls back to its default.
void SaveMessages(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const auto appendRows = [&](RecordAppender& add) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            add.Append([&](db::Recordset& record) {
                record.setField(kMessageNumberField, row - 1);
                record.setField(kMessageTextField, TrimmedCell(grid, row, 1));
            });
        }
    };
    DeleteByKeyAndAppend(call.table, call.mmc, {QStringLiteral("tenant_no"), kMessageTenantField, call.tenant},
                         appendRows, {}, ShownItemsWhere(QStringLiteral("msg_no"), grid));
}

// ---- MMC 717 ---------------------------------------------------------------------------------

// The text of field 2 is used in the first country only.
constexpr int kFirstCountryOnlyRow = 3;

void FillSystemTexts(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const bool stored = !call.table.eof();
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.setTextMatrix(row, 1, stored ? TrimmedText(call.table.field(row - 1)) : QString());
    grid.setRowHidden(kFirstCountryOnlyRow, gnCountry != 0);
}

// A hidden row is written like the others.
void SaveSystemTexts(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender& add) {
        add.Append([&](db::Recordset& record) {
            for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
                record.setField(row - 1, TrimmedCell(grid, row, 1));
        });
    });
}

// ---- MMC 718 ---------------------------------------------------------------------------------

constexpr int kTextEntryField = 0;
constexpr int kTextStationField = 1;
constexpr int kTextEntryTextField = 2;
constexpr int kTextTenantField = 3;

QString TextEntryCriteria(std::int16_t tenant, int entry)
{
    return TenantCriteria(tenant) + " and entry_no = " + QString::number(entry);
}

void FillTextEntries(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const PortStations stations(call.tenant);
    const RecordFinder entries(call.table, {kTextTenantField, kTextEntryField});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        ShowRowNumber(grid, row);
        const RecordValues* entry = entries.Find({double(call.tenant), double(row - 1)});
        grid.setTextMatrix(row, 1, entry ? stations.Of(FieldOf(*entry, kTextStationField)) : QString());
        grid.setTextMatrix(row, 2, entry ? TrimmedText(FieldOf(*entry, kTextEntryTextField)) : QString());
    }
}

// Every row is written; the station cell keeps port 2000 for the text the fill shows for it.
void SaveTextEntries(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const RecordKey key = {{kTextEntryField, CellNumber(grid, row, 0) - 1}, {kTextTenantField, call.tenant}};
        UpsertRecord(call.table, TextEntryCriteria(call.tenant, row - 1), key, [&](db::Recordset& record) {
            const QString text = TrimmedCell(grid, row, 2);
            record.setField(kTextStationField, PortOfShownStation(TrimmedCell(grid, row, 1), call.tenant));
            record.setField(kTextEntryTextField, text.isEmpty() ? db::Value() : db::Value(text));
        });
    }
}

// ---- MMC 719 ---------------------------------------------------------------------------------

constexpr int kTextNumberField = 0;
constexpr int kNumberedTextField = 2;

void FillNumberedTexts(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder texts(call.table, {kTextNumberField});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        ShowRowNumber(grid, row);
        const RecordValues* text = texts.Find({double(row - 1)});
        grid.setTextMatrix(row, 1, text ? TrimmedText(FieldOf(*text, kNumberedTextField)) : QString());
    }
}

// Field 1 is left to its column default.
void SaveNumberedTexts(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const auto appendRows = [&](RecordAppender& add) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            add.Append([&](db::Recordset& record) {
                record.setField(kTextNumberField, CellNumber(grid, row, 0) - 1);
                record.setField(kNumberedTextField, TrimmedCell(grid, row, 1));
            });
        }
    };
    ClearAndAppend(call.table, call.mmc, appendRows, {}, ShownItemsWhere(QStringLiteral("text_no"), grid));
}

const SheetCaseRegistration mmc715(715, FillMessages, SaveMessages);
const SheetCaseRegistration mmc717(717, FillSystemTexts, SaveSystemTexts);
const SheetCaseRegistration mmc718(718, FillTextEntries, SaveTextEntries);
const SheetCaseRegistration mmc719(719, FillNumberedTexts, SaveNumberedTexts);

}  // namespace
