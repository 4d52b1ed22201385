// MMC 724: the dial number plan, one grid row per port of every port range of the system
// (port_info, system kind 1), whatever the page; the page (a port group) only decides which
// rows are visible. The save rewrites the whole plan from the grid, hidden rows included.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr std::int16_t kMmc = 724;

constexpr int kPortColumn = 0;
constexpr int kDeviceColumn = 1;
constexpr int kRangeColumn = 2;
constexpr int kPositionColumn = 3;
constexpr int kNameColumn = 4;
constexpr int kTenant1Column = 5;
constexpr int kTenant2Column = 6;

// Ports of such a range take their name from item_info by their position in the range. Other ports
// are named after their device in device_define.
constexpr int kNamedPorts = 209;
constexpr int kNoDevice = 255;
constexpr int kFirstNonSlotRange = 10;   // port_info field 2 below this: a card slot
constexpr int kLastNamedPortId = 200;
// Visible rows get this height; hidden ones get 0 and stay in the grid, where the save still finds
// them.
constexpr int kShownRowHeight = 350;

constexpr std::int16_t kTextNameHeading = 8236;
constexpr std::int16_t kTextSlotPositionHeading = 9226;
constexpr std::int16_t kTextPortHeading = 8277;

// Fields of a port_info row.
constexpr int kRangeNumberField = 2;
constexpr int kRangeDeviceField = 3;
constexpr int kFirstPortField = 5;
constexpr int kLastPortField = 6;
constexpr int kEnglishTextField = 5;   // of item_select

// Fields of a plan record.
constexpr int kPlanDeviceField = 1;
constexpr int kTenant1Field = 2;
constexpr int kTenant2Field = 3;

// Both ends of the range belong to it. The number counts from 0 and is shown plus 1.
struct PortRange {
    int number = 0;
    int device = 0;
    int first = 0;
    int last = 0;
};

// The page: its ports L..K and the device type d of its last applicable range.
struct Page {
    int first = 0;
    int last = 0;
    int device = 0;
};

// Also leaves the statement in the shared gsSql, so that holds the last definition selection
// opened.
std::unique_ptr<db::Recordset> OpenDefinitions(const QString& sql)
{
    gsSql = sql;
    return gdbSheetInfo->openRecordset(gsSql);
}

int IntOf(const db::Value& value)
{
    return int(value.toLong());
}

PortRange RangeOf(const db::Recordset& row)
{
    return {IntOf(row.field(kRangeNumberField)), IntOf(row.field(kRangeDeviceField)),
            IntOf(row.field(kFirstPortField)), IntOf(row.field(kLastPortField))};
}

// The group names are one English vocabulary, while the page list shows them translated: the
// page's range is found by the English text of the code the page shows.
QString EnglishGroupName(const QString& shown)
{
    // Compares the trimmed text in the current language with what the page list shows, among the
    // entries that apply. If none matches, the shown text itself is used as the group name.
    auto pages = OpenDefinitions("SELECT * FROM item_select WHERE mmc_no = " + QString::number(kMmc));
    const int position = ItemTextPosition();
    for (; !pages->eof(); pages->moveNext()) {
        if (vb::Trim(pages->field(position).textOr()) == shown && RowApplies(*pages))
            return vb::Trim(pages->field(kEnglishTextField).textOr());
    }
    return shown;
}

// Several ranges can carry the same group name; each applicable one overwrites the page, so the
// last decides. If none is found the page stays all zero.
Page FindPage(db::Recordset& ranges, const QString& groupName)
{
    Page page;
    const QString criteria = "grp_name = " + db::quote(EnglishGroupName(groupName));
    for (ranges.findFirst(criteria); !ranges.noMatch(); ranges.findNext(criteria)) {
        if (!RowApplies(ranges))
            continue;
        const PortRange range = RangeOf(ranges);
        page.device = range.device;
        // Ranges of card slots share one page that runs from port 0 to the last slot port,
        // whichever of them was found. A range numbered 10 or above shows its own ports.
        const bool slot = range.number < kFirstNonSlotRange;
        page.first = slot ? 0 : range.first;
        page.last = slot ? gnLastSlotPort : range.last;
    }
    return page;
}

std::vector<PortRange> ApplicableRanges(db::Recordset& ranges)
{
    std::vector<PortRange> applicable;
    // FindPage has left the recordset wherever its search ended, so reading starts again from the
    // first record. The caller has made sure that there is one.
    for (ranges.moveFirst(); !ranges.eof(); ranges.moveNext()) {
        if (RowApplies(ranges))
            applicable.push_back(RangeOf(ranges));
    }
    return applicable;
}

// Counts the rows first and enlarges the grid once, then fills them in range order. At this point
// a row knows just what its range tells; CompleteRows adds the plan.
void AddPortRows(grid::GridModel& grid, const std::vector<PortRange>& ranges)
{
    int rows = grid.Rows();
    // Ports 200 to 203 count as 4 rows. A range whose last port lies below its first counts as 0
    // and does not reduce the total; the loop below writes no row for it either.
    for (const PortRange& range : ranges)
        rows += std::max(0, range.last - range.first + 1);
    int row = grid.Rows();
    grid.setRows(rows);
    for (const PortRange& range : ranges) {
        for (int port = range.first; port <= range.last; ++port, ++row) {
            grid.setTextMatrix(row, kPortColumn, QString::number(port));
            grid.setTextMatrix(row, kDeviceColumn, QString::number(range.device));
            grid.setTextMatrix(row, kRangeColumn, QString::number(range.number + 1));
            // Counts from 0 within the range: port 205 of a range starting at 200 has position 5.
            // Named ports are looked up by this value.
            grid.setTextMatrix(row, kPositionColumn, QString::number(port - range.first));
        }
    }
}

// The first applicable name of each key, looked up once; `nameOf` reads it from the row found.
class NameLookup {
public:
    using NameOf = std::function<QString(const db::Recordset&)>;

    // Keeps a reference to the recordset, which must stay open as long as the lookup is used. A
    // search moves that recordset's current record.
    NameLookup(db::Recordset& rows, QString keyField, NameOf nameOf)
        : rows_(rows), keyField_(std::move(keyField)), nameOf_(std::move(nameOf))
    {
    }
    // Returns nothing when no applicable row has the key, which callers can tell from a row with
    // an empty name.
    std::optional<QString> Find(int key)
    {
        const auto known = names_.find(key);
        if (known != names_.end())
            return known->second;
        std::optional<QString> name;
        if (FindFirstApplicable(rows_, keyField_ + " = " + QString::number(key)))
            name = nameOf_(rows_);
        // Misses are remembered too, so a key without a row is not searched again for the next
        // port.
        names_[key] = name;
        return name;
    }

private:
    db::Recordset& rows_;
    QString keyField_;
    NameOf nameOf_;
    std::map<int, std::optional<QString>> names_;
};

// A blank number leaves the cell as it is. Tenant 1 goes from field 2 to column 5, tenant 2 from
// field 3 to column 6.
void ShowNumbers(grid::GridModel& grid, int row, const RecordValues& plan)
{
    for (const auto& [col, field] : {std::pair{kTenant1Column, kTenant1Field}, std::pair{kTenant2Column, kTenant2Field}}) {
        const db::Value& number = FieldOf(plan, field);
        if (!TrimmedText(number).isEmpty())
            grid.setTextMatrix(row, col, number.toText());
    }
}

// Lays the stored plan over the rows made from the ranges. Ordinary ports take device, device name
// and numbers from their record; named ports keep their range's device and take their name from
// the definitions, with or without a record.
void CompleteRows(SheetCall& call, NameLookup& devices, NameLookup& namedPorts)
{
    grid::GridModel& grid = call.grid;
    const RecordFinder plan(call.table, {0});
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const RecordValues* record = plan.Find({CellNumber(grid, row, kPortColumn)});
        // Reads the device of the range, as AddPortRows wrote it. The test has to come before the
        // plan's device replaces it in the same cell.
        if (vb::CInt(CellNumber(grid, row, kDeviceColumn)) != kNamedPorts) {
            // Such a port keeps its range's device and gets neither name nor numbers. If that
            // device is 255, ShowPageRows hides the row.
            if (!record || IsUnsetCode(FieldOf(*record, kPlanDeviceField)))
                continue;
            const int device = IntOf(FieldOf(*record, kPlanDeviceField));
            grid.setTextMatrix(row, kDeviceColumn, QString::number(device));
            grid.setTextMatrix(row, kNameColumn, devices.Find(device).value_or(QString()));
            ShowNumbers(grid, row, *record);
        } else if (const auto name = namedPorts.Find(vb::CInt(CellNumber(grid, row, kPositionColumn)))) {
            // Reached when the position has a definition. Without one the row stays nameless, gets
            // no numbers and is hidden on the page of named ports.
            grid.setTextMatrix(row, kNameColumn, *name);
            if (record)
                ShowNumbers(grid, row, *record);
        }
    }
}

// A row is visible if its port lies within the page and it has something to show: a name on the
// page of named ports, a device other than 255 elsewhere. It therefore has to run after
// CompleteRows, which settles both.
void ShowPageRows(grid::GridModel& grid, const Page& page)
{
    // With a larger minimum a height of 0 would not hide a row.
    grid.setRowHeightMin(0);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const int port = vb::CInt(CellNumber(grid, row, kPortColumn));
        const bool shown = page.device == kNamedPorts
                               ? !TrimmedCell(grid, row, kNameColumn).isEmpty()
                               : vb::CInt(CellNumber(grid, row, kDeviceColumn)) != kNoDevice;
        grid.setRowHeight(row, port >= page.first && port <= page.last && shown ? kShownRowHeight : 0);
    }
}

void SortByName(grid::GridModel& grid)
{
    const int lastRow = grid.Rows() - 1;
    // The sort order is set for the column and then used through flexSortUseColSort on the
    // selected cells.
    grid.setColSort(kNameColumn, grid::flexSortGenericAscending);
    grid.Select(grid.FixedRows(), kNameColumn, lastRow, kNameColumn);
    grid.Sort(grid::flexSortUseColSort);
    grid.Select(grid.FixedRows(), kNameColumn, lastRow, kNameColumn);
    // With repeat on, the alignment applies to the whole selection and not just to the current
    // cell. That is why the name column is selected again after the sort.
    grid.setFillStyle(grid::flexFillRepeat);
    grid.setCellAlignment(grid::flexAlignLeftCenter);
    // Takes the selection off the name column, so that the grid does not open with it marked.
    grid.Select(0, 0);
}

// Each branch sets both column widths, because the grid keeps those of the page shown before.
void LayOutPage(grid::GridModel& grid, const Page& page)
{
    if (page.device == kNamedPorts) {
        // With no data rows there is nothing to select or sort.
        if (grid.Rows() > grid.FixedRows())
            SortByName(grid);
        grid.setTextMatrix(0, kNameColumn, LoadTitleString(kTextNameHeading));
        grid.setColWidth(kRangeColumn, 0);
        grid.setColWidth(kPositionColumn, 0);
    } else if (page.device == kNoDevice) {
        // A page whose range has device 255 shows the range number beside the position, since its
        // ports can come from more than one range.
        grid.setColWidth(kRangeColumn, 1300);
        grid.setColWidth(kPositionColumn, 2200);
        grid.setTextMatrix(0, kPositionColumn, LoadTitleString(kTextSlotPositionHeading));
    } else {
        grid.setColWidth(kRangeColumn, 0);
        grid.setColWidth(kPositionColumn, 1300);
        grid.setTextMatrix(0, kPositionColumn, LoadTitleString(kTextPortHeading));
    }
}

QString NamedPorts()
{
    return "SELECT * FROM item_info WHERE mmc_no = 724 and id <= " + QString::number(kLastNamedPortId) + " ORDER BY id";
}

// Rows of the grid follow the first port of the ranges. FindPage searches in this order too, so it
// also settles which range of a group is the last.
const QString kPortRanges = QStringLiteral("SELECT * FROM port_info WHERE syskind = 1 ORDER BY start");

// The order of the steps matters: the page is found first, rows are made for every applicable
// range, then completed from the plan, and then hidden or shown by what they contain. The layout
// comes last, as it may sort the finished rows.
void FillDialNumberPlan(SheetCall& call)
{
    auto devices = OpenDefinitions("SELECT * FROM device_define");
    auto namedPorts = OpenDefinitions(NamedPorts());
    auto ranges = OpenDefinitions(kPortRanges);
    grid::GridModel& grid = call.grid;
    grid.setRows(grid.FixedRows());
    // Without any range the grid keeps just its headings, and moveFirst is never called on an
    // empty recordset.
    if (!ranges->eof()) {
        const Page page = FindPage(*ranges, call.GroupEntry());
        AddPortRows(grid, ApplicableRanges(*ranges));
        NameLookup deviceNames(*devices, "device_id", DeviceName);
        NameLookup portNames(*namedPorts, "id", [](const db::Recordset& port) { return vb::Trim(port.field(2).textOr()); });
        CompleteRows(call, deviceNames, portNames);
        ShowPageRows(grid, page);
        LayOutPage(grid, page);
    }
    // The second tenant's numbers are hidden but remain in the grid, because the save writes both
    // columns back.
    grid.setColWidth(kTenant2Column, 0);
}

// Every row is stored, hidden ones too: the grid always holds every port of the plan. A blank
// number is the empty text, never Null.
void SaveDialNumberPlan(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    // No condition is passed, since the grid stands for the complete table. A port that had no
    // record gets one here, with the device of its range and empty numbers.
    ClearAndAppend(call.table, kMmc, [&](RecordAppender& records) {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
            records.Append([&](db::Recordset& record) {
                record.setField(0, CellNumber(grid, row, kPortColumn));
                // Stores what the device column holds after the fill: the plan's own device if it
                // had one, otherwise the range's, which can be 255.
                record.setField(kPlanDeviceField, CellNumber(grid, row, kDeviceColumn));
                record.setField(kTenant1Field, TrimmedCell(grid, row, kTenant1Column));
                record.setField(kTenant2Field, TrimmedCell(grid, row, kTenant2Column));
            });
        }
    });
}

const SheetCaseRegistration mmc724(kMmc, FillDialNumberPlan, SaveDialNumberPlan);
// Uses the same texts as the fill, so the two cannot drift apart.
const DefinitionSelectionsRegistration mmc724Definitions([] { return QStringList{NamedPorts(), kPortRanges}; });

}  // namespace
