#pragma once
// The transfer against the simulated system: the definitions and work database of
// TransferTest, a simulator that serves and takes the tables of the same template through
// the same message map, a link controller wired to it, and a scripted user.

#include "transfer_fixture.h"

#include "../common/waits_beyond_load.h"

#include "core/dialogs.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "simulator.h"

#include <QStringList>

#include <memory>

enum class LinkUnderTest { Lan, Serial };
void PrintTo(LinkUnderTest link, std::ostream* os);

class TransferLinkTest : public TransferTest, public ::testing::WithParamInterface<LinkUnderTest> {
protected:
    // The program's pauses at a tenth, so the suite stays quick; the link's waits last beyond any
    // load, so a case that ends by no time-out never meets one because the machine is slow.
    static constexpr double kScale = 0.1;
    // For a case that ends by a time-out: the link's own waits on a clock at `scale` (a test that
    // waits out the time-outs of every try takes a hundredth).
    void shortTimeOuts(double scale = 0.01);

    void SetUp() override;
    void TearDown() override;

    // Connects and logs in as the Link menu does.
    bool goOnLine();
    // The message id whose table is `table`, from the message map in force.
    static std::int16_t messageOf(std::int16_t table);
    // The records of a table of the simulated system, fields in order.
    std::vector<std::vector<db::Value>> systemRows(std::int16_t table) const;
    // What the system received of an upload of msgId: one entry per message.
    std::vector<sim::Received> uploadsOf(int msgId) const;

    std::unique_ptr<dialogs::Script> script_;
    std::unique_ptr<sim::Simulator> sim_;
    std::unique_ptr<LinkController> link_;
    QStringList progressLines_;

private:
    LinkWaits programsWaits_;
};
