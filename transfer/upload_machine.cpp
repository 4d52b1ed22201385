#include "transfer/upload_machine.h"

#include "link/link_globals.h"

namespace {

std::uint8_t stateOf(UploadMachine::Answer answer)
{
    switch (answer) {
    case UploadMachine::Answer::Ack: return LINK_OK;
    case UploadMachine::Answer::NotAccepted: return LINK_NOT_ACCEPTED;
    case UploadMachine::Answer::Retry: return LINK_RETRY;
    case UploadMachine::Answer::NoSuchMmc: return LINK_NO_SUCH_MMC;
    }
    return LINK_FAILED;
}

} // namespace

UploadMachine::UploadMachine(int messages, int tries)
    : messages_(messages < 1 ? 1 : messages)
    , tries_(tries < 1 ? 1 : tries)
{
    sends_ = 1;
}

void UploadMachine::answered(Answer answer)
{
    if (phase_ != Phase::Sending)
        return;
    if (answer == Answer::Ack) {
        phase_ = Phase::Pausing;
        return;
    }
    refused(answer);
}

void UploadMachine::timedOut()
{
    if (phase_ == Phase::Sending)
        startOver(true);
}

void UploadMachine::strayAnswer(Answer answer)
{
    switch (phase_) {
    case Phase::Pausing:
        // A refusal after the acknowledgement: the acknowledgement was not this message's.
        if (answer == Answer::Ack)
            startOver(true);
        else
            refused(answer);
        return;
    case Phase::Settling:
        // An answer of the abandoned try: the table goes again anyway once the line is quiet;
        // after the last acknowledgement it shows that the answers did not pair.
        if (confirming_)
            startOver(true);
        return;
    case Phase::Sending:
        // Came before the message went: it answers an earlier one.
        startOver(true);
        return;
    case Phase::Done:
        return;
    }
}

void UploadMachine::pauseOver()
{
    if (phase_ != Phase::Pausing)
        return;
    if (message_ + 1 < messages_) {
        ++message_;
        sends_ = 1;
        phase_ = Phase::Sending;
        return;
    }
    if (!wentAgain_) {
        finish(LINK_OK);
        return;
    }
    confirming_ = true;
    phase_ = Phase::Settling;
}

void UploadMachine::settled()
{
    if (phase_ != Phase::Settling)
        return;
    if (confirming_) {
        finish(LINK_OK);
        return;
    }
    message_ = 0;
    sends_ = 1;
    phase_ = Phase::Sending;
}

void UploadMachine::lineWasSilent()
{
    if (phase_ == Phase::Pausing && message_ > 0)
        startOver(false);
}

void UploadMachine::ended(std::uint8_t linkState)
{
    if (phase_ != Phase::Done)
        finish(linkState);
}

void UploadMachine::startOver(bool settleFirst)
{
    if (++startsOver_ >= tries_) {
        finish(LINK_FAILED);
        return;
    }
    wentAgain_ = true;
    confirming_ = false;
    message_ = 0;
    sends_ = 1;
    phase_ = settleFirst ? Phase::Settling : Phase::Sending;
}

// The system took nothing of this message: it goes again by itself.
void UploadMachine::refused(Answer answer)
{
    if (++sends_ > tries_) {
        finish(stateOf(answer));
        return;
    }
    phase_ = Phase::Sending;
}

void UploadMachine::finish(std::uint8_t outcome)
{
    outcome_ = outcome;
    confirming_ = false;
    phase_ = Phase::Done;
}
