// An older configuration file opened off-line: the upgrade question, the target window and
// the file at the chosen version with its conversion log.

#include "journey.h"

#include "fixture_file.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "dbtools/conversion_log.h"
#include "dbtools/frmUpgrade.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>

namespace {

frmUpgrade* activeUpgradeWindow()
{
    auto* window = qobject_cast<frmUpgrade*>(QApplication::activeModalWidget());
    return window && window->isVisible() && window->isActiveWindow() ? window : nullptr;
}

TEST_F(JourneyTest, AnOlderFileOpensAtTheVersionChosenInTheTargetWindow)
{
    start();
    const QString path = pathOf("DB_USER/old.dpl");
    MakeFixtureFile(path, "Ab12", 0);

    // The target window shows modally from inside the passcode window's OK.
    QTimer target;
    target.setInterval(1);
    QString offered;
    QObject::connect(&target, &QTimer::timeout, [&] {
        frmUpgrade* window = activeUpgradeWindow();
        if (!window)
            return;
        target.stop();
        offered = window->cboVersion->currentText();
        for (int step = 0; step < 3; ++step)   // 1.75, 1.70, 1.60, 1.50
            press(Qt::Key_Down);
        screenshot(window, "frmUpgrade");
        click(window->cmdButtons[0], window->cmdButtons[0]->rect().center());
    });
    target.start();
    dialogs::Script user;
    user.file(path).answer(dialogs::Yes);
    whenWindowActive([] { return static_cast<QWidget*>(PasscodeWindow()); }, [] {
        type("Ab12");
        press(Qt::Key_Return);
    });
    window_->activateWindow();
    window_->setFocus();
    press(Qt::Key_O, Qt::ControlModifier);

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

} // namespace
