// Opening each sheet of MMC 100-429, 4251, 500-515, 610-616, 701-705, 707-719, 740-749, 759, 760-765, 7511, 823,
// 824, 841, 850-860 and 8411 that the tree lists and that has a layout, on a configuration file
// with the full 640-port configuration, opened through File / Open:
//   LayoutAndFill/<mmc>  the layout and fill on a headless host, as printing to a file does;
//   RawRead/<mmc>        every field of every record of the sheet's table straight through
//                        SQLite, one prepared statement: the floor under any fill;
//   WindowOpen/<mmc>     the sheet window, opened as from the tree, until its grid has painted.
// Besides, LayoutAndFill of the trunk overview (409) in its other five views, of the dial number
// plan (724) page by page, of the card sheets 727, 736, 737 and 806, with a 16-port card and ten
// card versions added to the file, of the MMC access levels (802) and of the three pages of the
// dial code sheet (709, 7091, 7092) as its page selector fills them, and the three further pages
// of the code and PIN sheet (716), the last a PIN for every port; and of the key sheets: a
// station of 24 keys and one of 48 (722), a keyset of 24 (723), every key naming a station. The
// alarm groups (853) hold a record of every port of the plan in their first, station group; the
// card port numbers (748) list the ports of three cards added to the file and 232-239. The IP
// station sheets (840, 842, 846, 849) are measured with the plan's single-line stations made IP
// stations, each with its records.
// Targets: the layout and fill under 20 ms and under ten times the raw read; the window under
// 50 ms. Each reports the rows of its grid or table.

#include "bench_support.h"
#include "full_configuration.h"
#include "shell_session.h"

#include "sheetdef/menu_items.h"
#include "fixture_file.h"
#include "sheetdef/lookups.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/sheetdef_globals.h"
#include "sheetdef/station_rows.h"
#include "grid/grid_view.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/open_sheet.h"
#include "sheetwin/sheetwin_globals.h"

#include <QMdiSubWindow>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <vector>

namespace {

struct MmcSpan {
    int first;
    int last;
};
const MmcSpan kBenchedSpans[] = {{100, 437}, {4251, 4251}, {500, 515}, {600, 616}, {707, 719}, {740, 749},
                                 {759, 759}, {760, 765}, {823, 824}, {841, 841}, {845, 845}, {850, 860},
                                 {7511, 7511}, {8411, 8411}, {890, 890},
                                 {701, 705}, {725, 726}, {728, 735}};

bool isBenched(int mmc)
{
    return std::any_of(std::begin(kBenchedSpans), std::end(kBenchedSpans),
                       [mmc](const MmcSpan& span) { return mmc >= span.first && mmc <= span.last; });
}

// The program with the configuration file open, for the whole run.
struct OpenConfiguration {
    OpenConfiguration()
        : window(startProgram(paints))
    {
        MakeFixtureFile(path, kFixturePasscode);
        full_configuration::write(*db::Database::open(path));
        openFile(window, path);
    }

    ProgramFolder folder;
    PaintWatch paints;
    derEdevud& window;
    const QString path = folder.userFile("full.dpl");
};

OpenConfiguration* configuration = nullptr;

bool hasLayout(std::int16_t mmc)
{
    auto layouts = gdbSheetInfo->openRecordset("SELECT * FROM sheet_draw");
    return FindFirstApplicable(*layouts, "mmc_no = " + QString::number(mmc));
}

// The tree's first entry of every MMC of the range that has a layout.
std::vector<TMenuItem> sheetsOfTheTree()
{
    std::vector<TMenuItem> sheets;
    for (const TMenuItem& item : gaMenuItems) {
        const bool inRange = isBenched(item.MmcNo);
        const bool listed = std::any_of(sheets.begin(), sheets.end(),
                                        [&](const TMenuItem& s) { return s.MmcNo == item.MmcNo; });
        if (inRange && !listed && hasLayout(item.MmcNo))
            sheets.push_back(item);
    }
    std::sort(sheets.begin(), sheets.end(), [](const TMenuItem& a, const TMenuItem& b) { return a.MmcNo < b.MmcNo; });
    return sheets;
}

void LayoutAndFill(benchmark::State& state, TMenuItem item)
{
    state.counters["rows"] = drawSheetEachIteration(state, item.MmcNo);
}

// Reads a column as its storage type gives it, as any reader of the value must.
std::size_t readColumn(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return std::size_t(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return std::size_t(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: return std::size_t(sqlite3_column_bytes(statement, column)) + *sqlite3_column_text(statement, column);
    case SQLITE_BLOB: return std::size_t(sqlite3_column_bytes(statement, column));
    default: return 0;
    }
}

struct SqliteHandle {
    explicit SqliteHandle(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the configuration file");
    }
    ~SqliteHandle() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

void RawRead(benchmark::State& state, TMenuItem item)
{
    SqliteHandle file(configuration->path);
    const QByteArray sql = "SELECT * FROM \"" + QByteArray::number(item.MmcNo) + "\"";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(file.db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(file.db));
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        std::size_t sum = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                sum += readColumn(statement, column);
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(statement);
    state.counters["rows"] = rows;
}

void closeSheet(frmChild& sheet)
{
    gbSheetModified = 0;
    sheet.parentWidget()->close();
    QApplication::processEvents();
}

// The tree's open of the item, until the grid of the new window has painted.
void WindowOpen(benchmark::State& state, TMenuItem item)
{
    dialogs::Script noPrompts;   // a message would mean the sheet failed: it throws
    PaintWatch& paints = configuration->paints;
    int rows = 0;
    for (auto _ : state) {
        paints.forget();
        const auto start = std::chrono::steady_clock::now();
        gsSelectedItem = QString::number(item.Index);
        OpenMmcSheet();
        frmChild* sheet = ActiveSheetWindow();
        if (!sheet || !paints.waitForPaint(sheet->grdFormView()->viewport())) {
            state.SkipWithError("the sheet window did not show");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        rows = sheet->grdForm().Rows();
        closeSheet(*sheet);
    }
    state.counters["rows"] = rows;
}

// ---- the dial number plan page by page, and the card sheets 727, 736 and 737 ----------------

// A 16SLI card in slot 9 (ports 96-111) and the versions of ten cards.
void addCardSheetRecords(db::Database& work)
{
    work.beginTrans();
    auto cards = work.openRecordset("SELECT * FROM 806");
    cards->addNew();
    cards->setField("cabinet_no", 0);
    cards->setField("slot_no", 8);
    cards->setField("card_id", 19);
    cards->update();
    auto ports = work.openRecordset("SELECT * FROM 8061");
    auto versions = work.openRecordset("SELECT * FROM 727");
    for (int position = 0; position < 16; ++position) {
        ports->addNew();
        ports->setField("port_no", 96 + position);
        ports->setField("device_id", 15);
        ports->setField("cabinet", 0);
        ports->setField("slot", 8);
        ports->setField("port", position);
        ports->update();
        if (position < 10) {
            versions->addNew();
            versions->setField("index", position + 2);
            versions->setField("card_id", 19);
            versions->setField("year", 24);
            versions->setField("major", 1);
            versions->setField("minor", position);
            versions->update();
        }
    }
    work.commitTrans();
}

// The cards whose ports MMC 748 numbers: the main board in slot 0 (its port records come with
// the fixture file), a 16DLI card in slot 3 (ports 32-47) and a 16MIX card in slot 9 (ports
// 112-127), each port with the device the plan gives it.
void addNumberedCardRecords(db::Database& work)
{
    const struct {
        int slot;
        int card;
        int firstPort;
        int ports;
    } numbered[] = {{0, 0, 0, 0}, {3, 28, 32, 16}, {9, 29, 112, 16}};
    work.beginTrans();
    auto cards = work.openRecordset("SELECT * FROM 806");
    auto ports = work.openRecordset("SELECT * FROM 8061");
    for (const auto& card : numbered) {
        cards->addNew();
        cards->setField("cabinet_no", 0);
        cards->setField("slot_no", card.slot);
        cards->setField("card_id", card.card);
        cards->update();
        for (int position = 0; position < card.ports; ++position) {
            const int port = card.firstPort + position;
            ports->addNew();
            ports->setField("port_no", port);
            ports->setField("device_id", full_configuration::deviceOf(port));
            ports->setField("cabinet", 0);
            ports->setField("slot", card.slot);
            ports->setField("port", position);
            ports->update();
        }
    }
    work.commitTrans();
}

// One alarm record of the first station group for every port of the plan.
void addAlarmGroupRecords(db::Database& work)
{
    work.beginTrans();
    auto plan = work.openRecordset("SELECT * FROM 724 ORDER BY port_no");
    auto alarms = work.openRecordset("SELECT * FROM 853");
    for (; !plan->eof(); plan->moveNext()) {
        alarms->addNew();
        alarms->setField("port_no", plan->field("port_no"));
        alarms->setField("type", 0);
        alarms->setField("state", int(plan->field("port_no").toLong() % 2));
        alarms->update();
    }
    work.commitTrans();
}

// ---- the IP station sheets 840, 842, 846, 849 and 867 ------------------------------------------

constexpr int kSingleLine = 15;
constexpr int kIpStation = 65;
constexpr std::int16_t kIpStationSheets[] = {840, 842, 846, 849, 867};

// A record of table 842, 846, 849 and 867 for the port: an address, texts, codes and dial digits.
void addStationIpRecords(db::Database& work, int port)
{
    const QString number = QString::number(port);
    work.execute("INSERT INTO 842 (port_no, ip_mode, ip2, ip3, ip4, ip5, text6, text7, text8, code9, code10, code11) "
                 "VALUES (" + number + ", 0, 10, 0, 1, 7, 'u" + number + "', 'a" + number + "', 'IP " + number +
                 "', 1, 2, 1)");
    work.execute("INSERT INTO 846 (port_no, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15, b16, "
                 "text17, c20, c21, c22, c23, c24, digits) VALUES (" + number +
                 ", 1, 1, 2, 3, 0, 6, 10, 0, 2, 9, 0, 26, 171, 255, 9, 16, 'W" + number + "', 0, 0, 1, 2, 1, 4660)");
    work.execute("INSERT INTO 849 (port_no, code, switch) VALUES (" + number + ", 1, 1)");
    work.execute(QStringLiteral("INSERT INTO 867 (port_no, terminal, ip2, ip3, ip4, ip5, mac6, mac11, user_id, "
                                "auth_code, codec) VALUES (%1, 1, 10, 0, %2, %3, 0, %3, 'ip%1', '1234', 2)")
                     .arg(port)
                     .arg(port / 256)
                     .arg(port % 256));
}

// A record of tables 840, 842, 846, 849 and 867 for every single-line port, and the IP phone
// options of 841 and 8411.
void addIpStationRecords(db::Database& work)
{
    work.beginTrans();
    auto plan = work.openRecordset("SELECT * FROM 724 WHERE device = " + QString::number(kSingleLine));
    auto stations = work.openRecordset("SELECT * FROM 840");
    for (; !plan->eof(); plan->moveNext()) {
        const int port = int(plan->field("port_no").toLong());
        stations->addNew();
        stations->setField("port_no", port);
        for (const auto& [field, value] : {std::pair{"b1", 10}, {"b2", 0}, {"b3", port / 256}, {"b4", port % 256},
                                           {"c14", 1}, {"c18", 129}, {"c23", 1}, {"c24", 0x23}})
            stations->setField(field, value);
        stations->setField("name", "IP " + QString::number(port));
        stations->update();
        addStationIpRecords(work, port);
    }
    work.execute("INSERT INTO 841 (w0, b10, b11, b12, b13) VALUES (261, 10, 0, 0, 1)");
    work.execute("INSERT INTO 8411 (w0, z98, z99) VALUES (261, 12, 4)");
    work.commitTrans();
}

// The single-line stations made IP stations while the sheet is benched.
void IpStations(benchmark::State& state, std::int16_t mmc)
{
    gdbWork->execute(QStringLiteral("UPDATE 724 SET device = %1 WHERE device = %2").arg(kIpStation).arg(kSingleLine));
    state.counters["rows"] = drawSheetEachIteration(state, mmc);
    gdbWork->execute(QStringLiteral("UPDATE 724 SET device = %1 WHERE device = %2").arg(kSingleLine).arg(kIpStation));
}

constexpr std::int16_t kPlanSheet = 724;
constexpr int kPlanPages = 12;

void PlanPage(benchmark::State& state, int page)
{
    dialogs::Script noPrompts;
    HeadlessHost host(SheetHostKind::PrintToFile);
    gobjSheetHost = &host;
    DrawSheet(kPlanSheet, 0, 0);
    for (auto _ : state)
        FillSheet(kPlanSheet, 0, std::int16_t(page));
    gobjSheetHost = nullptr;
    state.counters["rows"] = host.grdForm().Rows();
}

// The trunk overview in each of its views but the first, which the tree's entry shows.
constexpr std::int16_t kTrunkOverview = 409;
constexpr int kOverviewViews = 6;

void OverviewView(benchmark::State& state, int view)
{
    dialogs::Script noPrompts;
    HeadlessHost host(SheetHostKind::PrintToFile);
    gobjSheetHost = &host;
    for (auto _ : state)
        DrawSheet(kTrunkOverview, 0, std::int16_t(view));
    gobjSheetHost = nullptr;
    state.counters["rows"] = host.grdForm().Rows();
}

void registerOverviewViews()
{
    for (int view = 1; view < kOverviewViews; ++view)
        benchmark::RegisterBenchmark(("LayoutAndFill/409/view" + std::to_string(view)).c_str(), OverviewView, view)
            ->Unit(benchmark::kMillisecond);
}

// The page selector of the dial code sheet switches the MMC number with the page.
constexpr std::int16_t kDialCodePages[] = {709, 7091, 7092};

void DialCodePage(benchmark::State& state, int page)
{
    dialogs::Script noPrompts;
    HeadlessHost host(SheetHostKind::PrintToFile);
    gobjSheetHost = &host;
    DrawSheet(kDialCodePages[0], 0, 0);
    for (auto _ : state)
        FillSheet(kDialCodePages[page], 0, std::int16_t(page));
    gobjSheetHost = nullptr;
    state.counters["rows"] = host.grdForm().Rows();
}

// The pages of the code and PIN sheet, each laid out by its fill; the last lists the stations.
constexpr std::int16_t kCodePinSheet = 716;
constexpr int kCodePinPages = 4;

void CodePinPage(benchmark::State& state, int page)
{
    dialogs::Script noPrompts;
    HeadlessHost host(SheetHostKind::PrintToFile);
    gobjSheetHost = &host;
    DrawSheet(kCodePinSheet, 0, 0);
    for (auto _ : state)
        FillSheet(kCodePinSheet, 0, std::int16_t(page));
    gobjSheetHost = nullptr;
    state.counters["rows"] = host.grdForm().Rows();
}

void registerCardSheets()
{
    for (int page = 1; page < kCodePinPages; ++page)
        benchmark::RegisterBenchmark(("LayoutAndFill/716/page" + std::to_string(page)).c_str(), CodePinPage, page)
            ->Unit(benchmark::kMillisecond);
    for (int page = 0; page < 3; ++page)
        benchmark::RegisterBenchmark(("LayoutAndFill/709/page" + std::to_string(page)).c_str(), DialCodePage, page)
            ->Unit(benchmark::kMillisecond);
    for (int page = 0; page < kPlanPages; ++page)
        benchmark::RegisterBenchmark(("LayoutAndFill/724/page" + std::to_string(page)).c_str(), PlanPage, page)
            ->Unit(benchmark::kMillisecond);
    std::set<int> registered;
    for (const TMenuItem& item : gaMenuItems) {
        const bool benched =
            item.MmcNo == 727 || item.MmcNo == 736 || item.MmcNo == 737 || item.MmcNo == 806 || item.MmcNo == 802;
        if (benched && registered.insert(item.MmcNo).second)
            benchmark::RegisterBenchmark(("LayoutAndFill/" + std::to_string(item.MmcNo)).c_str(), LayoutAndFill, item)
                ->Unit(benchmark::kMillisecond);
    }
}

// ---- the slot port values (803) and the IP port types (822) ----------------------------------

// Every slot of cabinet 0 holds a card and every port of the slots a device and a number on
// MMC 803; each IP port 144-175 has a type.
void addSlotSheetRecords(db::Database& work)
{
    work.beginTrans();
    auto cards = work.openRecordset("SELECT * FROM 806");
    auto ports = work.openRecordset("SELECT * FROM 8061");
    auto values = work.openRecordset("SELECT * FROM 803");
    for (int slot = 0; slot < kSlotCount; ++slot) {
        cards->findFirst("cabinet_no = 0 and slot_no = " + QString::number(slot));
        if (cards->noMatch()) {
            cards->addNew();
            cards->setField("cabinet_no", 0);
            cards->setField("slot_no", slot);
            cards->setField("card_id", slot == 0 ? 0 : 19);
            cards->update();
        }
        const int first = kSlotFirstPorts[std::size_t(slot)];
        const int end = slot + 1 < kSlotCount ? kSlotFirstPorts[std::size_t(slot) + 1] : gnLastSlotPort + 1;
        for (int port = first; port < end; ++port) {
            ports->findFirst("port_no = " + QString::number(port));
            if (ports->noMatch()) {
                ports->addNew();
                ports->setField("port_no", port);
                ports->setField("device_id", 15);
                ports->setField("cabinet", 0);
                ports->setField("slot", slot);
                ports->setField("port", port - first);
                ports->update();
            }
            values->addNew();
            values->setField("cabinet_no", 0);
            values->setField("slot_no", slot);
            values->setField("port_no", port - first);
            values->setField("value", port % 8);
            values->update();
        }
    }
    auto types = work.openRecordset("SELECT * FROM 822");
    for (int port = gnPortBase822; port < gnPortBase822 + 32; ++port) {
        types->addNew();
        types->setField("port_no", port);
        types->setField("type", port % 14);
        types->update();
    }
    work.commitTrans();
}

void registerSlotSheets()
{
    std::set<int> registered;
    for (const TMenuItem& item : gaMenuItems) {
        if ((item.MmcNo != 803 && item.MmcNo != 822) || !registered.insert(item.MmcNo).second)
            continue;
        const std::string mmc = std::to_string(item.MmcNo);
        benchmark::RegisterBenchmark(("LayoutAndFill/" + mmc).c_str(), LayoutAndFill, item)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("WindowOpen/" + mmc).c_str(), WindowOpen, item)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
}

// ---- the key sheets 722 and 723 ----------------------------------------------------------------

constexpr int kConsolePort = 0;   // made an IP console: 48 keys
constexpr int kKeysetPort = 2;    // a 24-key keyset
constexpr int kDssKey = 17;

// Every key of the two stations and of the first keyset template a station key.
void addKeySheetRecords(db::Database& work)
{
    work.beginTrans();
    auto console = work.openRecordset("SELECT * FROM 724 WHERE port_no = " + QString::number(kConsolePort));
    console->edit();
    console->setField("device", 55);
    console->update();
    auto stationKeys = work.openRecordset("SELECT * FROM 722");
    for (const auto& [port, keys] : {std::pair{kConsolePort, 48}, std::pair{kKeysetPort, 24}}) {
        for (int key = 0; key < keys; ++key) {
            stationKeys->addNew();
            stationKeys->setField("port_no", port);
            stationKeys->setField("key_no", key);
            stationKeys->setField("kind", kDssKey);
            stationKeys->setField("value", full_configuration::nextPort(port, key + 1));
            stationKeys->update();
        }
    }
    auto keysetKeys = work.openRecordset("SELECT * FROM 723");
    for (int key = 0; key < 24; ++key) {
        keysetKeys->addNew();
        keysetKeys->setField("keyset", 0);
        keysetKeys->setField("key_no", key);
        keysetKeys->setField("kind", kDssKey);
        keysetKeys->setField("value", key);
        keysetKeys->update();
    }
    work.commitTrans();
}

// The page of the station on the port, or of keyset 0.
std::int16_t keyPageOf(std::int16_t mmc, int port)
{
    if (mmc == 723)
        return 0;
    for (std::size_t page = 0; page < gaKeyStations.size(); ++page) {
        if (gaKeyStations[page].PortNo == port)
            return std::int16_t(page);
    }
    throw std::runtime_error("the station has no page");
}

void KeyPage(benchmark::State& state, std::int16_t mmc, int port)
{
    dialogs::Script noPrompts;
    HeadlessHost host(SheetHostKind::PrintToFile);
    gobjSheetHost = &host;
    DrawSheet(mmc, 0, 0);
    const std::int16_t page = keyPageOf(mmc, port);
    for (auto _ : state) {
        DrawSheet(mmc, 0, 0);
        FillSheet(mmc, 0, page);
    }
    gobjSheetHost = nullptr;
    state.counters["rows"] = host.grdForm().Rows();
}

void registerKeySheets()
{
    const struct {
        const char* name;
        std::int16_t mmc;
        int port;
    } pages[] = {{"LayoutAndFill/722/24keys", 722, kKeysetPort},
                 {"LayoutAndFill/722/48keys", 722, kConsolePort},
                 {"LayoutAndFill/723", 723, 0}};
    for (const auto& page : pages)
        benchmark::RegisterBenchmark(page.name, KeyPage, page.mmc, page.port)->Unit(benchmark::kMillisecond);
}

void registerSheets()
{
    for (const TMenuItem& item : sheetsOfTheTree()) {
        const std::string mmc = std::to_string(item.MmcNo);
        benchmark::RegisterBenchmark(("LayoutAndFill/" + mmc).c_str(), LayoutAndFill, item)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("RawRead/" + mmc).c_str(), RawRead, item)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("WindowOpen/" + mmc).c_str(), WindowOpen, item)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
}

// ---- the class-of-service features (701) page by page, and the lists of 702-705 ------------

// Every feature of every class set, 50 entry codes in 702 and 703, five presses of every key,
// and the system speed-dial list at its unset size of 200 entries, each going to a station.
void addCosAndSpeedDialRecords(db::Database& work)
{
    work.beginTrans();
    work.execute("DELETE * FROM 701");
    auto settings = work.openRecordset("SELECT * FROM 701");
    auto features = gdbSheetInfo->openRecordset("SELECT * FROM item_info WHERE mmc_no = 701");
    for (int cos = 0; cos < 30; ++cos) {
        for (features->moveFirst(); !features->eof(); features->moveNext()) {
            settings->addNew();
            settings->setField("tenant_no", 0);
            settings->setField("cos_no", cos);
            settings->setField("feat_no", features->field("id"));
            settings->setField("setting", cos % 2);
            settings->update();
        }
    }
    for (const char* table : {"702", "703"}) {
        work.execute(QStringLiteral("DELETE * FROM %1").arg(QLatin1String(table)));
        auto entries = work.openRecordset(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        for (int entry = 0; entry < 50; ++entry) {
            entries->addNew();
            entries->setField("entry_no", entry);
            entries->setField("code", QString::number(100 + entry));
            for (int field = 2; field < 10; ++field)
                entries->setField(field, (entry + field) % 2);
            entries->update();
        }
    }
    work.execute("DELETE * FROM 704");
    auto presses = work.openRecordset("SELECT * FROM 704");
    for (int press = 0; press < 5; ++press) {
        presses->addNew();
        presses->setField("char_no", press);
        for (int key = 1; key <= 12; ++key)
            presses->setField(key, (key * 3 + press) % 42);
        presses->update();
    }
    work.execute("DELETE * FROM 606 WHERE port_no = 9999");
    auto system = work.openRecordset("SELECT * FROM 606");
    system->addNew();
    system->setField("port_no", 9999);   // blocks unset: the list's 200 entries
    system->update();
    work.execute("DELETE * FROM 705");
    auto dials = work.openRecordset("SELECT * FROM 705");
    for (int entry = 0; entry < 200; ++entry) {
        dials->addNew();
        dials->setField("list_size", 200);
        dials->setField("spd_no", 500 + entry);
        dials->setField("port", full_configuration::nextPort(entry));
        dials->setField("digits", QString::number(9000000 + entry));
        dials->setField("name", QStringLiteral("Dial %1").arg(entry));
        dials->update();
    }
    work.commitTrans();
}

constexpr std::int16_t kCosFeatureSheet = 701;
constexpr int kCosFeaturePages = 5;

// A page of one class, or of all classes (index 30).
void CosFeaturePage(benchmark::State& state, int page, int cos)
{
    dialogs::Script noPrompts;
    HeadlessHost host(SheetHostKind::PrintToFile);
    gobjSheetHost = &host;
    DrawSheet(kCosFeatureSheet, 0, 0);
    for (auto _ : state)
        FillSheet(kCosFeatureSheet, std::int16_t(cos), std::int16_t(page));
    gobjSheetHost = nullptr;
    state.counters["rows"] = host.grdForm().Rows();
}

void registerCosFeaturePages()
{
    for (int page = 0; page < kCosFeaturePages; ++page) {
        for (const int cos : {1, 30})
            benchmark::RegisterBenchmark(
                ("LayoutAndFill/701/page" + std::to_string(page) + "/class" + std::to_string(cos)).c_str(),
                CosFeaturePage, page, cos)
                ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    OpenConfiguration opened;
    configuration = &opened;
    addAlarmGroupRecords(*gdbWork);
    addNumberedCardRecords(*gdbWork);
    addIpStationRecords(*gdbWork);
    registerSheets();
    for (const std::int16_t mmc : kIpStationSheets)
        benchmark::RegisterBenchmark(("LayoutAndFill/" + std::to_string(mmc)).c_str(), IpStations, mmc)
            ->Unit(benchmark::kMillisecond);
    registerOverviewViews();
    addCardSheetRecords(*gdbWork);
    registerCardSheets();
    addKeySheetRecords(*gdbWork);
    registerKeySheets();
    addSlotSheetRecords(*gdbWork);
    registerSlotSheets();
    addCosAndSpeedDialRecords(*gdbWork);
    registerCosFeaturePages();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    endProgram();
    return 0;
}
