// The upload of one table as a state machine, case by case: what the line brings (answers inside
// a message's wait, time-outs, answers outside any wait, quiet pauses) and which messages go, how
// the upload ends, and whether its answers paired (else the table is read back). No line and no
// clock: each case is the order in which things happened.

#include "transfer/upload_machine.h"

#include "link/link_globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// What happened next, as the phase under way reads it: an answer is inside the wait while a
// message is awaited and a stray one otherwise; Quiet ends a pause.
// Notice: another PC's notice, which ends the upload wherever it comes. LogoutBehind, NoticeBehind:
// the end read right behind the answer before it, before anything more went.
enum class Line { Ack, E2, E3, E0, TimeOut, Quiet, SilentStep, Lost, Notice, Logout, LogoutBehind, NoticeBehind };

// One thing the line brought. An answer may say which message (from 1) the system gave it to,
// which the machine cannot see: a second answer to one message lands in the wait of the next.
// Without it, an answer inside a wait answers the awaited message.
struct Event {
    Line line;
    int of = 0;
    Event(Line l)   // NOLINT: a plain line reads as itself in the tables
        : line(l)
    {
    }
    Event(Line l, int message)
        : line(l)
        , of(message)
    {
    }
};

struct MachineCase {
    const char* name;
    int messages;
    std::vector<Event> line;
    std::vector<int> sent;   // the messages sent, numbered from 1
    std::uint8_t outcome;
    bool unpaired = false;   // an answer did not pair: the table is read back
};

UploadMachine::Answer answerOf(Line line)
{
    switch (line) {
    case Line::E2: return UploadMachine::Answer::NotAccepted;
    case Line::E3: return UploadMachine::Answer::Retry;
    case Line::E0: return UploadMachine::Answer::NoSuchMmc;
    default: return UploadMachine::Answer::Ack;
    }
}

bool isBehind(Line line)
{
    return line == Line::LogoutBehind || line == Line::NoticeBehind;
}

bool isAnswer(Line line)
{
    return line == Line::Ack || line == Line::E2 || line == Line::E3 || line == Line::E0;
}

void feed(UploadMachine& machine, Line line)
{
    using Phase = UploadMachine::Phase;
    if (line == Line::Lost)
        machine.ended(LINK_LOST);
    else if (isBehind(line))
        machine.ended(line == Line::NoticeBehind ? LINK_OTHER_USER : LINK_LOGGED_OUT);
    else if ((line == Line::Notice || line == Line::Logout) && machine.phase() == Phase::Sending)
        machine.endedInWait(line == Line::Notice ? LINK_OTHER_USER : LINK_LOGGED_OUT);
    else if (line == Line::Notice || line == Line::Logout)
        machine.ended(line == Line::Notice ? LINK_OTHER_USER : LINK_LOGGED_OUT);
    else if (line == Line::SilentStep)
        machine.lineWasSilent();
    else if (machine.phase() == Phase::Sending && isAnswer(line))
        machine.answered(answerOf(line));
    else if (machine.phase() == Phase::Sending)
        machine.timedOut();
    else if (isAnswer(line))
        machine.strayAnswer();
    else
        machine.pauseOver();
}

// What the system holds, from the answers it gave: each message's last answer. The table is whole
// when every message's last answer is an acknowledgement.
class SystemSide {
public:
    explicit SystemSide(int messages)
        : last_(std::size_t(messages), Line::TimeOut)
    {
    }
    void answered(int message, Line answer) { last_[std::size_t(message - 1)] = answer; }
    bool holdsTable() const
    {
        return std::all_of(last_.begin(), last_.end(), [](Line answer) { return answer == Line::Ack; });
    }

private:
    std::vector<Line> last_;
};

// Runs a case, noting every message the machine sends, and checks where and how it ended, and
// that what it ended with is what the system holds where its answers paired: a table called sent
// is whole there, one called not sent (a refusal, a lost link) is not; LINK_FAILED and
// LINK_NOT_KNOWN say it is not known. Where they did not pair, the read-back tells.
void expectCase(const MachineCase& c)
{
    SCOPED_TRACE(c.name);
    UploadMachine machine(c.messages, LINK_TRIES);
    SystemSide system(c.messages);
    std::vector<int> sent;
    std::size_t used = 0;
    while (machine.phase() != UploadMachine::Phase::Done && used < c.line.size()) {
        const Event& event = c.line[used++];
        const bool inWait = machine.phase() == UploadMachine::Phase::Sending && !isBehind(event.line);
        if (inWait)
            sent.push_back(machine.message() + 1);
        if (isAnswer(event.line) && (event.of > 0 || inWait))
            system.answered(event.of > 0 ? event.of : machine.message() + 1, event.line);
        feed(machine, event.line);
    }
    EXPECT_EQ(sent, c.sent);
    ASSERT_EQ(machine.phase(), UploadMachine::Phase::Done);
    EXPECT_EQ(int(machine.outcome()), int(c.outcome));
    EXPECT_EQ(used, c.line.size()) << "the upload ended where the line did";
    EXPECT_EQ(machine.unpaired(), c.unpaired);
    if (machine.unpaired())
        return;
    if (machine.outcome() == LINK_OK)
        EXPECT_TRUE(system.holdsTable()) << "called sent, but the system does not hold the table";
    else if (machine.outcome() != LINK_FAILED && machine.outcome() != LINK_NOT_KNOWN)
        EXPECT_FALSE(system.holdsTable()) << "called not sent, but the system holds the table";
}

std::vector<Event> repeated(std::vector<Event> block, int times)
{
    std::vector<Event> all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), block.begin(), block.end());
    return all;
}

std::vector<int> repeatedSends(std::vector<int> block, int times)
{
    std::vector<int> all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), block.begin(), block.end());
    return all;
}

std::vector<Event> operator+(std::vector<Event> first, const std::vector<Event>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<Event> operator+(std::vector<Event> first, Line last)
{
    first.push_back(last);
    return first;
}

std::vector<int> operator+(std::vector<int> first, const std::vector<int>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

using L = Line;

TEST(UploadMachine, AnAnswerInItsOwnWaitIsThatMessages)
{
    const MachineCase cases[] = {
        {"every message acknowledged", 3, {L::Ack, L::Quiet, L::Ack, L::Quiet, L::Ack, L::Quiet}, {1, 2, 3}, LINK_OK},
        {"a refusal sends the same message again at once", 3,
         {L::Ack, L::Quiet, L::E2, L::Ack, L::Quiet, L::Ack, L::Quiet}, {1, 2, 2, 3}, LINK_OK},
        {"a retry and no such MMC: the same message again", 2, {L::E3, L::E0, L::Ack, L::Quiet, L::Ack, L::Quiet},
         {1, 1, 1, 2}, LINK_OK},
        {"the tries count per message", 2,
         repeated({L::E2}, LINK_TRIES - 1) + std::vector<Event>{L::Ack, L::Quiet} + repeated({L::E2}, LINK_TRIES - 1)
             + std::vector<Event>{L::Ack, L::Quiet},
         repeatedSends({1}, LINK_TRIES) + repeatedSends({2}, LINK_TRIES), LINK_OK},
        {"a serial line silent for a step inside the table: from the first message at once", 3,
         {L::Ack, L::Quiet, L::Ack, L::SilentStep, L::Ack, L::Quiet, L::Ack, L::Quiet, L::Ack, L::Quiet}, {1, 2, 1, 2, 3},
         LINK_OK},
        {"a lost link ends the upload", 3, {L::Ack, L::Quiet, L::Lost}, {1, 2}, LINK_LOST},
        {"a lost link in the pause after the last acknowledgement: the table went", 2,
         {L::Ack, L::Quiet, L::Ack, L::Lost}, {1, 2}, LINK_OK},
    };
    for (const MachineCase& c : cases)
        expectCase(c);
}

// Answers that cannot be paired are not guessed at: the upload goes on to its end, no message and
// no table goes again for them, and the table is read back.
TEST(UploadMachine, AnswersThatCannotBePairedLeaveTheTableToBeReadBack)
{
    const MachineCase cases[] = {
        {"a second acknowledgement in the pause", 2, {L::Ack, L::Ack, L::Quiet, L::Ack, L::Quiet}, {1, 2}, LINK_OK, true},
        {"a refusal in the pause behind a middle acknowledgement", 2, {L::Ack, {L::E2, 1}, L::Quiet, L::Ack, L::Quiet},
         {1, 2}, LINK_OK, true},
        {"a refusal after the last acknowledgement", 2, {L::Ack, L::Quiet, L::Ack, {L::E2, 2}, L::Quiet}, {1, 2}, LINK_OK,
         true},
        {"every message answered twice, the second in the pause", 3,
         {L::Ack, L::Ack, L::Quiet, L::Ack, L::Ack, L::Quiet, L::Ack, L::Ack, L::Quiet}, {1, 2, 3}, LINK_OK, true},
        {"a middle acknowledgement late: the table goes again from its first message", 3,
         {L::Ack, L::Quiet, L::TimeOut, {L::Ack, 2}, L::Quiet, L::Ack, L::Quiet, L::Ack, L::Quiet}, {1, 2, 1, 2, 3},
         LINK_OK, true},
        {"the first message unanswered", 2, {L::TimeOut, L::Ack, L::Quiet, L::Ack, L::Quiet}, {1, 1, 2}, LINK_OK, true},
        {"a link lost after the last acknowledgement of a table that went again", 2,
         {L::Ack, L::Quiet, L::TimeOut, {L::Ack, 2}, L::Quiet, L::Ack, L::Lost}, {1, 2, 1, 2}, LINK_OK, true},
        {"a link lost while the table goes again after its last message timed out: not known", 2,
         {L::Ack, L::Quiet, L::TimeOut, L::Ack, L::Lost}, {1, 2, 1}, LINK_NOT_KNOWN, true},
    };
    for (const MachineCase& c : cases)
        expectCase(c);
}

TEST(UploadMachine, WhenTheTriesRunOutTheOutcomeSaysWhy)
{
    const MachineCase cases[] = {
        {"a message refused at every try", 2, repeated({L::E2}, LINK_TRIES), repeatedSends({1}, LINK_TRIES),
         LINK_NOT_ACCEPTED},
        {"a middle message refused at every try", 2, std::vector<Event>{L::Ack, L::Quiet} + repeated({L::E2}, LINK_TRIES),
         std::vector<int>{1} + repeatedSends({2}, LINK_TRIES), LINK_NOT_ACCEPTED},
        {"a message asked to retry at every try", 1, repeated({L::E3}, LINK_TRIES), repeatedSends({1}, LINK_TRIES),
         LINK_RETRY},
        {"no such MMC at every try", 1, repeated({L::E0}, LINK_TRIES), repeatedSends({1}, LINK_TRIES), LINK_NO_SUCH_MMC},
        // The last message never went: the system cannot hold the table.
        {"every try of the table unanswered", 2, repeated({L::TimeOut}, LINK_TRIES), repeatedSends({1}, LINK_TRIES),
         LINK_FAILED, true},
        // It went: the system may or may not have taken the table.
        {"every last acknowledgement late", 2, repeated({L::Ack, L::Quiet, L::TimeOut}, LINK_TRIES),
         repeatedSends({1, 2}, LINK_TRIES), LINK_NOT_KNOWN, true},
    };
    for (const MachineCase& c : cases)
        expectCase(c);
}

// Another PC's notice ends the upload where it comes: in a middle message's wait the table cannot
// be whole (told as the other PC's end); in the last message's wait that message went and its
// acknowledgement may follow the notice, so whether the system holds the table is not known; in
// the pause after the last acknowledgement the table went.
TEST(UploadMachine, AnotherPcsNoticeEndsTheUploadWhereItComes)
{
    const MachineCase cases[] = {
        {"in a middle message's wait", 2, {L::Notice}, {1}, LINK_OTHER_USER},
        {"in the pause after a middle message", 2, {L::Ack, L::Notice}, {1}, LINK_OTHER_USER},
        {"in the last message's wait", 2, {L::Ack, L::Quiet, L::Notice}, {1, 2}, LINK_NOT_KNOWN},
        {"in the wait of a table's only message", 1, {L::Notice}, {1}, LINK_NOT_KNOWN},
        {"in the pause after the last acknowledgement", 2, {L::Ack, L::Quiet, L::Ack, L::Notice}, {1, 2}, LINK_OK},
    };
    for (const MachineCase& c : cases)
        expectCase(c);
}

// Once the table's last message has gone, in this pass or an earlier one, the system may have
// stored it: every end after that (the system's logout, another PC's notice, a lost line) leaves
// the outcome not known. Before it went, the table is not sent.
TEST(UploadMachine, EveryEndOnceTheLastMessageWentIsNotKnown)
{
    const std::vector<Event> lastTimedOut = {L::Ack, L::Quiet, L::TimeOut};
    const MachineCase cases[] = {
        {"the logout in the last message's wait", 2, {L::Ack, L::Quiet, L::Logout}, {1, 2}, LINK_NOT_KNOWN},
        {"the logout in a middle message's wait", 3, {L::Ack, L::Quiet, L::Logout}, {1, 2}, LINK_LOGGED_OUT},
        {"the logout in the second pass", 2, lastTimedOut + L::Logout, {1, 2, 1}, LINK_NOT_KNOWN, true},
        {"a notice in the second pass", 2, lastTimedOut + L::Notice, {1, 2, 1}, LINK_NOT_KNOWN, true},
        {"the logout in the second pass's pause", 2, lastTimedOut + std::vector<Event>{L::Ack, L::Logout}, {1, 2, 1},
         LINK_NOT_KNOWN, true},
        {"a lost line in the second pass", 2, lastTimedOut + L::Lost, {1, 2, 1}, LINK_NOT_KNOWN, true},
        {"a middle message timed out, then the logout", 3, {L::Ack, L::Quiet, L::TimeOut, L::Logout}, {1, 2, 1},
         LINK_LOGGED_OUT, true},
    };
    for (const MachineCase& c : cases)
        expectCase(c);
}

// Only an acknowledgement, a time-out or an end in its own wait makes a message gone; a refusal
// never does. An end read right behind the refusal of the table's last message leaves the table
// not sent (told as the end), unless the last message went in an earlier try or pass.
TEST(UploadMachine, ARefusalOfTheLastMessageIsNeverWent)
{
    const MachineCase cases[] = {
        {"the logout behind the last message's refusal", 2, {L::Ack, L::Quiet, L::E2, L::LogoutBehind}, {1, 2},
         LINK_LOGGED_OUT},
        {"another PC's notice behind the last message's refusal", 2, {L::Ack, L::Quiet, L::E2, L::NoticeBehind}, {1, 2},
         LINK_OTHER_USER},
        {"the notice behind the refusal of a table's only message", 1, {L::E3, L::NoticeBehind}, {1}, LINK_OTHER_USER},
        {"refused at every try but one, the logout behind the last refusal", 2,
         std::vector<Event>{L::Ack, L::Quiet} + repeated({L::E2}, LINK_TRIES - 1) + L::LogoutBehind,
         std::vector<int>{1} + repeatedSends({2}, LINK_TRIES - 1), LINK_LOGGED_OUT},
        // The next try went: the end came in its own wait.
        {"the logout in the wait of the refused message's next try", 2, {L::Ack, L::Quiet, L::E2, L::Logout}, {1, 2, 2},
         LINK_NOT_KNOWN},
        {"the last message timed out in the first pass, refused in the second, the logout behind", 2,
         {L::Ack, L::Quiet, L::TimeOut, L::Ack, L::Quiet, L::E2, L::LogoutBehind}, {1, 2, 1, 2}, LINK_NOT_KNOWN, true},
    };
    for (const MachineCase& c : cases)
        expectCase(c);
}

} // namespace
