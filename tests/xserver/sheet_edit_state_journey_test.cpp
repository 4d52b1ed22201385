// Typed through the X server: an edit of a sheet window is judged against its own window's cell.
// Two sheets open, the first changed, the second opened from the tree and the save question
// answered; the first brought back to the front by the tree, the Window menu, the next-window
// key or a click on its frame; its current cell clicked, or Return, Escape or Tab typed on it; then
// Ctrl+S. Off-line and on-line (LAN and serial): the file and the system hold exactly what was
// typed and kept, nothing else: a key that types nothing changes nothing.

#include "x_journey.h"

#include "../common/simulated_system.h"
#include "../common/waits_beyond_load.h"

#include "app/derEdevud.h"
#include "core/dialogs.h"
#include "core/wait.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "link/link.h"
#include "sheetdef/cards.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/port_devices.h"
#include "shellstate/save_question.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "simulator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kTabKey = 0xff09;
constexpr int kWindowMenu = 3;
constexpr int kCascade = 2;   // of the Window menu
constexpr std::int16_t kOtherWriterQuestion = 9559;
constexpr int kBoardPortRow = 3;   // the port grid's row of the main board's port 2
constexpr int kBoardPort = 2;
constexpr int kCardSlotRow = 8;    // the card sheet's row of slot 7
constexpr int kCardColumn = 1;

enum class Mode { OffLine, Lan, Serial };
enum class Way { Tree, WindowMenu, NextWindowKey, FrameClick };
enum class Answer { Yes, No, Escape, CloseBox };
enum class CellKey { Click, Return, Escape, Tab };

struct Case {
    int first;    // the sheet changed, brought back and saved
    int second;   // the sheet opened from the tree behind it
    Way way;
    Answer answer;
    CellKey cellKey;
    Mode mode;
};

std::string nameOf(const Case& c)
{
    static const char* ways[] = {"Tree", "WindowMenu", "NextWindowKey", "FrameClick"};
    static const char* answers[] = {"Yes", "No", "Escape", "CloseBox"};
    static const char* keys[] = {"Click", "Return", "Escape", "Tab"};
    static const char* modes[] = {"OffLine", "Lan", "Serial"};
    return "Mmc" + std::to_string(c.first) + "Then" + std::to_string(c.second) + ways[int(c.way)] + answers[int(c.answer)]
           + keys[int(c.cellKey)] + modes[int(c.mode)];
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << nameOf(c);
}

// What the file or the system holds of the tables the journeys type into, one text per query.
using Holding = std::map<std::string, QString>;

// The main board's port devices and the cards of cabinet 0 apart from slot 7's, 707's entries,
// and the station numbers of the main board's ports.
const std::vector<std::string> kProbes = {
    "SELECT port_no, device_id FROM 8061 WHERE cabinet = 0 AND slot = 0 ORDER BY port_no",
    "SELECT slot_no, card_id FROM 806 WHERE cabinet_no = 0 AND slot_no <> 7 ORDER BY slot_no",
    "SELECT card_id FROM 806 WHERE cabinet_no = 0 AND slot_no = 7",
    "SELECT tenant_no, entry_no, auth_code, number FROM 707 WHERE auth_code <> '' ORDER BY tenant_no, entry_no",
    "SELECT port_no, tenant1_no FROM 724 WHERE port_no < 18 ORDER BY port_no",
    // A trunk without a record shows every option off: a record of zeros says the same.
    "SELECT port_no, option1, option2, option3, option4 FROM 410 WHERE option1 <> 0 OR option2 <> 0 OR option3 <> 0 "
    "OR option4 <> 0 ORDER BY port_no",
    "SELECT port_no, device, dial_type, direction, groups1 FROM 409 ORDER BY port_no",
};
constexpr int kPlanProbe = 4;
constexpr int kTrunkOptionProbe = 5;
constexpr int kTrunkOverviewProbe = 6;
constexpr int kTypedTrunk = 48;          // the first trunk of the fixture's LCO card
constexpr int kTrunkOptionColumn = 2;    // of 410: the trunk's first option
constexpr int kTypedPlanPort = 5;
constexpr int kStationColumn = 5;   // of 724
const QString kTypedStation = QStringLiteral("2059");

// The probes of a sheet's tables.
std::vector<std::string> probesOf(int mmc)
{
    switch (mmc) {
    case 806: return {kProbes[0], kProbes[1], kProbes[2]};
    case 707: return {kProbes[3]};
    case 410: return {kProbes[kTrunkOptionProbe]};
    case 409: return {kProbes[kTrunkOverviewProbe]};
    default: return {kProbes[kPlanProbe]};
    }
}

// A probe's rows with the row whose first field reads `key` made `row`, added in the order of
// the keys where the probe had none.
QString withRow(const QString& rows, int key, const QString& row)
{
    QStringList all = rows.isEmpty() ? QStringList() : rows.split('|');
    auto at = std::find_if(all.begin(), all.end(), [key](const QString& one) { return one.section(',', 0, 0).toInt() >= key; });
    if (at != all.end() && at->section(',', 0, 0).toInt() == key)
        *at = row;
    else
        all.insert(at, row);
    return all.join('|');
}

Holding holdingOf(db::Database& database, const std::vector<std::string>& probes)
{
    Holding holding;
    for (const std::string& sql : probes) {
        QStringList values;
        auto rows = database.openRecordset(QString::fromStdString(sql));
        for (; !rows->eof(); rows->moveNext()) {
            QStringList fields;
            for (const db::Value& value : rows->values())
                fields << value.textOr("<null>");
            values << fields.join(',');
        }
        holding[sql] = values.join('|');
    }
    return holding;
}

class SheetEditStateJourney : public XJourneyTest, public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override
    {
        EndLink();
        XJourneyTest::TearDown();
        sim_.reset();
    }

    // On-line, the system holds the sheets of the case as the file does off-line.
    void startIn(const Case& c)
    {
        const Mode mode = c.mode;
        if (mode == Mode::OffLine) {
            startOnXFixture();
            return;
        }
        timing::setScale(0.1);
        sim_ = MakeSimulator(pathOf("simulator.db"));
        LoadProgramTemplate(*sim_);
        db::Database& system = sim_->store().database();
        // Cabinet 0 as the card sheet completes it: the main board's ports (port 17 the paging
        // output), every other slot empty. A save of what nobody typed sends what the system holds.
        system.execute("DELETE FROM 806 WHERE cabinet_no = 0");
        system.execute("DELETE FROM 8061 WHERE cabinet = 0");
        for (int slot = 0; slot < 10; ++slot)
            system.execute(QStringLiteral("INSERT INTO 806 (cabinet_no, slot_no, card_id, card_choice, spare4, spare5, "
                                          "card2_id) VALUES (0, %1, %2, 0, 0, 0, 0)")
                               .arg(slot)
                               .arg(slot == 0 ? 0 : 255));
        for (int port = 0; port < 18; ++port)
            system.execute(QStringLiteral("INSERT INTO 8061 (port_no, device_id, cabinet, slot, port) VALUES (%1, %2, 0, 0, %1)")
                               .arg(port)
                               .arg(port == 17 ? 12 : 15));
        system.execute("INSERT INTO 707 (entry_no, tenant_no, auth_code, number) VALUES (0, 0, 'Lobby', 2)");
        if (c.first == 724 || c.second == 724)
            numberTheMainBoard(system);
        ASSERT_TRUE(sim_->start());
        window_ = &start();
        PointLinkAt(*sim_, *window_, mode == Mode::Lan ? kLinkLan : kLinkSerial);
        // Nothing here ends by a time-out: a loaded machine must not make a wait of the link run out.
        WaitsBeyondAnyLoad(*window_->lnkController);
        goOnLineByMenu("4321");
        ASSERT_TRUE(waitUntil([] { return gbOnLine == -1 && !QApplication::activeModalWidget(); }));
        ASSERT_TRUE(waitUntil([&] { return isActiveOnScreen(*window_); })) << whereTheKeysGo();
    }

    // The main board's ports numbered as the fixture numbers them: 200 on, port 17 the paging output.
    static void numberTheMainBoard(db::Database& system)
    {
        system.execute("DELETE FROM 724 WHERE port_no < 18");
        for (int port = 0; port < 18; ++port)
            system.execute(QStringLiteral("INSERT INTO 724 (port_no, device, tenant1_no) VALUES (%1, %2, '%3')")
                               .arg(port)
                               .arg(port == 17 ? 12 : 15)
                               .arg(200 + port));
    }

    // The probes of the two sheets of the case.
    static std::vector<std::string> probes()
    {
        std::vector<std::string> both = probesOf(GetParam().first);
        for (const std::string& probe : probesOf(GetParam().second))
            both.push_back(probe);
        return both;
    }

    Holding fileHolding() const
    {
        return holdingOf(*db::Database::open(gbOnLine == -1 ? dbDir() + "/workdb.mdb" : fixturePath_, true), probes());
    }

    Holding systemHolding() const
    {
        return sim_ ? holdingOf(sim_->store().database(), probes()) : Holding{};
    }

    // A station number typed anew for a port of the main board.
    void changePlan(frmChild& sheet)
    {
        const int row = rowOfPort(sheet, QString::number(kTypedPlanPort));
        ASSERT_GE(row, 0);
        grid::GridView& view = *sheet.grdFormView();
        sheet.grdForm().ShowCell(row, kStationColumn);
        clickAt(view.viewport(), view.cellRect(row, kStationColumn).center());
        ASSERT_TRUE(waitUntil([&] { return sheet.grdForm().Row() == row && sheet.grdForm().Col() == kStationColumn; }));
        typeText(kTypedStation);
        key(xkey::kReturn);
        ASSERT_TRUE(waitUntil([&] { return !view.editor() && cell(sheet, row, kStationColumn) == kTypedStation; }));
        ASSERT_EQ(sheet.Modified(), -1) << "the change did not take";
    }

    // The first option of a trunk turned the other way by its list.
    void changeTrunkOption(frmChild& sheet)
    {
        const int row = rowOfPort(sheet, QString::number(kTypedTrunk));
        ASSERT_GE(row, 0);
        sheet.grdForm().ShowCell(row, kTrunkOptionColumn);
        const QString shown = cell(sheet, row, kTrunkOptionColumn);
        ASSERT_NE(chooseOtherEntry(sheet.grdForm(), *sheet.grdFormView(), row, kTrunkOptionColumn), shown) << "the list offered no other option";
        ASSERT_EQ(sheet.Modified(), -1) << "the change did not take";
        ASSERT_TRUE(waitUntil([&] {
            return !QApplication::activePopupWidget() && !sheet.grdFormView()->editor() && waitUntilShownOnScreen(&sheet);
        }))
            << whyNotShownOnScreen(&sheet);
    }

    void change(frmChild& sheet)
    {
        if (sheet.MmcNumber() == 806)
            changeCards(sheet);
        else if (sheet.MmcNumber() == 410)
            changeTrunkOption(sheet);
        else
            changePlan(sheet);
    }

    // What the typing of the case's first sheet makes of the file's rows.
    void typeInto(Holding& model) const
    {
        if (GetParam().first == 806) {
            std::uint8_t cardPorts = 0;
            model[kProbes[2]] = QString::number(GetCardIdByName(typedCard_, cardPorts));
            model[kProbes[0]] = withRow(model[kProbes[0]], kBoardPort,
                                        QString::number(kBoardPort) + ',' + QString::number(PortDeviceOfName(typedDevice_)));
        } else if (GetParam().first == 410) {
            // The fixture's trunks have no options set: the other entry of the list is On.
            model[kProbes[kTrunkOptionProbe]] =
                withRow(model[kProbes[kTrunkOptionProbe]], kTypedTrunk, QString::number(kTypedTrunk) + ",1,0,0,0");
        } else {
            model[kProbes[kPlanProbe]] = withRow(model[kProbes[kPlanProbe]], kTypedPlanPort,
                                                 QString::number(kTypedPlanPort) + ',' + kTypedStation);
        }
    }

    // The cell's list opened with Alt+Down, its first entry after the top one taken with Return,
    // until the cell shows another text than it did; the text.
    QString chooseOtherEntry(grid::GridModel& grid, grid::GridView& view, int row, int col)
    {
        const QString shown = grid.TextMatrix(row, col);
        for (int downs = 1; grid.TextMatrix(row, col) == shown && downs < 4; ++downs) {
            clickAt(view.viewport(), view.cellRect(row, col).center());
            waitUntil([&] { return grid.Row() == row && grid.Col() == col; });
            key(xkey::kDown, {xkey::kAlt});
            key(xkey::kHome);
            for (int n = 0; n < downs; ++n)
                key(xkey::kDown);
            key(xkey::kReturn);
            waitUntil([&] { return !view.editor() || grid.TextMatrix(row, col) != shown; });
            if (view.editor())
                key(xkey::kReturn);
            waitUntil([&] { return !view.editor(); });
        }
        return grid.TextMatrix(row, col);
    }

    // As the report: a device for the main board's port 2 and a card for slot 7.
    void changeCards(frmChild& sheet)
    {
        clickAt(sheet.grdFormView()->viewport(), sheet.grdFormView()->cellRect(1, kCardColumn).center());
        ASSERT_TRUE(waitUntil([&] { return sheet.grdForm().Row() == 1 && sheet.grdToll().Rows() > kBoardPortRow; }));
        typedDevice_ = chooseOtherEntry(sheet.grdToll(), *sheet.grdTollView(), kBoardPortRow, 2);
        typedCard_ = chooseOtherEntry(sheet.grdForm(), *sheet.grdFormView(), kCardSlotRow, kCardColumn);
        ASSERT_EQ(sheet.Modified(), -1) << "the change did not take";
        // The lists closed and the sheet drawn again, as the technician sees it before the tree.
        ASSERT_TRUE(waitUntil([&] {
            return !QApplication::activePopupWidget() && !sheet.grdFormView()->editor() && sheet.grdFormView()->hasFocus()
                   && waitUntilShownOnScreen(&sheet);
        }))
            << whyNotShownOnScreen(&sheet);
    }

    // The box up, answered as the case says: a click on Yes or No, Escape, or the window
    // manager's close (Alt+F4).
    void answerQuestion(Answer answer)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (answer == Answer::Yes || answer == Answer::No) {
            QAbstractButton* button = box->button(answer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
            clickAt(button, button->rect().center());
        } else if (answer == Answer::Escape) {
            key(xkey::kEscape);
        } else {
            key(xkey::kF4, {xkey::kAlt});
        }
    }

    // The first sheet brought back to the front the case's way; the tree opens it anew. The
    // sheet window in front.
    frmChild* bringBack(frmChild& sheet, Way way)
    {
        const int mmc = sheet.MmcNumber();
        if (way == Way::Tree)
            return openSheetWithReturn(mmc);
        auto* frame = qobject_cast<QMdiSubWindow*>(sheet.parentWidget());
        QMdiArea& area = *frame->mdiArea();
        switch (way) {
        case Way::Tree:
            break;
        case Way::WindowMenu: {
            const int position = int(area.subWindowList().indexOf(frame)) + 1;
            key(mnemonicOf(window_->mnuMain[kWindowMenu]->title()), {xkey::kAlt});
            if (!waitUntil([&] { return window_->mnuMain[kWindowMenu]->isVisible(); }))
                return nullptr;
            key(std::uint32_t('0' + position));
            break;
        }
        case Way::NextWindowKey:
            key(kTabKey, {xkey::kControl});
            break;
        case Way::FrameClick:
            // Window / Cascade first: the sheets show their frames, the active one in front.
            chooseByMnemonics(kWindowMenu, window_->mnuWindow[kCascade]);
            if (!waitUntil([&] { return !frame->isMaximized() && !window_->mnuMain[kWindowMenu]->isVisible(); }))
                return nullptr;
            clickAt(frame, pointOnTitle(*frame));
            break;
        }
        const bool inFront = waitUntil([&] { return ActiveSheetWindow() == &sheet && waitUntilShownOnScreen(&sheet); });
        return inFront ? &sheet : nullptr;
    }

    // A point of the frame's title bar that no other sheet window covers, clear of its buttons.
    static QPoint pointOnTitle(QMdiSubWindow& frame)
    {
        const int titleHeight = frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame);
        for (int x = 40; x < frame.width() - 100; x += 10) {
            const QPoint at(x, titleHeight / 2);
            bool covered = false;
            for (QMdiSubWindow* other : frame.mdiArea()->subWindowList()) {
                if (other != &frame && other->isVisible() && other->geometry().contains(frame.mapToParent(at)))
                    covered = true;
            }
            if (!covered)
                return at;
        }
        return {40, titleHeight / 2};
    }

    // The case's key on the current cell of the main grid.
    void keyOnCurrentCell(frmChild& sheet, CellKey cellKey)
    {
        grid::GridView& view = *sheet.grdFormView();
        const grid::GridModel& grid = sheet.grdForm();
        switch (cellKey) {
        case CellKey::Click:
            clickAt(view.viewport(), view.cellRect(grid.Row(), grid.Col()).center());
            break;
        case CellKey::Return: key(xkey::kReturn); break;
        case CellKey::Escape: key(xkey::kEscape); break;
        case CellKey::Tab: key(kTabKey); break;
        }
    }

    std::unique_ptr<sim::Simulator> sim_;
    QString typedDevice_;
    QString typedCard_;
};

TEST_P(SheetEditStateJourney, AKeyThatTypesNothingChangesNothing)
{
    const Case c = GetParam();
    startIn(c);
    if (IsSkipped() || HasFatalFailure())
        return;
    frmChild* first = openSheetWithReturn(c.first);
    ASSERT_NE(first, nullptr) << whereTheKeysGo();
    const Holding opened = fileHolding();
    const Holding systemOpened = systemHolding();
    change(*first);
    if (HasFatalFailure())
        return;

    // The save question of the first sheet, answered; every other box is told and taken with Return.
    std::vector<std::string> otherBoxes;
    bool asked = false;
    const std::unique_ptr<QTimer> boxes = answerBoxesAsTheyCome(
        [&](QMessageBox& box) {
            if (!asked && box.text() == LoadTitleString(kSaveQuestion)) {
                asked = true;
                QTimer::singleShot(0, qApp, [&] { answerQuestion(c.answer); });
                return true;
            }
            return false;
        },
        otherBoxes);
    typeReturnOnTreeNode(c.second);
    const bool kept = c.answer == Answer::Escape || c.answer == Answer::CloseBox;
    ASSERT_TRUE(waitUntil([&] {
        return asked && !QApplication::activeModalWidget() && ActiveSheetWindow()
               && (kept ? ActiveSheetWindow() == first : ActiveSheetWindow()->MmcNumber() == c.second);
    })) << "asked " << asked << "; " << whereTheKeysGo() << "; " << modalState();
    ASSERT_TRUE(waitUntilShownOnScreen(ActiveSheetWindow())) << whyNotShownOnScreen(ActiveSheetWindow());
    // What the file and the system must hold after the save: what the question left (the
    // second sheet's rows as the system sent them on-line), with what the question kept typed.
    Holding model = fileHolding();
    if (c.answer == Answer::No) {
        for (const std::string& probe : probesOf(c.first))
            EXPECT_EQ(model[probe], opened.at(probe)) << "No wrote the typing";
    }
    if (kept)
        typeInto(model);
    if (!kept)
        first = bringBack(*first, c.way);
    ASSERT_NE(first, nullptr) << "the first sheet did not come to the front: " << whereTheKeysGo();
    keyOnCurrentCell(*first, c.cellKey);
    waitUntilShownOnScreen(first);
    key('s', {xkey::kControl});
    ASSERT_TRUE(waitUntil([&] { return !QApplication::activeModalWidget() && !first->grdFormView()->editor(); }))
        << modalState();
    QApplication::processEvents();
    boxes->stop();

    EXPECT_EQ(fileHolding(), model) << "the file holds other than what was typed";
    if (sim_) {
        // The second sheet's rows are the system's own (the file has them only once it opened).
        Holding systemModel = model;
        for (const std::string& probe : probesOf(c.second))
            systemModel[probe] = systemOpened.at(probe);
        EXPECT_EQ(systemHolding(), systemModel) << "the system holds other than what was typed";
    }
    EXPECT_TRUE(otherBoxes.empty()) << otherBoxes.front();
}


// A seeded sweep: random steps over three sheets (the tree, the Window menu, a key on the current
// cell and Ctrl+S, a station number typed on the dial number plan, each answer to the save
// question), off-line, with a model of what was typed and saved: after every save the file holds
// the model. CORV_SWEEP_SEED re-runs one seed, CORV_SWEEP_STEPS sets the number of steps.
class SheetEditStateSweep : public SheetEditStateJourney {
protected:
    static std::vector<std::string> sweptProbes()
    {
        return {kProbes[0], kProbes[1], kProbes[2], kProbes[3], kProbes[kPlanProbe]};
    }

    Holding sweptFile() const { return holdingOf(*db::Database::open(fixturePath_, true), sweptProbes()); }

    static unsigned fromEnvironment(const char* name, unsigned fallback)
    {
        const QByteArray value = qgetenv(name);
        bool ok = false;
        const unsigned number = value.toUInt(&ok);
        return ok ? number : fallback;
    }
};

TEST_F(SheetEditStateSweep, AfterEverySaveTheFileHoldsWhatWasTyped)
{
    const unsigned seed = fromEnvironment("CORV_SWEEP_SEED", unsigned(std::random_device{}()));
    const unsigned steps = fromEnvironment("CORV_SWEEP_STEPS", 14);
    std::cout << "sweep seed " << seed << " (CORV_SWEEP_SEED=" << seed << " re-runs it)" << std::endl;
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&random](int count) { return int(random() % unsigned(count)); };

    startOnXFixture();
    // The card sheet completes the file's slot tables as it first opens: the model starts there.
    ASSERT_NE(openSheetWithReturn(806), nullptr) << whereTheKeysGo();
    Holding model = sweptFile();
    const QString original = model[kProbes[kPlanProbe]].split('|').value(kTypedPlanPort).section(',', 1);
    bool planModified = false;   // the plan sheet has typing its save question asks about
    QString planTyped;           // what the plan sheet shows for the port, typed or read

    // The save question answered with the answer of the step; every other box told.
    Answer answer = Answer::No;
    bool asked = false;
    std::vector<std::string> otherBoxes;
    const std::unique_ptr<QTimer> boxes = answerBoxesAsTheyCome(
        [&](QMessageBox& box) {
            if (box.text() == LoadTitleString(kSaveQuestion)) {
                asked = true;
                QTimer::singleShot(0, qApp, [&] { answerQuestion(answer); });
                return true;
            }
            // The card sheet's save writes the dial number plan too: the plan sheet, read before,
            // asks before it saves over that; Yes saves it as typed.
            if (box.text() == LoadTitleString(kOtherWriterQuestion)) {
                QTimer::singleShot(0, qApp, [&] { answerQuestion(Answer::Yes); });
                return true;
            }
            return false;
        },
        otherBoxes);
    const auto settled = [&] {
        return waitUntil([&] { return !QApplication::activeModalWidget() && ActiveSheetWindow(); })
               && waitUntilShownOnScreen(ActiveSheetWindow());
    };

    const int sheets[] = {806, 707, 724};
    for (unsigned step = 0; step < steps && !HasFailure(); ++step) {
        // Each step begins where a technician would: no menu, list or editor open, the sheet drawn.
        ASSERT_TRUE(waitUntil([&] {
            frmChild* shown = ActiveSheetWindow();
            return !QApplication::activePopupWidget() && !window_->mnuMain[kWindowMenu]->isVisible()
                   && (!shown || (!shown->grdFormView()->editor() && waitUntilShownOnScreen(shown)));
        })) << "step " << step << ": " << whereTheKeysGo();
        frmChild* active = ActiveSheetWindow();
        const int kind = active ? pick(4) : 0;
        std::string what;
        if (kind == 0) {
            // A sheet from the tree, open behind or not yet; not the one in front (the tree does
            // nothing to wait on then), and not a plan sheet with typing behind (the new window
            // of an open sheet replaces it without its question).
            std::vector<int> choices;
            for (int sheet : sheets) {
                if ((!active || active->MmcNumber() != sheet) && !(sheet == 724 && planModified))
                    choices.push_back(sheet);
            }
            const int mmc = choices[std::size_t(pick(int(choices.size())))];
            answer = std::array{Answer::Yes, Answer::No, Answer::Escape}[std::size_t(pick(3))];
            asked = false;
            const bool askedExpected = active && active->MmcNumber() == 724 && planModified;
            what = "open " + std::to_string(mmc);
            typeReturnOnTreeNode(mmc);
            const bool stays = askedExpected && answer == Answer::Escape;
            ASSERT_TRUE(waitUntil([&] {
                return (!askedExpected || asked) && !QApplication::activeModalWidget() && ActiveSheetWindow()
                       && ActiveSheetWindow()->MmcNumber() == (stays ? 724 : mmc);
            })) << "step " << step << ": " << what << "; " << modalState();
            ASSERT_TRUE(settled());
            EXPECT_EQ(asked, askedExpected) << "step " << step << ": " << what;
            if (askedExpected && answer == Answer::Yes)
                model[kProbes[kPlanProbe]] = withRow(model[kProbes[kPlanProbe]], kTypedPlanPort,
                                                     QString::number(kTypedPlanPort) + ',' + planTyped);
            if (askedExpected && answer != Answer::Escape)
                planModified = false;
            if (mmc == 724 && !stays) {
                planModified = false;
                planTyped = model[kProbes[kPlanProbe]].split('|').value(kTypedPlanPort).section(',', 1);
            }
        } else if (kind == 1) {
            // Another open sheet brought to the front by the Window menu.
            std::vector<frmChild*> others;
            for (frmChild* sheet : OpenSheetWindows())
                if (sheet != active)
                    others.push_back(sheet);
            if (others.empty())
                continue;
            frmChild* other = others[std::size_t(pick(int(others.size())))];
            what = "to the front " + std::to_string(other->MmcNumber());
            ASSERT_NE(bringBack(*other, Way::WindowMenu), nullptr) << "step " << step << ": " << what;
        } else if (kind == 2) {
            // A key on the current cell, Ctrl+S: the file holds the model.
            CellKey cellKey = std::array{CellKey::Click, CellKey::Return, CellKey::Escape, CellKey::Tab}[std::size_t(pick(4))];
            // Keys reach the grid once it has them (after a kept question the tree may): else a click.
            if (!active->grdFormView()->hasFocus())
                cellKey = CellKey::Click;
            what = "key " + std::to_string(int(cellKey)) + " and save " + std::to_string(active->MmcNumber());
            keyOnCurrentCell(*active, cellKey);
            waitUntilShownOnScreen(active);
            key('s', {xkey::kControl});
            ASSERT_TRUE(waitUntil([&] { return !QApplication::activeModalWidget() && !active->grdFormView()->editor(); }));
            QApplication::processEvents();
            if (active->MmcNumber() == 724) {
                model[kProbes[kPlanProbe]] = withRow(model[kProbes[kPlanProbe]], kTypedPlanPort,
                                                     QString::number(kTypedPlanPort) + ',' + planTyped);
                planModified = false;
            }
            EXPECT_EQ(sweptFile(), model) << "step " << step << ": " << what << ", seed " << seed;
        } else if (active->MmcNumber() == 724) {
            // A station number typed: the original one or a new one.
            const QString typed = pick(2) == 0 ? original : kTypedStation;
            what = "type " + typed.toStdString();
            const int row = rowOfPort(*active, QString::number(kTypedPlanPort));
            grid::GridView& view = *active->grdFormView();
            active->grdForm().ShowCell(row, kStationColumn);
            clickAt(view.viewport(), view.cellRect(row, kStationColumn).center());
            ASSERT_TRUE(waitUntil([&] { return active->grdForm().Row() == row && active->grdForm().Col() == kStationColumn; }));
            typeText(typed);
            key(xkey::kReturn);
            ASSERT_TRUE(waitUntil([&] { return !view.editor() && cell(*active, row, kStationColumn) == typed; }))
                << "step " << step << ": " << what;
            ASSERT_TRUE(settled());
            planModified = planModified || typed != planTyped;
            planTyped = typed;
        }
        std::cout << "step " << step << ": " << what << std::endl;
    }
    boxes->stop();
    EXPECT_TRUE(otherBoxes.empty()) << otherBoxes.front();
}

// A sheet typed into, another brought in front of it by the Window menu (which asks nothing),
// then the first opened again from the tree: the sheet it closes asks its save question first.
// Yes saves the typing, No leaves the file as it was, Escape and the close box keep the sheet
// open with its typing and open nothing.
class SheetBehindReopened : public SheetEditStateJourney {};

TEST_P(SheetBehindReopened, AsksBeforeTheTreeClosesIt)
{
    const Case c = GetParam();
    startOnXFixture();
    QPointer<frmChild> first = openSheetWithReturn(c.first);
    ASSERT_FALSE(first.isNull()) << whereTheKeysGo();
    frmChild* second = openSheetWithReturn(c.second);
    ASSERT_NE(second, nullptr) << whereTheKeysGo();
    ASSERT_NE(bringBack(*first, Way::WindowMenu), nullptr) << whereTheKeysGo();
    const Holding opened = fileHolding();
    change(*first);
    if (HasFatalFailure())
        return;
    ASSERT_NE(bringBack(*second, Way::WindowMenu), nullptr) << whereTheKeysGo();

    bool asked = false;
    std::vector<std::string> otherBoxes;
    const std::unique_ptr<QTimer> boxes = answerBoxesAsTheyCome(
        [&](QMessageBox& box) {
            if (box.text() == LoadTitleString(kSaveQuestion)) {
                asked = true;
                QTimer::singleShot(0, qApp, [&] { answerQuestion(c.answer); });
                return true;
            }
            return false;
        },
        otherBoxes);
    typeReturnOnTreeNode(c.first);
    ASSERT_TRUE(waitUntil([&] {
        return !QApplication::activeModalWidget() && ActiveSheetWindow() && ActiveSheetWindow()->MmcNumber() == c.first
               && waitUntilShownOnScreen(ActiveSheetWindow());
    })) << whereTheKeysGo() << "; " << modalState();
    boxes->stop();

    EXPECT_TRUE(asked) << "the sheet behind closed without its save question";
    Holding model = opened;
    if (c.answer == Answer::Yes)
        typeInto(model);
    EXPECT_EQ(fileHolding(), model);
    EXPECT_EQ(OpenSheetWindows().size(), 2u);
    const int row = rowOfPort(*ActiveSheetWindow(), QString::number(kTypedPlanPort));
    const QString shown = cell(*ActiveSheetWindow(), row, kStationColumn);
    if (c.answer == Answer::Escape || c.answer == Answer::CloseBox) {
        EXPECT_EQ(ActiveSheetWindow(), first.data()) << "a new window opened";
        EXPECT_EQ(shown, kTypedStation);
        EXPECT_EQ(ActiveSheetWindow()->Modified(), -1);
    } else {
        // Closed (its deletion may still wait for the event loop) and opened anew.
        EXPECT_TRUE(first.isNull() || first->IsUnloading()) << "the sheet was not closed";
        EXPECT_NE(ActiveSheetWindow(), first.data()) << "the sheet was not opened anew";
        EXPECT_EQ(shown, model[kProbes[kPlanProbe]].split('|').value(kTypedPlanPort).section(',', 1));
    }
    EXPECT_TRUE(otherBoxes.empty()) << otherBoxes.front();
}

INSTANTIATE_TEST_SUITE_P(Journeys, SheetBehindReopened,
                         ::testing::Values(Case{724, 707, Way::WindowMenu, Answer::Yes, CellKey::Click, Mode::OffLine},
                                           Case{724, 707, Way::WindowMenu, Answer::No, CellKey::Click, Mode::OffLine},
                                           Case{724, 707, Way::WindowMenu, Answer::Escape, CellKey::Click, Mode::OffLine},
                                           Case{724, 707, Way::WindowMenu, Answer::CloseBox, CellKey::Click, Mode::OffLine}),
                         [](const auto& info) { return nameOf(info.param); });

std::vector<Case> cases()
{
    constexpr Way kWays[] = {Way::Tree, Way::WindowMenu, Way::NextWindowKey, Way::FrameClick};
    std::vector<Case> all;
    for (Mode mode : {Mode::OffLine, Mode::Lan, Mode::Serial}) {
        // The report's journey, brought back every way.
        for (Way way : kWays)
            all.push_back({806, 707, way, Answer::No, CellKey::Click, mode});
        // Every other key on the cell, and every other answer; the ways taken in turn. Escape and
        // the close box keep the first sheet in front with its typing: it is saved as typed.
        int turn = 0;
        for (CellKey cellKey : {CellKey::Return, CellKey::Escape, CellKey::Tab})
            for (Answer answer : {Answer::Yes, Answer::No})
                all.push_back({806, 707, kWays[turn++ % 4], answer, cellKey, mode});
        for (Answer answer : {Answer::Yes, Answer::Escape, Answer::CloseBox})
            all.push_back({806, 707, kWays[turn++ % 4], answer, CellKey::Click, mode});
    }
    // The dial number plan behind the card sheet, and a trunk option behind the trunk overview
    // (the overview itself is display only). The system holds no trunks on-line: the trunk
    // options off-line only.
    const auto pairOf = [&all, &kWays](int first, int second, Mode mode) {
        int turn = 0;
        for (Way way : kWays)
            all.push_back({first, second, way, Answer::No, CellKey::Click, mode});
        for (CellKey cellKey : {CellKey::Return, CellKey::Escape, CellKey::Tab})
            all.push_back({first, second, kWays[turn++ % 4], Answer::No, cellKey, mode});
        for (Answer answer : {Answer::Yes, Answer::Escape, Answer::CloseBox})
            all.push_back({first, second, kWays[turn++ % 4], answer, CellKey::Click, mode});
    };
    for (Mode mode : {Mode::OffLine, Mode::Lan, Mode::Serial})
        pairOf(724, 806, mode);
    pairOf(410, 409, Mode::OffLine);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Journeys, SheetEditStateJourney, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return nameOf(info.param); });

} // namespace
