// Printing MMC 102 on a configuration of 640 ports: from the print window's copy of the sheet's
// grid, through its document and preview, to a finished PDF file. Target: under 1 s. Reports
// the pages written.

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
    DrawSheet(102, 0, 0);
    PrintedSheet sheet;
    sheet.mmc = 102;
    sheet.caption = QStringLiteral("Station -> 102 : Call Forward");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("102.pdf");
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

BENCHMARK(GridCopyToPdf)->Unit(benchmark::kMillisecond);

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
