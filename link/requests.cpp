// Requests and the collection of their replies, on the LAN and on serial links. Every frame read
// goes through DeliverFrame: the reply's own frames come back here, everything else is the
// session's.

#include "core/ansi.h"
#include "core/wait.h"
#include "link/link.h"
#include "link/link_internal.h"
#include "link/link_reader.h"
#include "link/request_end.h"
#include "link/session_events.h"
#include "shellstate/shell_globals.h"

#include <utility>

using namespace linkimpl;

namespace {

constexpr int kKeyLength = 6;

// The LAN wait under way: the handlers that run inside it (the time-out, an arrival) write here.
struct LanWaitUnderWay {
    bool timedOut = false;
};
LanWaitUnderWay* gLanWait = nullptr;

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

void appendReplyData(const FrameRead& frame)
{
    if (frame.dataLength == 0)
        return;
    if (gnReceivedLength == 0)
        gaReceiveData.clear();
    gaReceiveData.insert(gaReceiveData.end(), frame.data(), frame.data() + frame.dataLength);
    gnReceivedLength += frame.dataLength;
}

// Where a request's reply goes once whole: into the file, or left in gaReceiveData for the caller.
enum class ReplyGoes { IntoFile, ToCaller };

struct RequestOf {
    std::int16_t msgId;
    std::uint8_t sub;
    QString text;
    ReplyGoes reply = ReplyGoes::IntoFile;
    // Whether the link tells a failure it met (a lost link, silence, a reply the file did not
    // take), or the caller tells what the failure means to it.
    bool linkTells = true;
};

std::uint8_t finishReply(const RequestOf& request)
{
    Link().answered.start();
    setBarToMaximum(replyBar());
    if (request.reply == ReplyGoes::ToCaller)
        return LINK_OK;
    return Link().shell.storeReceivedMessageData(request.msgId, gnReceivedLength) ? LINK_OK : LINK_NOT_STORED;
}

// A data frame is acknowledged with the program's own message: the last, and every 24th.
bool acknowledgedFrame(const FrameRead& frame)
{
    return frame.kind == FrameKind::Data && (frame.last || frame.sequence % ACK_INTERVAL == 0);
}

// Takes one frame of the reply the reader serves: a refusal or the login's answer ends it, a
// data frame adds to it and the last completes it. `acknowledge` sends the program's
// acknowledgement of a data frame over the line under way; the reply is complete before the last
// one goes, so an end of the session read meanwhile never takes it back.
void takeReplyFrame(LinkReader& reader, const RequestOf& request, const FrameRead& frame,
                    const std::function<void()>& acknowledge)
{
    if (frame.kind == FrameKind::LoginAnswer) {
        Link().answered.start();
        reader.finish(HandleLoginReply(frame));
        return;
    }
    if (frame.kind == FrameKind::Result) {
        Link().answered.start();
        reader.finish(LinkStateOfResult(frame.result));
        return;
    }
    appendReplyData(frame);
    ++reader.serves().framesTaken;
    if (frame.last)
        reader.finish(finishReply(request));
    if (acknowledgedFrame(frame))
        acknowledge();
    if (!frame.last)
        raiseBarByTenth(replyBar());
}

Awaited awaitedFor(const RequestOf& request)
{
    return request.msgId == MSG_SESSION ? Awaited::login() : Awaited::reply(request.msgId);
}

// The LAN: the request goes, and the reply is taken as it comes, inside the wait.
std::uint8_t requestOverLan(const TLinkMessage& message, const RequestOf& request)
{
    if (!LinkUp())
        return LINK_LOST;
    const bool isLogout = request.msgId == MSG_SESSION && request.sub == SUB_LOGOUT;
    if (isLogout) {
        writeToSocket(message);
        yieldOnce();
        return LINK_OK;
    }
    const TLinkMessage ack = acknowledgementFor(request.msgId);
    LinkReader reader(awaitedFor(request), [&](LinkReader& own, const FrameRead& frame) {
        takeReplyFrame(own, request, frame, [&ack] { writeToSocket(ack); });
    });
    writeToSocket(message);
    const std::uint8_t waited = WaitLanAnswer([&reader] { return reader.over(); });
    return reader.outcome().value_or(waited);
}

// The reply on a serial line, frame by frame. A frame that is not the reply's (another table's
// late answer) counts as one of the tries; the session's end ends the reply.
std::uint8_t receiveReplyFrames(const RequestOf& request)
{
    const std::vector<std::uint8_t> ack = toBytes(acknowledgementFor(request.msgId));
    gnReceivedLength = 0;
    LinkReader reader(awaitedFor(request), [&](LinkReader& own, const FrameRead& frame) {
        takeReplyFrame(own, request, frame, [&ack] { SendSerialFrame(ack); });
    });
    // The ACK of a frame the program acknowledges with a message goes out with that message's ENQ.
    const AnsweredAtOnce answeredAtOnce = [&reader](const std::vector<std::uint8_t>& received) {
        const FrameRead frame = ReadFrame(toMessage(received), true);
        return IsAnswerTo(reader.serves(), frame) && acknowledgedFrame(frame);
    };
    int tries = 0;
    while (tries < LINK_TRIES) {
        const SerialFrameTaken taken = TakeAnnouncedFrame({.answeredAtOnce = answeredAtOnce});
        if (!taken.announced)
            return LINK_UNANSWERED;
        if (reader.over())
            return *reader.outcome();
        tries = taken.went == FrameWent::Answer ? 0 : tries + 1;
    }
    return LINK_FAILED;
}

// The system asked for the request again, or met it with silence: it goes again. A notice or a
// logout read as it was announced ends it before it goes.
std::uint8_t requestOverSerial(const TLinkMessage& message, const RequestOf& request)
{
    std::uint8_t outcome = LINK_FAILED;
    for (int attempt = 0; attempt < LINK_TRIES; ++attempt) {
        if (!SendSerialFrame(toBytes(message))) {
            const std::uint8_t barred = SendingBarredBy();
            return barred != LINK_OK ? barred : std::uint8_t(LINK_FAILED);
        }
        outcome = receiveReplyFrames(request);
        if (outcome != LINK_RETRY && outcome != LINK_UNANSWERED)
            return outcome;
    }
    return outcome;
}

// The link tells at once a request it could not complete or store, unless a save or a bulk run
// tells it in its one box.
void reportFailure(std::uint8_t outcome)
{
    ExchangeEnded(outcome, [outcome] {
        if (outcome == LINK_LOST)
            ReportLinkLost();
        else if (outcome == LINK_FAILED || outcome == LINK_NOT_STORED)
            TellEnd(outcome, ExchangeKind::Request);
    });
}

std::uint8_t sendRequest(const RequestOf& request)
{
    // Only the keyed request carries data: the six characters of its key.
    const QByteArray key = request.msgId == MSG_KEYED_REQUEST
                               ? ansi::encode(request.text.left(kKeyLength)).left(kKeyLength)
                               : QByteArray();
    TLinkMessage message;
    BuildRequestMessage(message, request.msgId, request.sub, 1, std::uint8_t(key.size()), CODE_LAST);
    ResetTransferState();
    // The system or another PC ended the session (told, or told once the running routine is
    // over): nothing more goes to it, nor over the link that session had.
    const std::uint8_t barred = SendingBarredBy();
    if (barred != LINK_OK)
        return barred;
    ForgetUploadTaken(request.msgId);
    std::copy(key.begin(), key.end(), message.begin() + MSG_HEADER_SIZE);
    setBar(replyBar(), 0);

    const std::uint8_t outcome = gtComm.LinkKind == kLinkLan ? requestOverLan(message, request)
                                                              : requestOverSerial(message, request);
    if (outcome != LINK_OK && request.linkTells)
        reportFailure(outcome);
    return outcome;
}

std::uint8_t request(const RequestOf& request)
{
    // The outcome once the exchange is over: a logout that came during it is acted on by then.
    SessionExchange exchange;
    const std::uint8_t outcome = sendRequest(request);
    exchange.ended(outcome);
    return outcome;
}

} // namespace

std::uint8_t WaitLanAnswer(const std::function<bool()>& answered)
{
    LinkController& link = Link();
    restartTimer(link.tmrMsgWait);
    LanWaitUnderWay wait;
    LanWaitUnderWay* const outer = std::exchange(gLanWait, &wait);
    std::uint8_t outcome = LINK_OK;
    yieldUntil([&] {
        if (answered())
            return true;
        if (wait.timedOut) {
            outcome = LINK_FAILED;
            return true;
        }
        if (link.cltSocket.state() != QAbstractSocket::UnconnectedState)
            return false;
        outcome = LINK_LOST;
        return true;
    });
    link.tmrMsgWait.setEnabled(false);
    gLanWait = outer;
    return outcome;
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

std::uint8_t RequestMessage(std::int16_t msgId, std::uint8_t sub, const QString& text)
{
    return request({msgId, sub, text});
}

ReadReply RequestTableBack(std::int16_t msgId)
{
    const std::uint8_t state = request({msgId, SUB_NONE, QString(), ReplyGoes::ToCaller, false});
    if (state != LINK_OK)
        return {state, {}};
    const std::span<const std::uint8_t> reply = ReceivedImage();
    return {state, {reply.begin(), reply.end()}};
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
    if (gLanWait)
        gLanWait->timedOut = true;
    gbWaitOver = true;
}

void onLanDataArrival()
{
    LinkController& link = Link();
    // Every arrival restarts the wait under way and ends the settling wait after a connect.
    if (gLanWait)
        restartTimer(link.tmrMsgWait);
    link.tmrLAN.setEnabled(false);
    const QByteArray bytes = link.cltSocket.readAll();
    const auto batch = GatherLanBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    for (const TLinkMessage& message : batch) {
        // Another PC's notice between two exchanges ends the settling wait after a connect.
        if (DeliverFrame(ReadFrame(message, false)) == FrameWent::SessionEnd && !gLanWait)
            gbWaitOver = true;
    }
}

} // namespace linkimpl
