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
}

void UploadMachine::answered(Answer answer)
{
    if (phase_ != Phase::Sending)
        return;
    lastWent_ = lastWent_ || atLastMessage();
    if (answer == Answer::Ack) {
        phase_ = Phase::Pausing;
        return;
    }
    // It may be the second answer of the message before: the table goes again as a whole.
    startOver(true, stateOf(answer));
}

void UploadMachine::timedOut()
{
    if (phase_ != Phase::Sending)
        return;
    lastWent_ = lastWent_ || atLastMessage();
    startOver(true);
}

void UploadMachine::strayAnswer(Answer answer)
{
    switch (phase_) {
    case Phase::Pausing:
        // A second answer to one message: which of the messages either answers cannot be known.
        // A refusal acts as inside a wait (the system took nothing of a message), but on the
        // whole table: it goes again from its first message once the line is quiet.
        startOver(true, stateOf(answer));
        return;
    case Phase::Settling:
        // An answer of the abandoned try: the table goes again anyway once the line is quiet;
        // after the last acknowledgement it shows that the answers did not pair.
        if (confirming_)
            startOver(true, stateOf(answer));
        return;
    case Phase::Sending:
        // Came as the message went: it answers an earlier one.
        startOver(true, stateOf(answer));
        return;
    case Phase::Done:
        return;
    }
}

void UploadMachine::pauseOver()
{
    if (phase_ != Phase::Pausing)
        return;
    if (!atLastMessage()) {
        ++message_;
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
    phase_ = Phase::Sending;
}

void UploadMachine::lineWasSilent()
{
    if (phase_ == Phase::Pausing && message_ > 0)
        startOver(false);
}

void UploadMachine::ended(std::uint8_t linkState)
{
    if (phase_ == Phase::Done)
        return;
    // The table's last message was acknowledged: the end comes after an exchange that completed.
    if (phase_ == Phase::Pausing && atLastMessage() && !wentAgain_) {
        finish(LINK_OK);
        return;
    }
    // A line lost once the last message had been answered or met its time-out (in this try or an
    // earlier one): the system may hold the table, or not.
    finish(linkState == LINK_LOST && lastWent_ ? std::uint8_t(LINK_FAILED) : linkState);
}

// The tries that run out on an answer outside any wait end with what it said: a refusal as a
// refusal, an acknowledgement (the answers never paired) as not known.
void UploadMachine::startOver(bool settleFirst, std::uint8_t outcomeIfLast)
{
    if (++startsOver_ >= tries_) {
        finish(outcomeIfLast == LINK_OK ? LINK_FAILED : outcomeIfLast);
        return;
    }
    wentAgain_ = true;
    confirming_ = false;
    message_ = 0;
    phase_ = settleFirst ? Phase::Settling : Phase::Sending;
}

void UploadMachine::finish(std::uint8_t outcome)
{
    outcome_ = outcome;
    confirming_ = false;
    phase_ = Phase::Done;
}
