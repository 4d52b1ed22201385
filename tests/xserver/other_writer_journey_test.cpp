// Typed through the X server: a save over what another program committed to the sheet's table
// while the sheet was open asks first, and each answer does what it says (Yes saves over the
// change, No shows the sheet as the file holds it, Escape, the window's close and Return write
// nothing and keep the typing); the sheet's own earlier save is no other writer. MMC 306: a number typed beside no destination is refused with the cell named, not
// stored where the sheet would never show it. Two copies of the program on one file: the save of
// the one after the other's asks the same.

#include "x_journey.h"

#include "app/derEdevud.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetwin/frmChild.h"
#include "shellstate/text_lookup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QProcess>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kNameCol = 2;
constexpr int kDestinationCol = 2;
constexpr int kDialCol = 3;
constexpr std::uint32_t kF2 = xkey::kF1 + 1;
const QString kNames = QStringLiteral("SELECT port_no, name FROM [104] WHERE port_no IN (1, 18) ORDER BY port_no");
const QString kGivenNames =
    QStringLiteral("SELECT port_no, name FROM [104] WHERE port_no IN (1, 18) AND name <> '' ORDER BY port_no");
constexpr std::int16_t kOtherWriterQuestion = 9559;
constexpr std::int16_t kSaveFailed = 9511;
constexpr std::int16_t kNotShownAgain = 9561;

QMessageBox* activeBox()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Notes whether an input event that `matches` has reached the program since it was made: the
// application's filter sees each before any widget does.
class ArrivalOf : public QObject {
public:
    explicit ArrivalOf(std::function<bool(const QEvent&)> matches)
        : matches_(std::move(matches))
    {
        qApp->installEventFilter(this);
    }
    bool arrived() const { return arrived_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        arrived_ = arrived_ || matches_(*event);
        return false;
    }

private:
    std::function<bool(const QEvent&)> matches_;
    bool arrived_ = false;
};

class OtherWriterJourney : public XJourneyTest {
protected:
    // A commit to the open file by another program that uses SQLite alone.
    void commitByAnotherProgram(const QString& sql)
    {
        QProcess writer;
        writer.start(QStringLiteral(CORV_OTHER_WRITER), {fixturePath_, sql});
        ASSERT_TRUE(writer.waitForFinished(60000));
        ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    }

    // The next box answered with its button's mnemonic (Return for a box with OK alone); its
    // text is added to `asked_`.
    void answerNextBox(QMessageBox::StandardButton answer)
    {
        whenWindowActive([] { return static_cast<QWidget*>(activeBox()); }, [this, answer] {
            QMessageBox* box = activeBox();
            asked_.push_back(box->text());
            QAbstractButton* button = box->button(answer);
            const QKeySequence mnemonic = button ? QKeySequence::mnemonic(button->text()) : QKeySequence();
            if (answer == QMessageBox::Ok)
                key(xkey::kReturn);
            else if (!mnemonic.isEmpty())
                key(QChar(mnemonic[0].key()).toLower().unicode(), {xkey::kAlt});
            else
                box->reject();   // the journey goes on; the texts asked tell what came
        });
    }

    // Ctrl+S typed; true once it has reached the program, the save has ended and the sheet has
    // the keys again. The drawing the wait looks for may be of an earlier input that the program
    // took late (a click that opened the cell's editor): the key itself is waited for first.
    bool saveByKeys(frmChild& sheet)
    {
        const ArrivalOf ctrlS([](const QEvent& event) {
            if (event.type() != QEvent::KeyPress && event.type() != QEvent::ShortcutOverride)
                return false;
            const auto& key = static_cast<const QKeyEvent&>(event);
            return key.key() == Qt::Key_S && key.modifiers().testFlag(Qt::ControlModifier);
        });
        key('s', {xkey::kControl});
        saveKeyArrived_ = waitUntil([&] { return ctrlS.arrived(); });
        return saveKeyArrived_ && waitUntil([] { return !QApplication::activeModalWidget(); })
               && waitUntilShownOnScreen(&sheet);
    }

    // Why saveByKeys did not end, and the boxes answered so far.
    std::string afterTheSave(frmChild& sheet)
    {
        std::string told = saveKeyArrived_ ? "after Ctrl+S: " + whyNotShownOnScreen(&sheet)
                                           : "Ctrl+S did not reach the program: " + whereTheKeysGo();
        told += "; boxes answered:";
        for (const QString& text : asked_)
            told += " '" + text.toStdString() + "'";
        return told;
    }

    // Where the grid's current cell is, for a failure's message.
    static std::string currentCellOf(frmChild& sheet)
    {
        return "current cell " + std::to_string(sheet.grdForm().Row()) + "," + std::to_string(sheet.grdForm().Col());
    }

    // MMC 104 of the fixture file opened by keys, with the rows of ports 1 and 18.
    void openNamesSheet()
    {
        startOnXFixture();
        sheet_ = openSheetWithReturn(104);
        ASSERT_NE(sheet_, nullptr);
        port1_ = rowOfPort(*sheet_, "1");
        port18_ = rowOfPort(*sheet_, "18");
        ASSERT_GT(port1_, 0);
        ASSERT_GT(port18_, 0);
    }

    std::vector<QString> asked_;
    bool saveKeyArrived_ = false;
    frmChild* sheet_ = nullptr;
    int port1_ = 0;
    int port18_ = 0;
};

class AnswerJourney : public OtherWriterJourney, public ::testing::WithParamInterface<QMessageBox::StandardButton> {};

TEST_P(AnswerJourney, ASaveOverAnotherProgramsCommitAsksAndDoesWhatTheAnswerSays)
{
    const bool saveOver = GetParam() == QMessageBox::Yes;
    ASSERT_NO_FATAL_FAILURE(openNamesSheet());
    ASSERT_EQ(cell(*sheet_, port18_, kNameCol), "Reception");
    ASSERT_TRUE(typeIntoCellByKeys(*sheet_, port1_, kNameCol, "Desk")) << whereTheKeysGo();

    commitByAnotherProgram("UPDATE [104] SET name = 'Front' WHERE port_no = 18");
    answerNextBox(GetParam());
    ASSERT_TRUE(saveByKeys(*sheet_)) << whereTheKeysGo();
    screenshotOfScreen(saveOver ? "other_writer_saved_over" : "other_writer_file_shown");
    ASSERT_EQ(asked_, std::vector<QString>{LoadTitleString(kOtherWriterQuestion)});
    EXPECT_EQ(sheet_->Modified(), 0);
    if (saveOver) {
        EXPECT_EQ(recordsOfSavedFile(kNames), (std::vector<QStringList>{{"1", "Desk"}, {"18", "Reception"}}));
    } else {
        EXPECT_EQ(recordsOfSavedFile(kNames), (std::vector<QStringList>{{"18", "Front"}})) << "No wrote the sheet";
        EXPECT_EQ(cell(*sheet_, port18_, kNameCol), "Front") << "the sheet does not show the file";
        EXPECT_EQ(cell(*sheet_, port1_, kNameCol), "") << "the discarded name is still shown";
    }

    // The sheet's own save, or the fill that showed the file, is what the next save is checked
    // against: it asks nothing.
    ASSERT_TRUE(typeIntoCellByKeys(*sheet_, port1_, kNameCol, "Hall")) << whereTheKeysGo();
    answerNextBox(QMessageBox::No);
    ASSERT_TRUE(saveByKeys(*sheet_)) << whereTheKeysGo();
    EXPECT_EQ(asked_.size(), 1u) << "the second save asked: " << asked_.back().toStdString();
    EXPECT_EQ(recordsOfSavedFile(kNames),
              (std::vector<QStringList>{{"1", "Hall"}, {"18", saveOver ? "Reception" : "Front"}}));
}

INSTANTIATE_TEST_SUITE_P(Answer, AnswerJourney, ::testing::Values(QMessageBox::Yes, QMessageBox::No),
                         [](const ::testing::TestParamInfo<QMessageBox::StandardButton>& info) {
                             return std::string(info.param == QMessageBox::Yes ? "SaveOver" : "ShowTheFile");
                         });

// The question left by Escape, closed by the window manager (Alt+F4: the close box's request), or
// answered with Return (its default button).
enum class Leaving { Escape, WindowManagerClose, Return };

class LeaveTheQuestionJourney : public OtherWriterJourney, public ::testing::WithParamInterface<Leaving> {};

// Escape, the window's close or Return on the question writes nothing and keeps the sheet as
// typed; the next save asks again.
TEST_P(LeaveTheQuestionJourney, EscapeTheWindowsCloseOrReturnWritesNothingAndKeepsTheTyping)
{
    const Leaving leaving = GetParam();
    ASSERT_NO_FATAL_FAILURE(openNamesSheet());
    ASSERT_TRUE(typeIntoCellByKeys(*sheet_, port1_, kNameCol, "Desk")) << whereTheKeysGo();
    commitByAnotherProgram("UPDATE [104] SET name = 'Front' WHERE port_no = 18");
    whenWindowActive([] { return static_cast<QWidget*>(activeBox()); }, [this, leaving] {
        QMessageBox* box = activeBox();
        asked_.push_back(box->text());
        screenshotOfScreen("other_writer_question");
        if (leaving == Leaving::Escape)
            key(xkey::kEscape);
        else if (leaving == Leaving::WindowManagerClose)
            key(xkey::kF4, {xkey::kAlt});
        else
            key(xkey::kReturn);
    });
    ASSERT_TRUE(saveByKeys(*sheet_)) << afterTheSave(*sheet_);
    screenshotOfScreen(leaving == Leaving::Escape ? "other_writer_escaped"
                       : leaving == Leaving::Return ? "other_writer_returned"
                                                    : "other_writer_closed");
    ASSERT_EQ(asked_, std::vector<QString>{LoadTitleString(kOtherWriterQuestion)});
    EXPECT_EQ(recordsOfSavedFile(kNames), (std::vector<QStringList>{{"18", "Front"}})) << "the sheet was written";
    EXPECT_EQ(cell(*sheet_, port1_, kNameCol), "Desk") << "the typing is gone";
    EXPECT_EQ(cell(*sheet_, port18_, kNameCol), "Reception");
    EXPECT_NE(sheet_->Modified(), 0);

    answerNextBox(QMessageBox::Yes);
    ASSERT_TRUE(saveByKeys(*sheet_)) << afterTheSave(*sheet_);
    EXPECT_EQ(asked_.size(), 2u) << "the next save did not ask again";
    EXPECT_EQ(recordsOfSavedFile(kNames), (std::vector<QStringList>{{"1", "Desk"}, {"18", "Reception"}}));
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeaveTheQuestionJourney,
                         ::testing::Values(Leaving::Escape, Leaving::WindowManagerClose, Leaving::Return),
                         [](const ::testing::TestParamInfo<Leaving>& info) {
                             return std::string(info.param == Leaving::Escape ? "Escape"
                                                : info.param == Leaving::Return ? "Return"
                                                                                : "WindowManagerClose");
                         });

// Two copies of the program on one file, each from a program folder of its own: the other copy
// is this test program started again for this test alone, with the file's path in
// CORV_OTHER_COPY_FILE; it opens the file, names port 18 in its sheet by keys and saves. The
// first copy's save after that asks, and No shows the other copy's name.
class TwoCopiesJourney : public OtherWriterJourney {
protected:
    static QString sharedFile() { return qEnvironmentVariable("CORV_OTHER_COPY_FILE"); }

    void runTheOtherCopy()
    {
        start();
        openByMenu(sharedFile(), QStringLiteral("Ab12"));
        ASSERT_TRUE(waitUntil([this] { return isActiveOnScreen(*window_); })) << whereTheKeysGo();
        frmChild* sheet = openSheetWithReturn(104);
        ASSERT_NE(sheet, nullptr) << whereTheKeysGo();
        ASSERT_TRUE(typeIntoCellByKeys(*sheet, rowOfPort(*sheet, "18"), kNameCol, "Front")) << whereTheKeysGo();
        answerNextBox(QMessageBox::No);
        ASSERT_TRUE(saveByKeys(*sheet)) << afterTheSave(*sheet);
        EXPECT_TRUE(asked_.empty()) << "the other copy was asked: " << asked_.front().toStdString();
        EXPECT_EQ(sheet->Modified(), 0) << "the other copy's save did not stand";
    }

    // The other copy run to its end; when it failed, how it ended and its whole output.
    std::string runOtherCopyOn(const QString& file)
    {
        QProcess copy;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CORV_OTHER_COPY_FILE"), file);
        copy.setProcessEnvironment(environment);
        copy.setProcessChannelMode(QProcess::MergedChannels);
        const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
        QElapsedTimer ran;
        ran.start();
        copy.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(test.test_suite_name()), QLatin1String(test.name()))});
        // A whole run of the program, start-up to save: a few bounds of one step, ending before
        // this copy's own limit so that the other's output is told.
        const auto ended = [&] { return copy.state() == QProcess::NotRunning; };
        bool done = false;
        for (int bound = 0; bound < 4 && !done; ++bound)
            done = waitUntil(ended);
        const std::string after = " after " + std::to_string(ran.elapsed()) + " ms";
        if (!done) {
            copy.kill();
            copy.waitForFinished();
            return "the other copy did not end" + after + "; its output:\n" + copy.readAll().toStdString();
        }
        const QByteArray output = copy.readAll();
        if (copy.error() == QProcess::FailedToStart)
            return "the other copy did not start: " + copy.errorString().toStdString();
        if (copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0 || !output.contains("[  PASSED  ] 1 test")) {
            return "the other copy failed" + after + " ("
                   + (copy.exitStatus() == QProcess::NormalExit ? "exit code " + std::to_string(copy.exitCode())
                                                                 : std::string("crashed"))
                   + "); its output:\n" + output.toStdString();
        }
        return {};
    }
};

TEST_F(TwoCopiesJourney, ASaveAfterTheOtherCopysSaveAsksAndNoShowsItsName)
{
    if (!sharedFile().isEmpty()) {
        runTheOtherCopy();
        return;
    }
    ASSERT_NO_FATAL_FAILURE(openNamesSheet());
    ASSERT_TRUE(typeIntoCellByKeys(*sheet_, port1_, kNameCol, "Desk")) << whereTheKeysGo();

    const std::string otherCopy = runOtherCopyOn(fixturePath_);
    ASSERT_EQ(otherCopy, "");
    ASSERT_EQ(recordsOfSavedFile(kGivenNames), (std::vector<QStringList>{{"18", "Front"}}))
        << "the other copy's save is not in the file";
    // Back to this copy's sheet with a click, as the technician comes back to it once the other
    // copy's window has gone from the screen: the window manager removes its frame a moment
    // after the copy has ended, and until then the frame takes a click given there.
    grid::GridView& view = *sheet_->grdFormView();
    const QRect nameOfPort1 = view.cellRect(port1_, kNameCol);
    ASSERT_FALSE(nameOfPort1.isEmpty()) << "the grid lays out no cell " << port1_ << "," << kNameCol;
    ASSERT_TRUE(waitUntil([&] { return onTopAt(view.viewport(), nameOfPort1.center()); }))
        << whatIsOnTopAt(view.viewport(), nameOfPort1.center());
    // The cell is current already: the click's own arrival is waited for, not only its effect.
    const ArrivalOf press([](const QEvent& event) { return event.type() == QEvent::MouseButtonPress; });
    clickAt(view.viewport(), nameOfPort1.center());
    ASSERT_TRUE(waitUntil([&] {
        return press.arrived() && window_->isActiveWindow() && sheet_->grdForm().Row() == port1_;
    })) << "after the click on the cell " << port1_ << "," << kNameCol << " (it "
        << (press.arrived() ? "reached" : "did not reach") << " the program): " << currentCellOf(*sheet_)
        << ", the main window " << (window_->isActiveWindow() ? "active" : "not active") << "; "
        << whatIsOnTopAt(view.viewport(), nameOfPort1.center()) << "; " << whereTheKeysGo();

    answerNextBox(QMessageBox::No);
    ASSERT_TRUE(saveByKeys(*sheet_)) << afterTheSave(*sheet_);
    screenshotOfScreen(QStringLiteral("two_copies_file_shown"));
    EXPECT_EQ(asked_, std::vector<QString>{LoadTitleString(kOtherWriterQuestion)}) << "the boxes of the save";
    EXPECT_EQ(recordsOfSavedFile(kGivenNames), (std::vector<QStringList>{{"18", "Front"}})) << "No wrote the sheet";
    EXPECT_EQ(cell(*sheet_, port18_, kNameCol), "Front") << "the sheet does not show the other copy's name";
    EXPECT_EQ(cell(*sheet_, port1_, kNameCol), "") << "the discarded name is still shown";
    EXPECT_EQ(sheet_->Modified(), 0) << "the sheet still counts as changed";
}

TEST_F(OtherWriterJourney, ANumberTypedBesideNoDestinationIsRefusedUntilItIsErased)
{
    startOnXFixture();
    frmChild* sheet = openSheetWithReturn(306);
    ASSERT_NE(sheet, nullptr);
    const int port0 = rowOfPort(*sheet, "0");
    ASSERT_GT(port0, 0);
    ASSERT_EQ(cell(*sheet, port0, kDestinationCol), "");
    const QString route = QStringLiteral("SELECT route_port, dial_no FROM [306] WHERE port_no = 0");
    const std::vector<QStringList> before = recordsOfSavedFile(route);
    ASSERT_TRUE(typeIntoCellByKeys(*sheet, port0, kDialCol, "123")) << whereTheKeysGo();

    answerNextBox(QMessageBox::Ok);
    ASSERT_TRUE(saveByKeys(*sheet)) << whereTheKeysGo();
    screenshotOfScreen("number_beside_no_destination");
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_TRUE(asked_[0].startsWith(LoadTitleString(kSaveFailed))) << asked_[0].toStdString();
    // The text between the named column and the named destination column.
    const QString why = LoadTitleString(kNotShownAgain).section(QStringLiteral("%2"), 1).section(QStringLiteral("%3"), 0, 0);
    EXPECT_TRUE(asked_[0].contains(why)) << asked_[0].toStdString();
    EXPECT_EQ(recordsOfSavedFile(route), before) << "the number was stored";
    EXPECT_EQ(cell(*sheet, port0, kDialCol), "123");
    EXPECT_NE(sheet->Modified(), 0);

    // The number erased in its open editor (F2, Backspaces, Return): the save stands.
    ASSERT_TRUE(moveToCell(*sheet, port0, kDialCol));
    key(kF2);
    ASSERT_TRUE(waitUntil([&] { return cellEditor(*sheet) != nullptr; })) << whereTheKeysGo();
    for (int i = 0; i < 3; ++i)
        key(xkey::kBackSpace);
    key(xkey::kReturn);
    ASSERT_TRUE(waitUntil([&] { return !cellEditor(*sheet) && cell(*sheet, port0, kDialCol).isEmpty(); }))
        << whereTheKeysGo();
    answerNextBox(QMessageBox::Ok);
    ASSERT_TRUE(saveByKeys(*sheet)) << whereTheKeysGo();
    EXPECT_EQ(asked_.size(), 1u) << asked_.back().toStdString();
    EXPECT_EQ(recordsOfSavedFile(route), (std::vector<QStringList>{{"-32768", ""}}));
    EXPECT_EQ(sheet->Modified(), 0);
}

}  // namespace
