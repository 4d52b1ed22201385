#include "online_fixture.h"

#include "app/derEdevud.h"
#include "core/settings.h"
#include "core/wait.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "shellstate/shell_globals.h"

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
