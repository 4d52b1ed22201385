// Option / Database Conversion with no file open: a file of the older system chosen with its
// passcode, the new card for slot 2, a target name, version 1.50 in the target window, and the
// converted file beside the source.

#include "journey.h"

#include "app/derEdevud.h"
#include "dbtools/frmConvDb.h"
#include "dbtools/frmUpgrade.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"

#include "../common/built_files.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace {

template <typename W>
W* activeModal()
{
    auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
    return window && window->isVisible() && window->isActiveWindow() ? window : nullptr;
}

TEST_F(JourneyTest, OptionDatabaseConversionMakesAFileOfThisSystemFromAnOlderOne)
{
    start();
    const QString source = pathOf("DB_USER/veltrix.dpl");
    ASSERT_TRUE(copyWritable(QStringLiteral(CORV_OLD_SYSTEM_FILE), source));
    ASSERT_FALSE(gdbWork);

    QTimer target;
    target.setInterval(1);
    QObject::connect(&target, &QTimer::timeout, [&] {
        frmUpgrade* window = activeModal<frmUpgrade>();
        if (!window)
            return;
        target.stop();
        for (int step = 0; step < 3; ++step)   // 1.75, 1.70, 1.60, 1.50
            press(Qt::Key_Down);
        click(window->cmdButtons[0], window->cmdButtons[0]->rect().center());
    });
    target.start();

    dialogs::Script user;
    user.file(source).input("Ab12").answer(dialogs::OK);
    QString shownSource;
    std::uint8_t chosenCard = 0;
    whenWindowActive([] { return static_cast<QWidget*>(activeModal<frmConvDb>()); }, [&] {
        frmConvDb* window = activeModal<frmConvDb>();
        click(window->cmdSource, window->cmdSource->rect().center());
        shownSource = window->lblSource->text();
        click(window->cboCard, window->cboCard->rect().center());
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        chosenCard = window->source().SlotCards[2];
        click(window->txtName, window->txtName->rect().center());
        type("site");
        screenshot(window, "frmConvDb");
        press(Qt::Key_Return);
    });
    QMenuBar& bar = *window_->menuBar();
    QMenu& option = *window_->mnuMain[2];
    click(&bar, bar.actionGeometry(option.menuAction()).center());
    ASSERT_TRUE(option.isVisible()) << "the Option menu did not open";
    ASSERT_TRUE(window_->mnuOption[3]->isEnabled());
    click(&option, option.actionGeometry(window_->mnuOption[3]).center());

    EXPECT_EQ(shownSource, source);
    EXPECT_EQ(chosenCard, 45) << "AXIO3";
    ASSERT_TRUE(user.finished());
    EXPECT_EQ(user.prompts().back().text, text(9157));
    const QString converted = pathOf("DB_USER/site.dpl");
    EXPECT_EQ(gsDbPath, converted);
    EXPECT_EQ(gnDbVersion, 150);
    EXPECT_EQ(gnSystemId, 9);
    EXPECT_FALSE(gdbWork) << "the converted file is not opened";
    const auto file = db::Database::open(converted);
    EXPECT_EQ(ReadFileIdentity(*file).Version, 150);
    EXPECT_EQ(ReadFileIdentity(*file).SystemId, 39);
    EXPECT_TRUE(CheckFilePasscode(*file, "Ab12"));
    EXPECT_EQ(activeModal<frmConvDb>(), nullptr) << "the window closed after its message";
}

} // namespace
