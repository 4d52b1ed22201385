// A save of the sheet of MMC 306 over what another writer committed to its table since the
// sheet read it: found inside the save's transaction, only when the save would change that
// table again; the sheet's own earlier save is no other writer.

#include "../mmc100/sheet_cases.h"

#include "grid/grid_model.h"
#include "sheetdef/sheet_reading.h"
#include "shellstate/shell_globals.h"

namespace {

// Stands in a port field for "no port". It is a stored value, so a query returns it as the text
// -32768 and not as an unset field.
constexpr int kNone = -32768;

// An empty sql list is the case without another writer; outcome is what the first save has to
// return, and it also decides which half of the test body runs.
struct OtherWrite {
    const char* what;
    QStringList sql;   // committed by another handle on the file after the sheet's fill
    SaveOutcome outcome;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// OtherWrite; a failing case is then printed by its description.
void PrintTo(const OtherWrite& c, std::ostream* out)
{
    *out << c.what;
}

const QString kTable306 = QStringLiteral("SELECT * FROM 306 ORDER BY port_no");

class OtherWriterTest : public SheetsTest {
protected:
    // Routes of ports 10 and 11; the technician then routes port 12 to the music source (299).
    void openAndEdit()
    {
        store({{"306", {{"port_no", 10}, {"route_port", 14}, {"dial_no", "1"}}},
               {"306", {{"port_no", 11}, {"route_port", kNone}, {"dial_no", ""}}}});
        open(306);
        // Row 3 is port 12, after ports 10 and 11, and column 2 is its route. Port 12 has no
        // record yet, and the edit stays in the grid until a save.
        edit({{3, 2, "299"}});
    }

    static void commitByAnotherHandle(const QStringList& sql)
    {
        const auto other = db::Database::open(gdbWork->path());
        for (const QString& statement : sql)
            other->execute(statement);
    }

    // Compares the table with the reading kept for the window, so a test changes what counts as
    // already known by assigning to ReadingOf(window()).
    CheckedSave saveChecked() { return SaveSheetOver(ReadingOf(window()), 306, 0, 0); }
};

class OtherWriteTest : public OtherWriterTest, public ::testing::WithParamInterface<OtherWrite> {};

TEST_P(OtherWriteTest, IsFoundBeforeAnythingIsWrittenAndASaveOverItIsCheckedAgainstTheFileAsFound)
{
    const OtherWrite& c = GetParam();
    openAndEdit();
    commitByAnotherHandle(c.sql);
    // Taken after the other write and before the save: the refused save is measured against the
    // other writer's table, not against the one the sheet was filled from.
    const std::vector<Texts> afterOtherWrite = records(kTable306);

    const CheckedSave first = saveChecked();
    ASSERT_EQ(first.outcome, c.outcome);
    EXPECT_TRUE(script_->prompts().empty()) << "the save tells nothing; its window asks";
    if (c.outcome == SaveOutcome::Saved) {
        EXPECT_EQ(records("SELECT * FROM 306 WHERE port_no = 12"), std::vector<Texts>({{"12", "14", ""}}));
        return;
    }
    EXPECT_EQ(records(kTable306), afterOtherWrite) << "nothing of the sheet was written";

    // Without this the second save would still compare with the reading of the fill and be refused
    // again.
    ReadingOf(window()) = first.fileAsFound;   // the technician chose to save over the change
    ASSERT_EQ(saveChecked().outcome, SaveOutcome::Saved);
    // The sheet's values win: dial_no 77 is back to 1 and the deleted port 11 has a record again.
    // Stopping at port 12 leaves out the added port 40, so one expectation serves every refused
    // case.
    EXPECT_EQ(records("SELECT * FROM 306 WHERE port_no <= 12"),
              std::vector<Texts>({{"10", "14", "1"}, {"11", "-32768", ""}, {"12", "14", ""}}));
}

// The change that is undone passes because contents are compared, not the fact of a write. The
// added port 40 has no row on the sheet and is still found, so the comparison covers more than the
// shown records.
const OtherWrite kOtherWrites[] = {
    {"nobody wrote", {}, SaveOutcome::Saved},
    {"a shown row's value changed", {"UPDATE 306 SET dial_no = '77' WHERE port_no = 10"}, SaveOutcome::ChangedByOthers},
    {"a shown row's record deleted", {"DELETE * FROM 306 WHERE port_no = 11"}, SaveOutcome::ChangedByOthers},
    {"a record added beside the shown ones", {"INSERT INTO 306 (port_no, route_port, dial_no) VALUES (40, 14, '5')"},
     SaveOutcome::ChangedByOthers},
    {"a value changed and changed back",
     {"UPDATE 306 SET dial_no = '77' WHERE port_no = 10", "UPDATE 306 SET dial_no = '1' WHERE port_no = 10"},
     SaveOutcome::Saved},
    {"a table the fill reads and the save does not write", {"UPDATE 724 SET tenant2_no = '306' WHERE port_no = 15"},
     SaveOutcome::Saved},
};

INSTANTIATE_TEST_SUITE_P(Mmc306, OtherWriteTest, ::testing::ValuesIn(kOtherWrites));

TEST_F(OtherWriterTest, TheSheetsOwnEarlierSaveIsNoOtherWriter)
{
    openAndEdit();
    ASSERT_EQ(saveChecked().outcome, SaveOutcome::Saved);
    // The first save itself changed table 306. This further edit, port 13 to station 201 on port
    // 10, can be saved only if that save also renewed the sheet's reading.
    edit({{4, 2, "201"}});
    ASSERT_EQ(saveChecked().outcome, SaveOutcome::Saved);
    EXPECT_EQ(records("SELECT * FROM 306 WHERE port_no = 13"), std::vector<Texts>({{"13", "10", ""}}));
    EXPECT_TRUE(script_->prompts().empty());
}

TEST_F(OtherWriterTest, AChangeThatComesAfterTheFileWasFoundIsFoundAgain)
{
    openAndEdit();
    commitByAnotherHandle({"UPDATE 306 SET dial_no = '77' WHERE port_no = 10"});
    const CheckedSave first = saveChecked();
    ASSERT_EQ(first.outcome, SaveOutcome::ChangedByOthers);
    commitByAnotherHandle({"UPDATE 306 SET dial_no = '78' WHERE port_no = 10"});   // while the question is up
    // This reading holds dial_no 77 while the file now holds 78, so accepting one change does not
    // cover a later one, and 78 has to survive the second refusal.
    ReadingOf(window()) = first.fileAsFound;
    EXPECT_EQ(saveChecked().outcome, SaveOutcome::ChangedByOthers);
    EXPECT_EQ(records("SELECT dial_no FROM 306 WHERE port_no = 10"), std::vector<Texts>({{"78"}}));
}

TEST_F(OtherWriterTest, AFillReadsTheFileAgain)
{
    openAndEdit();
    commitByAnotherHandle({"UPDATE 306 SET dial_no = '77' WHERE port_no = 10"});
    // The new fill takes 77 into both the grid and the reading, so the save writes 77 back and
    // finds no difference. It also replaces the cells, which is why the route is entered again.
    open(306);
    edit({{3, 2, "299"}});
    EXPECT_EQ(saveChecked().outcome, SaveOutcome::Saved);
    EXPECT_EQ(records("SELECT dial_no FROM 306 WHERE port_no = 10"), std::vector<Texts>({{"77"}}));
}

}  // namespace
