#include "x_journey.h"

#include "app/derEdevud.h"
#include "app/frmDispMsg.h"
#include "grid/grid_model.h"
#include "sheetwin/frmChild.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTreeWidget>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kBound = std::chrono::seconds(60);

QString readState(const QString& name)
{
    QFile file(qEnvironmentVariable("CORV_XSERVER_STATE") + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// Before the application object exists: the display the fixture started, and Qt on it; or why
// there is none.
const QString kMissing = [] {
    if (!qEnvironmentVariableIsSet("CORV_XSERVER_STATE"))
        return QStringLiteral("no display: run through ctest, whose fixture xserver_display starts Xvfb and openbox");
    const QString display = readState(QStringLiteral("display"));
    if (display.isEmpty()) {
        const QString missing = readState(QStringLiteral("missing"));
        return missing.isEmpty() ? QStringLiteral("the fixture xserver_display started no display") : missing;
    }
    qputenv("DISPLAY", display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return QString();
}();

Clock::time_point lastKeyAt;

} // namespace

void XJourneyTest::SetUp()
{
    JourneyTest::SetUp();
    if (!kMissing.isEmpty())
        GTEST_SKIP() << "not run through the X server: " << kMissing.toStdString();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "not run through the X server: Qt runs on " << QGuiApplication::platformName().toStdString();
    x_ = XRecorder::open();
    if (!x_)
        GTEST_SKIP() << "not run through the X server: the display lacks XTEST or DAMAGE";
}

void XJourneyTest::TearDown()
{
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
        const std::uint32_t keysym = character.toLower().unicode();
        if (character.isUpper())
            key(keysym, {xkey::kShift});
        else
            key(keysym);
    }
}

void XJourneyTest::clickAt(QWidget* widget, QPoint at, int clicks)
{
    const QPoint onScreen = widget->mapToGlobal(at);
    lastKeyAt = Clock::now();
    x_->click(onScreen.x(), onScreen.y(), clicks);
    QApplication::processEvents();
}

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

bool XJourneyTest::waitUntilShownOnScreen(QWidget* widget)
{
    const auto drawnSinceLastKey = [this, widget] {
        const auto window = std::uint32_t(widget->window()->winId());
        for (const XRecorder::Event& event : x_->eventsSince(lastKeyAt)) {
            if (event.kind == XRecorder::Kind::Drawing && event.window == window)
                return true;
        }
        return false;
    };
    // The window manager has given the window the input focus: its title bar shows it active.
    const auto focusedOnScreen = [this, widget] { return x_->focusedWindow() == std::uint32_t(widget->window()->winId()); };
    return waitUntil([&] {
        return widget->isVisible() && !ProgressWindow() && !QApplication::activeModalWidget() && drawnSinceLastKey()
               && focusedOnScreen();
    });
}

derEdevud& XJourneyTest::startOnXFixture()
{
    derEdevud& main = startOnFixture();
    if (!waitUntil([&] { return main.isActiveWindow(); }))
        throw std::runtime_error("the window manager did not activate the main window");
    return main;
}

frmChild* XJourneyTest::openSheetWithReturn(int mmc)
{
    QTreeWidget& tree = *window_->tvTreeView;
    QTreeWidgetItem* node = treeNodeOf(*window_, mmc);
    if (!node)
        throw std::runtime_error("the tree has no node of MMC " + std::to_string(mmc));
    if (node->parent())
        node->parent()->setExpanded(true);
    tree.scrollToItem(node);
    clickAt(tree.viewport(), tree.visualItemRect(node).center());
    if (!waitUntil([&] { return tree.currentItem() == node && tree.hasFocus(); }))
        throw std::runtime_error("the click did not reach the node of MMC " + std::to_string(mmc));
    key(xkey::kReturn);
    if (!waitUntil([] { return ActiveSheetWindow() != nullptr; }))
        return nullptr;
    frmChild* sheet = ActiveSheetWindow();
    return waitUntilShownOnScreen(sheet) ? sheet : nullptr;
}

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

void XJourneyTest::screenshotOfScreen(const QString& name)
{
    const QString dir = qEnvironmentVariable("CORV_SCREENSHOT_DIR");
    if (dir.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QDir().mkpath(dir);
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
