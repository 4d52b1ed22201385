#pragma once
// The upload of one table as a state machine: which message goes next, and what each answer,
// each time-out and each answer outside any wait means for it. It only decides; the sender
// feeds it what the line brought and does what it says, so its timing cases are unit cases.
//
// An answer counts only inside the wait of the message it answers. One that comes outside any
// wait (in the pause after an acknowledgement, as the next message is announced, while the line
// settles after a time-out) is never dropped: it is a second answer to one message, so which
// message either answers cannot be known, and the table goes again from its first message once
// the line is quiet. A refusal (or a retry, or no such MMC) inside a wait is not trusted to answer
// the awaited message either: on a system slower than the pause it may be the second answer of
// the message before, so it too sends the table again from its first message once the line is
// quiet. After a time-out the line settles before the table goes again; once the table went
// again, its last acknowledgement is trusted only when the line then stays quiet for a settle
// time. Once the last message has been answered or met its time-out, a lost link leaves the
// outcome not known.

#include <cstdint>

class UploadMachine {
public:
    enum class Phase {
        Sending,    // send message(), then await its answer
        Pausing,    // message() acknowledged: the pause before the next one
        Settling,   // the line must stay quiet for a settle time
        Done,       // outcome() says how the upload ended
    };
    // The system's answer to an upload message.
    enum class Answer { Ack, NotAccepted, Retry, NoSuchMmc };

    // messages: the table's messages (at least 1); tries: sends of one message, and of the table.
    explicit UploadMachine(int messages, int tries);

    Phase phase() const { return phase_; }
    // The message to send, or the one just acknowledged while pausing.
    int message() const { return message_; }
    // Once Done: a link state (LINK_OK; LINK_FAILED when the system may or may not have the
    // table; the refusal that ran out of tries; the end fed by ended()).
    std::uint8_t outcome() const { return outcome_; }

    // Inside the wait of message(): its answer, or none within the wait (or one that answers
    // another message).
    void answered(Answer answer);
    void timedOut();
    // An answer that came outside any wait.
    void strayAnswer(Answer answer);
    void pauseOver();
    // The line stayed quiet for the settle time.
    void settled();
    // A serial line was silent longer than a step inside the table: the system dropped the
    // messages it had, the table goes again from its first (the line is quiet already).
    void lineWasSilent();
    // The link or the session ended, or the technician cancelled (in the pause after the table's
    // last acknowledgement, trusted, the table went).
    void ended(std::uint8_t linkState);

private:
    void startOver(bool settleFirst, std::uint8_t outcomeIfLast = 0);
    void finish(std::uint8_t outcome);
    bool atLastMessage() const { return message_ + 1 == messages_; }

    int messages_;
    int tries_;
    Phase phase_ = Phase::Sending;
    int message_ = 0;
    int startsOver_ = 0;     // the table sent again from its first message
    bool wentAgain_ = false; // the table went again after a time-out or a broken pairing
    bool confirming_ = false;   // settling after the last acknowledgement
    bool lastWent_ = false;     // the last message was answered or timed out in some try: the system may hold the table
    std::uint8_t outcome_ = 0;
};
