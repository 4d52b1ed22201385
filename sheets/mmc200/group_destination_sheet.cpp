// MMC 224: where the tenant's group calls go, one record per tenant shown down column 1: the
// overflow cycles (row 1, kept one less than shown), the first station (row 2), the overflow
// destination (row 3: a station, the voice mail, or none) and, from configuration version
// 1.09, the night destination (row 4). Up to version 1.04 the cycles are a byte in field 1;
// from 1.05 a 16-bit number in field 4, field 1 then kept as it is.

#include "sheetdef/lookups.h"
#include "sheets/common/cell_values.h"
#include "sheets/common/sheet_frame.h"
#include "sheets/common/tenant_record.h"
#include "shellstate/shell_globals.h"

namespace {

constexpr int kValueColumn = 1;
constexpr int kWideCyclesVersion = 105;
constexpr int kNightDestinationVersion = 109;

FieldColumn Cycles()
{
    if (gnDbVersion < kWideCyclesVersion)
        return {.column = kValueColumn, .field = 1, .kind = CellKind::Number, .offset = 1, .emptyStores = kUnsetCode};
    return {.column = kValueColumn, .field = 4, .kind = CellKind::WideNumber, .offset = 1, .emptyStores = kEmptyPort};
}

// A tenant without a record shows every row empty, but for the night destination.
TenantRecord GroupDestinations()
{
    const ShownText none = ShownText::Title(kTextNoCard);
    TenantRecord record{0, {
        {1, {Cycles()}},
        {2, {{.column = kValueColumn, .field = 2, .kind = CellKind::Station}}},
        {3, {{.column = kValueColumn, .field = 3, .kind = CellKind::Destination, .unset = none,
              .noRecord = ShownText::Empty()}}},
    }};
    if (gnDbVersion >= kNightDestinationVersion)
        record.rows.push_back({4, {{.column = kValueColumn, .field = 5, .kind = CellKind::Station, .unset = none}}});
    return record;
}

void FillGroupDestinations(SheetCall& call)
{
    FillTenantRecord(call, GroupDestinations());
}

void SaveGroupDestinations(SheetCall& call)
{
    SaveTenantRecord(call, GroupDestinations());
}

const SheetCaseRegistration mmc224(224, FillGroupDestinations, SaveGroupDestinations);

}  // namespace
