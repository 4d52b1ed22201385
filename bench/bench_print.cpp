// Printing sheets to PDF: MMC 102, 110, 112, 125 and 300 on a configuration of 640 ports, and the
// full sheets of MMC 502 (the timers of every station), 606 (a speed-dial block per station),
// 607 (the UCD groups), 860 (every system option) and 997 (a log of 256 entries with their dumps):
// from the print window's copy of the sheet's grid, through its document and preview, to a
// finished PDF file; and the dial number plan of MMC 724 with the rows of every port shown.
// Target: under 1 s each. Reports the pages written.

#include "bench_run.h"
#include "bench_support.h"
#include "full_configuration.h"

#include "grid/grid_model.h"
#include "print/frmPrint.h"
#include "printdoc/print_control.h"
#include "sheetdef/sheetdef_globals.h"

#include <QApplication>

#include <utility>

namespace {

// Prints `sheet` from its grid copies to a PDF file on every iteration; the pages of the last.
int printEachIterationToPdf(benchmark::State& state, const PrintedSheet& sheet, const grid::GridModel& form,
                            const grid::GridModel& toll)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    int pages = 0;
    for (auto _ : state) {
        frmPrint window(sheet, form, toll);
        if (!window.vpPrint->writePdf(pdf)) {
            state.SkipWithError("the PDF file was not written");
            break;
        }
        pages = window.vpPrint->PageCount();
    }
    return pages;
}

void GridCopyToPdf(benchmark::State& state)
{
    BuiltDatabases databases;
    full_configuration::write(*gdbWork);
    dialogs::Script noPrompts;   // a message would mean the sheet failed: it throws
    HeadlessHost host;
    gobjSheetHost = &host;
    std::int16_t mmc = std::int16_t(state.range(0));
    DrawSheet(mmc, 0, 0);
    PrintedSheet sheet;
    sheet.mmc = mmc;
    sheet.caption = QStringLiteral("Station -> %1").arg(mmc);
    const int pages = printEachIterationToPdf(state, sheet, host.grdForm(), host.grdToll());
    gobjSheetHost = nullptr;
    state.counters["rows"] = host.grdForm().Rows();
    state.counters["pages"] = pages;
}

TIMED_BENCHMARK(GridCopyToPdf)->Arg(102)->Arg(110)->Arg(112)->Arg(125)->Arg(300)->Unit(benchmark::kMillisecond);

// A full log: every entry index of group 0, each with a cause and a dump.
void writeFullLog(db::Database& work)
{
    work.execute("DELETE * FROM 997");
    auto log = work.openRecordset("SELECT * FROM 997");
    for (int index = 0; index < 256; ++index) {
        log->addNew();
        log->setField("item", 0);
        log->setField("index", index);
        log->setField("code", index % 40);
        for (int field = 12; field < log->fieldCount(); ++field)
            log->setField(field, (index + field) % 256);
        log->update();
    }
}

void SheetToPdf(benchmark::State& state)
{
    const auto mmc = std::int16_t(state.range(0));
    BuiltDatabases databases;
    full_configuration::write(*gdbWork);
    writeFullLog(*gdbWork);
    dialogs::Script noPrompts;
    HeadlessHost host;
    gobjSheetHost = &host;
    DrawSheet(mmc, 0, 0);
    PrintedSheet sheet;
    sheet.mmc = mmc;
    sheet.caption = QStringLiteral("MMC %1").arg(mmc);
    sheet.groupLabel = host.lblGroup().Caption();
    sheet.groupText = host.cboGroup().Text();
    const int pages = printEachIterationToPdf(state, sheet, host.grdForm(), host.grdToll());
    gobjSheetHost = nullptr;
    state.counters["rows"] = host.grdForm().Rows();
    state.counters["pages"] = pages;
}

TIMED_BENCHMARK(SheetToPdf)->Arg(502)->Arg(606)->Arg(607)->Arg(860)->Arg(997)->Unit(benchmark::kMillisecond);

// MMC 401 on a grid copy of 640 trunks, every port of the largest system: the key and value
// list at five trunks a line.
void TrunkListToPdf(benchmark::State& state)
{
    constexpr int kTrunks = 640;
    BuiltDatabases databases;   // the layout opens the sheet's heading texts
    dialogs::Script noPrompts;
    grid::GridModel grid;
    grid.setRows(kTrunks + 1);
    grid.setCols(3);
    grid.setFixedRows(1);
    grid.setFixedCols(2);
    const QString headings[] = {QStringLiteral("Port"), QStringLiteral("Trunk"), QStringLiteral("Ring Mode")};
    const int widths[] = {800, 1400, 2000};
    for (int col = 0; col < 3; ++col) {
        grid.setColWidth(col, widths[col]);
        grid.setTextMatrix(0, col, headings[col]);
    }
    const QString modes[] = {QStringLiteral("Normal"), QStringLiteral("Delayed"), QStringLiteral("Night Only")};
    for (int row = 1; row <= kTrunks; ++row) {
        grid.setRowHeight(row, 400);
        grid.setTextMatrix(row, 0, QString::number(row - 1));
        grid.setTextMatrix(row, 1, QString::number(7000 + row));
        grid.setTextMatrix(row, 2, modes[row % 3]);
    }
    PrintedSheet sheet;
    sheet.mmc = 401;
    sheet.caption = QStringLiteral("MMC 401");
    const int pages = printEachIterationToPdf(state, sheet, grid, grid);
    state.counters["rows"] = kTrunks;
    state.counters["pages"] = pages;
}

TIMED_BENCHMARK(TrunkListToPdf)->Unit(benchmark::kMillisecond);

// The dial number plan of every port of the configuration, every page's rows shown: one line
// per port, its fields by the kind of the page's port group.
void DialPlanToPdf(benchmark::State& state)
{
    constexpr std::int16_t kMmc = 724;
    BuiltDatabases databases;
    full_configuration::write(*gdbWork);
    dialogs::Script noPrompts;
    HeadlessHost host;
    gobjSheetHost = &host;
    DrawSheet(kMmc, 0, 0);
    grid::GridModel& grid = host.grdForm();
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        grid.setRowHeight(row, 350);
    PrintedSheet sheet;
    sheet.mmc = kMmc;
    sheet.caption = QStringLiteral("MMC 724");
    sheet.groupLabel = host.lblGroup().Caption();
    sheet.groupText = host.cboGroup().Text();
    const int pages = printEachIterationToPdf(state, sheet, grid, host.grdToll());
    gobjSheetHost = nullptr;
    state.counters["rows"] = grid.Rows() - grid.FixedRows();
    state.counters["pages"] = pages;
}

TIMED_BENCHMARK(DialPlanToPdf)->Unit(benchmark::kMillisecond);

// MMC 806 with a card in each of the ten slots of cabinet 0 and every port of each slot in
// table 8061 with a device: the slot lines and every slot's port lines.
void writeFullSlots(db::Database& work)
{
    // A card of each slot's port count, and the device of its ports.
    constexpr std::pair<int, int> kCards[kSlotCount] = {{0, 15},  {3, 32},  {45, 15}, {19, 15}, {28, 20},
                                                        {29, 15}, {4, 15},  {23, 20}, {19, 15}, {33, 30}};
    constexpr int kLastPort = 141;
    work.execute("DELETE * FROM 806");
    work.execute("DELETE * FROM 8061");
    auto slotRecords = work.openRecordset("SELECT * FROM 806");
    auto ports = work.openRecordset("SELECT * FROM 8061");
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const auto [card, device] = kCards[slot];
        slotRecords->addNew();
        slotRecords->setField("cabinet_no", 0);
        slotRecords->setField("slot_no", slot);
        slotRecords->setField("card_id", card);
        slotRecords->update();
        const int first = kSlotFirstPorts[std::size_t(slot)];
        const int end = slot + 1 < kSlotCount ? kSlotFirstPorts[std::size_t(slot) + 1] : kLastPort + 1;
        for (int port = first; port < end; ++port) {
            ports->addNew();
            ports->setField("port_no", port);
            ports->setField("device_id", device);
            ports->setField("cabinet", 0);
            ports->setField("slot", slot);
            ports->setField("port", port - first);
            ports->update();
        }
    }
}

void CardSlotsToPdf(benchmark::State& state)
{
    BuiltDatabases databases;
    writeFullSlots(*gdbWork);
    dialogs::Script noPrompts;
    HeadlessHost host;
    gobjSheetHost = &host;
    std::int16_t mmc = 806;
    DrawSheet(mmc, 0, 0);
    PrintedSheet sheet;
    sheet.mmc = mmc;
    sheet.caption = QStringLiteral("MMC 806");
    sheet.groupLabel = host.lblGroup().Caption();
    sheet.groupText = host.cboGroup().Text();
    sheet.groupIndex = host.cboGroup().ListIndex();
    const int pages = printEachIterationToPdf(state, sheet, host.grdForm(), host.grdToll());
    gobjSheetHost = nullptr;
    state.counters["rows"] = host.grdForm().Rows();
    state.counters["pages"] = pages;
}

TIMED_BENCHMARK(CardSlotsToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    initializeBenchmarks(&argc, argv);
    runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
