#include "transfer/upload_sender.h"

#include "core/dialogs.h"
#include "core/wait.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "link/request_end.h"
#include "link/link_reader.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "transfer/transfer_globals.h"
#include "transfer/read_back.h"
#include "transfer/upload_machine.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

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

// The answers of the table under way, as they are read: in a message's wait, in a pause, or
// (on a serial line) as a message was announced. Every frame read while it lives goes through the
// link's one reader: an answer of this table comes here, the rest goes to the session, and an end
// of the session (another PC's notice, the system's logout) ends it.
class TableAnswers {
public:
    explicit TableAnswers(std::int16_t msgId)
        : reader_(Awaited::upload(msgId), [this](LinkReader&, const FrameRead& frame) { answers_.push_back(frame); })
    {
    }
    bool any() const { return !answers_.empty(); }
    // The session's end read meanwhile: LINK_OTHER_USER or LINK_LOGGED_OUT.
    std::optional<std::uint8_t> sessionEnd() const { return reader_.outcome(); }
    std::deque<FrameRead> take() { return std::exchange(answers_, {}); }
    // Whether an answer that echoes `sentSub` (a serial line's pairing) has come.
    bool hasAnswerFor(std::uint8_t sentSub) const
    {
        return std::ranges::any_of(answers_, [sentSub](const FrameRead& frame) { return frame.subIndex == sentSub; });
    }

private:
    std::deque<FrameRead> answers_;
    LinkReader reader_;
};

// What the line brought for the message under way, or in a pause.
struct Heard {
    std::optional<UploadMachine::Answer> answer;   // the message's own answer, read in its wait
    int unpaired = 0;                              // answers of this table that pair with no message
    std::optional<std::uint8_t> end;               // the link or the session ended
    bool went = true;                              // the message went (its wait was a wait for it)
};

UploadMachine::Answer answerOf(std::uint8_t result)
{
    switch (result) {
    case CODE_ACK: return UploadMachine::Answer::Ack;
    case CODE_RETRY: return UploadMachine::Answer::Retry;
    case CODE_NO_SUCH_MMC: return UploadMachine::Answer::NoSuchMmc;
    default: return UploadMachine::Answer::NotAccepted;
    }
}

bool lanLink()
{
    return gtComm.LinkKind == kLinkLan;
}

// The answers read in a message's wait: the first (on a serial line the first that echoes the
// message's sub-index) is the message's; any other pairs with no message.
Heard heardInWait(TableAnswers& answers, std::uint8_t sentSub)
{
    Heard heard;
    for (const FrameRead& frame : answers.take()) {
        const bool own = !heard.answer && (lanLink() || frame.subIndex == sentSub);
        if (own)
            heard.answer = answerOf(frame.result);
        else
            ++heard.unpaired;
    }
    heard.end = answers.sessionEnd();
    return heard;
}

// The serial wait of a message: frames are read until its own answer, the session's end or a
// silence (or a frame that did not come whole).
void readSerialWait(TableAnswers& answers, std::uint8_t sentSub)
{
    while (!answers.hasAnswerFor(sentSub) && !answers.sessionEnd()) {
        if (!TakeAnnouncedFrame().went)
            return;
    }
}

// Sends the message once and awaits its answer. Answers read before it went, also those read
// while it was announced on a serial line (both sides at once), pair with no message.
Heard sendAndAwait(const TLinkMessage& message, TableAnswers& answers)
{
    const std::uint8_t sentSub = message[2];
    int before = int(answers.take().size());
    Heard heard;
    if (lanLink()) {
        if (!LinkUp())
            return {std::nullopt, before, LINK_LOST, false};
        QTcpSocket& socket = LinkController::current()->cltSocket;
        socket.write(reinterpret_cast<const char*>(message.data()), MSG_SIZE);
        socket.flush();
        WaitLanAnswer([&answers] { return answers.any() || answers.sessionEnd(); });
        heard = heardInWait(answers, sentSub);
    } else {
        const bool sent = SendSerialFrame({message.begin(), message.end()}, FrameUnconfirmed::GiveUp);
        // The system's frame announced in place of the frame's ACK may answer an earlier message.
        if (SerialFrameUnconfirmedBy() == FrameAnswer::Announced)
            TakeAnnouncedFrame({.enqRead = true});
        before += int(answers.take().size());
        if (sent)
            readSerialWait(answers, sentSub);
        heard = heardInWait(answers, sentSub);
        // Not sent: the session's end read as it was announced, or a line that took nothing. A
        // message met by silence or the system's frame may have been taken: its wait is over.
        heard.went = sent || SerialFrameUnconfirmedBy();
        if (!sent && !heard.end && !heard.went)
            heard.end = LinkUp() ? LINK_FAILED : LINK_LOST;
    }
    // A wait that met no answer because the line went is the lost line's end, not a silence.
    if (!heard.answer && !heard.end && !LinkUp())
        heard.end = LINK_LOST;
    heard.unpaired += before;
    return heard;
}

// What the line brings in the pause after an acknowledgement, `ms` from `since`: answers of this
// table pair with no message. The pause is the protocol's whole pause whatever is read in it (an
// answer of this table or a late one of another); only the session's end or a lost line ends it
// early. It ends on time: a wait of the event loop alone would end up to a millisecond or two
// late, which hundreds of messages add up.
Heard listen(int ms, const QElapsedTimer& since, TableAnswers& answers)
{
    QSerialPort& port = LinkController::current()->sioSocket;
    const auto ended = [&answers] { return answers.sessionEnd() || !LinkUp(); };
    const auto announced = [&port] { return !lanLink() && port.isOpen() && port.bytesAvailable() > 0; };
    for (bool timeUp = false; !timeUp && !ended();) {
        timeUp = !pauseUnless([&] { return ended() || announced(); }, ms, since);
        // What reached the line before the time was up came in it.
        if (timeUp && lanLink())
            LinkController::current()->cltSocket.waitForReadyRead(0);
        else if (timeUp && port.isOpen() && !announced())
            port.waitForReadyRead(0);
        if (announced() && !ended())
            TakeAnnouncedFrame();
    }
    Heard heard{std::nullopt, int(answers.take().size()), answers.sessionEnd()};
    if (!heard.end && !LinkUp())
        heard.end = LINK_LOST;
    return heard;
}

// The serial line was silent longer than a step since `silencesBefore`: a system that waited
// that long has dropped the messages of the table it had.
bool lineWasSilent(int silencesBefore)
{
    return !lanLink() && SerialStepTimeouts() != silencesBefore;
}

void feed(UploadMachine& machine, const Heard& heard, bool inWait)
{
    for (int i = 0; i < heard.unpaired; ++i)
        machine.strayAnswer();
    if (heard.answer && inWait)
        machine.answered(*heard.answer);
    if (heard.end && inWait && !heard.answer)
        machine.endedInWait(*heard.end);
    else if (heard.end)
        machine.ended(*heard.end);
    else if (inWait && !heard.answer)
        machine.timedOut();
}

// One pass of the table, as the machine decides: how it ended, and whether every answer paired
// with its message.
struct Pass {
    std::uint8_t outcome;
    bool unpaired;
};

Pass sendTable(std::int16_t msgId, std::uint8_t kind, const std::vector<UploadPart>& parts, int estimate)
{
    ResetTransferState();
    LinkProgressBar& bar = uploadBar();
    TableAnswers answers(msgId);
    UploadMachine machine(int(parts.size()), LINK_TRIES);
    // A message and its tries are one exchange of the session, until it is acknowledged or the
    // upload ends (its failure told).
    std::optional<SessionExchange> exchange;
    // The pause after a message counts from its answer: what the program does after it (ending
    // the exchange, building the next message) is part of the pause.
    QElapsedTimer answered;
    while (machine.phase() != UploadMachine::Phase::Done) {
        const int i = machine.message();
        if (machine.phase() == UploadMachine::Phase::Sending) {
            // Another PC holds the system, or the system logged out: nothing more goes to it.
            if (const std::uint8_t barred = SendingBarredBy(); barred != LINK_OK) {
                machine.ended(barred);
                break;
            }
            const TLinkMessage message = buildMessage(msgId, kind, i + 1, parts[std::size_t(i)]);
            bar.setValue(parts[std::size_t(i)].last ? bar.maximum() : double(i) * 100.0 / estimate);
            if (!exchange)
                exchange.emplace();
            const int silences = SerialStepTimeouts();
            const Heard heard = sendAndAwait(message, answers);
            answered.start();
            feed(machine, heard, heard.went);
            if (machine.phase() == UploadMachine::Phase::Pausing) {
                exchange->ended(LINK_OK);
                exchange.reset();
                if (lineWasSilent(silences))
                    machine.lineWasSilent();
            }
        } else {
            feed(machine, listen(UPLOAD_PAUSE, answered, answers), false);
            machine.pauseOver();
        }
    }
    if (exchange)
        exchange->ended(machine.outcome());
    return {machine.outcome(), machine.unpaired()};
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
    if (read.found == ReadBack::Different && mayGoAgain) {
        const Pass again = sendTable(msgId, kind, parts, estimate);
        // The second pass ended before the system could be asked again: it may hold either pass.
        if (again.outcome != LINK_OK && !readBackTells(again.outcome))
            return again.outcome == LINK_NOT_KNOWN || SendingBarredBy() != LINK_OK ? std::uint8_t(LINK_NOT_KNOWN)
                                                                                   : again.outcome;
        read = ReadTableBack(msgId);
    }
    return outcomeOf(read);
}

// The pass's outcome where the answers paired; else what the system holds, when it can be
// learnt: where the session has ended since (another PC's notice, the system's logout) nothing
// more goes to the system, and a table that went to its last acknowledgement is not known.
std::uint8_t outcomeOfUpload(const Pass& pass, std::int16_t msgId, std::uint8_t kind,
                             const std::vector<UploadPart>& parts, int estimate)
{
    if (!pass.unpaired || !readBackTells(pass.outcome))
        return pass.outcome;
    if (SendingBarredBy() != LINK_OK)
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
    if (outcome == LINK_OK) {
        NoteUploadTaken(msgId);
        return outcome;
    }
    LinkController::current()->shell.hideProgress();
    ExchangeEnded(outcome, [&] { TellUploadEnd(msgId, outcome); });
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

// A bulk upload names in its own box every table that did not go through, and why; the
// session's end (the system's logout, another PC's notice) is told by whoever ends the session,
// in one box with the table it left not known.
void TellUploadEnd(std::int16_t msgId, std::uint8_t outcome, const std::vector<TableLine>& notSentAfter)
{
    LinkController::current()->shell.hideProgress();
    if (TellerNow() == Teller::Run || outcome == LINK_LOGGED_OUT || outcome == LINK_OTHER_USER)
        return;
    if (outcome == LINK_LOST) {
        ReportLinkLost();
        return;
    }
    // An end of the session that left the outcome unknown (also a line lost once the table's last
    // message had gone, or while it was read back: ExchangeEnded recorded it) names the table in
    // its one box, and the sheet is not named as unsent.
    if (outcome == LINK_NOT_KNOWN && TellTablesAtSessionEnd({{msgId, Lead::NotKnown}}))
        return;
    // What a read-back found, or could not find, and a table the system did not answer, are told of
    // the table by name, as is every table of a save of several.
    EndBox box = EndBoxOf(outcome, ExchangeKind::Upload);
    if (outcome == LINK_NOT_HELD || outcome == LINK_NOT_KNOWN || outcome == LINK_FAILED || !notSentAfter.empty())
        box.text += QStringLiteral("\n    ") + TableTitleOf(msgId);
    if (!notSentAfter.empty())
        box.text += QStringLiteral("\n\n") + TablesText(notSentAfter);
    dialogs::msgBox(box.text, dialogs::OKOnly | box.style, box.title);
}
