#include "sheetwin/file_read_ahead.h"

#include "core/wait.h"
#include "db/table_fingerprint.h"
#include "sheetdef/fill_dispatch.h"
#include "sheetdef/lookups.h"
#include "sheetdef/station_rows.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/window_controls.h"
#include "shellstate/shell_globals.h"

#include <QTimer>

#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr int kReadAheadAfterMs = 250;   // the tree has drawn
constexpr int kReadAheadRetryMs = 100;   // inside a routine's wait: the next pass comes later

int readAheadsRunning = 0;

// One pass's work, on the file the read-ahead began on.
using Task = std::function<void(db::Database& file)>;
using Tasks = std::vector<Task>;

template <typename Item>
Tasks oneTaskEach(const QList<Item>& items, void (*read)(db::Database&, const Item&))
{
    Tasks tasks;
    for (const Item& item : items)
        tasks.push_back([read, item](db::Database& file) { read(file, item); });
    return tasks;
}

bool keyedByPort(const db::Recordset& records)
{
    for (int field = 0; field < records.fieldCount(); ++field) {
        if (records.fieldName(field).compare(QLatin1String("port_no"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Each table read whole, its fingerprint taken and the map of its records by port made, as a
// sheet's fill, its save check and its lookups by port do.
Tasks wholeTables(db::Database& file)
{
    return oneTaskEach<QString>(file.tableNames(), [](db::Database& file, const QString& table) {
        const auto records = file.openRecordset(QStringLiteral("SELECT * FROM ") + table);
        db::FingerprintOf(file, table);
        if (keyedByPort(*records))
            records->findFirst(QStringLiteral("port_no = 0"));
    });
}

// The station sheets' lists as their selectors list them at tenant 0, where a sheet opens,
// with the port of the station a selector opens at.
Tasks stationLists(db::Database&)
{
    return oneTaskEach<QString>(StationListQueries(), [](db::Database&, const QString& list) {
        const QStringList numbers = StationNumbersOfList(list, 0);
        MeasureEntryTexts(SelectorFont(), numbers);
        DrawSelectorAhead(SelectorFont(), numbers);
        GetPortOfStationNumber(OpeningStation(numbers), 0);
    });
}

// The plan's lookups and the selections the sheets registered.
Tasks selections(db::Database&)
{
    return oneTaskEach<QString>(StationLookupQueries() + SheetReadAheadSelections(),
                                 [](db::Database& file, const QString& selection) { file.openRecordset(selection); });
}

// The feature sheets' and the device-type sheets' station lists, with the ports of the
// stations the feature sheets' selectors open at.
Tasks featureStations(db::Database&)
{
    return {[](db::Database&) {
        for (const QStringList& stations : FeatureStationLists(0))
            GetPortOfStationNumber(OpeningStation(stations), 0);
        ListLineTypeStations(0);
    }};
}

// A step lists its tasks as it begins: the steps before may change them.
using Step = Tasks (*)(db::Database& file);

const Step kSteps[] = {wholeTables, stationLists, selections, featureStations};

struct ReadAhead {
    std::weak_ptr<db::Database> file;
    std::size_t nextStep = 0;
    std::deque<Task> tasks;   // of the step under way
};

void endReadAhead()
{
    --readAheadsRunning;
}

// One task a pass.
void readAheadNext(const std::shared_ptr<ReadAhead>& left)
{
    const std::shared_ptr<db::Database> current = gdbWork;
    if (!current || current != left->file.lock())
        return endReadAhead();   // another file was made current since
    if (!atTopOfEventLoop()) {
        QTimer::singleShot(timing::scaled(kReadAheadRetryMs), qApp, [left] { readAheadNext(left); });
        return;
    }
    try {
        if (left->tasks.empty()) {
            if (left->nextStep == std::size(kSteps))
                return endReadAhead();
            for (Task& task : kSteps[left->nextStep++](*current))
                left->tasks.push_back(std::move(task));
        } else {
            const Task task = std::move(left->tasks.front());
            left->tasks.pop_front();
            task(*current);
        }
    } catch (const std::exception&) {
        // what cannot be read now is read, and reported, where a sheet needs it
    }
    QTimer::singleShot(0, qApp, [left] { readAheadNext(left); });
}

} // namespace

void PrepareConfigurationTables()
{
    if (!gdbWork)
        return;
    auto all = std::make_shared<ReadAhead>();
    all->file = gdbWork;
    ++readAheadsRunning;
    QTimer::singleShot(timing::scaled(kReadAheadAfterMs), qApp, [all] { readAheadNext(all); });
}

bool ReadingAhead()
{
    return readAheadsRunning > 0;
}
