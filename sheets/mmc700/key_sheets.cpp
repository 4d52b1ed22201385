// MMC 722 and 723: the programmable keys of one station (table 722) or of one keyset template
// (table 723) a page, one grid row per key: column 0 the key number, column 1 the name of the
// key's kind, column 2 its value. A keyset's save also gives its keys to every port it serves.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_host.h"
#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/mmc700/key_values.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr int kNumberColumn = 0;
constexpr int kKindColumn = 1;
constexpr int kValueColumn = 2;
constexpr int kKeyRowHeight = 350;
constexpr int kNoKind = 255;
constexpr std::int16_t kNoValue = -32768;
constexpr int kKeyNoField = 1;

// Keysets of these devices reach the ports of their own device only; any other keyset reaches
// every device whose number of keys is the keyset's.
const std::set<int> kDevicesOfOwnKeysets = {26, 39, 49, 50};

// Devices whose keysets leave keys out: rows 29 and 30 (49 and 50), and rows 11 to 20 (50).
struct HiddenKeys {
    int device;
    std::vector<std::pair<int, int>> rows;
};
const HiddenKeys kHiddenKeys[] = {
    {49, {{29, 30}}},
    {50, {{11, 20}, {29, 30}}},
};

// One page: a station's port, or a keyset.
struct KeyPage {
    int key = 0;
    int device = 0;
    int keys = 0;
};

// What sets the two sheets apart.
struct KeySheet {
    std::int16_t mmc;
    QString keyField;
    int kindField;
    int valueField;
    std::vector<KeyPage> (*pages)();
};

std::vector<KeyPage> StationPages()
{
    std::vector<KeyPage> pages;
    for (const TKeyStation& station : gaKeyStations)
        pages.push_back({station.PortNo, station.DeviceType, station.KeyCount});
    return pages;
}

std::vector<KeyPage> KeysetPages()
{
    std::vector<KeyPage> pages;
    for (const TKeysetInfo& keyset : gaKeysets)
        pages.push_back({keyset.Keyset, keyset.DeviceType, keyset.DefinePort});
    return pages;
}

const KeySheet kKeySheets[] = {
    {722, QStringLiteral("port_no"), 2, 3, StationPages},
    {723, QStringLiteral("keyset"), 3, 2, KeysetPages},
};

const KeySheet& SheetOf(std::int16_t mmc)
{
    for (const KeySheet& sheet : kKeySheets) {
        if (sheet.mmc == mmc)
            return sheet;
    }
    throw vb::Error(vb::Error::InvalidCall, "no key sheet " + QString::number(mmc));
}

// The pages of the selector's entries. The lists outlive a layout whose selector stays empty,
// so only as many pages count as the selector lists.
std::vector<KeyPage> PagesOf(const KeySheet& sheet, const HostCombo& selector)
{
    std::vector<KeyPage> pages = sheet.pages();
    pages.resize(std::min(pages.size(), std::size_t(std::max(0, selector.ListCount()))));
    return pages;
}

KeyPage PageOf(const std::vector<KeyPage>& pages, std::int16_t index)
{
    if (index < 0 || std::size_t(index) >= pages.size())
        throw vb::Error(vb::Error::InvalidCall, "no page " + QString::number(index) + " of the key list");
    return pages[std::size_t(index)];
}

QString WherePage(const KeySheet& sheet, const KeyPage& page)
{
    return " WHERE " + sheet.keyField + " = " + QString::number(page.key);
}

std::unique_ptr<db::Recordset> OpenPageKeys(const KeySheet& sheet, const KeyPage& page)
{
    gsSql = "SELECT * FROM " + QString::number(sheet.mmc) + WherePage(sheet, page);
    return gdbWork->openRecordset(gsSql);
}

const QString kKeyKinds = QStringLiteral("SELECT * FROM item_info WHERE (mmc_no = 7223 and id < 320)");

std::unique_ptr<db::Recordset> OpenKeyKinds()
{
    gsSql = kKeyKinds;
    return gdbSheetInfo->openRecordset(gsSql);
}

// The name of the kind's first applicable row, each kind looked up once a fill.
class KindNames {
public:
    explicit KindNames(db::Recordset& kinds) : kinds_(kinds) {}
    QString Of(int kind)
    {
        const auto known = names_.find(kind);
        if (known != names_.end())
            return known->second;
        QString name;
        if (FindFirstApplicable(kinds_, "id = " + QString::number(kind)))
            name = vb::Trim(kinds_.field(2).textOr());
        return names_[kind] = name;
    }

private:
    db::Recordset& kinds_;
    std::map<int, QString> names_;
};

void ShowKey(grid::GridModel& grid, int row, const RecordValues* key, const KeySheet& sheet, KindNames& names)
{
    grid.setTextMatrix(row, kKindColumn, QString());
    grid.setTextMatrix(row, kValueColumn, QString());
    if (!key || IsUnsetCode(FieldOf(*key, sheet.kindField)))
        return;
    const int kind = int(FieldOf(*key, sheet.kindField).toLong());
    grid.setTextMatrix(row, kKindColumn, names.Of(kind));
    const db::Value& value = FieldOf(*key, sheet.valueField);
    if (!IsEmptyPort(value))
        grid.setTextMatrix(row, kValueColumn, GetKeyDataText(std::uint8_t(kind), std::int16_t(value.toLong())));
}

// Hidden rows keep their texts and are saved like the others.
void HideMissingKeys(grid::GridModel& grid, int device)
{
    grid.setRowHeightMin(0);
    for (const HiddenKeys& hidden : kHiddenKeys) {
        if (hidden.device != device)
            continue;
        for (const auto& [first, last] : hidden.rows) {
            for (int row = first; row <= last && row < grid.Rows(); ++row)
                grid.setRowHeight(row, 0);
        }
    }
}

void FillKeys(SheetCall& call)
{
    const KeySheet& sheet = SheetOf(call.mmc);
    auto kinds = OpenKeyKinds();
    const std::vector<KeyPage> pages = PagesOf(sheet, call.groupList);
    if (pages.empty())
        return;   // the grid keeps its drawn layout
    const KeyPage page = PageOf(pages, call.group);
    auto keys = OpenPageKeys(sheet, page);
    const RecordFinder keyOfNumber(*keys, {kKeyNoField});
    KindNames names(*kinds);
    grid::GridModel& grid = call.grid;
    grid.setRows(page.keys + 1);
    grid.Clear(grid::flexClearScrollable);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setTextMatrix(row, kNumberColumn, QString::number(row));
        grid.setRowHeight(row, kKeyRowHeight);
        ShowKey(grid, row, keyOfNumber.Find({CellNumber(grid, row, kNumberColumn) - 1}), sheet, names);
    }
    HideMissingKeys(grid, page.device);
}

// A cell that holds a kind or a value: neither empty nor the text of no selection.
bool HoldsEntry(const QString& trimmed)
{
    return !trimmed.isEmpty() && trimmed != LoadTitleString(kTextNoCard);
}

void StoreKey(db::Recordset& record, const grid::GridModel& grid, int row, const KeySheet& sheet, db::Recordset& kinds)
{
    int kind = kNoKind;
    std::int16_t value = kNoValue;
    const QString kindName = TrimmedCell(grid, row, kKindColumn);
    if (HoldsEntry(kindName)) {
        if (FindFirstApplicable(kinds, "name = " + db::quote(kindName)))
            kind = int(kinds.field(1).toLong());
        const QString valueText = TrimmedCell(grid, row, kValueColumn);
        if (HoldsEntry(valueText))
            value = ConvertKeyValue(std::uint8_t(kind), valueText);
    }
    record.setField(kKeyNoField, vb::CInt(CellNumber(grid, row, kNumberColumn) - 1));
    record.setField(sheet.kindField, kind);
    record.setField(sheet.valueField, value);
}

// A key record of table 723: value in field 2, kind in field 3.
struct TemplateKey {
    db::Value keyNo;
    db::Value value;
    db::Value kind;
};

void CopyToPort(const std::vector<TemplateKey>& keys, int port)
{
    const QString where = " WHERE port_no = " + QString::number(port);
    gsSql = "SELECT * FROM 722" + where;
    auto portKeys = gdbWork->openRecordset(gsSql);
    ClearKey(*portKeys, "DELETE * FROM 722 WHERE port_no =" + QString::number(port));
    for (const TemplateKey& key : keys) {
        AppendRecord(*portKeys, [&](db::Recordset& record) {
            record.setField(0, port);
            record.setField(kKeyNoField, key.keyNo);
            record.setField(2, key.kind);
            record.setField(3, key.value);
        });
    }
}

void CopyToPortsOfDevice(const std::vector<TemplateKey>& keys, int device)
{
    gsSql = "SELECT * FROM 724 WHERE device = " + QString::number(device) + " ORDER BY port_no ";
    auto ports = gdbWork->openRecordset(gsSql);
    std::vector<int> numbers;
    for (; !ports->eof(); ports->moveNext())
        numbers.push_back(int(ports->field(0).toLong()));
    for (const int port : numbers)
        CopyToPort(keys, port);
}

std::vector<int> DevicesWithKeys(int keys)
{
    gsSql = "SELECT * FROM device_define WHERE port = " + QString::number(keys) + " ORDER BY device_id";
    auto devices = gdbSheetInfo->openRecordset(gsSql);
    std::vector<int> found;
    for (; !devices->eof(); devices->moveNext()) {
        if (RowApplies(*devices))
            found.push_back(int(devices->field(0).toLong()));
    }
    return found;
}

// The keyset's records onto every port it serves, each port's keys replaced as a block. A
// keyset without keys leaves the ports as they are.
void CopyKeysetToPorts(const KeyPage& keyset)
{
    gsSql = "SELECT * FROM 723 WHERE keyset =" + QString::number(keyset.key);
    auto records = gdbWork->openRecordset(gsSql);
    std::vector<TemplateKey> keys;
    for (; !records->eof(); records->moveNext())
        keys.push_back({records->field(1), records->field(2), records->field(3)});
    if (keys.empty())
        return;
    const std::vector<int> devices =
        kDevicesOfOwnKeysets.count(keyset.device) ? std::vector<int>{keyset.device} : DevicesWithKeys(keyset.keys);
    for (const int device : devices)
        CopyToPortsOfDevice(keys, device);
}

void SaveKeys(SheetCall& call)
{
    const KeySheet& sheet = SheetOf(call.mmc);
    auto kinds = OpenKeyKinds();
    const KeyPage page = PageOf(PagesOf(sheet, call.groupList), call.group);
    auto keys = OpenPageKeys(sheet, page);
    ClearKey(*keys, "DELETE * FROM " + QString::number(sheet.mmc) + WherePage(sheet, page));
    const grid::GridModel& grid = call.grid;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        AppendRecord(*keys, [&](db::Recordset& record) {
            record.setField(0, page.key);
            StoreKey(record, grid, row, sheet, *kinds);
        });
    }
    keys->close();
    kinds->close();
    if (call.mmc == 723)
        CopyKeysetToPorts(page);
}

const SheetCaseRegistration mmc722(722, FillKeys, SaveKeys);
const SheetCaseRegistration mmc723(723, FillKeys, SaveKeys);
const DefinitionSelectionsRegistration keyKindSelections([] { return QStringList{kKeyKinds}; });

}  // namespace
