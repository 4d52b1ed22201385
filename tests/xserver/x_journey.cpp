/*
 * Types and clicks through the X server, then waits until the windows show and hold the keys as a
 * person at the screen would see them. The display is chosen while statics are initialised, before
 * Qt starts, and SetUp skips or fails a journey according to what was found. Each key or click
 * notes its time in lastKeyAt, and the wait for a sheet counts only drawing recorded after it.
 * Waits run the program's events in this same thread until a condition holds or kBound passes.
 * OtherProgramWindow is a second X client on its own connection, so the server and the window
 * manager treat it as a separate program.
 */
#include "x_journey.h"

#include "app/derEdevud.h"
#include "app/frmDispMsg.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>
#include <QTreeWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// The bound of one wait, not of a journey: a journey of many waits may take far longer, up to
// kStuckLimitMs.
constexpr auto kBound = std::chrono::seconds(60);
constexpr int kStuckLimitMs = 300000;   // far beyond the longest journey on a loaded machine

// An absent file and an empty one both give an empty string, so callers test only for emptiness.
QString readState(const QString& name)
{
    QFile file(qEnvironmentVariable("CORV_XSERVER_STATE") + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// Before the application object exists: the display the fixture started, and Qt on it; or why
// there is none.
struct DisplayState {
    // At most one of the two is set. Both empty means that the display is there and the
    // environment points Qt at it.
    QString missing;   // a tool not installed, or not run through ctest: the journeys skip
    QString failed;    // tools installed, yet no display: the journeys fail
};
const DisplayState kDisplay = [] {
    if (!qEnvironmentVariableIsSet("CORV_XSERVER_STATE"))
        return DisplayState{QStringLiteral("no display: run through ctest, whose fixture xserver_display starts Xvfb and openbox"), {}};
    // The display is looked for first: a reason in "missing" counts only when no display was
    // written.
    const QString display = readState(QStringLiteral("display"));
    if (display.isEmpty()) {
        const QString missing = readState(QStringLiteral("missing"));
        return missing.isEmpty() ? DisplayState{{}, QStringLiteral("the fixture xserver_display started no display")}
                                 : DisplayState{missing, {}};
    }
    // Qt reads both variables when the application object is made, so setting them any later would
    // have no effect.
    qputenv("DISPLAY", display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return DisplayState{};
}();

// Set by keys and clicks alike. It is taken no later than the events they cause are processed, so
// the drawing that answers them counts as after it.
Clock::time_point lastKeyAt;

// The windows under a screen position, each inside the one before it, from the root's child on
// the top of the stack: those a click there goes through, to the last.
std::vector<std::uint32_t> windowsAt(QPoint onScreen)
{
    std::vector<std::uint32_t> path;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return path;
    xcb_connection_t* conn = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    // Each reply names the topmost mapped child of `parent` under the point. A managed window is
    // usually found below its frame, so the walk goes down until there is no child. The limit of
    // 32 levels ends it in any case.
    for (xcb_window_t parent = root; path.size() < 32;) {
        xcb_translate_coordinates_reply_t* inside = xcb_translate_coordinates_reply(
            conn, xcb_translate_coordinates(conn, root, parent, std::int16_t(onScreen.x()), std::int16_t(onScreen.y())),
            nullptr);
        // A window destroyed during the walk gives a null reply, which ends the path like a window
        // without children.
        const xcb_window_t child = inside ? inside->child : XCB_WINDOW_NONE;
        std::free(inside);
        if (child == XCB_WINDOW_NONE)
            break;
        path.push_back(child);
        parent = child;
    }
    return path;
}

} // namespace

// Returns only once the window is mapped, so a caller can click it at once. Failure throws, since
// no half-made window would be of use.
OtherProgramWindow::OtherProgramWindow()
{
    int screenNumber = 0;
    conn_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(conn_))
        throw std::runtime_error("another client could not connect to the display");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t& screen = *screens.data;
    root_ = screen.root;
    window_ = xcb_generate_id(conn_);
    constexpr std::uint16_t kWidth = 320, kHeight = 200;
    // The lower right corner, with a margin: on a screen of 1280 by 1024 the window goes to x =
    // 1280 - 320 - 40 = 920 and y = 1024 - 200 - 60 = 764.
    const std::int16_t x = std::int16_t(screen.width_in_pixels - kWidth - 40);
    const std::int16_t y = std::int16_t(screen.height_in_pixels - kHeight - 60);
    // The values must stand in the order of their mask bits, the back pixel before the event mask.
    // Without the structure events the wait for the map below would never end well.
    const std::uint32_t values[] = {screen.white_pixel, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, window_, root_, x, y, kWidth, kHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const char title[] = "Another program";
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof title - 1, title);
    // Placed where the program asks (USPosition), above the other windows, taking the input.
    const std::uint32_t normalHints[18] = {1, std::uint32_t(x), std::uint32_t(y)};
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                        32, 18, normalHints);
    // The first 1 flags the input field as set, the second says that the window takes the keyboard
    // input; the other fields stay unset.
    const std::uint32_t hints[9] = {1, 1};
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    // The state is set before the window is mapped, because the window manager reads the property
    // at that moment; afterwards it would take a message to the root window.
    const std::uint32_t above = atom("_NET_WM_STATE_ABOVE");
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, window_, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &above);
    xcb_map_window(conn_, window_);
    xcb_flush(conn_);
    const bool mapped = readEventsUntil([this](const void* event) {
        const auto* map = static_cast<const xcb_map_notify_event_t*>(event);
        return (map->response_type & 0x7f) == XCB_MAP_NOTIFY && map->window == window_;
    });
    if (!mapped)
        throw std::runtime_error("the window manager did not map the other program's window");
}

// Closing the connection also makes the server destroy the window, so it needs no destroy request
// of its own.
OtherProgramWindow::~OtherProgramWindow()
{
    xcb_disconnect(conn_);
}

// A round trip to the server. The 0 asks it to create the atom if no client has named it yet, so
// only a failed request gives none.
std::uint32_t OtherProgramWindow::atom(const char* name) const
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        conn_, xcb_intern_atom(conn_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

QPoint OtherProgramWindow::centreOnScreen() const
{
    // The geometry gives the size, but its position is relative to the parent, which may be the
    // window manager's frame. The origin is therefore translated to the root: at 920,764 with a
    // size of 320 by 200 the centre is 1080,864. If either reply fails, the point stays null.
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, window_), nullptr);
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        conn_, xcb_translate_coordinates(conn_, window_, root_, 0, 0), nullptr);
    QPoint centre;
    if (geometry && origin)
        centre = QPoint(origin->dst_x + geometry->width / 2, origin->dst_y + geometry->height / 2);
    std::free(geometry);
    std::free(origin);
    return centre;
}

// The count runs from the window's creation, not from the last call: a caller compares two
// readings to learn what came between them.
int OtherProgramWindow::keysReceived()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(conn_)) {
        // The top bit of the type marks an event sent by another client; masking it off lets both
        // sorts compare equal.
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
            ++keys_;
        std::free(event);
    }
    return keys_;
}

// Takes every event off the queue up to the one `done` accepts. Keys are counted here too, as
// keysReceived would not find them afterwards. The event is freed after `done` returns, so `done`
// must not keep the pointer.
bool OtherProgramWindow::readEventsUntil(const std::function<bool(const void* event)>& done)
{
    const Clock::time_point end = Clock::now() + kBound;
    while (Clock::now() < end) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(conn_)) {
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
                ++keys_;
            const bool found = done(event);
            std::free(event);
            if (found)
                return true;
        }
        // The program lives in this thread: without this it could not answer the window manager
        // while we wait.
        processProgramEvents();
    }
    return false;
}

// The program's requests reach the server before ours (a round trip on its own connection); the
// window manager handles what it is sent in order, so its answer to a request of ours sent after
// them (the frame extents of a window never shown) comes once it has handled them.
bool OtherProgramWindow::waitForTheWindowManager()
{
    // The reply to this cheap request comes only after the server has handled all the program sent
    // before it on that connection.
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        std::free(xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr));
    const xcb_window_t probe = xcb_generate_id(conn_);
    // Selected as the window is created, so the change of the property cannot come before we
    // listen for it.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, probe, root_, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = probe;
    request.type = atom("_NET_REQUEST_FRAME_EXTENTS");
    // Window managers listen on the root window for requests sent with these two masks, not on the
    // window the request is about.
    xcb_send_event(conn_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(conn_);
    const bool answered = readEventsUntil([&](const void* event) {
        const auto* change = static_cast<const xcb_property_notify_event_t*>(event);
        return (change->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == probe
               && change->atom == extents;
    });
    xcb_destroy_window(conn_, probe);
    xcb_flush(conn_);
    return answered;
}

// FAIL and GTEST_SKIP return at once, so after either of them x_ or the limit may still be null;
// TearDown has to cope with that.
void XJourneyTest::SetUp()
{
    JourneyTest::SetUp();
    if (!kDisplay.failed.isEmpty())
        FAIL() << kDisplay.failed.toStdString();
    if (!kDisplay.missing.isEmpty())
        GTEST_SKIP() << "not run through the X server: " << kDisplay.missing.toStdString();
    // The checks below compare X window ids, which mean nothing on another Qt platform.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "not run through the X server: Qt runs on " << QGuiApplication::platformName().toStdString();
    x_ = XRecorder::open();
    if (!x_)
        GTEST_SKIP() << "not run through the X server: the display lacks XTEST or DAMAGE";
    // A timer, since a journey can stand still inside a modal window's own loop, where no code of
    // the test runs but timers still fire.
    stuckLimit_ = std::make_unique<QTimer>();
    stuckLimit_->setSingleShot(true);
    QObject::connect(stuckLimit_.get(), &QTimer::timeout, [this] {
        failStandingStill("the journey stood still for " + std::to_string(kStuckLimitMs / 1000) + " s");
    });
    stuckLimit_->start(kStuckLimitMs);
}

// Asks separately for what isActiveOnScreen asks together, so the message tells a window that
// never painted from one the window manager left without focus.
std::string XJourneyTest::modalState() const
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return "no modal window";
    const auto* box = qobject_cast<QMessageBox*>(modal);
    // Which of "active on the screen"'s three conditions held, for a journey that waits on it.
    return std::string("modal ") + modal->metaObject()->className() + " '" + modal->windowTitle().toStdString() + "'"
           + (box ? " saying '" + box->text().toStdString() + "'" : std::string()) + ": active for Qt "
           + (modal->isVisible() && modal->isActiveWindow() ? "yes" : "no") + ", drawn since shown "
           + (drawnSinceShown(*modal) ? "yes" : "no") + ", X focus " + (focusedOnScreen(*modal) ? "yes" : "no");
}

// The failure and the screenshot come first, while the state that stopped the journey still shows.
// Closing the modal windows then ends their loops, and the test gets control back.
void XJourneyTest::failStandingStill(const std::string& seen)
{
    ADD_FAILURE() << seen << "; " << whereTheKeysGo() << "; " << modalState();
    screenshotOfScreen(QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name())
                       + QStringLiteral("_stuck"));
    while (QWidget* modal = QApplication::activeModalWidget()) {
        // reject() ends the dialog's loop as a cancel; a modal window that is no dialog can only
        // be closed.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            break;   // it would not close: the rest stays for ctest's own limit
    }
}

// The limit goes first, because its handler reads x_. The screenshot of a failure is taken before
// the base class takes down its set-up, and the recorder goes last.
void XJourneyTest::TearDown()
{
    stuckLimit_.reset();
    if (HasFailure())
        screenshotOfScreen(QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    JourneyTest::TearDown();
    x_.reset();
}

void XJourneyTest::key(std::uint32_t keysym, std::initializer_list<std::uint32_t> held)
{
    lastKeyAt = x_->typeKey(keysym, held);
    QApplication::processEvents();
}

void XJourneyTest::typeText(const QString& text)
{
    for (const QChar character : text) {
        // For these characters the keysym equals the character code. A capital is its small letter
        // with Shift held: 'A' is sent as 0x61 and Shift. Other characters that stand on a shifted
        // key would have to join the list below before a journey can type them.
        const std::uint32_t keysym = character.toLower().unicode();
        if (character.isUpper() || QStringLiteral("_:~").contains(character))
            key(keysym, {xkey::kShift});
        else
            key(keysym);
    }
}

// Finds the name line of Qt's own dialog by its object name; a native dialog has none, and nothing
// is typed. The caller makes sure that the line has the keys.
void XJourneyTest::typeIntoFileDialog(QFileDialog& dialog, const QString& name)
{
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!box)
        return;
    typeText(name);
    if (!waitUntil([&] { return box->text() == name; }))
        return;
    // The dialog may be deleted while a wait runs events, so it is looked at only through this
    // pointer from here on.
    const QPointer<QFileDialog> shown(&dialog);
    // A Return may be used up before it reaches the dialog, for instance by a completion list, so
    // up to three are sent. Each wait ends when the dialog is hidden or deleted, or another modal
    // window takes its place.
    for (int sent = 0; sent < 3 && shown && shown->isVisible(); ++sent) {
        key(xkey::kReturn);
        waitUntil([&] { return !shown || !shown->isVisible() || QApplication::activeModalWidget() != shown; });
    }
}

void XJourneyTest::clickAt(QWidget* widget, QPoint at, int clicks)
{
    // The click waits for the widget's window to lie at that point on the screen: a window the
    // window manager has not yet sized or moved to where the program put it would not get it.
    if (!waitUntil([&] { return onTopAt(widget, at); }))
        ADD_FAILURE() << "the click's window is not on top there: " << whatIsOnTopAt(widget, at);
    // `at` is in the widget's coordinates and is mapped again here, so a window that moved during
    // the wait is clicked where it now lies. The click is made even after the failure above.
    clickOnScreen(widget->mapToGlobal(at), clicks);
}

void XJourneyTest::clickOnScreen(QPoint onScreen, int clicks)
{
    // Taken before the click, so that drawing during the click and the wait for its release counts
    // as later.
    lastKeyAt = Clock::now();
    x_->click(onScreen.x(), onScreen.y(), clicks);
    // The window manager holds the click until it has activated the window under it; a key typed
    // meanwhile would reach the program before the click.
    if (!waitUntil([this] { return !x_->buttonHeld(); }))
        ADD_FAILURE() << "the window manager never let the click through";
    QApplication::processEvents();
}

// The window may stand anywhere in the path, with its frame before it and child windows after it.
// If another top-level window covers the point, the path runs through that one instead.
bool XJourneyTest::onTopAt(QWidget* widget, QPoint at) const
{
    const auto window = std::uint32_t(widget->window()->winId());
    const std::vector<std::uint32_t> path = windowsAt(widget->mapToGlobal(at));
    return std::find(path.begin(), path.end(), window) != path.end();
}

std::string XJourneyTest::whatIsOnTopAt(QWidget* widget, QPoint at) const
{
    const QPoint onScreen = widget->mapToGlobal(at);
    std::string text = "at " + std::to_string(onScreen.x()) + "," + std::to_string(onScreen.y()) + " the windows";
    for (const std::uint32_t window : windowsAt(onScreen)) {
        text += " " + std::to_string(window);
        // The handle is tested first, as winId() would create a native window for one that has
        // none.
        for (const QWindow* ours : QGuiApplication::allWindows()) {
            if (ours->handle() && std::uint32_t(ours->winId()) == window)
                text += " (ours: " + ours->objectName().toStdString() + ")";
        }
    }
    return text + "; the click's widget is in window " + std::to_string(std::uint32_t(widget->window()->winId()));
}

// The condition is tested before the time, so one that came true during a long round of events
// still counts, even past the bound. It runs many times and should change nothing.
bool XJourneyTest::waitUntil(const std::function<bool()>& condition)
{
    const Clock::time_point end = Clock::now() + kBound;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        processProgramEvents();
    }
    return true;
}

// Events are matched by top-level window, so any repaint in that window counts, not just one of
// the widget itself.
bool XJourneyTest::drawnSinceLastKey(const QWidget& widget) const
{
    const auto window = std::uint32_t(widget.window()->winId());
    for (const XRecorder::Event& event : x_->eventsSince(lastKeyAt)) {
        if (event.kind == XRecorder::Kind::Drawing && event.window == window)
            return true;
    }
    return false;
}

// The window manager has given the window the input focus: its title bar shows it active.
bool XJourneyTest::focusedOnScreen(const QWidget& widget) const
{
    return x_->focusedWindow() == std::uint32_t(widget.window()->winId());
}

// The drawing must be later than the last key or click: call it after the key that brings the
// widget up, with no other key between.
bool XJourneyTest::waitUntilShownOnScreen(QWidget* widget)
{
    return waitUntil([&] {
        return widget->isVisible() && !ProgressWindow() && !QApplication::activeModalWidget()
               && drawnSinceLastKey(*widget) && focusedOnScreen(*widget);
    });
}

// Names each condition of waitUntilShownOnScreen that fails now; a condition added there belongs
// here too.
std::string XJourneyTest::whyNotShownOnScreen(QWidget* widget) const
{
    std::string why;
    const auto add = [&why](bool fails, const std::string& what) {
        if (fails)
            why += (why.empty() ? "" : ", ") + what;
    };
    add(!widget->isVisible(), "not visible");
    add(ProgressWindow() != nullptr, "the progress window shows");
    if (QWidget* modal = QApplication::activeModalWidget()) {
        const auto* box = qobject_cast<QMessageBox*>(modal);
        add(true, std::string("modal ") + modal->metaObject()->className()
                      + (box ? " '" + box->text().toStdString() + "'" : std::string()));
    }
    add(!drawnSinceLastKey(*widget), "not drawn since the last key");
    add(!focusedOnScreen(*widget), "no X focus (" + whereTheKeysGo() + ")");
    return why.empty() ? "shown on the screen" : why;
}

// Drawn since it was last mapped (a window hidden between uses draws again as it comes back).
bool XJourneyTest::drawnSinceShown(const QWidget& widget) const
{
    const auto window = std::uint32_t(widget.window()->winId());
    bool drawn = false;
    // The whole record is read in order. Map then Drawing gives true, a later event of another
    // kind keeps it, and a second Map sets it back to false until the next Drawing.
    for (const XRecorder::Event& event : x_->eventsSince(Clock::time_point::min())) {
        if (event.window == window)
            drawn = event.kind == XRecorder::Kind::Drawing || (drawn && event.kind != XRecorder::Kind::Map);
    }
    return drawn;
}

// Qt may call a window active before the server has moved the focus; a key typed in between would
// go to the window before it.
bool XJourneyTest::isActiveOnScreen(QWidget& window)
{
    return JourneyTest::isActiveOnScreen(window) && drawnSinceShown(window) && focusedOnScreen(window);
}

// "&File" gives Alt+F, whose key F comes back as the keysym of 'f', 0x66. A text without a
// mnemonic gives 0, which callers must check.
std::uint32_t mnemonicOf(const QString& text)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    return mnemonic.isEmpty() ? 0 : QChar(mnemonic[0].key()).toLower().unicode();
}

void XJourneyTest::chooseByMnemonics(int menu, QAction* item)
{
    derEdevud& main = *window_;
    const std::uint32_t title = mnemonicOf(main.mnuMain[size_t(menu)]->title());
    const std::uint32_t letter = mnemonicOf(item->text());
    ASSERT_TRUE(title && letter) << "no mnemonic: " << item->text().toStdString();
    key(title, {xkey::kAlt});
    ASSERT_TRUE(waitUntil([&] { return main.mnuMain[size_t(menu)]->isVisible(); })) << "Alt opened no menu";
    // The key runs the program's events, so an item that opens a modal window may return only when
    // that window has closed. Whatever answers the window must be set up before this call.
    key(letter);
}

// Throws, as a reference cannot report failure, and keys typed before the main window is active
// would be lost.
derEdevud& XJourneyTest::startOnXFixture()
{
    derEdevud& main = startOnFixture();
    if (!waitUntil([&] { return isActiveOnScreen(main); }))
        throw std::runtime_error("the window manager did not activate the main window");
    return main;
}

void XJourneyTest::typeReturnOnTreeNode(int mmc)
{
    QTreeWidget& tree = *window_->tvTreeView;
    QTreeWidgetItem* node = treeNodeOf(*window_, mmc);
    if (!node)
        throw std::runtime_error("the tree has no node of MMC " + std::to_string(mmc));
    // An item under a collapsed parent has no place on the screen to click.
    if (node->parent())
        node->parent()->setExpanded(true);
    tree.scrollToItem(node);
    // A popup still open (a list closing behind a typed cell) takes the click to close itself,
    // and the tree never gets it: the click waits for the popup to go.
    waitUntil([] { return !QApplication::activePopupWidget(); });
    // Two clicks on one spot inside the double-click time are a double click, whatever came
    // between: each click lands apart from the one before, so that it is one click.
    const int apart = QGuiApplication::styleHints()->mouseDoubleClickDistance() + 1;
    const auto reached = [&] { return tree.currentItem() == node && tree.hasFocus(); };
    // Beside a heavy load a click has been seen to reach nothing (no focus, no node, no box): a
    // click nothing took is made once more, as a person would; a second one on the node is the same.
    // The click selects the node for the program, even where the tree shows it already.
    for (int click = 0; click < 2; ++click) {
        // The side is kept between calls, so two calls for the same node differ as well. With a
        // double-click distance of 5, `apart` is 6 and the two clicks lie 12 pixels from each
        // other.
        treeClickLeft_ = !treeClickLeft_;
        clickAt(tree.viewport(), tree.visualItemRect(node).center() + QPoint(treeClickLeft_ ? -apart : apart, 0));
        // A modal window or a focus widget elsewhere shows that something took the click, so it is
        // not repeated, and the check below reports it.
        if (waitUntil(reached) || QApplication::activeModalWidget() || QApplication::focusWidget())
            break;
    }
    if (!reached())
        throw std::runtime_error("the click did not reach the node of MMC " + std::to_string(mmc) + ": " + whereTheKeysGo()
                                 + "; the tree's node: " + (tree.currentItem() ? tree.currentItem()->text(0).toStdString() : "none"));
    key(xkey::kReturn);
}

// Null both when the sheet never became the active one and when it did but was not drawn and
// focused in time; whyNotShownOnScreen can tell more.
frmChild* XJourneyTest::openSheetWithReturn(int mmc)
{
    typeReturnOnTreeNode(mmc);
    // A sheet opened before stays active until Return has reached the program.
    if (!waitUntil([mmc] { return ActiveSheetWindow() && ActiveSheetWindow()->MmcNumber() == mmc; }))
        return nullptr;
    frmChild* sheet = ActiveSheetWindow();
    return waitUntilShownOnScreen(sheet) ? sheet : nullptr;
}

// Rows come before columns: from row 2, column 5 to row 4, column 3 the keys are Down, Down, Left,
// Left. The direction is worked out anew from the cell each key reached. A key that moves nothing,
// as at the grid's edge, ends in false after the wait, and 200 keys are the most it sends.
bool XJourneyTest::moveToCell(frmChild& sheet, int row, int col)
{
    grid::GridModel& grid = sheet.grdForm();
    for (int guard = 0; guard < 200 && (grid.Row() != row || grid.Col() != col); ++guard) {
        const int fromRow = grid.Row();
        const int fromCol = grid.Col();
        key(grid.Row() < row ? xkey::kDown : grid.Row() > row ? xkey::kUp : grid.Col() < col ? xkey::kRight : xkey::kLeft);
        if (!waitUntil([&] { return grid.Row() != fromRow || grid.Col() != fromCol; }))
            return false;
    }
    return grid.Row() == row && grid.Col() == col;
}

bool XJourneyTest::typeIntoCellByKeys(frmChild& sheet, int row, int col, const QString& text)
{
    if (!moveToCell(sheet, row, col))
        return false;
    typeText(text);
    key(xkey::kReturn);
    // The text must be as the cell shows it afterwards: a cell that formats its entry differently
    // gives false, though the entry was taken.
    return waitUntil([&] { return !cellEditor(sheet) && cell(sheet, row, col) == text; });
}

std::string XJourneyTest::whereTheKeysGo() const
{
    const auto named = [](const QObject* object) {
        if (!object)
            return std::string("none");
        return std::string(object->metaObject()->className()) + " '" + object->objectName().toStdString() + "'";
    };
    const QWindow* window = QGuiApplication::focusWindow();
    // Qt's focus window and the server's can differ for a moment, so both are reported. An id that
    // matches no window of the program stays a bare number, as for the other client's window.
    const std::uint32_t onServer = x_->focusedWindow();
    std::string server = "X window " + std::to_string(onServer);
    for (const QWindow* ours : QGuiApplication::allWindows()) {
        if (ours->handle() && std::uint32_t(ours->winId()) == onServer)
            server = named(ours);
    }
    return "focus widget " + named(QApplication::focusWidget()) + ", active window "
           + named(QApplication::activeWindow()) + ", popup " + named(QApplication::activePopupWidget())
           + ", focus window " + named(window) + (window && !window->isVisible() ? " (hidden)" : "")
           + ", keys on the server go to " + server;
}

void XJourneyTest::screenshotOfScreen(const QString& name)
{
    const QString dir = qEnvironmentVariable("CORV_SCREENSHOT_DIR");
    // Without the variable no picture is taken, and the journey runs on as usual.
    if (dir.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QDir().mkpath(dir);
    // Window 0 stands for the whole screen, so frames and other programs' windows are in the
    // picture too.
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Answers boxes for as long as the caller keeps the returned timer. `others` is held by reference
// and must outlive it. `take` returns true for a box it deals with itself; any other box has its
// text noted and is closed with Return.
std::unique_ptr<QTimer> XJourneyTest::answerBoxesAsTheyCome(std::function<bool(QMessageBox&)> take,
                                                            std::vector<std::string>& others)
{
    auto boxes = std::make_unique<QTimer>();
    boxes->setInterval(1);
    QObject::connect(boxes.get(), &QTimer::timeout, [this, take = std::move(take), &others] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->property("answered").toBool() || !isActiveOnScreen(*box))
            return;
        // Marked before `take` runs, as the timer finds the same box again on later ticks until it
        // has closed.
        box->setProperty("answered", true);
        if (take(*box))
            return;
        others.push_back(box->text().toStdString());
        // Typed after this handler has returned: Qt does not fire a timer inside its own handler,
        // and the Return may open the next box, which needs it.
        QTimer::singleShot(0, qApp, [this] { key(xkey::kReturn); });
    });
    boxes->start();
    return boxes;
}
