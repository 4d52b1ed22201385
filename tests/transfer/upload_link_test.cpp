// Uploads and downloads against the simulated system over the LAN and a direct cable: the
// system's tables follow what the program sends, long records travel in counted-down parts,
// and every way an upload can fail is reported.

#include "upload_fixture.h"

#include "../common/outside_wait.h"
#include "../crash/failing_disk.h"

#include "link/link_globals.h"
#include "link/link_internal.h"
#include "link/request_end.h"
#include "sheetdef/headless_host.h"
#include "sheetdef/lookups.h"
#include "shellstate/shell_globals.h"
#include "transfer/encoder.h"
#include "transfer/transfer_globals.h"

#include <algorithm>

#include <QTest>

namespace {

using sim::Outcome;

TEST_P(Upload, TheSystemsTableHoldsWhatWasSentAndServesItBack)
{
    std::uint8_t outcome = LINK_OK;
    outcome = EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
    EXPECT_EQ(outcome, LINK_OK);
    EXPECT_TRUE(script_->prompts().empty());
    EXPECT_EQ(systemRows(kStationForward), workRows(QStringLiteral("102")));
    EXPECT_EQ(progressLines_.last(), QStringLiteral("102 : Call Forward|") + LoadTitleString(6025));

    // The system's copy changes, and a download brings it into the work database.
    sim_->store().database().execute(QStringLiteral("UPDATE 102 SET all_digits = '777' WHERE port_no = 21"));
    outcome = RequestMessage(forwardMsg_, SUB_NONE, QString());
    EXPECT_EQ(outcome, LINK_OK);
    EXPECT_EQ(workRows(QStringLiteral("102"))[1][2], db::Value(QStringLiteral("777")));
}

TEST_P(Upload, LongRecordsTravelInCountedDownParts)
{
    const std::int16_t msgId = messageOf(kIpPhoneOptions);
    gdbWork->execute(QStringLiteral("DELETE * FROM 8411"));
    addWorkRow(QStringLiteral("8411"), std::vector<db::Value>(112, db::Value(7)));
    const std::uint8_t outcome = EncodeMmcTableForUpload(msgId, KIND_UPLOAD_MIDDLE);
    ASSERT_EQ(outcome, LINK_OK);
    const std::vector<sim::Received> parts = uploadsOf(msgId);
    ASSERT_EQ(parts.size(), 4u);
    const int lengths[] = {72, 72, 72, 4};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parts[i].data.size(), lengths[i]);
        EXPECT_EQ(parts[i].subIndex, 3 - i) << "the part counter counts down to 0";
        EXPECT_EQ(parts[i].sequence, i + 1);
        EXPECT_EQ(parts[i].kind, KIND_UPLOAD_MIDDLE);
        EXPECT_EQ(parts[i].code, i == 3 ? CODE_LAST : CODE_MORE);
    }
    EXPECT_EQ(systemRows(kIpPhoneOptions), workRows(QStringLiteral("8411")));
}

TEST_P(Upload, AnIdAbove255CarriesItsHighBitBesideThePartCounter)
{
    makeOddTable(2);
    const std::uint8_t outcome = EncodeMmcTableForUpload(kOddMessage, KIND_UPLOAD_SHEET);
    ASSERT_EQ(outcome, LINK_OK);
    std::vector<int> subs;
    std::vector<int> lengths;
    for (const sim::Received& part : uploadsOf(kOddMessage)) {
        subs.push_back(part.subIndex);
        lengths.push_back(int(part.data.size()));
    }
    EXPECT_EQ(subs, (std::vector<int>{0x11, 0x10, 0x11, 0x10}));
    EXPECT_EQ(lengths, (std::vector<int>{72, 58, 72, 58}));
}

TEST_P(Upload, ARetryAnswerSendsTheSameMessageAgain)
{
    sim_->script().add(forwardMsg_, Outcome::Retry, 3);
    const std::uint8_t outcome = EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
    EXPECT_EQ(outcome, LINK_OK);
    const std::vector<sim::Received> sent = uploadsOf(forwardMsg_);
    ASSERT_EQ(sent.size(), 7u) << "four messages, the first sent four times";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sent[i].sequence, 1);
    EXPECT_EQ(sent[4].sequence, 2);
    EXPECT_EQ(systemRows(kStationForward), workRows(QStringLiteral("102")));
}

// A refusal in its message's own wait: the system took nothing of it, and the same message goes
// again at once, ten times in all; the messages before it went once.
TEST_P(Upload, ARefusedMessageEndsTheUploadAfterTenTries)
{
    makeOddTable(2);
    sim_->script().add(kOddMessage, Outcome::Accept, 1);
    sim_->script().add(kOddMessage, Outcome::NotAccepted, 0);
    script_->answer(dialogs::OK);
    const std::uint8_t outcome = EncodeMmcTableForUpload(kOddMessage, KIND_UPLOAD_SHEET);
    EXPECT_EQ(outcome, LINK_NOT_ACCEPTED);
    std::vector<int> tenTries(std::size_t(LINK_TRIES), 2);
    tenTries.insert(tenTries.begin(), 1);
    EXPECT_EQ(sequencesOf(uploadsOf(kOddMessage)), tenTries);
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_EQ(script_->prompts()[0].text, LoadTitleString(2300));
    EXPECT_EQ(script_->prompts()[0].title, LoadTitleString(2301));
    EXPECT_EQ(script_->prompts()[0].style, dialogs::Critical);
}

// A silence is no refusal: where the table's last message never went the system cannot hold it
// (9513, under "Upload Failed"), where it went whether the system holds it is not known (9509,
// under a title that says so); the table is named.
bool lastMessageWent(const std::vector<sim::Received>& sent)
{
    return std::any_of(sent.begin(), sent.end(), [](const sim::Received& m) { return m.code == CODE_LAST; });
}

QString silenceBox(const std::vector<sim::Received>& sent)
{
    return LoadTitleString(lastMessageWent(sent) ? 9509 : 9513) + QStringLiteral("\n    102 : Call Forward");
}

QString silenceTitle(const std::vector<sim::Received>& sent)
{
    return LoadTitleString(lastMessageWent(sent) ? 9979 : 2301);
}

std::uint8_t silenceOutcome(const std::vector<sim::Received>& sent)
{
    return lastMessageWent(sent) ? LINK_NOT_KNOWN : LINK_FAILED;
}

TEST_P(Upload, ASilentSystemFailsTheUploadWithoutCallingItARefusal)
{
    shortTimeOuts();
    sim_->script().add(forwardMsg_, Outcome::Silence, 0);
    script_->answer(dialogs::OK);
    const std::uint8_t outcome = EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
    EXPECT_EQ(outcome, silenceOutcome(uploadsOf(forwardMsg_)));
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_EQ(script_->prompts()[0].text, silenceBox(uploadsOf(forwardMsg_)));
    EXPECT_EQ(script_->prompts()[0].title, silenceTitle(uploadsOf(forwardMsg_)));
}

TEST_P(Upload, ALostLineEndsTheUpload)
{
    shortTimeOuts();
    const auto before = systemRows(kStationForward);
    sim_->script().add(forwardMsg_, Outcome::DropMidReply, 0);
    script_->answer(dialogs::OK);
    const std::uint8_t outcome = EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
    ASSERT_EQ(script_->prompts().size(), 1u);
    if (GetParam() == LinkUnderTest::Lan) {
        EXPECT_EQ(outcome, LINK_LOST);
        EXPECT_EQ(script_->prompts()[0].text, lostLinkText());
        EXPECT_EQ(script_->prompts()[0].title, LoadTitleString(2228));
        EXPECT_EQ(uploadsOf(forwardMsg_).size(), 1u) << "nothing is sent on a closed socket";
    } else {
        EXPECT_EQ(outcome, silenceOutcome(uploadsOf(forwardMsg_))) << "a cable without an answer";
        EXPECT_EQ(script_->prompts()[0].text, silenceBox(uploadsOf(forwardMsg_)));
    }
    EXPECT_EQ(systemRows(kStationForward), before) << "an upload cut short changes nothing in the system";
}

// The line goes dead inside the table for longer than a step; the system then drops the messages
// it had of the table.
TEST_P(Upload, AfterADeadLineInsideATableTheTableGoesAgainFromItsFirstMessage)
{
    if (GetParam() != LinkUnderTest::Serial)
        GTEST_SKIP() << "a serial line's silence";
    shortTimeOuts(kScale);   // ends by a time-out: the link's own waits
    sim_->script().add(forwardMsg_, Outcome::Accept, 2);
    sim_->script().add(forwardMsg_, Outcome::DeadLine);
    const std::uint8_t outcome = EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
    EXPECT_EQ(outcome, LINK_OK);
    EXPECT_TRUE(script_->prompts().empty());
    EXPECT_EQ(systemRows(kStationForward), workRows(QStringLiteral("102")));
    std::vector<int> sequences;
    for (const sim::Received& message : uploadsOf(forwardMsg_))
        sequences.push_back(message.sequence);
    ASSERT_GE(sequences.size(), 4u);
    EXPECT_EQ(std::vector<int>(sequences.end() - 4, sequences.end()), (std::vector<int>{1, 2, 3, 4}));
}

// The sequences of what the system received, cut where each try of the table starts (at 1).
std::vector<std::vector<int>> triesOf(const std::vector<int>& sequences)
{
    std::vector<std::vector<int>> tries;
    for (int sequence : sequences) {
        if (sequence == 1 || tries.empty())
            tries.emplace_back();
        tries.back().push_back(sequence);
    }
    return tries;
}

// Which message of the four of 102 meets which answer, and the sequence numbers the system
// then receives. A message the system may have taken (no acknowledgement within the wait) is
// never sent again alone: the table goes again from its first message, and is read back. A
// refused one took nothing, and goes again by itself at once. Where a late answer lands depends on
// the machine's load: those cases hold every try whole and the outcome true of the system.
struct ResendCase {
    const char* name;
    std::vector<Outcome> answers;   // one per message, in order; the rest accepted
    std::vector<int> sequences;
};

TEST_P(Upload, AMessageThatMetNoAcknowledgementIsNeverSentAgainAlone)
{
    shortTimeOuts(kScale);   // ends by a time-out: the link's own waits
    const ResendCase cases[] = {
        {"the last acknowledgement after the wait", {Outcome::LateAck}, {1, 2, 3, 4, 1, 2, 3, 4}},
        {"a middle acknowledgement after the wait", {Outcome::Accept, Outcome::LateAnswer}, {1, 2, 1, 2, 3, 4}},
        {"a middle message unanswered", {Outcome::Accept, Outcome::Silence}, {1, 2, 1, 2, 3, 4}},
        {"the first message unanswered", {Outcome::Silence}, {1, 1, 2, 3, 4}},
        {"a middle message refused", {Outcome::Accept, Outcome::NotAccepted}, {1, 2, 2, 3, 4}},
    };
    const std::vector<std::vector<db::Value>> table = workRows(QStringLiteral("102"));
    for (const ResendCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The late answers of the case before are out: they answered that upload, not this one.
        ASSERT_TRUE(waitUntilOutside([this] { return sim_->answersDue() == 0; }));
        const std::size_t before = uploadsOf(forwardMsg_).size();
        const std::size_t storesBefore = sim_->storedSizes(forwardMsg_).size();
        const std::size_t told = script_->prompts().size();
        sim_->store().database().execute(QStringLiteral("DELETE * FROM 102"));
        for (Outcome answer : c.answers)
            sim_->script().add(forwardMsg_, answer);
        script_->answer(dialogs::OK);
        const std::uint8_t outcome = EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
        const std::vector<sim::Received> sent = uploadsOf(forwardMsg_);
        const std::vector<sim::Received> sentNow(sent.begin() + std::ptrdiff_t(before), sent.end());
        const std::vector<int> sequences = sequencesOf(sentNow);
        const bool late = std::ranges::any_of(c.answers, [](Outcome answer) {
            return answer == Outcome::LateAck || answer == Outcome::LateAnswer;
        });
        if (late) {
            // Where a late answer lands depends on the machine's load: after its wait as scripted,
            // in a later wait, or on a starved core in its own. No message goes again alone, and
            // the outcome is what the system holds: saved and whole, or not known.
            for (const std::vector<int>& oneTry : triesOf(sequences)) {
                for (std::size_t i = 0; i < oneTry.size(); ++i)
                    EXPECT_EQ(oneTry[i], int(i) + 1) << "no message goes alone, out of its table";
            }
            if (outcome != LINK_OK) {
                EXPECT_EQ(outcome, LINK_NOT_KNOWN);
                ASSERT_EQ(script_->prompts().size(), told + 1);
                EXPECT_TRUE(script_->prompts().back().text.contains(LoadTitleString(9509))
                            || script_->prompts().back().text.contains(LoadTitleString(9955)))
                    << script_->prompts().back().text.toStdString();
                sim_->script().clear();
                continue;
            }
        } else {
            EXPECT_EQ(outcome, LINK_OK);
            EXPECT_EQ(sequences, c.sequences);
        }
        EXPECT_EQ(script_->prompts().size(), told);
        EXPECT_EQ(systemRows(kStationForward), table) << "the system's table is whole";
        const std::vector<int> stores = sim_->storedSizes(forwardMsg_);
        for (std::size_t i = storesBefore; i < stores.size(); ++i)
            EXPECT_EQ(stores[i], stores[storesBefore]) << "every table the system stored was whole";
        sim_->script().clear();
    }
}

// On a serial line the handshake ACK of a message's frame is lost, and the system's acknowledgement
// is announced in its place: the system took the message, but the program cannot tell that answer
// from a late one of an earlier message. The message never goes again alone: the table goes again
// from its first message, and the table the system holds is read back.
TEST_P(Upload, AMessageWhoseHandshakeMetTheSystemsAnnouncementIsNeverSentAgainAlone)
{
    if (GetParam() != LinkUnderTest::Serial)
        GTEST_SKIP() << "a serial line's handshake";
    const struct {
        const char* name;
        std::vector<Outcome> answers;
        std::vector<int> sequences;
    } cases[] = {
        {"the first message", {Outcome::HandshakeLost}, {1, 1, 2, 3, 4}},
        {"a middle message", {Outcome::Accept, Outcome::HandshakeLost}, {1, 2, 1, 2, 3, 4}},
        {"the last message", {Outcome::Accept, Outcome::Accept, Outcome::Accept, Outcome::HandshakeLost},
         {1, 2, 3, 4, 1, 2, 3, 4}},
    };
    const std::vector<std::vector<db::Value>> table = workRows(QStringLiteral("102"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = uploadsOf(forwardMsg_).size();
        const int readsBefore = sim_->receivedCount(forwardMsg_) - int(before);
        sim_->store().database().execute(QStringLiteral("DELETE * FROM 102"));
        for (Outcome answer : c.answers)
            sim_->script().add(forwardMsg_, answer);
        const std::uint8_t outcome = EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
        const std::vector<sim::Received> sent = uploadsOf(forwardMsg_);
        EXPECT_EQ(sequencesOf({sent.begin() + std::ptrdiff_t(before), sent.end()}), c.sequences);
        EXPECT_EQ(outcome, LINK_OK);
        EXPECT_TRUE(script_->prompts().empty());
        EXPECT_EQ(systemRows(kStationForward), table) << "the system's table is whole";
        EXPECT_GT(sim_->receivedCount(forwardMsg_) - int(sent.size()), readsBefore) << "read back";
        sim_->script().clear();
    }
}

// Every acknowledgement of the table's last message comes after the wait: the table goes again
// from its first message, whole each time, and the program never claims what it cannot know:
// the box says the system may or may not have taken it, or (where a late acknowledgement came
// just as the next try began) the table it says went is the system's whole. How many tries a
// time-out under load adds is not fixed.
TEST_P(Upload, WhenEveryLastAcknowledgementIsLateTheBoxSaysTheOutcomeIsNotKnown)
{
    shortTimeOuts();
    sim_->script().add(forwardMsg_, Outcome::LateAck, 0);
    script_->answer(dialogs::OK);
    const std::uint8_t outcome = EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
    const std::vector<std::vector<int>> tries = triesOf(sequencesOf(uploadsOf(forwardMsg_)));
    ASSERT_FALSE(tries.empty());
    EXPECT_LE(tries.size(), std::size_t(LINK_TRIES));
    for (const std::vector<int>& oneTry : tries) {
        for (std::size_t i = 0; i < oneTry.size(); ++i)
            EXPECT_EQ(oneTry[i], int(i) + 1) << "no message goes alone, out of its table";
    }
    if (script_->prompts().empty()) {
        EXPECT_EQ(outcome, LINK_OK);
        EXPECT_EQ(systemRows(kStationForward), workRows(QStringLiteral("102")));
        return;
    }
    EXPECT_EQ(outcome, LINK_NOT_KNOWN) << "every try's last message went";
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_EQ(script_->prompts()[0].text, silenceBox(uploadsOf(forwardMsg_)));
}

// How the system answers the four messages of 102 in time: an answer later than the program's
// wait, a result code in the pause behind an acknowledgement, answers slower than the pause, E2
// or E3 to a message sent again, a second answer to one message that a system slower than the
// pause gives after the pause is over (in the next message's wait). Whatever the timing, the
// program either says the table went and the system holds it whole (where answers did not pair,
// once it has read the table back), or its box says it did not (2300, 9508) or that the system
// may or may not have it (9955, 9509).
struct TimingCase {
    const char* name;
    std::vector<Outcome> answers;   // in the order the system receives the messages; then accepted
    int slowAnswerMs = 0;           // every answer this long after its message
    bool refusedForGood = false;    // the system refuses the table's last message at every try
    int secondAnswerMs = 1;         // a second answer (RefusedAfterAck, AckTwice) this long behind the first
};

TEST_P(Upload, WhateverTheTimingTheProgramSaysWhatTheSystemHolds)
{
    shortTimeOuts(kScale);   // ends by a time-out: the link's own waits
    const TimingCase cases[] = {
        {"a middle acknowledgement late, then a slow answer", {Outcome::Accept, Outcome::LateAnswer}, 30},
        {"the last acknowledgement late, then slow answers",
         {Outcome::Accept, Outcome::Accept, Outcome::Accept, Outcome::LateAnswer}, 30},
        {"the second acknowledgement late, E3 to the resent first message",
         {Outcome::Accept, Outcome::LateAnswer, Outcome::Retry}},
        {"the last acknowledgement late, E2 to the resent first message",
         {Outcome::Accept, Outcome::Accept, Outcome::Accept, Outcome::LateAnswer, Outcome::NotAccepted}},
        {"the second acknowledgement late, E2 to the resent second message",
         {Outcome::Accept, Outcome::LateAnswer, Outcome::Accept, Outcome::NotAccepted}},
        {"a refusal in the pause behind a middle acknowledgement", {Outcome::Accept, Outcome::RefusedAfterAck}},
        {"a refusal in the pause behind the last acknowledgement",
         {Outcome::Accept, Outcome::Accept, Outcome::Accept, Outcome::RefusedAfterAck}},
        {"answers slower than the pause", {}, 30},
        {"answers slower than the pause, the last message refused", {Outcome::Accept, Outcome::Accept, Outcome::Accept},
         30, true},
        {"answers slower than the pause, a middle message refused behind its acknowledgement",
         {Outcome::Accept, Outcome::RefusedAfterAck}, 30, false, 20},
        {"answers slower than the pause, the first message refused behind its acknowledgement",
         {Outcome::RefusedAfterAck}, 30, false, 20},
        {"answers slower than the pause, the first message acknowledged twice, the second refused",
         {Outcome::AckTwice, Outcome::NotAccepted}, 30, false, 20},
        {"answers slower than the pause, a middle message acknowledged twice",
         {Outcome::Accept, Outcome::AckTwice}, 30, false, 20},
    };
    const std::vector<std::vector<db::Value>> table = workRows(QStringLiteral("102"));
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim_->store().database().execute(QStringLiteral("DELETE * FROM 102"));
        sim_->script().clear();
        sim_->setUploadAnswerDelay(c.slowAnswerMs);
        sim_->setStrayDelay(c.secondAnswerMs);
        for (Outcome answer : c.answers)
            sim_->script().add(forwardMsg_, answer);
        if (c.refusedForGood)
            sim_->script().add(forwardMsg_, Outcome::NotAccepted, 0);
        const std::size_t told = script_->prompts().size();
        script_->answer(dialogs::OK);
        const std::uint8_t outcome = EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
        // The late answers of this case are out, and whatever they asked to check is done, before
        // the next starts: the system holds the table, or the program told it does not.
        ASSERT_TRUE(QTest::qWaitFor([this] { return sim_->answersDue() == 0; }, 60000));
        QTest::qWaitFor([&] { return systemRows(kStationForward) == table || script_->prompts().size() > told; }, 20000);
        const std::vector<QString> boxes = [&] {
            std::vector<QString> texts;
            for (std::size_t i = told; i < script_->prompts().size(); ++i)
                texts.push_back(script_->prompts()[i].text);
            return texts;
        }();
        if (boxes.empty()) {
            EXPECT_FALSE(c.refusedForGood) << "a table the system refused is never called saved";
            EXPECT_EQ(outcome, LINK_OK);
            EXPECT_EQ(systemRows(kStationForward), table) << "the program says the table went: the system holds it whole";
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(outcome, LINK_OK);
            EXPECT_TRUE(boxes[0] == LoadTitleString(2300) || boxes[0] == LoadTitleString(9955)
                        || boxes[0].startsWith(LoadTitleString(9508)) || boxes[0].startsWith(LoadTitleString(9509)))
                << boxes[0].toStdString();
            // Not taken, or not held: the system lacks the table. Not known: the save keeps the rows.
            if (boxes[0] == LoadTitleString(2300) || boxes[0].startsWith(LoadTitleString(9508)))
                EXPECT_NE(systemRows(kStationForward), table) << "said not held: the system lacks the table";
            if (boxes[0].startsWith(LoadTitleString(9508)))
                EXPECT_EQ(int(outcome), LINK_NOT_HELD);
            if (boxes[0].startsWith(LoadTitleString(9509)))
                EXPECT_EQ(int(outcome), LINK_NOT_KNOWN) << "the typed rows are kept";
        }
        if (c.refusedForGood)
            EXPECT_EQ(boxes, std::vector<QString>{LoadTitleString(2300)});
    }
    sim_->setUploadAnswerDelay(0);
    sim_->setStrayDelay(1);
}

// The system acknowledges the table's last message without taking it, and refuses it once the
// upload has ended and no wait is left: the refusal reaches the session, which reads the table back
// once the running routine is over; the system holds something else, so the table goes again and is
// read back again. Nothing is told: the system holds the table. A serial line reads the refusal as
// the next exchange is announced.
TEST_P(Upload, ARefusalAfterTheUploadHasEndedIsCheckedByReadingTheTableBack)
{
    const auto before = systemRows(kStationForward);
    ASSERT_NE(before, workRows(QStringLiteral("102")));
    sim_->script().add(forwardMsg_, Outcome::Accept, 3);
    sim_->script().add(forwardMsg_, Outcome::AckKeepTable);
    ASSERT_EQ(EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET), LINK_OK);
    ASSERT_EQ(systemRows(kStationForward), before) << "the system kept its table";
    if (GetParam() == LinkUnderTest::Serial) {
        sim_->announceRefusal(forwardMsg_);
        RequestMessage(messageOf(kIpPhoneOptions), SUB_NONE, QString());
    } else {
        sim_->sendRefusal(forwardMsg_);
    }
    EXPECT_TRUE(QTest::qWaitFor([this] { return systemRows(kStationForward) == workRows(QStringLiteral("102")); }, 20000))
        << "the table went again";
    EXPECT_TRUE(script_->prompts().empty());
    const std::vector<int> stores = sim_->storedSizes(forwardMsg_);
    EXPECT_EQ(stores.size(), 1u) << "stored once, whole";
}

// The system answers a table after its upload had gone through, and the file's rows have changed
// since (emptied and saved, which sends nothing, or no longer readable): the table read back is
// compared with what the upload sent, not with the file's rows of now. Where the system holds it,
// nothing is told; where it does not, the box names the table as not held, and the table does not
// go again: the file no longer gives the rows that went.
TEST_P(Upload, ALateAnswerIsCheckedAgainstWhatTheUploadSent)
{
    shortTimeOuts(kScale);   // ends by a time-out: the link's own waits
    const struct {
        const char* name;
        const char* change;
        bool taken;   // whether the system took the table
        std::uint8_t code;
        bool told;
    } cases[] = {
        {"a refusal, the table not taken and emptied since", "DELETE * FROM 102", false, CODE_NOT_ACCEPTED, true},
        {"an acknowledgement, the table emptied since", "DELETE * FROM 102", true, CODE_ACK, false},
        {"a refusal, the table no longer readable", "DROP TABLE 102", true, CODE_NOT_ACCEPTED, false},
    };
    const std::int16_t other = messageOf(kIpPhoneOptions);
    const db::TableDef forwards = gdbWork->tableDef(QStringLiteral("102"));
    const auto rows = workRows(QStringLiteral("102"));
    ASSERT_NE(systemRows(kStationForward), rows);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!gdbWork->hasTable(QStringLiteral("102")))
            gdbWork->createTable(forwards);
        gdbWork->execute(QStringLiteral("DELETE * FROM 102"));
        for (const auto& row : rows)
            addWorkRow(QStringLiteral("102"), row);
        sim_->script().clear();
        if (!c.taken) {
            sim_->script().add(forwardMsg_, Outcome::Accept, 3);
            sim_->script().add(forwardMsg_, Outcome::AckKeepTable);
        }
        ASSERT_EQ(EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET), LINK_OK);
        gdbWork->execute(QString::fromLatin1(c.change));
        if (gdbWork->hasTable(QStringLiteral("102")))
            EXPECT_EQ(EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET), LINK_OK) << "saved: nothing goes";
        const std::size_t sent = uploadsOf(forwardMsg_).size();
        const int readBacks = readBacksOf(*sim_, forwardMsg_);
        const std::size_t told = script_->prompts().size();
        if (c.told)
            script_->answer(dialogs::OK);
        sim_->sendAheadOfAnswer(other, sim::makeMessage(forwardMsg_, SUB_NONE, 1, c.code));
        RequestMessage(other, SUB_NONE, QString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return readBacksOf(*sim_, forwardMsg_) > readBacks; }, 20000)) << "read back";
        ASSERT_EQ(script_->prompts().size(), told + (c.told ? 1 : 0));
        if (c.told) {
            EXPECT_EQ(script_->prompts().back().text, LoadTitleString(kTextUploadNotHeld) + QStringLiteral("\n    102 : Call Forward"));
            EXPECT_NE(systemRows(kStationForward), rows) << "not held: the system lacks the table";
        }
        EXPECT_EQ(uploadsOf(forwardMsg_).size(), sent) << "nothing went again";
        EXPECT_EQ(readBacksOf(*sim_, forwardMsg_), readBacks + 1);
    }
}

// A serial line answers with 0x00-0x03 for the result codes E0-E3; on the LAN those are codes of
// data frames, never an answer. A frame means the same in its message's wait and after the
// table's last answer: on a serial line 0x02 refuses (the message goes again at once; after the
// last answer the table is read back), on the LAN it is passed over (the table goes on once;
// nothing is noted to check).
TEST_P(Upload, AShortResultCodeAnswersOnASerialLineOnlyInItsWaitAndAfterIt)
{
    constexpr std::uint8_t kShortRefusal = 0x02;
    const bool serial = GetParam() == LinkUnderTest::Serial;
    sim_->setSerialShortCodes(true);
    if (serial)
        sim_->script().add(forwardMsg_, Outcome::NotAccepted);
    else
        sim_->sendAheadOfAnswer(forwardMsg_, sim::makeMessage(forwardMsg_, 1, 1, kShortRefusal));
    EXPECT_EQ(EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET), LINK_OK);
    EXPECT_EQ(sequencesOf(uploadsOf(forwardMsg_)), serial ? (std::vector<int>{1, 1, 2, 3, 4}) : (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(systemRows(kStationForward), workRows(QStringLiteral("102")));

    const int readBacks = readBacksOf(*sim_, forwardMsg_);
    const std::int16_t other = messageOf(kIpPhoneOptions);
    sim_->sendAheadOfAnswer(other, sim::makeMessage(forwardMsg_, SUB_NONE, 1, kShortRefusal));
    RequestMessage(other, SUB_NONE, QString());
    if (serial) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return readBacksOf(*sim_, forwardMsg_) > readBacks; }, 20000)) << "read back";
    } else {
        EXPECT_TRUE(TakeAnsweredAfterUpload().refused.empty()) << "no answer of the table";
    }
    EXPECT_TRUE(script_->prompts().empty());
    EXPECT_EQ(uploadsOf(forwardMsg_).size(), serial ? 5u : 4u) << "nothing went again";
}

// The system refuses a save of the table after its upload ended, and the refusal is read while a
// routine still runs; the technician saves again and the whole table goes through. The refusal
// of the first save is not told after the second, where it would read as the second's.
TEST_P(Upload, ARefusalOfAnEarlierSaveIsNotToldOnceTheTableWentThroughAgain)
{
    sim_->script().add(forwardMsg_, Outcome::Accept, 3);
    sim_->script().add(forwardMsg_, Outcome::RefusedAfterAck);
    sim_->setStrayDelay(300);
    script_->answer(dialogs::OK);
    ASSERT_EQ(EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET), LINK_OK);
    ASSERT_TRUE(waitUntil([this] { return sim_->answersDue() == 0; }, 60000));
    pause(50);
    sim_->setStrayDelay(1);
    ASSERT_EQ(EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET), LINK_OK);
    EXPECT_EQ(systemRows(kStationForward), workRows(QStringLiteral("102")));
    // Whatever the system sends after the second save has gone and been read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return sim_->answersDue() == 0; }, 60000));
    QTest::qWait(50);
    EXPECT_TRUE(script_->prompts().empty()) << script_->prompts().front().text.toStdString();
}

// The system refuses an earlier table's last message behind its acknowledgement (it did not take
// it), and the refusal comes while the next table's first message awaits its answer. It is the
// session's, with its whole id (also where the two ids share their low byte): the next table goes
// through whole, and the earlier one is read back once the routine is over and goes again. The
// refusal is scripted on the next table's first message, whatever the machine's load.
TEST_P(Upload, ARefusalOfAnEarlierTableInTheNextTablesWaitIsCheckedAsThatTables)
{
    struct EarlierTable {
        const char* name;
        std::int16_t msgId;
        QString table;
    };
    constexpr std::int16_t kLowByteTwin = kOddMessage - 256;
    const EarlierTable earlier[] = {{"another id", forwardMsg_, QStringLiteral("102")},
                                    {"an id 256 below the next table's", kLowByteTwin, QStringLiteral("9044")}};
    makeOddTable(1);
    addMapRow(kLowByteTwin, 9044, 2, 130, {2, 128});
    createWorkTable(QStringLiteral("9044"), {integerField("key"), textField("text", 128)});
    addWorkRow(QStringLiteral("9044"), {1, QStringLiteral("one")});
    // The system holds the two tables too, to be read back.
    for (const QString& name : {QStringLiteral("9044"), kOddTable})
        sim_->store().database().createTable(gdbWork->tableDef(name));
    for (const EarlierTable& table : earlier) {
        SCOPED_TRACE(table.name);
        const std::int16_t first = table.msgId;
        const int firstMessages = int(uploadsOf(first).size());
        sim_->script().clear();
        EncodeMmcTableForUpload(first, KIND_UPLOAD_SHEET);
        const int messages = int(uploadsOf(first).size()) - firstMessages;
        ASSERT_GE(messages, 1);
        sim_->store().database().execute(QStringLiteral("DELETE * FROM ") + table.table);
        const std::size_t firstStored = sim_->storedSizes(first).size();
        if (messages > 1)
            sim_->script().add(first, Outcome::Accept, messages - 1);
        sim_->script().add(first, Outcome::AckKeepTable);
        sim_->sendAheadOfAnswer(kOddMessage, sim::makeMessage(first, 0, 1, sim::kCodeNotAccepted), sim::AheadOf::UploadStart);
        const std::size_t nextStored = sim_->storedSizes(kOddMessage).size();
        EXPECT_EQ(EncodeMmcTableForUpload(first, KIND_UPLOAD_SHEET), LINK_OK) << "its last answer was an acknowledgement";
        EXPECT_EQ(EncodeMmcTableForUpload(kOddMessage, KIND_UPLOAD_SHEET), LINK_OK);
        EXPECT_EQ(sim_->storedSizes(kOddMessage).size(), nextStored + 1) << "the next table went whole, once";
        EXPECT_TRUE(QTest::qWaitFor([&] { return sim_->storedSizes(first).size() > firstStored; }, 20000))
            << "the earlier table went again";
        EXPECT_TRUE(script_->prompts().empty());
        EXPECT_EQ(systemRows(std::int16_t(table.table.toInt())), workRows(table.table));
    }
}

// The system answers a table whose upload went through again while the program is idle: it
// refuses it, or acknowledges its last message again (its answers did not pair); the program ends
// (File / Exit) or goes off-line. The answer, read as the logout goes, is told before, in a box
// titled by what it tells: a refusal, or an outcome not known.
TEST_P(Upload, ALateAnswerReadAsTheSessionEndsIsToldBeforeTheEnd)
{
    shortTimeOuts(kScale);   // ends by a time-out: the link's own waits
    struct LateAnswer {
        Outcome answer;
        int lead;
        int title;
    };
    const LateAnswer answers[] = {{Outcome::RefusedAfterAck, 9541, 2301}, {Outcome::AckTwice, 9509, 9979}};
    const SessionEnd ends[] = {SessionEnd::Exit, SessionEnd::ModeOffLine};
    for (const LateAnswer& late : answers) {
        for (const SessionEnd end : ends) {
            SCOPED_TRACE(std::string(end == SessionEnd::Exit ? "Exit " : "Mode Off-Line ") + std::to_string(late.lead));
            if (gbOnLine != -1)
                ASSERT_TRUE(goOnLine());
            sim_->script().clear();
            sim_->script().add(forwardMsg_, Outcome::Accept, 3);
            sim_->script().add(forwardMsg_, late.answer);
            sim_->setStrayDelay(1000);
            const std::size_t told = script_->prompts().size();
            script_->answer(dialogs::OK);
            ASSERT_EQ(EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET), LINK_OK);
            ASSERT_TRUE(waitUntil([this] { return sim_->answersDue() == 0; }, 60000));
            EndSession(end);
            ASSERT_EQ(script_->prompts().size(), told + 1) << "told before the session's end returns";
            EXPECT_EQ(script_->prompts()[told].text, LoadTitleString(late.lead) + QStringLiteral("\n    102 : Call Forward"));
            EXPECT_EQ(script_->prompts()[told].title, LoadTitleString(late.title));
            EXPECT_EQ(gbOnLine, 0);
        }
    }
    sim_->setStrayDelay(1);
}

// The system refuses a table whose upload went through (it kept its old table) ahead of its answer
// to the next table's first message, and answers that message with its logout, all inside one
// command's routine: once the routine is over, one box, the logout's, names the refused table
// under it.
TEST_P(Upload, ARefusalWaitingAtTheSystemsLogoutIsToldInTheLogoutsBox)
{
    makeOddTable(1);
    sim_->store().database().createTable(gdbWork->tableDef(kOddTable));
    sim_->script().add(forwardMsg_, Outcome::Accept, 3);
    sim_->script().add(forwardMsg_, Outcome::AckKeepTable);
    sim_->sendAheadOfAnswer(kOddMessage, sim::makeMessage(forwardMsg_, 0, 1, sim::kCodeNotAccepted), sim::AheadOf::UploadStart);
    sim_->script().add(kOddMessage, Outcome::ForcedLogout);
    script_->answer(dialogs::OK);
    script_->answer(dialogs::OK);
    {
        const SessionRoutine routine;
        ASSERT_EQ(EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET), LINK_OK);
        EXPECT_EQ(EncodeMmcTableForUpload(kOddMessage, KIND_UPLOAD_SHEET), LINK_LOGGED_OUT);
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return gbOnLine == 0; }, 20000));
    QTest::qWait(50);
    std::vector<std::string> boxes;
    for (const dialogs::Prompt& prompt : script_->prompts())
        boxes.push_back(prompt.text.toStdString());
    EXPECT_EQ(boxes, std::vector<std::string>{(LoadTitleString(2279) + QStringLiteral("\n\n") + LoadTitleString(9541)
                                               + QStringLiteral("\n    102 : Call Forward"))
                                                  .toStdString()});
}

// The last acknowledgement comes after the wait (the system stored the table), and the line is
// lost while the table goes again: whether the system holds it cannot be known, and the lost
// link's one box says so, naming the table, once the upload is over.
TEST_P(Upload, ALinkLostWhileTheTableGoesAgainLeavesTheOutcomeNotKnown)
{
    if (GetParam() != LinkUnderTest::Lan)
        GTEST_SKIP() << "a LAN connection that drops";
    shortTimeOuts();
    sim_->store().database().execute(QStringLiteral("DELETE * FROM 102"));
    sim_->script().add(forwardMsg_, Outcome::LateAck);
    sim_->script().add(forwardMsg_, Outcome::Accept);
    sim_->script().add(forwardMsg_, Outcome::DropMidReply);
    script_->answer(dialogs::OK);
    const std::uint8_t outcome = EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
    ASSERT_EQ(systemRows(kStationForward), workRows(QStringLiteral("102"))) << "the system stored the table";
    // On a starved core the late acknowledgement may still meet its own wait: the table went once,
    // saved, and the system holds it.
    if (outcome == LINK_OK && uploadsOf(forwardMsg_).size() == 4u) {
        EXPECT_TRUE(script_->prompts().empty());
        EXPECT_EQ(gbOnLine, -1);
        return;
    }
    EXPECT_EQ(outcome, LINK_NOT_KNOWN) << "the typed rows are kept";
    ASSERT_TRUE(QTest::qWaitFor([] { return gbOnLine == 0; }, 20000));
    QTest::qWait(50);
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_EQ(script_->prompts()[0].text,
              lostLinkText() + QStringLiteral("\n\n") + LoadTitleString(9509) + QStringLiteral("\n    102 : Call Forward"));
}

// A second acknowledgement that comes in the next message's wait, ahead of that message's own:
// every answer after it is one wait late, and one is left after the last. The answers cannot be
// paired: the table is read back, found whole, and is saved once, in one pass and a read-back.
struct RepeatCase {
    const char* name;
    std::vector<Outcome> answers;   // one per message, in order; the rest accepted
    int times = 1;                  // 0: the last answer stays for every later message
};

TEST_P(Upload, AnAcknowledgementRepeatedInTheNextWaitIsCheckedByReadingTheTableBack)
{
    const RepeatCase cases[] = {
        {"the first message acknowledged again, the second taken", {Outcome::AckAgainAtNext}},
        {"a system that acknowledges every message twice", {Outcome::AckAgainAtNext}, 0},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim_->script().clear();
        sim_->store().database().execute(QStringLiteral("DELETE * FROM 102"));
        const std::size_t sentBefore = uploadsOf(forwardMsg_).size();
        const std::size_t storedBefore = sim_->storedSizes(forwardMsg_).size();
        const int readBacks = readBacksOf(*sim_, forwardMsg_);
        for (std::size_t i = 0; i < c.answers.size(); ++i)
            sim_->script().add(forwardMsg_, c.answers[i], i + 1 == c.answers.size() ? c.times : 1);
        const std::uint8_t outcome = EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
        EXPECT_EQ(outcome, LINK_OK);
        EXPECT_TRUE(script_->prompts().empty());
        const std::vector<sim::Received> sent = uploadsOf(forwardMsg_);
        EXPECT_EQ(sequencesOf({sent.begin() + std::ptrdiff_t(sentBefore), sent.end()}), (std::vector<int>{1, 2, 3, 4}))
            << "one pass";
        EXPECT_EQ(readBacksOf(*sim_, forwardMsg_) - readBacks, 1) << "and a read-back";
        EXPECT_EQ(sim_->storedSizes(forwardMsg_).size(), storedBefore + 1) << "saved once";
        EXPECT_EQ(systemRows(kStationForward), workRows(QStringLiteral("102")));
    }
}

// The system gives a table back in its own order, not in the order it was uploaded in (here the
// reverse). The answers of the upload did not pair, so the table is read back: the system holds
// the same records, and the table is saved once, in one pass and a read-back, no box.
TEST_P(Upload, ATableReadBackInTheSystemsOwnOrderIsHeldRecordByRecord)
{
    sim_->setRepliesReversed(true);
    sim_->script().add(forwardMsg_, Outcome::AckAgainAtNext);
    const int readBacks = readBacksOf(*sim_, forwardMsg_);
    EXPECT_EQ(EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET), LINK_OK);
    EXPECT_TRUE(script_->prompts().empty());
    EXPECT_EQ(sequencesOf(uploadsOf(forwardMsg_)), (std::vector<int>{1, 2, 3, 4})) << "sent once";
    EXPECT_EQ(readBacksOf(*sim_, forwardMsg_) - readBacks, 1) << "and read back once";
    EXPECT_EQ(sim_->storedSizes(forwardMsg_).size(), 1u) << "saved once";
    EXPECT_EQ(systemRows(kStationForward), workRows(QStringLiteral("102")));
}

// The answers of the upload did not pair, and the system refuses the read-back's first request or
// asks for it again: the read is asked again, as any request, and learns that the system holds
// the table. Saved, no box.
TEST_P(Upload, AReadBackRefusedOnceIsAskedAgain)
{
    constexpr int kMessages = 4;   // of the station forward table
    for (const Outcome firstAnswer : {Outcome::NotAccepted, Outcome::Retry}) {
        SCOPED_TRACE(firstAnswer == Outcome::Retry ? "asked again" : "refused");
        sim_->script().clear();
        sim_->store().database().execute(QStringLiteral("DELETE * FROM 102"));
        const std::size_t storedBefore = sim_->storedSizes(forwardMsg_).size();
        const int readBacks = readBacksOf(*sim_, forwardMsg_);
        sim_->script().add(forwardMsg_, Outcome::AckAgainAtNext);
        sim_->script().add(forwardMsg_, Outcome::Accept, kMessages - 1);
        sim_->script().add(forwardMsg_, firstAnswer);
        EXPECT_EQ(EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET), LINK_OK);
        EXPECT_TRUE(script_->prompts().empty());
        EXPECT_EQ(readBacksOf(*sim_, forwardMsg_) - readBacks, 2) << "read back, and asked again";
        EXPECT_EQ(sim_->storedSizes(forwardMsg_).size(), storedBefore + 1) << "saved once";
        EXPECT_EQ(systemRows(kStationForward), workRows(QStringLiteral("102")));
    }
}

// An entry of the fault log: its group and number, whether its clearing is asked, a cause, a
// value and 128 data bytes that tell the entries apart.
std::vector<db::Value> logEntry(int group, int index, int clear)
{
    std::vector<db::Value> entry = {group, 0, clear, index, 1, 2, 3, 4, 5, 6, 7, 100 + index};
    entry.resize(140, db::Value(group * 16 + index));
    return entry;
}

// The fault log goes a group at a time, only the entries whose clearing is asked; the system
// keeps its other entries. Where the answers did not pair, the read-back finds the entries sent
// among the system's: saved once, in one pass and a read-back, no box.
TEST_P(Upload, AnUploadOfOneGroupIsHeldWhereTheSystemHoldsItsEntriesAmongOthers)
{
    const std::int16_t logMsg = faultLogEmptied();
    ASSERT_GT(logMsg, 0);
    const QString log = QStringLiteral("997");
    db::Database& system = sim_->store().database();
    for (const int group : {0, 1}) {
        for (const int index : {0, 1})
            addRow(system, log, logEntry(group, index, 0));
    }
    // The group sent is the second (no sheet window to ask); the other group's entry stays.
    addWorkRow(log, logEntry(1, 0, 1));
    addWorkRow(log, logEntry(1, 1, 1));
    addWorkRow(log, logEntry(0, 1, 1));
    sim_->script().add(logMsg, Outcome::AckAgainAtNext);
    const int readBacks = readBacksOf(*sim_, logMsg);
    EXPECT_EQ(EncodeMmcTableForUpload(logMsg, KIND_UPLOAD_SHEET), LINK_OK);
    EXPECT_TRUE(script_->prompts().empty()) << script_->prompts().front().text.toStdString();
    EXPECT_EQ(sequencesOf(uploadsOf(logMsg)), (std::vector<int>{1, 2, 3, 4})) << "one pass: two entries in two parts";
    EXPECT_EQ(readBacksOf(*sim_, logMsg) - readBacks, 1) << "and a read-back";
    EXPECT_EQ(sim_->storedSizes(logMsg).size(), 1u) << "saved once";
    const auto held = rowsOf(system, log);
    EXPECT_EQ(held.size(), 4u);
    EXPECT_NE(std::find(held.begin(), held.end(), logEntry(1, 1, 1)), held.end()) << "the entries sent are held";
    EXPECT_NE(std::find(held.begin(), held.end(), logEntry(0, 1, 0)), held.end()) << "the other group's as they were";
}

// The fault log's upload of one group is acknowledged late, and the check comes while its window
// shows the other group: the table read back is compared with the group that went, held, and
// nothing is told or sent again.
TEST_P(Upload, ALateAnswerOfOneGroupIsCheckedAgainstThatGroupWhateverTheWindowShows)
{
    shortTimeOuts(kScale);   // ends by a time-out: the link's own waits
    const std::int16_t logMsg = faultLogEmptied();
    ASSERT_GT(logMsg, 0);
    const QString log = QStringLiteral("997");
    db::Database& system = sim_->store().database();
    for (const int group : {0, 1}) {
        addRow(system, log, logEntry(group, 0, 0));
        addWorkRow(log, logEntry(group, 0, 1));
    }
    HeadlessHost window;
    window.cboGroup().AddItems({QStringLiteral("0"), QStringLiteral("1")});
    window.cboGroup().setListIndex(1);
    gobjSheetHost = &window;
    EXPECT_EQ(EncodeMmcTableForUpload(logMsg, KIND_UPLOAD_SHEET), LINK_OK);
    window.cboGroup().setListIndex(0);
    const std::size_t sent = uploadsOf(logMsg).size();
    const int readBacks = readBacksOf(*sim_, logMsg);
    const std::int16_t other = messageOf(kIpPhoneOptions);
    sim_->sendAheadOfAnswer(other, sim::makeMessage(logMsg, SUB_NONE, 1, CODE_ACK));
    RequestMessage(other, SUB_NONE, QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return readBacksOf(*sim_, logMsg) > readBacks; }, 20000)) << "read back";
    gobjSheetHost = nullptr;
    EXPECT_TRUE(script_->prompts().empty());
    EXPECT_EQ(uploadsOf(logMsg).size(), sent) << "nothing went again";
    EXPECT_EQ(readBacksOf(*sim_, logMsg), readBacks + 1);
    const auto held = rowsOf(system, log);
    EXPECT_NE(std::find(held.begin(), held.end(), logEntry(0, 0, 0)), held.end()) << "the other group as it was";
}

// The answers of the table did not pair (the first message acknowledged again in the second's
// wait), and the session ends before the system's table can be read: after the last
// acknowledgement, in place of the read-back's reply, or while the table goes again because the
// read-back found something else. What the system holds is not known: one box in all, the end's,
// says how the session ended and, under it, that the table's outcome is not known, naming it;
// after another PC's notice nothing more goes to the system. A line lost during the read-back, or
// in place of the last acknowledgement (the last message went: the system may hold the table), is
// told in the lost link's one box, the table named there as not known.
enum class End { Logout, OtherPc, LineLost };

struct EndCase {
    const char* name;
    std::vector<Outcome> answers;   // the table's four messages, then the requests and the tries after
    End end;
    bool stored;   // whether the system holds the table at the end
};

TEST_P(Upload, AnEndBeforeTheOutcomeIsKnownIsToldInTheEndsOneBox)
{
    shortTimeOuts(kScale);   // ends by a time-out: the link's own waits
    using O = Outcome;
    const EndCase cases[] = {
        {"the system's logout after the last acknowledgement", {O::AckAgainAtNext, O::Accept, O::Accept, O::LogoutAfter},
         End::Logout, true},
        {"another PC's notice behind the last acknowledgement",
         {O::AckAgainAtNext, O::Accept, O::Accept, O::OtherUserBehind}, End::OtherPc, true},
        {"another PC's notice after the last acknowledgement",
         {O::AckAgainAtNext, O::Accept, O::Accept, O::OtherUserAfter}, End::OtherPc, true},
        {"the system's logout in place of the read-back",
         {O::AckAgainAtNext, O::Accept, O::Accept, O::Accept, O::ForcedLogout}, End::Logout, true},
        {"another PC's notice in place of the read-back",
         {O::AckAgainAtNext, O::Accept, O::Accept, O::Accept, O::OtherUser}, End::OtherPc, true},
        {"the system's logout while the table goes again",
         {O::AckAgainAtNext, O::Accept, O::Accept, O::AckKeepTable, O::Accept, O::ForcedLogout}, End::Logout, false},
        {"another PC's notice while the table goes again",
         {O::AckAgainAtNext, O::Accept, O::Accept, O::AckKeepTable, O::Accept, O::OtherUser}, End::OtherPc, false},
        {"another PC's notice inside a read-back that found another table: the table does not go again",
         {O::AckAgainAtNext, O::Accept, O::Accept, O::AckKeepTable, O::OtherUserAmid, O::Accept, O::Accept,
          O::Accept, O::Accept, O::Accept},
         End::OtherPc, false},
        {"the line lost during the read-back", {O::AckAgainAtNext, O::Accept, O::Accept, O::Accept, O::DropMidReply},
         End::LineLost, true},
        {"the line lost in place of the last acknowledgement", {O::Accept, O::Accept, O::Accept, O::DropMidReply},
         End::LineLost, false},
    };
    const QString notKnown = QStringLiteral("\n\n") + LoadTitleString(9509) + QStringLiteral("\n    102 : Call Forward");
    const auto boxOf = [&](End end) {
        switch (end) {
        case End::Logout: return LoadTitleString(2279) + notKnown;
        case End::OtherPc: return LoadTitleString(9873) + QStringLiteral(" (10.1.2.3)") + notKnown;
        case End::LineLost: break;
        }
        // Under the lost line, never "the system did not answer in time".
        return lostLinkText() + QStringLiteral("\n\n") + LoadTitleString(9509) + QStringLiteral("\n    102 : Call Forward");
    };
    sim_->setOtherUser(QStringLiteral("10.1.2.3"));
    for (const EndCase& c : cases) {
        // A direct cable has no connection to drop.
        if (c.end == End::LineLost && GetParam() != LinkUnderTest::Lan)
            continue;
        SCOPED_TRACE(c.name);
        if (gbOnLine != -1) {
            sim_->setOtherUser(QString());
            ASSERT_TRUE(goOnLine());
            sim_->setOtherUser(QStringLiteral("10.1.2.3"));
        }
        sim_->script().clear();
        sim_->store().database().execute(QStringLiteral("DELETE * FROM 102"));
        for (const Outcome answer : c.answers)
            sim_->script().add(forwardMsg_, answer);
        const std::size_t told = script_->prompts().size();
        for (int box = 0; box < 3; ++box)
            script_->answer(dialogs::OK);
        const std::uint8_t outcome = EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
        EXPECT_EQ(int(outcome), LINK_NOT_KNOWN);
        // The session ends once the upload is over, at the top of the event loop.
        ASSERT_TRUE(QTest::qWaitFor([] { return gbOnLine == 0; }, 20000));
        QTest::qWait(50);
        std::vector<QString> boxes;
        for (std::size_t i = told; i < script_->prompts().size(); ++i)
            boxes.push_back(script_->prompts()[i].text);
        EXPECT_EQ(boxes, std::vector<QString>{boxOf(c.end)});
        EXPECT_EQ(systemRows(kStationForward) == workRows(QStringLiteral("102")), c.stored);
    }
}

// A sheet's save against a system that answers its first message with another PC's notice: the
// notice ends the message's wait at once (no time-out of the wait is met), nothing more goes to
// the system, and the upload ends LINK_OTHER_USER with no box of its own: whoever ends the session
// (the sheet's save, the run) tells it once.
TEST_P(Upload, AnotherPcInPlaceOfAnAcknowledgementEndsTheUploadAtOnce)
{
    int waitsTimedOut = 0;
    link_->tmrMsgWait.setOnTimeout([&waitsTimedOut] {
        ++waitsTimedOut;
        linkimpl::onMessageWaitTimeout();
    });
    const int stepsTimedOut = SerialStepTimeouts();
    const auto before = systemRows(kStationForward);
    sim_->setOtherUser(QStringLiteral("10.1.2.3"));
    sim_->script().add(forwardMsg_, Outcome::OtherUser, 0);
    const std::uint8_t outcome = EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
    EXPECT_EQ(outcome, LINK_OTHER_USER);
    EXPECT_EQ(waitsTimedOut, 0) << "the LAN wait ended at the notice";
    EXPECT_EQ(SerialStepTimeouts(), stepsTimedOut) << "the serial wait ended at the notice";
    EXPECT_EQ(sequencesOf(uploadsOf(forwardMsg_)), std::vector<int>{1}) << "nothing more went";
    EXPECT_TRUE(script_->prompts().empty());
    EXPECT_EQ(OtherUserAddress(), "10.1.2.3");
    EXPECT_EQ(systemRows(kStationForward), before) << "nothing stored";
}

// The pause after each acknowledgement is the protocol's whole pause, whatever the line brings in
// it: here another table's late acknowledgement comes inside every pause. No two messages of the
// table reach the system closer than the pause (a busy machine only makes a gap longer), and the
// system holds the table.
TEST_P(Upload, ThePauseAfterAnAcknowledgementHoldsWhateverIsReadInIt)
{
    // The protocol's own pause, long beside the exchange of a frame on the line.
    timing::setScale(1.0);
    const int pauseMs = timing::scaled(UPLOAD_PAUSE);
    const std::int16_t other = messageOf(kIpPhoneOptions);
    sim_->sendAfterEachAnswer(forwardMsg_, sim::makeMessage(other, SUB_NONE, 1, CODE_ACK), pauseMs / 5);
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const std::size_t from = sim_->received().size();
        EXPECT_EQ(EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET), LINK_OK);
        ASSERT_TRUE(QTest::qWaitFor([this] { return sim_->answersDue() == 0; }, 20000));
        std::vector<std::int64_t> times;
        for (std::size_t i = from; i < sim_->received().size(); ++i) {
            const sim::Received& message = sim_->received()[i];
            if (message.msgId == forwardMsg_ && message.kind >= KIND_UPLOAD_SHEET && message.kind <= KIND_UPLOAD_LAST)
                times.push_back(message.atNs);
        }
        ASSERT_EQ(times.size(), 4u) << "each message once";
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_GE(times[i] - times[i - 1], std::int64_t(pauseMs) * 1000000) << "message " << i + 1;
        EXPECT_EQ(systemRows(kStationForward), workRows(QStringLiteral("102")));
    }
    EXPECT_TRUE(script_->prompts().empty());
}

INSTANTIATE_TEST_SUITE_P(Links, Upload, ::testing::Values(LinkUnderTest::Lan, LinkUnderTest::Serial),
                         [](const auto& info) { return info.param == LinkUnderTest::Lan ? "Lan" : "Serial"; });

// Both sides announce a frame at once: only a serial line has announcements.
class SerialUpload : public Upload {};

// The system repeats an acknowledgement so that it meets the program's announcement of the next
// message, and does not take that message. The repeat was read before the message went: it pairs
// with no message, so the table is read back, and what the program tells is what the system holds.
TEST_P(SerialUpload, AnAnswerReadWhileTheNextMessageIsAnnouncedPairsWithNoMessage)
{
    shortTimeOuts(kScale);   // ends by a time-out: the link's own waits
    // Whole records of six bytes, twelve a message: three messages that echo one sub-index.
    gdbWork->execute(QStringLiteral("DELETE * FROM 100"));
    sim_->store().database().execute(QStringLiteral("DELETE * FROM 100"));
    for (int port = 0; port < 30; ++port)
        addWorkRow(QStringLiteral("100"), {port, port % 7, port % 3});
    const std::int16_t stationMsg = messageOf(100);
    for (const int repeated : {1, 2}) {
        SCOPED_TRACE("message " + std::to_string(repeated) + " acknowledged again");
        sim_->store().database().execute(QStringLiteral("DELETE * FROM 100"));
        sim_->script().clear();
        if (repeated > 1)
            sim_->script().add(stationMsg, Outcome::Accept, repeated - 1);
        sim_->script().add(stationMsg, Outcome::AckAgainAtAnnouncement);
        const int readBacks = readBacksOf(*sim_, stationMsg);
        const std::size_t told = script_->prompts().size();
        script_->answer(dialogs::OK);
        const std::uint8_t outcome = EncodeMmcTableForUpload(stationMsg, KIND_UPLOAD_SHEET);
        const bool holds = systemRows(100) == workRows(QStringLiteral("100"));
        EXPECT_GT(readBacksOf(*sim_, stationMsg), readBacks) << "the answers did not pair: read back";
        if (outcome == LINK_OK) {
            EXPECT_TRUE(holds) << "told saved: the system holds the table";
            EXPECT_EQ(script_->prompts().size(), told) << "no box";
        } else if (outcome != LINK_NOT_KNOWN) {
            EXPECT_FALSE(holds) << "told not held or not sent (" << int(outcome) << "): the system lacks the table";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Serial, SerialUpload, ::testing::Values(LinkUnderTest::Serial),
                         [](const auto&) { return "Serial"; });

// Nothing of one session is in the next: a notice of a LAN session, ahead of the last
// acknowledgement of a save, is told as its session ends, and neither taken nor told in a later
// serial session.
class NextSession : public Upload {};

TEST_P(NextSession, StartsWithoutTheLastSessionsNotice)
{
    std::uint8_t outcome = LINK_OK;
    // A first upload counts the table's messages; the notice comes before the last one's
    // acknowledgement in the second.
    EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
    const int messages = int(uploadsOf(forwardMsg_).size());
    ASSERT_GE(messages, 1);
    if (messages > 1)
        sim_->script().add(forwardMsg_, Outcome::Accept, messages - 1);
    sim_->script().add(forwardMsg_, Outcome::OtherUserThenAck);
    // Its acknowledgement read with the notice, or after it (not known: told in a box of its own).
    script_->answer(dialogs::OK).answer(dialogs::OK);
    outcome = EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
    ASSERT_TRUE(outcome == LINK_NOT_KNOWN || SendingBarredBy() == LINK_OTHER_USER) << int(outcome);
    // The session's end, once the upload is over.
    ASSERT_TRUE(QTest::qWaitFor([this] { return gbOnLine == 0 && !script_->prompts().empty(); }, 20000));
    const std::size_t told = script_->prompts().size();
    ASSERT_GE(told, 1u);
    EXPECT_EQ(script_->prompts().back().title, LoadTitleString(kTitleOtherPc));
    EXPECT_EQ(gbOnLine, 0);

    gtComm.LinkKind = kLinkSerial;
    ASSERT_TRUE(goOnLine());
    EXPECT_EQ(SendingBarredBy(), LINK_OK);
    outcome = EncodeMmcTableForUpload(forwardMsg_, KIND_UPLOAD_SHEET);
    EXPECT_EQ(outcome, LINK_OK);
    EXPECT_EQ(SendingBarredBy(), LINK_OK);
    EXPECT_FALSE(SessionEndedBySystem());
    EXPECT_EQ(script_->prompts().size(), told) << "nothing more told";
    EXPECT_EQ(systemRows(kStationForward), workRows(QStringLiteral("102")));
}

INSTANTIATE_TEST_SUITE_P(LanThenSerial, NextSession, ::testing::Values(LinkUnderTest::Lan),
                         [](const auto&) { return "LanThenSerial"; });

// A disk that fills up while a reply is stored.
class DownloadOntoAFullDisk : public Upload {
protected:
    void SetUp() override
    {
        failing_disk::install();
        Upload::SetUp();
    }
    void TearDown() override
    {
        failing_disk::disarm();
        Upload::TearDown();
    }
};

TEST_P(DownloadOntoAFullDisk, TheBoxNamesTheFullDisk)
{
    const auto before = workRows(QStringLiteral("102"));
    script_->answer(dialogs::OK);
    failing_disk::arm({failing_disk::Operation::Write, 1, SQLITE_FULL});
    const std::uint8_t outcome = RequestMessage(forwardMsg_, SUB_NONE, QString());
    EXPECT_TRUE(failing_disk::fired());
    EXPECT_EQ(outcome, LINK_NOT_STORED);
    ASSERT_EQ(script_->prompts().size(), 1u);
    EXPECT_EQ(script_->prompts()[0].text, LoadTitleString(9956));
    EXPECT_EQ(workRows(QStringLiteral("102")), before) << "the file keeps its rows";
}

INSTANTIATE_TEST_SUITE_P(Links, DownloadOntoAFullDisk, ::testing::Values(LinkUnderTest::Lan, LinkUnderTest::Serial),
                         [](const auto& info) { return info.param == LinkUnderTest::Lan ? "Lan" : "Serial"; });

} // namespace
