// Requests and the collection of their replies, on the LAN and on serial links.

#include "core/ansi.h"
#include "core/dialogs.h"
#include "core/wait.h"
#include "link/link.h"
#include "link/link_internal.h"
#include "link/request_end.h"
#include "link/session_events.h"
#include "shellstate/shell_globals.h"

#include <optional>
#include <utility>

using namespace linkimpl;

namespace {

constexpr int kKeyLength = 6;
// gnExpectedMsg once a reply has been decoded: no id parses to it, so a stray frame
// behind the last one can never reach the decoder a second time.
constexpr std::int16_t kReplyComplete = -1;
// Scopes whose caller tells a failed request itself (RequestEndToldByCaller).
int gRequestEndsToldByCaller = 0;

// The LAN wait under way: what it awaits (which tells what a notice of message 254 means for
// it) and how it ended so far. The handlers that run inside it (a frame, the time-out, a lost
// socket) write here; the wait returns it to its caller. None between waits.
struct LanWaitUnderWay {
    LanWait awaiting;
    std::uint8_t outcome = LINK_OK;
};
LanWaitUnderWay* gWait = nullptr;

void settleWait(std::uint8_t state)
{
    if (gWait)
        gWait->outcome = state;
}

void writeToSocket(const TLinkMessage& message)
{
    QTcpSocket& socket = Link().cltSocket;
    socket.write(reinterpret_cast<const char*>(message.data()), MSG_SIZE);
    socket.flush();
}

TLinkMessage acknowledgementFor(std::int16_t msgId)
{
    TLinkMessage ack;
    BuildRequestMessage(ack, msgId, SUB_NONE, 1, 0, CODE_ACK);
    return ack;
}

void appendReplyData(const ParsedMessage& frame)
{
    if (frame.dataLength == 0)
        return;
    if (gnReceivedLength == 0)
        gaReceiveData.clear();
    gaReceiveData.insert(gaReceiveData.end(), frame.data, frame.data + frame.dataLength);
    gnReceivedLength += frame.dataLength;
}

std::uint8_t finishReply(std::int16_t msgId)
{
    Link().answered.start();
    setBarToMaximum(replyBar());
    gnExpectedMsg = kReplyComplete;
    return Link().shell.storeReceivedMessageData(msgId, gnReceivedLength) ? LINK_OK : LINK_NOT_STORED;
}

bool awaitingAnswer()
{
    return gWait && !gbWaitOver;
}

void endWait()
{
    Link().answered.start();
    Link().tmrMsgWait.setEnabled(false);
    gbWaitOver = true;
}

// The data frames are closed: what still comes of the reply is never taken.
void closeReply()
{
    gnExpectedMsg = kReplyComplete;
}

// Another user's notice in place of a reply not yet begun is its answer. Any other is an event
// of the session, recorded apart from the exchange: in an upload message's wait (which it ends:
// another PC holds the system, nothing more goes to it), inside a reply, between two exchanges
// (where it also ends the settling wait after a connect). False when it ended the batch.
bool takeOtherUserNotice(const TLinkMessage& message)
{
    if (awaitingAnswer() && gWait->awaiting == LanWait::Reply && gnFrameCount == 0) {
        noteOtherUserAnswer(message);
        settleWait(LINK_OTHER_USER);
        closeReply();
        endWait();
        return false;
    }
    TakeFrameOutsideExchange(message);
    if (awaitingAnswer() && gWait->awaiting == LanWait::Acknowledgement) {
        settleWait(LINK_OTHER_USER);
        endWait();
        return true;
    }
    if (!gWait)
        gbWaitOver = true;
    return true;
}

// A message 254 as the session reads it; false when it ended the batch. The system's logout
// ends the session; only an exchange still awaiting its answer ends with it (LINK_LOGGED_OUT):
// one already answered has returned its own outcome.
bool handleSessionMessage(const TLinkMessage& message, const ParsedMessage& frame)
{
    if (frame.code == CODE_OTHER_USER)
        return takeOtherUserNotice(message);
    const bool awaited = awaitingAnswer();
    if (frame.subIndex == SUB_LOGIN && awaited && gnExpectedMsg == MSG_SESSION) {
        settleWait(HandleLoginReply(message));
        endWait();
        return false;
    }
    // The session's: its logout ends the session, and the wait under way (also a login's read);
    // a logout while neither stands changes nothing.
    const bool logout = TakeFrameOutsideExchange(message) == SessionFrame::SystemLogout;
    if (!logout || !(awaited || gbOnLine))
        return true;
    if (awaited)
        settleWait(LINK_LOGGED_OUT);
    endWait();
    return false;
}

LanUploadAnswers* gUploadAnswers = nullptr;

// One message of a LAN batch; false when the rest of the batch is to be dropped.
bool handleLanMessage(const TLinkMessage& message)
{
    LinkController& link = Link();
    const auto frame = ParseLinkMessage(message.data(), MSG_SIZE);
    if (!frame)
        return true;
    if (frame->msgId == MSG_SESSION)
        return handleSessionMessage(message, *frame);
    if (LanUploadAnswers* upload = LanUploadAnswers::forMessage(frame->msgId)) {
        if (const auto state = ResultStateOf(frame->code, false)) {
            upload->add(*state);
            if (awaitingAnswer())
                endWait();
        }
        return true;
    }
    // A frame outside the wait of the reply it would belong to: the session's, never the reply's.
    if (!awaitingAnswer() || frame->sequence != gnFrameCount + 1 || frame->msgId != gnExpectedMsg) {
        TakeFrameOutsideExchange(message);
        return true;
    }
    if (const auto state = ResultStateOf(frame->code, false)) {
        settleWait(*state);
        endWait();
        return true;
    }
    appendReplyData(*frame);
    ++gnFrameCount;
    if (frame->code == CODE_LAST) {
        writeToSocket(acknowledgementFor(frame->msgId));
        endWait();   // the pause after the answer counts from here: storing it is part of it
        settleWait(finishReply(frame->msgId));
    } else {
        if (gnFrameCount % ACK_INTERVAL == 0)
            writeToSocket(acknowledgementFor(frame->msgId));
        raiseBarByTenth(replyBar());
    }
    return true;
}

// The link tells at once a request it could not complete or store; a bulk run names the table
// and the cause in its own box.
void reportFailure(std::uint8_t outcome)
{
    if (RunTellsTheSession::active() || RequestEndToldByCaller::active())
        return;
    if (outcome == LINK_LOST) {
        ReportLinkLost();
        return;
    }
    if (outcome == LINK_FAILED || outcome == LINK_NOT_STORED)
        TellEnd(outcome, ExchangeKind::Request);
}

std::uint8_t requestOverLan(const TLinkMessage& request, bool isLogout)
{
    if (!LanSocketOpen())
        return LINK_LOST;
    writeToSocket(request);
    if (isLogout) {
        yieldOnce();
        return LINK_OK;
    }
    return WaitLanAnswer(LanWait::Reply);
}

std::uint8_t receiveReplyFrames(std::int16_t msgId);

// The system asked for the request again, or met it with silence: it goes again.
std::uint8_t requestOverSerial(const TLinkMessage& request, std::int16_t msgId)
{
    std::uint8_t outcome = LINK_FAILED;
    for (int attempt = 0; attempt < LINK_TRIES; ++attempt) {
        // The system's logout may come as the request is announced: the exchange ends with it.
        if (!SendSerialFrame(toBytes(request)))
            return SessionExchange::logoutPending() ? LINK_LOGGED_OUT : LINK_FAILED;
        outcome = receiveReplyFrames(msgId);
        if (outcome != LINK_RETRY && outcome != LINK_UNANSWERED)
            return outcome;
    }
    return outcome;
}


// The serial reply being collected.
struct SerialReply {
    std::int16_t msgId;
    std::vector<std::uint8_t> ack;
    std::int32_t framesTaken = 0;
};

enum class FrameVerdict {
    Refused,   // not a frame of this reply: one more try
    More,      // a data frame; more follow
    Done,      // the reply has ended, its state says how
};

struct FrameTaken {
    FrameVerdict verdict;
    std::uint8_t state = LINK_OK;
};

std::optional<ParsedMessage> parseReceived(const std::vector<std::uint8_t>& received)
{
    return ParseLinkMessage(received.data(), received.size() - FRAME_OVERHEAD);
}

bool ofThisReply(const SerialReply& reply, const ParsedMessage& frame)
{
    const bool inSequence = frame.sequence == reply.framesTaken + 1 || frame.sequence == 0;
    return inSequence && frame.msgId == reply.msgId;
}

// A data frame of the reply the program acknowledges with its message: the last, and every
// ACK_INTERVAL-th.
bool acknowledgedFrame(const SerialReply& reply, const ParsedMessage& frame)
{
    return ofThisReply(reply, frame) && !ResultStateOf(frame.code, true)
        && (frame.code == CODE_LAST || frame.sequence % ACK_INTERVAL == 0);
}

FrameTaken takeSerialFrame(SerialReply& reply, const std::vector<std::uint8_t>& received)
{
    const auto frame = parseReceived(received);
    if (!frame)
        return {FrameVerdict::Refused};
    if (!ofThisReply(reply, *frame)) {
        // Another PC's notice before any frame of the reply is its answer; inside the reply it is
        // recorded and the reply goes on. The system's logout ends the exchange (also a login's read).
        if (frame->msgId == MSG_SESSION && frame->code == CODE_OTHER_USER && reply.framesTaken == 0) {
            noteOtherUserAnswer(toMessage(received));
            return {FrameVerdict::Done, LINK_OTHER_USER};
        }
        // Any other frame is the session's, with its whole id (a refusal of a table whose upload
        // went through is told); for the reply it is a foreign frame.
        const SessionFrame taken = TakeFrameOutsideExchange(toMessage(received));
        if (taken == SessionFrame::OtherPcNotice)
            return {FrameVerdict::More};
        if (taken == SessionFrame::SystemLogout)
            return {FrameVerdict::Done, LINK_LOGGED_OUT};
        return {FrameVerdict::Refused};
    }
    if (const auto state = ResultStateOf(frame->code, true)) {
        Link().answered.start();
        if (*state == LINK_OK && reply.msgId == MSG_SESSION)
            return {FrameVerdict::Done, HandleLoginReply(toMessage(received))};
        return {FrameVerdict::Done, *state};
    }
    const bool acknowledged = acknowledgedFrame(reply, *frame);
    appendReplyData(*frame);
    ++reply.framesTaken;
    if (acknowledged)
        SendSerialFrame(reply.ack);
    if (frame->code == CODE_LAST)
        return {FrameVerdict::Done, finishReply(reply.msgId)};
    raiseBarByTenth(replyBar());
    return {FrameVerdict::More};
}

std::uint8_t receiveReplyFrames(std::int16_t msgId)
{
    SerialReply reply{msgId, toBytes(acknowledgementFor(msgId))};
    gnReceivedLength = 0;
    const AnsweredAtOnce acknowledged = [&reply](const std::vector<std::uint8_t>& received) {
        const auto frame = parseReceived(received);
        return frame && acknowledgedFrame(reply, *frame);
    };
    int tries = 0;
    while (tries < LINK_TRIES) {
        if (!WaitEnqSendAck())
            return LINK_UNANSWERED;
        std::vector<std::uint8_t> received;
        const FrameTaken taken = ReceiveSerialFrame(received, MSG_SIZE, acknowledged)
                                     ? takeSerialFrame(reply, received)
                                     : FrameTaken{FrameVerdict::Refused};
        if (taken.verdict == FrameVerdict::Done)
            return taken.state;
        tries = taken.verdict == FrameVerdict::Refused ? tries + 1 : 0;
    }
    return LINK_FAILED;
}
} // namespace

bool LanSocketOpen()
{
    return Link().cltSocket.state() == QAbstractSocket::ConnectedState;
}

std::uint8_t WaitLanAnswer(LanWait answer)
{
    LinkController& link = Link();
    restartTimer(link.tmrMsgWait);
    gbWaitOver = false;
    LanWaitUnderWay wait{answer};
    LanWaitUnderWay* const outer = std::exchange(gWait, &wait);
    yieldUntil([&link, &wait] {
        if (gbWaitOver)
            return true;
        if (link.cltSocket.state() != QAbstractSocket::UnconnectedState)
            return false;
        link.tmrMsgWait.setEnabled(false);
        wait.outcome = LINK_LOST;
        return true;
    });
    gWait = outer;
    // Once a request's wait is over (its failure about to be told), a late reply is dropped.
    if (answer == LanWait::Reply)
        closeReply();
    return wait.outcome;
}

std::optional<std::uint8_t> ResultStateOf(std::uint8_t code, bool serial)
{
    switch (ResultCodeOf(code, serial).value_or(CODE_MORE)) {
    case CODE_NO_SUCH_MMC: return LINK_NO_SUCH_MMC;
    case CODE_ACK: return LINK_OK;
    case CODE_NOT_ACCEPTED: return LINK_NOT_ACCEPTED;
    case CODE_RETRY: return LINK_RETRY;
    default: return std::nullopt;
    }
}

LanUploadAnswers::LanUploadAnswers(std::int16_t msgId)
    : msgId_(msgId)
    , previous_(gUploadAnswers)
{
    gUploadAnswers = this;
}

LanUploadAnswers::~LanUploadAnswers()
{
    gUploadAnswers = previous_;
}

std::optional<std::uint8_t> LanUploadAnswers::take()
{
    if (states_.empty())
        return std::nullopt;
    const std::uint8_t state = states_.front();
    states_.pop_front();
    return state;
}

LanUploadAnswers* LanUploadAnswers::forMessage(std::int16_t msgId)
{
    return gUploadAnswers && gUploadAnswers->msgId_ == msgId ? gUploadAnswers : nullptr;
}

void LanUploadAnswers::add(std::uint8_t state)
{
    states_.push_back(state);
    ++arrivals_;
}

std::vector<TLinkMessage> GatherLanBytes(const std::uint8_t* bytes, std::size_t count)
{
    if (!gbBatchIncomplete)
        gaLanReceiveBuffer.clear();
    gaLanReceiveBuffer.insert(gaLanReceiveBuffer.end(), bytes, bytes + count);
    gnLanBufferedBytes = std::int32_t(gaLanReceiveBuffer.size());
    if (gaLanReceiveBuffer.size() % MSG_SIZE != 0) {
        gbBatchIncomplete = true;
        return {};
    }
    gbBatchIncomplete = false;
    std::vector<TLinkMessage> batch(gaLanReceiveBuffer.size() / MSG_SIZE);
    for (std::size_t i = 0; i < batch.size(); ++i)
        std::copy_n(gaLanReceiveBuffer.begin() + std::ptrdiff_t(i * MSG_SIZE), MSG_SIZE, batch[i].begin());
    return batch;
}

namespace {

std::uint8_t sendRequest(std::int16_t msgId, std::uint8_t sub, const QString& text)
{
    // Only the keyed request carries data: the six characters of its key.
    const QByteArray key = msgId == MSG_KEYED_REQUEST ? ansi::encode(text.left(kKeyLength)).left(kKeyLength)
                                                      : QByteArray();
    TLinkMessage request;
    BuildRequestMessage(request, msgId, sub, 1, std::uint8_t(key.size()), CODE_LAST);
    ResetTransferState();
    // The system or another PC ended the session (told, or told once the running routine is
    // over): nothing more goes to it.
    const bool login = msgId == MSG_SESSION && sub == SUB_LOGIN;
    if (SessionEndedBySystem() && !login)
        return LINK_LOGGED_OUT;
    if (const std::uint8_t awaiting = EndAwaitingRoutine(); awaiting != LINK_OK && !login)
        return awaiting;
    gnExpectedMsg = msgId;
    ForgetUploadTaken(msgId);
    std::copy(key.begin(), key.end(), request.begin() + MSG_HEADER_SIZE);
    setBar(replyBar(), 0);

    const bool isLogout = msgId == MSG_SESSION && sub == SUB_LOGOUT;
    const std::uint8_t outcome =
        gtComm.LinkKind == kLinkLan ? requestOverLan(request, isLogout) : requestOverSerial(request, msgId);
    if (outcome != LINK_OK)
        reportFailure(outcome);
    return outcome;
}

} // namespace

RequestEndToldByCaller::RequestEndToldByCaller()
{
    ++gRequestEndsToldByCaller;
}

RequestEndToldByCaller::~RequestEndToldByCaller()
{
    --gRequestEndsToldByCaller;
}

bool RequestEndToldByCaller::active()
{
    return gRequestEndsToldByCaller > 0;
}

std::uint8_t RequestMessage(std::int16_t msgId, std::uint8_t sub, const QString& text)
{
    // The outcome once the exchange is over: a logout that came during it is acted on by then.
    SessionExchange exchange;
    const std::uint8_t outcome = sendRequest(msgId, sub, text);
    exchange.ended(outcome);
    return outcome;
}

namespace linkimpl {

void onLanConnect()
{
    // Nothing of the last connection (a notice on the session port before a take-over) is of this one.
    ForgetSession();
    // Small messages each awaiting an answer: no waiting to batch them.
    Link().cltSocket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    Link().tmrMsgWait.setEnabled(false);
    gbWaitOver = true;
}

void onMessageWaitTimeout()
{
    Link().tmrMsgWait.setEnabled(false);
    settleWait(LINK_FAILED);
    gbWaitOver = true;
}

void onLanDataArrival()
{
    LinkController& link = Link();
    // Every arrival restarts the wait under way (none between exchanges) and ends the settling
    // wait after a connect.
    if (awaitingAnswer())
        restartTimer(link.tmrMsgWait);
    link.tmrLAN.setEnabled(false);
    const QByteArray bytes = link.cltSocket.readAll();
    const auto batch = GatherLanBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    for (const TLinkMessage& message : batch) {
        if (!handleLanMessage(message))
            break;
    }
}

} // namespace linkimpl
