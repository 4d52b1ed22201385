// Printing sheets to PDF: MMC 102, 110, 112, 125 and 300 on a configuration of 640 ports, and the
// full sheets of MMC 860 (every system option) and 997 (a log of 256 entries with their dumps):
// from the print window's copy of the sheet's grid, through its document and preview, to a
// finished PDF file. Target: under 1 s each. Reports the pages written.

#include "bench_support.h"
#include "full_configuration.h"

#include "grid/grid_model.h"
#include "print/frmPrint.h"
#include "printdoc/print_control.h"

#include <QApplication>

namespace {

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
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(mmc));
    int pages = 0;
    for (auto _ : state) {
        frmPrint window(sheet, host.grdForm(), host.grdToll());
        if (!window.vpPrint->writePdf(pdf)) {
            state.SkipWithError("the PDF file was not written");
            break;
        }
        pages = window.vpPrint->PageCount();
    }
    gobjSheetHost = nullptr;
    state.counters["rows"] = host.grdForm().Rows();
    state.counters["pages"] = pages;
}

BENCHMARK(GridCopyToPdf)->Arg(102)->Arg(110)->Arg(112)->Arg(125)->Arg(300)->Unit(benchmark::kMillisecond);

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
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    int pages = 0;
    for (auto _ : state) {
        frmPrint window(sheet, host.grdForm(), host.grdToll());
        if (!window.vpPrint->writePdf(pdf)) {
            state.SkipWithError("the PDF file was not written");
            break;
        }
        pages = window.vpPrint->PageCount();
    }
    gobjSheetHost = nullptr;
    state.counters["rows"] = host.grdForm().Rows();
    state.counters["pages"] = pages;
}

BENCHMARK(SheetToPdf)->Arg(860)->Arg(997)->Unit(benchmark::kMillisecond);
// MMC 502: the timers of every station of the 640 ports, each labelled by its column's heading texts.
BENCHMARK(SheetToPdf)->Arg(502)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
