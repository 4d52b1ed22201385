/*
 * Sets up and clears the program's global state around each link dialog test: the program folder,
 * the settings file, two databases, the title cache and the link settings. The remaining methods
 * act on the dialog's real widgets as a user would, or read results back from the table, the grid
 * and the settings file. Sites must be stored before openDialog(), and the methods that use
 * dialog_ need openDialog() to have run.
 */
#include "link_setup_fixture.h"

#include "../common/built_files.h"
#include "../common/qt_environment.h"

#include "app/frmStart.h"
#include "core/paths.h"
#include "core/settings.h"
#include "grid/grid_view.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

#include <algorithm>

namespace {

// Registered while the program's statics are set up, before any test runs. Googletest owns the
// environment and deletes it, so nothing here may.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment<QApplication>("frmlink_tests"));

} // namespace

void LinkSetupTest::SetUp()
{
    // A failed ASSERT in SetUp skips the test body, but TearDown still runs; its resets do no harm
    // to pointers that were never filled.
    ASSERT_TRUE(dir_.isValid());
    setProgramDir(dir_.path());
    settings::useFile(dir_.filePath(QStringLiteral("settings.ini")));
    const QString sheetInfo = dir_.filePath(QStringLiteral("SheetInfo.mdb"));
    // The tests open a writable copy, so the built database keeps its contents.
    ASSERT_TRUE(copyWritable(builtDbFile(QStringLiteral("SheetInfo.mdb")), sheetInfo));
    gdbSheetInfo = db::Database::open(sheetInfo);
    const QString linkInfo = dir_.filePath(QStringLiteral("LinkInfo.mdb"));
    CreateLinkDatabase(linkInfo);
    gdbLinkInfo = db::Database::open(linkInfo);
    gnLanguage = 0;
    // Titles read in an earlier test must not be served in place of those in the database just
    // opened.
    ClearTitleCache();

    gtComm = TCommSetting{};
    gtComm.ModemName = QStringLiteral("U.S. Robotics 56K Faxmodem");
    gsIpAddress.clear();
    // The saved rate starts equal to the current one; a test that begins with another rate sets
    // both.
    gnSavedBaudRate = gtComm.BaudRate;
    script_ = std::make_unique<dialogs::Script>();
}

void LinkSetupTest::TearDown()
{
    // The dialog goes first, while the script and the databases it works with still exist.
    dialog_.reset();
    script_.reset();
    // Objects given to deleteLater() wait for an event loop; this deletes them now, before the
    // databases close.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gdbLinkInfo.reset();
    gdbSheetInfo.reset();
    ClearTitleCache();
    setProgramDir(QString());
}

void LinkSetupTest::storeSites(sites::SiteKind kind, const std::vector<sites::Site>& sites)
{
    for (const sites::Site& site : sites)
        gdbLinkInfo->execute(QStringLiteral("INSERT INTO comm_info (address, port, kind) VALUES (%1, %2, %3)")
                                 .arg(db::quote(site.name), db::quote(site.number))
                                 .arg(int(kind)));
}

std::vector<sites::Site> LinkSetupTest::tableSites(sites::SiteKind kind) const
{
    std::vector<sites::Site> found;
    auto rows = gdbLinkInfo->openRecordset(QStringLiteral("SELECT address, port, kind FROM comm_info"));
    for (; !rows->eof(); rows->moveNext()) {
        // The query reads the whole table and the kind is picked out here, so the rows keep the
        // order the table gives them.
        if (rows->field(2).toLong() == kind)
            found.push_back({rows->field(0).textOr(), rows->field(1).textOr()});
    }
    return found;
}

std::vector<QString> LinkSetupTest::gridSites() const
{
    std::vector<QString> shown;
    const grid::GridModel& grid = *dialog_->grdModem;
    for (int row = 1; row < grid.Rows(); ++row) {
        // Reading the list also checks that column 0 numbers the rows from 1 without a gap; row 0
        // is the heading.
        EXPECT_EQ(grid.TextMatrix(row, 0), QString::number(row)) << "running number of row " << row;
        shown.push_back(grid.TextMatrix(row, 1) + QLatin1Char('|') + grid.TextMatrix(row, 2));
    }
    return shown;
}

frmLink& LinkSetupTest::openDialog()
{
    // A second call in one test destroys the earlier dialog once the new one is built, so
    // references to the earlier one end here. The callback notes each write in order in writes_
    // and then passes it on to the settings.
    dialog_ = std::make_unique<frmLink>(nullptr, [this](const QString& name, const QString& value) {
        writes_.emplace_back(name, value);
        WriteCommSetting(name, value);
    });
    dialog_->show();
    // press() and type() send keys to the widget with the focus, which needs an active window.
    QApplication::setActiveWindow(dialog_.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    return *dialog_;
}

void LinkSetupTest::click(QWidget* widget)
{
    // Eight pixels in from the left, or the middle of a narrower widget: 200 pixels wide gives x =
    // 8, 10 pixels wide gives x = 5.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(std::min(8, widget->width() / 2), widget->height() / 2));
}

void LinkSetupTest::clickCell(grid::GridView* view, int row, int col)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(row, col).center());
}

void LinkSetupTest::press(Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : dialog_.get(), key);
}

void LinkSetupTest::type(const QString& text)
{
    // The focus is looked up again for each character, because the first key can open a cell
    // editor that takes the focus and must get the rest.
    for (QChar ch : text) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClicks(focus ? focus : dialog_.get(), QString(ch));
    }
}

void LinkSetupTest::replaceComboText(QComboBox* combo, const QString& text)
{
    combo->setFocus();
    // The old text is deleted first, so an empty `text` leaves the box empty although no key is
    // typed.
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(combo->lineEdit(), text);
}

void LinkSetupTest::editCell(grid::GridView* view, int row, int col, const QString& text)
{
    clickCell(view, row, col);
    // The click makes the cell current; the focus makes sure the first key reaches the grid.
    view->setFocus();
    type(text);
    press(Qt::Key_Return);
}

void LinkSetupTest::newScript()
{
    script_.reset(); // scripts nest: the old one leaves first
    script_ = std::make_unique<dialogs::Script>();
}

std::vector<QString> LinkSetupTest::promptTexts() const
{
    std::vector<QString> texts;
    for (const dialogs::Prompt& prompt : script_->prompts())
        texts.push_back(prompt.text);
    return texts;
}

QString LinkSetupTest::stored(const QString& name) const
{
    QSettings ini(dir_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("COMMSETUP"));
    for (const QString& key : ini.childKeys()) {
        // Names are compared without case, so "IP_Addr" also finds a value the file spells
        // "IP_ADDR".
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return ini.value(key).toString();
    }
    // Tells a missing value from one stored as empty text.
    return QStringLiteral("<none>");
}

QString LinkSetupTest::text(int id)
{
    return LoadTitleString(std::int16_t(id));
}
