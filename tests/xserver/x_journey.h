#pragma once
// Journeys typed through the X server: the program runs on the display that the ctest fixture
// started (Xvfb with openbox), and every key and click of the journey goes through XTEST, so the
// window manager's activation takes part as it does for a technician. Set-up steps (starting the
// program, opening the file) still go through the application. Every wait is for a condition,
// bounded generously; without a display the journeys skip, naming what is missing.

#include "../journeys/journey.h"
#include "../../bench/x11_recorder.h"

#include <QPoint>

class QMessageBox;
class QTimer;

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QFileDialog;
class QString;
class frmChild;
struct xcb_connection_t;

// X keysyms the journeys type.
namespace xkey {
constexpr std::uint32_t kReturn = 0xff0d, kEscape = 0xff1b, kDown = 0xff54, kUp = 0xff52, kRight = 0xff53,
                        kLeft = 0xff51, kHome = 0xff50, kEnd = 0xff57, kBackSpace = 0xff08, kF1 = 0xffbe, kF4 = 0xffc1,
                        kF10 = 0xffc7, kAlt = 0xffe9, kControl = 0xffe3, kShift = 0xffe1;
}

// A window of another program: a client of its own on the display, kept above the others (as a
// program that pops up would be) so that a click reaches it. It counts the keys it receives.
class OtherProgramWindow {
public:
    OtherProgramWindow();
    ~OtherProgramWindow();
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    std::uint32_t id() const { return window_; }
    // Where a click reaches it, on the screen.
    QPoint centreOnScreen() const;
    // The key presses it has received so far.
    int keysReceived();
    // Returns once the window manager has handled every request the program sent before (an
    // activation among them); false when it did not answer within the bound.
    bool waitForTheWindowManager();

private:
    // Reads the events that came (an xcb_generic_event_t each) until `done` holds for one;
    // false when none came within the bound.
    bool readEventsUntil(const std::function<bool(const void* event)>& done);
    std::uint32_t atom(const char* name) const;

    xcb_connection_t* conn_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t window_ = 0;
    int keys_ = 0;
};

// The letter of a text's mnemonic ("Comm&Setup": 's'); 0 when it has none.
std::uint32_t mnemonicOf(const QString& text);

class XJourneyTest : public JourneyTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The key (a keysym), the modifiers held around it.
    void key(std::uint32_t keysym, std::initializer_list<std::uint32_t> held = {});
    // While the returned timer lives, each message box is answered once it is active on the screen:
    // `take` answers the boxes it knows (true); any other is recorded in `others` and taken with Return.
    std::unique_ptr<QTimer> answerBoxesAsTheyCome(std::function<bool(QMessageBox&)> take, std::vector<std::string>& others);
    // Letters, digits and a path's signs as a keyboard types them (Shift around a capital, '_',
    // ':' and '~').
    void typeText(const QString& text);
    // A file dialog's name box typed into and Return, again while the list of names it offers
    // took the Return.
    void typeIntoFileDialog(QFileDialog& dialog, const QString& name);
    // A click (or double click) at the widget's position, on the screen, once its window lies there;
    // returns once the server has let it through to the window, so that the keys typed next come
    // after it.
    void clickAt(QWidget* widget, QPoint at, int clicks = 1);
    void clickOnScreen(QPoint onScreen, int clicks = 1);
    // Whether a click at the widget's position reaches its window: no other window lies over it
    // there on the screen (another program's, or the frame the window manager keeps of a window
    // that has gone until it has dealt with its going). What lies there, for a failure's message.
    bool onTopAt(QWidget* widget, QPoint at) const;
    std::string whatIsOnTopAt(QWidget* widget, QPoint at) const;

    // Processes the program's events until `condition` holds; false when it did not within a
    // bound far longer than any step takes on a loaded machine.
    static bool waitUntil(const std::function<bool()>& condition);
    // Until the widget's window has drawn on the screen since the last key, holds the input focus
    // and nothing modal (the progress window among them) shows: what a technician waits for
    // before typing.
    bool waitUntilShownOnScreen(QWidget* widget);
    // Which of those conditions do not hold, for a failure's message.
    std::string whyNotShownOnScreen(QWidget* widget) const;
    // Active as Qt and the window manager both show it: drawn since it showed and holding the X
    // input focus. Qt takes its own request for a window's activation as the activation, before
    // the window manager has granted it; a window answered before then never had the keys, and
    // when it is destroyed Qt drops the program's activation a moment later for good, as the
    // main window never loses the X focus and so never gets it again.
    bool isActiveOnScreen(QWidget& window) override;

    // The menu of the main menu bar opened with Alt and its letter, the item typed with its own.
    void chooseByMnemonics(int menu, QAction* item);

    // The main window made active by the window manager, with the file open.
    derEdevud& startOnXFixture();
    // The tree node of `mmc` clicked (its group expanded first) and Return typed on it: the sheet.
    frmChild* openSheetWithReturn(int mmc);
    // The same without waiting for the sheet (a question may come first).
    void typeReturnOnTreeNode(int mmc);
    // The arrows typed until the sheet's current cell is (row, col); false when a key got lost.
    bool moveToCell(frmChild& sheet, int row, int col);
    // The sheet's cell reached with the arrows, the text typed and Return: true when the cell
    // then reads it.
    bool typeIntoCellByKeys(frmChild& sheet, int row, int col, const QString& text);

    // Where the keys go, for a failure's message: the focused widget and window as the program
    // sees them, and the window the X server gives the keys to.
    std::string whereTheKeysGo() const;

    // The whole screen to CORV_SCREENSHOT_DIR, when it is set.
    static void screenshotOfScreen(const QString& name);

    // The journey stands still inside a modal window's own loop, where its waits cannot end: it
    // fails, saying what it saw, where the keys go and which modal window is up, and the modal
    // windows are closed so that the journey's code runs on to its end.
    void failStandingStill(const std::string& seen);
    // The modal window up (its class, title, a box's text) and which of "active on the screen"'s
    // conditions hold for it, for a failure's message.
    std::string modalState() const;

    std::unique_ptr<XRecorder> x_;

private:
    // The boxes show: the journey types into them through the server.
    const dialogs::ShownWindows shown_;
    std::unique_ptr<QTimer> stuckLimit_;
    bool treeClickLeft_ = false;   // of the node's middle, the last tree click

    bool drawnSinceLastKey(const QWidget& widget) const;
    bool drawnSinceShown(const QWidget& widget) const;
    bool focusedOnScreen(const QWidget& widget) const;
};
