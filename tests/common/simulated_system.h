#pragma once
// The simulated system a test goes on-line to, answering in the test's own process: its ports
// left to the machine to choose, and the started program's link pointed at it, on the loopback
// or through the serial device of its terminal pair.

#include "app/derEdevud.h"
#include "core/paths.h"
#include "core/settings.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "shellstate/shell_globals.h"
#include "simulator.h"

#include <QString>

#include <cstdint>
#include <memory>

// A simulator that keeps its configuration in the database `path`.
inline std::unique_ptr<sim::Simulator> MakeSimulator(const QString& path)
{
    auto simulator = std::make_unique<sim::Simulator>(path);
    for (const char* port : {"session_port", "takeover_port", "program_port"})
        simulator->store().setSetting(port, "0");
    return simulator;
}

// The system configured as the program's template configures a file, speaking by the
// program's message map.
inline void LoadProgramTemplate(sim::Simulator& simulator)
{
    simulator.setMessageMap(dbDir() + "/SheetInfo.mdb");
    simulator.loadConfiguration(dbDir() + "/D100pInit.mdb");
}

// The started program's link set to reach the started simulator over `linkKind`.
inline void PointLinkAt(const sim::Simulator& simulator, derEdevud& window, std::uint8_t linkKind)
{
    settings::set("COMMSETUP", "COMPORT1_DEVICE", simulator.serialDevice());
    LinkController& link = *window.lnkController;
    link.sessionPort = simulator.sessionPort();
    link.takeoverPort = simulator.takeoverPort();
    link.programFilePort = simulator.programPort();
    gtComm = TCommSetting{};
    gtComm.LinkKind = linkKind;
    gsIpAddress = "127.0.0.1";
}

// The link ended at a test's end: the session left first when it is on-line.
inline void EndLink()
{
    if (gbOnLine == -1)
        EndSession(SessionEnd::ModeOffLine);
    CloseLink();
}
