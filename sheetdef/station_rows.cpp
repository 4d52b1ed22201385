#include "sheetdef/station_rows.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/cards.h"
#include "sheetdef/files_as_read.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_host.h"
#include "shellstate/shell_globals.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

std::vector<TKeyStation> gaKeyStations;
std::vector<TKeysetInfo> gaKeysets;

namespace {

constexpr int kStationColumnWidth = 2000;
constexpr int kDeviceNameWidth = 2400;   // the longest device name of every language, as on MMC 803

bool IsStationNumber(const db::Value& number)
{
    return !number.isNull() && !vb::Trim(number.toText()).isEmpty();
}

int AddRow(grid::GridModel& grid)
{
    grid.setRows(grid.Rows() + 1);
    return grid.Rows() - 1;
}

void AddStationRow(grid::GridModel& grid, const QString& port, const QString& station)
{
    const int row = AddRow(grid);
    grid.setTextMatrix(row, 0, port);
    grid.setTextMatrix(row, 1, station);
}

// The device types of the current LineType row: field 1 counts them, fields 2 on hold them.
QStringList DeviceTypesOf(const db::Recordset& lineType)
{
    QStringList types;
    const auto count = lineType.field(1).toLong();
    for (int i = 0; i < count; ++i)
        types << lineType.field(2 + i).toText();
    return types;
}

std::unique_ptr<db::Recordset> OpenLineTypes()
{
    gsSql = QStringLiteral("SELECT * FROM LineType");
    return gdbSheetInfo->openRecordset(gsSql);
}

// ---- station rows -----------------------------------------------------------------------------

enum class StationShape { OneRow, PairRow, Column };

StationShape StationShapeOf(std::int16_t mmc)
{
    switch (mmc) {
    case 425: case 426: case 427: case 4251: return StationShape::PairRow;
    case 601: case 603: return StationShape::Column;
    default: return StationShape::OneRow;
    }
}

// Ports in pairs (1st and 2nd, 3rd and 4th, ...); a pair without any station number gives no
// row, an odd last port none either.
void AddPairRows(grid::GridModel& grid, db::Recordset& plan, std::int16_t tenant)
{
    std::vector<std::int16_t> ports;
    for (; !plan.eof(); plan.moveNext())
        ports.push_back(std::int16_t(plan.field(0).toLong()));
    const PlanStations stations(tenant, ports);
    for (std::size_t i = 0; i + 1 < ports.size(); i += 2) {
        const QString first = stations.OfPort(ports[i]);
        const QString second = stations.OfPort(ports[i + 1]);
        if (first.isEmpty() && second.isEmpty())
            continue;
        const int row = AddRow(grid);
        grid.setTextMatrix(row, 0, QString::number(ports[i]));
        grid.setTextMatrix(row, 1, first);
        grid.setTextMatrix(row, 2, second);
    }
}

// Row 0 keeps the ports out of sight, row 1 shows the station numbers.
void AddStationColumns(grid::GridModel& grid, db::Recordset& plan, std::int16_t tenant)
{
    for (; !plan.eof(); plan.moveNext()) {
        const db::Value station = plan.field(tenant + 2);
        if (!IsStationNumber(station))
            continue;
        grid.setCols(grid.Cols() + 1);
        const int col = grid.Cols() - 1;
        grid.setTextMatrix(0, col, plan.field(0).toText());
        grid.setTextMatrix(1, col, vb::Trim(station.toText()));
        grid.setColAlignment(col, grid::flexAlignCenterCenter);
        grid.setColWidth(col, kStationColumnWidth);
    }
    grid.setColAlignment(0, grid::flexAlignLeftCenter);
    grid.setRowHeightMin(0);
    grid.setRowHeight(0, 0);
}

void AddStationRows(grid::GridModel& grid, db::Recordset& plan, std::int16_t tenant)
{
    for (; !plan.eof(); plan.moveNext()) {
        const db::Value station = plan.field(tenant + 2);
        if (IsStationNumber(station))
            AddStationRow(grid, plan.field(0).toText(), vb::Trim(station.toText()));
    }
}

QString LinesOf411()
{
    return QStringLiteral("SELECT * FROM 411 WHERE (line = 0 or line = 1 or line = 2)");
}

const ReadAheadRegistration mmc414Selections([] { return QStringList{LinesOf411()}; });

// MMC 414 also lists the lines of table 411 (line 0, 1 or 2) that have a station number,
// after the stations of its line types.
void AddLinesOf411(grid::GridModel& grid, std::int16_t tenant)
{
    gsSql = QStringLiteral("SELECT * FROM 724");
    const auto plan = gdbWork->openRecordset(gsSql);
    gsSql = LinesOf411();
    const auto lines = gdbWork->openRecordset(gsSql);
    for (; !lines->eof(); lines->moveNext()) {
        plan->findFirst("port_no = " + lines->field(0).toText());
        if (plan->noMatch())
            continue;
        const db::Value station = plan->field(tenant + 2);
        if (IsStationNumber(station))
            AddStationRow(grid, plan->field(0).toText(), vb::Trim(station.toText()));
    }
}

// The plan's ports of the line types, as a station list reads them.
QString StationListQuery(const QStringList& devices)
{
    return "SELECT * FROM 724 WHERE device = " + devices.join(QStringLiteral(" or device = ")) + " ORDER BY port_no";
}

void BuildStationRows(grid::GridModel& grid, std::int16_t mmc, std::int16_t tenant)
{
    QStringList devices;
    {
        const auto lineTypes = OpenLineTypes();
        if (!FindFirstApplicable(*lineTypes, "mmc_no = " + QString::number(mmc))) {
            grid.setRows(grid.FixedRows());
            return;
        }
        devices = DeviceTypesOf(*lineTypes);
    }
    if (devices.isEmpty())
        return;
    gsSql = StationListQuery(devices);
    const auto plan = gdbWork->openRecordset(gsSql);

    const StationShape shape = StationShapeOf(mmc);
    grid.Clear(grid::flexClearScrollable);
    if (shape == StationShape::Column)
        grid.setCols(grid.FixedCols());
    else
        grid.setRows(grid.FixedRows());

    switch (shape) {
    case StationShape::PairRow: AddPairRows(grid, *plan, tenant); break;
    case StationShape::Column: AddStationColumns(grid, *plan, tenant); break;
    case StationShape::OneRow: AddStationRows(grid, *plan, tenant); break;
    }
    if (mmc == 414)
        AddLinesOf411(grid, tenant);
}

// ---- group lists ------------------------------------------------------------------------------

struct GroupListRequest {
    SheetHost& host;
    std::int16_t mmc;
    std::int16_t index1;
};

using GroupListBuilder = std::function<void(const GroupListRequest&)>;

// The entries of a group list that the definitions and the file's settings give, without a
// sheet window: the read-ahead draws a selector of them before any sheet lists them.
using GroupEntries = std::function<QStringList(std::int16_t mmc)>;

// A sheet's group list: its entries, where the definitions and the file's settings give them,
// then whatever else the list does (entries of the file's stations, grid rows, pages).
struct GroupList {
    GroupEntries entries;
    GroupListBuilder more;
};

QStringList NumbersFrom(int first, int last, int step = 1)
{
    QStringList numbers;
    for (int n = first; n <= last; n += step)
        numbers << QString::number(n);
    return numbers;
}

GroupEntries Words(std::initializer_list<const char*> words)
{
    QStringList entries;
    for (const char* word : words)
        entries << QString::fromUtf8(word);
    return [entries](std::int16_t) { return entries; };
}

// The MMC's own texts first..last (mmc_text), in the language shown.
GroupEntries SheetTexts(int first, int last)
{
    return [=](std::int16_t mmc) {
        gsSql = "SELECT * FROM mmc_text WHERE mmc_no = " + QString::number(mmc);
        const auto texts = gdbSheetInfo->openRecordset(gsSql);
        QStringList entries;
        for (int id = first; id <= last; ++id)
            entries << GetItemText(*texts, std::int16_t(id));
        return entries;
    };
}

// The entry that stands for all pages, then pages named alike in every language.
GroupEntries AllThenNames(std::initializer_list<const char*> names)
{
    const GroupEntries named = Words(names);
    return [named](std::int16_t mmc) { return QStringList{LoadTitleString(kTextAllEntries)} + named(mmc); };
}

GroupEntries Numbers(int first, int last, int step = 1)
{
    return [=](std::int16_t) { return NumbersFrom(first, last, step); };
}

// The numbers, then the entry that stands for all of them.
GroupEntries NumbersThenAll(int first, int last)
{
    return [=](std::int16_t) { return NumbersFrom(first, last) << LoadTitleString(kTextAllEntries); };
}

enum class EmptyTexts { Keep, Skip };

// Texts first..last of the MMC's item_select rows.
GroupEntries ItemTexts(int first, int last, EmptyTexts empty)
{
    return [=](std::int16_t mmc) {
        gsSql = "SELECT * FROM item_select WHERE mmc_no = " + QString::number(mmc);
        const auto items = gdbSheetInfo->openRecordset(gsSql);
        QStringList entries;
        for (int id = first; id <= last; ++id) {
            const QString text = GetItemText(*items, std::int16_t(id));
            if (empty == EmptyTexts::Keep || !text.isEmpty())
                entries << text;
        }
        return entries;
    };
}

// cboSort orders the station numbers as text; the group list takes them in that order.
QStringList EntriesOf(const HostCombo& list)
{
    QStringList entries;
    entries.reserve(list.ListCount());
    for (int i = 0; i < list.ListCount(); ++i)
        entries << list.List(i);
    return entries;
}

void MoveSortedEntries(SheetHost& host)
{
    host.cboGroup().AddItems(EntriesOf(host.cboSort()));
}

// The pages of MMC 722 from one read of the plan and of the device definitions: the first
// record of each station number, as a search of the plan finds it, and each device's keys.
class KeyStations {
public:
    explicit KeyStations(std::int16_t tenant)
    {
        gsSql = QStringLiteral("SELECT * FROM 724 ");
        for (auto plan = gdbWork->openRecordset(gsSql); !plan->eof(); plan->moveNext()) {
            TKeyStation key;
            key.PortNo = std::int16_t(plan->field(0).toLong());
            key.DeviceType = std::uint8_t(plan->field(1).toLong());
            stations_.emplace(plan->field(tenant + 2).textOr().toUpper(), key);
        }
        gsSql = QStringLiteral("SELECT * FROM device_define");
        devices_ = gdbSheetInfo->openRecordset(gsSql);
    }

    TKeyStation Of(const QString& station)
    {
        const auto found = stations_.find(station.toUpper());
        if (found == stations_.end())
            throw db::Error(db::kErrNoCurrentRecord, "station " + station + " left the dial number plan");
        TKeyStation key = found->second;
        key.KeyCount = KeysOf(key.DeviceType);
        return key;
    }

private:
    std::uint8_t KeysOf(std::uint8_t device)
    {
        const auto known = keys_.find(device);
        if (known != keys_.end())
            return known->second;
        std::uint8_t keys = 255;
        if (FindFirstApplicable(*devices_, "device_id = " + QString::number(device)))
            keys = std::uint8_t(devices_->field(3).toLong());
        return keys_[device] = keys;
    }

    std::map<QString, TKeyStation> stations_;
    std::unique_ptr<db::Recordset> devices_;
    std::map<std::uint8_t, std::uint8_t> keys_;
};

// Station lists worked out from the files, kept while both stay as they were: the read-ahead
// works some of them out, and each open of a station sheet lists its stations again. A kept
// list leaves in gsSql the last query its reading made.
class KeptStationLists {
public:
    static KeptStationLists& instance()
    {
        static KeptStationLists kept;
        return kept;
    }

    QStringList listed(const QString& what, std::int16_t tenant, const std::function<QStringList()>& read)
    {
        forgetUnlessFilesStay();
        const auto key = std::make_pair(what, tenant);
        if (const auto known = lists_.find(key); known != lists_.end()) {
            gsSql = known->second.lastQuery;
            return known->second.stations;
        }
        QStringList stations = read();
        lists_[key] = {stations, gsSql};
        return stations;
    }

private:
    struct Kept {
        QStringList stations;
        QString lastQuery;
    };

    void forgetUnlessFilesStay()
    {
        if (files_.stillHold())
            return;
        files_ = FilesAsRead::now();
        lists_.clear();
    }

    FilesAsRead files_;
    std::map<std::pair<QString, std::int16_t>, Kept> lists_;
};

// The stations of the sheet's device types (LineType), device after device in port order.
QStringList ReadStationsOfLineTypes(std::int16_t mmc, std::int16_t tenant)
{
    QStringList devices;
    {
        const auto lineTypes = OpenLineTypes();
        lineTypes->findFirst("mmc_no = " + QString::number(mmc));
        if (lineTypes->noMatch())
            return {};
        devices = DeviceTypesOf(*lineTypes);
    }
    QStringList stations;
    for (const QString& device : devices) {
        gsSql = "SELECT * FROM 724 WHERE device = " + device;
        const auto ports = gdbWork->openRecordset(gsSql);
        for (; !ports->eof(); ports->moveNext()) {
            const db::Value station = ports->field(tenant + 2);
            if (IsStationNumber(station))
                stations << station.toText();
        }
    }
    return stations;
}

QStringList StationsOfLineTypes(std::int16_t mmc, std::int16_t tenant)
{
    return KeptStationLists::instance().listed(QStringLiteral("LineType ") + QString::number(mmc), tenant,
                                               [&] { return ReadStationsOfLineTypes(mmc, tenant); });
}

// MMC 105 and 722: the stations of the devices of the MMC's first LineType row (masks not
// applied); 722 also describes each page's station in gaKeyStations.
void AddStationsOfLineTypes(const GroupListRequest& request)
{
    for (const QString& station : StationsOfLineTypes(request.mmc, request.index1))
        request.host.cboSort().AddItem(station);

    const QStringList stations = EntriesOf(request.host.cboSort());
    request.host.cboGroup().AddItems(stations);
    if (request.mmc != 722 || stations.isEmpty())
        return;
    KeyStations keyStations(request.index1);
    gaKeyStations.clear();
    for (const QString& station : stations)
        gaKeyStations.push_back(keyStations.Of(station));
}

// The stations given a feature of MMC 611 or 612 (status 1), in port order.
QString StatusListQuery(const char* table)
{
    return QStringLiteral("SELECT * FROM %1 WHERE status = 1 ORDER BY port_no").arg(QLatin1String(table));
}

QStringList ReadStationsWithStatus(const char* table, std::int16_t tenant)
{
    QStringList stations;
    gsSql = StatusListQuery(table);
    std::vector<std::int16_t> ports;
    {
        const auto records = gdbWork->openRecordset(gsSql);
        for (; !records->eof(); records->moveNext())
            ports.push_back(std::int16_t(records->field(0).toLong()));
    }
    const PlanStations plan(tenant, ports);
    for (const std::int16_t port : ports) {
        const QString station = plan.OfPort(port);
        if (!station.isEmpty())
            stations << station;
    }
    return stations;
}

QStringList StationsWithStatusIn(const char* table, std::int16_t tenant)
{
    return KeptStationLists::instance().listed(QString::fromLatin1(table), tenant,
                                               [&] { return ReadStationsWithStatus(table, tenant); });
}

constexpr const char* kFeatureTables[] = {"611", "612"};

// MMC 117 and 118: the stations of the table's ports with status 1.
GroupListBuilder StationsWithStatus(const char* table)
{
    return [table](const GroupListRequest& request) {
        for (const QString& station : StationsWithStatusIn(table, request.index1))
            request.host.cboSort().AddItem(station);
        MoveSortedEntries(request.host);
    };
}

// Column 2 of an item row: per country for 210, the code string for 501, 506 and 510.
QString ItemRowCode(std::int16_t mmc, const db::Recordset& item)
{
    switch (mmc) {
    case 210: return QString::number(int(vb::Val(vb::Mid(item.field(5).toText(), gnCountry + 1, 1))));
    case 501: case 506: case 510: return item.field(5).toText();
    default: return {};
    }
}

QString ItemRowsOf(std::int16_t mmc)
{
    return "SELECT * FROM item_info WHERE mmc_no = " + QString::number(mmc) + " ORDER BY id";
}

// MMC 210, 501, 506, 510 and 823: one grid row per applicable item_info row, the names left
// aligned.
void AddItemRows(const GroupListRequest& request)
{
    grid::GridModel& grid = request.host.grdForm();
    grid.setRows(grid.FixedRows());
    gsSql = ItemRowsOf(request.mmc);
    const auto items = gdbSheetInfo->openRecordset(gsSql);
    for (; !items->eof(); items->moveNext()) {
        if (!RowApplies(*items))
            continue;
        const int row = AddRow(grid);
        grid.setTextMatrix(row, 0, items->field(1).toText());
        grid.setTextMatrix(row, 1, ItemName(*items));
        if (const QString code = ItemRowCode(request.mmc, *items); !code.isEmpty())
            grid.setTextMatrix(row, 2, code);
    }
    grid.Select(1, 1, grid.Rows() - 1, 1);
    grid.setFillStyle(grid::flexFillRepeat);
    grid.setCellAlignment(grid::flexAlignLeftCenter);
}

const QString kKeysetItems =
    QStringLiteral("SELECT * FROM item_info WHERE (mmc_no = 7223 and (id >= 320 and id <= 350)) ORDER BY id");

const DefinitionSelectionsRegistration itemRowSelections([] {
    return QStringList{ItemRowsOf(210), ItemRowsOf(501), ItemRowsOf(506), ItemRowsOf(510), ItemRowsOf(823), kKeysetItems};
});

// MMC 723: each applicable keyset of item_info (MMC 7223, ids 320 to 350), masks at positions
// 3, 4, 6, in id order.
void ForEachKeyset(const std::function<void(const db::Recordset& item)>& take)
{
    gsSql = kKeysetItems;
    const auto items = gdbSheetInfo->openRecordset(gsSql);
    for (; !items->eof(); items->moveNext()) {
        if (IsApplicable(vb::Trim(items->field(3).toText()), vb::Trim(items->field(4).toText()),
                         vb::Trim(items->field(6).toText())))
            take(*items);
    }
}

// The keysets' names as pages, each page's keyset described in gaKeysets.
void AddKeysets(const GroupListRequest& request)
{
    bool first = true;
    ForEachKeyset([&](const db::Recordset& item) {
        request.host.cboGroup().AddItem(ItemName(item));
        if (first)
            gaKeysets.clear();
        first = false;
        const QString code = item.field(5).toText();
        TKeysetInfo keyset;
        keyset.Keyset = std::int16_t(item.field(1).toLong() - 320);
        keyset.DeviceType = vb::CByte(vb::Val(vb::Mid(code, 4, 3)));
        keyset.DefinePort = vb::CByte(vb::Val(vb::Mid(code, 1, 3)));
        gaKeysets.push_back(keyset);
    });
}

// MMC 806: the slot table, and grdToll as the port list of a card.
void LayOutCardPorts(const GroupListRequest& request)
{
    PrepareSlotCardTable();
    grid::GridModel& ports = request.host.grdToll();
    ports.setCols(3);
    ports.setFixedRows(1);
    ports.setFixedCols(2);
    ports.setColWidth(0, 0);
    ports.setColWidth(1, 1100);
    ports.setColWidth(2, kDeviceNameWidth);
    ports.setTextMatrix(0, 1, LoadTitleString(8382));
    ports.setTextMatrix(0, 2, LoadTitleString(8180));
    ports.setColAlignment(1, grid::flexAlignCenterCenter);
    ports.setColAlignment(2, grid::flexAlignCenterCenter);
    ports.setVisible(true);
}

// MMC 807: grdToll as the second page, its row labels from the sheet's texts 40 to 47.
void LayOutSecondPage(const GroupListRequest& request)
{
    grid::GridModel& page = request.host.grdToll();
    page.setRows(9);
    page.setCols(2);
    page.setFixedRows(1);
    page.setFixedCols(1);
    page.setColWidth(0, 2500);
    page.setColWidth(1, 2000);
    page.setTextMatrix(0, 0, LoadTitleString(8289));
    page.setTextMatrix(0, 1, LoadTitleString(8546));
    page.setColAlignment(0, grid::flexAlignCenterCenter);
    page.setColAlignment(1, grid::flexAlignCenterCenter);
    gsSql = "SELECT * FROM mmc_text WHERE mmc_no = " + QString::number(request.mmc);
    const auto texts = gdbSheetInfo->openRecordset(gsSql);
    for (int row = 1; row <= 8; ++row)
        page.setTextMatrix(row, 0, GetItemText(*texts, std::int16_t(39 + row)));
}

QStringList VoiceCards(std::int16_t)
{
    QStringList cards{QStringLiteral("VGC3")};
    if (gnDbVersion >= 108)
        cards << QStringLiteral("VGC6");
    return cards;
}

// MMC 845: the WLAN and SIP pages, then one page per WBS of the WBS type.
QStringList WirelessPages(std::int16_t)
{
    QStringList pages{QStringLiteral("WLAN"), QStringLiteral("SIP")};
    const auto addWbs = [&pages](const QString& prefix, int count) {
        for (int n = 1; n <= count; ++n)
            pages << prefix + QString::number(n);
    };
    if (gnWbsType == 1)
        addWbs(QStringLiteral("COMBO WBS "), 4);
    else if (gnWbsType == 0)
        addWbs(QStringLiteral("BASIC WBS "), 12);
    return pages;
}

const std::map<std::int16_t, GroupList>& GroupLists()
{
    static const GroupEntries accessPages = SheetTexts(310, 312);
    static const std::map<std::int16_t, GroupList> lists = {
        {105, {{}, AddStationsOfLineTypes}},
        {108, {SheetTexts(310, 314)}},
        {117, {{}, StationsWithStatus(kFeatureTables[0])}},
        {118, {{}, StationsWithStatus(kFeatureTables[1])}},
        {210, {{}, AddItemRows}},
        {304, {NumbersThenAll(1, 100)}},
        {314, {NumbersThenAll(1, 100)}},
        {409, {SheetTexts(310, 315)}},
        {426, {[](std::int16_t) { return NumbersFrom(1, gnCountry == 1 ? 2 : 8); }}},
        {433, {NumbersThenAll(101, 200)}},
        {501, {{}, AddItemRows}},
        {506, {{}, AddItemRows}},
        {507, {ItemTexts(0, 6, EmptyTexts::Keep)}},
        {510, {{}, AddItemRows}},
        {512, {Numbers(1, 6)}},
        {606, {[](std::int16_t) { return NumbersFrom(0, gbSystemOption25 ? 95 : 50); }}},
        {614, {ItemTexts(0, 1, EmptyTexts::Keep)}},
        {701, {SheetTexts(310, 314)}},
        {709, {accessPages}},
        {7091, {accessPages}},
        {7092, {accessPages}},
        {712, {Numbers(1, 16)}},
        {716, {SheetTexts(310, 313)}},
        {722, {{}, AddStationsOfLineTypes}},
        {723, {{}, AddKeysets}},
        {724, {ItemTexts(0, 11, EmptyTexts::Skip)}},
        {732, {Numbers(1, 12)}},
        {802, {Numbers(100, 700, 100)}},
        {803, {Numbers(1, 10)}},
        {806, {Words({"1"}), LayOutCardPorts}},
        {807, {AllThenNames({"FX"}), LayOutSecondPage}},
        {810, {SheetTexts(310, 312)}},
        {816, {SheetTexts(310, 311)}},
        {823, {NumbersThenAll(1, 30), AddItemRows}},
        {829, {ItemTexts(119, 130, EmptyTexts::Skip)}},
        {832, {SheetTexts(310, 311)}},
        {833, {Numbers(0, 62)}},
        {835, {VoiceCards}},
        {836, {SheetTexts(310, 311)}},
        {845, {WirelessPages}},
        {848, {SheetTexts(310, 311)}},
        {849, {ItemTexts(10, 11, EmptyTexts::Skip)}},
        {853, {ItemTexts(0, 8, EmptyTexts::Skip)}},
        {889, {ItemTexts(0, 1, EmptyTexts::Keep)}},
        {997, {SheetTexts(310, 311)}},
    };
    return lists;
}

// The access-code pages open at the page asked for; every other list at its first entry.
int ShownEntry(std::int16_t mmc, std::int16_t index2)
{
    return mmc == 709 || mmc == 7091 || mmc == 7092 ? index2 : 0;
}

}  // namespace

void FillStationRows(std::int16_t mmc, std::int16_t tenant)
{
    try {
        BuildStationRows(gobjSheetHost->grdForm(), mmc, tenant);
    } catch (const std::exception&) {
    }
}

namespace {

// The device types of every applicable line type that names any.
std::vector<QStringList> StationDevicesOfLineTypes()
{
    std::vector<QStringList> lists;
    if (!gdbWork || !gdbSheetInfo)
        return lists;
    try {
        const auto lineTypes = OpenLineTypes();
        for (; !lineTypes->eof(); lineTypes->moveNext()) {
            const QStringList devices = DeviceTypesOf(*lineTypes);
            if (!devices.isEmpty() && RowApplies(*lineTypes))
                lists.push_back(devices);
        }
    } catch (const std::exception&) {
        // a sheet that needs them reads them, and reports what fails
    }
    return lists;
}

}  // namespace

QStringList StationListQueries()
{
    std::set<QString> lists;
    for (const QStringList& devices : StationDevicesOfLineTypes())
        lists.insert(StationListQuery(devices));
    return QStringList(lists.begin(), lists.end());
}

QStringList StationNumbersOfList(const QString& listQuery, std::int16_t tenant)
{
    QStringList numbers;
    const auto plan = gdbWork->openRecordset(listQuery);
    for (; !plan->eof(); plan->moveNext()) {
        const db::Value station = plan->field(tenant + 2);
        if (!IsStationNumber(station))
            continue;
        // the station lists show the number as stored, the status lists trimmed
        numbers << station.toText();
        const QString trimmed = vb::Trim(station.toText());
        if (trimmed != numbers.back())
            numbers << trimmed;
    }
    return numbers;
}

std::vector<QStringList> FeatureStationLists(std::int16_t tenant)
{
    std::vector<QStringList> lists;
    for (const char* table : kFeatureTables)
        lists.push_back(StationsWithStatusIn(table, tenant));
    return lists;
}

void ListLineTypeStations(std::int16_t tenant)
{
    for (const std::int16_t mmc : {105, 722})
        StationsOfLineTypes(mmc, tenant);
}

QString OpeningStation(const QStringList& numbers)
{
    const auto first = std::min_element(numbers.begin(), numbers.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return first == numbers.end() ? QString() : vb::Trim(*first);
}

QStringList StationLookupQueries()
{
    QStringList lookups;
    if (!gdbWork)
        return {};
    // the selectors' lists: each device's stations, the stations given a feature
    std::set<QString> devices;
    for (const QStringList& list : StationDevicesOfLineTypes())
        devices.insert(list.begin(), list.end());
    for (const QString& device : devices)
        lookups << QStringLiteral("SELECT * FROM 724 WHERE device = ") + device;
    for (const char* table : kFeatureTables)
        lookups << StatusListQuery(table);
    try {
        const auto plan = gdbWork->openRecordset(QStringLiteral("SELECT * FROM 724"));
        for (; !plan->eof(); plan->moveNext())
            lookups << PortPlanQuery(std::int16_t(plan->field(0).toLong()));
        // a conference member's number is told a station's by the station device types' ports
        if (const std::optional<QString> stations = gdbSheetInfo ? LineTypeStationsQuery() : std::nullopt)
            lookups << *stations;
    } catch (const std::exception&) {
        // a sheet that needs them reads them, and reports what fails
    }
    return lookups;
}

bool HasGroupList(std::int16_t mmc)
{
    return GroupLists().count(mmc) != 0;
}

void FillGroupCombo(std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    SheetHost& host = *gobjSheetHost;
    host.cboGroup().Clear();
    host.cboSort().Clear();
    const auto list = GroupLists().find(mmc);
    try {
        if (list != GroupLists().end() && list->second.entries)
            host.cboGroup().AddItems(list->second.entries(mmc));
        if (list != GroupLists().end() && list->second.more)
            list->second.more({host, mmc, index1});
        host.cboGroup().setText(host.cboGroup().List(ShownEntry(mmc, index2)));
    } catch (const std::exception&) {
    }
}
