// The first open of a sheet beside its later ones, counted rather than timed: the program
// started in this process (offscreen, unless QT_QPA_PLATFORM names another platform: xcb on a
// display counts the X work too), the 640-port configuration file opened and its read-ahead
// left to end, then each named sheet opened from the tree and closed, every sheet once and then
// again. For each open it prints the minor page faults and the CPU time; run under
// callgrind (`valgrind --tool=callgrind --collect-atstart=no bench_first_open ...`) each open is
// collected alone and dumped as "first/<mmc>" or "later/<mmc>", whose instruction counts a busy
// machine does not change (bench/first_open.sh runs it and prints the ratios).
//   bench_first_open [--idle-ms=n] [--quiet-ms=n] [--settle-ms=n] [--pairs] [--all] [--slots-completed] [--bare]
//                    [--file-open=clean|touched|rewritten] mmc...
// --idle-ms: the least wait after the start and after File / Open (default 2000), which goes on
// until the read-ahead has called nothing for --quiet-ms (default 500; under callgrind more);
// --settle-ms: the wait once the sheet's node is chosen, before Return (default 100; under
// callgrind more);
// --all: every sheet of the tree that has a layout (but 990 and the IP station sheets);
// --pairs: each sheet opened twice in a row instead of every sheet once, then every sheet again;
// --slots-completed: the file's slot and port tables as any file holds them after its first
// open of 806 (the first open of 806 otherwise completes them, a write once in the file's life).
// --bare: after each later open, the bare Qt table window of the same cells (bare_table.h), from
// its making to its first drawing, collected alone as "bare/<mmc>".
// --file-open: File / Open of a copy of the file, which the program opened and left before, from
// the file's answer to the tree's drawing, collected alone as "fileopen/<change>": the copy as
// left (clean), its time stamp changed since (touched), or a record written again by another
// handle (rewritten), as bench_display's FileOpen rows have it; with its CPU and wall time.

#include "bare_table.h"
#include "full_configuration.h"
#include "sheet_records.h"
#include "shell_session.h"
#include "bare_table.h"

#include "fixture_file.h"
#include "grid/grid_view.h"
#include "sheetdef/cards.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"
#include "sheetwin/file_read_ahead.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheetwin_globals.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <valgrind/callgrind.h>

#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

QTreeWidgetItem* nodeOfMmc(QTreeWidget& tree, std::int16_t mmc)
{
    for (QTreeWidgetItemIterator node(&tree); *node; ++node) {
        const QString key = (*node)->data(0, kNodeKeyRole).toString();
        if ((*node)->childCount() == 0 && key.size() >= 3) {
            const std::size_t entry = key.mid(2).toULongLong();
            if (entry < gaMenuItems.size() && gaMenuItems[entry].MmcNo == mmc)
                return *node;
        }
    }
    return nullptr;
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// As startProgram, without its time limit on the start window's drawing, which valgrind exceeds
// (the start window's own timer may then press OK first).
derEdevud& startUnhurried(PaintWatch& paints)
{
    if (!Main())
        throw std::runtime_error("the program did not start");
    const QPointer<frmStart> start = StartWindow();
    while (start && !MainWindow() && !paints.hasPainted(start))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (start && !MainWindow())
        start->cmdButtons_Click(0);
    derEdevud* window = MainWindow();
    if (!window)
        throw std::runtime_error("the main window did not open");
    return *window;
}

// Return on the sheet's node to the grid's first drawing, collected alone; then the sheet closed,
// its cells kept in `cells` when given.
void openAndClose(QTreeWidget& tree, PaintWatch& paints, std::int16_t mmc, const char* which, int settleMs,
                  TableCells* cells = nullptr)
{
    QTreeWidgetItem* node = nodeOfMmc(tree, mmc);
    if (!node) {
        std::printf("%s/%d no node in the tree\n", which, mmc);
        return;
    }
    tree.setFocus();
    tree.setCurrentItem(nullptr);
    paints.forget();
    tree.setCurrentItem(node);
    // the tree laid out and drawn with the node chosen, as the technician sees it, before Return
    if (!paints.waitForPaint(tree.viewport()))
        std::printf("%s/%d the tree did not draw its chosen node\n", which, mmc);
    idleUntilQuiet(settleMs, 0);
    paints.forget();
    const long faults = minorFaults();
    const double cpu = cpuMs();
    CALLGRIND_TOGGLE_COLLECT;
    QApplication::postEvent(&tree, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    frmChild* sheet = nullptr;
    while (!sheet || !paints.hasPainted(sheet->grdFormView()->viewport())) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        sheet = gnOpenSheets > 0 ? ActiveSheetWindow() : nullptr;
    }
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT((std::string(which) + "/" + std::to_string(mmc)).c_str());
    std::printf("%s/%d faults %ld cpu_ms %.2f\n", which, mmc, minorFaults() - faults, cpuMs() - cpu);
    std::fflush(stdout);
    if (cells)
        *cells = cellsOf(*sheet->grdFormView(), sheet->parentWidget()->size());
    gbSheetModified = 0;
    closeSheetWindow(*sheet->parentWidget());
}

// The bare table window of the sheet's cells, from its making to its first drawing, collected
// alone. Its main window is made once, before.
void bareWindow(BareTableWindow& bare, PaintWatch& paints, std::int16_t mmc, const TableCells& cells, int settleMs)
{
    bare.mainWindow().raise();
    bare.fit(cells);
    idleUntilQuiet(settleMs, 0);
    paints.forget();
    const long faults = minorFaults();
    const double cpu = cpuMs();
    CALLGRIND_TOGGLE_COLLECT;
    QWidget* viewport = bare.show(cells);
    while (!paints.hasPainted(viewport))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(("bare/" + std::to_string(mmc)).c_str());
    std::printf("bare/%d faults %ld cpu_ms %.2f\n", mmc, minorFaults() - faults, cpuMs() - cpu);
    std::fflush(stdout);
    bare.close();
    bare.mainWindow().lower();
    QApplication::processEvents();
}

// File / Open of `copy`, which the program opened and left, changed outside as `change` names,
// collected alone from the file's answer to the tree's drawing; `path` is open after.
void fileOpenCollected(derEdevud& window, PaintWatch& paints, const QString& path, const QString& copy,
                       const std::string& change, int idleMs, int quietMs)
{
    QFile::remove(copy);
    QFile::copy(path, copy);
    openFile(window, copy);
    idleUntilQuiet(idleMs, quietMs);
    openFile(window, path);
    idleUntilQuiet(idleMs, quietMs);
    if (change == "touched") {
        QFile file(copy);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    } else if (change == "rewritten") {
        db::Database::open(copy)->execute(
            QStringLiteral("UPDATE [724] SET rowid = rowid WHERE rowid = (SELECT min(rowid) FROM [724])"));
    }
    idleUntilQuiet(idleMs, 0);
    QWidget* tree = window.tvTreeView->viewport();
    paints.forget();
    const long faults = minorFaults();
    const double cpu = cpuMs();
    QElapsedTimer wall;
    wall.start();
    CALLGRIND_TOGGLE_COLLECT;
    openFile(window, copy);
    while (!paints.hasPainted(tree))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(("fileopen/" + change).c_str());
    std::printf("fileopen/%s faults %ld cpu_ms %.2f wall_ms %.2f\n", change.c_str(), minorFaults() - faults, cpuMs() - cpu,
                double(wall.nsecsElapsed()) / 1e6);
    std::fflush(stdout);
    openFile(window, path);
    idleUntilQuiet(idleMs, quietMs);
}

// The sheets of the tree's entries that have a layout, but the dump window and the IP station
// sheets, which need lines of their own (as bench_display opens them).
std::vector<std::int16_t> sheetsOfTheTree(QTreeWidget& tree)
{
    std::vector<std::int16_t> sheets;
    const auto layouts = gdbSheetInfo->openRecordset("SELECT * FROM sheet_draw");
    for (const TMenuItem& item : gaMenuItems) {
        const std::int16_t mmc = item.MmcNo;
        if (mmc == 990 || std::count(std::begin(sheet_records::kIpStationSheets), std::end(sheet_records::kIpStationSheets), mmc)
            || std::count(sheets.begin(), sheets.end(), mmc) || !nodeOfMmc(tree, mmc)
            || !FindFirstApplicable(*layouts, "mmc_no = " + QString::number(mmc)))
            continue;
        sheets.push_back(mmc);
    }
    return sheets;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int idleMs = 2000;
    int quietMs = 500;
    int settleMs = 100;
    bool pairs = false;
    bool all = false;
    bool completeSlots = false;
    bool withBare = false;
    std::vector<std::string> fileOpens;
    std::vector<std::int16_t> sheets;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--idle-ms=", 10) == 0)
            idleMs = std::atoi(argv[i] + 10);
        else if (std::strncmp(argv[i], "--quiet-ms=", 11) == 0)
            quietMs = std::atoi(argv[i] + 11);
        else if (std::strncmp(argv[i], "--settle-ms=", 12) == 0)
            settleMs = std::atoi(argv[i] + 12);
        else if (std::strcmp(argv[i], "--pairs") == 0)
            pairs = true;
        else if (std::strcmp(argv[i], "--all") == 0)
            all = true;
        else if (std::strcmp(argv[i], "--slots-completed") == 0)
            completeSlots = true;
        else if (std::strcmp(argv[i], "--bare") == 0)
            withBare = true;
        else if (std::strncmp(argv[i], "--file-open=", 12) == 0)
            fileOpens.emplace_back(argv[i] + 12);
        else
            sheets.push_back(std::int16_t(std::atoi(argv[i])));
    }
    {
        ProgramFolder folder;
        PaintWatch paints;
        derEdevud& window = startUnhurried(paints);
        const QString path = folder.userFile("full.dpl");
        MakeFixtureFile(path, kFixturePasscode);
        full_configuration::write(*db::Database::open(path));
        sheet_records::addAll(*db::Database::open(path));
        idleUntilQuiet(idleMs, quietMs);   // the main window's preload
        openFile(window, path);
        idleUntilQuiet(idleMs, quietMs);   // File / Open's read-ahead
        for (const std::string& change : fileOpens)
            fileOpenCollected(window, paints, path, folder.userFile("full-copy.dpl"), change, idleMs, quietMs);
        if (completeSlots) {
            // the completion the first open of 806 made in an earlier session, then the
            // read-ahead of the file as a File / Open of it now finds it
            PrepareSlotCardTable();
            PrepareConfigurationTables();
            idleUntilQuiet(idleMs, quietMs);
        }
        QTreeWidget& tree = *window.tvTreeView;
        if (all)
            sheets = sheetsOfTheTree(tree);
        dialogs::Script user;
        for (int box = 0; box < 100; ++box)
            user.answer(dialogs::OK);
        std::unique_ptr<BareTableWindow> bare;
        if (withBare) {
            bare = std::make_unique<BareTableWindow>();
            bare->mainWindow().lower();
            bare->show({QSize(400, 300), {80}, {20}, {QStringLiteral("0")}});   // Qt's first table made before any count
            idleUntilQuiet(settleMs, 0);
            bare->close();
        }
        const auto later = [&](std::int16_t mmc) {
            TableCells cells;
            openAndClose(tree, paints, mmc, "later", settleMs, &cells);
            if (bare)
                bareWindow(*bare, paints, mmc, cells, settleMs);
        };
        if (pairs) {
            for (const std::int16_t mmc : sheets) {
                openAndClose(tree, paints, mmc, "first", settleMs);
                later(mmc);
            }
        } else {
            for (const std::int16_t mmc : sheets)
                openAndClose(tree, paints, mmc, "first", settleMs);
            for (const std::int16_t mmc : sheets)
                later(mmc);
        }
        for (const dialogs::Prompt& prompt : user.prompts())
            std::printf("told: %s\n", qPrintable(prompt.text));
        endProgram();
    }
    return 0;
}
