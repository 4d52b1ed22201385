// The workbook import as a technician uses it: the window from Option / File Import, a range
// typed and imported, the field map typed into its grid, Create with its question panel, and
// the refusals of what can be typed wrong.

#include "journey.h"

#include "../common/prompt_matchers.h"
#include "../common/unanswered_pipe.h"
#include "app/derEdevud.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "import/frmImport.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "workbook/workbook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using ::testing::ElementsAre;

// The id is narrowed to the 16 bits LoadTitleString is handed. The ids used here, up to 9988, fit;
// one above 32767 would turn into another number.
QString text(int id)
{
    return LoadTitleString(std::int16_t(id));
}

// Null while no modal window is up or another kind of window is on top, because qobject_cast
// passes a null through and rejects a foreign type. inImportWindow relies on both answers: to wait
// for the window, and afterwards to see that it has gone.
frmImport* activeImportWindow()
{
    return qobject_cast<frmImport*>(QApplication::activeModalWidget());
}

class ImportJourney : public JourneyTest {
protected:
    // The test workbooks in the test's folder; `remembered` is the path the window finds in
    // the settings.
    void SetUp() override
    {
        // The base set-up goes first, since every copy below asks pathOf for its place.
        JourneyTest::SetUp();
        stations_ = copyWorkbook("stations");
        lists_ = copyWorkbook("lists");
        entries_ = copyWorkbook("entries");
        partial_ = copyWorkbook("partial");
    }

    // The tests work on these copies and not on the shared workbooks, so one of them may overwrite
    // bytes in its copy, as the damaged header test does with lists_, and the next test still
    // starts from the original content.
    QString copyWorkbook(const QString& name)
    {
        const QString copy = pathOf(name + ".xls");
        QFile::copy(QStringLiteral(CORV_TEST_WORKBOOKS "/") + name + ".xls", copy);
        return copy;
    }

    // The program on mkfixture's file with the remembered workbook path, and the import window
    // opened from the Option menu by its keys; `drive` runs in the window, which it closes.
    void inImportWindow(const QString& remembered, const std::function<void(frmImport&)>& drive)
    {
        // APPRUN: a program that ran before, whose settings are not set to their defaults; its
        // sheets keep the usual colours.
        const QString colours = QStringLiteral("[OPTION]\nFIXEDBACK=%1\nFIXEDFONT=%2\nFIELDBACK=%3\nFIELDFONT=%4\nALTERCOLOR=%3\n")
                                    .arg(QString::number(grid::kColorButtonFace), QString::number(grid::kColorButtonText),
                                         QString::number(grid::kColorWindowBackground),
                                         QString::number(grid::kColorWindowText));
        // The settings have to be on disk before startOnFixture runs the program that reads them.
        // The remembered path is filled into the first literal only; the colours were filled in
        // above, where %3 stands twice, so ALTERCOLOR gets the same number as FIELDBACK.
        writeSettings(QStringLiteral("[FORMDEF]\nAPPRUN=1\nIMPORT_FILE_PATH=%1\n").arg(remembered) + colours);
        startOnFixture();
        bool driven = false;
        // Armed before the menu keys are pressed, because the window is modal: by the time the
        // last press returns it has to have been opened, driven and closed again. The two checks
        // at the end depend on that, and arming it after the keys would leave nobody to drive the
        // window.
        whenWindowActive([] { return static_cast<QWidget*>(activeImportWindow()); }, [&] {
            frmImport& window = *activeImportWindow();
            drive(window);
            driven = true;
            // Closes the window only if the drive has not done so already. The drive must leave
            // this button enabled, so a question panel still waiting here would make clickButton
            // fail.
            if (window.isVisible())
                clickButton(window.cmdButton[2]);
        });
        // The menu keys go to whatever has the focus, so the main window is made active and
        // focused first.
        window_->activateWindow();
        window_->setFocus();
        press(Qt::Key_O, Qt::AltModifier);
        press(Qt::Key_I);
        EXPECT_TRUE(driven) << "the import window opened";
        EXPECT_FALSE(activeImportWindow());
    }

    // The assertion leaves this helper only, not the test that called it: a disabled button is
    // reported under its object name and is not clicked, and the test goes on with its next step.
    static void clickButton(QAbstractButton* button)
    {
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        click(button, button->rect().center());
    }

    // Whatever stood in the field is selected and deleted first, so the field ends up with exactly
    // the typed text, even if that is only blanks.
    static void typeInto(QLineEdit* field, const QString& typed)
    {
        click(field, field->rect().center());
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Delete);
        type(typed);
    }

    // Both cells are typed afresh each time, so a start cell that an earlier refusal emptied does
    // not matter to the next call.
    static void importRange(frmImport& window, const QString& first, const QString& last)
    {
        typeInto(window.txtCell[0], first);
        typeInto(window.txtCell[1], last);
        clickButton(window.cmdButton[0]);
    }

    // A click on a column entry of the field map opens its editor; the text goes in and Return
    // commits it.
    static void typeFieldColumn(frmImport& window, int row, const QString& typed)
    {
        grid::GridView& view = *window.grdDatabaseView;
        click(view.viewport(), view.cellRect(row, 1).center());
        // F2 would be one key too many if the click has already opened the editor, so it is
        // pressed only when the grid is not editing yet.
        if (!window.grdDatabase->isEditing())
            press(Qt::Key_F2);
        // An entry holds two digits at most, so two Backspaces from its end empty it: "12" becomes
        // "1" and then nothing. With an empty text the entry is therefore cleared. A longer entry
        // would need more Backspaces here.
        press(Qt::Key_End);
        press(Qt::Key_Backspace);
        press(Qt::Key_Backspace);
        type(typed);
        press(Qt::Key_Return);
    }

    // The MMC chosen from the box by the arrow keys, as each step is a choice of the user.
    static void chooseMmc(frmImport& window, const QString& mmc)
    {
        QComboBox& box = *window.cboMmc;
        click(box.lineEdit(), box.lineEdit()->rect().center());
        // findText gives -1 for an MMC that is not in the box. The assertion then leaves before
        // the loop, which would otherwise walk towards an index that cannot be reached by the
        // arrow keys.
        const int wanted = box.findText(mmc);
        ASSERT_GE(wanted, 0);
        // The index is read again after each key, so the walk ends on the wanted entry whether it
        // starts above or below it.
        while (box.currentIndex() != wanted)
            press(box.currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    }

    static QStringList gridRow(const grid::GridModel& grid, int row)
    {
        QStringList cells;
        for (int col = 0; col < grid.Cols(); ++col)
            cells << grid.TextMatrix(row, col);
        return cells;
    }

    // Row 0 is the heading and is skipped, so element 0 belongs to grid row 1, the row that
    // typeFieldColumn calls 1. The length of the list is the number of fields the chosen MMC
    // offers.
    static QStringList fieldEntries(const frmImport& window)
    {
        QStringList entries;
        for (int row = 1; row < window.grdDatabase->Rows(); ++row)
            entries << window.grdDatabase->TextMatrix(row, 1);
        return entries;
    }

    // Sorted by port, so that two readings can be compared as a whole. SELECT * is read by
    // position, the port first and the name second; a test that builds table 104 anew has to keep
    // that column order.
    static std::vector<QStringList> stationNames()
    {
        std::vector<QStringList> names;
        auto rows = gdbWork->openRecordset("SELECT * FROM 104 ORDER BY port_no");
        for (; !rows->eof(); rows->moveNext())
            names.push_back({rows->field(0).toText(), rows->field(1).textOr("~")});
        return names;
    }

    QString stations_;
    QString lists_;
    QString entries_;
    QString partial_;
};

// The completion message: its first line, then each count line of a text and its number.
QString completion(int first, const std::vector<std::pair<int, int>>& counts)
{
    // The order of the pairs is the order of the lines. For 9988 with {9980, 0} and {9770, 1} the
    // result is text 9988, then a line of text 9980 with 0, then a line of text 9770 with 1. A
    // reason that does not occur in the expected message must be left out of the list, not passed
    // with 0.
    QString message = text(first);
    for (const auto& [id, count] : counts)
        message += "\r\n" + text(id) + " " + QString::number(count);
    return message;
}

// 4 bytes of the workbook's first record after its file header overwritten.
void damageHeader(const QString& path)
{
    // ReadWrite keeps the rest of the workbook, where WriteOnly would cut it to nothing. Bytes 512
    // to 515 are replaced and the length stays as it was. The file closes at the end of the
    // function, so the change is on disk before the window reads it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(512);
    file.write(QByteArray(4, '\xff'));
}

// Row 0 is looked at too, so column numbers left over from an earlier import count as content. A
// grid without rows or columns is empty.
bool gridIsEmpty(const grid::GridModel& grid)
{
    for (int row = 0; row < grid.Rows(); ++row) {
        for (int col = 0; col < grid.Cols(); ++col) {
            if (!grid.TextMatrix(row, col).isEmpty())
                return false;
        }
    }
    return true;
}

// Imports two ranges, maps the second and creates the names from it. The one queued OK is for the
// completion message; the question panel is part of the window and is answered by a click instead.
// The prompts and the table are checked after the window has closed.
TEST_F(ImportJourney, ARangeIsImportedAndItsStationNamesCreatedAfterTheQuestion)
{
    dialogs::Script user;
    user.answer(dialogs::OK);
    std::vector<QStringList> before;
    inImportWindow(stations_, [&](frmImport& window) {
        EXPECT_EQ(window.lblFile->text(), stations_);
        EXPECT_EQ(window.cboSheet->currentText(), "Stations");
        EXPECT_EQ(window.cboSheet->count(), 3);
        EXPECT_TRUE(window.cmdButton[0]->isEnabled());
        EXPECT_FALSE(window.cmdButton[1]->isEnabled());

        // Cells typed in small letters are taken as well. A1 to C3 gives four grid rows: the
        // column numbers in row 0, then one row for each of the three workbook rows.
        importRange(window, "a1", "c3");
        const grid::GridModel& grid = *window.grdFile;
        ASSERT_EQ(grid.Rows(), 4);
        ASSERT_EQ(grid.Cols(), 3);
        EXPECT_EQ(gridRow(grid, 0), QStringList({"1", "2", "3"}));
        EXPECT_EQ(gridRow(grid, 1), QStringList({"201", "Front desk", "2024-01-15"}));
        EXPECT_EQ(gridRow(grid, 3), QStringList({"", "Stock room", "-7"}));
        EXPECT_TRUE(window.cmdButton[1]->isEnabled());
        screenshot(&window, "frmImport-range");

        // This range takes the place of the first one: five workbook rows and the heading make
        // six, with no row of the earlier import added.
        importRange(window, "A1", "B5");
        EXPECT_EQ(grid.Rows(), 6);
        typeFieldColumn(window, 1, "1");
        typeFieldColumn(window, 2, "2");
        EXPECT_EQ(fieldEntries(window), QStringList({"1", "2"}));

        // Read before Create is clicked, since the names of the ports that the import does not
        // touch are compared with this afterwards.
        before = stationNames();
        bool asked = false;
        // Armed before Create is clicked, because the panel comes up and is answered while that
        // click is still running. The flag can therefore be checked right after the click, and it
        // shows that the question really came.
        alsoWhenShown([&] { return window.fraMsg->isVisible() ? window.fraMsg : nullptr; }, [&] {
            asked = true;
            EXPECT_EQ(window.lblMsg->text(), "Station : 200");
            EXPECT_TRUE(window.chkAll->isEnabled());
            EXPECT_FALSE(window.cmdButton[0]->isEnabled()) << "nothing starts a second run while the panel waits";
            EXPECT_FALSE(window.cmdButton[1]->isEnabled());
            EXPECT_FALSE(window.cmdButton[2]->isEnabled());
            EXPECT_FALSE(window.cboMmc->isEnabled());
            EXPECT_FALSE(window.grdDatabaseView->isEnabled());
            screenshot(&window, "frmImport-asking");
            clickButton(window.cmdYes);
        });
        clickButton(window.cmdButton[1]);
        EXPECT_TRUE(asked);
        EXPECT_FALSE(window.fraMsg->isVisible());
        EXPECT_TRUE(window.cmdButton[1]->isEnabled());
    });
    // The three row counts, 3 + 1 + 1, make up the five rows of A1 to B5. The 1 at text 9987 is no
    // further row: it counts a name that was written but cut, here "Reception d", which ends at 11
    // characters.
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = completion(9988, {{9980, 3}, {9981, 1}, {9982, 1}, {9987, 1}}),
                                                       .title = text(2160)})));
    // The imported stations end up at ports 0 to 2, so those names are spelled out and every port
    // above 2 must still have the name read before. O'Brien also shows that an apostrophe reaches
    // the table intact.
    std::vector<QStringList> expected = {{"0", "Reception d"}, {"1", "Front desk"}, {"2", "O'Brien"}};
    for (const QStringList& name : before) {
        if (name[0].toInt() > 2)
            expected.push_back(name);
    }
    EXPECT_EQ(stationNames(), expected);
    EXPECT_EQ(stored("FORMDEF", "IMPORT_FILE_PATH"), stations_);
}

// Eight refusals in a row, in one window, each with its own queued OK. The steps build on each
// other, since an entry left by one is the starting point of the next, so moving a step changes
// which message comes and breaks the ordered list at the end.
TEST_F(ImportJourney, CellsAndFieldEntriesTypedWrongAreRefused)
{
    dialogs::Script user;
    for (int i = 0; i < 8; ++i)
        user.answer(dialogs::OK);
    inImportWindow(stations_, [&](frmImport& window) {
        importRange(window, " A1", "C3");
        EXPECT_EQ(window.txtCell[0]->text(), "") << "the refused start cell is emptied";
        EXPECT_TRUE(window.txtCell[0]->hasFocus());
        // The start cell is typed again because the refusal emptied it; otherwise the blank end
        // cell below would not be the only thing wrong.
        typeInto(window.txtCell[0], "A1");
        typeInto(window.txtCell[1], "  ");
        clickButton(window.cmdButton[0]);
        importRange(window, "A1", "C0");
        EXPECT_EQ(window.grdFile->Rows(), 20) << "a refused range leaves the grid";
        importRange(window, "A1", "C3");
        ASSERT_EQ(window.grdFile->Cols(), 3);

        // The second field keeps a valid column while the first is tried with 0 and then 4. The
        // range A1 to C3 has three columns, so 1 to 3 are allowed and both values lie just
        // outside.
        typeFieldColumn(window, 1, "0");
        typeFieldColumn(window, 2, "2");
        clickButton(window.cmdButton[1]);
        EXPECT_EQ(fieldEntries(window), QStringList({"", "2"})) << "column 0 is refused and emptied";
        typeFieldColumn(window, 1, "4");
        clickButton(window.cmdButton[1]);
        EXPECT_EQ(fieldEntries(window), QStringList({"", "2"})) << "a column beyond the range is refused";
        typeFieldColumn(window, 1, "123");
        EXPECT_EQ(fieldEntries(window)[0], "12") << "a third digit is refused";
        grid::GridView& view = *window.grdDatabaseView;
        click(view.viewport(), view.cellRect(1, 1).center());
        if (!window.grdDatabase->isEditing())
            press(Qt::Key_F2);
        // One Backspace takes "12" to "1". That value is needed below: the second field is then
        // given 1 as well, which makes two fields claim the same column, and after that it is
        // emptied, which leaves Name without a column.
        press(Qt::Key_End);
        press(Qt::Key_Backspace);
        press(Qt::Key_Return);
        EXPECT_EQ(fieldEntries(window)[0], "1") << "Backspace works in a full entry";
        typeFieldColumn(window, 2, "1");
        clickButton(window.cmdButton[1]);
        typeFieldColumn(window, 2, "");
        clickButton(window.cmdButton[1]);

        // On the option's circle: a wide option takes clicks on its circle and caption only.
        click(window.optTenant[1], QPoint(6, window.optTenant[1]->height() / 2));
        // The tenant is chosen before the MMC changes, to see that the choice outlives 705 and
        // 728, where the frame is disabled, and is still there on the return to 104.
        EXPECT_EQ(window.mnTenantIndex, 1);
        chooseMmc(window, "705");
        EXPECT_FALSE(window.fraTenant->isEnabled());
        EXPECT_EQ(fieldEntries(window), QStringList({"", "", "", ""})) << "another MMC empties the entries";
        chooseMmc(window, "728");
        EXPECT_FALSE(window.fraTenant->isEnabled());
        chooseMmc(window, "104");
        EXPECT_TRUE(window.fraTenant->isEnabled());
        EXPECT_TRUE(window.optTenant[1]->isChecked());
        EXPECT_EQ(window.mnTenantIndex, 1);

        // Typed straight into the box, since chooseMmc only reaches numbers that are in its list.
        typeInto(window.cboMmc->lineEdit(), "999");
        clickButton(window.cmdButton[1]);
    });
    // The 3 is the column count of the imported range, and the same text is expected for column 0
    // and for column 4.
    const QString rangeText = text(2176) + "Station" + text(2177) + "\r\n" + text(2178) + "3" + text(2179);
    EXPECT_THAT(user.prompts(),
                ElementsAre(IsMessage({.text = text(2172), .title = text(2024)}),
                            IsMessage({.text = text(2171), .title = text(2024)}),
                            IsMessage({.text = text(2180), .title = text(2024)}),
                            IsMessage({.text = rangeText, .title = text(2024)}),
                            IsMessage({.text = rangeText, .title = text(2024)}),
                            IsMessage({.text = "[" + text(291) + "]  " + text(9185), .title = text(9186)}),
                            IsMessage({.text = text(2174) + "Name" + text(2175), .title = text(2024)}),
                            IsMessage({.text = text(9671), .title = text(2024)})));
}

// Follows the window from a remembered path without a file through a good workbook, another one, a
// cancelled dialog and a file that is no workbook. The missing remembered file empties the window
// without a message: the five prompts are the four file dialogs and one refusal.
TEST_F(ImportJourney, AWorkbookGoneOrReplacedLeavesTheChoicesItShould)
{
    dialogs::Script user;
    const QString notAWorkbook = pathOf("notes.xls");
    {
        QFile file(notAWorkbook);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a workbook");
    }
    // The answers are used up in the order of the clicks below. The empty path stands for a
    // cancelled dialog, and the final OK is for the message that refuses the last file.
    user.file(stations_).file(lists_).file(QString()).file(notAWorkbook).answer(dialogs::OK);
    inImportWindow(pathOf("gone.xls"), [&](frmImport& window) {
        EXPECT_EQ(window.lblFile->text(), "");
        EXPECT_EQ(window.cboSheet->count(), 0);
        EXPECT_FALSE(window.cboSheet->isEnabled());
        EXPECT_FALSE(window.cmdButton[0]->isEnabled());
        EXPECT_FALSE(window.cmdButton[1]->isEnabled());

        clickButton(window.cmdFile);
        EXPECT_EQ(window.lblFile->text(), stations_);
        EXPECT_TRUE(window.cboSheet->isEnabled());
        EXPECT_TRUE(window.cmdButton[0]->isEnabled());
        clickButton(window.cmdFile);
        // The sheets of the first workbook are replaced, not added to: two entries, where the
        // three of stations_ would have made five.
        EXPECT_EQ(window.cboSheet->itemText(0), "Lists");
        EXPECT_EQ(window.cboSheet->itemText(1), "Codes");
        EXPECT_EQ(window.cboSheet->count(), 2);
        EXPECT_EQ(window.cboSheet->currentText(), "Lists");
        clickButton(window.cmdFile);
        EXPECT_EQ(window.lblFile->text(), lists_) << "a cancelled dialog keeps the workbook";
        EXPECT_EQ(window.cboSheet->count(), 2);

        clickButton(window.cmdFile);
        EXPECT_EQ(window.lblFile->text(), "");
        EXPECT_EQ(window.cboSheet->count(), 0);
        EXPECT_FALSE(window.cmdButton[0]->isEnabled());
    });
    ASSERT_EQ(user.prompts().size(), 5u);
    EXPECT_THAT(user.prompts()[4], IsMessage({.text = text(2180), .title = text(2024)}));
    EXPECT_EQ(stored("FORMDEF", "IMPORT_FILE_PATH"), pathOf("gone.xls")) << "only an Import stores a path";
}

// A path may lead to a pipe that nobody writes to, where a plain read would wait without end. The
// test offers one as the remembered path and again from the file dialog, then lets a real workbook
// run out of time.
TEST_F(ImportJourney, APipeRememberedOrChosenIsRefusedAtOnceAndASlowWorkbookIsGivenUp)
{
    UnansweredPipe pipe(pathOf("pipe.xls"));
    ASSERT_TRUE(pipe.made());
    dialogs::Script user;
    // The first OK is for the refusal that comes while the window opens with the remembered pipe,
    // the second for the refusal of the same pipe when it is chosen.
    user.answer(dialogs::OK).file(pathOf("pipe.xls")).answer(dialogs::OK).file(stations_);
    inImportWindow(pathOf("pipe.xls"), [&](frmImport& window) {
        EXPECT_EQ(window.lblFile->text(), "");
        clickButton(window.cmdFile);
        EXPECT_EQ(window.lblFile->text(), "");
        EXPECT_EQ(window.cboSheet->count(), 0);

        clickButton(window.cmdFile);
        ASSERT_EQ(window.lblFile->text(), stations_);
        // Set only after the workbook has been chosen, because choosing it has to read its sheets.
        // With a limit of 0 the import runs out of time however fast the disk is. The limit is not
        // tied to this window, so it is raised again before the lambda ends.
        workbook::SetReadTimeLimit(std::chrono::milliseconds(0));
        user.answer(dialogs::OK);
        importRange(window, "A1", "C3");
        workbook::SetReadTimeLimit(std::chrono::seconds(5));
    });
    EXPECT_FALSE(pipe.released()) << "the window waited on the pipe";
    std::vector<dialogs::Prompt> messages;
    for (const dialogs::Prompt& prompt : user.prompts()) {
        // The script records file dialogs among its prompts, so they are filtered out and only the
        // three messages are compared. The last one differs: a workbook given up for time has its
        // own text, not that of an unreadable one.
        if (prompt.kind == dialogs::PromptKind::Message)
            messages.push_back(prompt);
    }
    EXPECT_THAT(messages, ElementsAre(IsMessage({.text = text(2180), .title = text(2024)}),
                                      IsMessage({.text = text(2180), .title = text(2024)}),
                                      IsMessage({.text = text(9924), .title = text(2024)})));
}

// The import is all or nothing once the table refuses a row: an earlier row of the same run has to
// be undone with it, and the failure message comes in place of the completion message.
TEST_F(ImportJourney, AFailingRowLeavesEveryStationNameAsItWas)
{
    dialogs::Script user;
    user.answer(dialogs::OK);
    std::vector<QStringList> before;
    inImportWindow(stations_, [&](frmImport& window) {
        // Names of at most 9 characters: the cut name of station 200 cannot be stored.
        before = stationNames();
        gdbWork->execute("DROP TABLE 104");
        gdbWork->createTable({"104", {{"port_no", db::FieldType::Integer}, {"name", db::FieldType::Text, 9}}});
        for (const QStringList& name : before)
            gdbWork->execute(QStringLiteral("INSERT INTO 104 (port_no, name) VALUES (%1, %2)")
                                 .arg(name[0], db::quote(name[1])));
        // Starting at row 2 leaves out "Front desk", whose 10 characters would not fit the 9
        // either. The failure then comes from "Reception d", after a row that could be stored.
        importRange(window, "A2", "B4");
        typeFieldColumn(window, 1, "1");
        typeFieldColumn(window, 2, "2");
        alsoWhenShown([&] { return window.fraMsg->isVisible() ? window.fraMsg : nullptr; },
                      [&] { clickButton(window.cmdYes); });
        clickButton(window.cmdButton[1]);
    });
    EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(9670), .title = text(2024)})));
    EXPECT_EQ(stationNames(), before) << "station 202 of the row before the failure is not kept";
}

// Imports into a list that already has an entry, where the panel asks once about the whole list
// instead of about a single station, and then reads the result both from the table and from the
// sheet.
TEST_F(ImportJourney, EntriesOfTheDigitTableReplaceTheTenantsListAndShowInDigitOrder)
{
    dialogs::Script user;
    user.answer(dialogs::OK);
    inImportWindow(entries_, [&](frmImport& window) {
        // Done inside the drive, when startOnFixture has already put the program on its file. This
        // entry gives the panel something to ask about, and its 777 must be missing from the list
        // read at the end.
        gdbWork->execute("INSERT INTO 714 (entry_no, tenant_no, incom_digit) VALUES (0, 0, '777')");
        importRange(window, "A2", "D6");
        chooseMmc(window, "714");
        typeFieldColumn(window, 1, "1");
        typeFieldColumn(window, 2, "2");
        typeFieldColumn(window, 8, "3");
        typeFieldColumn(window, 11, "4");
        screenshot(&window, "frmImport-714-mapped");
        bool asked = false;
        alsoWhenShown([&] { return window.fraMsg->isVisible() ? window.fraMsg : nullptr; }, [&] {
            asked = true;
            EXPECT_EQ(window.lblMsg->text(), "") << "the question is about the whole list";
            EXPECT_FALSE(window.chkAll->isEnabled());
            screenshot(&window, "frmImport-714-clear");
            clickButton(window.cmdYes);
        });
        clickButton(window.cmdButton[1]);
        EXPECT_TRUE(asked);
    });
    EXPECT_THAT(user.prompts(),
                ElementsAre(IsMessage({.text = completion(9988, {{9980, 4}, {9982, 1}}), .title = text(2160)})));
    // The port of station 201 is looked up in the table, so the expected record does not hang on a
    // fixed number. The size is asserted first because station[0][0] is read below.
    const auto station = recordsOfQuery("SELECT port_no FROM 724 WHERE tenant1_no = '201'");
    ASSERT_EQ(station.size(), 1u);
    // The digits are ordered as text, character by character: 0101, 101, 55, 9*1#. By value 55
    // would come before 101. The numbers 0 to 3 are given out in that order, and the sheet opened
    // below shows entry 0 in its row 1 and an empty row after the last entry.
    EXPECT_EQ(recordsOfQuery("SELECT entry_no, incom_digit, kind1, dest1, name, camp_on FROM 714 WHERE tenant_no = 0 "
                             "ORDER BY entry_no"),
              (std::vector<QStringList>{{"0", "0101", "1", station[0][0], "Reception", "1"},
                                        {"1", "101", "3", "0", "Trunks", "1"},
                                        {"2", "55", "4", "-32768", "Busy line", "0"},
                                        {"3", "9*1#", "2", "0", "Night", "0"}}));

    frmChild& sheet = openSheetByKeys(714);
    const QStringList digits = {"0101", "101", "55", "9*1#", ""};
    for (int row = 1; row <= digits.size(); ++row)
        EXPECT_EQ(cell(sheet, row, 1), digits[row - 1]) << "row " << row;
    clickCell(sheet, 1, 1);
    screenshot(window_, "mmc714-imported");
}

TEST_F(ImportJourney, ARowThatAFullListCannotTakeIsLeftOutAndCounted)
{
    dialogs::Script user;
    user.answer(dialogs::OK);
    inImportWindow(lists_, [&](frmImport& window) {
        // The 1500 entries are put in under one transaction, not one for each insert. Their
        // numbers run from 20000 to 21499, so none of them can be mistaken for the number 1 that
        // the last query looks for.
        gdbWork->beginTrans();
        for (int entry = 0; entry < 1500; ++entry)
            gdbWork->execute(QStringLiteral("INSERT INTO 728 (entry_no, number, name) VALUES (%1, '%2', 'Stored')")
                                 .arg(entry)
                                 .arg(20000 + entry));
        gdbWork->commitTrans();
        importRange(window, "A1", "B1");
        chooseMmc(window, "728");
        typeFieldColumn(window, 1, "1");
        typeFieldColumn(window, 2, "2");
        // No keeps the stored entries, so the list stays full and the single row of A1 to B1 finds
        // no place. It is counted under its own text, with 0 rows written.
        alsoWhenShown([&] { return window.fraMsg->isVisible() ? window.fraMsg : nullptr; },
                      [&] { clickButton(window.cmdNo); });
        clickButton(window.cmdButton[1]);
    });
    EXPECT_THAT(user.prompts(),
                ElementsAre(IsMessage({.text = completion(9988, {{9980, 0}, {9770, 1}}), .title = text(2160)})));
    EXPECT_TRUE(recordsOfQuery("SELECT * FROM 728 WHERE number = '1'").empty());
}

// Rows the rules leave out stay out, and the completion message says so: the rows written, the
// rows left out by reason, and the names cut to the field's length, as the table holds them.
TEST_F(ImportJourney, APartialImportCountsTheRowsWrittenAndLeftOutByReasonAndTheTextsCut)
{
    dialogs::Script user;
    user.answer(dialogs::OK);
    inImportWindow(partial_, [&](frmImport& window) {
        // With the table empty, the names read afterwards can only come from this import. No click
        // on the panel is armed here, so the run has to get through without a question.
        gdbWork->execute("DELETE * FROM 104");
        importRange(window, "A1", "B12");
        typeFieldColumn(window, 1, "1");
        typeFieldColumn(window, 2, "2");
        clickButton(window.cmdButton[1]);
    });
    const std::vector<QStringList> names = recordsOfQuery("SELECT port_no, name FROM 104 ORDER BY port_no");
    EXPECT_EQ(names, (std::vector<QStringList>{{"1", "Front desk"}, {"2", "Operator"}, {"3", "Accounts an"},
                                               {"4", "Lab"}, {"5", "Stock"}, {"6", "Workshop"}}));
    // The count in the message is taken from the table itself, so the two cannot drift apart. The
    // 6 rows written and the 1 + 2 + 1 + 2 left out are the twelve rows of A1 to B12; the last 1
    // is the cut name "Accounts an", already among the six.
    const int written = int(names.size());
    EXPECT_THAT(user.prompts(),
                ElementsAre(IsMessage({.text = completion(9988, {{9980, written}, {9981, 1}, {9982, 2}, {9983, 1},
                                                                 {9984, 2}, {9987, 1}}),
                                       .title = text(2160)})));
}

// A workbook whose header is damaged is refused with the text of every unreadable workbook, when
// it is chosen and when it was damaged after its sheets were listed; the rows of the workbook
// imported before leave the grid, and Create has nothing to write.
TEST_F(ImportJourney, AWorkbookWithADamagedHeaderIsRefusedAndLeavesNoEarlierRows)
{
    const QString damaged = pathOf("damaged.xls");
    ASSERT_TRUE(QFile::copy(stations_, damaged));
    damageHeader(damaged);
    dialogs::Script user;
    user.file(damaged).answer(dialogs::OK).file(lists_);
    inImportWindow(stations_, [&](frmImport& window) {
        // A good import comes first, so that there are rows in the grid which the refusal of the
        // next workbook has to clear.
        importRange(window, "A1", "C3");
        ASSERT_EQ(window.grdFile->TextMatrix(1, 1), "Front desk");
        clickButton(window.cmdFile);
        EXPECT_EQ(window.lblFile->text(), "");
        EXPECT_EQ(window.cboSheet->count(), 0);
        EXPECT_FALSE(window.cmdButton[0]->isEnabled());
        EXPECT_FALSE(window.cmdButton[1]->isEnabled()) << "no rows to create";
        EXPECT_TRUE(gridIsEmpty(*window.grdFile)) << "the rows of the earlier workbook are gone";

        clickButton(window.cmdFile);
        importRange(window, "A1", "B1");
        ASSERT_EQ(window.grdFile->TextMatrix(1, 1), "Hotel");
        // The sheets of lists_ are already listed and the cells still say A1 and B1, so only the
        // button is clicked again. The import has to read the file anew to notice the damage, and
        // may not fall back on what it read before.
        damageHeader(lists_);
        user.answer(dialogs::OK);
        clickButton(window.cmdButton[0]);
        EXPECT_FALSE(window.cmdButton[1]->isEnabled()) << "no rows to create";
        EXPECT_TRUE(gridIsEmpty(*window.grdFile)) << "the rows of the workbook now damaged are gone";
    });
    std::vector<dialogs::Prompt> messages;
    for (const dialogs::Prompt& prompt : user.prompts()) {
        if (prompt.kind == dialogs::PromptKind::Message)
            messages.push_back(prompt);
    }
    EXPECT_THAT(messages, ElementsAre(IsMessage({.text = text(2180), .title = text(2024)}),
                                      IsMessage({.text = text(2180), .title = text(2024)})));
}

} // namespace
