// MMC 845: the WLAN, SIP and WBS options. One grid holds the rows of every page, its values in
// column 2: rows 1-80 the page WLAN (records (0, 0) and (0, 1)), rows 81-120 the page SIP
// (record (0, 2)) and rows 121 on one WBS (record (k, n): k 1 for combo WBS, 2 for basic WBS,
// n the group entry less 2). The fill hides every row, then sizes the rows of the chosen page.
//
// Saving the page WLAN is where the WBS type changes. On-line the system must then be reset,
// which the user confirms; the new type and the reset request become the shell's only once the
// save has committed, so that a save rolled back leaves the pages and the table agreeing.

#include "sheets/mmc840/wlan_options_sheet.h"

#include "core/dialogs.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/sheet_host.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "sheets/mmc830/item_rows.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

std::uint8_t gnLoaded845Field57 = 0;

namespace {

constexpr std::int16_t kMmc = 845;
// The pages of the group selector.
constexpr std::int16_t kPageWlan = 0;
constexpr std::int16_t kPageSip = 1;
constexpr std::int16_t kFirstWbsPage = 2;
constexpr int kValue = 2;
constexpr int kStoredTextColumn = 1;   // row 31 keeps the text the system sent in column 1
constexpr int kShownHeight = 350;      // twips

constexpr std::int16_t kTextNoChannel = 10000;
constexpr std::int16_t kTextTypeQuestion = 9620;

constexpr int kTypeBasic = 0;
constexpr int kTypeCombo = 1;
constexpr int kTypeNone = 2;
constexpr int kTypeOffset = 50;
constexpr int kProfileOffset = 60;
constexpr int kFixedCode = 38;         // what rows 24-27 show
constexpr int kFixedByte = 18;         // what fields 48-51 hold
constexpr int kUnset = 255;
constexpr int kBlank = 32;

constexpr int kLastWlanRow = 80;
constexpr int kFirstSipRow = 81;
constexpr int kLastSipRow = 120;
constexpr int kFirstWbsRow = 121;
constexpr int kLastDefaultWbsRow = 160;

constexpr int kFirstChannelRow = 9;
constexpr int kLastChannelRow = 14;
constexpr int kChannelHighField = 46;
constexpr int kChannelLowField = 47;
constexpr int kLastChannel = 15;
constexpr int kFirstFixedRow = 24;
constexpr int kLastFixedRow = 27;
constexpr int kTypeRow = 29;
constexpr int kTypeField = 56;
constexpr int kProfileRow = 30;
constexpr int kProfileField = 57;
constexpr int kStoredTextRow = 31;
constexpr int kWbsChannelRow = 126;
constexpr int kWbsChannelField = 40;
constexpr int kWbsProfileRow = 127;
constexpr int kWbsProfileField = 41;
constexpr int kWbsNameRow = 130;
constexpr int kLastField = 65;

// The profile copy reaches only WBS records from a profile the system can hold per WBS.
constexpr int kCopiedProfileLimit = 5;
constexpr int kComboWbsRecords = 8;
constexpr int kBasicWbsRecords = 80;

ItemRow TextRow(int row, int field, int width, bool shownOnly = false)
{
    return {row, ItemKind::TextBlock, field, {.width = width, .skip = SkipRule::NullOnly, .shownOnly = shownOnly}};
}

ItemRow CodeRow(int row, int field, int offset, bool shownOnly = false)
{
    return {row, ItemKind::Code, field, {.offset = offset, .emptyStores = 0, .shownOnly = shownOnly}};
}

void AddRun(ItemRows& rows, int firstRow, int lastRow, ItemKind kind, int firstField, int fieldsPerRow,
            const ItemOptions& options)
{
    for (int row = firstRow; row <= lastRow; ++row)
        rows.push_back({row, kind, firstField + (row - firstRow) * fieldsPerRow, options});
}

// Record (0, 0). Row 7 comes from the system; row 29 goes through the type change.
const ItemRows& FirstWlanRows()
{
    static const ItemRows rows = {
        TextRow(1, 2, 6),
        TextRow(2, 8, 5),
        CodeRow(3, 13, 0),
        TextRow(4, 14, 16),
        {5, ItemKind::Ip, 30},
        {6, ItemKind::Ip, 34},
        TextRow(7, 38, 8, true),
        {kFirstFixedRow, ItemKind::Fixed, 48, {.fixed = {kFixedByte, kFixedByte, kFixedByte, kFixedByte}}},
        {28, ItemKind::Ip, 52},
        CodeRow(kTypeRow, kTypeField, kTypeOffset, true),
        CodeRow(kProfileRow, kProfileField, kProfileOffset),
        CodeRow(32, 58, 0),
        {33, ItemKind::Number, 59},
    };
    return rows;
}

// Record (0, 1). Rows 53-58 come from the system.
const ItemRows& SecondWlanRows()
{
    static const ItemRows rows = [] {
        ItemRows r = {{41, ItemKind::Ip, 2}, TextRow(42, 6, 12)};
        AddRun(r, 43, 50, ItemKind::TwoByte, 18, 2, {.emptyTakesDefault = true});
        r.push_back(CodeRow(51, 34, 0));
        r.push_back(CodeRow(52, 35, 0));
        AddRun(r, 53, 58, ItemKind::NumberPlusOne, 36, 1, {.shownOnly = true});
        return r;
    }();
    return rows;
}

const ItemRows& StoredTextRow()
{
    static const ItemRows rows = {TextRow(kStoredTextRow, 42, 16)};
    return rows;
}

// Record (0, 2).
const ItemRows& SipRows()
{
    static const ItemRows rows = [] {
        ItemRows r;
        AddRun(r, kFirstSipRow, 89, ItemKind::TwoByte, 2, 2, {.emptyTakesDefault = true});
        return r;
    }();
    return rows;
}

// Record (k, n); row 126 is the WBS's channel, row 130 a later item.
const ItemRows& WbsRows()
{
    static const ItemRows rows = {
        {kFirstWbsRow, ItemKind::Ip, 2},
        {122, ItemKind::Ip, 6},
        {123, ItemKind::Ip, 10},
        {124, ItemKind::Mac, 14},
        TextRow(125, 20, 20),
        CodeRow(kWbsProfileRow, kWbsProfileField, kProfileOffset),
    };
    return rows;
}

const ItemRows& WbsNameRow()
{
    static const ItemRows rows = {TextRow(kWbsNameRow, 44, 11)};
    return rows;
}

bool WbsNameKept()
{
    return gnDbVersion >= 110;
}

QString Criteria(int item, int wbs)
{
    return QStringLiteral("item_no = %1 and wbs_no = %2").arg(item).arg(wbs);
}

// The item_no of the WBS records of a type.
int WbsItemOf(int type)
{
    return type == kTypeCombo ? 1 : 2;
}

void SetFields(db::Recordset& record, int first, int last, int value)
{
    for (int field = first; field <= last && field < record.fieldCount(); ++field)
        record.setField(field, value);
}

// Edits the record of the key, or adds it with its key and initial fields.
void EditOrAdd(db::Recordset& table, int item, int wbs, const std::function<void(db::Recordset&)>& initial = {})
{
    if (FindRecord(table, Criteria(item, wbs))) {
        table.edit();
        return;
    }
    table.addNew();
    table.setField(0, item);
    table.setField(1, wbs);
    if (initial)
        initial(table);
}

void ClearValues(grid::GridModel& grid, int firstRow, int lastRow)
{
    for (int row = firstRow; row <= lastRow && row < grid.Rows(); ++row)
        grid.setTextMatrix(row, kValue, QString());
}

void ShowDefaults(SheetCall& call, int firstRow, int lastRow)
{
    for (int row = firstRow; row <= lastRow && row < call.grid.Rows(); ++row)
        call.grid.setTextMatrix(row, kValue, call.DefaultText(row));
}

void ShowRows(grid::GridModel& grid, const std::vector<int>& rows)
{
    for (int row : rows) {
        if (row >= grid.FixedRows() && row < grid.Rows())
            grid.setRowHeight(row, kShownHeight);
    }
}

void HideEveryRow(grid::GridModel& grid)
{
    grid.setRowHeightMin(0);
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.setRowHeight(row, 0);
}

std::vector<int> RowRange(int first, int last)
{
    std::vector<int> rows;
    for (int row = first; row <= last; ++row)
        rows.push_back(row);
    return rows;
}

// ---- channels ----------------------------------------------------------------------------------

bool ChannelMarked(const db::Value& high, const db::Value& low, int channel)
{
    const db::Value& byte = channel < 8 ? high : low;
    if (byte.isNull())
        return false;
    return (byte.toLong() >> (7 - channel % 8)) & 1;
}

// The marked channels from 1 on, one a row from row 9; the rows left of 9-14 show "0". A set of
// more than six runs on into rows no page shows.
void ShowChannels(grid::GridModel& grid, const db::Recordset& record)
{
    const db::Value& high = record.field(kChannelHighField);
    const db::Value& low = record.field(kChannelLowField);
    int row = kFirstChannelRow;
    for (int channel = 1; channel <= kLastChannel; ++channel) {
        if (ChannelMarked(high, low, channel) && row < grid.Rows())
            grid.setTextMatrix(row++, kValue, QString::number(channel));
    }
    for (; row <= kLastChannelRow && row < grid.Rows(); ++row)
        grid.setTextMatrix(row, kValue, QStringLiteral("0"));
}

void StoreChannels(const grid::GridModel& grid, db::Recordset& record)
{
    std::set<int> marked;
    for (int row = kFirstChannelRow; row <= kLastChannelRow && row < grid.Rows(); ++row) {
        const QString text = TrimmedCell(grid, row, kValue);
        if (text.isEmpty() || text == QLatin1String("0"))
            continue;
        const std::int32_t channel = vb::CLng(vb::Val(text));
        if (channel < 0 || channel > kLastChannel)
            throw std::runtime_error("channel out of range: " + text.toStdString());
        marked.insert(channel);
    }
    int high = 0;
    int low = 0;
    for (int channel : marked)
        (channel < 8 ? high : low) |= 1 << (7 - channel % 8);
    record.setField(kChannelHighField, high);
    record.setField(kChannelLowField, low);
}

// ---- fill ----------------------------------------------------------------------------------------

void FillFirstWlanRecord(SheetCall& call)
{
    grid::GridModel& grid = call.grid;
    ShowItemRows(call, call.table, FirstWlanRows(), kValue);
    ShowChannels(grid, call.table);
    for (int row = kFirstFixedRow; row <= kLastFixedRow && row < grid.Rows(); ++row)
        grid.setTextMatrix(row, kValue, call.CodeText(kFixedCode));
    const db::Value& profile = call.table.field(kProfileField);
    gnLoaded845Field57 = IsUnsetCode(profile) ? 0 : std::uint8_t(profile.toLong());
}

void SizeWlanRows(grid::GridModel& grid)
{
    std::vector<int> shown = RowRange(kFirstChannelRow, kLastChannelRow);
    if (gnWbsType != kTypeNone)
        shown.insert(shown.end(), {1, 3, 4, 5, 6, 28, kProfileRow, 41, 42, 51, 52});
    shown.insert(shown.end(), {kFirstFixedRow, kTypeRow, kStoredTextRow});
    if (gnDbVersion >= 107) {
        shown.push_back(32);
        if (gnWbsType == kTypeNone)
            shown.push_back(33);
    }
    ShowRows(grid, shown);
}

void FillWlan(SheetCall& call)
{
    ClearValues(call.grid, 2, kLastWlanRow);
    ShowDefaults(call, 1, kLastWlanRow);
    if (FindRecord(call.table, Criteria(0, 0)))
        FillFirstWlanRecord(call);
    if (FindRecord(call.table, Criteria(0, 1))) {
        ShowItemRows(call, call.table, SecondWlanRows(), kValue);
        ShowItemRows(call, call.table, StoredTextRow(), kStoredTextColumn);
    }
    SizeWlanRows(call.grid);
}

void FillSip(SheetCall& call)
{
    ClearValues(call.grid, kFirstSipRow, kLastSipRow);
    if (FindRecord(call.table, Criteria(0, 2)))
        ShowItemRows(call, call.table, SipRows(), kValue);
    else
        ShowDefaults(call, kFirstSipRow, kLastSipRow);
    ShowRows(call.grid, RowRange(kFirstSipRow, 89));
}

QString WbsChannelText(const db::Value& channel)
{
    if (channel.isNull() || channel.toLong() == 0 || channel.toLong() > kLastChannel)
        return LoadTitleString(kTextNoChannel);
    return QString::number(channel.toLong());
}

void FillWbs(SheetCall& call, int wbs)
{
    grid::GridModel& grid = call.grid;
    ClearValues(grid, kFirstWbsRow, grid.Rows() - 1);
    if (FindRecord(call.table, Criteria(WbsItemOf(gnWbsType), wbs))) {
        if (kWbsProfileRow < grid.Rows())
            grid.setTextMatrix(kWbsProfileRow, kValue, call.CodeText(kProfileOffset));
        ShowItemRows(call, call.table, WbsRows(), kValue);
        if (kWbsChannelRow < grid.Rows())
            grid.setTextMatrix(kWbsChannelRow, kValue, WbsChannelText(call.table.field(kWbsChannelField)));
        if (WbsNameKept())
            ShowItemRows(call, call.table, WbsNameRow(), kValue);
    } else {
        ShowDefaults(call, kFirstWbsRow, kLastDefaultWbsRow);
    }
    std::vector<int> shown = RowRange(kFirstWbsRow, kWbsProfileRow);
    if (WbsNameKept())
        shown.push_back(kWbsNameRow);
    ShowRows(grid, shown);
}

// ---- save ----------------------------------------------------------------------------------------

// The type the text of row 29 chooses; nothing for an empty text or one that names no type.
std::optional<int> ChosenType(const grid::GridModel& grid)
{
    const QString text = TrimmedCell(grid, kTypeRow, kValue);
    if (text.isEmpty())
        return std::nullopt;
    const int type = CodeOfText(text, 0) - kTypeOffset;
    if (type < kTypeBasic || type > kTypeNone)
        return std::nullopt;
    return type;
}

// The answer of the type question, asked before the save's transaction opened.
bool typeChangeAnswered = false;

// Only asked on-line. No saves the rest without the typed type, so Escape and the close box
// (Cancel) stop the save and keep the sheet as it was typed.
bool AskTypeChange(const grid::GridModel& grid, std::int16_t index2)
{
    const std::optional<int> chosen = index2 == kPageWlan ? ChosenType(grid) : std::nullopt;
    typeChangeAnswered = false;
    if (!chosen || *chosen == gnWbsType)
        return true;
    if (gbOnLine != -1) {
        typeChangeAnswered = true;
        return true;
    }
    const int answer = dialogs::msgBox(LoadTitleString(kTextTypeQuestion), dialogs::YesNoCancel | dialogs::Question);
    typeChangeAnswered = answer == dialogs::Yes;
    return answer != dialogs::Cancel;
}

// The WBS type the save leaves: the chosen one when it differs and the change stands.
int SaveWbsType(const grid::GridModel& grid, db::Recordset& record)
{
    record.setField(kTypeField, int(gnWbsType));
    const std::optional<int> chosen = ChosenType(grid);
    if (!chosen || *chosen == gnWbsType || !std::exchange(typeChangeAnswered, false))
        return gnWbsType;
    record.setField(kTypeField, *chosen);
    return *chosen;
}

void InitFirstWlanRecord(db::Recordset& record)
{
    record.setField(13, 0);
    SetFields(record, 14, 29, kBlank);
    SetFields(record, 38, 45, kBlank);
}

void InitNewWbsRecord(db::Recordset& record)
{
    SetFields(record, 2, 9, 0);
    SetFields(record, 10, 12, kUnset);
    record.setField(13, 0);
}

// A new WLAN-wide profile reaches every WBS record of the type; missing records are made.
void CopyProfile(int type, int profile)
{
    const int item = WbsItemOf(type);
    gsSql = QStringLiteral("SELECT * FROM 845 WHERE item_no = %1").arg(item);
    const auto records = gdbWork->openRecordset(gsSql);
    const int count = type == kTypeCombo ? kComboWbsRecords : kBasicWbsRecords;
    for (int wbs = 0; wbs < count; ++wbs) {
        if (FindRecord(*records, QStringLiteral("wbs_no = %1").arg(wbs))) {
            records->edit();
        } else {
            records->addNew();
            records->setField(0, item);
            records->setField(1, wbs);
            InitNewWbsRecord(*records);
        }
        records->setField(kWbsProfileField, profile);
        records->update();
    }
}

void SaveWlan(SheetCall& call)
{
    const grid::GridModel& grid = call.grid;
    db::Recordset& table = call.table;
    EditOrAdd(table, 0, 0, InitFirstWlanRecord);
    StoreItemRows(grid, table, FirstWlanRows(), kValue);
    StoreChannels(grid, table);
    const int type = SaveWbsType(grid, table);
    const int profile = int(table.field(kProfileField).toLong());
    SetFields(table, 60, kLastField, kUnset);
    table.update();

    EditOrAdd(table, 0, 1, [](db::Recordset& record) { SetFields(record, 34, 41, kUnset); });
    StoreItemRows(grid, table, SecondWlanRows(), kValue);
    StoreItemRows(grid, table, StoredTextRow(), kStoredTextColumn);
    SetFields(table, 58, kLastField, kUnset);
    table.update();

    if (gnLoaded845Field57 < kCopiedProfileLimit && gnLoaded845Field57 != profile && type != kTypeNone)
        CopyProfile(type, profile);

    const bool changed = type != gnWbsType;
    AfterSaveCommits([type, changed] {
        gbResetRequired = changed ? -1 : 0;
        gnWbsType = std::uint8_t(type);
    });
}

void SaveSip(SheetCall& call)
{
    EditOrAdd(call.table, 0, 2);
    StoreItemRows(call.grid, call.table, SipRows(), kValue);
    SetFields(call.table, 20, kLastField, kUnset);
    call.table.update();
}

void StoreWbsChannel(const grid::GridModel& grid, db::Recordset& record)
{
    const QString text = TrimmedCell(grid, kWbsChannelRow, kValue);
    const bool none = text.isEmpty() || text == LoadTitleString(kTextNoChannel);
    record.setField(kWbsChannelField, none ? 0.0 : vb::Val(text));
}

void SaveWbs(SheetCall& call, int wbs)
{
    db::Recordset& table = call.table;
    EditOrAdd(table, WbsItemOf(gnWbsType), wbs);
    StoreItemRows(call.grid, table, WbsRows(), kValue);
    if (kWbsChannelRow < call.grid.Rows())
        StoreWbsChannel(call.grid, table);
    if (WbsNameKept()) {
        SetFields(table, 42, 43, kUnset);
        StoreItemRows(call.grid, table, WbsNameRow(), kValue);
        SetFields(table, 55, kLastField, kUnset);
    } else {
        SetFields(table, 42, kLastField, kUnset);
    }
    table.update();
}

}  // namespace

void FillDataOfMmc_845(std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    const auto table = OpenSheetTable(mmc);
    if (mmc != kMmc)
        return;
    SheetHost& host = *gobjSheetHost;
    SheetCall call{mmc, index1, index2, *table, host.grdForm(), host.cboGroup()};
    AlignItemLabels(call.grid);
    HideEveryRow(call.grid);
    if (index2 == kPageWlan)
        FillWlan(call);
    else if (index2 == kPageSip)
        FillSip(call);
    else
        FillWbs(call, index2 - kFirstWbsPage);
}

void SaveDataOfMmc_845(std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    const auto table = OpenSheetTable(mmc);
    if (mmc != kMmc)
        return;
    SheetHost& sheet = SavedSheet();
    SheetCall call{mmc, index1, index2, *table, sheet.grdForm(), sheet.cboGroup()};
    if (index2 == kPageWlan)
        SaveWlan(call);
    else if (index2 == kPageSip)
        SaveSip(call);
    else
        SaveWbs(call, index2 - kFirstWbsPage);
}

namespace {

const SheetRangeRegistration range845(SheetRange::Mmc845, FillDataOfMmc_845, SaveDataOfMmc_845);
const SaveQuestionRegistration question845(kMmc, AskTypeChange);

}  // namespace
