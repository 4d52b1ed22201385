#include "print/file_print.h"

#include "core/vb.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "sheetdef/draw_sheet.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/sheet_host.h"
#include "sheetdef/sheetdef_globals.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"

#include <QWidget>

#include <array>
#include <stdexcept>

std::unique_ptr<OffscreenSheet> gobjOffscreenSheet;

namespace {

constexpr std::int16_t kTextNoData = 2247;
constexpr std::int16_t kCardSheet = 806;
constexpr std::int16_t kSpeedDialSheet = 606;
constexpr std::int16_t kAccessCodeSheet = 853;

// Fields of the definition rows read for a card's port list.
constexpr int kCardPortsField = 2;
constexpr int kSlotFirstPortField = 5;
constexpr std::uint8_t kNoDevice = 255;

// The run's host, made the sheet host again: a sheet window that the closing of one of the
// run's messages activated must not take the run's layouts and fills.
OffscreenSheet& sheet()
{
    if (!gobjOffscreenSheet)
        throw std::logic_error("no print-to-file run is open");
    gobjSheetHost = gobjOffscreenSheet.get();
    return *gobjOffscreenSheet;
}

double numericValue(const QString& text)
{
    return vb::Val(text);
}

std::int16_t shortValue(const QString& text)
{
    return vb::CInt(numericValue(text));
}

QString noDataLine()
{
    return QStringLiteral("   ") + LoadTitleString(kTextNoData);
}

// Writes why the sheet could not be laid out or filled in place of its grid, and keeps going.
bool printedUnprintable(OffscreenSheet& host)
{
    const QString reason = host.Unprintable();
    if (reason.isEmpty())
        return false;
    host.PrintLine(QStringLiteral("   ") + reason);
    host.setUnprintable(QString());
    host.setSectionUnprinted();
    return true;
}

// The index a selector stands at, as the fill takes it: 0 without a chosen entry.
QString indexText(const HostCombo& selector)
{
    if (selector.ListIndex() < 0 || vb::Trim(selector.Text()).isEmpty())
        return QStringLiteral("0");
    return QString::number(selector.ListIndex());
}

// A hidden selector is walked at index 0 only.
int lastIndex(const HostCombo& selector)
{
    return selector.Visible() ? selector.ListCount() - 1 : 0;
}

// How a tenant and group combination sets the indexes of its fill.
enum class IndexRule {
    GroupNumber,    // 606, 512: the group's number; the first fill stands
    AccessPages,    // 709, 7091, 7092: the group entry chooses the sheet
    FirstFillOnly,  // 816, 847
    AccessCodes,    // 853: the group's code among its item_select rows
    Selectors,      // any other: the selectors' indexes
};

IndexRule IndexRuleOf(double mmc)
{
    if (mmc == 606 || mmc == 512)
        return IndexRule::GroupNumber;
    if (mmc == 709 || mmc == 7091 || mmc == 7092)
        return IndexRule::AccessPages;
    if (mmc == 816 || mmc == 847)
        return IndexRule::FirstFillOnly;
    if (mmc == kAccessCodeSheet)
        return IndexRule::AccessCodes;
    return IndexRule::Selectors;
}

// The sheets of the access-code pages 0, 1 and 2.
const std::array<QString, 3> kAccessPageSheets = {QStringLiteral("709"), QStringLiteral("7091"),
                                                  QStringLiteral("7092")};

std::int16_t accessCodeOf(const QString& group)
{
    gsSql = QStringLiteral("SELECT * FROM item_select WHERE mmc_no = 853");
    const auto rows = gdbSheetInfo->openRecordset(gsSql);
    return GetItemIdByText(*rows, group, 1);
}

bool bothIndexesZero(OffscreenSheet& host)
{
    return numericValue(host.lblIndex1().Caption()) == 0 && numericValue(host.lblIndex2().Caption()) == 0;
}

// Sets the indexes by the rule of the MMC; true when the combination is to be filled.
bool applyIndexRule(OffscreenSheet& host)
{
    switch (IndexRuleOf(numericValue(host.txtMmc().Text()))) {
    case IndexRule::GroupNumber:
        host.lblIndex2().setCaption(QString::number(numericValue(host.cboGroup().Text())));
        return false;
    case IndexRule::AccessPages: {
        const int page = host.cboGroup().ListIndex();
        host.lblIndex2().setCaption(QString::number(page));
        if (page >= 0 && page < int(kAccessPageSheets.size()))
            host.txtMmc().setText(kAccessPageSheets[std::size_t(page)]);
        return !bothIndexesZero(host);
    }
    case IndexRule::FirstFillOnly:
        return false;
    case IndexRule::AccessCodes:
        host.lblIndex1().setCaption(QStringLiteral("0"));
        host.lblIndex2().setCaption(QString::number(accessCodeOf(vb::Trim(host.cboGroup().Text()))));
        return true;
    case IndexRule::Selectors:
        host.lblIndex1().setCaption(indexText(host.cboTenant()));
        host.lblIndex2().setCaption(indexText(host.cboGroup()));
        return !bothIndexesZero(host);
    }
    return false;
}

// MMC 806: the card list, then each card's heading and port list.
void printCardList(OffscreenSheet& host)
{
    host.SetPrintOption(kPrintOptionCardPorts);
    host.PrintGrid(kPrintCardList);
    grid::GridModel& cards = host.grdForm();
    for (int row = cards.FixedRows(); row < cards.Rows(); ++row) {
        if (cards.RowHeight(row) == 0 || !FillCardPortList(row, cards.FixedCols()))
            continue;
        host.PrintLine(QStringLiteral(" (") + host.lblGroup().Caption() + QLatin1Char(' ') + host.cboGroup().Text()
                       + QLatin1Char('-') + cards.TextMatrix(cards.FixedRows() - 1, cards.FixedCols() - 1)
                       + QLatin1Char(' ') + QString::number(row) + QStringLiteral(": ")
                       + cards.TextMatrix(row, cards.FixedCols()) + QLatin1Char(')'));
        host.PrintGrid(kPrintPorts);
    }
}

// The name of the device on a port of a slot; empty for none, for a port beyond the slot
// table and for a device without a definition.
QString deviceName(db::Recordset& devices, int slot, int portIndex)
{
    if (portIndex >= kSlotPortCapacity)
        return {};
    const std::uint8_t device = gaSlots[std::size_t(slot)].PortDevice[std::size_t(portIndex)];
    if (device == kNoDevice)
        return {};
    devices.findFirst(QStringLiteral("device_id = ") + QString::number(device));
    return devices.noMatch() ? QString() : DeviceName(devices);
}

} // namespace

void OpenFilePrint(db::Database& work, db::Database& definitions, std::uint8_t language, const QString& path)
{
    gobjOffscreenSheet = std::make_unique<OffscreenSheet>();
    gobjSheetHost = gobjOffscreenSheet.get();
    gobjOffscreenSheet->InitPrint(work, definitions, language, path, nullptr, 0);
}

bool PrintMmcToFile(std::int16_t mmc, const QString& text)
{
    OffscreenSheet& host = sheet();
    host.PrintLine(QStringLiteral("\r\n[") + text + QLatin1Char(']'));
    host.ResetSheet();
    host.lblIndex1().setCaption(QStringLiteral("0"));
    host.lblIndex2().setCaption(QStringLiteral("0"));
    host.txtMmc().setText(QString::number(mmc));
    host.txtTemp().setText(text.left(3));
    DrawSheet(mmc, 0, 0);
    if (printedUnprintable(host))
        return false;
    if (host.NoData()) {
        host.PrintLine(noDataLine());
        return true;
    }
    PrintSheetOfEachGroup();
    return !host.SectionUnprinted();
}

void PrintSheetOfEachGroup()
{
    OffscreenSheet& host = sheet();
    const QString all = LoadTitleString(kTextAllEntries);
    const int lastTenant = lastIndex(host.cboTenant());
    for (int tenant = 0; tenant <= lastTenant; ++tenant) {
        host.cboTenant().setListIndex(tenant);
        if (host.cboTenant().Text() == all)
            continue;
        host.lblIndex1().setCaption(indexText(host.cboTenant()));
        host.lblIndex2().setCaption(indexText(host.cboGroup()));
        if (numericValue(host.txtMmc().Text()) == kSpeedDialSheet) {
            PrintSheetOfIndex();
            continue;
        }
        const int lastGroup = lastIndex(host.cboGroup());
        for (int group = 0; group <= lastGroup; ++group) {
            host.cboGroup().setListIndex(group);
            if (host.cboGroup().Text() != all)
                PrintSheetOfIndex();
        }
    }
}

void PrintSheetOfIndex()
{
    OffscreenSheet& host = sheet();
    if (applyIndexRule(host))
        FillSheet(shortValue(host.txtMmc().Text()), shortValue(host.lblIndex1().Caption()),
                  shortValue(host.lblIndex2().Caption()));
    if (printedUnprintable(host))
        return;
    if (numericValue(host.txtMmc().Text()) == kCardSheet)
        printCardList(host);
    else
        host.PrintGrid(kPrintSheet);
    if (host.NoData()) {
        host.setNoData(false);
        host.PrintLine(noDataLine());
    }
}

bool FillCardPortList(std::int32_t row, std::int32_t col)
{
    OffscreenSheet& host = sheet();
    grid::GridModel& ports = host.grdToll();
    const std::uint8_t cabinet = vb::CByte(numericValue(host.lblIndex2().Caption()));
    const std::int32_t slot = row - 1;
    const QString card = vb::Trim(host.grdForm().TextMatrix(row, col));
    // Only the slots of the slot table have port lists.
    if (card.isEmpty() || card == LoadTitleString(kTextNoCard) || slot < 0 || slot >= kSlotCount) {
        ports.setRows(ports.FixedRows());
        return false;
    }
    gsSql = QStringLiteral("SELECT * FROM card_define WHERE name = ") + db::quote(card);
    const auto cards = gdbSheetInfo->openRecordset(gsSql);
    gsSql = QStringLiteral("SELECT * FROM port_info WHERE cabinet = %1 and slot = %2").arg(int(cabinet)).arg(slot);
    const auto slotRanges = gdbSheetInfo->openRecordset(gsSql);
    gsSql = QStringLiteral("SELECT * FROM device_define");
    const auto devices = gdbSheetInfo->openRecordset(gsSql);
    if (cards->eof()) {   // a card the definitions do not know has no ports to list
        ports.setRows(ports.FixedRows());
        return false;
    }
    ports.setRows(int(cards->field(kCardPortsField).longOr(0)) + 1);
    if (slotRanges->eof())
        return false;
    const int firstPort = int(slotRanges->field(kSlotFirstPortField).longOr(0));
    for (int i = 1; i < ports.Rows(); ++i) {
        ports.setTextMatrix(i, 0, QString::number(firstPort + i - 1));
        ports.setTextMatrix(i, 1, QString::number(i));
        ports.setTextMatrix(i, 2, deviceName(*devices, slot, i - 1));
    }
    return true;
}

void CloseFilePrint(bool complete)
{
    // The host is released and the sheet windows get it back also when the file fails.
    struct Release {
        ~Release()
        {
            gobjOffscreenSheet.reset();
            gobjSheetHost = dynamic_cast<SheetHost*>(Windows().activeForm());
        }
    } release;
    if (gobjOffscreenSheet && complete)
        gobjOffscreenSheet->EndPrint();
}
