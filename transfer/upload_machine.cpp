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
    if (answer == Answer::Ack) {
        lastWent_ = lastWent_ || atLastMessage();
        sends_ = 0;
        phase_ = Phase::Pausing;
        return;
    }
    // The system took nothing of the message (a refusal is never "went"): it goes again at once.
    if (++sends_ >= tries_)
        finish(stateOf(answer));
}

void UploadMachine::timedOut()
{
    if (phase_ != Phase::Sending)
        return;
    lastWent_ = lastWent_ || atLastMessage();
    // Its answer may still come, into the wait of another message.
    unpaired_ = true;
    startOver();
}

void UploadMachine::strayAnswer()
{
    if (phase_ != Phase::Done)
        unpaired_ = true;
}

void UploadMachine::pauseOver()
{
    if (phase_ != Phase::Pausing)
        return;
    if (atLastMessage()) {
        finish(LINK_OK);
        return;
    }
    ++message_;
    phase_ = Phase::Sending;
}

void UploadMachine::lineWasSilent()
{
    if (phase_ == Phase::Pausing && message_ > 0)
        startOver();
}

void UploadMachine::ended(std::uint8_t linkState)
{
    if (phase_ == Phase::Done)
        return;
    // The table's last message was acknowledged: the end comes after an exchange that completed.
    if (phase_ == Phase::Pausing && atLastMessage()) {
        finish(LINK_OK);
        return;
    }
    // Once the last message has gone in any pass, whatever ended the upload (the system's logout,
    // another PC's notice, a lost line) leaves whether the system holds the table not known.
    finish(lastWent_ ? std::uint8_t(LINK_NOT_KNOWN) : linkState);
}

void UploadMachine::endedInWait(std::uint8_t linkState)
{
    // The message under way went: the system may have stored the table with the last one.
    lastWent_ = lastWent_ || (phase_ == Phase::Sending && atLastMessage());
    ended(linkState);
}

// A message that may have been taken is never sent again alone: the table goes again from its
// first message. Tries that run out so end as not known where the last message went in one of
// them, else as not sent: the system stores a table only with its last message.
void UploadMachine::startOver()
{
    if (++startsOver_ >= tries_) {
        finish(lastWent_ ? LINK_NOT_KNOWN : LINK_FAILED);
        return;
    }
    sends_ = 0;
    message_ = 0;
    phase_ = Phase::Sending;
}

void UploadMachine::finish(std::uint8_t outcome)
{
    outcome_ = outcome;
    phase_ = Phase::Done;
}
