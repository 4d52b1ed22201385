// The off-line editor on a configuration file made by mkfixture's routine, with records of
// its own for the sheets of MMC 200-225: every sheet of MMC 100-299 in the tree opens without a
// message, takes an edit through the grid's events and the editing rules, saves without a
// message and shows the edit again when it is opened anew. And the passcode of MMC 201 is
// never shown nor copied in clear.

#include "../tree/tree_fixture.h"

#include "fixture_file.h"

#include "app/derEdevud.h"
#include "app/frmDispMsg.h"
#include "app/main_modes.h"
#include "grid/combo_list.h"
#include "grid/grid_model.h"
#include "sheetdef/menu_items.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/open_sheet.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QClipboard>
#include <QTimer>

#include <optional>
#include <set>
#include <string>

namespace {

constexpr int kFirstMmc = 100;
constexpr int kLastMmc = 299;
// Data rows tried for an edit; the first ones show every kind of cell of a sheet.
constexpr int kRowsTried = 3;

// Sheets edited by typing: their first cells offer no list, or (102) a list whose choice needs
// other cells filled first.
struct TypedEdit {
    int mmc;
    int row;
    int col;
    QString text;
};
const TypedEdit kTypedEdits[] = {
    {102, 1, 3, "201"}, {104, 1, 2, "Desk"}, {117, 1, 1, "Back soon"}, {122, 1, 2, "5"},
    {125, 1, 4, "Bert"}, {201, 1, 0, "1234"}, {202, 1, 1, "Acme"}, {222, 1, 2, "219"},
};

// Sheets that show no stored state to edit: a view, a command sheet, sheets without settings.
const std::set<int> kNotEdited = {101, 108, 200, 213, 215, 216, 220};

class Mmc100To299SheetsTest : public TreeTest {
protected:
    void TearDown() override
    {
        modalWatch_.stop();
        TreeTest::TearDown();
    }

    // Once the file is open, a window shown modally (a choice list the test did not expect)
    // would wait for ever: it is closed and the test fails. The progress window, modal while
    // a save runs, waits for nobody.
    derEdevud& openFixtureFile()
    {
        derEdevud& window = startProgram();
        const QString path = pathOf("DB_USER/fixture.dpl");
        MakeFixtureFile(path, "Ab12");
        addRecordsOfTheRange(path);
        openFile(window, path);
        QObject::connect(&modalWatch_, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && !qobject_cast<frmDispMsg*>(modal)) {
                ADD_FAILURE() << "a window was shown modally: " << modal->metaObject()->className();
                modal->close();
            }
        });
        modalWatch_.start(200);
        return window;
    }

    // The input/output card with its three fixed ports, and an executive (port 18, number 218)
    // with a secretary (port 19).
    static void addRecordsOfTheRange(const QString& path)
    {
        auto file = db::Database::open(path);
        const auto add = [&file](const QString& table, const std::vector<std::pair<QString, db::Value>>& fields) {
            auto rows = file->openRecordset("SELECT * FROM " + table);
            rows->addNew();
            for (const auto& [name, value] : fields)
                rows->setField(name, value);
            rows->update();
        };
        add("806", {{"cabinet_no", 0}, {"slot_no", 2}, {"card_id", 45}});
        for (const int port : {28, 29, 30}) {
            add("724", {{"port_no", port}, {"device", 255}, {"tenant1_no", QString::number(335 + port)}});
            add("8061", {{"port_no", port}, {"device_id", 255}, {"cabinet", 0}, {"slot", 2}, {"port", port - 22}});
        }
        add("221", {{"port_no", 18}, {"type", 1}});
        add("221", {{"port_no", 19}, {"type", 5}});
        file->close();
    }

    static frmChild* openSheet(const TMenuItem& item)
    {
        gsSelectedItem = QString::number(item.Index);
        OpenMmcSheet();
        return ActiveSheetWindow();
    }

    static void closeSheet(frmChild& sheet)
    {
        gbSheetModified = 0;
        sheet.parentWidget()->close();
        QApplication::processEvents();
    }

    static std::string promptTexts(const dialogs::Script& user)
    {
        QStringList texts;
        for (const dialogs::Prompt& prompt : user.prompts())
            texts << prompt.title + ": " + prompt.text;
        return texts.join('\n').toStdString();
    }

    struct Edit {
        int row;
        int col;
        QString text;
    };

    // The user enters the cell and opens its editor; an editor that offers a list gets an
    // entry other than the cell's text and the row's own station, then Enter.
    static std::optional<Edit> chooseFromAList(grid::GridModel& grid)
    {
        const int lastRow = std::min(grid.Rows() - 1, grid.FixedRows() + kRowsTried - 1);
        for (int row = grid.FixedRows(); row <= lastRow; ++row) {
            for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
                if (grid.RowHeight(row) == 0 || grid.ColWidth(col) == 0)
                    continue;
                grid.Select(row, col);
                if (grid.Editable() != grid::flexEDKbdMouse || !grid.beginEdit(row, col))
                    continue;
                const QString before = grid.TextMatrix(row, col).trimmed();
                const QString ownStation = grid.FixedCols() > 1 ? grid.TextMatrix(row, 1).trimmed() : QString();
                for (const grid::ComboItem& item : grid::ParseComboList(grid.editorComboList()).items) {
                    if (item.text.isEmpty() || item.text == before || item.text == ownStation)
                        continue;
                    grid.setEditText(item.text);
                    grid.commitEdit();
                    return Edit{row, col, item.text};
                }
                grid.cancelEdit();
            }
        }
        return std::nullopt;
    }

    // The user types the text into the cell, key by key through the key filter, then Enter.
    static std::optional<Edit> typeInto(grid::GridModel& grid, const TypedEdit& typed)
    {
        grid.Select(typed.row, typed.col);
        if (!grid.beginEdit(typed.row, typed.col))
            return std::nullopt;
        grid.setEditText(QString());
        for (const QChar key : typed.text)
            grid.typeKey(key);
        grid.commitEdit();
        return Edit{typed.row, typed.col, typed.text};
    }

    static std::optional<Edit> editSheet(int mmc, grid::GridModel& grid)
    {
        for (const TypedEdit& typed : kTypedEdits) {
            if (typed.mmc == mmc)
                return typeInto(grid, typed);
        }
        return chooseFromAList(grid);
    }

    QTimer modalWatch_;
};

TEST_F(Mmc100To299SheetsTest, EverySheetOpensTakesAnEditAndSavesWithoutAMessage)
{
    openFixtureFile();
    ASSERT_TRUE(gdbWork);
    std::set<int> opened;
    const std::vector<TMenuItem> items = gaMenuItems;
    for (const TMenuItem& item : items) {
        const int mmc = item.MmcNo;
        if (mmc < kFirstMmc || mmc > kLastMmc)
            continue;
        opened.insert(mmc);
        dialogs::Script user;   // nothing queued: a message fails the sheet
        frmChild* sheet = openSheet(item);
        ASSERT_NE(sheet, nullptr) << mmc;
        ASSERT_EQ(sheet->MmcNumber(), mmc);
        grid::GridModel& grid = sheet->grdForm();
        EXPECT_GT(grid.Rows(), grid.FixedRows()) << mmc << ": no rows";
        EXPECT_EQ(promptTexts(user), "") << mmc << " opening";

        std::optional<Edit> edit;
        if (!kNotEdited.count(mmc)) {
            edit = editSheet(mmc, grid);
            EXPECT_TRUE(edit) << mmc << ": no cell took an edit";
            EXPECT_EQ(gbSheetModified, -1) << mmc << ": the edit was refused";
            EXPECT_EQ(promptTexts(user), "") << mmc << " editing";
        }
        sheet->ExcutetbrChildFunction(kCmdSave);
        QApplication::processEvents();
        EXPECT_EQ(promptTexts(user), "") << mmc << " saving";
        if (edit)
            EXPECT_EQ(gbSheetModified, 0) << mmc << ": not saved";
        closeSheet(*sheet);

        if (!edit)
            continue;
        sheet = openSheet(item);
        ASSERT_NE(sheet, nullptr) << mmc;
        const QString shown = sheet->grdForm().TextMatrix(edit->row, edit->col);
        EXPECT_EQ(shown, mmc == 201 ? QStringLiteral("****") : edit->text) << mmc << " after saving";
        closeSheet(*sheet);
        EXPECT_EQ(promptTexts(user), "") << mmc << " reopening";
    }
    for (const int mmc : {201, 210, 218, 219, 222, 224, 225})
        EXPECT_TRUE(opened.count(mmc)) << mmc << " is not in the tree";
}

TEST_F(Mmc100To299SheetsTest, ATypedPasscodeIsShownAndCopiedMasked)
{
    openFixtureFile();
    for (const TMenuItem& item : std::vector<TMenuItem>(gaMenuItems)) {
        if (item.MmcNo != 201)
            continue;
        dialogs::Script user;
        frmChild* sheet = openSheet(item);
        ASSERT_NE(sheet, nullptr);
        grid::GridModel& grid = sheet->grdForm();
        ASSERT_TRUE(typeInto(grid, {201, 1, 0, "12a34"}));
        EXPECT_EQ(grid.TextMatrix(1, 0), "1234");   // the key filter took digits only
        QApplication::processEvents();
        EXPECT_EQ(grid.TextMatrix(1, 0), "****");
        grid.Select(1, 0);
        sheet->ExcutetbrChildFunction(kCmdCopy);
        EXPECT_EQ(QApplication::clipboard()->text().trimmed(), "****");
        sheet->ExcutetbrChildFunction(kCmdSave);
        EXPECT_EQ(promptTexts(user), "");
        auto stored = gdbWork->openRecordset("SELECT passcode FROM 201 WHERE tenant_no = 0");
        ASSERT_FALSE(stored->eof());
        EXPECT_EQ(stored->field(0).toText(), "1234");
        closeSheet(*sheet);
        return;
    }
    FAIL() << "MMC 201 is not in the tree";
}

}  // namespace
