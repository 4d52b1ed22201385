// The difference viewer of a verified upload over pairs of tables: the colour of every cell on
// both sides, the arrows that walk from one marked cell to the next, the tables that cannot be
// read, and the size rules of the window.

#include "../tree/tree_fixture.h"

#include "app/derEdevud.h"
#include "app/frmData.h"
#include "app/frmLoad.h"
#include "app/main_modes.h"
#include "core/paths.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace {

using Records = std::vector<std::vector<db::Value>>;
// One text per data row: a letter per data cell, W white (same), B light blue (modified),
// R light red (added).
using Colours = QStringList;

// Both tables are created by the tests. port_no is a key column in every table, so records of 9100
// pair by key; 9101 has no key column and its records pair by position.
constexpr std::int16_t kKeyedTable = 9100;     // keyed by port_no
constexpr std::int16_t kWithoutKeys = 9101;    // name, value

// Serves for both the country and the System column of a map row, with every position set.
const QString kAllOnes(64, QLatin1Char('1'));

db::FieldDef field(const QString& name, db::FieldType type, int size = 0)
{
    db::FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    return def;
}

const std::vector<db::FieldDef> kFieldsWithoutKeys = {field("name", db::FieldType::Text, 10),
                                                      field("value", db::FieldType::Integer)};

QChar letterOf(grid::Color color)
{
    switch (color) {
    case kColorSame: return 'W';
    case kColorModified: return 'B';
    case kColorAdded: return 'R';
    // Any other colour becomes a question mark, so a cell that was never coloured shows up as a
    // mismatch.
    default: return '?';
    }
}

// Starts at 1 in both directions, since row 0 holds the field names and column 0 the record
// numbers. A grid with only its header gives an empty list.
Colours coloursOf(const grid::GridModel& grid)
{
    Colours rows;
    for (int row = 1; row < grid.Rows(); ++row) {
        QString letters;
        for (int col = 1; col < grid.Cols(); ++col)
            letters += letterOf(grid.cellBackColor(row, col));
        rows << letters;
    }
    return rows;
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void saveScreenshot(QWidget* widget, const QString& name)
{
    // Without the variable nothing is written, so an ordinary run leaves no pictures behind.
    const QString dir = qEnvironmentVariable("CORV_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->window()->grab().save(dir + "/" + name + ".png");
}

// The program with a work database and a file made from the template, as a verification
// leaves them; tables of the test's own have a message-map row ordering them.
class DifferenceViewer : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        // The map rows are written and the database closed before the program starts, so they are
        // in place when it runs.
        auto definitions = this->definitions();
        addMapRow(*definitions, 250, kKeyedTable, 1);
        addMapRow(*definitions, 251, kWithoutKeys, 1);
        definitions->close();
        window_ = &startProgram();
        work_ = pathOf("DB_100D/workdb.mdb");
        EXPECT_TRUE(QFile::copy(pathOf("DB_100D/D100pInit.mdb"), work_));
        // QFile::copy takes over the permissions of its source; a copy of a read-only template
        // would refuse the records that fill adds.
        QFile::setPermissions(work_, QFile::ReadOwner | QFile::WriteOwner);
        file_ = configurationFile("verified.dpl");
        gsDbPath = file_;
        gdbWork = db::Database::open(work_);
    }

    void TearDown() override
    {
        // The viewer goes first, while the database and the program still exist. Deleting null
        // does nothing, so a test may have closed the viewer itself.
        delete DataWindow();
        gdbWork.reset();
        TreeTest::TearDown();
    }

    static void addMapRow(db::Database& definitions, int msgId, int table, int fieldCount)
    {
        auto rows = definitions.openRecordset("SELECT * FROM db_info");
        rows->addNew();
        rows->setField("msg_id", msgId);
        rows->setField("mmc_no", table);
        rows->setField("fields_cnt", fieldCount);
        // A nominal size, as no reply is decoded in these tests.
        rows->setField("rec_size", 1);
        rows->setField("country", kAllOnes);
        rows->setField("System", kAllOnes);
        rows->setField("Version", QString("0000099999"));
        rows->update();
    }

    // With no fields given, the records are added to the table the file already has; otherwise the
    // table is dropped if present and made anew with these fields. A record shorter than the table
    // leaves its last fields unset.
    static void fill(const QString& path, std::int16_t table, const std::vector<db::FieldDef>& fields,
                     const Records& records)
    {
        auto database = db::Database::open(path);
        const QString name = QString::number(table);
        if (!fields.empty()) {
            if (database->hasTable(name))
                database->execute("DROP TABLE " + name);
            database->createTable(db::TableDef{name, fields, {}});
        }
        auto rows = database->openRecordset("SELECT * FROM " + name);
        for (const auto& record : records) {
            rows->addNew();
            for (std::size_t i = 0; i < record.size(); ++i)
                rows->setField(int(i), record[i]);
            rows->update();
        }
    }

    frmData& open(std::int16_t table)
    {
        // Tells the viewer which table to compare, so it has to be set before the window is shown.
        gnDiffMmc = table;
        ShowDataWindow(&transfer_);
        frmData* viewer = DataWindow();
        // Throws because the ASSERT macros of GoogleTest need a function returning void, and this
        // one returns a reference.
        if (!viewer)
            throw std::runtime_error("the viewer did not open");
        QApplication::setActiveWindow(viewer);
        return *viewer;
    }

    derEdevud* window_ = nullptr;
    QString work_;
    QString file_;
    QWidget transfer_;   // the transfer window the viewer disables
};

// The viewer shows the file's rows: a change of mode (the session's end, another file current)
// closes it and gives the transfer window back.
TEST_F(DifferenceViewer, AChangeOfModeClosesTheViewerAndGivesTheTransferWindowBack)
{
    fill(file_, 724, {}, {{0, 15, "201", "201"}});
    fill(work_, 724, {}, {{0, 15, "201", "201"}});
    // A QPointer turns null once its object is destroyed, which is what the wait below looks for.
    QPointer<frmData> viewer = &open(724);
    // Shows that the viewer did disable the transfer window; without this, finding it enabled at
    // the end would prove nothing.
    ASSERT_FALSE(transfer_.isEnabled());
    SetMainMode(3);
    EXPECT_TRUE(QTest::qWaitFor([&viewer] { return viewer.isNull(); }, 10000)) << "the viewer outlived the mode";
    EXPECT_TRUE(transfer_.isEnabled());
}

struct PairCase {
    const char* name;
    std::int16_t table;
    std::vector<db::FieldDef> fileFields, workFields;   // empty: the template's table
    Records fileRecords, workRecords;
    // Each side has one text per record of its own, so the two lists can differ in length.
    Colours fileColours, workColours;
};

class ComparedPairs : public DifferenceViewer, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ComparedPairs, EveryCellIsColouredAsItsCounterpartIs)
{
    const PairCase& c = GetParam();
    fill(file_, c.table, c.fileFields, c.fileRecords);
    fill(work_, c.table, c.workFields, c.workRecords);
    frmData& viewer = open(c.table);
    EXPECT_EQ(coloursOf(*viewer.gridData[0]), c.fileColours);
    EXPECT_EQ(coloursOf(*viewer.gridData[1]), c.workColours);
    EXPECT_TRUE(viewer.UnreadPaths().isEmpty());
    // After opening, both grids stand on their first data cell, from which the arrows set out.
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(viewer.gridData[side]->Row(), 1);
        EXPECT_EQ(viewer.gridData[side]->Col(), 1);
    }
}

// A default value is null. Against an empty text it must count as the same.
const db::Value kNull;

// OnlyInTheFile pairs by key: the file's second row matches the work database's first. With a
// repeated key, the first file row takes the match and the second counts as added, while the work
// row is blue where it differs from that second row, 201 against 202. A field that only the file
// has is red even in paired rows, and the work side has no letter for it. Without keys, b against
// x at the same position is a modification, and the third file row, with no partner, is red.
INSTANTIATE_TEST_SUITE_P(
    Tables, ComparedPairs,
    ::testing::Values(
        PairCase{"EqualTables", 724, {}, {}, {{0, 15, "201", "201"}, {1, 15, "202", "202"}},
                 {{0, 15, "201", "201"}, {1, 15, "202", "202"}}, {"WWWW", "WWWW"}, {"WWWW", "WWWW"}},
        PairCase{"OnlyInTheWorkDatabase", 724, {}, {}, {{0, 15, "201", "201"}},
                 {{0, 15, "201", "201"}, {1, 15, "202", "202"}}, {"WWWW"}, {"WWWW", "RRRR"}},
        PairCase{"OnlyInTheFile", 724, {}, {}, {{0, 15, "201", "201"}, {1, 15, "202", "202"}},
                 {{1, 15, "202", "202"}}, {"RRRR", "WWWW"}, {"WWWW"}},
        PairCase{"OneFieldDiffers", 724, {}, {}, {{0, 15, "201", "201"}}, {{0, 15, "209", "201"}}, {"WWBW"},
                 {"WWBW"}},
        PairCase{"LetterCaseCounts", 724, {}, {}, {{0, 15, "abc", "x"}}, {{0, 15, "ABC", "x"}}, {"WWBW"}, {"WWBW"}},
        PairCase{"NullEqualsEmpty", 724, {}, {}, {{0, 15, "201", kNull}}, {{0, 15, "201", ""}}, {"WWWW"}, {"WWWW"}},
        PairCase{"SameKeysPairWithTheFirstMatch", 724, {}, {}, {{1, 15, "201", "201"}, {1, 15, "202", "202"}},
                 {{1, 15, "201", "201"}}, {"WWWW", "RRRR"}, {"WWBB"}},
        PairCase{"AFieldOnlyTheFileHas", kKeyedTable,
                 {field("port_no", db::FieldType::Integer), field("name", db::FieldType::Text, 10),
                  field("extra", db::FieldType::Integer)},
                 {field("port_no", db::FieldType::Integer), field("name", db::FieldType::Text, 10)},
                 {{1, "a", 7}, {2, "b", 8}}, {{1, "a"}, {2, "c"}}, {"WWR", "WBR"}, {"WW", "WB"}},
        PairCase{"WithoutKeysRowsPairByPosition", kWithoutKeys, kFieldsWithoutKeys, kFieldsWithoutKeys,
                 {{"a", 1}, {"b", 2}, {"c", 3}}, {{"a", 1}, {"x", 2}}, {"WW", "BW", "RR"}, {"WW", "BW"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both sides of 724 with a modified and an added cell each, row 1 modified in its device:
//   file   0 15 201 201 | 1 15 202 202 | 2 15 203 203 (only in the file)
//   work   0 16 201 201 | 1 15 202 299 | 3 15 204 204 (only in the work database)
class ViewerSearch : public DifferenceViewer {
protected:
    frmData& openMixed()
    {
        // Both sides are filled before the viewer opens, since it compares them on opening.
        fill(file_, 724, {}, {{0, 15, "201", "201"}, {1, 15, "202", "202"}, {2, 15, "203", "203"}});
        fill(work_, 724, {}, {{0, 16, "201", "201"}, {1, 15, "202", "299"}, {3, 15, "204", "204"}});
        return open(724);
    }

    // Clicks an arrow of a side; the cell it leads to, and the message it answered with.
    std::pair<TGridCell, QString> arrow(frmData& viewer, QToolButton* picture, int side)
    {
        // The answer must be waiting before the click, because the message appears during it. If
        // the arrow finds a cell, the answer stays unused and the text returned is empty.
        dialogs::Script user;
        user.answer(dialogs::OK);
        click(picture);
        const grid::GridModel& grid = *viewer.gridData[side];
        const QString told = user.prompts().empty() ? QString() : user.prompts().front().text;
        return {TGridCell{grid.Row(), grid.Col()}, told};
    }
};

TEST_F(ViewerSearch, TheColoursOfBothSides)
{
    frmData& viewer = openMixed();
    saveScreenshot(&viewer, "frmData");
    EXPECT_EQ(viewer.windowTitle(), "Table : 724");
    EXPECT_EQ(viewer.txtFileName->text(), file_);
    EXPECT_EQ(viewer.txtFileName2->text(), work_);
    EXPECT_TRUE(viewer.txtFileName->isReadOnly());
    // The two sides show the same letters: the device of row 1 and the last field of row 2 differ
    // both ways, and each side has a third record that the other lacks.
    EXPECT_EQ(coloursOf(*viewer.gridData[0]), (Colours{"WBWW", "WWWB", "RRRR"}));
    EXPECT_EQ(coloursOf(*viewer.gridData[1]), (Colours{"WBWW", "WWWB", "RRRR"}));
    const grid::GridModel& file = *viewer.gridData[0];
    EXPECT_EQ((QStringList{file.TextMatrix(0, 1), file.TextMatrix(0, 4), file.TextMatrix(3, 0), file.TextMatrix(3, 3)}),
              (QStringList{"port_no", "tenant2_no", "3", "203"}));
    EXPECT_EQ(file.ColWidth(0), 500);
    EXPECT_EQ(file.ColWidth(1), 1000);
    // The marks run record by record, four to each: the cell at row r and column c has index (r -
    // 1) * 4 + (c - 1), so index 7 is row 2, column 4.
    EXPECT_EQ(viewer.mabWorkMarks,
              (std::vector<std::uint8_t>{MARK_SAME, MARK_MODIFIED, MARK_SAME, MARK_SAME, MARK_SAME, MARK_SAME,
                                         MARK_SAME, MARK_MODIFIED, MARK_ADDED, MARK_ADDED, MARK_ADDED, MARK_ADDED}));
    for (int side = 0; side < 2; ++side) {
        EXPECT_TRUE(viewer.chkAdd[side]->isChecked());
        EXPECT_TRUE(viewer.chkModify[side]->isChecked());
    }
    EXPECT_FALSE(transfer_.isEnabled());
    viewer.close();
    // Handles the events still waiting after the close before its results are checked.
    QApplication::processEvents();
    EXPECT_EQ(DataWindow(), nullptr);
    EXPECT_TRUE(transfer_.isEnabled()) << "the transfer window is enabled again";
}

// The search frame's words fit their boxes in every language.
TEST_F(ViewerSearch, TheSearchWordsFitInEveryLanguage)
{
    openMixed();
    for (std::uint8_t language : {0, 1, 7, 8, 10}) {
        gnLanguage = language;
        // The viewer is opened again for each language, after the language is set, so that its
        // words are those of that language.
        frmData& viewer = open(724);
        for (QCheckBox* box : {viewer.chkAdd[0], viewer.chkModify[0]})
            EXPECT_LE(box->sizeHint().width(), box->width()) << int(language) << " " << box->text().toStdString();
        const QGroupBox& frame = *viewer.frmSearch[0];
        EXPECT_LE(QFontMetrics(frame.font()).horizontalAdvance(frame.title()), frame.width()) << int(language);
        if (language == 10)
            saveScreenshot(&viewer, "frmData-russian");
    }
    // Restores the language, which is global and would otherwise carry over beyond this test.
    gnLanguage = 0;
}

TEST_F(ViewerSearch, TheArrowsWalkFromMarkToMark)
{
    frmData& viewer = openMixed();
    const QString none = "Can't Find the Result";
    // From (1, 1): Right starts at (1, 2), Down at the first cell of row 2.
    EXPECT_EQ(arrow(viewer, viewer.picRight[1], 1), std::make_pair(TGridCell{1, 2}, QString()));
    // Back to the start, so that Down is tried from the same cell. It passes the mark at (1, 2),
    // in its own row, and stops at (2, 4).
    viewer.gridData[1]->Select(1, 1);
    EXPECT_EQ(arrow(viewer, viewer.picDown[1], 1), std::make_pair(TGridCell{2, 4}, QString()));
    // Right runs on past the end of row 2 to the first cell of row 3.
    EXPECT_EQ(arrow(viewer, viewer.picRight[1], 1), std::make_pair(TGridCell{3, 1}, QString()));
    // Up looks through the rows above from their far end, so from (3, 1) it reaches (2, 4).
    EXPECT_EQ(arrow(viewer, viewer.picUp[1], 1), std::make_pair(TGridCell{2, 4}, QString()));
    EXPECT_EQ(arrow(viewer, viewer.picLeft[1], 1), std::make_pair(TGridCell{1, 2}, QString()));
    // No mark lies before (1, 2), so the selection stays and the message appears.
    EXPECT_EQ(arrow(viewer, viewer.picLeft[1], 1), std::make_pair(TGridCell{1, 2}, none));

    // Only "Modified": Down passes the red row.
    click(viewer.chkAdd[1]);
    // The click has unticked Added, as both boxes start ticked.
    viewer.gridData[1]->Select(1, 1);
    EXPECT_EQ(arrow(viewer, viewer.picDown[1], 1), std::make_pair(TGridCell{2, 4}, QString()));
    // Row 3 holds only added cells, so below (2, 4) there is nothing left to stop at.
    EXPECT_EQ(arrow(viewer, viewer.picDown[1], 1), std::make_pair(TGridCell{2, 4}, none));
    // Only "Added": Down passes the blue cells.
    click(viewer.chkAdd[1]);
    // Added has been ticked again by a second click, and this one unticks Modified.
    click(viewer.chkModify[1]);
    viewer.gridData[1]->Select(1, 1);
    EXPECT_EQ(arrow(viewer, viewer.picDown[1], 1), std::make_pair(TGridCell{3, 1}, QString()));
    // Nothing ticked.
    click(viewer.chkAdd[1]);
    // With both boxes off, the arrow asks for an option instead of reporting an empty search, and
    // the selection does not move.
    EXPECT_EQ(arrow(viewer, viewer.picDown[1], 1), std::make_pair(TGridCell{3, 1}, QString("Select Search Option")));

    // The left side keeps its own boxes and marks.
    EXPECT_EQ(arrow(viewer, viewer.picDown[0], 0), std::make_pair(TGridCell{2, 4}, QString()));
    // The clicks above changed only the boxes of side 1, so here the modified cell and then the
    // added one are both found.
    EXPECT_EQ(arrow(viewer, viewer.picDown[0], 0), std::make_pair(TGridCell{3, 1}, QString()));
}

// Down on the last row and Right on the last cell have nowhere to go, even when the cell
// they start from is a wanted one.
TEST_F(ViewerSearch, NothingLiesBeyondTheLastRowOrCell)
{
    frmData& viewer = openMixed();
    const QString none = "Can't Find the Result";
    for (QToolButton* beyond : {viewer.picDown[1], viewer.picRight[1]}) {
        // The cell (3, 4) is itself red: a search that began at the current cell instead of after
        // it would wrongly succeed.
        viewer.gridData[1]->Select(3, 4);
        EXPECT_EQ(arrow(viewer, beyond, 1), std::make_pair(TGridCell{3, 4}, none));
    }
    // Three more red cells lie to the right in the same row, but Down begins with the next row and
    // there is none.
    viewer.gridData[1]->Select(3, 1);
    EXPECT_EQ(arrow(viewer, viewer.picDown[1], 1), std::make_pair(TGridCell{3, 1}, none));
}

TEST_F(ViewerSearch, EqualTablesHaveNothingToFind)
{
    const Records records = {{0, 15, "201", "201"}, {1, 15, "202", "202"}};
    fill(file_, 724, {}, records);
    fill(work_, 724, {}, records);
    frmData& viewer = open(724);
    for (int side = 0; side < 2; ++side) {
        // Both boxes are still ticked, so the answer is that nothing was found, not that an option
        // is needed.
        EXPECT_EQ(arrow(viewer, viewer.picDown[side], side), std::make_pair(TGridCell{1, 1}, QString("Can't Find the Result")));
        EXPECT_EQ(arrow(viewer, viewer.picRight[side], side), std::make_pair(TGridCell{1, 1}, QString("Can't Find the Result")));
    }
}

TEST_F(ViewerSearch, AnEmptySideColoursNothingAndTheArrowsDoNothing)
{
    // Only the file receives a record; the work table keeps just its header row in the grid.
    fill(file_, 724, {}, {{0, 15, "201", "201"}});
    frmData& viewer = open(724);
    EXPECT_EQ(viewer.gridData[1]->Rows(), 1);
    EXPECT_EQ(viewer.gridData[1]->TextMatrix(0, 1), "port_no");
    // With one side empty no comparison takes place: there are no marks, and the file's record is
    // not red although it has no partner.
    EXPECT_TRUE(viewer.mabFileMarks.empty());
    EXPECT_NE(viewer.gridData[0]->cellBackColor(1, 1), kColorAdded);
    // With both boxes off, a filled pair would bring the request to select an option. Here even
    // that message must not appear.
    click(viewer.chkAdd[0]);
    click(viewer.chkModify[0]);
    dialogs::Script user;   // nothing asked
    for (QToolButton* picture : {viewer.picDown[0], viewer.picUp[0], viewer.picLeft[0], viewer.picRight[0]})
        click(picture);
    EXPECT_TRUE(user.prompts().empty());
}

// A side that cannot be read is told with its file's path; the other side still shows.
struct UnreadCase {
    const char* name;
    // Receives the path of the filled file and damages it before the viewer opens.
    std::function<void(const QString& file)> spoil;
};

class UnreadTables : public DifferenceViewer, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(UnreadTables, TheFileIsNamed)
{
    fill(work_, 724, {}, {{0, 15, "201", "201"}});
    fill(file_, 724, {}, {{0, 15, "201", "201"}});
    // Both sides are equal and readable up to this point, so the damage is the sole cause of the
    // message.
    GetParam().spoil(file_);
    dialogs::Script user;
    // The message comes while the viewer is opening, so its answer has to be prepared first.
    user.answer(dialogs::OK);
    frmData& viewer = open(724);
    ASSERT_EQ(user.prompts().size(), 1u);
    EXPECT_EQ(user.prompts()[0].text, text(9580) + "\n" + file_);
    EXPECT_EQ(viewer.UnreadPaths(), QStringList{file_});
    // The work side is still filled: its third field shows the 201 written above.
    EXPECT_EQ(viewer.gridData[1]->TextMatrix(1, 3), "201");
    // Only the FileMissing case may end without the file; the other two damage its contents and
    // leave it in place.
    EXPECT_EQ(QFile::exists(file_), GetParam().name != std::string("FileMissing")) << "the viewer creates no file";
}

INSTANTIATE_TEST_SUITE_P(
    Spoiled, UnreadTables,
    ::testing::Values(UnreadCase{"FileMissing", [](const QString& file) { QFile::remove(file); }},
                      UnreadCase{"TableMissing",
                                 [](const QString& file) { db::Database::open(file)->execute("DROP TABLE 724"); }},
                      UnreadCase{"FieldMissing",
                                 [](const QString& file) {
                                     auto database = db::Database::open(file);
                                     // The table comes back with only its first two fields, so it
                                     // exists but lacks the two text fields the comparison
                                     // expects.
                                     database->execute("DROP TABLE 724");
                                     database->createTable(db::TableDef{"724",
                                                                        {field("port_no", db::FieldType::Integer),
                                                                         field("device", db::FieldType::Byte)},
                                                                        {}});
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyColumns, EveryTableHasThreeAndSomeTheirOwn)
{
    // The three common keys are port_no, tenant_no and item_no. Names are given in both cases
    // because the search must ignore case. The false entries near the end use names that are keys
    // elsewhere: WEEK_NO counts in 507 but not in 713, KEYSET in 723 but not in 722.
    const struct {
        std::int16_t table;
        const char* name;
        bool key;
    } cases[] = {
        {724, "port_no", true},  {724, "TENANT_NO", true},  {100, "Item_No", true},   {724, "device", false},
        {105, "spd_no", true},   {112, "ALARM_NO", true},   {321, "TABLE_NO", true},  {734, "table_no", true},
        {501, "TIMER_NO", true}, {507, "WEEK_NO", true},    {714, "ENTRY_NO", true},  {718, "entry_no", true},
        {514, "TONE_NO", true},  {601, "GRP_NO", true},     {603, "GROUP_NO", true},  {605, "ZONE_NO", true},
        {701, "COS_NO", true},   {701, "FEAT_NO", true},    {711, "TIME_NO", true},   {712, "LCR_CLASS", true},
        {715, "MSG_NO", true},   {722, "KEY_NO", true},     {723, "KEYSET", true},    {729, "RATE", true},
        {732, "TABLE_NO", true}, {732, "ENTRY_NO", true},   {733, "PLAN_NO", true},   {803, "SLOT_NO", true},
        {853, "TYPE", true},     {999, "CABINET_NO", true}, {999, "SLOT_NO", true},   {806, "SLOT_NO", false},
        {507, "TIME_NO", false}, {713, "WEEK_NO", false},   {100, "ENTRY_NO", false}, {722, "KEYSET", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindKeyColumn(c.table, c.name), c.key) << c.table << " " << c.name;
}

TEST_F(ViewerSearch, TheRightSideFollowsTheRightEdge)
{
    frmData& viewer = openMixed();
    viewer.show();
    // The size at opening is taken as the smallest one and is compared again at the end.
    const QSize smallest = viewer.size();
    // A twip is 1/1440 of an inch, so at 96 dots per inch 1890 twips are 126 pixels. The
    // tolerances below absorb the rounding.
    const auto px = [&viewer](int twips) { return qRound(twips * viewer.logicalDpiX() / 1440.0); };
    viewer.resize(smallest.width() + px(2000), smallest.height() + px(1000));
    QApplication::processEvents();
    const int width = viewer.width();
    // The distance is taken from the right edge, so the arrow must have moved along with it.
    EXPECT_NEAR(viewer.picUp[1]->x(), width - px(1890), 2);
    EXPECT_NEAR(viewer.picRight[1]->x(), width - px(1650), 2);
    EXPECT_NEAR(viewer.frmSearch[1]->x(), width - px(2130), 2);
    EXPECT_EQ(viewer.picUp[0]->x(), px(1680)) << "the left side stays";
    // The extra width is shared equally between the two grids.
    EXPECT_NEAR(viewer.gridDataView[0]->width(), viewer.gridDataView[1]->width(), 1);
    // The right grid ends 2235 twips before the edge, which leaves the space for the arrows and
    // the search frame of its side.
    EXPECT_NEAR(viewer.gridDataView[1]->x() + viewer.gridDataView[1]->width(), width - px(2235), 3);
    EXPECT_NEAR(viewer.gridDataView[0]->height(), viewer.height() - px(570), 2);
    // Far below the smallest size, so the window has to refuse to shrink that far.
    viewer.resize(100, 100);
    QApplication::processEvents();
    EXPECT_GE(viewer.width(), smallest.width());
    EXPECT_GE(viewer.height(), smallest.height());
}

} // namespace
