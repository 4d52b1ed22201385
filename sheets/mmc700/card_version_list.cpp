// MMC 727: the cards of the system with their position, name, year, two numbers and version,
// as the system reports them (table 727). Read-only: the sheet has no save.

#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/storage.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::int16_t kMmc = 727;

// Fields of a 727 record.
constexpr int kPositionField = 0;
constexpr int kCardField = 1;
constexpr int kYearField = 2;
constexpr int kFirstNumberField = 3;
constexpr int kSecondNumberField = 4;
constexpr int kMajorField = 5;
constexpr int kMinorField = 6;
constexpr int kPrefixField = 7;

constexpr int kScpPosition = 10;
// The input/output card answers as card 45 or 254; which one it is shows in the device of port
// 0 of slot 2 of cabinet 0.
constexpr int kIoCard = 45;
constexpr int kIoCardAa = 254;
const std::array<int, 2> kDevicesOfIoCardAa = {15, 18};
// Years are stored with two digits: 80 and above belong to the 1900s, lower ones to the 2000s.
constexpr int kLastCenturyFrom = 80;

// Positions other than the four named ones count from 1 after the first three: 3 gives "1", 9
// gives "7" and 11 gives "9".
QString PositionName(int position)
{
    switch (position) {
    case 0: return QStringLiteral("MCP");
    case 1: return QStringLiteral("OPT");
    case 2: return QStringLiteral("AXIO");
    case kScpPosition: return QStringLiteral("SCP");
    default: return QString::number(position - 2);
    }
}

// Cards other than 45 and 254 pass through unchanged. For those two the port's device decides, not
// the reported number: device 15 or 18 gives 254, anything else, Null included, gives 45. If the
// port has no record, the reported card stands.
int IoCardOf(int card, db::Recordset& ports)
{
    if (card != kIoCard && card != kIoCardAa)
        return card;
    if (!FindRecord(ports, QStringLiteral("cabinet = 0 AND slot = 2 AND port = 0")))
        return card;
    const db::Value& device = ports.field(1);
    const bool aa = !device.isNull() && std::find(kDevicesOfIoCardAa.begin(), kDevicesOfIoCardAa.end(),
                                                  int(device.toLong())) != kDevicesOfIoCardAa.end();
    return aa ? kIoCardAa : kIoCard;
}

QString CardName(const RecordValues& record, const QString& positionName, db::Recordset& cards, db::Recordset& ports)
{
    const db::Value& card = FieldOf(record, kCardField);
    // Tested before the position, so an SCP row without a card stays blank as well.
    if (IsUnsetCode(card))
        return {};
    // The SCP is named by its position and needs no definition.
    if (positionName == QLatin1String("SCP"))
        return positionName;
    const int id = IoCardOf(int(card.toLong()), ports);
    // A card without an applicable definition gets a blank name; the row itself is still listed.
    if (!FindFirstApplicable(cards, "card_id =" + QString::number(id)))
        return {};
    return cards.field(1).textOr();
}

QString NumberText(const db::Value& value)
{
    return IsUnsetCode(value) ? QString() : QString::number(value.toLong());
}

// 5 gives "2005", 79 gives "2079" and 80 gives "1980". An unset year is blank.
QString YearText(const db::Value& value)
{
    if (IsUnsetCode(value))
        return {};
    const int year = int(value.toLong());
    return QString::number(year + (year < kLastCenturyFrom ? 2000 : 1900));
}

// Prefix "V", major 2 and minor 5 give "V2.05". Unset parts count as zero, so a record with
// neither number and no prefix shows "0.00". A minor number of three digits is not cut.
QString VersionText(const RecordValues& record)
{
    const db::Value& major = FieldOf(record, kMajorField);
    const db::Value& minor = FieldOf(record, kMinorField);
    const QString prefix = TrimmedText(FieldOf(record, kPrefixField));
    const QString majorText = IsUnsetCode(major) ? QStringLiteral("0") : QString::number(major.toLong());
    const QString minorText = IsUnsetCode(minor) ? QStringLiteral("00")
                                                 : QString::number(minor.toLong()).rightJustified(2, u'0');
    return prefix + majorText + u'.' + minorText;
}

// Appends one row at the end of the grid. The two recordsets are passed through to CardName, which
// moves their current record; the caller must not rely on where they stand.
void AddCardRow(grid::GridModel& grid, const RecordValues& record, db::Recordset& cards, db::Recordset& ports)
{
    const int row = grid.Rows();
    grid.setRows(row + 1);
    const int position = int(FieldOf(record, kPositionField).toLong());
    const QString positionName = PositionName(position);
    // The plain position is kept in column 0 beside its name, because the final sort runs on it;
    // the names would not give the order of the positions.
    grid.setTextMatrix(row, 0, QString::number(position));
    grid.setTextMatrix(row, 1, positionName);
    grid.setTextMatrix(row, 2, CardName(record, positionName, cards, ports));
    grid.setTextMatrix(row, 3, YearText(FieldOf(record, kYearField)));
    grid.setTextMatrix(row, 4, NumberText(FieldOf(record, kFirstNumberField)));
    grid.setTextMatrix(row, 5, NumberText(FieldOf(record, kSecondNumberField)));
    grid.setTextMatrix(row, 6, VersionText(record));
}

const QString kVersionsInOrder = "SELECT * FROM " + QString::number(kMmc) + " ORDER BY index";
const QString kPortsInOrder = QStringLiteral("SELECT * FROM 8061 ORDER BY port_no");

// Opens the definitions and the ports once and lets the rows search them in turn, while the
// version records are read from first to last. The grid is sorted after the last row is in.
void FillCardVersions(SheetCall& call)
{
    gsSql = QStringLiteral("SELECT * FROM card_define ");
    auto cards = gdbSheetInfo->openRecordset(gsSql);
    gsSql = kVersionsInOrder;
    auto versions = gdbWork->openRecordset(gsSql);
    gsSql = kPortsInOrder;
    auto ports = gdbWork->openRecordset(gsSql);
    grid::GridModel& grid = call.grid;
    grid.setRows(grid.FixedRows());
    for (; !versions->eof(); versions->moveNext()) {
        const RecordValues record = ValuesOf(*versions);
        // A record without a position describes no card place and gets no row.
        if (!IsUnsetCode(FieldOf(record, kPositionField)))
            AddCardRow(grid, record, *cards, *ports);
    }
    // Column and end of selection are both set to 0, so the sort uses that column alone. The
    // generic sort compares numeric text as numbers, which puts 10 after 9.
    grid.setCol(0);
    grid.setColSel(0);
    grid.Sort(grid::flexSortGenericAscending);
}

// The null in place of a save function is what makes the sheet read-only.
const SheetCaseRegistration mmc727(kMmc, FillCardVersions, nullptr);
const ReadAheadRegistration mmc727Selections([] { return QStringList{kVersionsInOrder, kPortsInOrder}; });

}  // namespace
