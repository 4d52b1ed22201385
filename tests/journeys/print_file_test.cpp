// File / Print as a technician uses it: the MMCs ticked by hundred with the mouse and the keys,
// the output file chosen, Print, and the sheets of every ticked MMC in the file.

#include "journey.h"

#include "../common/prompt_matchers.h"
#include "../common/unanswered_pipe.h"

#include "app/derEdevud.h"
#include "core/paths.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "print/frmPrintFile.h"
#include "sheetdef/lookups.h"
#include "sheetdef/menu_items.h"
#include "sheetdef/sheet_host.h"
#include "sheetwin/frmChild.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <unistd.h>

namespace {

using ::testing::ElementsAre;

constexpr int kTickCol = 2;
constexpr int kMenuPrintIndex = 5;

class PrintFileJourney : public JourneyTest {
protected:
    // File / Print chosen with the mouse; `drive` acts in the window while it shows.
    void printFromFileMenu(std::function<void(frmPrintFile&)> drive)
    {
        bool shown = false;
        whenWindowActive([] { return qobject_cast<frmPrintFile*>(QApplication::activeModalWidget()); },
                         [&shown, drive] {
                             shown = true;
                             drive(*qobject_cast<frmPrintFile*>(QApplication::activeModalWidget()));
                         });
        chooseFromMenu(0, window_->mnuFile[kMenuPrintIndex]);
        EXPECT_TRUE(shown) << "File / Print showed no print-to-file window";
    }

    // Every row of the hundred shown ticked: a click on the first tick, then Down and Space.
    static void tickEveryRow(frmPrintFile& window)
    {
        grid::GridView& view = *window.grdMMCView;
        click(view.viewport(), view.cellRect(1, kTickCol).center());
        for (int row = 2; row < window.grdMMC->Rows(); ++row) {
            press(Qt::Key_Down);
            press(Qt::Key_Space);
        }
    }

    // The next hundred of the drop-down list, chosen with a click, an arrow and Return.
    static void nextHundred(frmPrintFile& window)
    {
        click(window.cboKinds, window.cboKinds->rect().center());
        press(Qt::Key_Down);
        press(Qt::Key_Return);
    }

    static QString text(int id) { return LoadTitleString(std::int16_t(id)); }

    static std::vector<int> sectionsOf(const QString& path)
    {
        QFile file(path);
        std::vector<int> mmcs;
        if (!file.open(QIODevice::ReadOnly))
            return mmcs;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")))
            if (line.startsWith(u'['))
                mmcs.push_back(line.mid(1).section(' ', 0, 0).toInt());
        return mmcs;
    }
};

TEST_F(PrintFileJourney, EveryMmcOf100To225TickedWritesOneSectionEachInListOrder)
{
    startOnFixture();
    window_->showNormal();
    window_->setGeometry(QRect(0, 0, 1280, 900));
    const QString path = pathOf("DB_USER/printout/Database_100D.txt");
    dialogs::Script user;
    user.file(path);
    user.answer(dialogs::OK);
    printFromFileMenu([this](frmPrintFile& window) {
        click(window.cmdPath, window.cmdPath->rect().center());
        tickEveryRow(window);
        nextHundred(window);
        ASSERT_EQ(window.cboKinds->currentText(), "200");
        tickEveryRow(window);
        for (int page = 0; page < 5; ++page)
            press(Qt::Key_PageUp);
        screenshot(&window, "print_to_file");
        click(window.cmdButton[0], window.cmdButton[0]->rect().center());
    });

    std::vector<TMenuItem> list;
    BuildMenuItemList(kMenuPrint, list);
    std::vector<int> expected;
    for (const TMenuItem& item : list)
        if (item.MmcNo >= 100 && item.MmcNo <= 299)
            expected.push_back(item.MmcNo);
    ASSERT_GT(expected.size(), 40u);
    EXPECT_EQ(expected.back(), 225);
    EXPECT_EQ(sectionsOf(path), expected);
    EXPECT_THAT(user.prompts(), ElementsAre(::testing::_, IsMessage({.text = text(2210), .title = text(2211)})));
}

// "All  Select" and Print: the run goes through every MMC of the list without stopping on a
// message, and ends with one message, which names any item that could not be printed.
TEST_F(PrintFileJourney, AllSelectPrintsEveryItemAndEndsWithOneMessage)
{
    startOnFixture();
    const QString path = pathOf("DB_USER/printout/All.txt");
    dialogs::Script user;
    user.file(path);
    user.answer(dialogs::OK);
    printFromFileMenu([](frmPrintFile& window) {
        click(window.cmdPath, window.cmdPath->rect().center());
        click(window.chkAll, window.chkAll->rect().center());
        ASSERT_TRUE(window.chkAll->isChecked());
        click(window.cmdButton[0], window.cmdButton[0]->rect().center());
    });

    std::vector<TMenuItem> list;
    BuildMenuItemList(kMenuPrint, list);
    std::vector<int> expected;
    for (const TMenuItem& item : list)
        expected.push_back(item.MmcNo);
    ASSERT_GT(expected.size(), 200u);
    EXPECT_EQ(sectionsOf(path), expected);
    EXPECT_THAT(user.prompts(), ElementsAre(::testing::_, IsMessage({.text = text(2210), .title = text(2211)})))
        << "every item of the list prints";
}

// While the message at the end shows, the window shows the run as done: the bar full, the count
// whole, and no "Printing..." beside them.
TEST_F(PrintFileJourney, TheEndMessageShowsBesideAFinishedRun)
{
    const dialogs::ShownWindows shown;   // the end message shows beside the window, answered with Return
    startOnFixture();
    const QString path = pathOf("DB_USER/printout/One.txt");
    QString besideTheBar;
    QString count;
    int barValue = -1;
    printFromFileMenu([&](frmPrintFile& window) {
        {
            dialogs::Script user;
            user.file(path);
            click(window.cmdPath, window.cmdPath->rect().center());
        }
        grid::GridView& view = *window.grdMMCView;
        doubleClick(view.viewport(), view.cellRect(1, kTickCol).center());
        alsoWhenShown([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }, [&] {
            besideTheBar = window.lblMmc->text();
            count = window.lblCount->text();
            barValue = window.prgTotal->value() == window.prgTotal->maximum() ? window.prgTotal->value() : -1;
            screenshot(&window, "print_to_file_done");
            press(Qt::Key_Return);
        });
        click(window.cmdButton[0], window.cmdButton[0]->rect().center());
    });
    EXPECT_EQ(sectionsOf(path).size(), 1u);
    EXPECT_EQ(count, "1/1");
    EXPECT_EQ(barValue, 1);
    EXPECT_FALSE(besideTheBar.contains(text(9189))) << besideTheBar.toStdString();
}

TEST_F(PrintFileJourney, AnUnwritableFileIsReportedAndTheSheetWindowsFillAsBefore)
{
    startOnFixture();
    frmChild& forward = openSheetByKeys(102);
    const QString shownBefore = cell(forward, 1, 1);
    const QString path = QStringLiteral("/proc/Database_100D.txt");   // no one may create a file there
    dialogs::Script user;
    user.file(path);
    user.answer(dialogs::OK);
    printFromFileMenu([](frmPrintFile& window) {
        click(window.cmdPath, window.cmdPath->rect().center());
        grid::GridView& view = *window.grdMMCView;
        doubleClick(view.viewport(), view.cellRect(1, kTickCol).center());
        click(window.cmdButton[0], window.cmdButton[0]->rect().center());
    });
    EXPECT_THAT(user.prompts(),
                ElementsAre(::testing::_, IsMessage({.text = text(9570) + "\n" + path, .style = dialogs::Critical})));
    EXPECT_EQ(gobjSheetHost, static_cast<SheetHost*>(&forward));

    frmChild& names = openSheetByKeys(104);
    EXPECT_EQ(cell(names, 1, 2), "Lobby");
    EXPECT_EQ(cell(forward, 1, 1), shownBefore);
}

// A file the program lives on is refused as the target when it is chosen, under any name,
// before the question whether to replace it: the path stays as it was and the file keeps
// every byte, and the program goes on reading its definitions.
TEST_F(PrintFileJourney, AFileTheProgramLivesOnIsRefusedWhenChosenAndKeepsItsBytes)
{
    startOnFixture();
    const QString definitions = pathOf("DB_100D/SheetInfo.mdb");
    ASSERT_TRUE(QFile::link(fixturePath_, pathOf("DB_USER/plant.txt")));
    ASSERT_EQ(::link(QFile::encodeName(fixturePath_).constData(),
                     QFile::encodeName(pathOf("DB_USER/plant-copy.dpl")).constData()), 0);
    ASSERT_TRUE(QFile::link(pathOf("DB_100D"), pathOf("DB_USER/databases")));
    UnansweredPipe pipe(pathOf("DB_USER/pipe.txt"), UnansweredPipe::Waiter::Writer);
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(QFile::copy(fixturePath_, pathOf("DB_USER/other-site.dpl")));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/libcorv_grid.so", pathOf("libcorv_grid.so")));
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationFilePath(), pathOf("DB_USER/running.txt")));
    struct Target {
        const char* what;
        QString path;
        int refusal;
    };
    const Target targets[] = {
        {"the open file, typed", fixturePath_, 9961},
        {"a link to the open file", pathOf("DB_USER/plant.txt"), 9961},
        {"a hard link to the open file", pathOf("DB_USER/plant-copy.dpl"), 9961},
        {"a journal's name beside the open file", fixturePath_ + "-journal", 9961},
        {"the definitions", definitions, 9962},
        {"the definitions through a linked folder", pathOf("DB_USER/databases/SheetInfo.mdb"), 9962},
        {"a new name among the program's databases", pathOf("DB_100D/printout.txt"), 9962},
        {"a pipe nobody reads", pathOf("DB_USER/pipe.txt"), 9963},
        {"another site's configuration file", pathOf("DB_USER/other-site.dpl"), 9555},
        {"a library in the program's folder", pathOf("libcorv_grid.so"), 9554},
        {"the running program by a link", pathOf("DB_USER/running.txt"), 9554},
    };
    const QByteArray openFile = digestOf(fixturePath_);
    const QByteArray otherSite = digestOf(pathOf("DB_USER/other-site.dpl"));
    const QByteArray library = digestOf(pathOf("libcorv_grid.so"));
    const QByteArray definitionsBefore = digestOf(definitions);
    for (const Target& target : targets) {
        SCOPED_TRACE(target.what);
        dialogs::Script user;
        user.file(target.path);
        user.answer(dialogs::OK);
        QString pathShown;
        printFromFileMenu([&pathShown](frmPrintFile& window) {
            const QString before = window.lblPath->text();
            click(window.cmdPath, window.cmdPath->rect().center());
            pathShown = window.lblPath->text() == before ? QStringLiteral("kept") : window.lblPath->text();
            click(window.cmdButton[1], window.cmdButton[1]->rect().center());
        });
        EXPECT_THAT(user.prompts(),
                    ElementsAre(::testing::_, IsMessage({.text = text(target.refusal) + "\n" + target.path,
                                                         .title = text(2211),
                                                         .style = dialogs::OKOnly | dialogs::Exclamation})));
        EXPECT_EQ(pathShown, "kept");
    }
    EXPECT_EQ(digestOf(fixturePath_), openFile);
    EXPECT_EQ(digestOf(definitions), definitionsBefore);
    EXPECT_EQ(digestOf(pathOf("DB_USER/other-site.dpl")), otherSite);
    EXPECT_EQ(digestOf(pathOf("libcorv_grid.so")), library);
    EXPECT_FALSE(QFile::exists(fixturePath_ + "-journal"));
    EXPECT_FALSE(QFile::exists(pathOf("DB_100D/printout.txt")));
    EXPECT_FALSE(pipe.released()) << "the pipe was opened";
    frmChild& names = openSheetByKeys(104);
    EXPECT_EQ(cell(names, 1, 2), "Lobby");
}

// The path the window starts with is never chosen in the dialog: Print asks about it again, and
// a name that leads to the open file or to a pipe is refused without waiting and keeps the window.
TEST_F(PrintFileJourney, ADefaultPathLeadingToTheOpenFileOrAPipeIsRefusedAtPrint)
{
    startOnFixture();
    const QString defaultPath = programDir() + "/Database_100D.txt";
    const QByteArray openFile = digestOf(fixturePath_);
    for (const bool pipeAtTheName : {false, true}) {
        SCOPED_TRACE(pipeAtTheName ? "a pipe" : "a link to the open file");
        const std::unique_ptr<UnansweredPipe> pipe = placeRefusedName(defaultPath, pipeAtTheName, fixturePath_);
        dialogs::Script user;
        user.answer(dialogs::OK);
        bool stayed = false;
        printFromFileMenu([&stayed](frmPrintFile& window) {
            grid::GridView& view = *window.grdMMCView;
            doubleClick(view.viewport(), view.cellRect(1, kTickCol).center());
            click(window.cmdButton[0], window.cmdButton[0]->rect().center());
            stayed = window.isVisible() && window.isEnabled();
            click(window.cmdButton[1], window.cmdButton[1]->rect().center());
        });
        const int refusal = pipeAtTheName ? 9963 : 9961;
        EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(refusal) + "\n" + defaultPath})));
        EXPECT_TRUE(stayed) << "the window stays for another file";
        if (pipe)
            EXPECT_FALSE(pipe->released()) << "the pipe was opened";
    }
    EXPECT_EQ(digestOf(fixturePath_), openFile);
    QFile::remove(defaultPath);
}

} // namespace
