// MMC 611, 612, 614 and 616: one value per station, one grid row per station, one record per
// port (column 2 is field 1). 611 and 612 assign a code (code 0 when never set, an emptied
// cell stores 0); 614 keeps a number counted from 0, shown counted from 1, for the stations of
// the set chosen in the group selector; 616 names a partner station.

#include "sheetdef/station_rows.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/station_sheet.h"

namespace {

constexpr int kValueColumn = 2;
constexpr int kValueField = 1;

// The LineType rows of 614's two station sets follow its number: 6140, 6141.
constexpr int kFirstStationSet = 6140;

const StationRecords kCodedValue = OneRecordPerPort({{.column = kValueColumn, .field = kValueField,
                                                      .kind = CellKind::Code, .unset = ShownText::Code(0),
                                                      .emptyStores = 0}});

const StationRecords kOneBasedNumber = OneRecordPerPort({{.column = kValueColumn, .field = kValueField,
                                                          .kind = CellKind::WideNumber, .offset = 1,
                                                          .unset = ShownText::Empty(), .emptyStores = kEmptyPort}});

const StationRecords kPartnerStation = OneRecordPerPort({{.column = kValueColumn, .field = kValueField,
                                                          .kind = CellKind::Station, .unset = ShownText::Empty(),
                                                          .emptyStores = kEmptyPort}});

void FillStationSet(SheetCall& call)
{
    FillStationRows(std::int16_t(kFirstStationSet + call.group), call.tenant);
    ShowStationRows(call, kOneBasedNumber);
}

void SaveStationSet(SheetCall& call)
{
    SaveStationSheet(call, kOneBasedNumber);
}

const StationSheetRegistration mmc611(611, kCodedValue);
const StationSheetRegistration mmc612(612, kCodedValue);
const SheetCaseRegistration mmc614(614, FillStationSet, SaveStationSet);
const StationSheetRegistration mmc616(616, kPartnerStation);

}  // namespace
