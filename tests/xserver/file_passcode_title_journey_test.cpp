// Typed through the X server: on-line, Link / Upload to System asks for the chosen file's passcode
// in the passcode window, which the window manager shows under the title of that passcode, not of
// the system's passcode that the login asks. Cancel, answered Yes, sends nothing.

#include "x_journey.h"

#include "../common/simulated_system.h"
#include "../common/waits_beyond_load.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "core/dialogs.h"
#include "link/link_controller.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "simulator.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {

constexpr int kLinkMenu = 1;
constexpr int kUploadToSystem = 3;
constexpr int kTextFilePasscode = 381;

class FilePasscodeTitleJourney : public XJourneyTest {
protected:
    void TearDown() override
    {
        EndLink();
        XJourneyTest::TearDown();
        sim_.reset();
    }

    template <typename Window>
    static Window* modal()
    {
        return qobject_cast<Window*>(QApplication::activeModalWidget());
    }

    std::unique_ptr<sim::Simulator> sim_;
};

TEST_F(FilePasscodeTitleJourney, UploadToSystemAsksUnderTheFilesPasscode)
{
    sim_ = MakeSimulator(pathOf("simulator.db"));
    LoadProgramTemplate(*sim_);
    ASSERT_TRUE(sim_->start());
    derEdevud& main = start();
    PointLinkAt(*sim_, main, kLinkLan);
    // Nothing here ends by a time-out: a loaded machine must not make the login's wait run out.
    WaitsBeyondAnyLoad(*main.lnkController);
    goOnLineByMenu(QStringLiteral("4321"));
    ASSERT_EQ(gbOnLine, -1);
    ASSERT_TRUE(waitUntil([&] { return isActiveOnScreen(main) && !QApplication::activeModalWidget(); }))
        << whereTheKeysGo();
    const QString file = configurationFile(QStringLiteral("upload.dpl"));
    QString title;
    alsoWhenShown([] { return static_cast<QWidget*>(modal<QFileDialog>()); },
                  [this, file] { typeIntoFileDialog(*modal<QFileDialog>(), file); });
    alsoWhenShown([] { return static_cast<QWidget*>(modal<frmPW>()); }, [this, &title] {
        title = modal<frmPW>()->windowTitle();
        screenshotOfScreen(QStringLiteral("file_passcode_on_line"));
        alsoWhenShown([] { return static_cast<QWidget*>(modal<QMessageBox>()); }, [this] {
            QAbstractButton* yes = modal<QMessageBox>()->button(QMessageBox::Yes);
            clickAt(yes, yes->rect().center());
        });
        key(xkey::kEscape);
    });
    const std::size_t received = sim_->received().size();
    chooseByMnemonics(kLinkMenu, main.mnuLink[kUploadToSystem]);
    ASSERT_TRUE(waitUntil([&] { return !title.isEmpty() && !QApplication::activeModalWidget(); }))
        << (title.isEmpty() ? "no passcode window came: " : "a window stayed: ") << whereTheKeysGo() << "; "
        << modalState();
    EXPECT_EQ(title, LoadTitleString(kTextFilePasscode));
    EXPECT_EQ(sim_->received().size(), received) << "cancelled: nothing went to the system";
    EXPECT_EQ(gbOnLine, -1);
}

} // namespace
