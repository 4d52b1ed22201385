/*
 * Prepares the conversion window for a test and operates it as a user would, by clicks, typed keys
 * and scripted dialog answers. SetUp fills the shell's globals and copies an old system file
 * before the window is made; the other methods then choose that file or start the conversion.
 */
#include "conversion_fixture.h"

#include "../common/built_files.h"

#include "dbtools/frmConvDb.h"
#include "dbtools/frmUpgrade.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

void ConversionTest::SetUp()
{
    ShellTest::SetUp();
    gdbSheetInfo = db::Database::open(pathOf("DB_100D/SheetInfo.mdb"), true);
    gnCountry = 1;
    gnSystemId = 39;
    gnDbVersion = 175;
    gsDbPath.clear();
    source_ = copySource();
    window_ = std::make_unique<frmConvDb>();
    window_->show();
}

void ConversionTest::TearDown()
{
    // The window goes first, while the globals it was built on still exist.
    window_.reset();
    gdbSheetInfo.reset();
    ShellTest::TearDown();
}

QString ConversionTest::copySource(const QString& name) const
{
    const QString path = pathOf("DB_USER/" + name);
    EXPECT_TRUE(copyWritable(QStringLiteral(CORV_OLD_SYSTEM_FILE), path));
    return path;
}

void ConversionTest::change(const QString& path, const QString& sql)
{
    db::Database::open(path)->execute(sql);
}

void ConversionTest::chooseSource(dialogs::Script& user, const QString& path)
{
    // The answer is queued before the click, since the dialog opens during it.
    user.file(path);
    QTest::mouseClick(window_->cmdSource, Qt::LeftButton);
}

void ConversionTest::acceptFixtureSource()
{
    dialogs::Script user;
    user.input("Ab12");
    chooseSource(user, source_);
    ASSERT_EQ(window_->source().Path, source_);
}

void ConversionTest::startWithName(const QString& name, const QString& version,
                                   const std::function<void()>& atVersionWindow)
{
    // Watching must begin before Return is pressed, because a modal window holds up the key call
    // until it closes. An empty version presses the second button and picks nothing.
    const auto target = whenModalShown(frmUpgrade::staticMetaObject, [version, atVersionWindow](QWidget& shown) {
        if (atVersionWindow)
            atVersionWindow();
        auto& upgrade = static_cast<frmUpgrade&>(shown);
        if (version.isEmpty()) {
            upgrade.cmdButtons[1]->click();
            return;
        }
        for (int item = 0; item < upgrade.cboVersion->count(); ++item) {
            if (upgrade.cboVersion->itemText(item).startsWith(version))
                upgrade.cboVersion->setCurrentIndex(item);
        }
        upgrade.cmdButtons[0]->click();
    });
    window_->txtName->clear();
    QTest::keyClicks(window_->txtName, name);
    QTest::keyClick(window_->txtName, Qt::Key_Return);
}

std::unique_ptr<QTimer> whenModalShown(const QMetaObject& type, std::function<void(QWidget&)> drive)
{
    auto poll = std::make_unique<QTimer>();
    poll->setInterval(1);
    // type is held by reference and must outlive the timer, as a staticMetaObject does.
    QObject::connect(poll.get(), &QTimer::timeout, [&type, timer = poll.get(), drive = std::move(drive)] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window || !window->isVisible() || !window->inherits(type.className()))
            return;
        // Stopped first, so an event loop run inside drive can't start it again.
        timer->stop();
        drive(*window);
    });
    poll->start();
    // The caller must keep the timer; destroying it ends the watch.
    return poll;
}
