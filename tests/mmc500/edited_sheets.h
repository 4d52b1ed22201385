#pragma once
// The sheets of MMC 500-515 edited as the sheet window edits them: each typed text goes into
// its cell and through the after-edit rules of the sheet, which must let it stand. The PC clock
// of the date and time sheet is fixed by the test.

#include "../mmc100/sheet_cases.h"

#include <QDateTime>

class EditedSheetsTest : public SheetsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the sheet as SheetsTest::open does and keeps its numbers for the editing rules.
    void openSheet(int mmc, int tenant = 0, int group = 0);
    // Each edit through the editing rules of the open sheet; every one must stand.
    void editThroughRules(const std::vector<CellEdit>& edits);
    static void setClock(const QDateTime& now);

private:
    int mmc_ = 0;
    int tenant_ = 0;
};

// Sunday 15 March 2009, 14:05, and the Saturday before it, a minute before midnight.
extern const QDateTime kSunday;
extern const QDateTime kSaturdayNight;

class ChainedRoundTripTest : public EditedSheetsTest, public ::testing::WithParamInterface<RoundTrip> {};
