// MMC 409: the trunks at a glance, display only. The group list picks one of six views; each
// lays out its own columns (widths, headers, centred) and shows, for every record of table 409
// whose port has a station number for the tenant, the fields of that view. Nothing is saved.

#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kVoipTrunkDevice = 43;   // every port beyond the card slots
constexpr int kFlagFirstField = 30;
constexpr int kFlagColumns = 30;       // fields 30-32 eight flags each, field 33 six

enum class Shown {
    Device,     // the device name (43 for a port beyond the slots)
    Position,   // a number counted from 0, shown from 1
    Code,       // the code list's text of value + offset; unset: the text of the offset
    Text,       // the trimmed text
    Station,    // a port as the tenant's station number
    Flag,       // bit `offset` of the field, as the text of code 0 or 1
};

struct OverviewCell {
    Shown shown;
    int field;
    int offset = 0;
};

enum class Header { MmcText, Number };

struct OverviewView {
    std::vector<int> widths;   // columns 1 and up
    Header header;
    int headerBase;            // MmcText: the text id of column c is c + headerBase
    std::vector<OverviewCell> cells;
};

std::vector<int> Repeated(int width, int count)
{
    return std::vector<int>(std::size_t(count), width);
}

std::vector<OverviewCell> SixFields(Shown shown, int firstField, int offset = 0)
{
    std::vector<OverviewCell> cells;
    for (int i = 0; i < 6; ++i)
        cells.push_back({shown, firstField + i, offset});
    return cells;
}

// Column k (1-30) shows field 30 + (k - 1) div 8, bit 7 - (k - 1) mod 8.
std::vector<OverviewCell> GroupFlags()
{
    std::vector<OverviewCell> cells;
    for (int k = 0; k < kFlagColumns; ++k)
        cells.push_back({Shown::Flag, kFlagFirstField + k / 8, 7 - k % 8});
    return cells;
}

// By group index: "Position", "Features", "Toll Type", "Trunk Ring", "DISA Status", "Trunk Group".
// The device column of "Position" holds the longest device name of every language.
const std::vector<OverviewView>& Views()
{
    static const std::vector<OverviewView> views = {
        {{2400, 1500, 1500, 1500, 1500}, Header::MmcText, 0,
         {{Shown::Device, 1}, {Shown::Position, 2}, {Shown::Position, 3}, {Shown::Position, 4}, {Shown::Position, 5}}},
        {{1500, 1500, 1500, 1500, 1500, 1500, 1500, 2500}, Header::MmcText, 10,
         {{Shown::Code, 6, 10}, {Shown::Code, 7, 20}, {Shown::Text, 14}, {Shown::Text, 15}, {Shown::Code, 16, 40},
          {Shown::Station, 23}, {Shown::Code, 38, 50}, {Shown::Code, 39, 50}}},
        {Repeated(1000, 6), Header::Number, 0, SixFields(Shown::Code, 8, 30)},
        {Repeated(1000, 6), Header::Number, 0, SixFields(Shown::Station, 17)},
        {Repeated(1000, 6), Header::Number, 0, SixFields(Shown::Code, 24, 0)},
        {Repeated(1000, kFlagColumns), Header::Number, 0, GroupFlags()},
    };
    return views;
}

std::unique_ptr<db::Recordset> OpenDefinitionRows(const QString& sql)
{
    gsSql = sql;
    return gdbSheetInfo->openRecordset(gsSql);
}

class TrunkOverview {
public:
    explicit TrunkOverview(SheetCall& call)
        : call_(call),
          stations_(call.tenant),
          headers_(OpenDefinitionRows(QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = 409"))),
          devices_(OpenDefinitionRows(QStringLiteral("SELECT * FROM device_define")))
    {
    }

    void fill()
    {
        grid::GridModel& grid = call_.grid;
        grid.setRows(grid.FixedRows());
        grid.setCols(grid.FixedCols());
        // Another group index lays out no view: the trunks are listed in column 0 alone.
        static const OverviewView kNoView{};
        const bool known = call_.group >= 0 && call_.group < int(Views().size());
        const OverviewView& view = known ? Views()[std::size_t(call_.group)] : kNoView;
        if (known)
            layOut(view);
        listTrunks(view);
    }

private:
    void layOut(const OverviewView& view)
    {
        grid::GridModel& grid = call_.grid;
        grid.setCols(int(view.widths.size()) + 1);
        for (int col = 1; col < grid.Cols(); ++col) {
            grid.setColWidth(col, view.widths[std::size_t(col - 1)]);
            const QString header = view.header == Header::Number
                                       ? QString::number(col)
                                       : GetItemText(*headers_, std::int16_t(col + view.headerBase));
            grid.setTextMatrix(0, col, header);
        }
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
            grid.setColAlignment(col, grid::flexAlignCenterCenter);
    }

    void listTrunks(const OverviewView& view)
    {
        db::Recordset& table = call_.table;
        if (table.eof())
            return;
        grid::GridModel& grid = call_.grid;
        for (table.moveFirst(); !table.eof(); table.moveNext()) {
            const RecordValues record = ValuesOf(table);
            const QString station = stations_.Of(FieldOf(record, 0));
            if (station.isEmpty())
                continue;
            grid.setRows(grid.Rows() + 1);
            const int row = grid.Rows() - 1;
            grid.setTextMatrix(row, 0, station);
            for (std::size_t i = 0; i < view.cells.size(); ++i)
                grid.setTextMatrix(row, int(i) + 1, shownText(record, view.cells[i]));
        }
    }

    QString shownText(const RecordValues& record, const OverviewCell& cell)
    {
        const db::Value& value = FieldOf(record, cell.field);
        switch (cell.shown) {
        case Shown::Device: return IsUnsetCode(value) ? QString() : deviceName(record);
        case Shown::Position: return IsUnsetCode(value) ? QString() : QString::number(value.toLong() + 1);
        case Shown::Code: return call_.CodeText(IsUnsetCode(value) ? cell.offset : int(value.toLong()) + cell.offset);
        case Shown::Text: return TrimmedText(value);
        case Shown::Station: return stations_.Of(value);
        case Shown::Flag: return call_.CodeText(value.isNull() ? 0 : (int(value.toLong()) >> cell.offset) & 1);
        }
        return {};
    }

    // A device without a row of its own shows an empty cell.
    QString deviceName(const RecordValues& record)
    {
        const int device = FieldOf(record, 0).toLong() > gnLastSlotPort ? kVoipTrunkDevice
                                                                        : int(FieldOf(record, 1).toLong());
        const auto known = deviceNames_.find(device);
        if (known != deviceNames_.end())
            return known->second;
        devices_->findFirst("device_id = " + QString::number(device));
        const QString name = devices_->noMatch() ? QString() : DeviceName(*devices_);
        deviceNames_.emplace(device, name);
        return name;
    }

    SheetCall& call_;
    const PortStations stations_;   // up to seven stations a trunk: the plan read once
    std::unique_ptr<db::Recordset> headers_;
    std::unique_ptr<db::Recordset> devices_;
    std::map<int, QString> deviceNames_;
};

void FillTrunkOverview(SheetCall& call)
{
    TrunkOverview(call).fill();
}

// Display only: the save has no case.
const SheetCaseRegistration mmc409(409, FillTrunkOverview, nullptr);

}  // namespace
