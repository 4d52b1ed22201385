#pragma once
// The program against the simulated system on loopback and a pseudo-terminal: a test prepares
// the simulator, then starts it and the program with the link settings pointing at it. The
// on-line mode is left and the link closed after each test.

#include "tree_fixture.h"

#include "simulator.h"

#include <cstdint>
#include <memory>

class OnLineTest : public TreeTest {
protected:
    // A simulator in the test's folder whose ports are picked when it starts; timers at a
    // hundredth, so the link's time-outs stay short.
    void SetUp() override;
    void TearDown() override;

    // Starts the simulator, then the program as far as its main window, its link controller
    // wired to the simulator over this link kind (kLinkLan or kLinkSerial).
    void startAgainstSimulator(std::uint8_t linkKind);

    std::unique_ptr<sim::Simulator> sim_;
    derEdevud* window_ = nullptr;
};
