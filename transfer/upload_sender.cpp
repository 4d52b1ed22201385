#include "transfer/upload_sender.h"

#include "core/dialogs.h"
#include "core/wait.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "link/request_end.h"
#include "link/unasked_frames.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "transfer/transfer_globals.h"
#include "transfer/read_back.h"
#include "transfer/upload_machine.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The messages an upload of this size is expected to take, for the progress bar.
int estimatedMessages(int length, int recordSize)
{
    if (recordSize > MSG_DATA_SIZE)
        return length / recordSize * (recordSize / MSG_DATA_SIZE + 1);
    if (length <= MSG_DATA_SIZE)
        return 1;
    const int perMessage = MSG_DATA_SIZE / recordSize * recordSize;
    return length / perMessage + 1;
}

TLinkMessage buildMessage(std::int16_t msgId, std::uint8_t kind, int sequence, const UploadPart& part)
{
    TLinkMessage message;
    message.fill(0xFF);
    BuildProgramMessage(message, msgId, part.subIndex, kind, std::int16_t(sequence), std::uint8_t(part.length),
                        part.last ? CODE_LAST : CODE_MORE);
    std::copy_n(gaUploadData.begin() + part.offset, part.length, message.begin() + MSG_HEADER_SIZE);
    return message;
}

LinkProgressBar& uploadBar()
{
    LinkShell& shell = LinkController::current()->shell;
    return gnTransferMode == 1 ? shell.transferBar : shell.loadBar;
}

// What the line brought for the message under way, or in a pause.
struct Heard {
    std::optional<UploadMachine::Answer> answer;
    std::optional<std::uint8_t> end;   // the link or the session ended: the upload's outcome
    bool noticed = false;              // another PC's notice came: the system is held from there
    bool stray = false;                // an answer of this table to another of its messages came
    bool elsewhere = false;            // a frame of another table, handed to the session
};
std::optional<UploadMachine::Answer> answerOf(std::uint8_t state)
{
    switch (state) {
    case LINK_OK: return UploadMachine::Answer::Ack;
    case LINK_NOT_ACCEPTED: return UploadMachine::Answer::NotAccepted;
    case LINK_RETRY: return UploadMachine::Answer::Retry;
    case LINK_NO_SUCH_MMC: return UploadMachine::Answer::NoSuchMmc;
    default: return std::nullopt;
    }
}

// The LAN wait of one message: its answer, or none (time-out), or the end of the link or
// session. Another PC's notice ends the wait at once: nothing more goes to the system.
Heard awaitOverLan(const TLinkMessage& message, LanUploadAnswers& answers)
{
    if (!LanSocketOpen())
        return {std::nullopt, LINK_LOST};
    QTcpSocket& socket = LinkController::current()->cltSocket;
    socket.write(reinterpret_cast<const char*>(message.data()), MSG_SIZE);
    socket.flush();
    const std::uint8_t waited = WaitLanAnswer(LanWait::Acknowledgement);
    if (const auto state = answers.take())
        return {answerOf(*state), std::nullopt};
    if (waited == LINK_LOST || waited == LINK_LOGGED_OUT)
        return {std::nullopt, waited};
    if (waited == LINK_OTHER_USER)
        return {std::nullopt, LINK_OTHER_USER, true};
    return {};
}

TLinkMessage linkMessageOf(const std::vector<std::uint8_t>& payload)
{
    TLinkMessage message{};
    std::copy_n(payload.begin(), std::min(payload.size(), message.size()), message.begin());
    return message;
}

// The frame the system sends in answer to an upload message; false when none came. Another PC's
// notice is recorded and ends the wait: nothing more goes to the system.
bool receiveAnswerFrame(std::vector<std::uint8_t>& reply, bool& noticed)
{
    reply.clear();
    if (!WaitEnqSendAck() || !ReceiveSerialFrame(reply, MSG_SIZE) || reply.size() < std::size_t(MSG_HEADER_SIZE))
        return false;
    if (reply[1] != MSG_SESSION || reply[7] != CODE_OTHER_USER)
        return true;
    TakeSerialSessionFrame(reply);
    noticed = true;
    return false;
}

// The serial frame read in answer to an upload message, inside its wait (`inWait`) or outside
// any: the system acknowledges with the whole id and the sub-index of the message (the part
// counter). A frame of another table goes to the session with its whole id; one of this table
// that does not carry the awaited message's sub-index answers another of its messages.
Heard answerInFrame(const std::vector<std::uint8_t>& reply, const TLinkMessage& message, bool inWait)
{
    const auto frame = ParseLinkMessage(reply.data(), reply.size());
    const auto sent = ParseLinkMessage(message.data(), message.size());
    if (!frame || !sent)
        return {};
    if (frame->msgId == MSG_SESSION) {
        // The system's logout notice in place of the acknowledgement ends the session.
        if (frame->subIndex == SUB_LOGOUT && HandleLoginReply(linkMessageOf(reply)) == LINK_LOGGED_OUT)
            return {std::nullopt, LINK_LOGGED_OUT};
        // Another user's notice in place of the acknowledgement: the system is held from another PC.
        if (frame->code == CODE_OTHER_USER)
            return {std::nullopt, std::nullopt, true};
    }
    if (frame->msgId != sent->msgId) {
        TakeFrameOutsideExchange(linkMessageOf(reply));
        return {.elsewhere = true};
    }
    return {.answer = answerOf(ResultStateOf(frame->code, true).value_or(LINK_FAILED)),
            .stray = !inWait || frame->subIndex != sent->subIndex};
}

// A frame the system sent, read on a serial line: none when it did not come whole. Inside a
// wait, a frame of another table (handed to the session) leaves the wait going on.
Heard readSerialAnswer(const TLinkMessage& message, bool inWait)
{
    bool noticed = false;
    bool stray = false;
    for (;;) {
        std::vector<std::uint8_t> reply;
        if (!receiveAnswerFrame(reply, noticed)) {
            if (noticed)
                return {std::nullopt, LINK_OTHER_USER, true, stray};
            return {std::nullopt, std::nullopt, false, stray};
        }
        Heard heard = answerInFrame(reply, message, inWait);
        heard.noticed = heard.noticed || noticed;
        // Inside the wait, an answer to another message is noted and the awaited one still awaited.
        const bool strayInWait = inWait && heard.stray && heard.answer && !heard.end;
        if (inWait && (heard.elsewhere || strayInWait)) {
            stray = stray || strayInWait;
            continue;
        }
        heard.stray = heard.stray || stray;
        return heard;
    }
}

// The system's logout notice ended the session between two messages, or came behind an
// acknowledgement of an exchange still under way (a save): the link is closed.
bool closedByLogout()
{
    if (SessionExchange::logoutPending())
        return true;
    LinkController& link = *LinkController::current();
    const bool open = gtComm.LinkKind == kLinkLan ? LanSocketOpen() : link.sioSocket.isOpen();
    return !open && !gbOnLine;
}

// Sends the message once and awaits its answer.
Heard sendAndAwait(const TLinkMessage& message, LanUploadAnswers& lanAnswers)
{
    if (closedByLogout())
        return {std::nullopt, LINK_LOGGED_OUT};
    if (gtComm.LinkKind == kLinkLan)
        return awaitOverLan(message, lanAnswers);
    // The system's logout may come as the message is announced: the upload ends with it. A
    // message whose frame met silence may have been taken: its wait is over without an answer.
    if (!SendSerialFrame({message.begin(), message.end()}, FrameUnconfirmed::GiveUp)) {
        if (SessionExchange::logoutPending())
            return {std::nullopt, LINK_LOGGED_OUT};
        return SerialFrameUnconfirmed() ? Heard{} : Heard{std::nullopt, LINK_FAILED};
    }
    return readSerialAnswer(message, true);
}

// What the line brings within `ms` from `since`, outside any wait (the pause after an
// acknowledgement); `heard` is false when it stayed quiet. A frame the system announces on a serial line
// is read as it comes. The mandated pause ends on time: a wait of the event loop alone would end
// up to a millisecond or two late, which hundreds of messages add up.
struct Listened {
    bool heard = false;
    Heard what;
};

Listened listen(int ms, const QElapsedTimer& since, const TLinkMessage& message, LanUploadAnswers& lanAnswers)
{
    LinkController& link = *LinkController::current();
    if (gtComm.LinkKind == kLinkLan) {
        const int before = lanAnswers.arrivals();
        const bool noticeBefore = OtherUserNoticePending();
        pauseUnless(
            [&] {
                return lanAnswers.arrivals() != before || !LanSocketOpen() || closedByLogout()
                       || (!noticeBefore && OtherUserNoticePending());
            },
            ms, since);
        // What reached the socket before the time was up came in it.
        if (lanAnswers.arrivals() == before && LanSocketOpen())
            link.cltSocket.waitForReadyRead(0);
        if (const auto state = lanAnswers.take())
            return {true, {answerOf(*state), std::nullopt}};
        // The system's logout closes the link: it is told as the logout.
        if (closedByLogout())
            return {true, {std::nullopt, LINK_LOGGED_OUT}};
        if (!LanSocketOpen())
            return {true, {std::nullopt, LINK_LOST}};
        return {};
    }
    QSerialPort& port = link.sioSocket;
    pauseUnless([&port] { return !port.isOpen() || port.bytesAvailable() > 0; }, ms, since);
    if (port.isOpen() && port.bytesAvailable() == 0)
        port.waitForReadyRead(0);
    if (!port.isOpen())
        return {true, {std::nullopt, closedByLogout() ? LINK_LOGGED_OUT : LINK_FAILED}};
    if (port.bytesAvailable() == 0)
        return {};
    return {true, readSerialAnswer(message, false)};
}

// The serial line was silent longer than a step since `silencesBefore`: a system that waited
// that long has dropped the messages of the table it had.
bool lineWasSilent(int silencesBefore)
{
    return gtComm.LinkKind != kLinkLan && SerialStepTimeouts() != silencesBefore;
}

// A bulk upload names in its own box every table that did not go through, and why; the
// session's end (the system's logout, another PC's notice) is told by whoever ends the session,
// in one box with the table it left not known.
void reportFailure(std::int16_t msgId, std::uint8_t outcome)
{
    LinkController::current()->shell.hideProgress();
    if (RunTellsTheSession::active() || outcome == LINK_LOGGED_OUT || outcome == LINK_OTHER_USER)
        return;
    if (outcome == LINK_LOST) {
        ReportLinkLost();
        return;
    }
    // An end of the session that left the outcome unknown names the table in its own box.
    if (outcome == LINK_NOT_KNOWN && TellNotKnownAtSessionEnd(msgId))
        return;
    // The line was lost once the table's last message had gone, or while it was read back:
    // whether the system holds the table is not known; the lost link's one box names it, and the
    // sheet is not named as unsent.
    if ((outcome == LINK_FAILED || outcome == LINK_NOT_KNOWN) && TellNotKnownAtLinkLoss(msgId))
        return;
    // What a read-back found, or could not find, is told of the table by name.
    if (outcome == LINK_NOT_HELD || outcome == LINK_NOT_KNOWN) {
        const EndBox box = EndBoxOf(outcome, ExchangeKind::Upload);
        dialogs::msgBox(box.text + QStringLiteral("\n    ") + TableTitleOf(msgId), dialogs::OKOnly | box.style, box.title);
        return;
    }
    TellEnd(outcome, ExchangeKind::Upload);
}

void failUpload(std::int16_t msgId, std::uint8_t outcome)
{
    if (outcome == LINK_OTHER_USER)
        TakeOtherUserNotice();
    reportFailure(msgId, outcome);
}

// Frames the system announced on a serial line as the message was announced: answers that came
// outside any wait, to an earlier message, or frames of another table (the session's). True when
// another PC's notice was among them.
bool feedUnasked(UploadMachine& machine, UnaskedFrameTaker& unasked, const TLinkMessage& message)
{
    bool noticed = false;
    for (const std::vector<std::uint8_t>& frame : unasked.take()) {
        const Heard heard = answerInFrame(frame, message, false);
        noticed = noticed || heard.noticed;
        if (heard.end)
            machine.ended(*heard.end);
        else if (heard.answer)
            machine.strayAnswer();
    }
    return noticed;
}

void feed(UploadMachine& machine, const Heard& heard, bool inWait)
{
    if (heard.stray)
        machine.strayAnswer();
    if (heard.end && inWait)
        machine.endedInWait(*heard.end);
    else if (heard.end)
        machine.ended(*heard.end);
    else if (heard.answer && inWait)
        machine.answered(*heard.answer);
    else if (heard.answer)
        machine.strayAnswer();
    else if (inWait)
        machine.timedOut();
}

// One pass of the table, as the machine decides: how it ended, and whether every answer paired
// with its message.
struct Pass {
    std::uint8_t outcome;
    bool unpaired;
    bool noticed;   // another PC's notice came: nothing more went
};

Pass sendTable(std::int16_t msgId, std::uint8_t kind, const std::vector<UploadPart>& parts, int estimate)
{
    ResetTransferState();
    gnExpectedMsg = msgId;
    LinkProgressBar& bar = uploadBar();
    LanUploadAnswers lanAnswers(msgId);
    UnaskedFrameTaker unasked;
    UploadMachine machine(int(parts.size()), LINK_TRIES);
    // A notice that came before the table began (while a save's question was up; on a serial
    // line read as its first message is announced) is the caller's; one read in the upload ends it.
    bool noticeBefore = OtherUserNoticePending();
    const auto noticeSince = [&noticeBefore] { return !noticeBefore && OtherUserNoticePending(); };
    bool begun = false;
    bool noticed = false;
    // A message and its tries are one exchange of the session, until it is acknowledged or the
    // upload ends (its failure told).
    std::optional<SessionExchange> exchange;
    // The pause after a message counts from its answer: what the program does after it (ending
    // the exchange, building the next message) is part of the pause.
    QElapsedTimer answered;
    while (machine.phase() != UploadMachine::Phase::Done) {
        // Another PC holds the system: nothing more goes to it.
        noticed = noticed || noticeSince();
        if (noticed) {
            machine.ended(LINK_OTHER_USER);
            break;
        }
        const int i = machine.message();
        const TLinkMessage message = buildMessage(msgId, kind, i + 1, parts[std::size_t(i)]);
        if (machine.phase() == UploadMachine::Phase::Sending) {
            bar.setValue(parts[std::size_t(i)].last ? bar.maximum() : double(i) * 100.0 / estimate);
            if (!exchange)
                exchange.emplace();
            const int silences = SerialStepTimeouts();
            const Heard heard = sendAndAwait(message, lanAnswers);
            answered.start();
            noticed = feedUnasked(machine, unasked, message) || heard.noticed || noticed;
            // Read as the first message was announced, not in its wait: it came before the table.
            noticeBefore = noticeBefore || (!begun && !noticed && OtherUserNoticePending());
            begun = true;
            feed(machine, heard, true);
            if (machine.phase() == UploadMachine::Phase::Pausing) {
                exchange->ended(LINK_OK);
                exchange.reset();
                if (lineWasSilent(silences))
                    machine.lineWasSilent();
            }
        } else {
            const Listened listened = listen(UPLOAD_PAUSE, answered, message, lanAnswers);
            noticed = noticed || listened.what.noticed;
            if (listened.heard)
                feed(machine, listened.what, false);
            else
                machine.pauseOver();
        }
    }
    if (exchange)
        exchange->ended(machine.outcome());
    return {machine.outcome(), machine.unpaired(), noticed || noticeSince()};
}

// Whether a read-back can tell what the pass left: the table went to its end, or a refusal
// ended it that may have been another message's.
bool readBackTells(std::uint8_t outcome)
{
    switch (outcome) {
    case LINK_OK:
    case LINK_NOT_ACCEPTED:
    case LINK_RETRY:
    case LINK_NO_SUCH_MMC: return true;
    default: return false;
    }
}

std::uint8_t outcomeOf(const ReadBackResult& read)
{
    switch (read.found) {
    case ReadBack::Same: return LINK_OK;
    case ReadBack::Different: return LINK_NOT_HELD;
    case ReadBack::NotRead: break;
    }
    // Not read, whatever ended the read (also a lost link): the typed rows are kept.
    return LINK_NOT_KNOWN;
}

// What the system holds of a table whose answers did not pair: read back; when it differs and
// the table may go again, it goes once from its first message and is read back again. Another
// PC's notice read in the read-back leaves it different and not known: nothing more goes to the
// system.
std::uint8_t checkedByReadBack(std::int16_t msgId, std::uint8_t kind, const std::vector<UploadPart>& parts, int estimate,
                               bool mayGoAgain)
{
    ReadBackResult read = ReadTableBack(msgId);
    if (read.found == ReadBack::Different && OtherUserNoticePending())
        return LINK_NOT_KNOWN;
    if (read.found == ReadBack::Different && mayGoAgain) {
        const Pass again = sendTable(msgId, kind, parts, estimate);
        if (again.noticed)
            return LINK_NOT_KNOWN;
        read = ReadTableBack(msgId);
    }
    return outcomeOf(read);
}

// The pass's outcome where the answers paired; else what the system holds, when it can be
// learnt: a table that went to its last acknowledgement before another PC's notice is not
// read back (nothing more goes to the system), and is not known.
std::uint8_t outcomeOfUpload(const Pass& pass, std::int16_t msgId, std::uint8_t kind,
                             const std::vector<UploadPart>& parts, int estimate)
{
    if (!pass.unpaired || !readBackTells(pass.outcome))
        return pass.outcome;
    if (pass.noticed)
        return pass.outcome == LINK_OK ? std::uint8_t(LINK_NOT_KNOWN) : pass.outcome;
    return checkedByReadBack(msgId, kind, parts, estimate, true);
}

} // namespace

std::vector<UploadPart> PlanUploadMessages(int length, int recordSize)
{
    std::vector<UploadPart> parts;
    if (length <= 0 || recordSize <= 0)
        return parts;
    if (length <= MSG_DATA_SIZE) {
        parts.push_back({0, length, SUB_NONE, true});
    } else if (recordSize <= MSG_DATA_SIZE) {
        const int perMessage = MSG_DATA_SIZE / recordSize * recordSize;
        int offset = 0;
        for (; length - offset > MSG_DATA_SIZE; offset += perMessage)
            parts.push_back({offset, perMessage, SUB_NONE, false});
        parts.push_back({offset, length - offset, SUB_NONE, true});
    } else {
        for (int record = 0; record < length; record += recordSize) {
            const int size = std::min(recordSize, length - record);
            const int count = (size + MSG_DATA_SIZE - 1) / MSG_DATA_SIZE;
            for (int part = 0; part < count; ++part) {
                const int offset = part * MSG_DATA_SIZE;
                parts.push_back({record + offset, std::min(MSG_DATA_SIZE, size - offset),
                                 std::uint8_t(count - 1 - part), false});
            }
        }
        parts.back().last = true;
    }
    return parts;
}

namespace {

// The upload buffer's messages: `send` decides the outcome from them; it is told and noted.
std::uint8_t uploadBy(std::int16_t msgId, std::uint8_t recordSize,
                      const std::function<std::uint8_t(const std::vector<UploadPart>&, int estimate)>& send)
{
    const std::int32_t length = std::min<std::int32_t>(gnUploadLength, std::int32_t(gaUploadData.size()));
    const std::vector<UploadPart> parts = PlanUploadMessages(length, recordSize);
    if (parts.empty())
        return LINK_OK;
    // What the system answers of the table from now on is of this upload, told by its outcome.
    ForgetUploadTaken(msgId);
    // An end of the session that comes meanwhile is acted on once the outcome is told or handed
    // to the end's box.
    const SessionRoutine upload;
    const std::uint8_t outcome = send(parts, std::max(1, estimatedMessages(length, recordSize)));
    if (outcome != LINK_OK)
        failUpload(msgId, outcome);
    else
        NoteUploadTaken(msgId);
    return outcome;
}

} // namespace

std::uint8_t SendUploadMessages(std::int16_t msgId, std::uint8_t kind, std::uint8_t recordSize)
{
    return uploadBy(msgId, recordSize, [&](const std::vector<UploadPart>& parts, int estimate) {
        return outcomeOfUpload(sendTable(msgId, kind, parts, estimate), msgId, kind, parts, estimate);
    });
}

std::uint8_t CheckUploadByReadBack(std::int16_t msgId, std::uint8_t kind, std::uint8_t recordSize, bool mayGoAgain)
{
    return uploadBy(msgId, recordSize, [&](const std::vector<UploadPart>& parts, int estimate) {
        return checkedByReadBack(msgId, kind, parts, estimate, mayGoAgain);
    });
}
