// The simulated system meets what a real system does, seen from the program's side of the wire
// alone, over the LAN and a serial line: every message of an upload acknowledged twice (the
// table's last too), a read answered late, twice, refused once, broken by a notice or a logout,
// and a session ended at a chosen message or moment of an upload or of the read after it.

#include "program_side.h"

#include "simulator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using programside::isLogout;
using programside::isOtherPcNotice;
using sim::EndAt;
using sim::Outcome;
using sim::Ending;

// An id no message map names: the system keeps its uploads as they came and answers a read of it
// with the reply its store holds, three frames long.
constexpr int kTable = 60;
constexpr int kMessages = 3;   // the upload of the table

// How a frame the system sent reads in a case's expectation.
char letterOf(const sim::Received& frame)
{
    if (isOtherPcNotice(frame))
        return 'N';
    if (isLogout(frame))
        return 'O';
    switch (frame.code) {
    case sim::kCodeAck: return 'A';
    case sim::kCodeNotAccepted: return 'R';
    case sim::kCodeMore: return 'D';
    case sim::kCodeLast: return 'L';
    default: return '?';
    }
}

bool endsSession(char letter)
{
    return letter == 'N' || letter == 'O';
}

class SystemSide : public ::testing::TestWithParam<sim::Transport> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        sim_ = std::make_unique<sim::Simulator>(dir_.filePath(QStringLiteral("simulator.db")));
        for (const char* port : {"session_port", "takeover_port", "program_port"})
            sim_->store().setSetting(QString::fromLatin1(port), QStringLiteral("0"));
        sim_->store().setReplyData(kTable, QByteArray(150, 'r'));
        ASSERT_TRUE(sim_->start());
        connect();
    }

    bool lan() const { return GetParam() == sim::Transport::Lan; }

    void connect()
    {
        link_ = lan() ? programside::connectLan(sim_->sessionPort()) : programside::openSerial(sim_->serialDevice());
    }

    // What the system sent from `from` on, a letter a frame.
    std::string heardSince(std::size_t from) const
    {
        std::string letters;
        for (std::size_t i = from; i < link_->heard().size(); ++i)
            letters += letterOf(link_->heard()[i]);
        return letters;
    }

    int acknowledgementsSince(std::size_t from) const
    {
        const std::string letters = heardSince(from);
        return int(std::count(letters.begin(), letters.end(), 'A'));
    }

    // The upload of the table, each message sent once the last was answered, up to the session's
    // end (a notice or logout heard, the line lost).
    void upload()
    {
        const std::size_t from = link_->heard().size();
        for (int sequence = 1; sequence <= kMessages; ++sequence) {
            const std::size_t before = link_->heard().size();
            const std::size_t ends = sim_->endsSent().size();
            if (!link_->send(programside::uploadOf(kTable, sequence, sequence == kMessages)))
                return;
            link_->waitFor([&] { return link_->heard().size() > before || sim_->endsSent().size() > ends; });
            const std::string letters = heardSince(from);
            if (sim_->endsSent().size() > ends || std::any_of(letters.begin(), letters.end(), endsSession))
                return;
        }
    }

    // A read of the table, once the system has it.
    void read()
    {
        const std::size_t received = sim_->received().size();
        ASSERT_TRUE(link_->send(programside::readOf(kTable)));
        ASSERT_TRUE(link_->waitFor([&] { return sim_->received().size() > received; }));
    }

    // The serial line or the LAN connection carries nothing any more.
    bool lineLost()
    {
        if (lan())
            return link_->waitFor([this] { return link_->closed(); });
        return !link_->send(programside::readOf(kTable));
    }

    QTemporaryDir dir_;
    std::unique_ptr<sim::Simulator> sim_;
    std::unique_ptr<programside::Link> link_;
};

// A system that acknowledges every message twice sends the table's last message's repeat too:
// later than the program's pause (in the read-back's wait), or with both acknowledgements late.
TEST_P(SystemSide, EveryMessageIsAcknowledgedTwiceTheTablesLastToo)
{
    const struct {
        const char* name;
        int repeatGapMs;
        int answerDelayMs;
    } cases[] = {{"the repeat later than the pause", 80, 0}, {"both acknowledgements late", 20, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim_->script().clear();
        sim_->script().add(kTable, Outcome::AckTwice, 0);
        sim_->setStrayDelay(c.repeatGapMs);
        sim_->setUploadAnswerDelay(c.answerDelayMs);
        const std::size_t from = link_->heard().size();
        const std::size_t stored = sim_->storedSizes(kTable).size();
        upload();
        EXPECT_TRUE(link_->waitFor([&] { return sim_->answersDue() == 0 && acknowledgementsSince(from) == 2 * kMessages; }))
            << heardSince(from);
        EXPECT_EQ(heardSince(from), std::string(2 * kMessages, 'A'));
        EXPECT_EQ(sim_->storedSizes(kTable).size(), stored + 1) << "the table stored once";
    }
}

// How the system answers a read of the table after an upload message of it was acknowledged:
// the frames it sends, a letter each (A acknowledgement, R refusal, D data, L the reply's last,
// N another PC's notice, O the logout).
struct ReadCase {
    const char* name;
    std::vector<Outcome> uploadAnswers;   // the upload message's rules
    std::vector<Outcome> readAnswers;     // rules only a read meets
    int reads;
    std::string heard;
};

TEST_P(SystemSide, AReadIsAnsweredAsScripted)
{
    const ReadCase cases[] = {
        {"the upload's acknowledgement repeated ahead of the reply", {Outcome::AckAgainAtNext}, {}, 1, "AADDL"},
        {"refused once, then answered", {}, {Outcome::NotAccepted}, 2, "ARDDL"},
        {"answered twice", {}, {Outcome::ReplyTwice}, 1, "ADDLDDL"},
        {"answered late", {}, {Outcome::LateReply}, 1, "ADDL"},
        {"another PC's notice after the first frame", {}, {Outcome::OtherUserAmid}, 1, "ADNDL"},
        {"the logout after the first frame, nothing more", {}, {Outcome::LogoutAmid}, 1, "ADO"},
        {"another PC's notice in place of the reply", {}, {Outcome::OtherUser}, 1, "AN"},
    };
    sim_->setStrayDelay(20);
    sim_->setLateAnswerDelay(1000);
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (lan())
            connect();   // a logout ends the connection's session
        sim_->script().clear();
        for (const Outcome answer : c.uploadAnswers)
            sim_->script().add(kTable, answer);
        for (const Outcome answer : c.readAnswers)
            sim_->script().addRead(kTable, answer);
        const std::size_t from = link_->heard().size();
        ASSERT_TRUE(link_->send(programside::uploadOf(kTable, 1, true)));
        ASSERT_TRUE(link_->waitFor([&] { return acknowledgementsSince(from) == 1; }));
        for (int i = 0; i < c.reads; ++i) {
            read();
            if (c.readAnswers == std::vector<Outcome>{Outcome::LateReply})
                EXPECT_GT(sim_->answersDue(), 0) << "the reply is due later";
            // The next read once the system has answered this one.
            link_->waitFor([&] { return heardSince(from).size() >= (i + 1 < c.reads ? 2 : c.heard.size()); });
        }
        link_->waitFor([&] { return heardSince(from).size() >= c.heard.size() && sim_->answersDue() == 0; });
        link_->settle(50);
        EXPECT_EQ(heardSince(from), c.heard);
    }
}

// The system ends the session at the second or the last message of an upload, or at the read
// after it: its logout, another PC's notice or the line lost in place of the answer, right behind
// it, a moment after it, or after a read's first data frame. What the program heard, whether the
// system stored the table, and when the end went on the line all follow from where it came.
struct EndCase {
    Ending end;
    EndAt at;
    int nth;      // of the upload's messages; 0: the read after the upload
};

std::string nameOf(const EndCase& c)
{
    static const char* const ends[] = {"Logout", "OtherPc", "LineLost"};
    static const char* const ats[] = {"InPlaceOfAnswer", "BehindAnswer", "AfterAnswer", "AmidReply"};
    return std::string(ends[int(c.end)]) + ats[int(c.at)] + (c.nth == 0 ? std::string("OfTheRead") : "AtMessage" + std::to_string(c.nth));
}

std::vector<EndCase> endCases()
{
    std::vector<EndCase> cases;
    for (const Ending end : {Ending::Logout, Ending::OtherPc, Ending::LineLost}) {
        for (const EndAt at : {EndAt::InPlaceOfAnswer, EndAt::BehindAnswer, EndAt::AfterAnswer})
            for (const int nth : {2, kMessages})
                cases.push_back({end, at, nth});
        for (const EndAt at : {EndAt::InPlaceOfAnswer, EndAt::BehindAnswer, EndAt::AmidReply})
            cases.push_back({end, at, 0});
    }
    return cases;
}

TEST_P(SystemSide, TheSessionEndsWhereItIsPlanned)
{
    for (const EndCase& c : endCases()) {
        SCOPED_TRACE(nameOf(c));
        sim_->reviveLine();
        connect();
        sim_->script().clear();
        const std::size_t from = link_->heard().size();
        const std::size_t receivedBefore = sim_->received().size();
        const std::size_t endsBefore = sim_->endsSent().size();
        const std::size_t stored = sim_->storedSizes(kTable).size();
        const bool atRead = c.nth == 0;
        sim_->endSessionAt(kTable, atRead ? 1 : c.nth, c.end, c.at, atRead);
        upload();
        if (atRead)
            read();
        ASSERT_TRUE(link_->waitFor([&] { return sim_->endsSent().size() > endsBefore; })) << heardSince(from);
        link_->settle(30);

        // The frames heard: the acknowledgements of the messages answered, the reply as far as
        // the end let it go, the notice or logout, and the rest of a reply another PC's notice
        // came inside. A moment after an answer, the program may have sent its next message.
        const bool inPlace = c.at == EndAt::InPlaceOfAnswer;
        std::string before(atRead ? kMessages : std::size_t(c.nth - (inPlace ? 1 : 0)), 'A');
        if (atRead && !inPlace)
            before += c.at == EndAt::AmidReply ? "D" : "DDL";
        const std::string endLetter = c.end == Ending::LineLost ? "" : c.end == Ending::Logout ? "O" : "N";
        const std::string after = atRead && c.at == EndAt::AmidReply && c.end == Ending::OtherPc ? "DL" : "";
        const std::string heard = heardSince(from);
        const std::size_t end = endLetter.empty() ? heard.size() : heard.find(endLetter);
        ASSERT_NE(end, std::string::npos) << heard;
        if (c.at == EndAt::AfterAnswer)
            EXPECT_EQ(heard.substr(0, before.size()), before) << heard;
        else
            EXPECT_EQ(heard, before + endLetter + after);
        // Stored where the last message went and was taken (a moment after an answer, the program
        // may have sent it).
        const bool lastTaken = atRead || (c.nth == kMessages && !inPlace);
        if (c.at != EndAt::AfterAnswer || lastTaken)
            EXPECT_EQ(sim_->storedSizes(kTable).size(), stored + (lastTaken ? 1 : 0));
        // On the line as the message it ends came, or (a moment after its answer) later.
        const std::size_t endedAt = sim_->endsSent()[endsBefore] - receivedBefore;
        const std::size_t messageAt = atRead ? kMessages + 1 : std::size_t(c.nth);
        if (c.at == EndAt::AfterAnswer)
            EXPECT_GE(endedAt, messageAt);
        else
            EXPECT_EQ(endedAt, messageAt);
        if (c.end == Ending::LineLost)
            EXPECT_TRUE(lineLost());
    }
    // A lost serial line carries frames again once revived, a LAN line once connected again.
    sim_->reviveLine();
    connect();
    const std::size_t from = link_->heard().size();
    read();
    EXPECT_TRUE(link_->waitFor([&] { return heardSince(from) == "DDL"; })) << heardSince(from);
}

// A session ended a number of real milliseconds after the upload's first message: the end comes
// as the system's own event, counted as due until it has gone.
TEST_P(SystemSide, TheSessionEndsAtAMomentOfTheUpload)
{
    for (const Ending end : {Ending::Logout, Ending::OtherPc, Ending::LineLost}) {
        SCOPED_TRACE(int(end));
        sim_->reviveLine();
        connect();
        const std::size_t from = link_->heard().size();
        const std::size_t endsBefore = sim_->endsSent().size();
        const std::size_t receivedBefore = sim_->received().size();
        sim_->endSessionAfter(kTable, 50, end);
        ASSERT_TRUE(link_->send(programside::uploadOf(kTable, 1, false)));
        ASSERT_TRUE(link_->waitFor([&] { return sim_->endsSent().size() > endsBefore && sim_->answersDue() == 0; }));
        link_->settle(30);
        EXPECT_EQ(heardSince(from), end == Ending::LineLost ? "A" : end == Ending::Logout ? "AO" : "AN");
        EXPECT_EQ(sim_->endsSent()[endsBefore], receivedBefore + 1) << "after the first message, unasked";
        if (end == Ending::LineLost)
            EXPECT_TRUE(lineLost());
    }
}

INSTANTIATE_TEST_SUITE_P(Links, SystemSide, ::testing::Values(sim::Transport::Lan, sim::Transport::Serial),
                         [](const auto& info) { return info.param == sim::Transport::Lan ? "Lan" : "Serial"; });

} // namespace
