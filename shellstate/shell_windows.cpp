/*
 * One static pointer decides where a call to Windows leads: to the installed object or, while it
 * is null, to one whose answers are null or empty.
 */
#include "shellstate/shell_windows.h"

namespace {

struct NoShellWindows : ShellWindows {
    QWidget* mainWindow() override { return nullptr; }
    QMdiArea* sheetArea() override { return nullptr; }
    QWidget* activeForm() override { return nullptr; }
    QMdiSubWindow* addChildWindow(QWidget*, const ChildWindowShape&) override { return nullptr; }
    QWidget* treePanel() override { return nullptr; }
    void showProgress(const QString&, const QString&) override {}
    void showProgressIfSlow(const QString&, const QString&) override {}
    void hideProgress() override {}
    void showHelp(int) override {}
    QStringList unsavedSheets() override { return {}; }
};

NoShellWindows& noWindows()
{
    static NoShellWindows none;
    return none;
}

ShellWindows*& installed()
{
    static ShellWindows* windows = nullptr;
    return windows;
}

} // namespace

void SetShellWindows(ShellWindows* windows)
{
    // Only the address is kept: the caller still owns the object and must install nullptr or
    // another before destroying it.
    installed() = windows;
}

ShellWindows& Windows()
{
    return installed() ? *installed() : noWindows();
}
