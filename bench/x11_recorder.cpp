/*
 * Runs a second X client beside the watched program, on a connection and a thread of its own.
 * Opening selects the events, makes a hidden marker window and starts the reader thread, which
 * turns what the server sends into timed entries in one list behind a mutex. The query methods
 * copy from that list under the same mutex, while the input methods send faked keys and clicks
 * over the same connection. Each new entry and each marker change wakes the application's event
 * loop, so that a waiter looks again at once.
 */
#include "x11_recorder.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <pthread.h>

#include <cstdlib>

namespace {

constexpr int kCheckEveryMs = 5;   // a waiter's conditions looked at again, when nothing else came

// Gives 0 when the clock can't be read; 2 s and 500,000,000 ns give 2.5.
double secondsOf(clockid_t clock)
{
    timespec now{};
    if (clock_gettime(clock, &now) != 0)
        return 0;
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Replies from xcb are allocated with malloc and belong to the caller. A null reply is fine here:
// unique_ptr doesn't call its deleter on null.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply)
{
    return {reply, &std::free};
}

// An extension the server lacks yields a null reply, so both replies must be there. DAMAGE also
// expects its version to be negotiated before its other requests.
bool hasExtensions(xcb_connection_t* conn)
{
    auto damage = owned(xcb_damage_query_version_reply(
        conn, xcb_damage_query_version(conn, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
    auto test = owned(xcb_test_get_version_reply(conn, xcb_test_get_version(conn, 2, 2), nullptr));
    return damage && test;
}

// The table is flat, perCode keysyms for each keycode. With a lowest keycode of 8 and 7 keysyms
// per code, index 15 is code 2, level 1, hence keycode 10. The level is dropped, so a shifted
// keysym needs Shift among the held keys. 0 means not found, as X keycodes start at 8.
xcb_keycode_t keycodeOf(xcb_connection_t* conn, std::uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(conn);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto mapping = owned(xcb_get_keyboard_mapping_reply(
        conn, xcb_get_keyboard_mapping(conn, setup->min_keycode, std::uint8_t(count)), nullptr));
    if (!mapping)
        return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    for (int code = 0; code < count; ++code) {
        for (int level = 0; level < perCode; ++level) {
            if (keysyms[code * perCode + level] == keysym)
                return xcb_keycode_t(setup->min_keycode + code);
        }
    }
    return 0;
}

} // namespace

// Asleep in the event loop, as the program is between events: what the X server sends wakes it
// at once (a sleep between calls held each step of the program's work up to a millisecond, some
// 1.3 ms of a sheet window's span); the timer only brings the waiter's checks back.
void processProgramEvents()
{
    QTimer checksDue;
    checksDue.start(kCheckEveryMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

std::unique_ptr<XRecorder> XRecorder::open()
{
    if (!std::getenv("DISPLAY"))
        return nullptr;
    int screenNumber = 0;
    xcb_connection_t* conn = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even when it fails, so the failed connection is disconnected
    // as well.
    if (xcb_connection_has_error(conn) || !hasExtensions(conn)) {
        xcb_disconnect(conn);
        return nullptr;
    }
    std::unique_ptr<XRecorder> recorder(new XRecorder);
    recorder->conn_ = conn;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(conn));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    recorder->root_ = screens.data->root;
    recorder->width_ = screens.data->width_in_pixels;
    recorder->height_ = screens.data->height_in_pixels;
    // The server assigns extension event numbers at run time, so this one is worked out from the
    // base it reports.
    recorder->damageEvent_ = xcb_get_extension_data(conn, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;

    // Made before the root's events are asked: its own making is not announced.
    recorder->marker_ = xcb_generate_id(conn);
    const std::uint32_t markerEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(conn, 0, recorder->marker_, recorder->root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &markerEvents);

    // New top-level windows are announced on the root; those already there are watched now.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Asked before the tree is read: a window created between the two steps would otherwise be
    // neither listed nor announced.
    xcb_change_window_attributes(conn, recorder->root_, XCB_CW_EVENT_MASK, &rootEvents);
    auto tree = owned(xcb_query_tree_reply(conn, xcb_query_tree(conn, recorder->root_), nullptr));
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            if (children[i] != recorder->marker_)
                recorder->watchWindow(children[i]);
        }
    }
    xcb_flush(conn);
    // The reader uses the root, marker and damage event fields without a lock, so they must be set
    // before it starts.
    recorder->reader_ = std::thread([r = recorder.get()] { r->readEvents(); });
    // The reader's clock id is a plain field published by this flag; CPU times can't be worked out
    // before it is known.
    while (!recorder->readerClockKnown_)
        std::this_thread::yield();
    return recorder;
}

XRecorder::~XRecorder()
{
    // The reader uses the connection until it ends, so it is joined before the disconnect. Its
    // poll times out after 20 ms, so it notices the flag even when no event comes.
    stopping_ = true;
    if (reader_.joinable())
        reader_.join();
    xcb_disconnect(conn_);
}

void XRecorder::watchCpuOf(clockid_t programClock)
{
    programClock_ = programClock;
}

// The process clock includes the reader thread, whose share is taken off: 3.20 s less 0.05 s gives
// 3.15 s. Another process's clock doesn't contain it and is returned as read.
double XRecorder::cpuSeconds() const
{
    const double program = secondsOf(programClock_);
    return programClock_ == CLOCK_PROCESS_CPUTIME_ID ? program - secondsOf(readerClock_) : program;
}

void XRecorder::focus(std::uint32_t window)
{
    xcb_set_input_focus(conn_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(conn_);
}

// Only queues the request: callers finish with roundTrip() to get it to the server. The position
// matters for motion alone.
void XRecorder::fake(std::uint8_t type, std::uint8_t detail, int x, int y)
{
    xcb_test_fake_input(conn_, type, detail, XCB_CURRENT_TIME, root_, std::int16_t(x), std::int16_t(y), 0);
}

// The server handles one connection's requests in order, so a reply to this one means that those
// before it are done. Waiting for the reply also flushes them.
void XRecorder::roundTrip() const
{
    owned(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
}

XRecorder::Clock::time_point XRecorder::typeKey(std::uint32_t keysym, std::initializer_list<std::uint32_t> held)
{
    for (const std::uint32_t modifier : held)
        fake(XCB_KEY_PRESS, keycodeOf(conn_, modifier));
    const xcb_keycode_t code = keycodeOf(conn_, keysym);
    // Taken after the modifiers and the keycode lookup, so that their round trips don't count in
    // the time measured from the press.
    const Clock::time_point pressed = Clock::now();
    fake(XCB_KEY_PRESS, code);
    fake(XCB_KEY_RELEASE, code);
    // Released in reverse: with Ctrl and Shift held, Shift goes up first, then Ctrl.
    for (auto modifier = std::rbegin(held); modifier != std::rend(held); ++modifier)
        fake(XCB_KEY_RELEASE, keycodeOf(conn_, *modifier));
    roundTrip();
    return pressed;
}

void XRecorder::click(int x, int y, int clicks)
{
    // The pointer moves first, since the button events go to wherever it is.
    fake(XCB_MOTION_NOTIFY, 0, x, y);
    for (int i = 0; i < clicks; ++i) {
        fake(XCB_BUTTON_PRESS, XCB_BUTTON_INDEX_1);
        fake(XCB_BUTTON_RELEASE, XCB_BUTTON_INDEX_1);
    }
    roundTrip();
}

void XRecorder::catchUp()
{
    // The program's requests reach the server first (a round trip on its own connection); the
    // server sends us what they made before the change of our marker that we ask after them.
    if (auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        std::free(xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr));
    // The reader counts marker changes as they arrive; the third call waits until it has counted
    // three. A broken connection ends the wait too, as the marker would then never come.
    const std::uint32_t sent = ++markersSent_;
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, marker_, XCB_ATOM_WM_NAME, XCB_ATOM_CARDINAL, 32, 1, &sent);
    xcb_flush(conn_);
    while (markersSeen_ < sent && !xcb_connection_has_error(conn_))
        processProgramEvents();
}

bool XRecorder::buttonHeld() const
{
    auto pointer = owned(xcb_query_pointer_reply(conn_, xcb_query_pointer(conn_, root_), nullptr));
    // The mask also carries modifier keys such as Shift, which must not count as a button.
    constexpr std::uint16_t kButtons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3
                                       | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
    return pointer && (pointer->mask & kButtons);
}

// When focus follows the pointer, X reports 1, which is no window's id.
std::uint32_t XRecorder::focusedWindow() const
{
    auto focus = owned(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
    return focus ? focus->focus : 0;
}

std::vector<XRecorder::Event> XRecorder::eventsSince(Clock::time_point from) const
{
    const std::lock_guard lock(mutex_);
    std::vector<Event> since;
    for (const Event& event : events_) {
        if (event.at >= from)
            since.push_back(event);
    }
    return since;
}

// Looking at the last entry is enough: one thread appends them, stamped from a steady clock, so
// the times never go back.
std::optional<XRecorder::Event> XRecorder::lastEvent(Clock::time_point from) const
{
    const std::lock_guard lock(mutex_);
    if (events_.empty() || events_.back().at < from)
        return std::nullopt;
    return events_.back();
}

void XRecorder::watchWindow(std::uint32_t window)
{
    // The window's own map and unmap reach us even after a window manager reparents it.
    const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn_, window, XCB_CW_EVENT_MASK, &events);
    // Raw rectangles report each drawing without the damage having to be subtracted in between.
    // Nothing is flushed here; that is left to the caller.
    xcb_damage_create(conn_, xcb_generate_id(conn_), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
}

void XRecorder::stamp(Kind kind, std::uint32_t window, std::uint32_t width)
{
    // Stamped before the lock is taken, so that waiting for a reader of the list doesn't shift the
    // time.
    const Event event{kind, window, Clock::now(), cpuSeconds(), width};
    {
        const std::lock_guard lock(mutex_);
        // Only the entry just before is compared: Map, Map of one window becomes one entry, while
        // Map, Unmap, Map stays three. Drawings are all kept.
        if (kind != Kind::Drawing && !events_.empty() && events_.back().kind == kind && events_.back().window == window)
            return;   // announced on the root and on the window itself
        events_.push_back(event);
    }
    wakeTheWaiter();
}

// A waiter asleep in the event loop looks at once: a program in another process (the start)
// sends nothing else that would wake it, and OK would be typed up to a check's interval late.
void XRecorder::wakeTheWaiter()
{
    // The dispatcher is that of the application's thread, not of the reader calling this; wakeUp()
    // may be called from another thread.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
        dispatcher->wakeUp();
}

void XRecorder::readEvents()
{
    pthread_getcpuclockid(pthread_self(), &readerClock_);
    readerClockKnown_ = true;
    pollfd connection{xcb_get_file_descriptor(conn_), POLLIN, 0};
    while (!stopping_) {
        xcb_generic_event_t* event = xcb_poll_for_event(conn_);
        if (!event) {
            if (xcb_connection_has_error(conn_))
                return;
            // Reached only when xcb holds no queued event, which the socket alone would not show.
            poll(&connection, 1, 20);
            continue;
        }
        // The top bit marks an event sent by another client; without the mask its type would match
        // nothing below.
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == damageEvent_) {
            stamp(Kind::Drawing, reinterpret_cast<xcb_damage_notify_event_t*>(event)->drawable);
        } else if (type == XCB_CREATE_NOTIFY) {
            watchWindow(reinterpret_cast<xcb_create_notify_event_t*>(event)->window);
            // Without the flush the watch requests could sit in the buffer while the new window is
            // already being drawn.
            xcb_flush(conn_);
        } else if (type == XCB_MAP_NOTIFY) {
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            // The window may be gone by the time it is asked about; its width is then 0.
            auto geometry = owned(xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, window), nullptr));
            stamp(Kind::Map, window, geometry ? geometry->width : 0);
        } else if (type == XCB_UNMAP_NOTIFY) {
            stamp(Kind::Unmap, reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
        } else if (type == XCB_PROPERTY_NOTIFY && reinterpret_cast<xcb_property_notify_event_t*>(event)->window == marker_) {
            // Events are handled in the order of the stream, so those ahead of the marker have
            // been stamped by now.
            ++markersSeen_;
            wakeTheWaiter();
        }
        std::free(event);
    }
}
