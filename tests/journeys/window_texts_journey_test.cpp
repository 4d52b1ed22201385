// The texts of the sheet's windows as a technician reads them on a 1024 x 768 screen in each
// language: the pick list's title, the duplicate list's headings, the Find dialog's column box
// and the sheet's caption, whole or, where the window is too narrow, cut with its whole text at
// hand.

#include "journey.h"

#include "app/derEdevud.h"
#include "core/dialogs.h"
#include "db/db.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetwin/frmCellSelection.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/frmDuplicate.h"
#include "sheetwin/frmFind.h"
#include "sheetwin/window_controls.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <map>
#include <string>

namespace {

constexpr int kKeyNameCol = 1;       // MMC 722
constexpr int kTenantOneCol = 5;     // MMC 724
constexpr int kStationNoCol = 1;     // MMC 110, titled on two lines
constexpr int kTileVertically = 4;   // of the Window menu

struct Language {
    int index;
    const char* name;
};

// The headings of the grid's first row that do not fit their cells.
QStringList cutHeadings(grid::GridView& view, const grid::GridModel& grid)
{
    const QFontMetrics metrics(view.font());
    QStringList cut;
    for (int col = 0; col < grid.Cols(); ++col) {
        const QRect rect = view.cellRect(0, col);
        if (!rect.isEmpty() && metrics.horizontalAdvance(grid.TextMatrix(0, col)) > grid::CellTextRect(rect).width())
            cut << grid.TextMatrix(0, col);
    }
    return cut;
}

int editFieldWidth(QComboBox& box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.editable = box.isEditable();
    return box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box).width();
}

template <typename Window>
QWidget* activeModal()
{
    return qobject_cast<Window*>(QApplication::activeModalWidget());
}

class WindowTextsJourney : public JourneyTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        writeSettings(QStringLiteral("[FORMDEF]\nUSE_LANG=%1\n").arg(GetParam().index));
    }

    QString shot(const char* what) const { return QStringLiteral("%1_%2").arg(what, GetParam().name); }

    static std::shared_ptr<db::Database> definitions()
    {
        return db::Database::open(QString(CORV_PROGRAM_DIR) + "/DB_100D/SheetInfo.mdb", true);
    }

    // device_define's column of the language shown.
    static QString languageColumn()
    {
        const std::map<int, QString> columns = {
            {0, "name"}, {1, "korea"}, {7, "italy"}, {8, "spanish"}, {10, "russian"}};
        return columns.at(GetParam().index);
    }

    // The text of a code of the sheet's choices (item_select) in the language shown.
    static QString codeText(int mmc, int code)
    {
        const QString column = languageColumn() == "name" ? QStringLiteral("english") : languageColumn();
        auto codes = definitions()->openRecordset(QStringLiteral("SELECT * FROM item_select WHERE mmc_no = %1 AND text_id = %2")
                                                      .arg(mmc).arg(code));
        return codes->eof() ? QString() : codes->field(column).textOr().trimmed();
    }

    static QString deviceName(int device)
    {
        auto devices = definitions()->openRecordset("SELECT * FROM device_define WHERE device_id = " + QString::number(device));
        return devices->eof() ? QString() : devices->field(languageColumn()).textOr().trimmed();
    }
};

// `?` and Return in a key's name cell: the pick list is as wide as its title bar needs.
TEST_P(WindowTextsJourney, ThePickListIsAsWideAsItsTitleBar)
{
    startOnScreen(1024, 768);
    frmChild& sheet = openSheetByMouse(722);
    QString title;
    int width = 0;
    whenWindowActive(activeModal<frmCellSelection>, [&] {
        QWidget* list = activeModal<frmCellSelection>();
        title = list->windowTitle();
        width = list->width();
        screenshot(list, shot("pick_list"));
        press(Qt::Key_Escape);
    });
    clickCell(sheet, 1, kKeyNameCol);
    type("?");
    press(Qt::Key_Return);
    EXPECT_EQ(title, text(160));
    EXPECT_GE(width, dialogs::widthForTitle(title));
}

// Another port's number typed into a tenant column: the duplicate list shows every heading
// whole, the tenant's too.
TEST_P(WindowTextsJourney, TheDuplicateListShowsItsHeadingsWhole)
{
    startOnScreen(1024, 768);
    frmChild& sheet = openSheetByMouse(724);
    std::vector<int> numbered;
    for (int row = sheet.grdForm().FixedRows(); row < sheet.grdForm().Rows() && numbered.size() < 2; ++row) {
        if (!cell(sheet, row, kTenantOneCol).isEmpty())
            numbered.push_back(row);
    }
    ASSERT_EQ(numbered.size(), 2u);
    QStringList headings;
    QStringList cut{"the list did not show"};
    Qt::WindowFlags flags;
    QString title;
    int width = 0;
    whenWindowActive(activeModal<frmDuplicate>, [&] {
        auto& list = *qobject_cast<frmDuplicate*>(activeModal<frmDuplicate>());
        flags = list.windowFlags();
        title = list.windowTitle();
        width = list.width();
        for (int col = 0; col < list.grdData->Cols(); ++col)
            headings << list.grdData->TextMatrix(0, col);
        cut = cutHeadings(*list.findChild<grid::GridView*>(), *list.grdData);
        screenshot(&list, shot("duplicate_list"));
        press(Qt::Key_Escape);
    });
    typeIntoCell(sheet, numbered[0], kTenantOneCol, cell(sheet, numbered[1], kTenantOneCol));
    EXPECT_EQ(headings, (QStringList{text(8382), text(9001), text(8000) + "1"}));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(", ").toStdString();
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint)) << "a window manager gives it a title bar";
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(title, text(230));
    EXPECT_GE(width, dialogs::widthForTitle(title)) << "the whole title shows";
}

// Find on a sheet whose columns are titled on two lines: the column box shows the title on one
// line and whole, and the search finds the station in that column.
TEST_P(WindowTextsJourney, FindsColumnBoxShowsATwoLineTitleOnOneLine)
{
    startOnScreen(1024, 768);
    frmChild& sheet = openSheetByKeys(110);
    const QString title = sheet.grdForm().TextMatrix(0, kStationNoCol);
    ASSERT_TRUE(title.contains("\r\n"));
    QString shown;
    int room = 0;
    int needed = 0;
    whenWindowActive(activeModal<frmFind>, [&] {
        auto& dialog = *qobject_cast<frmFind*>(activeModal<frmFind>());
        shown = dialog.cboFind->currentText();
        room = editFieldWidth(*dialog.cboFind);
        needed = dialog.cboFind->fontMetrics().horizontalAdvance(shown);
        screenshot(&dialog, shot("find_column_box"));
        type("219");
        press(Qt::Key_Return);
    });
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(shown, QString(title).replace("\r\n", " "));
    EXPECT_LE(needed, room) << "the title shows whole";
    EXPECT_EQ(sheet.grdForm().TextMatrix(sheet.grdForm().Row(), kStationNoCol), "219");
}

// Each sheet that names a port's device names it in the language shown: the station
// information (108), the trunk overview (409), the slot port values (803), the card sheet's port
// list (806) and the dial number plan (724).
TEST_P(WindowTextsJourney, SheetsNameDevicesInTheLanguage)
{
    constexpr int kDigitalKeyset = 20;
    constexpr int kExternalPaging = 12;
    constexpr int kLcoTrunk = 32;
    struct Shown {
        int mmc;
        bool portList;   // in the grid below the sheet's
        int col;
        int device;
    };
    const Shown shown[] = {{108, false, 4, kDigitalKeyset}, {409, false, 1, kLcoTrunk}, {803, false, 1, kExternalPaging},
                           {806, true, 2, kExternalPaging}, {724, false, 4, kExternalPaging}};
    startOnScreen(1024, 768);
    for (const Shown& s : shown) {
        SCOPED_TRACE("MMC " + std::to_string(s.mmc));
        frmChild& sheet = openSheetByMouse(s.mmc);
        const grid::GridModel& grid = s.portList ? sheet.grdToll() : sheet.grdForm();
        QStringList names;
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            names << grid.TextMatrix(row, s.col);
        screenshot(&sheet, shot(("device_names_" + std::to_string(s.mmc)).c_str()));
        EXPECT_TRUE(names.contains(deviceName(s.device))) << names.join(", ").toStdString();
        closeSheet(sheet);
    }
}

// Every device name of the definitions, in the language shown, fits each column that names a
// port's device: the station information (108, also its "not connected"), the trunk overview
// (409), the slot port values (803), the card sheet's port list (806) and the dial number plan
// (724).
TEST_P(WindowTextsJourney, EveryDeviceNameFitsTheDeviceColumns)
{
    constexpr int kNotConnectedCode = 20;   // of MMC 108
    struct DeviceColumn {
        int mmc;
        bool portList;   // in the grid below the sheet's
        int col;
        int extraCode;   // a code text of the sheet shown in the column too; -1 none
    };
    const DeviceColumn columns[] = {{108, false, 4, kNotConnectedCode}, {409, false, 1, -1}, {803, false, 1, -1},
                                    {806, true, 2, -1}, {724, false, 4, -1}};
    QStringList names;
    for (auto devices = definitions()->openRecordset("SELECT * FROM device_define"); !devices->eof(); devices->moveNext()) {
        const QString name = devices->field(languageColumn()).textOr().trimmed();
        names << (name.isEmpty() ? devices->field("name").textOr().trimmed() : name);   // as the sheets fall back
    }
    startOnScreen(1024, 768);
    for (const DeviceColumn& column : columns) {
        SCOPED_TRACE("MMC " + std::to_string(column.mmc));
        frmChild& sheet = openSheetByMouse(column.mmc);
        grid::GridView& view = column.portList ? *sheet.grdTollView() : *sheet.grdFormView();
        const grid::GridModel& grid = column.portList ? sheet.grdToll() : sheet.grdForm();
        ASSERT_LT(grid.FixedRows(), grid.Rows());
        const QFontMetrics metrics(view.font());
        const int room = grid::CellTextRect(view.cellRect(grid.FixedRows(), column.col)).width();
        QStringList shown = names;
        if (column.extraCode >= 0)
            shown << codeText(column.mmc, column.extraCode);
        for (const QString& name : shown)
            EXPECT_LE(metrics.horizontalAdvance(name), room) << name.toStdString();
        closeSheet(sheet);
    }
}

// The Find dialog's captions end a clear gap before their fields.
TEST_P(WindowTextsJourney, FindsCaptionsKeepAGapBeforeTheirFields)
{
    startOnScreen(1024, 768);
    openSheetByKeys(110);
    std::vector<std::pair<QString, int>> gaps;
    whenWindowActive(activeModal<frmFind>, [&] {
        auto& dialog = *qobject_cast<frmFind*>(activeModal<frmFind>());
        screenshot(&dialog, shot("find_captions"));
        for (QLabel* label : dialog.Label1) {
            const QWidget* field = label == dialog.Label1[0] ? static_cast<QWidget*>(dialog.cboFind) : dialog.txtFind;
            const int textEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
            gaps.emplace_back(label->text(), field->x() - textEnd);
        }
        press(Qt::Key_Escape);
    });
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(gaps.size(), 2u);
    for (const auto& [caption, gap] : gaps)
        EXPECT_GE(gap, 6) << caption.toStdString();
}

// A sheet's hint line is in the language shown, whole within its line. 117 and 118 show theirs
// when they open empty (their stations' table emptied), after the box that says so.
TEST_P(WindowTextsJourney, HintLinesAreInTheLanguageAndWhole)
{
    const dialogs::ShownWindows shown;   // the box of an emptied table, answered with Return
    startOnScreen(1024, 768);
    struct Hint {
        int mmc;
        int textId;
        const char* emptiedTable;
    };
    const Hint hints[] = {{100, 9971, nullptr}, {102, 9972, nullptr}, {115, 9973, nullptr}, {117, 9990, "611"},
                          {118, 9991, "612"},   {601, 9974, nullptr}, {722, 9970, nullptr}, {820, 9992, nullptr},
                          {829, 9993, nullptr}, {830, 9993, nullptr}, {831, 9993, nullptr}, {836, 9993, nullptr},
                          {837, 9993, nullptr}, {838, 9993, nullptr}, {840, 9993, nullptr}, {841, 9993, nullptr},
                          {842, 9993, nullptr}, {845, 9993, nullptr}, {848, 9993, nullptr}, {8411, 9993, nullptr}};
    for (const auto& [mmc, textId, emptiedTable] : hints) {
        SCOPED_TRACE("MMC " + std::to_string(mmc));
        if (emptiedTable) {
            gdbWork->execute(QStringLiteral("DELETE FROM ") + emptiedTable);
            whenWindowActive(activeModal<QMessageBox>, [] { press(Qt::Key_Return); });
        }
        frmChild& sheet = openSheetByMouse(mmc);
        QLabel& hint = *sheet.lblInfo().widget();
        screenshot(&sheet, shot(("hint_" + std::to_string(mmc)).c_str()));
        EXPECT_TRUE(hint.isVisible());
        EXPECT_EQ(hint.text().trimmed(), text(textId));
        EXPECT_LE(hint.fontMetrics().horizontalAdvance(hint.text()), hint.contentsRect().width()) << "whole";
        closeSheet(sheet);
    }
}

// The caption repeats the window's title within the window: whole where there is room for it,
// otherwise cut with the whole title as its tool tip, maximised at 1024 wide and in narrow tiles.
TEST_P(WindowTextsJourney, TheSheetsCaptionStaysInsideTheWindow)
{
    startOnScreen(1024, 768);
    std::vector<frmChild*> sheets;
    for (const int mmc : {100, 110, 722})
        sheets.push_back(&openSheetByKeys(mmc));
    const auto expectCaptionInside = [](frmChild& sheet) {
        SCOPED_TRACE("MMC " + std::to_string(sheet.MmcNumber()));
        QLabel& caption = *sheet.lblTitle().widget();
        EXPECT_EQ(caption.text(), sheet.windowTitle());
        EXPECT_LE(caption.mapTo(&sheet, QPoint(caption.width(), 0)).x(), sheet.width()) << "inside the window";
        const bool whole = caption.width() >= caption.sizeHint().width();
        EXPECT_EQ(caption.toolTip(), whole ? QString() : sheet.windowTitle());
    };
    screenshot(window_, shot("caption_maximised"));
    expectCaptionInside(*sheets.back());

    chooseFromMenu(3, window_->mnuWindow[kTileVertically]);
    screenshot(window_, shot("caption_tiled"));
    for (frmChild* sheet : sheets)
        expectCaptionInside(*sheet);
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowTextsJourney,
                         ::testing::Values(Language{0, "english"}, Language{1, "korean"}, Language{7, "italian"},
                                           Language{8, "spanish"}, Language{10, "russian"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
