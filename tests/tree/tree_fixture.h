#pragma once
// The shell over copies of the built databases, with helpers to write the MMC tree's rows,
// make configuration files with a passcode, and answer the passcode window when it shows.

#include "../app/shell_fixture.h"

#include "sheetdef/menu_items.h"

#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class frmPW;
class QTreeWidget;
class QTreeWidgetItem;

namespace db { class Database; }

// One row of TREE_TEXT; the masks default to every country, system 39, versions 100-175.
struct TreeRow {
    int msgId;
    int mmcNo;
    int group;
    std::optional<int> flag;
    QString english;
    QString korean = {};
    QString country = {};
};

// The identity record and the passcode of a configuration file made from the template.
struct FileSpec {
    int version = 175;
    int country = 1;
    int systemId = 39;
    QString passcode = QStringLiteral("Ab12");
};

class TreeTest : public ShellTest {
protected:
    void TearDown() override;

    // The definitions the program reads: gdbSheetInfo once the program runs, else the copy in
    // the program folder.
    std::shared_ptr<db::Database> definitions();
    // Replaces every row of TREE_TEXT.
    void replaceTreeRows(const std::vector<TreeRow>& rows);

    // A copy of the newest template in DB_USER with this identity and passcode.
    QString configurationFile(const QString& name, const FileSpec& spec = {});
    // Runs SQL on a configuration file through a handle of its own.
    static void executeOn(const QString& path, const QString& sql);

    // Runs `drive` on the passcode window as soon as it shows (it shows modally).
    void whenPasscodeWindowShows(std::function<void(frmPW&)> drive);
    // Types the passcode into the window and presses OK.
    static void enter(frmPW& window, const QString& passcode);
    // File / Open of `path`; the scripted user chooses it, `drive` answers the passcode window.
    void openFile(derEdevud& window, dialogs::Script& user, const QString& path,
                  const std::function<void(frmPW&)>& drive);
    // File / Open with the right passcode.
    void openFile(derEdevud& window, const QString& path, const QString& passcode = QStringLiteral("Ab12"));

    // The texts of the item nodes under each root node, root by root: "400... > 4251 : B".
    static QStringList treeLines(const QTreeWidget& tree);
    static QString keyOf(const QTreeWidgetItem* node);

private:
    std::unique_ptr<QTimer> poll_;
};

// The texts of a list's entries.
QStringList textsOf(const std::vector<TMenuItem>& list);
