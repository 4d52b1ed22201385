#include "online_fixture.h"

#include "app/derEdevud.h"
#include "db/db.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheetwin_globals.h"
#include "core/settings.h"
#include "core/wait.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "shellstate/shell_globals.h"

#include <QTreeWidget>

void OnLineTest::SetUp()
{
    TreeTest::SetUp();
    timing::setScale(0.01);
    sim_ = std::make_unique<sim::Simulator>(pathOf("simulator.db"));
    sim_->store().setSetting("session_port", "0");
    sim_->store().setSetting("takeover_port", "0");
}

void OnLineTest::TearDown()
{
    if (gbOnLine == -1)
        Disconnect();
    CloseLink();
    sim_.reset();
    TreeTest::TearDown();
}

void OnLineTest::startAgainstSimulator(std::uint8_t linkKind)
{
    ASSERT_TRUE(sim_->start());
    window_ = &startProgram();
    settings::set("COMMSETUP", "COMPORT1_DEVICE", sim_->serialDevice());
    window_->lnkController->sessionPort = sim_->sessionPort();
    window_->lnkController->takeoverPort = sim_->takeoverPort();
    gtComm = TCommSetting{};
    gtComm.LinkKind = linkKind;
    gsIpAddress = "127.0.0.1";
}

frmChild* OnLineTest::openFromTree(int mmc)
{
    QTreeWidget& tree = *window_->tvTreeView;
    for (QTreeWidgetItem* node : tree.findItems(QString::number(mmc) + " : ", Qt::MatchStartsWith | Qt::MatchRecursive)) {
        emit tree.itemClicked(node, 0);
        emit tree.itemDoubleClicked(node, 0);
        return ActiveSheetWindow();
    }
    return nullptr;
}

std::vector<QStringList> recordsOf(db::Database& database, int table, const QString& nullText)
{
    std::vector<QStringList> records;
    for (auto rows = database.openRecordset("SELECT * FROM " + QString::number(table)); !rows->eof(); rows->moveNext()) {
        QStringList fields;
        for (int f = 0; f < rows->fieldCount(); ++f)
            fields << rows->field(f).textOr(nullText);
        records.push_back(fields);
    }
    return records;
}
