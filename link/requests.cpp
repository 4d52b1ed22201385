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

using namespace linkimpl;

namespace {

constexpr int kKeyLength = 6;
// gnExpectedMsg once a reply has been decoded: no id parses to it, so a stray frame
// behind the last one can never reach the decoder a second time.
constexpr std::int16_t kReplyComplete = -1;

// The LAN wait under way, which tells what a notice of message 254 means for it.
LanWait gWaitingFor = LanWait::None;

// Whether the request's last attempt met silence: the system announced no reply at all.
bool gbRequestUnanswered = false;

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

void finishReply(std::int16_t msgId)
{
    Link().answered.start();
    setBarToMaximum(replyBar());
    gnExpectedMsg = kReplyComplete;
    gnLinkState = Link().shell.storeReceivedMessageData(msgId, gnReceivedLength) ? LINK_OK : LINK_NOT_STORED;
}

// The link state a result code stands for; none for a data frame.
// Serial links also use 0x00-0x03 for the codes 0xE0-0xE3.
std::optional<std::uint8_t> resultState(std::uint8_t code, bool serial)
{
    const std::uint8_t normalised = serial && code <= 0x03 ? std::uint8_t(code + CODE_NO_SUCH_MMC) : code;
    switch (normalised) {
    case CODE_NO_SUCH_MMC: return LINK_NO_SUCH_MMC;
    case CODE_ACK: return LINK_OK;
    case CODE_NOT_ACCEPTED: return LINK_NOT_ACCEPTED;
    case CODE_RETRY: return LINK_RETRY;
    default: return std::nullopt;
    }
}

bool awaitingAnswer()
{
    return gWaitingFor != LanWait::None && !gbWaitOver;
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
// of the session, recorded apart from the exchange: beside an upload's acknowledgement (which
// may still come, so the wait goes on and says so), inside a reply, between two exchanges (where
// it also ends the settling wait after a connect). False when it ended the batch.
bool takeOtherUserNotice(const TLinkMessage& message)
{
    if (awaitingAnswer() && gWaitingFor == LanWait::Reply && gnFrameCount == 0) {
        noteOtherUserAnswer(message);
        gnLinkState = LINK_OTHER_USER;
        closeReply();
        endWait();
        return false;
    }
    if (awaitingAnswer() && gWaitingFor == LanWait::Acknowledgement) {
        noteNoticeDuringAck(message);
        return true;
    }
    noteOtherUserNotice(message);
    if (gWaitingFor == LanWait::None)
        gbWaitOver = true;
    return true;
}

// A message 254 as the session reads it; false when it ended the batch. The system's logout
// ends the session; only an exchange still awaiting its answer ends with it (LINK_LOGGED_OUT):
// one already answered, or the one before a logout between exchanges, keeps its own outcome.
bool handleSessionMessage(const TLinkMessage& message, const ParsedMessage& frame)
{
    if (frame.code == CODE_OTHER_USER)
        return takeOtherUserNotice(message);
    const bool awaited = awaitingAnswer();
    const bool logout = frame.subIndex == SUB_LOGOUT && gbOnLine;
    const bool loginReply = frame.subIndex == SUB_LOGIN && awaited && gnExpectedMsg == MSG_SESSION;
    if (!logout && !loginReply)
        return true;   // nothing the session awaits: ignored like any frame not asked for
    const std::uint8_t outcome = gnLinkState;
    HandleLoginReply(message);
    if (!awaited && logout)
        gnLinkState = outcome;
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
        if (const auto state = resultState(frame->code, false)) {
            upload->add(*state);
            if (awaitingAnswer())
                endWait();
        }
        return true;
    }
    if (frame->sequence != gnFrameCount + 1 || frame->msgId != gnExpectedMsg)
        return true;
    if (const auto state = resultState(frame->code, false)) {
        gnLinkState = *state;
        endWait();
        return true;
    }
    appendReplyData(*frame);
    ++gnFrameCount;
    if (frame->code == CODE_LAST) {
        writeToSocket(acknowledgementFor(frame->msgId));
        endWait();   // the pause after the answer counts from here: storing it is part of it
        finishReply(frame->msgId);
    } else {
        if (gnFrameCount % ACK_INTERVAL == 0)
            writeToSocket(acknowledgementFor(frame->msgId));
        raiseBarByTenth(replyBar());
    }
    return true;
}

// The link tells at once a request it could not complete or store; a bulk run names the table
// and the cause in its own box.
void reportFailure()
{
    if (RunTellsTheSession::active())
        return;
    if (gnLinkState == LINK_LOST) {
        ReportLinkLost();
        return;
    }
    if (gnLinkState == LINK_FAILED || gnLinkState == LINK_NOT_STORED)
        TellEnd(gnLinkState, ExchangeKind::Request);
}

void requestOverLan(const TLinkMessage& request, bool isLogout)
{
    if (!LanSocketOpen()) {
        gnLinkState = LINK_LOST;
        return;
    }
    writeToSocket(request);
    if (isLogout) {
        yieldOnce();
        return;
    }
    WaitLanAnswer(LanWait::Reply);
}

void requestOverSerial(const TLinkMessage& request, std::int16_t msgId)
{
    for (int attempt = 0; attempt < LINK_TRIES; ++attempt) {
        if (!SendSerialFrame(toBytes(request))) {
            if (gnLinkState != LINK_LOGGED_OUT)
                gnLinkState = LINK_FAILED;
            return;
        }
        ReceiveReplyFrames(msgId);
        if (gnLinkState != LINK_RETRY)
            return;
    }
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
    Done,      // the reply has ended, gnLinkState says how
};

FrameVerdict takeSerialFrame(SerialReply& reply, const std::vector<std::uint8_t>& received)
{
    const auto frame = ParseLinkMessage(received.data(), received.size() - FRAME_OVERHEAD);
    if (!frame)
        return FrameVerdict::Refused;
    const bool inSequence = frame->sequence == reply.framesTaken + 1 || frame->sequence == 0;
    if (!inSequence || frame->msgId != reply.msgId) {
        // Another PC's notice before any frame of the reply is its answer; inside the reply it is
        // recorded and the reply goes on. The system's logout ends the exchange.
        if (frame->msgId == MSG_SESSION && frame->code == CODE_OTHER_USER && reply.framesTaken == 0) {
            noteOtherUserAnswer(toMessage(received));
            gnLinkState = LINK_OTHER_USER;
            return FrameVerdict::Done;
        }
        if (!TakeSerialSessionFrame(received))
            return FrameVerdict::Refused;
        return gnLinkState == LINK_LOGGED_OUT ? FrameVerdict::Done : FrameVerdict::More;
    }
    if (const auto state = resultState(frame->code, true)) {
        Link().answered.start();
        gnLinkState = *state;
        if (*state == LINK_OK && reply.msgId == MSG_SESSION)
            HandleLoginReply(toMessage(received));
        return FrameVerdict::Done;
    }
    appendReplyData(*frame);
    ++reply.framesTaken;
    if (frame->code == CODE_LAST) {
        SendSerialFrame(reply.ack);
        finishReply(reply.msgId);
        return FrameVerdict::Done;
    }
    if (frame->sequence % ACK_INTERVAL == 0)
        SendSerialFrame(reply.ack);
    raiseBarByTenth(replyBar());
    return FrameVerdict::More;
}
} // namespace

bool LanSocketOpen()
{
    return Link().cltSocket.state() == QAbstractSocket::ConnectedState;
}

void WaitLanAnswer(LanWait answer)
{
    LinkController& link = Link();
    restartTimer(link.tmrMsgWait);
    gbWaitOver = false;
    startAckWatch();
    gnLinkState = LINK_OK;
    gWaitingFor = answer;
    yieldUntil([&link] {
        if (gbWaitOver)
            return true;
        if (OtherUserNoticedDuringAck() && gbCancelRequested == -1) {
            link.tmrMsgWait.setEnabled(false);
            gnLinkState = LINK_FAILED;
            return true;
        }
        if (link.cltSocket.state() != QAbstractSocket::UnconnectedState)
            return false;
        link.tmrMsgWait.setEnabled(false);
        gnLinkState = LINK_LOST;
        return true;
    });
    // Once a request's wait is over (its failure about to be told), a late reply is dropped.
    if (answer == LanWait::Reply)
        closeReply();
    gWaitingFor = LanWait::None;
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

bool RequestUnanswered()
{
    return gbRequestUnanswered;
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

void sendRequest(std::int16_t msgId, std::uint8_t sub, const QString& text)
{
    // Only the keyed request carries data: the six characters of its key.
    const QByteArray key = msgId == MSG_KEYED_REQUEST ? ansi::encode(text.left(kKeyLength)).left(kKeyLength)
                                                      : QByteArray();
    TLinkMessage request;
    BuildRequestMessage(request, msgId, sub, 1, std::uint8_t(key.size()), CODE_LAST);
    const SessionExchange exchange;
    ResetTransferState();
    // The system ended the session (told, or told once the running routine is over): nothing
    // more goes to it.
    if ((SessionEndedBySystem() || SessionExchange::logoutPending()) && !(msgId == MSG_SESSION && sub == SUB_LOGIN)) {
        gnLinkState = LINK_LOGGED_OUT;
        return;
    }
    gnExpectedMsg = msgId;
    gbRequestUnanswered = false;
    std::copy(key.begin(), key.end(), request.begin() + MSG_HEADER_SIZE);
    setBar(replyBar(), 0);

    if (gtComm.LinkKind == kLinkLan) {
        const bool isLogout = msgId == MSG_SESSION && sub == SUB_LOGOUT;
        requestOverLan(request, isLogout);
        if (isLogout && gnLinkState == LINK_OK)
            return;
    } else {
        requestOverSerial(request, msgId);
    }
    if (gnLinkState != LINK_OK)
        reportFailure();
}

} // namespace

std::uint8_t RequestMessage(std::int16_t msgId, std::uint8_t sub, const QString& text)
{
    // The outcome once the exchange is over: a logout that came during it is acted on by then.
    sendRequest(msgId, sub, text);
    return gnLinkState;
}

void ReceiveReplyFrames(std::int16_t msgId)
{
    SerialReply reply{msgId, toBytes(acknowledgementFor(msgId))};
    gnReceivedLength = 0;
    int tries = 0;
    while (tries < LINK_TRIES) {
        if (!WaitEnqSendAck()) {
            gnLinkState = LINK_RETRY;
            gbRequestUnanswered = true;
            return;
        }
        std::vector<std::uint8_t> received;
        const FrameVerdict verdict = ReceiveSerialFrame(received, MSG_SIZE) ? takeSerialFrame(reply, received)
                                                                              : FrameVerdict::Refused;
        gbRequestUnanswered = false;
        if (verdict == FrameVerdict::Done)
            return;
        tries = verdict == FrameVerdict::Refused ? tries + 1 : 0;
    }
    gnLinkState = LINK_FAILED;
}

namespace linkimpl {

void onLanConnect()
{
    // Nothing of the last connection (a notice on the session port before a take-over) is of this one.
    ForgetSession();
    // Small messages each awaiting an answer: no waiting to batch them.
    Link().cltSocket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    Link().tmrMsgWait.setEnabled(false);
    gnLinkState = LINK_OK;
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
