// What an upload tells when the system's answers do not pair with the messages or the session
// ends under it, over the LAN and a direct cable: a read-back is answered by its reply alone,
// never by the upload's own acknowledgement; once the table's last message has gone in any pass,
// every end of the session leaves what the system holds not known; another PC's notice ends the
// wait it is read in and nothing more goes; and each table has one verdict with its true cause.
// Every verdict is checked against what the simulated system holds.

#include "upload_fixture.h"

#include "link/link_internal.h"
#include "link/request_end.h"
#include "link/session_events.h"
#include "transfer/encoder.h"

#include <QTest>

#include <iostream>
#include <random>
#include <string>

namespace {

using sim::EndAt;
using sim::Outcome;
using sim::Ending;

const QString kForwardLine = QStringLiteral("\n    102 : Call Forward");

class UploadEnds : public Upload {
protected:
    void TearDown() override
    {
        sim_->reviveLine();
        Upload::TearDown();
    }

    // On-line again where the last case's end left the program off-line.
    void onLineAgain()
    {
        sim_->reviveLine();
        if (gbOnLine != -1)
            ASSERT_TRUE(goOnLine());
    }

    // The texts of the boxes since the `told`th.
    std::vector<QString> boxesSince(std::size_t told) const
    {
        std::vector<QString> texts;
        for (std::size_t i = told; i < script_->prompts().size(); ++i)
            texts.push_back(script_->prompts()[i].text);
        return texts;
    }

    // How the end of the session is told, the first lines of its box.
    QString endText(Ending end) const
    {
        switch (end) {
        case Ending::Logout: return LoadTitleString(2279);
        case Ending::OtherPc: return LoadTitleString(9873) + QStringLiteral(" (192.168.0.15)");
        case Ending::LineLost: break;
        }
        return lostLinkText();
    }

    // The end's one box, the table named under it as not known.
    QString notKnownBox(Ending end) const
    {
        return endText(end) + QStringLiteral("\n\n") + LoadTitleString(9509) + kForwardLine;
    }

    // Another PC's notice that ended the upload (LINK_OTHER_USER, no box of its own) ends the
    // session, as the sheet's save or the run that called it does.
    static std::uint8_t upload(std::int16_t msgId)
    {
        const std::uint8_t outcome = EncodeMmcTableForUpload(msgId, KIND_UPLOAD_SHEET);
        if (outcome == LINK_OTHER_USER)
            TellOtherUser();
        return outcome;
    }

    // The upload is over and whatever it left to the session (an end the system sent, an answer
    // that came after the upload) has been done and told. An end the program read is acted on at
    // the top of the event loop, also where the system (on a loaded machine) has not yet noted it
    // as sent.
    void settleAfter(std::size_t told, std::size_t endsBefore)
    {
        QTest::qWaitFor([&] { return sim_->answersDue() == 0; }, 60000);
        if (sim_->endsSent().size() > endsBefore || EndAwaitingRoutine() != LINK_OK)
            QTest::qWaitFor([&] { return gbOnLine == 0 || script_->prompts().size() > told; }, 20000);
        QTest::qWait(50);
    }

    // Every table the system stored of 102 was whole.
    void expectEveryStoreWhole(std::size_t from) const
    {
        const std::vector<int> stores = sim_->storedSizes(forwardMsg_);
        for (std::size_t i = from; i < stores.size(); ++i)
            EXPECT_EQ(stores[i], int(workRows(QStringLiteral("102")).size()) * 78) << "store " << i;
    }

    bool lan() const { return GetParam() == LinkUnderTest::Lan; }

    // Whether the system received the table's last message since the `from`th message.
    bool lastMessageWentSince(std::size_t from) const
    {
        const auto& received = sim_->received();
        return std::any_of(received.begin() + std::ptrdiff_t(from), received.end(), [this](const sim::Received& message) {
            return message.msgId == forwardMsg_ && message.kind >= KIND_UPLOAD_SHEET && message.kind <= KIND_UPLOAD_LAST
                   && message.code == sim::kCodeLast;
        });
    }

    // An upload's verdict is true of what the system holds: saved (no box names the table) where
    // it holds the table whole; not known, the table named as such; else not sent, one box, where
    // it lacks the table.
    void expectTrueOfTheSystem(std::uint8_t outcome, const std::vector<QString>& boxes) const
    {
        const bool held = systemRows(kStationForward) == workRows(QStringLiteral("102"));
        if (outcome == LINK_OK) {
            EXPECT_TRUE(held) << "told saved: the system holds the table whole";
            EXPECT_LE(boxes.size(), 1u);
            for (const QString& box : boxes)
                EXPECT_FALSE(box.contains(kForwardLine)) << box.toStdString();
            return;
        }
        ASSERT_EQ(boxes.size(), 1u);
        if (outcome == LINK_NOT_KNOWN) {
            EXPECT_TRUE(boxes[0].contains(LoadTitleString(9509)) || boxes[0].contains(LoadTitleString(9955)))
                << boxes[0].toStdString();
            return;
        }
        EXPECT_FALSE(held) << "told not sent: the system lacks the table; " << boxes[0].toStdString();
    }
};

// A system that acknowledges every message of the table twice, the second acknowledgement later
// than the program's pause (or both late): the table's last repeat comes in the read-back's wait,
// ahead of its reply (the repeat placed there, or a reply that takes a while). A read is answered
// by its data: the program says the table went, no box, and the system holds the table whole.
TEST_P(UploadEnds, AReadBackIsNeverAnsweredByTheUploadsOwnAcknowledgement)
{
    shortTimeOuts(kScale);   // ends by a time-out: the link's own waits
    const struct {
        const char* name;
        Outcome answer;
        int repeatGapMs;
        int answerDelayMs;
    } cases[] = {
        {"each repeat ahead of the next answer, the last's ahead of the read-back's reply", Outcome::AckAgainAtNext, 1, 0},
        {"each repeat 80 ms after the first, later than the pause", Outcome::AckTwice, 80, 0},
        {"both acknowledgements late", Outcome::AckTwice, 20, 30},
    };
    // A reply that takes a while, still inside its wait: the repeat after the pause comes first.
    sim_->setLateAnswerDelay(200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim_->script().clear();
        sim_->store().database().execute(QStringLiteral("DELETE * FROM 102"));
        sim_->script().add(forwardMsg_, c.answer, 0);
        if (c.answer == Outcome::AckTwice)
            sim_->script().addRead(forwardMsg_, Outcome::LateReply, 0);
        sim_->setStrayDelay(c.repeatGapMs);
        sim_->setUploadAnswerDelay(c.answerDelayMs);
        const std::size_t told = script_->prompts().size();
        const std::size_t stored = sim_->storedSizes(forwardMsg_).size();
        script_->answer(dialogs::OK);
        const std::uint8_t outcome = upload(forwardMsg_);
        settleAfter(told, sim_->endsSent().size());
        EXPECT_EQ(int(outcome), int(LINK_OK));
        EXPECT_EQ(boxesSince(told), std::vector<QString>{}) << "no box: the system holds the table";
        EXPECT_EQ(systemRows(kStationForward), workRows(QStringLiteral("102"))) << "the system holds the table whole";
        EXPECT_GT(sim_->storedSizes(forwardMsg_).size(), stored);
        expectEveryStoreWhole(stored);
        EXPECT_EQ(gbOnLine, -1);
    }
    sim_->script().clear();
    sim_->setStrayDelay(1);
    sim_->setUploadAnswerDelay(0);
}

// The session ends once the table's last message has gone: in place of its answer, in the
// read-back (in place of its reply, or after its first frame), or in the second pass the table
// makes when the first pass's last answer came after its wait. Whatever the end (the system's
// logout, another PC's notice, the line lost), what the system holds is not known: the end's one
// box names the table as not known, and the save keeps the typed rows (LINK_NOT_KNOWN); never
// "had not been sent" or "the system did not answer in time". Where the end is counted in
// messages, a loaded machine moves it: a wait that ran out under the load sends the table again
// earlier (the end then meets a message before the last), or a late answer still meets its own
// wait (no second pass, the end never comes). Every verdict is then checked against what the
// system holds: saved where it holds the table whole, not sent where it lacks it.
struct AfterLastCase {
    const char* name;
    bool lastAnswerLate;   // the first pass's last answer after its wait: the table goes again
    bool unpaired;         // the first message acknowledged again at the second: read back
    int nth;               // the message of the end, counted from the first of the first pass
    EndAt at;
    bool atRead = false;   // the end at the read-back, not at an upload message
};

TEST_P(UploadEnds, AnyEndOnceTheLastMessageWentLeavesTheOutcomeNotKnown)
{
    shortTimeOuts();
    const AfterLastCase places[] = {
        {"in place of the last message's answer", false, false, 4, EndAt::InPlaceOfAnswer},
        {"in place of the read-back's reply", false, true, 1, EndAt::InPlaceOfAnswer, true},
        {"after the read-back's first frame", false, true, 1, EndAt::AmidReply, true},
        {"in place of the second pass's first answer", true, false, 5, EndAt::InPlaceOfAnswer},
        {"behind the second pass's second answer", true, false, 6, EndAt::BehindAnswer},
        {"in place of the second pass's last answer", true, false, 8, EndAt::InPlaceOfAnswer},
    };
    for (const AfterLastCase& place : places) {
        for (const Ending end : {Ending::Logout, Ending::OtherPc, Ending::LineLost}) {
            SCOPED_TRACE(std::string(place.name) + (end == Ending::Logout    ? ": the system's logout"
                                                    : end == Ending::OtherPc ? ": another PC's notice"
                                                                                 : ": the line lost"));
            ASSERT_NO_FATAL_FAILURE(onLineAgain());
            ASSERT_TRUE(QTest::qWaitFor([this] { return sim_->answersDue() == 0; }, 60000));
            sim_->script().clear();
            sim_->store().database().execute(QStringLiteral("DELETE * FROM 102"));
            if (place.unpaired)
                sim_->script().add(forwardMsg_, Outcome::AckAgainAtNext);
            if (place.lastAnswerLate) {
                sim_->script().add(forwardMsg_, Outcome::Accept, 3);
                sim_->script().add(forwardMsg_, Outcome::LateAck);
            }
            sim_->endSessionAt(forwardMsg_, place.nth, end, place.at, place.atRead);
            const std::size_t told = script_->prompts().size();
            const std::size_t endsBefore = sim_->endsSent().size();
            for (int box = 0; box < 3; ++box)
                script_->answer(dialogs::OK);
            const std::size_t sentBefore = sim_->received().size();
            const std::size_t storesBefore = sim_->storedSizes(forwardMsg_).size();
            const std::uint8_t outcome = upload(forwardMsg_);
            settleAfter(told, endsBefore);
            expectEveryStoreWhole(storesBefore);
            const std::vector<QString> boxes = boxesSince(told);
            if (!lastMessageWentSince(sentBefore) || outcome == LINK_OK) {
                expectTrueOfTheSystem(outcome, boxes);
                continue;
            }
            EXPECT_EQ(int(outcome), int(LINK_NOT_KNOWN)) << "the typed rows are kept";
            ASSERT_EQ(boxes.size(), 1u) << (boxes.empty() ? std::string() : boxes.back().toStdString());
            if (end == Ending::LineLost && !lan()) {
                // A cable tells no lost line from a silent system: the table is named once, as not known.
                EXPECT_LE(boxes[0].count(QStringLiteral("102 : Call Forward")), 1) << boxes[0].toStdString();
                EXPECT_TRUE(boxes[0].contains(LoadTitleString(9509)) || boxes[0].contains(LoadTitleString(9955)))
                    << boxes[0].toStdString();
            } else {
                EXPECT_EQ(boxes[0], notKnownBox(end));
            }
            for (const int notSent : {9975, 9850, 2300, 9508})
                EXPECT_FALSE(boxes[0].contains(LoadTitleString(notSent))) << notSent;
        }
    }
}

// Another PC's notice inside the read-back's reply, after its first data frame (the rest of the
// reply behind it, or nothing more): it ends the wait it is read in, with no time-out met, and
// nothing more goes to the system; the notice's one box names the table as not known.
TEST_P(UploadEnds, AnotherPcsNoticeInsideTheReadBackIsToldAtOnceAndNothingMoreGoes)
{
    int waitsTimedOut = 0;
    link_->tmrMsgWait.setOnTimeout([&waitsTimedOut] {
        ++waitsTimedOut;
        linkimpl::onMessageWaitTimeout();
    });
    for (const Outcome notice : {Outcome::OtherUserAmid, Outcome::OtherUserAmidBreaksOff}) {
        SCOPED_TRACE(notice == Outcome::OtherUserAmid ? "the rest of the reply behind it" : "nothing more of the reply");
        ASSERT_NO_FATAL_FAILURE(onLineAgain());
        sim_->script().clear();
        sim_->store().database().execute(QStringLiteral("DELETE * FROM 102"));
        sim_->script().add(forwardMsg_, Outcome::AckAgainAtNext);
        sim_->script().addRead(forwardMsg_, notice);
        const int timedOutBefore = waitsTimedOut;
        const int stepsTimedOut = SerialStepTimeouts();
        const std::size_t endsBefore = sim_->endsSent().size();
        const std::size_t told = script_->prompts().size();
        script_->answer(dialogs::OK).answer(dialogs::OK);
        const std::uint8_t outcome = upload(forwardMsg_);
        settleAfter(told, endsBefore);
        EXPECT_EQ(int(outcome), int(LINK_NOT_KNOWN));
        EXPECT_EQ(waitsTimedOut, timedOutBefore) << "the LAN wait ended at the notice";
        EXPECT_EQ(SerialStepTimeouts(), stepsTimedOut) << "the serial wait ended at the notice";
        ASSERT_GT(sim_->endsSent().size(), endsBefore) << "the notice went";
        EXPECT_EQ(sim_->received().size(), sim_->endsSent()[endsBefore]) << "nothing went to the system after the notice";
        EXPECT_EQ(boxesSince(told), std::vector<QString>{notKnownBox(Ending::OtherPc)});
        EXPECT_EQ(gbOnLine, 0);
    }
}

// The line lost in the middle of a table (in place of its second message's answer): the table's
// last message never went, so the system cannot hold it. One box tells it, naming the table at
// most once (one verdict), under the lost line on the LAN, and never as not known.
TEST_P(UploadEnds, ALineLostInTheMiddleOfATableIsToldOnceAsNotSent)
{
    shortTimeOuts();
    sim_->store().database().execute(QStringLiteral("DELETE * FROM 102"));
    sim_->endSessionAt(forwardMsg_, 2, Ending::LineLost, EndAt::InPlaceOfAnswer);
    for (int box = 0; box < 3; ++box)
        script_->answer(dialogs::OK);
    const std::uint8_t outcome = upload(forwardMsg_);
    settleAfter(0, 0);
    EXPECT_NE(int(outcome), int(LINK_OK));
    EXPECT_NE(int(outcome), int(LINK_NOT_KNOWN)) << "the last message never went";
    EXPECT_TRUE(systemRows(kStationForward).empty()) << "the system holds no table";
    const std::vector<QString> boxes = boxesSince(0);
    ASSERT_EQ(boxes.size(), 1u) << (boxes.empty() ? std::string() : boxes.back().toStdString());
    EXPECT_LE(boxes[0].count(QStringLiteral("102 : Call Forward")), 1) << boxes[0].toStdString();
    for (const int notKnown : {9509, 9955})
        EXPECT_FALSE(boxes[0].contains(LoadTitleString(notKnown))) << boxes[0].toStdString();
    if (lan())
        EXPECT_TRUE(boxes[0].startsWith(lostLinkText())) << boxes[0].toStdString();
}

// One seeded sweep: a repeated acknowledgement, a refusal, the system's logout, another PC's
// notice or the line lost, drawn at a message or a moment of the table's upload or of its
// read-back, or a refusal with the logout or a notice right behind it. Whatever the program tells
// is what the system holds: saved where it holds the table whole, not held or not sent where it
// lacks it, and not known only where the program could not learn it (the session ended once the
// table's last message had gone, and a refused message never went). The seed is printed;
// CORV_UPLOAD_SWEEP_SEED replays one.
enum class Fault { RepeatedAck, Refusal, Logout, Notice, LineLost, RefusalThenLogout, RefusalThenNotice };
enum class Where { Message, ReadBack, Moment };

struct Draw {
    Fault fault;
    Where where;
    int message;    // 1-4, the table's messages
    EndAt at;
    int ms;         // Moment: from the upload's first message; RepeatedAck, Refusal: the second answer's gap
    bool unpaired;  // the first message acknowledged again at the second: the table is read back
};

std::string describe(const Draw& d)
{
    static const char* const faults[] = {"a repeated acknowledgement", "a refusal", "the system's logout",
                                         "another PC's notice", "the line lost", "a refusal, the logout behind it",
                                         "a refusal, another PC's notice behind it"};
    static const char* const ats[] = {"in place of the answer", "behind the answer", "after the answer",
                                      "after the first frame"};
    std::string text = faults[int(d.fault)];
    switch (d.where) {
    case Where::Message: text += " at message " + std::to_string(d.message); break;
    case Where::ReadBack: text += " at the read-back"; break;
    case Where::Moment: text += " " + std::to_string(d.ms) + " ms after the first message"; break;
    }
    if (d.where == Where::Message || (d.where == Where::ReadBack && d.fault >= Fault::Logout))
        text += std::string(", ") + ats[int(d.at)];
    if (d.fault <= Fault::Refusal && d.where == Where::Message && d.at != EndAt::InPlaceOfAnswer)
        text += ", " + std::to_string(d.ms) + " ms behind it";
    return text + (d.unpaired ? ", the first message acknowledged again" : "");
}

std::vector<Draw> drawsOf(std::uint32_t seed, int count)
{
    std::mt19937 random(seed);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<Draw> draws;
    for (int i = 0; i < count; ++i) {
        Draw d{Fault(pick(0, 6)), Where(pick(0, 2)), pick(1, 4), EndAt::InPlaceOfAnswer, 0, pick(0, 1) == 1};
        if (d.fault >= Fault::RefusalThenLogout) {
            // Most often the table's last message: a refusal never makes it "went".
            d.where = Where::Message;
            d.message = pick(0, 1) == 0 ? 4 : pick(1, 4);
            d.unpaired = d.unpaired && d.message > 1;
            d.at = EndAt::BehindAnswer;
            draws.push_back(d);
            continue;
        }
        if (d.fault <= Fault::Refusal && d.where == Where::Moment)
            d.where = Where::Message;
        // The first message's own second answer is the fault drawn.
        if (d.fault <= Fault::Refusal && d.where == Where::Message && d.message == 1)
            d.unpaired = false;
        if (d.where == Where::ReadBack) {
            // Read back: the first message acknowledged again (a repeated acknowledgement there is
            // every message's, the last's in the read-back's wait).
            d.unpaired = d.fault != Fault::RepeatedAck;
            d.at = pick(0, 1) == 0 ? EndAt::InPlaceOfAnswer : EndAt::AmidReply;
        } else {
            d.at = EndAt(pick(0, 2));
        }
        d.ms = d.where == Where::Moment ? pick(0, 40) : pick(1, 100);
        draws.push_back(d);
    }
    return draws;
}

std::uint32_t sweepSeed()
{
    bool given = false;
    const std::uint32_t seed = qEnvironmentVariable("CORV_UPLOAD_SWEEP_SEED").toUInt(&given);
    return given ? seed : std::random_device{}();
}

TEST_P(UploadEnds, ASeededSweepTellsWhatTheSystemHolds)
{
    const std::uint32_t seed = sweepSeed();
    std::cout << "[ seed     ] CORV_UPLOAD_SWEEP_SEED=" << seed << std::endl;
    SCOPED_TRACE("CORV_UPLOAD_SWEEP_SEED=" + std::to_string(seed));
    shortTimeOuts();
    const std::vector<std::vector<db::Value>> table = workRows(QStringLiteral("102"));
    for (const Draw& d : drawsOf(seed, 16)) {
        SCOPED_TRACE(describe(d));
        ASSERT_NO_FATAL_FAILURE(onLineAgain());
        ASSERT_TRUE(QTest::qWaitFor([this] { return sim_->answersDue() == 0; }, 60000));
        sim_->script().clear();
        sim_->store().database().execute(QStringLiteral("DELETE * FROM 102"));
        sim_->setStrayDelay(d.ms);
        if (d.unpaired)
            sim_->script().add(forwardMsg_, Outcome::AckAgainAtNext);
        const Ending end = d.fault == Fault::Logout || d.fault == Fault::RefusalThenLogout   ? Ending::Logout
                           : d.fault == Fault::Notice || d.fault == Fault::RefusalThenNotice ? Ending::OtherPc
                                                                                             : Ending::LineLost;
        if (d.fault >= Fault::RefusalThenLogout) {
            if (d.message > (d.unpaired ? 2 : 1))
                sim_->script().add(forwardMsg_, Outcome::Accept, d.message - (d.unpaired ? 2 : 1));
            sim_->script().add(forwardMsg_, Outcome::NotAccepted);
            sim_->endSessionAt(forwardMsg_, d.message, end, EndAt::BehindAnswer);
        } else if (d.fault == Fault::RepeatedAck || d.fault == Fault::Refusal) {
            if (d.where == Where::ReadBack && d.fault == Fault::Refusal) {
                sim_->script().addRead(forwardMsg_, Outcome::NotAccepted);
            } else if (d.where == Where::ReadBack) {
                sim_->script().add(forwardMsg_, Outcome::AckAgainAtNext, 0);
            } else {
                if (d.message > (d.unpaired ? 2 : 1))
                    sim_->script().add(forwardMsg_, Outcome::Accept, d.message - (d.unpaired ? 2 : 1));
                // In place of the answer: a refusal in its wait, or the repeat at the next message's
                // answer; else the second answer a moment behind the first.
                const bool inPlace = d.at == EndAt::InPlaceOfAnswer;
                const Outcome second = d.fault == Fault::Refusal ? (inPlace ? Outcome::NotAccepted : Outcome::RefusedAfterAck)
                                       : inPlace && d.message < 4 ? Outcome::AckAgainAtNext
                                                                  : Outcome::AckTwice;
                sim_->script().add(forwardMsg_, second);
            }
        } else if (d.where == Where::Moment) {
            sim_->endSessionAfter(forwardMsg_, d.ms, end);
        } else {
            sim_->endSessionAt(forwardMsg_, d.where == Where::ReadBack ? 1 : d.message, end, d.at, d.where == Where::ReadBack);
        }
        const std::size_t from = sim_->received().size();
        const std::size_t endsBefore = sim_->endsSent().size();
        const std::size_t told = script_->prompts().size();
        for (int box = 0; box < 3; ++box)
            script_->answer(dialogs::OK);
        const std::uint8_t outcome = upload(forwardMsg_);
        settleAfter(told, endsBefore);
        // A serial line reads what the system announced after the upload when the program next
        // talks: a request of another table, and what the session then does about it.
        if (!lan() && gbOnLine == -1 && sim_->endsSent().size() == endsBefore) {
            RequestMessage(messageOf(kIpPhoneOptions), SUB_NONE, QString());
            settleAfter(told, endsBefore);
        }

        const std::vector<QString> boxes = boxesSince(told);
        EXPECT_LE(boxes.size(), 1u) << "one box, one verdict: " << QStringList(boxes.begin(), boxes.end()).join(" | ").toStdString();
        const QString told0 = boxes.empty() ? QString() : boxes.front();
        const bool holds = systemRows(kStationForward) == table;
        const bool namesTable = told0.contains(QStringLiteral("102 : Call Forward"));
        const auto says = [&told0](int id) { return told0.contains(LoadTitleString(id)); };
        // Not known: the outcome, or a box that names the table as not known (or as refused after
        // its upload, which the system may not hold).
        const bool notKnown = int(outcome) == LINK_NOT_KNOWN || (namesTable && (says(9509) || says(9955) || says(9541)));
        if (notKnown) {
            // The session ended once the last message had gone: received before the end, and not
            // refused. A cable tells no lost line from a silent system: a last message sent into
            // the dead line (the one before it taken) met silence, and went for the program.
            const bool deadCable = d.fault == Fault::LineLost && !lan();
            bool lastWent = false;
            if (sim_->endsSent().size() > endsBefore) {
                const std::size_t endAt = sim_->endsSent()[endsBefore];
                for (std::size_t i = from; i < endAt; ++i) {
                    const sim::Received& m = sim_->received()[i];
                    const bool upload = m.msgId == forwardMsg_ && m.kind >= KIND_UPLOAD_SHEET && !m.refused;
                    lastWent = lastWent || (upload && (m.code == CODE_LAST || (deadCable && m.sequence == 3)));
                }
            }
            EXPECT_TRUE(lastWent) << "not known where the program could learn what the system holds: "
                                  << told0.toStdString();
        } else if (int(outcome) == LINK_OK && !namesTable) {
            EXPECT_TRUE(holds) << "said saved: the system holds the table whole";
        } else {
            EXPECT_FALSE(holds) << "said not held or not sent (" << int(outcome) << "): the system lacks the table; "
                                << told0.toStdString();
        }
    }
    sim_->script().clear();
    sim_->setStrayDelay(1);
}

INSTANTIATE_TEST_SUITE_P(Links, UploadEnds, ::testing::Values(LinkUnderTest::Lan, LinkUnderTest::Serial),
                         [](const auto& info) { return info.param == LinkUnderTest::Lan ? "Lan" : "Serial"; });

} // namespace
