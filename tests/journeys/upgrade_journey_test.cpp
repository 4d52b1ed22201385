// An older configuration file opened off-line: the upgrade question, the target window and
// the file at the chosen version with its conversion log.

#include "journey.h"

#include "fixture_file.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "dbtools/conversion_log.h"
#include "dbtools/frmUpgrade.h"
#include "grid/grid_view.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

frmUpgrade* activeUpgradeWindow()
{
    auto* window = qobject_cast<frmUpgrade*>(QApplication::activeModalWidget());
    return window && window->isVisible() && window->isActiveWindow() ? window : nullptr;
}

class UpgradeJourney : public JourneyTest {
protected:
    // File / Open (Ctrl+O) of a version 1.00 file at `path` made for the journey: the question
    // whether to upgrade answered Yes, its passcode typed, and the target window, which shows
    // modally from inside the passcode window's OK, worked by `answer` once it shows.
    void openOlderFile(dialogs::Script& user, const QString& path, const std::function<void(frmUpgrade&)>& answer)
    {
        MakeFixtureFile(path, "Ab12", 0);
        QTimer target;
        target.setInterval(1);
        QObject::connect(&target, &QTimer::timeout, [&] {
            frmUpgrade* window = activeUpgradeWindow();
            if (!window)
                return;
            target.stop();
            answer(*window);
        });
        target.start();
        user.file(path).answer(dialogs::Yes);
        whenWindowActive([] { return static_cast<QWidget*>(PasscodeWindow()); }, [] {
            type("Ab12");
            press(Qt::Key_Return);
        });
        window_->activateWindow();
        window_->setFocus();
        press(Qt::Key_O, Qt::ControlModifier);
    }
};

TEST_F(UpgradeJourney, AnOlderFileOpensAtTheVersionChosenInTheTargetWindow)
{
    start();
    const QString path = pathOf("DB_USER/old.dpl");
    QString offered;
    dialogs::Script user;
    openOlderFile(user, path, [&offered](frmUpgrade& window) {
        offered = window.cboVersion->currentText();
        for (int step = 0; step < 3; ++step)   // 1.75, 1.70, 1.60, 1.50
            press(Qt::Key_Down);
        screenshot(&window, "frmUpgrade");
        click(window.cmdButtons[0], window.cmdButtons[0]->rect().center());
    });

    EXPECT_EQ(offered, "V1.75   Current ~");
    ASSERT_EQ(user.prompts().size(), 2u);
    EXPECT_EQ(user.prompts()[1].text, text(2399) + "\n" + text(2400));
    ASSERT_TRUE(gdbWork);
    EXPECT_EQ(gdbWork->path(), path);
    EXPECT_EQ(gnDbVersion, 150);
    EXPECT_EQ(ReadFileIdentity(*gdbWork).Version, 150);
    EXPECT_TRUE(gdbWork->hasTable("8411"));
    QFile log(ConversionLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray written = log.readAll();
    EXPECT_TRUE(written.contains("3, DB Version      [V1.00]"));
    EXPECT_TRUE(written.endsWith("[ Conversion to V1.50 ]\r\n"));
    screenshot(window_, "opened-at-150");
}

// The target window answered with the keyboard: Tab walks from the version box through the
// table (and on to the buttons), and Return in the table or on the focused OK takes the version
// chosen, the newest, preselected.
class UpgradeKeysJourney : public UpgradeJourney, public ::testing::WithParamInterface<bool> {};

TEST_P(UpgradeKeysJourney, TheTargetWindowAnswersTabAndReturn)
{
    const bool onOk = GetParam();
    start();
    bool tableReached = false;
    bool stopReached = false;
    bool returnTaken = false;
    dialogs::Script user;
    openOlderFile(user, pathOf("DB_USER/old.dpl"), [&](frmUpgrade& window) {
        window.cboVersion->setFocus();
        const QWidget* stop = onOk ? static_cast<QWidget*>(window.cmdButtons[0]) : window.grdVersionView;
        for (int step = 0; step < 6 && !stopReached; ++step) {
            press(Qt::Key_Tab);
            tableReached = tableReached || QApplication::focusWidget() == window.grdVersionView;
            stopReached = QApplication::focusWidget() == stop;
        }
        press(Qt::Key_Return);
        returnTaken = !window.isVisible();
        if (!returnTaken)
            window.cmdButtons_Click(0);   // the journey goes on
    });

    EXPECT_TRUE(tableReached) << "Tab did not reach the table";
    EXPECT_TRUE(stopReached) << (onOk ? "Tab did not leave the table for OK" : "Tab did not reach the table");
    EXPECT_TRUE(returnTaken) << "Return did not close the window";
    ASSERT_TRUE(gdbWork);
    EXPECT_EQ(gnDbVersion, 175);
}

INSTANTIATE_TEST_SUITE_P(ReturnWhere, UpgradeKeysJourney, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "OnOk" : "InTheTable"; });

} // namespace
