/*
 * Decides whether an edited cell may keep a number, and otherwise builds the list the user picks
 * from. A check compares the entry first with the stations of a line-type query, then with the
 * extras of the plan kind; both steps feed one candidate collector, whose list is offered only
 * when neither accepts the entry. A second path turns an accepted destination into a code text for
 * the neighbouring cell. Both read table 724, where each tenant has its own station column.
 */
#include "sheetwin/number_plan.h"

#include "core/dialogs.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "sheetdef/lookups.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/edited_sheet.h"
#include "sheetwin/frmCellSelection.h"
#include "sheetwin/sheetwin_globals.h"
#include "sheetwin/sheetwin_text_ids.h"
#include "shellstate/shell_globals.h"

#include <optional>

namespace {

// The candidates a check offers, gathered in order; the entry stands as soon as one of
// them is the entry itself.
class Candidates {
public:
    explicit Candidates(const QString& entry) : entry_(entry) {}

    // True when the candidate is the entry; otherwise a non-empty candidate is kept.
    bool offer(const QString& candidate)
    {
        // Compared before the empty test, so an empty entry matches an empty candidate.
        if (candidate == entry_)
            return true;
        if (!candidate.isEmpty())
            list_.append(candidate);
        return false;
    }
    bool offerAll(const QStringList& candidates)
    {
        // Stops at the first match and leaves the list partial, which does no harm because an
        // accepted entry needs no list.
        for (const QString& candidate : candidates) {
            if (offer(candidate))
                return true;
        }
        return false;
    }
    // Adds without comparing, for a caller that has already searched for the entry itself.
    void keep(const QString& stored) { list_.append(stored); }
    const QStringList& list() const { return list_; }

private:
    // A reference, not a copy: the text being checked must outlive this object.
    const QString& entry_;
    QStringList list_;
};

// Tenant indexes start at 0 but the column names at 1: index 0 gives tenant1_no.
QString stationField(std::int16_t tenant)
{
    return "tenant" + QString::number(tenant + 1) + "_no";
}

// The three kinds excluded here draw their candidates from portQueryOfKind alone.
bool usesLineType(std::int16_t kind)
{
    return kind != 222 && kind != 718 && kind != 6012;
}

// The stations of the kind's device types: true when the entry is one of them or when no
// LineType row applies (nothing to check against); otherwise they become candidates.
bool standsAmongLineTypeStations(std::int16_t kind, std::int16_t tenant, const QString& text, Candidates& candidates)
{
    const auto sql = LineTypePlanQuery(kind);
    if (!sql)
        return true;
    auto plan = OpenConfiguration(*sql);
    plan->findFirst(stationField(tenant) + " = " + db::quote(text));
    if (!plan->noMatch())
        return true;
    // A search without a match leaves the first record current.
    for (; !plan->eof(); plan->moveNext()) {
        // The tenant's number is read by position: index 0 takes field 2, index 1 field 3. Null
        // and blank stations are not offered.
        const db::Value station = plan->field(tenant + 2);
        if (!station.isNull() && !vb::Trim(station.toText()).isEmpty())
            candidates.keep(station.toText());
    }
    return false;
}

// The ports or groups whose numbers a kind offers, or nothing.
std::optional<QString> portQueryOfKind(std::int16_t kind, std::int16_t tenant)
{
    const QString groupsOfTenant = "SELECT * FROM 601 WHERE tenant_no = " + QString::number(tenant);
    // Leaves a parenthesis open, which the cases using it close after their list of types.
    const QString groupsOfTenantIn = "SELECT * FROM 601 WHERE (tenant_no = " + QString::number(tenant);
    switch (kind) {
    case 222:
        return QStringLiteral("SELECT * FROM 221 WHERE type = 5 ORDER BY port_no");
    case 6012:
        return QStringLiteral("SELECT * FROM 207 WHERE port_type = 1");
    case 718:
    case 7233:
        return groupsOfTenant + " and type = 2 ORDER BY grp_no";
    case 2241:
        return groupsOfTenantIn + " and (type = 3 or type = 4 or type = 7)) ORDER BY grp_no";
    case 7232:
        return groupsOfTenantIn + " and (type = 1 or type = 4)) ORDER BY grp_no";
    case 7234:
    case 7235:
    case 7432:
        return groupsOfTenant + " and type = 4 ORDER BY grp_no";
    default:
        return std::nullopt;
    }
}

bool standsAmongPorts(std::int16_t kind, std::int16_t tenant, const QString& sql, Candidates& candidates)
{
    auto ports = OpenConfiguration(sql);
    const bool byPort = kind == 222 || kind == 6012;
    for (; !ports->eof(); ports->moveNext()) {
        // For kinds 222 and 6012 the row's first field is the port itself. Other kinds hold a
        // group number in the second field, which becomes a port by adding the base, so group 3 is
        // looked up as base + 3.
        const std::int64_t port = byPort ? ports->field(0).toLong() : ports->field(1).toLong() + gnGroupPortBase601;
        if (candidates.offer(GetStationNumberOfPort(vb::CInt(double(port)), tenant)))
            return true;
    }
    return false;
}

bool isTrunkPrefixLetter(const QString& text, const QString& letters)
{
    return !text.isEmpty() && letters.contains(text.at(0).toUpper());
}

// The letter may be in either case and the number needs no leading zero: P5 and p05 both pass with
// 5, while P13 and a lone P, whose value is 0, do not.
bool isProgramCode(const QString& text)
{
    if (!text.startsWith(u'P', Qt::CaseInsensitive))
        return false;
    const double number = vb::Val(text.mid(1));
    return number >= 1 && number <= 12;
}

// P01 to P12 after the waiting stations; kind 732 also takes the letters B, C and D.
bool standsAmongWaitingAndCodes(std::int16_t kind, std::int16_t tenant, const QString& text, Candidates& candidates)
{
    if (candidates.offerAll(ListWaitingStations(tenant)))
        return true;
    if (isProgramCode(text)) {
        // Marks the edit accepted explicitly; a match with a waiting station returns without
        // touching the flag.
        gbEditAccepted = -1;
        return true;
    }
    // The results can be ignored: an entry equal to one of P01 to P12 was already accepted above,
    // so this only fills the list.
    for (int code = 1; code <= 12; ++code)
        candidates.offer(QStringLiteral("P%1").arg(code, 2, 10, QLatin1Char('0')));
    if (kind != 732)
        return false;
    // Only the first letter counts here, so B12 stands as well as B.
    if (isTrunkPrefixLetter(text, QStringLiteral("BCD"))) {
        gbEditAccepted = -1;
        return true;
    }
    return candidates.offerAll({QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
}

bool standsAmongExtras(std::int16_t kind, std::int16_t tenant, const QString& text, Candidates& candidates)
{
    // A kind with a port query is settled by it alone and does not reach the switch.
    if (const auto sql = portQueryOfKind(kind, tenant))
        return standsAmongPorts(kind, tenant, *sql, candidates);
    switch (kind) {
    case 714:
        // Unlike kind 732, this kind takes the letter only when it is the whole entry, in either
        // case.
        if (text.size() == 1 && isTrunkPrefixLetter(text, QStringLiteral("ABD")))
            return true;
        if (candidates.offer(GetStationNumberOfPort(gnNamedPortBase + 2, tenant)))
            return true;
        return candidates.offerAll({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")});
    case 705:
    case 1020:
    case 1051:
    case 3061:
    case 4260:
        return candidates.offer(GetStationNumberOfPort(gnNamedPortBase + 2, tenant));
    case 4061:
    case 6010:
        return candidates.offerAll(ListWaitingStations(tenant));
    case 607:
    case 732:
    case 733:
        return standsAmongWaitingAndCodes(kind, tenant, text, candidates);
    default:
        return false;
    }
}

void offerChoice(grid::GridModel& grid, int row, int col, const QStringList& candidates)
{
    if (candidates.isEmpty()) {
        dialogs::msgBox(LoadTitleString(edit_text::kNoCandidate), dialogs::Critical,
                        LoadTitleString(sheetwin_text::kInputTitle));
        RefuseEdit(grid, row, col);
        return;
    }
    const QString chosen = ChooseCellValue(candidates);
    // An empty answer means nothing was picked and counts as a refusal. A picked value goes into
    // the cell without another check.
    if (chosen.isEmpty())
        RefuseEdit(grid, row, col);
    else
        grid.setTextMatrix(row, col, chosen);
}

// The kind of a destination as a code of the MMC's code list.
std::int16_t destinationCode(const QString& text, std::int16_t tenant)
{
    // The first letter decides before any lookup, so p05 gives 6 without a search for a port.
    if (!text.isEmpty()) {
        switch (text.at(0).toUpper().unicode()) {
        case u'B': return 4;
        case u'C': return 7;
        case u'D': return 8;
        case u'P': return 6;
        default: break;
        }
    }
    const std::int16_t port = GetPortOfStationNumber(text, tenant);
    if (port == kNoPort)
        return 14;
    auto plan = OpenConfiguration("SELECT * FROM 724 WHERE port_no = " + QString::number(port));
    // Several devices may share a code, as 202 to 204 do with 12; a device not listed gives 1.
    switch (plan->field("device").toLong()) {
    case 69: return 11;
    case 200: return 10;
    case 201: return 9;
    case 202:
    case 203:
    case 204: return 12;
    case 206: return 2;
    case 207: return 3;
    case 209: return 5;
    default: return 1;
    }
}

// Appends every number of the given width that begins with the station: 21 at width 4 leaves two
// free digits and yields 2100 to 2199. The station must not be longer than the width.
void appendWidened(QStringList& stations, const QString& station, int width)
{
    const int free = width - int(station.size());
    // A station of full width stands alone; the loop below would run once and append a stray 0 to
    // it.
    if (free == 0) {
        stations.append(station);
        return;
    }
    int combinations = 1;
    for (int i = 0; i < free; ++i)
        combinations *= 10;
    for (int n = 0; n < combinations; ++n)
        stations.append(station + QStringLiteral("%1").arg(n, free, 10, QLatin1Char('0')));
}

} // namespace

void CheckNumberInPlan(grid::GridModel& grid, int row, int col, std::int16_t planKind, std::int16_t tenant,
                       const QString& text)
{
    try {
        Candidates candidates(text);
        // The order matters for the list: line-type stations come before the kind's extras, and
        // both stay in the same collector.
        if (usesLineType(planKind) && standsAmongLineTypeStations(planKind, tenant, text, candidates))
            return;
        if (standsAmongExtras(planKind, tenant, text, candidates))
            return;
        offerChoice(grid, row, col, candidates.list());
    } catch (const std::exception&) {
        RefuseEdit(grid, row, col);
    }
}

void DecodeTrunkPrefixText(EditedSheet& sheet, std::int16_t mmc, const QString& text, int row, int col)
{
    auto codeList = OpenCodeList(mmc);
    // Nothing is caught here, so a failed lookup reaches the caller before the cell is written.
    const std::int16_t code = destinationCode(text, sheet.Index1());
    sheet.grdForm().setTextMatrix(row, col - 1, GetItemText(*codeList, code));
}

QStringList ListWaitingStations(std::int16_t tenant)
{
    QStringList stations;
    auto plan = OpenConfiguration(QStringLiteral("SELECT * FROM 724"));
    auto entries = OpenConfiguration(QStringLiteral(
        "SELECT * FROM 824 WHERE ((wait_len > 0 and wait_len <= 4) and stn_disp = 1) ORDER BY entry_no"));
    if (entries->eof())
        return stations;
    // Going to the last record first makes recordCount cover the whole set, as DAO recordsets
    // require; the empty set has already returned.
    entries->moveLast();
    entries->moveFirst();
    const int count = entries->recordCount();
    // Advancing in the loop header keeps the skips below from staying on the same entry.
    for (int i = 0; i < count; ++i, entries->moveNext()) {
        if (vb::Trim(entries->field(1).textOr()).isEmpty())
            continue;
        // An entry's port is its number plus the base, so entry 5 is searched as base + 5.
        plan->findFirst("port_no = " + QString::number(entries->field(0).toLong() + gnEntryPortBase824));
        if (plan->noMatch())
            continue;
        const QString station = vb::Trim(plan->field(2 + tenant).textOr());
        const std::int64_t width = entries->field(3).toLong();
        // Dropping stations longer than the width keeps the count of free digits in appendWidened
        // from going negative.
        if (station.isEmpty() || station.size() > width)
            continue;
        appendWidened(stations, station, int(width));
    }
    return stations;
}
