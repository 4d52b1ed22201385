// The card and port comparison before an upload: the window over a work database and a
// configuration file made from the template, then the whole Upload to System against the
// simulated system over the LAN.

#include "../tree/online_fixture.h"

#include "app/derEdevud.h"
#include "app/frmCompare.h"
#include "app/frmData.h"
#include "app/frmLoad.h"
#include "app/frmPW.h"
#include "app/frmSelectItem.h"
#include "core/paths.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "link/link_message.h"
#include "sheetwin/frmChild.h"
#include "shellstate/shell_globals.h"
#include "simulator.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <optional>

namespace {

// One row of table 806. Cabinet and slot count from 0 here, while the window counts from 1, so {0,
// 1, 5} is listed as "C1 - S2".
struct Card {
    int cabinet, slot, card;
};
// One row of table 8061, cut down to what the comparison looks at. An empty device is written as
// NULL, which is not the same as 255, the id that the lists show as no device.
struct Port {
    int port;
    std::optional<int> device;
};
using Rows = std::vector<QStringList>;

// The plant that the cases start from. In the lists card 5 reads "6SLI", card 4 "8SLI" and device
// 15 "SLT".
const std::vector<Card> kCards = {{0, 0, 0}, {0, 1, 5}, {0, 2, 4}, {0, 3, 4}};
const std::vector<Port> kPorts = {{21, 15}, {22, 15}, {23, 15}, {24, 15}, {25, 15}};

// Works on its own copy, so the shared plant stays as it is. The entry with the same cabinet and
// slot is replaced; if there is none, the list comes back unchanged and nothing is added.
std::vector<Card> with(std::vector<Card> cards, Card changed)
{
    for (Card& card : cards) {
        if (card.cabinet == changed.cabinet && card.slot == changed.slot)
            card = changed;
    }
    return cards;
}

// The same for ports, matched by port number. Calls can be nested to change two ports, as the NULL
// case does.
std::vector<Port> with(std::vector<Port> ports, Port changed)
{
    for (Port& port : ports) {
        if (port.port == changed.port)
            port = changed;
    }
    return ports;
}

// Only inserts, so rows already in the tables stay. Cabinet, slot and position are 0 for each
// port, since these tests tell ports apart by number alone.
void putPlant(db::Database& database, const std::vector<Card>& cards, const std::vector<Port>& ports)
{
    for (const Card& card : cards)
        database.execute(QStringLiteral("INSERT INTO 806 (cabinet_no, slot_no, card_id, card_choice, spare4, spare5, "
                                        "card2_id) VALUES (%1, %2, %3, 0, 0, 0, 0)")
                             .arg(card.cabinet)
                             .arg(card.slot)
                             .arg(card.card));
    for (const Port& port : ports)
        database.execute(QStringLiteral("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) "
                                        "VALUES (%1, %2, 0, 0, 0)")
                             .arg(port.port)
                             .arg(port.device ? QString::number(*port.device) : QStringLiteral("NULL")));
}

// Collects the rows below the two header rows as place, system value and file value. A grid with
// nothing but headers gives an empty list.
Rows dataRows(const grid::GridModel& grid)
{
    Rows rows;
    for (int row = 2; row < grid.Rows(); ++row)
        rows.push_back({grid.TextMatrix(row, 0), grid.TextMatrix(row, 1), grid.TextMatrix(row, 2)});
    return rows;
}

// Sends a real mouse click to the middle of the widget instead of calling its handler, so a
// disabled button does not react, which one test depends on.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Does nothing unless the environment variable names a directory, so ordinary runs write no
// pictures. It grabs the whole top-level window even when given a child widget.
void saveScreenshot(QWidget* widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("CORV_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->window()->grab().save(dir + "/" + name + ".png");
}

// Notes whether the selection window opened, and whether the comparison window was on the
// screen then; answers it with `press` (Cancel unless told otherwise).
class SelectionWatch {
public:
    // Polls every millisecond for an active modal selection window. The timer can fire only while
    // an event loop runs, which the modal window itself provides, so a watch must exist before the
    // call that may open the window.
    explicit SelectionWatch(std::function<void(frmSelectItem&)> press = {})
        : press_(std::move(press))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* select = qobject_cast<frmSelectItem*>(QApplication::activeModalWidget());
            // Many polls see the same window, and seen_ makes it count once. Being a QPointer, it
            // turns null when that window is destroyed, so a later window at the same address
            // still counts.
            if (!select || !select->isVisible() || select == seen_)
                return;
            seen_ = select;
            ++opened;
            // Taken at the moment the selection is first seen, and once true it stays true,
            // because the comparison may be gone by the time the test asks.
            compareShown = compareShown || (CompareWindow() && CompareWindow()->isVisible());
            // The answer waits for the next turn of the event loop, so this handler returns before
            // a click closes the window or starts a long upload. With the window as context, Qt
            // drops the answer if the window is destroyed first.
            QTimer::singleShot(0, select, [this, select] {
                if (press_)
                    press_(*select);
                else
                    click(select->cmdButton[1]);
            });
        });
        timer_.start(1);
    }

    int opened = 0;
    bool compareShown = false;

private:
    std::function<void(frmSelectItem&)> press_;
    QTimer timer_;
    QPointer<frmSelectItem> seen_;
};

// The window over the template's work database and file, as the passcode window leaves the
// program for an upload: the file current and the transfer mode 1.
class CompareWindowTest : public TreeTest {
protected:
    // Two databases stand for the two sides: workdb.mdb holds what the system sent, and the
    // configuration file is open as gdbWork, as it is during an upload. Both come from the same
    // template, so they differ only in what a test plants.
    void SetUp() override
    {
        TreeTest::SetUp();
        window_ = &startProgram();
        file_ = configurationFile("upload.dpl");
        ASSERT_TRUE(QFile::copy(pathOf("DB_100D/D100pInit.mdb"), pathOf("DB_100D/workdb.mdb")));
        // QFile::copy carries over the permissions of its source, so a read-only template would
        // give a work database that plant() could not write to.
        QFile::setPermissions(pathOf("DB_100D/workdb.mdb"), QFile::ReadOwner | QFile::WriteOwner);
        gsDbPath = file_;
        gdbWork = db::Database::open(file_);
        gnTransferMode = 1;
    }

    // The window goes before the database it was filled from, and both before the base class
    // cleans up. Deleting a null pointer is harmless, so tests whose window has already closed
    // need no special case.
    void TearDown() override
    {
        delete CompareWindow();
        gdbWork.reset();
        TreeTest::TearDown();
    }

    void plant(const std::vector<Card>& systemCards, const std::vector<Port>& systemPorts,
               const std::vector<Card>& fileCards, const std::vector<Port>& filePorts)
    {
        // The database opened here is a temporary, closed at the end of the statement, so the rows
        // are written before the window opens the same file.
        putPlant(*db::Database::open(pathOf("DB_100D/workdb.mdb")), systemCards, systemPorts);
        putPlant(*gdbWork, fileCards, filePorts);
    }

    // Gives null when the comparison found nothing to show and did not stay, so callers check the
    // result.
    frmCompare* show()
    {
        ShowCompareWindow();
        return CompareWindow();
    }

    // An abandoned upload must undo what SetUp imitated: the transfer mode returns to 0, gdbWork
    // points to the system's work database again instead of the file, and the main window accepts
    // commands.
    void expectUploadAbandoned() const
    {
        EXPECT_EQ(CompareWindow(), nullptr);
        EXPECT_EQ(gnTransferMode, 0);
        ASSERT_TRUE(gdbWork);
        EXPECT_EQ(gdbWork->path(), pathOf("DB_100D/workdb.mdb"));
        EXPECT_TRUE(window_->FrameEnabled());
    }

    derEdevud* window_ = nullptr;
    QString file_;
};

// One comparison: the plant of each side and the rows each grid should then show. An empty
// cardRows list means no card differences, while nullopt means the blank rows shown when the
// numbers of cards differ.
struct ListCase {
    const char* name;
    std::vector<Card> systemCards, fileCards;
    std::vector<Port> systemPorts, filePorts;
    std::optional<Rows> cardRows;   // nullopt: the designed empty rows
    Rows portRows;
};

// The cases are built before any test body runs, so they carry this mark and withNone puts in the
// program's own text later.
const QString kNone = "<none>";   // text 10000, put in by the test

Rows withNone(Rows rows)
{
    for (QStringList& row : rows)
        row.replaceInStrings(kNone, text(10000));
    return rows;
}

// Joins the window fixture with the case parameter, so each case gets a fresh program and fresh
// databases.
class CompareLists : public CompareWindowTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(CompareLists, TheWindowStaysWithTheDifferences)
{
    const ListCase& c = GetParam();
    plant(c.systemCards, c.systemPorts, c.fileCards, c.filePorts);
    // Set up before the window is shown: should the selection open by mistake, the watch cancels
    // it and the test fails on the count instead of waiting in a modal window.
    SelectionWatch select;
    frmCompare* compare = show();
    ASSERT_NE(compare, nullptr);
    EXPECT_TRUE(compare->isVisible());
    EXPECT_EQ(select.opened, 0);
    EXPECT_FALSE(window_->FrameEnabled()) << "no sheet may open meanwhile";
    if (c.cardRows) {
        EXPECT_EQ(dataRows(*compare->grdCard), withNone(*c.cardRows));
    } else {
        // Two header rows and 36 blank ones. The cards are not listed one by one in this case.
        EXPECT_EQ(compare->grdCard->Rows(), 2 + 36);
        EXPECT_EQ(dataRows(*compare->grdCard), Rows(36, QStringList{"", "", ""}));
    }
    EXPECT_EQ(dataRows(*compare->grdPort), withNone(c.portRows));
    EXPECT_TRUE(compare->cmdButton[0]->isEnabled());
}

// Each case isolates one rule. Ten cards against eleven differ in number, so the card grid stays
// blank although all have the same place and id. Card 255 in the file reads as none, while 99,
// which has no definition, shows as its number. With NULL for port 22 on the system and for port
// 21 in the file, neither is listed, and only port 25, 15 against 16, remains. Ports 23 and 24 are
// missing from the system and are listed even when the file has 255, none on both sides.
INSTANTIATE_TEST_SUITE_P(
    Plants, CompareLists,
    ::testing::Values(
        ListCase{"OnePortDevice", kCards, kCards, kPorts, with(kPorts, {23, 20}), Rows{},
                 Rows{{"23", "SLT", "Digital Keyset"}}},
        ListCase{"TenCardsAgainstEleven", std::vector<Card>(10, {0, 0, 5}), std::vector<Card>(11, {0, 0, 5}), kPorts,
                 kPorts, std::nullopt, Rows{}},
        ListCase{"NoCardInTheFile", kCards, with(kCards, {0, 1, 255}), kPorts, kPorts,
                 Rows{{"C1 - S2", "6SLI", kNone}}, Rows{}},
        ListCase{"CabinetAndSlotCountFromOne", kCards, with(kCards, {0, 3, 5}), kPorts, kPorts,
                 Rows{{"C1 - S4", "8SLI", "6SLI"}}, Rows{}},
        ListCase{"IdsWithoutADefinitionShowTheirNumber", kCards, with(kCards, {0, 2, 99}), kPorts,
                 with(kPorts, {21, 199}), Rows{{"C1 - S3", "8SLI", "99"}}, Rows{{"21", "SLT", "199"}}},
        ListCase{"NullIsNotCompared", kCards, kCards, with(kPorts, {22, std::nullopt}),
                 with(with(kPorts, {21, std::nullopt}), {25, 16}), Rows{}, Rows{{"25", "SLT", "Door Phone"}}},
        ListCase{"PortsTheSystemLacks", kCards, kCards, {{21, 15}, {22, 15}}, {{21, 15}, {22, 15}, {23, 16}, {24, 255}},
                 Rows{}, Rows{{"23", kNone, "Door Phone"}, {"24", kNone, kNone}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompareWindowTest, NothingDifferentOpensTheSelectionAtOnce)
{
    // The system's ports beyond the file's are not looked at.
    plant(kCards, kPorts, kCards, {{21, 15}, {22, 15}});
    SelectionWatch select;
    // The selection runs modally inside this call, so by the time it returns the watch has counted
    // and cancelled it. Ports 21 and 22 agree, and the system's 23 to 25 must not count as
    // differences.
    ShowCompareWindow();
    EXPECT_EQ(select.opened, 1);
    EXPECT_FALSE(select.compareShown);
    EXPECT_EQ(CompareWindow(), nullptr);
    EXPECT_TRUE(window_->FrameEnabled());
}

// The port differences name the devices in the language shown.
TEST_F(CompareWindowTest, ThePortsNameTheirDevicesInTheLanguageShown)
{
    // The language is a global that outlives the test, so it is kept here and put back at the end.
    const std::uint8_t language = gnLanguage;
    gnLanguage = 10;
    plant(kCards, kPorts, kCards, with(kPorts, {23, 16}));
    // A plain if with ADD_FAILURE is used because a failed ASSERT would return at once and leave
    // language 10 set for the tests that follow.
    if (frmCompare* compare = show())
        EXPECT_EQ(dataRows(*compare->grdPort), (Rows{{"23", "SLT", "Домофон"}}));
    else
        ADD_FAILURE() << "the window did not stay";
    gnLanguage = language;
}

// One card and one port differ, so each grid has exactly one data row under its headers, which
// gives the 3 rows checked at the end.
TEST_F(CompareWindowTest, TheGridsHaveTwoMergedHeaderRows)
{
    plant(kCards, kPorts, with(kCards, {0, 1, 4}), with(kPorts, {23, 20}));
    frmCompare* compare = show();
    ASSERT_NE(compare, nullptr);
    saveScreenshot(compare, "frmCompare");
    EXPECT_EQ(compare->windowTitle(), text(200));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(compare->Label1[i]->text(), text(201 + i)) << i;
    EXPECT_EQ(compare->cmdButton[0]->text(), text(205));
    EXPECT_EQ(compare->cmdButton[1]->text(), text(206));
    // Both grids share one layout and differ only in the header texts and in the width of the
    // first column, so one loop checks them both.
    const struct {
        grid::GridModel* grid;
        int first, info, width;
    } grids[] = {{compare->grdCard, 8384, 9143, 1200}, {compare->grdPort, 8382, 9145, 900}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.first);
        EXPECT_EQ(g.grid->FixedRows(), 2);
        EXPECT_EQ(g.grid->FixedCols(), 1);
        EXPECT_EQ((QStringList{g.grid->TextMatrix(0, 0), g.grid->TextMatrix(0, 1), g.grid->TextMatrix(0, 2)}),
                  (QStringList{text(g.first), text(g.info), text(g.info)}));
        EXPECT_EQ((QStringList{g.grid->TextMatrix(1, 0), g.grid->TextMatrix(1, 1), g.grid->TextMatrix(1, 2)}),
                  (QStringList{text(g.first), text(352), text(9144)}));
        // The ranges read top, left, bottom, right. The first column's title spans both header
        // rows, {0, 0, 1, 0}, the upper title spans columns 1 and 2, {0, 1, 0, 2}, and the cells
        // below it stay single. The merged cells hold the same text, as checked just above.
        EXPECT_EQ(g.grid->mergedRange(0, 0), (grid::CellRange{0, 0, 1, 0}));
        EXPECT_EQ(g.grid->mergedRange(0, 2), (grid::CellRange{0, 1, 0, 2}));
        EXPECT_EQ(g.grid->mergedRange(1, 1), (grid::CellRange{1, 1, 1, 1}));
        EXPECT_EQ(g.grid->ColWidth(0), g.width);
        EXPECT_EQ(g.grid->ColWidth(1), 1700);
        EXPECT_EQ(g.grid->ColWidth(2), 1700);
        EXPECT_EQ(g.grid->RowHeight(0), 350);
        EXPECT_EQ(g.grid->RowHeight(1), 350);
        EXPECT_EQ(g.grid->cellAlignment(2, 1), grid::flexAlignCenterCenter);
        EXPECT_EQ(g.grid->Rows(), 3);
    }
}

// With no port rows in the file there is nothing to compare: the labels change to a message, both
// grids keep only their headers, and OK is disabled although the cards agree.
TEST_F(CompareWindowTest, AFileWithoutPortsCanOnlyBeClosed)
{
    plant(kCards, kPorts, kCards, {});
    SelectionWatch select;
    frmCompare* compare = show();
    ASSERT_NE(compare, nullptr);
    saveScreenshot(compare, "frmCompare-empty");
    EXPECT_EQ(compare->Label1[1]->text(), text(9146));
    EXPECT_EQ(compare->Label1[2]->text(), text(9147));
    EXPECT_EQ(compare->Label1[3]->text(), "");
    EXPECT_EQ(compare->grdCard->Rows(), 2);
    EXPECT_EQ(compare->grdPort->Rows(), 2);
    EXPECT_FALSE(compare->cmdButton[0]->isEnabled());
    // The disabled OK must have no effect, so the same window is still there before Close is
    // tried.
    click(compare->cmdButton[0]);
    EXPECT_EQ(CompareWindow(), compare);
    click(compare->cmdButton[1]);
    // Lets whatever the click left queued run before the window and the globals are checked.
    QApplication::processEvents();
    EXPECT_EQ(select.opened, 0);
    expectUploadAbandoned();
}

// Close must end the upload without passing through the selection window, which the watch would
// have counted.
TEST_F(CompareWindowTest, CloseAfterDifferencesAbandonsTheUpload)
{
    plant(kCards, kPorts, kCards, with(kPorts, {23, 20}));
    SelectionWatch select;
    frmCompare* compare = show();
    ASSERT_NE(compare, nullptr);
    click(compare->cmdButton[1]);
    QApplication::processEvents();
    EXPECT_EQ(select.opened, 0);
    expectUploadAbandoned();
}

TEST_F(CompareWindowTest, EscapeActsAsClose)
{
    plant(kCards, kPorts, kCards, with(kPorts, {23, 20}));
    frmCompare* compare = show();
    ASSERT_NE(compare, nullptr);
    // The key goes to the window itself and not to a button, so it tests the window's own handling
    // of Escape.
    QTest::keyClick(compare, Qt::Key_Escape);
    QApplication::processEvents();
    expectUploadAbandoned();
}

TEST_F(CompareWindowTest, OkGoesOnToTheSelectionWindow)
{
    plant(kCards, kPorts, kCards, with(kPorts, {23, 20}));
    frmCompare* compare = show();
    ASSERT_NE(compare, nullptr);
    bool frameEnabled = false;
    // The frame's state is read while the selection is open, since a check after the click could
    // not tell whether it was enabled in time. The selection is then cancelled, so nothing is
    // uploaded.
    SelectionWatch answer([&frameEnabled, this](frmSelectItem& window) {
        frameEnabled = window_->FrameEnabled();
        click(window.cmdButton[1]);
    });
    click(compare->cmdButton[0]);
    QApplication::processEvents();
    EXPECT_EQ(answer.opened, 1);
    EXPECT_TRUE(frameEnabled);
    EXPECT_EQ(CompareWindow(), nullptr);
}

// Upload to System against the simulated system: its cards and ports come from the login.
class CompareUpload : public OnLineTest {
protected:
    // The same plant goes into the simulator and into the file, so the two sides differ only where
    // a test changes one. The simulator is filled before the login, because the program reads its
    // cards and ports then.
    void SetUp() override
    {
        OnLineTest::SetUp();
        sim_->setMessageMap(dbDir() + "/SheetInfo.mdb");
        sim_->loadConfiguration(dbDir() + "/D100pInit.mdb");
        putPlant(sim_->store().database(), kCards, kPorts);
        startAgainstSimulator(kLinkLan);
        file_ = configurationFile("plant.dpl");
        putPlant(*db::Database::open(file_), kCards, kPorts);
        whenPasscodeWindowShows([](frmPW& pw) { enter(pw, "4321"); });
        window_->mnuLink_Click(0);
        ASSERT_EQ(gbOnLine, -1);
        // The tree of the system's MMCs, as the technician sees it on-line.
        ASSERT_GT(window_->tvTreeView->topLevelItemCount(), 0);
    }

    // The comparison and the transfer window can outlast a test body, so they are closed while the
    // program and the simulator still exist.
    void TearDown() override
    {
        delete CompareWindow();
        CloseTransferWindow();
        OnLineTest::TearDown();
    }

    // Link / Upload to System with the file and its passcode: returns once the passcode window
    // has closed.
    void uploadToSystem(dialogs::Script& user)
    {
        // The file choice and the passcode are prepared before the click, which runs those dialogs
        // itself. The handler set here answers with the file's passcode, where SetUp's answered
        // the login.
        user.file(file_);
        whenPasscodeWindowShows([](frmPW& pw) { enter(pw, "Ab12"); });
        window_->mnuLink_Click(3);
    }

    // Counts only messages whose kind lies in the upload range, both ends included, so the login
    // and other traffic do not matter.
    int uploadsReceived() const
    {
        int count = 0;
        for (const sim::Received& message : sim_->received())
            count += message.kind >= KIND_UPLOAD_FIRST && message.kind <= KIND_UPLOAD_LAST ? 1 : 0;
        return count;
    }

    // Reads the simulator's own table. Field 1 is device_id, and -1 means the system has no such
    // port.
    int systemDeviceOfPort(int port) const
    {
        auto rows = sim_->store().database().openRecordset(QStringLiteral("SELECT * FROM 8061 WHERE port_no = %1").arg(port));
        return rows->eof() ? -1 : int(rows->field(1).toLong());
    }

    // Changes the file alone: port 23 becomes 20 there while the system keeps 15. It has to run
    // before uploadToSystem, as the comparison reads the file then.
    void changePort23() const { executeOn(file_, "UPDATE 8061 SET device_id = 20 WHERE port_no = 23"); }

    QString file_;
};

TEST_F(CompareUpload, TheChangedPortIsShownAndOkUploadsTheFile)
{
    changePort23();
    dialogs::Script user;
    uploadToSystem(user);
    frmCompare* compare = CompareWindow();
    ASSERT_NE(compare, nullptr);
    ASSERT_TRUE(compare->isVisible());
    EXPECT_EQ(dataRows(*compare->grdPort), (Rows{{"23", "SLT", "Digital Keyset"}}));
    EXPECT_EQ(dataRows(*compare->grdCard), Rows{});
    saveScreenshot(compare, "frmCompare-online");

    // The tree opens no sheet meanwhile: it would read the system's table into the file.
    QTreeWidget& tree = *window_->tvTreeView;
    QTreeWidgetItem* group = tree.topLevelItem(0);
    ASSERT_GT(group->childCount(), 0);
    // The child has a place on the screen only once its group is expanded, and the clicks below
    // need that place.
    tree.expandItem(group);
    const QPoint at = tree.visualItemRect(group->child(0)).center();
    // Real mouse events are sent to the viewport, where Qt's item views receive them, so a
    // disabled main window blocks them. Emitting the tree's signals would go round that block.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_EQ(ActiveSheetWindow(), nullptr);
    EXPECT_EQ(uploadsReceived(), 0);

    // The answer is queued before OK is clicked, because the whole upload, including its closing
    // message, runs within that click and the events after it.
    user.answer(dialogs::OK);   // the upload's completion
    // This watch presses the selection's first button to go on, where the default would cancel.
    SelectionWatch select([](frmSelectItem& window) { click(window.cmdButton[0]); });
    click(compare->cmdButton[0]);
    QApplication::processEvents();
    EXPECT_EQ(select.opened, 1);
    EXPECT_GT(uploadsReceived(), 0);
    // The system had 15 for this port, so 20 shows that the file's value was really stored there
    // and not only sent.
    EXPECT_EQ(systemDeviceOfPort(23), 20);
    EXPECT_EQ(user.prompts().back().text.section('\n', 0, 0), text(2260));
}

TEST_F(CompareUpload, CloseSendsNothingAndLeavesTheSystemsDatabase)
{
    changePort23();
    dialogs::Script user;
    uploadToSystem(user);
    frmCompare* compare = CompareWindow();
    ASSERT_NE(compare, nullptr);
    // The login has already sent messages, so the test compares the count before and after Close
    // instead of expecting none.
    const std::size_t before = sim_->received().size();
    click(compare->cmdButton[1]);
    QApplication::processEvents();
    EXPECT_EQ(sim_->received().size(), before);
    EXPECT_EQ(systemDeviceOfPort(23), 15);
    EXPECT_EQ(gnTransferMode, 0);
    ASSERT_TRUE(gdbWork);
    EXPECT_TRUE(gdbWork->path().endsWith("workdb.mdb"));
    EXPECT_EQ(gbOnLine, -1);
    EXPECT_TRUE(window_->FrameEnabled());
}

// The system's logout while the comparison shows: the window, which shows the file's rows,
// closes with the session's file; the main window takes commands again and nothing is sent.
TEST_F(CompareUpload, TheSystemsLogoutClosesTheComparisonAndSendsNothing)
{
    changePort23();
    dialogs::Script user;
    uploadToSystem(user);
    // The window is destroyed by the logout and not by the test, so a QPointer is used: it turns
    // null then, where a plain pointer would dangle.
    QPointer<frmCompare> compare = CompareWindow();
    ASSERT_NE(compare, nullptr);
    user.answer(dialogs::OK);   // the box that tells the logout
    sim_->sendForcedLogout();
    // The logout arrives over the link, so the test keeps the event loop running until the mode
    // changes, for at most 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([] { return gbOnLine != -1; }, 10000)) << "the logout did not end the on-line mode";
    EXPECT_TRUE(QTest::qWaitFor([&compare] { return compare.isNull(); }, 10000)) << "the comparison outlived the session";
    EXPECT_TRUE(window_->FrameEnabled());
    EXPECT_EQ(uploadsReceived(), 0);
    EXPECT_EQ(gnTransferMode, 0);
}

// A verification whose system kept its own 724: the "Not Same" row opens both copies.
TEST_F(CompareUpload, TheViewerShowsTheTableTheSystemKept)
{
    constexpr int kPlanMsg = 118;
    sim_->store().database().execute("INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (0, 15, '201', '201')");
    executeOn(file_, "INSERT INTO 724 (port_no, device, tenant1_no, tenant2_no) VALUES (0, 15, '209', '209')");
    // The simulator acknowledges the 724 upload but keeps its own table. The system therefore
    // still has 201 where the file has 209, which is what the verification reports.
    sim_->script().add(kPlanMsg, sim::Outcome::AckKeepTable, 0);
    dialogs::Script user;
    user.answer(dialogs::OK);   // the verification's result
    // The check box is clicked before OK, because the selection's choices must be in place when
    // the transfer starts.
    SelectionWatch select([](frmSelectItem& window) {
        click(window.chkUpload);
        click(window.cmdButton[0]);
    });
    uploadToSystem(user);
    EXPECT_EQ(select.opened, 1);
    EXPECT_FALSE(select.compareShown) << "the same cards and ports";
    frmLoad* load = TransferWindow();
    ASSERT_NE(load, nullptr);
    // The search starts below the header row and stops at the row count if 724 is not listed,
    // which the assertion after it catches.
    int row = 1;
    while (row < load->grdMMC->Rows() && !load->grdMMC->TextMatrix(row, 0).startsWith("724"))
        ++row;
    ASSERT_LT(row, load->grdMMC->Rows());
    ASSERT_EQ(load->grdMMC->TextMatrix(row, 1), "Not Same");
    // The row may lie outside the visible part of the list. It is scrolled into view and the
    // events are processed, so that cellRect gives a point the mouse can hit.
    load->grdMMC->ShowCell(row, 0);
    QApplication::processEvents();
    QWidget* viewport = load->grdMMCView->viewport();
    const QPoint at = load->grdMMCView->cellRect(row, 0).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);

    frmData* viewer = DataWindow();
    ASSERT_NE(viewer, nullptr);
    saveScreenshot(viewer, "frmData-verified");
    EXPECT_EQ(viewer->windowTitle(), "Table : 724");
    // The transfer window is locked while the viewer is open and must be usable again once it
    // closes, as the end of the test checks.
    EXPECT_FALSE(load->isEnabled());
    // Reads the first data row from column 1 on, which gives the table's four fields in order.
    const auto rowOf = [](const grid::GridModel& grid) {
        return QStringList{grid.TextMatrix(1, 1), grid.TextMatrix(1, 2), grid.TextMatrix(1, 3), grid.TextMatrix(1, 4)};
    };
    // Grid 0 holds the file's copy and grid 1 the system's. Column 3, the first tenant number,
    // differs and must be marked on both sides.
    EXPECT_EQ(rowOf(*viewer->gridData[0]), (QStringList{"0", "15", "209", "209"}));
    EXPECT_EQ(rowOf(*viewer->gridData[1]), (QStringList{"0", "15", "201", "201"}));
    for (int side = 0; side < 2; ++side)
        EXPECT_EQ(viewer->gridData[side]->cellBackColor(1, 3), kColorModified) << side;
    viewer->close();
    QApplication::processEvents();
    EXPECT_EQ(DataWindow(), nullptr);
    EXPECT_TRUE(load->isEnabled());
}

} // namespace
