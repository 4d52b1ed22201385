/*
 * Prepares the databases that a tree test reads, answers the passcode window, and turns a finished
 * tree into lines that can be compared. Tree rows and configuration files are written straight to
 * disk databases, so they must be in place before the program reads them. Opening a file blocks
 * while its modal passcode window is up, so a timer is started beforehand and answers from inside
 * that wait.
 */
#include "tree_fixture.h"

#include "../common/built_files.h"

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "db/db.h"
#include "shellstate/current_database.h"
#include "shellstate/shell_globals.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// A mask of 64 ones, one per country position.
const QString kEveryCountry(64, QLatin1Char('1'));
// 38 zeros and then a one: only position 39, counted from 1, is set.
const QString kSystem39 = QString(38, QLatin1Char('0')) + QLatin1Char('1');
// Two halves of five digits, 00100 and 00175: the lowest and the highest version.
const QString kVersions = QStringLiteral("0010000175");

} // namespace

void TreeTest::TearDown()
{
    // The timer goes first, so that no tick looks for the passcode window while the base class
    // tears down.
    poll_.reset();
    ShellTest::TearDown();
}

std::shared_ptr<db::Database> TreeTest::definitions()
{
    return gdbSheetInfo ? gdbSheetInfo : db::Database::open(pathOf("DB_100D/SheetInfo.mdb"));
}

void TreeTest::replaceTreeRows(const std::vector<TreeRow>& rows)
{
    auto sheetInfo = definitions();
    sheetInfo->execute("DELETE * FROM TREE_TEXT");
    auto tree = sheetInfo->openRecordset("SELECT * FROM TREE_TEXT");
    for (const TreeRow& row : rows) {
        tree->addNew();
        tree->setField("msg_id", row.msgId);
        tree->setField("mmc_no", row.mmcNo);
        tree->setField("mmc_group", row.group);
        // A flag left out is written as an empty value, which keeps it distinct from a flag of 0.
        tree->setField("flag", row.flag ? db::Value(*row.flag) : db::Value());
        tree->setField("country", row.country.isEmpty() ? kEveryCountry : row.country);
        tree->setField("System", kSystem39);
        tree->setField("Version", kVersions);
        const QString korean = row.korean.isEmpty() ? row.english : row.korean;
        const QString texts[] = {row.english, korean, row.english, row.english, row.english};
        // The texts go in by position, fields 7 to 11: Korean lands in field 8, the English text
        // in the other four.
        for (int i = 0; i < 5; ++i)
            tree->setField(7 + i, texts[i]);
        tree->update();
    }
}

QString TreeTest::configurationFile(const QString& name, const FileSpec& spec)
{
    const QString path = pathOf("DB_USER/" + name);
    // A failed copy is only recorded, because a fatal gtest assertion needs a function that
    // returns void.
    EXPECT_TRUE(copyWritable(pathOf("DB_100D/D100pInit.mdb"), path));
    auto file = db::Database::open(path);
    file->execute(QString("UPDATE file_info SET db_version = %1, country_id = %2, System_id = %3")
                      .arg(spec.version)
                      .arg(spec.country)
                      .arg(spec.systemId));
    StoreFilePasscode(*file, spec.passcode);
    file->close();
    return path;
}

void TreeTest::executeOn(const QString& path, const QString& sql)
{
    auto file = db::Database::open(path);
    file->execute(sql);
    file->close();
}

void TreeTest::whenPasscodeWindowShows(std::function<void(frmPW&)> drive)
{
    // A new timer replaces the one before it, so at most one answer is waiting at a time.
    poll_ = std::make_unique<QTimer>();
    poll_->setInterval(1);
    QObject::connect(poll_.get(), &QTimer::timeout, [this, drive = std::move(drive)] {
        frmPW* window = PasscodeWindow();
        if (!window || !window->isVisible())
            return;
        // Stopped before driving: events handled inside the drive could otherwise tick again and
        // answer the same window twice.
        poll_->stop();
        drive(*window);
    });
    poll_->start();
}

void TreeTest::enter(frmPW& window, const QString& passcode)
{
    window.txtPassword->setText(passcode);
    window.cmdOk->click();
}

void TreeTest::openFile(derEdevud& window, dialogs::Script& user, const QString& path,
                        const std::function<void(frmPW&)>& drive)
{
    whenPasscodeWindowShows(drive);
    user.file(path);
    window.mnuFile_Click(1);
}

void TreeTest::openFile(derEdevud& window, const QString& path, const QString& passcode)
{
    dialogs::Script user;
    openFile(window, user, path, [passcode](frmPW& pw) { enter(pw, passcode); });
}

// Reads two levels only; a root node without children adds no line, so an empty group goes
// unnoticed here.
QStringList TreeTest::treeLines(const QTreeWidget& tree)
{
    QStringList lines;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = tree.topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j)
            lines << group->text(0) + " > " + group->child(j)->text(0);
    }
    return lines;
}

QString TreeTest::keyOf(const QTreeWidgetItem* node)
{
    return node->data(0, kNodeKeyRole).toString();
}

QStringList textsOf(const std::vector<TMenuItem>& list)
{
    QStringList texts;
    for (const TMenuItem& item : list)
        texts << item.Text;
    return texts;
}
