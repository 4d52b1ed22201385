#include "app/keyboard_reach.h"

#include "app/derEdevud.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

// Qt asks for the activation of every modal window it shows, and takes its own request as the
// activation when the request comes back to it through the X server. For a window shown for a
// moment (the progress window of a sheet that opens) the request often comes back after the
// window was hidden again: the program's focus then rests on a window no one sees, every key
// goes there, and only another window opening and closing ends it.

namespace {

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

const QWindow* ourWindow(xcb_window_t id)
{
    for (const QWindow* window : QGuiApplication::allWindows()) {
        if (window->handle() && window->winId() == id)
            return window;
    }
    return nullptr;
}

// The focus on nothing, the root window or the window manager's own window (where a window
// manager puts it when no window has it): no other program has the keys.
bool isNoProgramsWindow(xcb_connection_t* connection, xcb_window_t id)
{
    if (id == XCB_NONE || id == XCB_INPUT_FOCUS_POINTER_ROOT)
        return true;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen && id == screen->root)
        return true;
    xcb_get_property_reply_t* check = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screen ? screen->root : XCB_NONE,
                         atomNamed(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    const bool windowManagers = check && xcb_get_property_value_length(check) == 4
                                && *static_cast<const xcb_window_t*>(xcb_get_property_value(check)) == id;
    std::free(check);
    return windowManagers;
}

// Drops an activation request that comes back for a window of ours no longer shown.
class StaleActivationFilter : public QAbstractNativeEventFilter {
public:
    explicit StaleActivationFilter(xcb_atom_t activeWindow) : activeWindow_(activeWindow) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        if (request->type != activeWindow_)
            return false;
        const QWindow* window = ourWindow(request->window);
        return window && !window->isVisible();
    }

private:
    xcb_atom_t activeWindow_;
};

// F10 opens the menus from wherever the main window's focus is; F1 in a dropped-down list (a
// selector's, a cell's) closes the list and goes to the box that dropped it, where the sheet
// shows its help as for F1 anywhere on it.
class MenuAndHelpKeys : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (key->key() == Qt::Key_F10)
            return openTheMenus();
        if (key->key() == Qt::Key_F1)
            return helpFromADroppedList();
        return false;
    }

private:
    static bool openTheMenus()
    {
        derEdevud* main = MainWindow();
        if (!main || QApplication::activeWindow() != main || QApplication::activePopupWidget()
            || !main->menuBar()->isEnabled())
            return false;
        main->menuBar()->setActiveAction(main->mnuMain[0]->menuAction());
        return true;
    }

    static bool helpFromADroppedList()
    {
        QWidget* popup = QApplication::activePopupWidget();
        auto* box = popup ? qobject_cast<QComboBox*>(popup->parentWidget()) : nullptr;
        if (!box)
            return false;
        box->hidePopup();
        QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
        return true;
    }
};

// The windows a window was shown over, nearest first: a popup over a dialog over a tool window.
using ShownOver = std::vector<QPointer<QWindow>>;

ShownOver windowsUnder(QWindow* window)
{
    ShownOver under;
    for (QWindow* over = window ? window->transientParent() : nullptr; over; over = over->transientParent())
        under.emplace_back(over);
    return under;
}

// A widget's window is shown over the windows of its parents (a list's popup has no transient
// parent of its own); a window without a parent widget over its transient parents.
ShownOver windowsUnder(const QWidget& window)
{
    ShownOver under;
    for (const QWidget* over = window.parentWidget(); over; over = over->parentWidget()) {
        over = over->window();
        if (QWindow* handle = over->windowHandle())
            under.emplace_back(handle);
    }
    return under.empty() ? windowsUnder(window.windowHandle()) : under;
}

// The window the keys go to once a window of ours is hidden: a modal window still up, else the
// first still shown of those it was shown over (the window whose box, dialog or progress it
// was), else the main window.
QWindow* windowTheTechnicianIsIn(const ShownOver& under)
{
    if (QWindow* modal = QGuiApplication::modalWindow(); modal && modal->isVisible())
        return modal;
    for (const QPointer<QWindow>& over : under) {
        if (over && over->isVisible())
            return over;
    }
    derEdevud* main = MainWindow();
    QWindow* window = main ? main->windowHandle() : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

// Once the events in hand are handled: when the program's focus rests on no window shown while
// the keys are still the program's, the window the technician is in asks for the activation.
// Windows hidden together ask once, for the window the first of them that was shown over
// something was shown over (a dialog's own parts were shown over nothing).
void activateAgainWhenNoWindowShownHasTheFocus(ShownOver under)
{
    static ShownOver pending;
    static bool asked = false;
    if (pending.empty())
        pending = std::move(under);
    if (std::exchange(asked, true))
        return;
    QTimer::singleShot(0, qApp, [] {
        asked = false;
        const ShownOver target = std::exchange(pending, {});
        const QWindow* now = QGuiApplication::focusWindow();
        if (now && now->isVisible())
            return;
        if (!TheKeysAreOurs())
            return;
        if (QWindow* window = windowTheTechnicianIsIn(target))
            window->requestActivate();
    });
}

// The focus put on a window already hidden (a dialog's activation that came late).
void activateAgainWhenTheFocusIsOnAHiddenWindow(QWindow* focused)
{
    if (focused && !focused->isVisible())
        activateAgainWhenNoWindowShownHasTheFocus(windowsUnder(focused));
}

// A window of ours hidden or closed with the program's focus on it (a window answered before the
// window manager activated it, whose own request Qt took as the activation): the window manager
// leaves the keys where they are, on a window of ours, but the program would send them nowhere.
class HiddenWindowWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            const auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->windowType() != Qt::ToolTip)
                activateAgainWhenNoWindowShownHasTheFocus(windowsUnder(*widget));
        }
        return false;
    }
};

} // namespace

void InstallKeyboardReach()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    qApp->installEventFilter(new MenuAndHelpKeys);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, activateAgainWhenTheFocusIsOnAHiddenWindow);
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) {   // on an X server, not offscreen
        qApp->installNativeEventFilter(new StaleActivationFilter(atomNamed(x11->connection(), "_NET_ACTIVE_WINDOW")));
        qApp->installEventFilter(new HiddenWindowWatch);
    }
}

// Asked of the X server: Qt learns that another program took the keys only some time after (it
// waits whether the focus comes back), and until then still names our window as focused.
bool TheKeysAreOurs()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)   // offscreen: no other program
        return true;
    xcb_get_input_focus_reply_t* reply
        = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t focused = reply ? reply->focus : XCB_NONE;
    std::free(reply);
    return ourWindow(focused) || isNoProgramsWindow(connection, focused);   // ours asks the server no more
}

// The request of the window it was shown over goes out as a message of its own only when the
// focused window is no transient child of it: the hidden window gives up its parent first (set
// again as it shows).
void GiveTheKeysBack(QWindow& hidden, bool theKeysWereOurs)
{
    QWindow* target = windowTheTechnicianIsIn(windowsUnder(&hidden));
    hidden.setTransientParent(nullptr);
    if (!theKeysWereOurs || QGuiApplication::focusWindow() != &hidden)
        return;
    if (target)
        target->requestActivate();
}
