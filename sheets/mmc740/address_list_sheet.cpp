// MMC 820: the IP address list. Row r shows entry r - 1: a name, the address, a protocol code
// and, from version 1.10, a description. The save packs the named entries to the top (the
// first row always stays, named or not), numbers them from 0 and fills the table up to one
// entry per row with blank entries.

#include "grid/grid_model.h"
#include "sheetdef/conversions.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

constexpr int kLabelCol = 0;
constexpr int kNameCol = 1;
constexpr int kAddressCol = 2;
constexpr int kProtocolCol = 3;
constexpr int kDescriptionCol = 4;

constexpr int kNameField = 0;
constexpr int kEntryField = 1;
constexpr std::int16_t kFirstAddressField = 3;
constexpr int kProtocolField = 7;
constexpr int kDescriptionField = 9;

constexpr int kNoProtocol = 0;
constexpr std::int16_t kDescriptionVersion = 110;
constexpr std::int16_t kTextThisSystem = 9229;
constexpr std::int16_t kTextNode = 9230;

int EntryOfRow(int row)
{
    return row - 1;
}

bool HasDescription()
{
    return gnDbVersion >= kDescriptionVersion;
}

void ShowMissingEntry(SheetCall& call, int row)
{
    grid::GridModel& grid = call.grid;
    grid.setTextMatrix(row, kNameCol, QString());
    grid.setTextMatrix(row, kAddressCol, QString());
    grid.setTextMatrix(row, kProtocolCol, call.CodeText(kNoProtocol));
    if (HasDescription())
        grid.setTextMatrix(row, kDescriptionCol, QString());
}

// The name shows as stored, blanks and all; a blank description leaves the cell as it was.
void ShowEntry(SheetCall& call, int row)
{
    grid::GridModel& grid = call.grid;
    const db::Recordset& entry = call.table;
    const db::Value name = entry.field(kNameField);
    grid.setTextMatrix(row, kNameCol, TrimmedText(name).isEmpty() ? QString() : name.toText());
    grid.setTextMatrix(row, kAddressCol, GetIpAddressText(entry, kFirstAddressField));
    const db::Value protocol = entry.field(kProtocolField);
    grid.setTextMatrix(row, kProtocolCol, call.CodeText(IsUnsetCode(protocol) ? kNoProtocol : int(protocol.toLong())));
    if (HasDescription()) {
        const QString description = TrimmedText(entry.field(kDescriptionField));
        if (!description.isEmpty())
            grid.setTextMatrix(row, kDescriptionCol, description);
    }
}

void FillAddresses(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    const QString thisSystem = LoadTitleString(kTextThisSystem);
    const QString node = LoadTitleString(kTextNode);
    const int rows = grid.Rows();
    for (int row = 1; row < rows; ++row) {
        grid.setTextMatrix(row, kLabelCol, row == 1 ? thisSystem : node + QString::number(row - 1));
        if (FindRecord(call.table, "entry_no =" + QString::number(EntryOfRow(row))))
            ShowEntry(call, row);
        else
            ShowMissingEntry(call, row);
    }
}

// Nothing, or four whole numbers 0-255 joined by points: anything else would be stored as
// some other address, so it fails the save, which is rolled back and reported.
void CheckAddress(const QString& address)
{
    if (address.isEmpty())
        return;
    static const QRegularExpression part(QStringLiteral("^[0-9]{1,3}$"));
    const QStringList parts = address.split(u'.');
    bool valid = parts.size() == 4;
    for (const QString& text : parts)
        valid = valid && part.match(text).hasMatch() && text.toInt() <= 255;
    if (!valid)
        throw std::invalid_argument("not an IP address: " + address.toStdString());
}

// A stored row keeps the fields no cell writes (2, 8, and the description before 1.10) from
// the entry it was filled from.
void StoreEntry(SheetCall& call, const RecordValues* filledFrom, int row, int entry)
{
    const grid::GridModel& grid = call.grid;
    const QString protocol = TrimmedCell(grid, row, kProtocolCol);
    AppendRecordFrom(call.table, filledFrom, [&](db::Recordset& record) {
        record.setField(kEntryField, entry);
        record.setField(kNameField, TrimmedCell(grid, row, kNameCol));
        QString address = TrimmedCell(grid, row, kAddressCol);
        CheckAddress(address);
        SaveIpAddress(record, kFirstAddressField, address);
        record.setField(kProtocolField, protocol.isEmpty() ? std::int16_t(kNoProtocol) : CodeOfText(protocol, 0));
        if (HasDescription())
            record.setField(kDescriptionField, TrimmedCell(grid, row, kDescriptionCol));
    });
}

// A blank entry: no address (Null shows empty, as a missing entry does), no protocol; the
// other fields take their column defaults.
void AppendFiller(db::Recordset& table, int entry)
{
    AppendRecord(table, [&](db::Recordset& record) {
        record.setField(kEntryField, entry);
        record.setField(kNameField, QString());
        record.setField(kProtocolField, kNoProtocol);
    });
}

void SaveAddresses(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    const RecordFinder filled(call.table, {kEntryField});
    const int rows = grid.Rows();
    const int first = grid.FixedRows();
    ClearAndAppend(call.table, call.mmc, [&](RecordAppender&) {
        int entry = 0;
        for (int row = first; row < rows; ++row) {
            if (row != first && TrimmedCell(grid, row, kNameCol).isEmpty())
                continue;
            StoreEntry(call, filled.Find({double(EntryOfRow(row))}), row, entry++);
        }
        for (; entry <= rows - 2; ++entry)
            AppendFiller(call.table, entry);
    });
}

const SheetCaseRegistration mmc820(820, FillAddresses, SaveAddresses);

}  // namespace
