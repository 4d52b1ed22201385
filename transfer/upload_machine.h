#pragma once
// The upload of one table as a state machine: which message goes next, and what each answer,
// each time-out and each answer outside any wait means for it. It only decides; the sender
// feeds it what the line brought and does what it says, so its timing cases are unit cases.
//
// An answer read in a message's own wait is that message's: an acknowledgement sends the next
// message, a refusal (or a retry, or no such MMC) sends the same message again at once, up to
// the tries in all. An answer that cannot be paired (one outside any wait: a second answer to
// one message, one in the pause, one read as a message was announced, or one after the table's
// last answer) is never guessed at: the upload goes on to its end and says the answers did not
// pair (unpaired()), and the sender reads the table back to learn what the system holds. So too
// after a time-out, whose answer may still come: the table goes again from its first message,
// never that message alone.

#include <cstdint>

class UploadMachine {
public:
    enum class Phase {
        Sending,    // send message(), then await its answer
        Pausing,    // message() acknowledged: the pause before the next one
        Done,       // outcome() says how the upload ended
    };
    // The system's answer to an upload message.
    enum class Answer { Ack, NotAccepted, Retry, NoSuchMmc };

    // messages: the table's messages (at least 1); tries: sends of one message, and of the table.
    explicit UploadMachine(int messages, int tries);

    Phase phase() const { return phase_; }
    // The message to send, or the one just acknowledged while pausing.
    int message() const { return message_; }
    // Once Done: a link state (LINK_OK: every message acknowledged; the refusal that ran out of
    // tries; LINK_FAILED when the tries ran out on time-outs before the last message went;
    // LINK_NOT_KNOWN when they ran out, or an end came, once the last message had gone; the end fed
    // by ended()).
    std::uint8_t outcome() const { return outcome_; }
    // Whether some answer could not be paired with its message: the outcome says what the
    // answers said, not what the system holds.
    bool unpaired() const { return unpaired_; }

    // Inside the wait of message(): its answer, or none within the wait.
    void answered(Answer answer);
    void timedOut();
    // An answer that came outside any wait.
    void strayAnswer();
    void pauseOver();
    // A serial line was silent longer than a step inside the table: the system dropped the
    // messages it had, the table goes again from its first (the line is quiet already).
    void lineWasSilent();
    // The link or the session ended (in the pause after the table's last acknowledgement, the
    // table went). Once the table's last message has gone in any pass, every end leaves whether
    // the system holds the table not known (LINK_NOT_KNOWN).
    void ended(std::uint8_t linkState);
    // The same in the wait of message(), which went: its answer may still come behind the end.
    void endedInWait(std::uint8_t linkState);

private:
    void startOver();
    void finish(std::uint8_t outcome);
    bool atLastMessage() const { return message_ + 1 == messages_; }

    int messages_;
    int tries_;
    Phase phase_ = Phase::Sending;
    int message_ = 0;
    int sends_ = 0;          // sends of message() so far
    int startsOver_ = 0;     // the table sent again from its first message
    bool unpaired_ = false;
    // The last message was acknowledged, timed out or met an end in its own wait in some try: the
    // system may hold the table. A refusal is not one of them: the system took nothing.
    bool lastWent_ = false;
    std::uint8_t outcome_ = 0;
};
