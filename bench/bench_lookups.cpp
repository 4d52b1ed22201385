// Text and station lookups in batches of 10,000, as a sheet fill makes them: the texts of
// captions and code lists, and the station numbers of a 640-port dial number plan.

#include "bench_support.h"

#include "sheetdef/lookups.h"

#include <stdexcept>
#include <vector>

namespace {

constexpr int kBatch = 10000;

// The databases of one benchmark run, opened once.
struct Databases : BuiltDatabases {
    Databases()
    {
        fillDialPlan(*gdbWork);
        auto texts = gdbSheetInfo->openRecordset("SELECT * FROM lang_table");
        for (; !texts->eof(); texts->moveNext())
            textIds.push_back(std::int16_t(texts->field(0).toLong()));
        if (textIds.empty())
            throw std::runtime_error("lang_table holds no texts");
    }

    std::vector<std::int16_t> textIds;
};

Databases& databases()
{
    static Databases open;
    return open;
}

void BM_LoadTitleString(benchmark::State& state)
{
    const std::vector<std::int16_t>& ids = databases().textIds;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(LoadTitleString(ids[i % ids.size()]));
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_LoadTitleString)->Unit(benchmark::kMillisecond);

void BM_StationNumberOfPort(benchmark::State& state)
{
    databases();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(GetStationNumberOfPort(std::int16_t((i * 37) % kPlanPorts), 0));
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_StationNumberOfPort)->Unit(benchmark::kMillisecond);

void BM_PortOfStationNumber(benchmark::State& state)
{
    databases();
    std::vector<QString> stations;
    for (int port = 0; port < kPlanPorts; ++port)
        stations.push_back(stationOf(port));
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(GetPortOfStationNumber(stations[(i * 37) % kPlanPorts], 0));
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PortOfStationNumber)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
