#include "transfer/upload_sender.h"

#include "core/dialogs.h"
#include "core/wait.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "link/request_end.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "transfer/transfer_globals.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::uint8_t kSerialAck = 0x01;

// The serial link's short result codes 0x00-0x03 stand for 0xE0-0xE3.
std::uint8_t resultStateOf(std::uint8_t code)
{
    switch (code <= 0x03 ? std::uint8_t(code + CODE_NO_SUCH_MMC) : code) {
    case CODE_NO_SUCH_MMC: return LINK_NO_SUCH_MMC;
    case CODE_NOT_ACCEPTED: return LINK_NOT_ACCEPTED;
    case CODE_RETRY: return LINK_RETRY;
    default: return LINK_FAILED;
    }
}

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

bool sendOverLan(const TLinkMessage& message)
{
    if (!LanSocketOpen()) {
        gnLinkState = LINK_LOST;
        return false;
    }
    QTcpSocket& socket = LinkController::current()->cltSocket;
    socket.write(reinterpret_cast<const char*>(message.data()), MSG_SIZE);
    socket.flush();
    WaitLanAnswer(LanWait::Acknowledgement);
    // Another PC's notice came, and the acknowledgement did not (time-out or Cancel).
    if (gnLinkState != LINK_OK && gnLinkState != LINK_LOST && OtherUserNoticedDuringAck())
        gnLinkState = LINK_OTHER_USER;
    return gnLinkState == LINK_OK;
}

TLinkMessage linkMessageOf(const std::vector<std::uint8_t>& payload)
{
    TLinkMessage message{};
    std::copy_n(payload.begin(), std::min(payload.size(), message.size()), message.begin());
    return message;
}

// The frame the system sends in answer to an upload message: another PC's notice is recorded
// and the acknowledgement still awaited, the window saying so; false when none came.
bool receiveAnswerFrame(std::vector<std::uint8_t>& reply, bool& noticed)
{
    for (;;) {
        reply.clear();
        if (!WaitEnqSendAck() || !ReceiveSerialFrame(reply, MSG_SIZE) || reply.size() < std::size_t(MSG_HEADER_SIZE))
            return false;
        if (reply[1] != MSG_SESSION || reply[7] != CODE_OTHER_USER)
            return true;
        TakeSerialSessionFrame(reply);
        noticed = true;
        ShowWaitAfterNotice();
        if (gbCancelRequested == -1)
            return false;
    }
}

// The system acknowledges with the id and the sub-index of the message (the part counter).
bool acknowledgedOverSerial(const TLinkMessage& message)
{
    std::vector<std::uint8_t> reply;
    bool noticed = false;
    if (!receiveAnswerFrame(reply, noticed)) {
        gnLinkState = noticed ? LINK_OTHER_USER : LINK_FAILED;
        return false;
    }
    const std::uint8_t code = reply[7];
    // The system's logout notice in place of the acknowledgement ends the session.
    if (reply[1] == MSG_SESSION && reply[2] == SUB_LOGOUT) {
        HandleLoginReply(linkMessageOf(reply));
        if (gnLinkState == LINK_LOGGED_OUT)
            return false;
    }
    // Another user's notice in place of the acknowledgement: the system is held from another PC.
    if (reply[1] == MSG_SESSION && code == CODE_OTHER_USER) {
        gnLinkState = LINK_OTHER_USER;
        return false;
    }
    if (reply[1] != message[1] || reply[2] != message[2]) {
        gnLinkState = LINK_FAILED;
        return false;
    }
    if (code != CODE_ACK && code != kSerialAck) {
        gnLinkState = resultStateOf(code);
        return false;
    }
    gnLinkState = LINK_OK;
    return true;
}

// The system logged the program out: the link is closed, trying again cannot help.
bool loggedOut()
{
    return gnLinkState == LINK_LOGGED_OUT;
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

// The serial line was silent longer than a step since `silencesBefore`: a system that waited
// that long has dropped the messages of the table it had, so the table goes again from its first.
bool lineWasSilent(int silencesBefore)
{
    return gtComm.LinkKind != kLinkLan && SerialStepTimeouts() != silencesBefore;
}

// A bulk upload names in its own box every table that did not go through, and why; the
// session's end (the system's logout, another PC's notice) is told by whoever ends the session.
void reportFailure()
{
    LinkController::current()->shell.hideProgress();
    if (RunTellsTheSession::active() || loggedOut() || gnLinkState == LINK_OTHER_USER)
        return;
    if (gnLinkState == LINK_LOST) {
        ReportLinkLost();
        return;
    }
    TellEnd(gnLinkState, ExchangeKind::Upload);
}

void failUpload()
{
    if (gnLinkState == LINK_OTHER_USER)
        TakeOtherUserNotice();
    reportFailure();
}

// How one message fared.
enum class Sent {
    Acknowledged,
    Answered,         // refused, or to be tried again: the system took nothing, the message may go again
    Unacknowledged,   // no acknowledgement within the wait: the system may have taken it
    Ended,            // the link or the session is gone, or the technician cancelled
};

Sent verdictOfFailure()
{
    switch (gnLinkState) {
    case LINK_NOT_ACCEPTED:
    case LINK_RETRY:
    case LINK_NO_SUCH_MMC: return Sent::Answered;
    case LINK_LOST:
    case LINK_LOGGED_OUT: return Sent::Ended;
    default:
        // Silence, a garbled answer, or another PC's notice while the acknowledgement was awaited.
        return gbCancelRequested == -1 && gnLinkState == LINK_OTHER_USER ? Sent::Ended : Sent::Unacknowledged;
    }
}

// Sends the message once and waits for its acknowledgement. Another PC's notice in place of the
// acknowledgement leaves it still awaited (the window says so, Cancel ends the wait); the notice
// stays recorded for the run or the link to tell.
Sent sendOnce(const TLinkMessage& message)
{
    if (loggedOut() || closedByLogout()) {
        gnLinkState = LINK_LOGGED_OUT;
        return Sent::Ended;
    }
    if (gtComm.LinkKind == kLinkLan)
        return sendOverLan(message) ? Sent::Acknowledged : verdictOfFailure();
    if (!SendSerialFrame({message.begin(), message.end()})) {
        if (!loggedOut())
            gnLinkState = LINK_FAILED;
        return Sent::Ended;
    }
    return acknowledgedOverSerial(message) ? Sent::Acknowledged : verdictOfFailure();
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

void SendUploadMessages(std::int16_t msgId, std::uint8_t kind, std::uint8_t recordSize)
{
    ResetTransferState();
    gnExpectedMsg = msgId;
    const std::int32_t length = std::min<std::int32_t>(gnUploadLength, std::int32_t(gaUploadData.size()));
    const std::vector<UploadPart> parts = PlanUploadMessages(length, recordSize);
    const int estimate = std::max(1, estimatedMessages(length, recordSize));
    LinkProgressBar& bar = uploadBar();
    // A message and its tries are one exchange of the session, until it is acknowledged or the
    // upload ends (its failure told).
    std::optional<SessionExchange> exchange;
    int startsOver = 0;   // the table sent again from its first message
    int tries = 0;        // sends of the current message
    std::size_t i = 0;
    while (i < parts.size()) {
        const TLinkMessage message = buildMessage(msgId, kind, int(i) + 1, parts[i]);
        bar.setValue(parts[i].last ? bar.maximum() : double(i) * 100.0 / estimate);
        if (!exchange)
            exchange.emplace();
        const int silences = SerialStepTimeouts();
        const Sent sent = sendOnce(message);
        ++tries;
        if (sent == Sent::Answered && tries < LINK_TRIES)
            continue;
        // A system that may have taken the message would take it alone for a table of its own:
        // the table goes again from its first message.
        if (sent == Sent::Unacknowledged && ++startsOver < LINK_TRIES) {
            i = 0;
            tries = 0;
            continue;
        }
        if (sent != Sent::Acknowledged) {
            failUpload();
            return;
        }
        exchange.reset();
        tries = 0;
        pause(UPLOAD_PAUSE);
        if (i == 0 || !lineWasSilent(silences)) {
            ++i;
            continue;
        }
        if (++startsOver >= LINK_TRIES) {
            gnLinkState = LINK_FAILED;
            reportFailure();
            return;
        }
        i = 0;
    }
}
