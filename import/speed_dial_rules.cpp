// 105 and 705: the speed-dial lists of each station and of the whole system. An entry is
// found by its speed-dial number within the list size that table 606 gives, and holds two
// texts and a destination station.

#include "core/vb.h"
#include "import/import_run.h"
#include "shellstate/shell_globals.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFirstTextLength = 11;
constexpr int kSecondTextLength = 24;
constexpr int kEntriesPerBlock = 10;
constexpr int kStationEntriesWithoutSize = 10;
constexpr int kSystemEntriesWithoutSize = 200;
constexpr int kStationSizeUnset = 255;
constexpr int kSystemSizeUnset = -32768;
constexpr int kFirstSystemNumber = 500;
constexpr int kNoPort = -32768;
constexpr int kDestinationTypes = 1051;

// Where the fields of an entry are: the table's field and the field row that feeds it. A
// stored entry is compared with its row by the text of field 3 first, then by the other text.
struct SpeedDialLayout {
    int firstTextField, firstTextRow;
    int destinationField, destinationRow;
    int secondTextField, secondTextRow;
    int comparedRow;            // the row of the field 3 text
    int otherField, otherRow;   // the other text
};

constexpr int kComparedField = 3;
constexpr SpeedDialLayout kStationLayout{3, 3, 4, 4, 5, 5, 3, 5, 5};
constexpr SpeedDialLayout kSystemLayout{4, 2, 2, 3, 3, 4, 4, 4, 2};

// The entries of a list from its 606 record: the default when there is none or it holds the
// unset value, else ten per block.
int listEntries(db::Recordset& sizes, const QString& criteria, int unset, int withoutSize)
{
    sizes.findFirst(criteria);
    if (sizes.noMatch())
        return withoutSize;
    const db::Value blocks = sizes.field(1);
    if (blocks.isNull() || blocks.toLong() == unset)
        return withoutSize;
    return int(blocks.toLong()) * kEntriesPerBlock;
}

// A speed-dial number within first .. first + entries - 1; a fractional number is none.
std::optional<int> speedDialNumber(const QString& cell, int first, int entries)
{
    const double number = vb::Val(cell);
    if (number != std::floor(number) || number < first || number > first + entries - 1)
        return std::nullopt;
    return int(number);
}

// The destination port: a station of the tenant that the 1051 types list, or the second named
// port; none otherwise.
int destinationPort(ImportRun& run, const QString& station)
{
    if (!FindTenantStation(run, station))
        return kNoPort;
    const std::vector<int> devices = ImportLineTypes(kDestinationTypes);
    const int device = int(run.plan.field(1).toLong());
    const int port = int(run.plan.field(0).toLong());
    if (std::find(devices.begin(), devices.end(), device) != devices.end() || port == gnNamedPortBase + 2)
        return port;
    return kNoPort;
}

bool isBlank(const db::Value& stored)
{
    return stored.isNull() || vb::Trim(stored.toText()).isEmpty();
}

// No question when the stored field 3 text is empty, or both texts equal the row's.
bool replacedWithoutQuestion(const ImportRun& run, int row, const SpeedDialLayout& layout)
{
    const db::Value compared = run.target.field(kComparedField);
    if (isBlank(compared))
        return true;
    if (TrimmedCell(run, row, layout.comparedRow) != vb::Trim(compared.toText()))
        return false;
    const db::Value other = run.target.field(layout.otherField);
    return isBlank(other) || vb::Trim(other.toText()) == TrimmedCell(run, row, layout.otherRow);
}

void writeEntry(ImportRun& run, int row, const SpeedDialLayout& layout)
{
    run.target.setField(layout.firstTextField,
                        TextOrNull(run, TrimmedCell(run, row, layout.firstTextRow), kFirstTextLength));
    run.target.setField(layout.destinationField, destinationPort(run, TrimmedCell(run, row, layout.destinationRow)));
    run.target.setField(layout.secondTextField,
                        TextOrNull(run, TrimmedCell(run, row, layout.secondTextRow), kSecondTextLength));
    run.target.update();
    ++run.tally.written;
}

QString namedCell(const ImportRun& run, int row, int field)
{
    return vb::Trim(run.rows.fieldName(field)) + QStringLiteral(" : ") + TrimmedCell(run, row, field);
}

} // namespace

void WriteStationSpeedDials(ImportRun& run)
{
    const std::vector<int> devices = ImportLineTypes(run.mmc);
    const int rowCount = run.rows.importedRowCount();
    for (int row = 1; row < rowCount; ++row) {
        const std::optional<int> port = ImportStationPort(run, row, devices);
        if (!port)
            continue;
        const int entries = listEntries(run.sizes, QStringLiteral("port_no =%1").arg(*port), kStationSizeUnset,
                                        kStationEntriesWithoutSize);
        const std::optional<int> number = speedDialNumber(run.rows.fieldCell(row, 2), 0, entries);
        if (!number) {
            SkipRow(run, SkipReason::OutsideList);
            continue;
        }
        run.target.findFirst(QStringLiteral("port_no =%1 and spd_no = %2").arg(*port).arg(*number));
        if (run.target.noMatch()) {
            run.target.addNew();
            run.target.setField(0, *port);
            run.target.setField(1, entries);
            run.target.setField(2, *number);
        } else {
            const QString question = namedCell(run, row, 1) + namedCell(run, row, 2);
            if (!MayOverwrite(run, replacedWithoutQuestion(run, row, kStationLayout), question))
                continue;
            run.target.edit();
        }
        writeEntry(run, row, kStationLayout);
    }
}

void WriteSystemSpeedDials(ImportRun& run)
{
    const int entries =
        listEntries(run.sizes, QStringLiteral("port_no = 9999"), kSystemSizeUnset, kSystemEntriesWithoutSize);
    const int rowCount = run.rows.importedRowCount();
    for (int row = 1; row < rowCount; ++row) {
        const QString cell = run.rows.fieldCell(row, 1);
        if (!NumericKey(run, cell))
            continue;
        const std::optional<int> number = speedDialNumber(cell, kFirstSystemNumber, entries);
        if (!number) {
            SkipRow(run, SkipReason::OutsideList);
            continue;
        }
        run.target.findFirst(QStringLiteral("spd_no =%1").arg(*number));
        if (run.target.noMatch()) {
            run.target.addNew();
            run.target.setField(0, entries);
            run.target.setField(1, *number);
        } else {
            if (!MayOverwrite(run, replacedWithoutQuestion(run, row, kSystemLayout), namedCell(run, row, 1)))
                continue;
            run.target.edit();
        }
        writeEntry(run, row, kSystemLayout);
    }
}
