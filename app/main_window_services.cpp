/*
 * Lets code that knows only the ShellWindows interface reach the main window, its panels and the
 * progress and help windows. One object without data of its own forwards each call to the
 * application's functions. It asks MainWindow() afresh whenever it needs the window, so it follows
 * that window's coming and going.
 */
#include "app/main_window_services.h"

#include "app/derEdevud.h"
#include "app/frmDispMsg.h"
#include "app/help.h"
#include "app/main_modes.h"
#include "app/tree_view.h"
#include "sheetwin/unsent_changes.h"
#include "shellstate/shell_windows.h"

namespace {

struct MainWindowServices : ShellWindows {
    QWidget* mainWindow() override { return MainWindow(); }

    QMdiArea* sheetArea() override
    {
        // Before the main window exists the caller gets null here, as from the other lookups
        // below.
        derEdevud* main = MainWindow();
        return main ? main->mdiArea : nullptr;
    }

    QWidget* activeForm() override
    {
        derEdevud* main = MainWindow();
        return main ? main->ActiveForm() : nullptr;
    }

    QMdiSubWindow* addChildWindow(QWidget* sheet, const ChildWindowShape& shape) override
    {
        derEdevud* main = MainWindow();
        return main ? main->AddChildWindow(sheet, shape) : nullptr;
    }

    QWidget* treePanel() override
    {
        derEdevud* main = MainWindow();
        return main ? main->picForm : nullptr;
    }

    void showProgress(const QString& line1, const QString& line2) override { ShowProgress(line1, line2); }
    void showProgressIfSlow(const QString& line1, const QString& line2) override { ShowProgressIfSlow(line1, line2); }
    void hideProgress() override { HideProgress(); }
    void sheetWindowClosed() override { TreeTakesTheKeys(); }
    void markSheetInTree(std::int16_t mmc) override { MarkTreeNodeOf(mmc); }
    void showHelp(int context) override { ShowHelp(HelpFilePath(), context); }
    QStringList unsavedSheets() override { return UnsavedSheets(); }
    std::vector<std::int16_t> tablesLostWithSheets() override { return TablesLostWithSheets(); }
};

} // namespace

void InstallShellWindows()
{
    // Static, so the address handed over stays valid after this function returns; a second call
    // passes the same object.
    static MainWindowServices services;
    SetShellWindows(&services);
}
