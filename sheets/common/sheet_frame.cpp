/*
 * Keeps one fill and one save function per MMC number in a map and runs them on request.
 * Registration writes the map; FillDataOfRange and SaveDataOfRange open the MMC's table, look its
 * function up and pass it a SheetCall holding references to the table, the grid and the group
 * list. The fill takes grid and list from gobjSheetHost, the save from the active window. The
 * texts and station numbers a SheetCall has looked up live only as long as that one call.
 */
#include "sheets/common/sheet_frame.h"

#include "core/vb.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_host.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

#include <QWidget>

#include <map>
#include <stdexcept>

namespace {

constexpr std::int16_t kTextAllChoice = 8612;

struct SheetCases {
    SheetCase fill = nullptr;
    SheetCase save = nullptr;
};

// The map is created on first use, since registration objects at namespace scope in other source
// files may be constructed before a global of this file would be.
std::map<std::int16_t, SheetCases>& Cases()
{
    static std::map<std::int16_t, SheetCases> cases;
    return cases;
}

// An MMC without an entry yields two null pointers, which both range procedures test before they
// call.
SheetCases CasesOf(std::int16_t mmc)
{
    const auto found = Cases().find(mmc);
    return found == Cases().end() ? SheetCases{} : found->second;
}

std::map<std::int16_t, SheetQuestion>& Questions()
{
    static std::map<std::int16_t, SheetQuestion> questions;
    return questions;
}

// True lets the save go on. It is also the answer when the MMC has no question or the active form
// is not a sheet; for the latter SavedSheet raises later.
bool AskQuestionsOf(std::int16_t mmc, std::int16_t index2)
{
    const auto found = Questions().find(mmc);
    if (found == Questions().end())
        return true;
    auto* sheet = dynamic_cast<SheetHost*>(Windows().activeForm());
    return !sheet || found->second(sheet->grdForm(), index2);
}

// Looks a text up once; later calls answer from the map.
QString RememberedText(std::map<int, QString>& texts, const std::unique_ptr<db::Recordset>& list, int id)
{
    const auto known = texts.find(id);
    if (known != texts.end())
        return known->second;
    if (!list)
        throw std::logic_error("the code lists of the fill are not open");
    // The text is stored even when it is empty, so an id without a text is not searched again
    // either.
    return texts[id] = GetItemText(*list, std::int16_t(id));
}

}  // namespace

SheetCall::SheetCall(std::int16_t mmc, std::int16_t tenant, std::int16_t group, db::Recordset& table,
                     grid::GridModel& grid, HostCombo& groupList)
    : mmc(mmc), tenant(tenant), group(group), table(table), grid(grid), groupList(groupList)
{
}

QString SheetCall::GroupEntry() const
{
    return vb::Trim(groupList.List(group));
}

bool SheetCall::AllChosen() const
{
    return GroupEntry() == vb::Trim(LoadTitleString(kTextAllChoice));
}

QString SheetCall::CodeText(int code)
{
    return RememberedText(codeTexts_, grsFillItemSelect, code);
}

QString SheetCall::DefaultText(int id)
{
    return RememberedText(defaultTexts_, grsFillItemDefault, id);
}

bool SheetCall::IsLineTypeStation(const QString& number)
{
    // The optional tells a set not read yet from one that was read and is empty, so a tenant
    // without such stations is also queried only once.
    if (!lineTypeStations_)
        lineTypeStations_ = NumbersOfLineTypes(tenant);
    return lineTypeStations_->count(vb::Trim(number)) > 0;
}

void RegisterSheetCase(std::int16_t mmc, SheetCase fill, SheetCase save)
{
    Cases()[mmc] = {fill, save};
}

SaveQuestionRegistration::SaveQuestionRegistration(std::int16_t mmc, SheetQuestion ask)
{
    Questions()[mmc] = ask;
    // Each registration hands over the same function, which picks the question by MMC from the
    // map.
    RegisterSaveQuestions(AskQuestionsOf);
}

std::unique_ptr<db::Recordset> OpenSheetTable(std::int16_t mmc)
{
    gsSql = "SELECT * FROM " + QString::number(mmc);
    return gdbWork->openRecordset(gsSql);
}

SheetHost& SavedSheet()
{
    auto* sheet = dynamic_cast<SheetHost*>(Windows().activeForm());
    if (!sheet)
        throw std::runtime_error("no active sheet window to save");
    return *sheet;
}

void FillDataOfRange(std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    // This function owns the recordset. It is declared before the call that refers to it, so it is
    // released after that call, on return and on an exception alike.
    const auto table = OpenSheetTable(mmc);
    const SheetCase fill = CasesOf(mmc).fill;
    if (!fill)
        return;
    SheetHost& host = *gobjSheetHost;
    SheetCall call{mmc, index1, index2, *table, host.grdForm(), host.cboGroup()};
    fill(call);
}

void SaveDataOfRange(std::int16_t mmc, std::int16_t index1, std::int16_t index2)
{
    const auto table = OpenSheetTable(mmc);
    const SheetCase save = CasesOf(mmc).save;
    if (!save)
        return;
    // Asked for only once a save case is known, so an MMC without one does not raise when no sheet
    // is active.
    SheetHost& sheet = SavedSheet();
    SheetCall call{mmc, index1, index2, *table, sheet.grdForm(), sheet.cboGroup()};
    save(call);
}
