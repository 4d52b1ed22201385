#pragma once
// The round trip of a sheet edited through its editing rules, which the tables of MMC 707-713
// and 725-735 share: fill -> the first data rows -> edit -> save -> records -> fill again.
// Each test file instantiates EditedRoundTripTest with its table, named by EditedRoundTripName.

#include "../mmc500/edited_sheets.h"

#include <ostream>
#include <string>
#include <vector>

struct EditedRoundTrip {
    const char* what;
    int mmc;
    int tenant;
    int group;
    std::vector<StoredRecord> stored;
    std::vector<Texts> shown;      // the first data rows after the fill
    std::vector<CellEdit> edits;
    QString query;                 // the records after the save
    std::vector<Texts> saved;
    std::vector<Texts> refilled;   // the first data rows when the sheet is filled again
};

inline void PrintTo(const EditedRoundTrip& c, std::ostream* out)
{
    *out << c.what;
}

class EditedRoundTripTest : public EditedSheetsTest, public ::testing::WithParamInterface<EditedRoundTrip> {
protected:
    std::vector<Texts> firstRows(std::size_t count);
};

// "Mmc707Case3".
std::string EditedRoundTripName(const ::testing::TestParamInfo<EditedRoundTrip>& info);
