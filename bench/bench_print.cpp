// Printing a sheet on a configuration of 640 ports: from the print window's copy of the sheet's
// grid, through its document and preview, to a finished PDF file. Target: under 1 s for each of
// MMC 102, 110, 112, 125 and 300. Reports the pages written.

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
