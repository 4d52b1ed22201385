// MMC 716: four small lists of a tenant in one table, one page each (the group selector): the
// CCC option, sixteen network codes with their "Use PIN" choice, four PIN codes, and a PIN
// number for each station. Each page lays its grid out itself, whatever the sheet's layout was.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <variant>
#include <vector>

namespace {

// The values are stored as item_no and also index kPages, so neither their order nor their numbers
// can change alone.
enum Page { kOptionPage = 0, kNetworkCodePage = 1, kPinCodePage = 2, kStationPinPage = 3 };

constexpr int kTenantField = 0;
constexpr int kPageField = 1;
constexpr int kPortField = 2;
// What this field holds depends on the page: the option's code, the entry's number from 0, or the
// station's PIN number less 1.
constexpr int kDataField = 3;
constexpr int kCodeField = 4;
constexpr int kUsePinField = 5;

// The option and the "Use PIN" choice share the sheet's code list, each with its own band: stored
// 1 is list code 11 for the option and 21 for "Use PIN".
constexpr int kOptionOffset = 10;
constexpr int kUsePinOffset = 20;
// A heading: a text of lang_table, or one of the sheet's own texts (mmc_text).
struct TitleText {
    std::int16_t id;
};
// Same content as TitleText but a type of its own, so that HeadingText can tell from the type
// which source an id belongs to.
struct OwnText {
    std::int16_t id;
};
using Heading = std::variant<TitleText, OwnText>;

constexpr TitleText kTextHeadingItem{8289};
constexpr TitleText kTextHeadingSetting{8534};
constexpr OwnText kTextEntry{320};
constexpr OwnText kTextCode{321};
constexpr OwnText kTextUsePin{322};
constexpr OwnText kTextStation{323};
constexpr OwnText kTextPinNumber{324};
constexpr OwnText kTextCccOption{325};
constexpr std::int16_t kCodeAndPinSheet = 716;

struct HeadingCell {
    int row;
    int col;
    Heading text;
};

struct PageLayout {
    int fixedRows;
    int fixedCols;
    int rows;   // 0: the page's rows are the stations
    int cols;
    std::vector<int> widths;
    std::vector<HeadingCell> headings;
};

// In the order of Page. The row counts include the heading: 17 is one heading and sixteen codes, 5
// is one heading and four PIN codes. On the station page column 0 has width 0: it holds the port,
// which the fill and the save need but the user does not see. Each list of widths must have an
// entry for each column.
const PageLayout kPages[] = {
    {1, 1, 2, 2, {1500, 1500}, {{0, 0, kTextHeadingItem}, {0, 1, kTextHeadingSetting}, {1, 0, kTextCccOption}}},
    {1, 1, 17, 3, {1100, 1100, 1100}, {{0, 0, kTextEntry}, {0, 1, kTextCode}, {0, 2, kTextUsePin}}},
    {1, 1, 5, 2, {1100, 1500}, {{0, 0, kTextEntry}, {0, 1, kTextCode}}},
    {1, 2, 0, 3, {0, 1100, 1100}, {{0, 1, kTextStation}, {0, 2, kTextPinNumber}}},
};

// Has to hold before kPages is indexed with the group.
bool IsPage(int group)
{
    return group >= kOptionPage && group <= kStationPinPage;
}

QString HeadingText(const Heading& heading)
{
    if (const auto* title = std::get_if<TitleText>(&heading))
        return LoadTitleString(title->id);
    return SheetText(kCodeAndPinSheet, std::get<OwnText>(heading).id);
}

// Sets everything a page needs, since the grid may still have the layout of another page. It must
// run before the page's fill, whose loops go by the grid's fixed rows and row count.
void LayOutPage(grid::GridModel& grid, const PageLayout& page)
{
    grid.setFixedRows(page.fixedRows);
    grid.setFixedCols(page.fixedCols);
    // The station page's rows come later, from FillStationRows.
    if (page.rows > 0)
        grid.setRows(page.rows);
    grid.setCols(page.cols);
    for (int col = 0; col < page.cols; ++col) {
        grid.setColWidth(col, page.widths[std::size_t(col)]);
        grid.setColAlignment(col, grid::flexAlignCenterCenter);
    }
    for (const HeadingCell& heading : page.headings)
        grid.setTextMatrix(heading.row, heading.col, HeadingText(heading.text));
}

// Begins with a space so that it can follow the table name directly. It also works without a
// SheetCall, which the registration at the end needs.
QString PageWhere(std::int16_t tenant, std::int16_t page)
{
    return " WHERE tenant_no = " + QString::number(tenant) + " and item_no =" + QString::number(page);
}

QString PageWhere(const SheetCall& call)
{
    return PageWhere(call.tenant, call.group);
}

// A stored code shown through the list with the offset; unset shows the text of the offset.
QString ShownCode(SheetCall& call, const db::Value& code, int offset)
{
    // A stored "Use PIN" value of 1 shows list code 21; 0 and unset both show code 20.
    return call.CodeText(IsUnsetCode(code) ? offset : int(code.toDouble()) + offset);
}

void FillOption(SheetCall& call, db::Recordset& page)
{
    // The page has one value, so the first record is enough. Without a record the cell shows the
    // text of the offset itself.
    const db::Value option = page.eof() ? db::Value() : page.field(kDataField);
    call.grid.setTextMatrix(1, 1, ShownCode(call, option, kOptionOffset));
}

// Serves both code pages, which differ in the "Use PIN" column. Entries are found by their number,
// not by record order, so gaps in the table leave blank rows in the right place.
void FillEntryCodes(SheetCall& call, db::Recordset& page, bool withUsePin)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder entries(page, {kDataField});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, 0, QString::number(row));
        // Rows count from 1 below the heading and entries from 0: row 1 looks for entry 0, row 16
        // for entry 15.
        const RecordValues* entry = entries.Find({double(row - 1)});
        grid.setTextMatrix(row, 1, entry ? TrimmedText(FieldOf(*entry, kCodeField)) : QString());
        if (withUsePin)
            grid.setTextMatrix(row, 2, ShownCode(call, entry ? FieldOf(*entry, kUsePinField) : db::Value(), kUsePinOffset));
    }
}

void SortByStation(grid::GridModel& grid)
{
    // Without stations the selection below would end above its own start.
    if (grid.Rows() <= grid.FixedRows())
        return;
    grid.setColSort(1, grid::flexSortGenericAscending);
    grid.Select(grid.FixedRows(), 1, grid.Rows() - 1, 1);
    grid.Sort(grid::flexSortUseColSort);
}

// The rows have to exist before the PINs can be matched to the port in column 0. The sort comes
// last and moves whole rows, so a PIN stays with its station.
void FillStationPins(SheetCall& call, db::Recordset& page)
{
    grid::GridModel& grid = call.grid;
    FillStationRows(call.mmc, call.tenant);
    const RecordFinder pins(page, {kPortField});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const RecordValues* pin = pins.Find({CellNumber(grid, row, 0)});
        const db::Value number = pin ? FieldOf(*pin, kDataField) : db::Value();
        // PIN numbers are stored less 1, so 1233 shows as "1234". They go through a 64-bit integer
        // because a long number would not fit in an int.
        grid.setTextMatrix(row, 2, IsUnsetCode(number) ? QString() : QString::number(qint64(number.toDouble()) + 1));
    }
    SortByStation(grid);
}

void FillCodePinPage(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    if (!IsPage(call.group)) {
        // An unknown page keeps a single row, which leaves no list to show.
        grid.setRows(1);
        return;
    }
    gsSql = "SELECT * FROM 716" + PageWhere(call);
    const auto page = gdbWork->openRecordset(gsSql);
    LayOutPage(grid, kPages[call.group]);
    switch (call.group) {
    case kOptionPage: FillOption(call, *page); break;
    case kNetworkCodePage: FillEntryCodes(call, *page, true); break;
    case kPinCodePage: FillEntryCodes(call, *page, false); break;
    case kStationPinPage: FillStationPins(call, *page); break;
    default: break;
    }
}

// What a row of the page stores beside its tenant and page.
void StorePageRow(const SheetCall& call, int row, db::Recordset& record)
{
    const grid::GridModel& grid = call.grid;
    // Column 1 is the option's text, the code or the station, depending on the page. For a station
    // it is not stored, since the port identifies the record.
    const QString first = TrimmedCell(grid, row, 1);
    const bool station = call.group == kStationPinPage;
    // The rows of the other pages belong to no station and get the empty port.
    record.setField(kPortField, station ? db::Value(PortOfRow(grid, row)) : db::Value(kEmptyPort));
    record.setField(kCodeField, station || call.group == kOptionPage ? QString() : first);
    // Stays unset except on the network code page, which overwrites it below.
    record.setField(kUsePinField, kUnsetCode);
    switch (call.group) {
    case kOptionPage:
        record.setField(kDataField, first.isEmpty() ? kUnsetCode : CodeOfText(first, kOptionOffset));
        break;
    case kNetworkCodePage: {
        const QString usePin = TrimmedCell(grid, row, 2);
        // Blank is stored as unset and the text of kTextNoCard as 0. Other texts are turned back
        // into their code less the offset, so list code 21 is stored as 1.
        const int stored = usePin.isEmpty() ? kUnsetCode
                           : usePin == LoadTitleString(kTextNoCard) ? 0
                                                                    : CodeOfText(usePin, kUsePinOffset);
        record.setField(kDataField, row - 1);
        record.setField(kUsePinField, stored);
        break;
    }
    case kPinCodePage:
        record.setField(kDataField, row - 1);
        break;
    case kStationPinPage: {
        const QString pin = TrimmedCell(grid, row, 2);
        // Undoes the +1 of the fill: "1234" is stored as 1233. The value stays a double, so a long
        // PIN number is not forced into an int.
        record.setField(kDataField, pin.isEmpty() ? double(kUnsetCode) : vb::Val(pin) - 1);
        break;
    }
    default:
        break;
    }
}

// The station page gives way only for the stations it lists: a PIN kept for a port that has no
// station of the tenant now stays.
void DeleteShownStations(const SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    // Tenant and page are part of each condition, so the same port's PIN under the other tenant is
    // not touched.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        gdbWork->execute("DELETE * FROM 716" + PageWhere(call) + " and port_no =" + QString::number(PortOfRow(grid, row)));
}

// Old records are removed first, then the rows of the grid are appended as new ones. A row left
// blank is written too, with unset or empty values.
void SaveCodePinPage(SheetCall& call)
{
    if (!IsPage(call.group))
        return;
    const grid::GridModel& grid = call.grid;
    if (call.group == kStationPinPage) {
        DeleteShownStations(call);
    } else {
        // These pages show a fixed number of entries, so the whole page of the tenant can be
        // cleared and written again.
        gsSql = "SELECT * FROM 716" + PageWhere(call);
        ClearKey(*gdbWork->openRecordset(gsSql), "DELETE * FROM 716" + PageWhere(call));
    }
    // Tenant and page are given to the appender here, which is why StorePageRow does not set them.
    RecordAppender add(call.table, {{kTenantField, call.tenant}, {kPageField, int(call.group)}});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        add.Append([&](db::Recordset& record) { StorePageRow(call, row, record); });
}

const SheetCaseRegistration mmc716(716, FillCodePinPage, SaveCodePinPage);
// the page the sheet opens at: tenant 0's first
const ReadAheadRegistration mmc716Selections([] { return QStringList{"SELECT * FROM 716" + PageWhere(0, kOptionPage)}; });

}  // namespace
