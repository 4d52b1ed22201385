#pragma once
// The table-driven sheet tests that both MMC ranges run on tables of their own: the round trip
// (fill -> cells -> edit -> save -> records), the save that keeps what its sheet does not show
// and the save that fails half-way. Each test program
// instantiates RoundTripTest, KeptRecordsTest and FailedSaveTest with its table, named by
// RoundTripName, KeptRecordsName and FailedSaveName.

#include "sheets_fixture.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct RoundTrip {
    const char* what;
    int mmc;
    int tenant;                                 // the tenant index the sheet is filled for
    std::optional<std::vector<PlanRow>> plan;   // the fixture plan when not given
    std::vector<StoredRecord> stored;
    std::vector<Texts> shown;                   // every data row after the fill
    std::vector<CellEdit> edits;
    QString query;                              // the records after the save
    std::vector<Texts> saved;
};

struct FailedSave {
    const char* what;
    int mmc;
    std::vector<StoredRecord> stored;
    std::vector<CellEdit> edits;   // the last one makes the save fail
    std::vector<QString> queries;  // what must not change
};

// A save beside records its sheet does not show: the other tenant's stations, entries beyond
// the shown rows, fields that no cell writes.
struct KeptRecords {
    const char* what;
    int mmc;
    int tenant;
    int group;
    std::vector<StoredRecord> stored;
    std::vector<CellEdit> edits;
    std::vector<QString> unseen;   // queries of what the sheet does not show
    QString edited;                // a query of what the edits changed, and its records
    std::vector<Texts> saved;
};

inline void PrintTo(const RoundTrip& c, std::ostream* out)
{
    *out << c.what;
}

inline void PrintTo(const FailedSave& c, std::ostream* out)
{
    *out << c.what;
}

inline void PrintTo(const KeptRecords& c, std::ostream* out)
{
    *out << c.what;
}

class RoundTripTest : public SheetsTest, public ::testing::WithParamInterface<RoundTrip> {};
class KeptRecordsTest : public SheetsTest, public ::testing::WithParamInterface<KeptRecords> {};
class FailedSaveTest : public SheetsTest, public ::testing::WithParamInterface<FailedSave> {};

// "Mmc202", or "Mmc202Tenant2" for a case of the second tenant.
std::string RoundTripName(const ::testing::TestParamInfo<RoundTrip>& info);
// "Mmc219".
std::string FailedSaveName(const ::testing::TestParamInfo<FailedSave>& info);
std::string KeptRecordsName(const ::testing::TestParamInfo<KeptRecords>& info);
