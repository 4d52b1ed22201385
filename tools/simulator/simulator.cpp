/*
 * Builds the simulated system's answer to a message that reaches it over the LAN or the serial
 * line, and lets a script or a planned event delay, replace or break off that answer. answer()
 * logs the message and passes it through answerEnding() or answerMessage() to answerScripted(),
 * which splits into login, upload and request; the outer methods then rearrange the frames they
 * get back. Upload parts gather in uploadParts_ until the table's last message, when they are
 * decoded into the store. Replies are encoded from the same store and kept as frames in
 * keptReplies_, valid while the store's change mark equals keptRepliesMark_. The store's settings
 * supply ports and timings, so it is opened before the peers are set up, and start() opens the
 * ports.
 */
#include "simulator.h"

#include "dump_memory.h"
#include "lan_peer.h"
#include "program_port.h"
#include "serial_peer.h"

#include "core/wait.h"

#include <QHostAddress>

#include <algorithm>

namespace sim {
namespace {

// The system type code of the login reply of the served system, and its system number.
constexpr std::uint8_t kServedSystemCode = 0x93;
constexpr int kServedSystemNumber = 39;

// Goes by the kind byte alone: 0xF1 and 0xF4 both count. A message of another kind is handled as a
// request, a keep-alive or a session message according to its id.
bool isUpload(const Received& message)
{
    return message.kind >= 0xF1 && message.kind <= 0xF4;
}

// An outcome without a code of its own falls to kCodeAck. answerUpload() relies on this when it
// asks whether its answer is an acknowledgement.
std::uint8_t resultCode(Outcome outcome)
{
    switch (outcome) {
    case Outcome::NotAccepted: return kCodeNotAccepted;
    case Outcome::NoSuchMmc: return kCodeNoSuchMmc;
    case Outcome::Retry: return kCodeRetry;
    case Outcome::OtherUser: return kCodeOtherUser;
    default: return kCodeAck;
    }
}

// Outcomes that answer a request with a bare result code in place of data. OtherUser has a code
// too but is left out here, since answerScripted() has already turned it into a notice by then.
bool isResultOutcome(Outcome outcome)
{
    return outcome == Outcome::Ack || outcome == Outcome::NotAccepted || outcome == Outcome::NoSuchMmc
           || outcome == Outcome::Retry;
}

// kCodeOtherUser is not counted: it reports another PC and does not judge the message.
bool isRefusal(std::uint8_t code)
{
    return code == kCodeNotAccepted || code == kCodeRetry || code == kCodeNoSuchMmc;
}

// Outcomes answered with a notice of message 254 in place of the answer.
bool outcomeIsNotice(Outcome outcome)
{
    return outcome == Outcome::OtherUser || outcome == Outcome::ForcedLogout;
}

// Having one frame, such an answer cannot be split by the cases that put a notice amid a reply;
// those need at least two.
Answer single(Outcome outcome, const Message& message)
{
    Answer answer;
    answer.outcome = outcome;
    answer.frames.push_back(message);
    return answer;
}

} // namespace

// The shift runs 24, 16, 8, 0, so the first number of the dotted address comes first on the wire.
// Text that does not parse as an address gives four zero bytes.
QByteArray addressBytes(const QString& address)
{
    const quint32 ip = QHostAddress(address).toIPv4Address();
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((ip >> shift) & 0xFF));
    return bytes;
}

Simulator::Simulator(const QString& dbPath, QObject* parent)
    : QObject(parent)
    , store_(Store::openOrCreate(dbPath))
    , lan_(std::make_unique<LanPeer>(*this))
    , serial_(std::make_unique<SerialPeer>(*this))
    , programPort_(std::make_unique<ProgramPort>(programFiles_))
{
    serial_->setModem(store_->intSetting(QStringLiteral("modem"), 0) != 0);
    serial_->setGuardMs(store_->intSetting(QStringLiteral("guard_ms"), 1000));
    // The member's own initial value is the fallback, so a store without this setting leaves the
    // delay unchanged. A negative value means the computed delay of lateAnswerDelay().
    lateAnswerDelay_ = store_->intSetting(QStringLiteral("late_answer_ms"), lateAnswerDelay_);
    const QString map = store_->setting(QStringLiteral("message_map"));
    if (!map.isEmpty())
        setMessageMap(map);
    // Each timeout builds at most one reply, so the event loop can serve incoming messages in
    // between.
    connect(&replyPreparation_, &QTimer::timeout, this, [this] { prepareNextReply(); });
    // The atNs stamps that answer() puts on received messages count from here.
    clock_.start();
}

// The path is remembered in the store even when the file cannot be opened. In that case
// definitions_ stays empty, tableMap() finds nothing, and requests are served from raw replies
// alone. The maps found so far came from the previous definitions and have to go.
void Simulator::setMessageMap(const QString& definitionsPath)
{
    store_->setSetting(QStringLiteral("message_map"), definitionsPath);
    foundMaps_.clear();
    try {
        definitions_ = db::Database::open(definitionsPath, true);
    } catch (const std::exception&) {
        definitions_.reset();
    }
}

// Read from the store at each call, so changed system information takes effect at once. The served
// system's code is translated to its number, while another code is used as the number itself. The
// version joins both parts: major 1 and minor 75 give 175.
MapIdentity Simulator::identity() const
{
    const SystemInfo info = store_->systemInfo();
    MapIdentity identity;
    identity.country = info.country;
    identity.systemNumber = info.systemCode == kServedSystemCode ? kServedSystemNumber : info.systemCode;
    identity.version = info.configMajor * 100 + info.configMinor;
    return identity;
}

// Looks up the wire layout of a message once per identity and keeps the result, also when there is
// none. The identity is part of the key because another country, system or version may select a
// different row of the map.
std::optional<TableMap> Simulator::tableMap(int msgId)
{
    if (!definitions_)
        return std::nullopt;
    const MapIdentity who = identity();
    const auto key = std::make_tuple(msgId, who.country, who.systemNumber, who.version);
    auto found = foundMaps_.find(key);
    if (found == foundMaps_.end())
        found = foundMaps_.emplace(key, findTableMap(*definitions_, msgId, who)).first;
    const std::optional<TableMap>& map = found->second;
    // Checked at each call and not kept with the map: the definitions may name a table that the
    // store does not have, and the store can change while the definitions stay the same.
    if (!map || !store_->hasConfigurationTable(map->table))
        return std::nullopt;
    return map;
}

// A raw reply set for the id wins over the table, and is returned before any reversing. No value
// means the system does not know the message, which answerRequest() reports with kCodeNoSuchMmc.
std::optional<QByteArray> Simulator::replyData(int msgId)
{
    if (const auto raw = store_->replyData(msgId))
        return raw;
    const auto map = tableMap(msgId);
    if (!map)
        return std::nullopt;
    QByteArray data = encodeTable(store_->database(), *map);
    // Turns the order of the records around but leaves the bytes within each record alone. With 12
    // bytes and a record size of 4 the starts are 8, 4 and 0. A record size of 0 would keep the
    // loop from ending, hence the check.
    if (repliesReversed_ && map->recordSize > 0) {
        QByteArray reversed;
        for (qsizetype start = data.size() - map->recordSize; start >= 0; start -= map->recordSize)
            reversed += data.mid(start, map->recordSize);
        data = reversed;
    }
    return data;
}

// The flag is not part of the store, so the change mark would not reveal that the kept frames are
// outdated; they are dropped by hand.
void Simulator::setRepliesReversed(bool reversed)
{
    repliesReversed_ = reversed;
    keptReplies_.clear();
}

// A first message starts the table anew. The last message stores what was gathered since the
// first: a last message that comes alone after the table was stored is a table of its own, of
// that one message, as the system takes it.
bool Simulator::takeUploadPart(const Received& message)
{
    auto& parts = uploadParts_[message.msgId];
    if (message.sequence == 1)
        parts.clear();
    // Filed under its sequence, so a part sent again overwrites its earlier copy and does not
    // appear twice in the joined data.
    parts[message.sequence] = message.data;
    if (message.code != kCodeLast)
        return true;
    QByteArray data;
    for (const auto& [sequence, part] : parts)
        data += part;
    // A message without a table map is not decoded, yet it still counts as a stored upload with
    // its size.
    if (const auto map = tableMap(message.msgId)) {
        try {
            decodeTable(store_->database(), *map, data);
        } catch (const std::exception&) {
            // Undoes what the failed decoding had begun. A rollback that throws as well is
            // ignored, since the message is refused either way.
            try {
                store_->database().rollback();
            } catch (const std::exception&) {
            }
            return false;   // kept: a resent last part tries again
        }
    }
    // Dropped only after decoding has succeeded, so that the failure path above still has the
    // earlier parts.
    uploadParts_.erase(message.msgId);
    storedUploads_.push_back({message.msgId, int(data.size())});
    return true;
}

Simulator::~Simulator() = default;

// The LAN ports come first; if they fail, the serial side is not opened and the program port is
// not started. The gaps are handed to the program port before it listens, so its first connection
// already finds them set.
bool Simulator::start()
{
    const auto port = [this](const char* name, int fallback) {
        return std::uint16_t(store_->intSetting(QString::fromLatin1(name), fallback));
    };
    if (!lan_->listen(port("session_port", 5000), port("takeover_port", 5200)) || !serial_->open())
        return false;
    programPort_->setReplyGap(programReplyGap());
    // Without a setting of its own the acknowledgement gap follows the reply gap, which is 30 ms
    // by default.
    programPort_->setAckGap(store_->intSetting(QStringLiteral("program_ack_gap_ms"), programReplyGap()));
    programPort_->listen(port("program_port", 5003));
    return true;
}

std::uint16_t Simulator::programPort() const
{
    return programPort_->port();
}

int Simulator::programReplyGap() const
{
    return store_->intSetting(QStringLiteral("program_reply_gap_ms"), 30);
}

std::uint16_t Simulator::sessionPort() const
{
    return lan_->sessionPort();
}

std::uint16_t Simulator::takeoverPort() const
{
    return lan_->takeoverPort();
}

QString Simulator::serialDevice() const
{
    return serial_->devicePath();
}

void Simulator::setLateAnswerDelay(int ms)
{
    lateAnswerDelay_ = ms;
}

// A delay of 0 or more that was set is used as it is, without scaling. Otherwise the answer comes
// 2500 ms after the wait it is meant to miss: 15000 + 2500 = 17500 ms on the LAN, 5000 + 2500 =
// 7500 ms on the serial line, both then passed through timing::scaled().
int Simulator::lateAnswerDelay(Transport transport) const
{
    constexpr int kLanWaitMs = 15000;
    constexpr int kSerialStepMs = 5000;
    constexpr int kLateByMs = 2500;
    if (lateAnswerDelay_ >= 0)
        return lateAnswerDelay_;
    return timing::scaled((transport == Transport::Lan ? kLanWaitMs : kSerialStepMs) + kLateByMs);
}

// Moves the immediate frames to the timed list and shifts what was already there by the same time,
// so the distances stay. With ms 100, a frame and a follower due at 50 become entries at 100 and
// 150. The moved frames go to the front to keep the sending order, and frames is empty afterwards.
Answer Simulator::sentLater(Answer answer, int ms)
{
    // What followed the answer follows it still.
    for (Answer::Later& following : answer.later)
        following.ms += ms;
    std::vector<Answer::Later> later;
    for (const Message& frame : answer.frames)
        later.push_back({frame, ms});
    answer.later.insert(answer.later.begin(), later.begin(), later.end());
    answer.frames.clear();
    return answer;
}

// While an address is set, a login outside the takeover port is answered with the other-user code.
// An empty address, or a takeover, lifts this.
void Simulator::setOtherUser(const QString& address)
{
    otherUser_ = address;
}

void Simulator::setTakeoverListening(bool listening)
{
    lan_->setTakeoverListening(listening);
}

void Simulator::setLanPieces(std::vector<int> sizes)
{
    lan_->setPieces(std::move(sizes));
}

void Simulator::setLanNoticeGap(int ms)
{
    lan_->setNoticeGap(ms);
}

void Simulator::setModem(bool modem)
{
    serial_->setModem(modem);
}

void Simulator::setDialAnswer(const QStringList& pieces)
{
    serial_->setDialAnswer(pieces);
}

// Goes to the newest LAN connection; announceForcedLogout() carries the same frame over the serial
// line.
void Simulator::sendForcedLogout()
{
    lan_->sendToNewest(makeMessage(kSessionId, 0, 1, kCodeLast));
}

void Simulator::announceForcedLogout()
{
    serial_->announce(makeMessage(kSessionId, 0, 1, kCodeLast));
}

void Simulator::announceOtherUserNotice()
{
    serial_->announce(otherUserNotice());
}

void Simulator::sendRefusal(int msgId)
{
    lan_->sendToNewest(makeMessage(msgId, 0, 1, kCodeNotAccepted));
}

void Simulator::announceRefusal(int msgId)
{
    serial_->announce(makeMessage(msgId, 0, 1, kCodeNotAccepted));
}

void Simulator::releaseHeldAnswers()
{
    lan_->releaseHeld();
}

void Simulator::sendOtherUserNotice()
{
    lan_->sendToNewest(otherUserNotice());
}

// Only arms the notice: the threshold and the callback are left in programFiles_. When called, the
// callback sends over the session's transport, not over the program connection.
void Simulator::noticeAtProgramData(std::int64_t bytes, Transport transport)
{
    programFiles_.noticeAtData = bytes;
    programFiles_.notice = [this, transport] {
        if (transport == Transport::Lan)
            sendOtherUserNotice();
        else
            announceOtherUserNotice();
    };
}

void Simulator::dropLanConnections()
{
    lan_->dropAll();
}

void Simulator::dropProgramConnections()
{
    if (programPort_)
        programPort_->dropAll();
}

// A negative subIndex matches any sub-index. Messages that were met with silence count too,
// because answer() logs a message before it decides on the answer.
int Simulator::receivedCount(int msgId, int subIndex) const
{
    int count = 0;
    for (const Received& message : received_) {
        if (message.msgId == msgId && (subIndex < 0 || message.subIndex == subIndex))
            ++count;
    }
    return count;
}

int Simulator::hangups() const
{
    return serial_->hangups();
}

QStringList Simulator::modemCommands() const
{
    return serial_->commands();
}

int Simulator::frameDataSize() const
{
    return store_->intSetting(QStringLiteral("frame_data_size"), 72);
}

void Simulator::noteAcknowledgement(const Received& acknowledgement, int framesSent)
{
    acknowledgements_.emplace_back(acknowledgement.msgId, framesSent);
}

// Tells whether anything came after the end of the previous table, looking at received_ from index
// `from` on. With a part, the last part and a message of the next table at 0, 1 and 2, the end is
// 1 and the size 3 exceeds 2, so the next one has begun.
bool Simulator::nextTableBegun(int previous, std::size_t from) const
{
    // A table's last message: a request, or an upload's message so marked.
    const auto endsPrevious = [previous](const Received& message) {
        return message.msgId == previous && (!isUpload(message) || message.code == kCodeLast);
    };
    std::optional<std::size_t> end;
    // Runs through to the end without stopping at the first match: when the last message was sent
    // again, the latest copy is the one that counts.
    for (std::size_t i = from; i < received_.size(); ++i) {
        if (endsPrevious(received_[i]))
            end = i;
    }
    if (!end)
        return false;
    // A later announcement is enough by itself, as it can precede the message it announces.
    return received_.size() > *end + 1 || (!announcements_.empty() && announcements_.back() > *end);
}

// Session frames are left out, so the list holds the ids of table replies and other non-session
// answers. A frame that does not parse is ignored.
void Simulator::noteReplyDelivered(const Message& lastFrame)
{
    const auto frame = parseMessage(lastFrame);
    if (frame && frame->msgId != kSessionId)
        repliesDelivered_.push_back(frame->msgId);
}

// In the order of storing; an id that was stored twice appears twice.
std::vector<int> Simulator::storedUploads() const
{
    std::vector<int> ids;
    for (const StoredUpload& upload : storedUploads_)
        ids.push_back(upload.msgId);
    return ids;
}

// Sizes are those of the joined upload data as received, one for each time the table was stored.
std::vector<int> Simulator::storedSizes(int msgId) const
{
    std::vector<int> sizes;
    for (const StoredUpload& upload : storedUploads_) {
        if (upload.msgId == msgId)
            sizes.push_back(upload.bytes);
    }
    return sizes;
}

// For each acknowledgement of the id, how many frames had been sent when it came, as
// noteAcknowledgement() was told.
std::vector<int> Simulator::ackPoints(int msgId) const
{
    std::vector<int> points;
    for (const auto& [id, framesSent] : acknowledgements_) {
        if (id == msgId)
            points.push_back(framesSent);
    }
    return points;
}

// Covers the notices that accompany a regular answer, unlike those of outcomeIsNotice(), which
// replace it. The After and Behind variants share a frame here; answerMessage() tells them apart
// through noticeBehind.
std::optional<Message> Simulator::noticeOf(Outcome outcome) const
{
    switch (outcome) {
    case Outcome::OtherUserAfter:
    case Outcome::OtherUserBehind: return otherUserNotice();
    case Outcome::LogoutAfter:
    case Outcome::LogoutBehind: return makeMessage(kSessionId, 0, 1, kCodeLast);
    default: return std::nullopt;
    }
}

// A stand-by address is used when no other user is set, so a scripted notice works without
// setOtherUser() and does not block logins.
Message Simulator::otherUserNotice() const
{
    const QString address = otherUser_.isEmpty() ? QStringLiteral("192.168.0.15") : otherUser_;
    return makeMessage(kSessionId, 1, 1, kCodeOtherUser, addressBytes(address));
}

// Program file messages and session messages have separate keys, so the same id can wait in both.
// A second call with the same key replaces the frame still waiting.
void Simulator::sendAheadOfAnswer(int msgId, const Message& frame, AheadOf which)
{
    aheadOfAnswer_.insert_or_assign({which == AheadOf::ProgramFileMessage, msgId}, Ahead{which, frame});
}

std::optional<Message> Simulator::takeAheadOfProgramReply(int msgId)
{
    return takeAheadOfAnswer(msgId, nullptr);
}

// A null message stands for the program file side. Otherwise the waiting frame may not be due yet:
// AnyMessage accepts whatever comes, UploadMessage any upload of the id, and the remaining choice
// an upload's first message. A frame that is not due stays for a later message.
std::optional<Message> Simulator::takeAheadOfAnswer(int msgId, const Received* message)
{
    const auto ahead = aheadOfAnswer_.find({message == nullptr, msgId});
    if (ahead == aheadOfAnswer_.end())
        return std::nullopt;
    const AheadOf which = ahead->second.which;
    const bool itsTurn = !message || which == AheadOf::AnyMessage
                         || (isUpload(*message) && (which == AheadOf::UploadMessage || message->sequence == 1));
    if (!itsTurn)
        return std::nullopt;
    // Copied out before the erase, which ends the life of the entry.
    const Message frame = ahead->second.frame;
    aheadOfAnswer_.erase(ahead);
    return frame;
}

// Logs the message first, so that the counts and nextTableBegun() include it whatever the answer.
// Frames due ahead are added last, after the refusal has been read from the answer itself.
Answer Simulator::answer(const Received& message, Transport transport, bool onTakeoverPort)
{
    received_.push_back(message);
    received_.back().atNs = clock_.nsecsElapsed();
    startTimedEnd(message, transport);
    // Taken before the answer is made. AckAgainAtNext leaves a frame for the same id while
    // answering, and that frame must wait for the next message instead of going out with this one.
    const std::optional<Message> ahead = takeAheadOfAnswer(message.msgId, &message);
    // plannedEndMeets() counts the message as it checks, so it may be called just once for each.
    Answer answer = plannedEndMeets(message) ? answerEnding(message, transport, onTakeoverPort)
                                             : answerMessage(message, transport, onTakeoverPort);
    // Left out when there are no immediate frames, as after silence or when the answer was put off
    // by sentLater().
    if (afterEachAnswer_ && afterEachAnswer_->msgId == message.msgId && isUpload(message) && !answer.frames.empty())
        answer.later.push_back({afterEachAnswer_->frame, afterEachAnswer_->ms});
    // Skips frames that stand ahead of the answer; the limit keeps the iterator within the list.
    // Byte 7 of a frame is its result code. An answer put off by sentLater() has no frame here and
    // is not marked as refused.
    const auto own = answer.frames.begin() + std::min<std::ptrdiff_t>(answer.framesAhead, std::ssize(answer.frames));
    received_.back().refused = isUpload(message) && own != answer.frames.end() && isRefusal((*own)[7]);
    if (!ahead)
        return answer;
    // Read in this message's wait.
    if (answer.frames.empty()) {
        // With no immediate frame to stand before, the frame goes first in the timed list with no
        // delay, so it still precedes a late answer.
        answer.later.insert(answer.later.begin(), {*ahead, 0});
        return answer;
    }
    answer.frames.insert(answer.frames.begin(), *ahead);
    ++answer.framesAhead;
    return answer;
}

// One plan exists at a time; a new call replaces it. With `read` set the plan waits for requests
// of the id, otherwise for uploads. An nth below 1 is taken as 1.
void Simulator::endSessionAt(int msgId, int nth, Ending end, EndAt at, bool read)
{
    plannedEnd_ = PlannedEnd{msgId, std::max(1, nth), end, at, read};
}

void Simulator::endSessionInTheNextPass(int msgId, Ending end, EndAt at)
{
    plannedEnd_ = PlannedEnd{msgId, 1, end, at, false, true};
}

void Simulator::endSessionAfter(int msgId, int ms, Ending end)
{
    timedEnd_ = TimedEnd{msgId, ms, end};
}

void Simulator::reviveLine()
{
    serial_->revive();
}

// Counts matching messages down: with nth 2 the first gives 1 and passes, the second gives 0 and
// meets the plan.
bool Simulator::plannedEndMeets(const Received& message)
{
    if (!plannedEnd_ || message.msgId != plannedEnd_->msgId || isUpload(message) == plannedEnd_->read)
        return false;
    // Waits for a last message and then for a first one. lastCame is tested before it is updated,
    // so a table of a single message, both first and last, does not meet the plan on its first
    // upload but on its second.
    if (plannedEnd_->inTheNextPass) {
        if (plannedEnd_->lastCame && message.sequence == 1)
            return true;
        plannedEnd_->lastCame = plannedEnd_->lastCame || message.code == kCodeLast;
        return false;
    }
    return --plannedEnd_->nth == 0;
}

// A lost line has no frame; callers deal with LineLost before they ask for one.
Message Simulator::endFrame(Ending end) const
{
    return end == Ending::OtherPc ? otherUserNotice() : makeMessage(kSessionId, 0, 1, kCodeLast);
}

// The planned end at this message: in place of the answer (the message not taken), or with the
// answer the script gives.
Answer Simulator::answerEnding(const Received& message, Transport transport, bool onTakeoverPort)
{
    // Copied and cleared first, so the end happens once and the next message is answered normally.
    const PlannedEnd plan = *plannedEnd_;
    plannedEnd_.reset();
    // The message goes no further: it is neither recorded nor stored, and no scripted outcome is
    // used up for it.
    if (plan.at == EndAt::InPlaceOfAnswer) {
        Answer answer;
        answer.lineLost = plan.end == Ending::LineLost;
        answer.noticeBehind = answer.lineLost;
        if (!answer.lineLost) {
            answer.outcome = plan.end == Ending::OtherPc ? Outcome::OtherUser : Outcome::ForcedLogout;
            answer.frames.push_back(endFrame(plan.end));
        }
        return answer;
    }
    Answer answer = answerMessage(message, transport, onTakeoverPort);
    // Needs a data reply of two frames or more. For frames 1, 2, 3 a lost line leaves 1; another
    // PC gives 1, notice, 2, 3; a logout gives 1, notice. A shorter answer falls through and gets
    // its end right behind it.
    if (plan.at == EndAt::AmidReply && answer.isDataReply && answer.frames.size() >= 2) {
        if (plan.end == Ending::LineLost) {
            answer.frames.resize(1);
            answer.lineLost = true;
            answer.noticeBehind = true;
            return answer;
        }
        answer.frames.insert(answer.frames.begin() + 1, endFrame(plan.end));
        if (plan.end == Ending::Logout)
            answer.frames.resize(2);
        return answer;
    }
    answer.noticeBehind = plan.at != EndAt::AfterAnswer;
    if (plan.end == Ending::LineLost)
        answer.lineLost = true;
    else
        answer.noticeAfter = endFrame(plan.end);
    return answer;
}

// Fires once, at the first upload of the id, and counts its time from that message's arrival. The
// pending end is noted as an answer due until the timer runs. The timer belongs to this object, so
// it does not fire after the simulator is gone.
void Simulator::startTimedEnd(const Received& message, Transport transport)
{
    if (!timedEnd_ || message.msgId != timedEnd_->msgId || !isUpload(message))
        return;
    const TimedEnd timed = *timedEnd_;
    timedEnd_.reset();
    noteAnswerDue(1);
    QTimer::singleShot(timed.ms, this, [this, timed, transport] {
        noteAnswerDue(-1);
        endNow(timed.end, transport);
    });
}

// A lost line sends nothing that would show the end, so it is noted here before the connection is
// cut.
void Simulator::endNow(Ending end, Transport transport)
{
    if (end == Ending::LineLost) {
        noteEndSent();
        if (transport == Transport::Lan)
            dropLanConnections();
        else
            serial_->loseLine();
        return;
    }
    if (transport == Transport::Lan)
        lan_->sendToNewest(endFrame(end));
    else
        serial_->announce(endFrame(end));
}

// Takes the scripted outcome and, for the special ones, has answerScripted() make a plain answer
// that is then rearranged. The order of the cases matters, as the first that fits returns. Session
// messages enter as Accept because a login draws its outcome later, in answerScripted(); drawing
// it here as well would use up two.
Answer Simulator::answerMessage(const Received& message, Transport transport, bool onTakeoverPort)
{
    // A keep-alive is answered by a rule of its own only (another PC's notice or the logout in
    // place of its answer).
    const Outcome outcome = message.msgId == kSessionId     ? Outcome::Accept
                            : message.msgId == kKeepAliveId ? script_.takeNamed(kKeepAliveId)
                                                            : script_.take(message.msgId, isUpload(message));
    // These outcomes belong to the end of a table. Until its last message arrives the outcome is
    // put back and the part is taken as usual.
    if ((noticeOf(outcome) || outcome == Outcome::LateAck) && isUpload(message) && message.code != kCodeLast) {
        script_.putBack(message.msgId, outcome);
        return answerScripted(message, Outcome::Accept, transport, onTakeoverPort);
    }
    if (outcome == Outcome::RefusedLogoutBehind) {
        Answer answer = answerScripted(message, Outcome::NotAccepted, transport, onTakeoverPort);
        answer.noticeAfter = makeMessage(kSessionId, 0, 1, kCodeLast);
        answer.noticeBehind = true;
        return answer;
    }
    // Swaps the two: the notice takes the place of the answer, and the answer's last frame follows
    // where a notice would.
    if (outcome == Outcome::OtherUserThenAck) {
        Answer answer = answerScripted(message, Outcome::Accept, transport, onTakeoverPort);
        answer.noticeAfter = answer.frames.back();
        answer.frames = {otherUserNotice()};
        return answer;
    }
    // The frames are complete and a stored upload is already in the store; the outcome tells the
    // peer to keep them back until releaseHeldAnswers().
    if (outcome == Outcome::Held) {
        Answer answer = answerScripted(message, Outcome::Accept, transport, onTakeoverPort);
        answer.outcome = Outcome::Held;
        return answer;
    }
    if (outcome == Outcome::LateAck || outcome == Outcome::LateAnswer) {
        Answer answer = answerScripted(message, Outcome::Accept, transport, onTakeoverPort);
        // A table the system could not store is refused at once.
        if (answer.outcome != Outcome::Accept)
            return answer;
        // The inner call reported Accept, so the scripted outcome is restored for the peer.
        answer.outcome = outcome;
        return sentLater(answer, lateAnswerDelay(transport));
    }
    // The acknowledgement is sent now and also handed to the serial peer to cross the next
    // announcement. Silence is put back for the id, so its next message gets no answer of its own.
    if (outcome == Outcome::AckAgainAtAnnouncement && isUpload(message) && transport == Transport::Serial) {
        Answer answer = answerScripted(message, Outcome::Accept, transport, onTakeoverPort);
        serial_->crossNextAnnouncement(answer.frames.front());
        script_.putBack(message.msgId, Outcome::Silence);
        return answer;
    }
    if (outcome == Outcome::AckAgainAtNext && isUpload(message)) {
        Answer answer = answerScripted(message, Outcome::Accept, transport, onTakeoverPort);
        // After the table's last message the next message of the id is its read-back's request.
        sendAheadOfAnswer(message.msgId, answer.frames.front(),
                          message.code == kCodeLast ? AheadOf::AnyMessage : AheadOf::UploadMessage);
        return answer;
    }
    // Has an effect on the serial line alone; on the LAN the answer stays an ordinary one.
    if (outcome == Outcome::HandshakeLost) {
        Answer answer = answerScripted(message, Outcome::Accept, transport, onTakeoverPort);
        answer.ackLost = transport == Transport::Serial;
        return answer;
    }
    // LateReply puts off the whole reply, while ReplyTwice sends it at once and repeats all its
    // frames after strayDelay_.
    if (outcome == Outcome::LateReply || outcome == Outcome::ReplyTwice) {
        Answer answer = answerScripted(message, Outcome::Accept, transport, onTakeoverPort);
        if (outcome == Outcome::LateReply)
            return sentLater(answer, lateAnswerDelay(transport));
        for (const Message& frame : answer.frames)
            answer.later.push_back({frame, strayDelay_});
        return answer;
    }
    // The second code must be copied to the timed list before byte 7 of the first frame is
    // overwritten with the acknowledgement. A refused upload is not stored although it is
    // acknowledged first. With an upload delay of 100 and a stray delay of 50, the frames go out
    // at 100 and 150.
    if ((outcome == Outcome::RefusedAfterAck || outcome == Outcome::AckTwice) && isUpload(message)) {
        const bool refused = outcome == Outcome::RefusedAfterAck;
        Answer answer = answerScripted(message, refused ? Outcome::NotAccepted : Outcome::Accept, transport, onTakeoverPort);
        answer.later = {{answer.frames.front(), strayDelay_}};
        answer.frames.front()[7] = kCodeAck;
        return uploadAnswerDelay_ > 0 ? sentLater(answer, uploadAnswerDelay_) : answer;
    }
    if (uploadAnswerDelay_ > 0 && isUpload(message))
        return sentLater(answerScripted(message, outcome, transport, onTakeoverPort), uploadAnswerDelay_);
    if (outcome == Outcome::SessionFrameFirst) {
        Answer answer = answerScripted(message, Outcome::Accept, transport, onTakeoverPort);
        answer.frames.insert(answer.frames.begin(), makeMessage(kSessionId, 2, 1, kCodeAck));
        return answer;
    }
    if (outcome == Outcome::OtherUserAmid || outcome == Outcome::LogoutAmid || outcome == Outcome::OtherUserAmidBreaksOff) {
        Answer answer = answerScripted(message, Outcome::Accept, transport, onTakeoverPort);
        const Message notice = outcome == Outcome::LogoutAmid ? makeMessage(kSessionId, 0, 1, kCodeLast) : otherUserNotice();
        // There is no middle to put the notice in, so it goes directly behind the answer.
        if (!answer.isDataReply || answer.frames.size() < 2) {
            answer.noticeAfter = notice;
            answer.noticeBehind = true;
            return answer;
        }
        answer.frames.insert(answer.frames.begin() + 1, notice);
        // The system that logs the program out sends nothing more of the reply.
        if (outcome == Outcome::LogoutAmid || outcome == Outcome::OtherUserAmidBreaksOff)
            answer.frames.resize(2);
        return answer;
    }
    if (const auto notice = noticeOf(outcome)) {
        Answer answer = answerScripted(message, Outcome::Accept, transport, onTakeoverPort);
        answer.noticeAfter = notice;
        answer.noticeBehind = outcome == Outcome::OtherUserBehind || outcome == Outcome::LogoutBehind;
        return answer;
    }
    return answerScripted(message, outcome, transport, onTakeoverPort);
}

// Notices come before the upload branch, so an upload met by another user or a logout is neither
// recorded nor stored.
Answer Simulator::answerScripted(const Received& message, Outcome scripted, Transport, bool onTakeoverPort)
{
    if (outcomeIsNotice(scripted) && message.msgId != kSessionId)
        return single(scripted, scripted == Outcome::OtherUser ? otherUserNotice() : makeMessage(kSessionId, 0, 1, kCodeLast));
    if (isUpload(message))
        return answerUpload(message, scripted);
    if (message.msgId == kSessionId && message.subIndex == 0) {
        // On the takeover port this session message drives the other user out, after which logins
        // are accepted again. It gets no answer on either port.
        if (onTakeoverPort && !otherUser_.isEmpty()) {
            otherUser_.clear();
            ++takeovers_;
        }
        return {};
    }
    if (message.msgId == kKeepAliveId)
        return single(Outcome::Accept, makeMessage(kKeepAliveId, 0xFF, 1, kCodeAck));
    // The login's scripted outcome is drawn here, and it is used up even when the other user then
    // decides the answer.
    const Outcome outcome = message.msgId == kSessionId ? script_.take(message.msgId) : scripted;
    if (message.msgId == kSessionId)
        return answerLogin(!otherUser_.isEmpty() && !onTakeoverPort ? Outcome::OtherUser : outcome);
    return answerRequest(message, outcome);
}

// NoData acknowledges the login without the system information; the default is the successful
// login that carries it.
Answer Simulator::answerLogin(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Silence: return {outcome, {}, false};
    case Outcome::NoData: return single(outcome, makeMessage(kSessionId, 1, 1, kCodeAck));
    case Outcome::OtherUser:
        return single(outcome, makeMessage(kSessionId, 1, 1, kCodeOtherUser, addressBytes(otherUser_)));
    case Outcome::NotAccepted:
    case Outcome::NoSuchMmc:
        return single(outcome, makeMessage(kSessionId, 1, 1, resultCode(outcome)));
    default:
        // Only starts the timer, so the login answer does not wait for the replies to be built.
        prepareRepliesBetweenMessages();
        return single(outcome, makeMessage(kSessionId, 1, 1, kCodeAck, store_->systemInfoBytes()));
    }
}

// Recorded before the outcome is looked at, so the store's record also shows messages that were
// refused or left unanswered. Silence keeps the parts gathered so far, and a resent message can
// continue the table; a dead line discards them.
Answer Simulator::answerUpload(const Received& message, Outcome outcome)
{
    store_->recordUpload(message.msgId, message.kind, message.sequence, message.data);
    // After a dead line the system starts over: the parts it had are gone.
    if (outcome == Outcome::DeadLine) {
        uploadParts_.erase(message.msgId);
        return {outcome, {}, false};
    }
    // A dropped line takes the message with it: nothing is stored, nothing answered.
    if (outcome == Outcome::Silence || outcome == Outcome::GarbageThenSilence || outcome == Outcome::DropMidReply)
        return {outcome, {}, false};
    // A first message starts the table anew, also one the system refuses.
    if (message.sequence == 1)
        uploadParts_.erase(message.msgId);
    // Other outcomes leave the store alone. If storing fails, the outcome turns into a refusal
    // before the answer is built and before the id could be listed as acknowledged.
    if ((outcome == Outcome::Accept || outcome == Outcome::Ack) && !takeUploadPart(message))
        outcome = Outcome::NotAccepted;
    if (resultCode(outcome) == kCodeAck)
        acknowledged_.push_back(message.msgId);
    // The acknowledgement echoes the id and the sub-index (the part counter of long records).
    Message ack = makeMessage(message.msgId, 0xFF, 1, resultCode(outcome));
    ack[2] = message.subIndex;
    return single(outcome, ack);
}

Answer Simulator::answerRequest(const Received& message, Outcome outcome)
{
    if (outcome == Outcome::Silence || outcome == Outcome::GarbageThenSilence || outcome == Outcome::DeadLine)
        return {outcome, {}, false};
    if (isResultOutcome(outcome))
        return single(outcome, makeMessage(message.msgId, 0xFF, 1, resultCode(outcome)));
    // Memory pages come from the address asked for, unless a raw reply was set for the id.
    const bool dumpPage = message.msgId == kDumpMessageId && !store_->replyData(kDumpMessageId);
    // A dump page depends on the address in the request, so it is built each time; frames kept by
    // message id would return the wrong page.
    const auto frames = dumpPage ? replyFrames(message.msgId, DumpPage(message.data), frameDataSize())
                                 : keptReplyFrames(message.msgId);
    if (!frames)
        return single(Outcome::NoSuchMmc, makeMessage(message.msgId, 0xFF, 1, kCodeNoSuchMmc));
    Answer answer;
    answer.outcome = outcome;
    answer.frames = *frames;
    answer.isDataReply = true;
    return answer;
}

// The map can hold several rows for a message, hence DISTINCT. If reading fails midway, the ids
// read up to then are returned.
std::vector<int> Simulator::mappedMessageIds()
{
    std::vector<int> mapped;
    if (!definitions_)
        return mapped;
    try {
        auto ids = definitions_->openRecordset(QStringLiteral("SELECT DISTINCT msg_id FROM db_info"));
        for (; !ids->eof(); ids->moveNext())
            mapped.push_back(int(ids->field(0).toLong()));
    } catch (const std::exception&) {
        // Definitions without a message map: the requests find no table either.
    }
    return mapped;
}

// Builds all replies in one go, without returning to the event loop. The frames are not used here;
// keptReplyFrames() keeps them.
void Simulator::prepareReplies()
{
    for (const int msgId : mappedMessageIds())
        keptReplyFrames(msgId);
}

// An unchanged mark means the kept replies still hold, so a repeated login does not start over.
// The mark is set before the timer starts, because prepareNextReply() compares against it to
// notice a change.
void Simulator::prepareRepliesBetweenMessages()
{
    const QByteArray mark = store_->database().changeMark();
    if (mark == keptRepliesMark_)
        return;
    keptReplies_.clear();
    keptRepliesMark_ = mark;
    repliesToPrepare_ = mappedMessageIds();
    std::reverse(repliesToPrepare_.begin(), repliesToPrepare_.end());   // taken from the back
    replyPreparation_.start(0);
}

void Simulator::prepareNextReply()
{
    // An upload under way changes the store with every message: its replies wait for a request.
    if (repliesToPrepare_.empty() || store_->database().changeMark() != keptRepliesMark_) {
        repliesToPrepare_.clear();
        replyPreparation_.stop();
        return;
    }
    const int msgId = repliesToPrepare_.back();
    repliesToPrepare_.pop_back();
    // A request may have built this reply in the meantime.
    if (!keptReplies_.count(msgId))
        keptReplyFrames(msgId);
}

// A bulk download asks for hundreds of tables in a row, each answer due within the pause
// the program makes: the frames are kept until anything in the store changes.
std::optional<std::vector<Message>> Simulator::keptReplyFrames(int msgId)
{
    // Compared at each call, so a reply is not served from before a change to the store. An id
    // without data is kept as well, as an empty result, and is not looked up again until the mark
    // changes.
    const QByteArray mark = store_->database().changeMark();
    if (mark != keptRepliesMark_) {
        keptReplies_.clear();
        keptRepliesMark_ = mark;
    }
    auto kept = keptReplies_.find(msgId);
    if (kept == keptReplies_.end()) {
        std::optional<std::vector<Message>> frames;
        if (const auto data = replyData(msgId))
            frames = replyFrames(msgId, *data, frameDataSize());
        kept = keptReplies_.emplace(msgId, std::move(frames)).first;
    }
    return kept->second;
}

} // namespace sim
