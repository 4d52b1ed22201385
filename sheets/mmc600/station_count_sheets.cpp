// MMC 606, 608 and 609: a number per station, one grid row per station (column 2 is field 1
// of the port's record); never set shows "0" and an emptied cell stores 0. 606 also keeps the
// number of the whole system in the record of port 9999, chosen in the group selector.

#include "sheetdef/sheet_host.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"
#include "sheets/common/storage.h"

#include "core/vb.h"

namespace {

constexpr int kValueField = 1;
constexpr std::int16_t kSystemPort = 9999;

const StationRecords kNumberOfStation = OneRecordPerPort({{.column = 2, .field = kValueField,
                                                           .kind = CellKind::WideNumber,
                                                           .unset = ShownText::Fixed(QStringLiteral("0")),
                                                           .emptyStores = 0}});

// The system's number shows in the selector; the hidden group index follows it only when the
// record is there.
void ShowSystemNumber(SheetCall& call)
{
    if (!FindRecord(call.table, PortCriteria(kSystemPort))) {
        call.groupList.setText(QStringLiteral("0"));
        return;
    }
    const db::Value value = call.table.field(kValueField);
    const QString number = IsEmptyPort(value) ? QStringLiteral("0") : QString::number(value.toDouble());
    call.groupList.setText(number);
    gobjSheetHost->lblIndex2().setCaption(number);
}

void FillSpeedDialBlocks(SheetCall& call)
{
    FillStationSheet(call, kNumberOfStation);
    ShowSystemNumber(call);
}

void SaveSpeedDialBlocks(SheetCall& call)
{
    SaveStationSheet(call, kNumberOfStation);
    UpsertRecord(call.table, PortCriteria(kSystemPort), {{0, kSystemPort}}, [&](db::Recordset& record) {
        record.setField(kValueField, vb::Val(call.groupList.Text()));
    });
}

const SheetCaseRegistration mmc606(606, FillSpeedDialBlocks, SaveSpeedDialBlocks);
const StationSheetRegistration mmc608(608, kNumberOfStation);
const StationSheetRegistration mmc609(609, kNumberOfStation);

}  // namespace
