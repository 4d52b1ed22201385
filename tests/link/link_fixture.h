#pragma once
// A program folder of its own, the simulated system on loopback and a pseudo-terminal,
// a link controller wired to it, and a scripted user.

#include "../common/unscripted_prompts.h"

#include "core/dialogs.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "shellstate/shell_globals.h"
#include "simulator.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

// The three links the program speaks.
enum class LinkUnderTest { Lan, Serial, Modem };

const char* linkName(LinkUnderTest link);
void PrintTo(LinkUnderTest link, std::ostream* os);

struct DecodedReply {
    std::int16_t msgId;
    QByteArray data;
};

class LinkFixture : public ::testing::Test {
protected:
    static constexpr const char* kModemNumber = "0312345678";

    void SetUp() override;
    void TearDown() override;

    // Points the link settings at the simulator: LAN, direct cable or modem.
    void useLink(LinkUnderTest link);
    // What the Link menu's Mode On-Line does: log, dial, connect and log in, on-line flag.
    LoginOutcome goOnLine();
    // Answers the modem's initialisation question with No.
    void expectModemQuestion();
    // The fixture runs on the program's own clock: a step the system answers never runs out on a
    // loaded machine. A case that ends by a time-out shortens it (5 s -> 25 ms, 15 s -> 75 ms).
    static void shortTimeOuts();

    // The text of a text id as the tests put it into the definitions (e.g. "T2309").
public:
    static QString markerText(int id);
    static QString markerLines(int first, int second);

protected:
    // The last prompt the scripted user saw.
    const dialogs::Prompt* lastPrompt() const;
    int promptCount() const { return int(script_->prompts().size()); }

    // Data of msgId served by the simulator: frames x frameSize bytes counting up.
    QByteArray serveReply(int msgId, int frames, int frameSize = 72);
    // A field of the system information the login stored in the work database.
    db::Value table20000Field(int position) const;

    QTemporaryDir dir_;
    std::unique_ptr<dialogs::Script> script_;
    std::unique_ptr<sim::Simulator> sim_;
    std::unique_ptr<LinkController> link_;
    std::vector<DecodedReply> decoded_;
    LinkUnderTest kind_ = LinkUnderTest::Lan;
    std::optional<FailOnUnscriptedPrompts> unscripted_;
};

// The same fixture run once per link.
class EachLink : public LinkFixture, public ::testing::WithParamInterface<LinkUnderTest> {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        useLink(GetParam());
        if (GetParam() == LinkUnderTest::Modem)
            expectModemQuestion();
    }
};
