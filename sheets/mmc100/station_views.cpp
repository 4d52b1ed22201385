// MMC 108: a read-only sheet of every port of table 108 that carries a station number, in one
// of five views chosen in the group selector. Each fill rebuilds the view's columns; column 0
// shows the port's station number (tenant 1's, else tenant 2's). There is no save case.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <vector>

namespace {

constexpr int kRussian = 10;
constexpr int kFirstFlagField = 27;
constexpr int kFlagFields = 5;
constexpr int kClearFlagCode = 10;
constexpr int kSetFlagCode = 11;
constexpr int kPageCodeOffset = 10;
constexpr int kNotConnectedCode = 20;

enum class ViewCell {
    PlusOne,       // a byte value shown one higher
    WordPlusOne,   // a 16-bit value (-32768 unset) shown one higher
    AsStored,
    TimesTen,      // unset shows "0"
    Text,
    Code,          // the text of the code itself
    PageCode,      // the text of code value + 10; unset shows code 10
    Device,        // the device's name; unset shows code 20 (not connected)
    Station,       // the station number of a port
    Destination,   // as Station; unset shows text 10000, port 2000 text 10001
};

struct ViewColumn {
    int field;
    ViewCell kind;
};

struct View {
    std::vector<QString> headers;     // texts, or mmc_text ids written as "#id"
    std::vector<int> widths;          // columns 1 onward
    std::vector<int> russianWidths;   // the same for Russian; empty: as widths
    std::vector<ViewColumn> columns;  // columns 1 onward; the Station Group view has none
};

std::vector<QString> Numbers(int first, int last)
{
    std::vector<QString> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(QString::number(n));
    return numbers;
}

std::vector<QString> TextIds(int first, int last)
{
    std::vector<QString> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back("#" + QString::number(id));
    return ids;
}

const std::vector<View>& Views()
{
    static const std::vector<View> views = {
        // Position; the device column holds the longest device name of every language
        {TextIds(1, 7), {800, 800, 800, 2400, 800, 1600, 1600}, {1000, 1000, 1000, 2400, 2000, 1600, 1600},
         {{2, ViewCell::PlusOne}, {3, ViewCell::PlusOne}, {4, ViewCell::PlusOne}, {1, ViewCell::Device},
          {5, ViewCell::PlusOne}, {6, ViewCell::Text}, {18, ViewCell::Code}}},
        // Class Of Services
        {[] { auto h = Numbers(1, 6); h.push_back(QStringLiteral("LCR")); return h; }(),
         std::vector<int>(7, 800), {},
         {{7, ViewCell::PlusOne}, {8, ViewCell::PlusOne}, {9, ViewCell::PlusOne}, {10, ViewCell::PlusOne},
          {11, ViewCell::PlusOne}, {12, ViewCell::PlusOne}, {17, ViewCell::PlusOne}}},
        // Features
        {TextIds(11, 17), std::vector<int>(7, 1000), {1500, 1000, 1000, 2000, 2500, 1600, 2200},
         {{13, ViewCell::WordPlusOne}, {14, ViewCell::Station}, {15, ViewCell::Destination},
          {16, ViewCell::Destination}, {19, ViewCell::TimesTen}, {20, ViewCell::AsStored}, {21, ViewCell::AsStored}}},
        // Internal Page
        {Numbers(1, 5), std::vector<int>(5, 1000), {},
         {{22, ViewCell::PageCode}, {23, ViewCell::PageCode}, {24, ViewCell::PageCode}, {25, ViewCell::PageCode},
          {26, ViewCell::PageCode}}},
        // Station Group: one column per flag, filled bit by bit
        {Numbers(1, 8 * kFlagFields), std::vector<int>(8 * kFlagFields, 1000), {}, {}},
    };
    return views;
}

std::unique_ptr<db::Recordset> Open(db::Database& database, const QString& sql)
{
    gsSql = sql;
    return database.openRecordset(gsSql);
}

// The dynasets a fill keeps open for its lookups.
struct ViewSources {
    std::unique_ptr<db::Recordset> texts = Open(*gdbSheetInfo, QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = 108"));
    std::unique_ptr<db::Recordset> devices = Open(*gdbSheetInfo, QStringLiteral("SELECT * FROM device_define"));
    std::unique_ptr<db::Recordset> plan = Open(*gdbWork, QStringLiteral("SELECT * FROM 724"));
    RecordFinder ports{*plan, {0}};
};

// Tenant 1's station number of the port, else tenant 2's; empty when it has none.
QString StationNumberOf(ViewSources& sources, const db::Value& port)
{
    const RecordValues* record = port.isNull() ? nullptr : sources.ports.Find({port.toDouble()});
    if (!record)
        return {};
    const QString first = TrimmedText(FieldOf(*record, 2));
    return first.isEmpty() ? TrimmedText(FieldOf(*record, 3)) : first;
}

QString DeviceNameOf(ViewSources& sources, const db::Value& code)
{
    if (!FindRecord(*sources.devices, "device_id = " + code.toText()))
        return {};
    return DeviceName(*sources.devices);
}

QString NumberText(double value)
{
    return QString::number(qint64(value));
}

QString CellOf(SheetCall& call, ViewSources& sources, ViewCell kind, const db::Value& value)
{
    const bool unset = kind == ViewCell::WordPlusOne || kind == ViewCell::Station || kind == ViewCell::Destination
                           ? IsEmptyPort(value)
                           : (kind == ViewCell::Text ? TrimmedText(value).isEmpty() : IsUnsetCode(value));
    switch (kind) {
    case ViewCell::PlusOne:
    case ViewCell::WordPlusOne: return unset ? QString() : NumberText(value.toDouble() + 1);
    case ViewCell::AsStored: return unset ? QString() : NumberText(value.toDouble());
    case ViewCell::TimesTen: return unset ? QStringLiteral("0") : NumberText(value.toDouble() * 10);
    case ViewCell::Text: return TrimmedText(value);
    case ViewCell::Code: return unset ? QString() : call.CodeText(vb::CInt(value.toDouble()));
    case ViewCell::PageCode: return call.CodeText(unset ? kPageCodeOffset : vb::CInt(value.toDouble()) + kPageCodeOffset);
    case ViewCell::Device: return unset ? call.CodeText(kNotConnectedCode) : DeviceNameOf(sources, value);
    case ViewCell::Station: return unset ? QString() : StationNumberOf(sources, value);
    case ViewCell::Destination:
        if (unset)
            return LoadTitleString(kTextNoCard);
        if (value.toDouble() == kSpecialDestinationPort)
            return LoadTitleString(kTextSpecialDestination);
        return StationNumberOf(sources, value);
    }
    return {};
}

// Column c (1 to 40) shows bit 7 - (c - 1) mod 8 of field 27 + (c - 1) div 8.
void ShowStationGroups(SheetCall& call, int row, const db::Recordset& record)
{
    const QString clear = call.CodeText(kClearFlagCode);
    const QString set = call.CodeText(kSetFlagCode);
    int col = 1;
    for (int field = kFirstFlagField; field < kFirstFlagField + kFlagFields; ++field) {
        const db::Value value = record.field(field);
        const int flags = value.isNull() ? 0 : int(value.toLong());
        for (int bit = 7; bit >= 0; --bit)
            call.grid.setTextMatrix(row, col++, (flags >> bit) & 1 ? set : clear);
    }
}

void LayOutView(grid::GridModel& grid, const View& view, ViewSources& sources)
{
    grid.setCols(grid.FixedCols() + int(view.headers.size()));
    const std::vector<int>& widths =
        gnLanguage == kRussian && !view.russianWidths.empty() ? view.russianWidths : view.widths;
    for (std::size_t i = 0; i < widths.size(); ++i)
        grid.setColWidth(int(i) + 1, widths[i]);
    for (std::size_t i = 0; i < view.headers.size(); ++i) {
        const QString& header = view.headers[i];
        grid.setTextMatrix(0, int(i) + 1, header.startsWith(u'#')
                                              ? GetItemText(*sources.texts, std::int16_t(header.mid(1).toInt()))
                                              : header);
    }
}

void FillStationViews(SheetCall& call)
{
    ViewSources sources;
    grid::GridModel& grid = call.grid;
    grid.setRows(grid.FixedRows());
    grid.setCols(grid.FixedCols());
    const View* view = call.group >= 0 && call.group < int(Views().size()) ? &Views()[call.group] : nullptr;
    if (view)
        LayOutView(grid, *view, sources);
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
        grid.setColAlignment(col, grid::flexAlignCenterCenter);

    for (db::Recordset& record = call.table; !record.eof(); record.moveNext()) {
        const QString station = StationNumberOf(sources, record.field(0));
        if (station.isEmpty())
            continue;
        grid.setRows(grid.Rows() + 1);
        const int row = grid.Rows() - 1;
        grid.setTextMatrix(row, 0, station);
        if (!view)
            continue;
        if (view->columns.empty()) {
            ShowStationGroups(call, row, record);
            continue;
        }
        for (std::size_t i = 0; i < view->columns.size(); ++i) {
            const ViewColumn& column = view->columns[i];
            grid.setTextMatrix(row, int(i) + 1, CellOf(call, sources, column.kind, record.field(column.field)));
        }
    }
}

const SheetCaseRegistration mmc108(108, FillStationViews, nullptr);

}  // namespace
