// MMC 115: the message each station shows to callers. Column 2 is the message number: 0
// cancels the message, 1-15 are the tenant's programmed messages of table 715 (shown from
// there, never stored here), 16 and above are texts that the station's own record keeps
// (message n in field n - 8). Column 3 shows the message text.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr int kNumberColumn = 2;
constexpr int kTextColumn = 3;
constexpr int kMessageField = 1;
constexpr int kFirstOwnMessage = 16;   // the first number whose text the station keeps
constexpr int kOwnTextFieldOffset = 8; // message n is field n - 8
const QString kCancelText = QStringLiteral("Cancel PGM MSG");

// The tenant's programmed messages and the default texts of both sheets.
struct MessageSources {
    explicit MessageSources(std::int16_t tenant)
    {
        gsSql = "SELECT * FROM 715 WHERE tenant_no = " + QString::number(tenant);
        programmed = gdbWork->openRecordset(gsSql);
    }

    // The default text of a programmed message that the tenant has not written.
    QString UnwrittenText(int number)
    {
        if (!programmedDefaults) {
            gsSql = QStringLiteral("SELECT * FROM item_default WHERE mmc_no = 715");
            programmedDefaults = gdbSheetInfo->openRecordset(gsSql);
        }
        return GetItemText(*programmedDefaults, std::int16_t(number));
    }

    std::unique_ptr<db::Recordset> programmed;
    std::unique_ptr<db::Recordset> programmedDefaults;
};

QString ProgrammedText(SheetCall& call, MessageSources& sources, int number)
{
    if (!FindRecord(*sources.programmed, "msg_no = " + QString::number(number - 1)))
        return sources.UnwrittenText(number);
    const QString text = TrimmedText(sources.programmed->field(2));
    return text.isEmpty() ? call.DefaultText(number) : text;
}

void ShowMessage(SheetCall& call, MessageSources& sources, const RecordFinder& stations, int row)
{
    grid::GridModel& grid = call.grid;
    const RecordValues* record = stations.Find({double(PortOfRow(grid, row))});
    if (!record) {
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
            grid.setTextMatrix(row, col, QString());
        return;
    }
    const db::Value& stored = FieldOf(*record, kMessageField);
    if (IsUnsetCode(stored)) {
        grid.setTextMatrix(row, kNumberColumn, QString());
        grid.setTextMatrix(row, kTextColumn, QString());
        return;
    }
    const int number = int(stored.toLong());
    grid.setTextMatrix(row, kNumberColumn, QString::number(number));
    QString text;
    if (number == 0)
        text = kCancelText;
    else if (number < kFirstOwnMessage)
        text = ProgrammedText(call, sources, number);
    else
        text = TrimmedText(FieldOf(*record, number - kOwnTextFieldOffset));
    grid.setTextMatrix(row, kTextColumn, text);
}

void FillProgramMessage(SheetCall& call)
{
    MessageSources sources(call.tenant);
    FillStationRows(call.mmc, call.tenant);
    const RecordFinder stations(call.table, {0});
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row)
        ShowMessage(call, sources, stations, row);
}

void StoreMessage(SheetCall& call, int row, db::Recordset& record)
{
    const QString numberText = TrimmedCell(call.grid, row, kNumberColumn);
    if (numberText.isEmpty()) {
        record.setField(kMessageField, 0);
        return;
    }
    const double number = vb::Val(numberText);
    record.setField(kMessageField, number);
    if (number >= kFirstOwnMessage)
        record.setField(vb::CInt(number) - kOwnTextFieldOffset, TrimmedCell(call.grid, row, kTextColumn));
}

void SaveProgramMessage(SheetCall& call)
{
    for (int row = call.grid.FixedRows(); row < call.grid.Rows(); ++row) {
        const std::int16_t port = PortOfRow(call.grid, row);
        UpsertRecord(call.table, PortCriteria(port), {{0, port}},
                     [&](db::Recordset& record) { StoreMessage(call, row, record); });
    }
}

const SheetCaseRegistration mmc115(115, FillProgramMessage, SaveProgramMessage);

}  // namespace
