// The program-file window against the simulated system: the login and passcode off-line,
// the file list, deleting a stored file, and the upload with the system's writing reports,
// over the LAN and over a serial configuration link.

#include "program_window_fixture.h"

#include "../common/outside_wait.h"
#include "../common/prompt_matchers.h"

#include "app/derEdevud.h"
#include "core/paths.h"
#include "core/wait.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"
#include "simulator.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTest>
#include <QStackedWidget>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using sim::ProgramAnswer;
using sim::StoredProgramFile;
using sim::WriteReport;

QString t(int id)
{
    return LoadTitleString(std::int16_t(id));
}

std::vector<QString> messageTexts(const dialogs::Script& user)
{
    std::vector<QString> texts;
    for (const dialogs::Prompt& prompt : user.prompts()) {
        if (prompt.kind == dialogs::PromptKind::Message)
            texts.push_back(prompt.text);
    }
    return texts;
}

// The message id that carries a table, from the message map.
int messageOfTable(db::Database& definitions, int table)
{
    auto rows = definitions.openRecordset(QStringLiteral("SELECT * FROM db_info WHERE mmc_no = %1").arg(table));
    return rows->eof() ? -1 : int(rows->field(0).toLong());
}

QStringList rowsOf(const QTreeWidget& list)
{
    QStringList rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list.topLevelItem(i);
        rows << row->text(0) + "|" + row->text(1) + "|" + row->text(2).trimmed();
    }
    return rows;
}

class ProgramFileLan : public ProgramWindowTest {
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start(kLinkLan));
    }

    // Off-line to the list page with these stored files.
    frmProgram* listed(std::vector<StoredProgramFile> files, std::uint32_t total = 1 << 20, std::uint32_t used = 0)
    {
        sim_->programFiles().files = std::move(files);
        sim_->programFiles().totalSize = total;
        sim_->programFiles().usedSize = used;
        return openOffLine();
    }

    // Chooses and uploads a file of this size, all messages answered with OK.
    void uploadFile(frmProgram& window, const QString& name, qint64 size, int messages)
    {
        choose(window, programFile(name, size));
        for (int i = 0; i < messages; ++i)
            user_->answer(dialogs::OK);
        upload(window);
    }
};

TEST_F(ProgramFileLan, OffLineLoginAsksThePasscodeUntilItIsRight)
{
    user_->answer(dialogs::OK);
    frmProgram* window = openOffLine("9999");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->sstProgram->currentIndex(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_THAT(user_->prompts(), ElementsAre(IsMessage({.text = t(2226), .title = t(2024)})));
    EXPECT_TRUE(window->txtPWD->text().isEmpty());
    EXPECT_EQ(sim_->receivedCount(254, 1), 1);

    window->txtPWD->setText("4321");
    window->cmdPWD[0]->click();
    EXPECT_EQ(window->sstProgram->currentIndex(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_THAT(sim_->programFiles().received, ElementsAre(QByteArray::fromHex("fa12ffff0001ffef")));
    EXPECT_TRUE(user_->finished());
}

TEST_F(ProgramFileLan, AnotherSystemTypeClosesTheWindowEvenWithTheRightPasscode)
{
    sim::SystemInfo info = sim_->store().systemInfo();
    info.systemCode = 0x50;
    sim_->store().setSystemInfo(info);
    user_->answer(dialogs::OK);
    openOffLine("4321");
    EXPECT_THAT(user_->prompts(), ElementsAre(IsMessage({.text = t(2397), .title = t(2398)})));
    EXPECT_TRUE(windowClosed());
    EXPECT_THAT(sim_->programFiles().received, IsEmpty());
}

TEST_F(ProgramFileLan, OffLineNeedsALanLinkAndAnAddress)
{
    gtComm.LinkKind = kLinkSerial;
    user_->answer(dialogs::OK);
    window_->mnuOption_Click(1);
    gtComm.LinkKind = kLinkLan;
    gsIpAddress.clear();
    user_->answer(dialogs::OK);
    window_->mnuOption_Click(1);
    EXPECT_THAT(user_->prompts(), ElementsAre(IsMessage({.text = t(2281)}),
                                              IsMessage({.text = "None selected destination.."})));
    EXPECT_EQ(sim_->receivedCount(254), 0);
    ASSERT_NE(ProgramWindow(), nullptr);
    EXPECT_FALSE(ProgramWindow()->isVisible());
}

TEST_F(ProgramFileLan, ListOfARecordWithoutFilesShowsTheSizesOnly)
{
    frmProgram* window = listed({}, 4000000, 123);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lblTotal->text(), "4000000");
    EXPECT_EQ(window->lblUsed->text(), "123");
    EXPECT_EQ(window->lstList->topLevelItemCount(), 0);
}

TEST_F(ProgramFileLan, ListOfSeveralRecords)
{
    std::vector<StoredProgramFile> files;
    for (int i = 0; i < 6; ++i)
        files.push_back({"CV100V" + QByteArray::number(i) + ".PGM", std::uint32_t(1000 + i), "text " + QByteArray::number(i)});
    frmProgram* window = listed(files, 9000, 6015);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lstList->topLevelItemCount(), 6);
    EXPECT_EQ(rowsOf(*window->lstList).front(), "CV100V0.PGM|1000|text 0");
    EXPECT_EQ(rowsOf(*window->lstList).back(), "CV100V5.PGM|1005|text 5");
}

TEST_F(ProgramFileLan, NoListMeansText2309AndAHiddenWindow)
{
    sim_->programFiles().listAnswer = ProgramAnswer::Silence;
    user_->answer(dialogs::OK);
    window_->mnuOption_Click(1);
    frmProgram* window = ProgramWindow();
    ASSERT_TRUE(window && window->isVisible()) << "the passcode page did not open";
    shortTimeOuts();
    window->txtPWD->setText("4321");
    window->cmdPWD[0]->click();
    EXPECT_THAT(messageTexts(*user_), ElementsAre(t(2309)));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ProgramFileLan, TheLastMainFileCannotBeDeleted)
{
    frmProgram* window = listed({{"CV100A.PGM", 500, ""}, {"PRI01.PGM", 200, ""}}, 10000, 700);
    ASSERT_NE(window, nullptr);
    user_->answer(dialogs::OK);
    window->lstList->setCurrentItem(window->lstList->topLevelItem(0));
    window->mnuDelete->trigger();
    EXPECT_THAT(messageTexts(*user_), ElementsAre("[CV100A.PGM] is a last MCP file. So you can't delete the file."));
    EXPECT_EQ(sim_->programFiles().received.size(), 1u);   // the list request alone
    EXPECT_EQ(window->lstList->topLevelItemCount(), 2);
}

TEST_F(ProgramFileLan, DeletingOneOfTwoMainFiles)
{
    frmProgram* window = listed({{"CV100A.PGM", 500, ""}, {"CV100B.PGM", 300, ""}}, 10000, 800);
    ASSERT_NE(window, nullptr);
    user_->answer(dialogs::Yes).answer(dialogs::OK);
    window->lstList->setCurrentItem(window->lstList->topLevelItem(1));
    window->mnuDelete->trigger();
    EXPECT_THAT(messageTexts(*user_), ElementsAre(t(2162) + ": CV100B.PGM\nDo you want to delete the file ?",
                                                  "Succeed file is [CV100B.PGM] deleted."));
    ASSERT_EQ(sim_->programFiles().received.size(), 2u);
    EXPECT_EQ(sim_->programFiles().received[1], QByteArray::fromHex("fa1500ff0001ffef") + "CV100B.PGM  ");
    EXPECT_EQ(window->lblUsed->text(), "500");
    EXPECT_THAT(rowsOf(*window->lstList), ElementsAre("CV100A.PGM|500|"));
}

TEST_F(ProgramFileLan, ARefusedDeleteKeepsTheRow)
{
    sim_->programFiles().deleteAnswer = ProgramAnswer::Refuse;
    frmProgram* window = listed({{"CV100A.PGM", 500, ""}, {"PRI01.PGM", 200, ""}}, 10000, 700);
    ASSERT_NE(window, nullptr);
    user_->answer(dialogs::Yes).answer(dialogs::OK);
    window->lstList->setCurrentItem(window->lstList->topLevelItem(1));
    window->mnuDelete->trigger();
    EXPECT_EQ(messageTexts(*user_).back(), "Failed file [PRI01.PGM] delete.");
    EXPECT_EQ(window->lblUsed->text(), "700");
    EXPECT_EQ(window->lstList->topLevelItemCount(), 2);
}

// The delete's acknowledgement comes after its time-out, while its failure is told; the next
// request is the upload's start message, which the system refuses.
TEST_F(ProgramFileLan, ALateReplyOfAnEndedExchangeIsNoAnswerToTheNextRequest)
{
    sim::ProgramFiles& files = sim_->programFiles();
    files.deleteAnswer = ProgramAnswer::Held;
    files.startAnswer = ProgramAnswer::Refuse;
    frmProgram* window = listed({{"CV100A.PGM", 500, ""}, {"PRI01.PGM", 200, ""}}, 10000, 700);
    ASSERT_NE(window, nullptr);
    shortTimeOuts();
    user_->answer(dialogs::Yes).answer(dialogs::OK, [this, window](const dialogs::Prompt&) {
        sim_->programFiles().releaseHeld();
        QTcpSocket& socket = window->exchange.sckProgram;
        bool arrived = false;
        EXPECT_TRUE(::waitUntil([&] { return arrived = arrived || socket.waitForReadyRead(0); }, 500000));
    });
    window->lstList->setCurrentItem(window->lstList->topLevelItem(1));
    window->mnuDelete->trigger();
    EXPECT_EQ(messageTexts(*user_).back(), "Failed file [PRI01.PGM] delete.");

    uploadFile(*window, "CV100NEW.PGM", 2000, 1);
    EXPECT_EQ(messageTexts(*user_).back(), t(2300));
    EXPECT_TRUE(progressLines_.filter(t(9184)).isEmpty()) << "no piece of the file is sent";
}

TEST_F(ProgramFileLan, UploadInPiecesOfAKilobyte)
{
    frmProgram* window = listed({});
    ASSERT_NE(window, nullptr);
    uploadFile(*window, "pri0042.pgm", 3 * 1024, 1);
    EXPECT_THAT(messageTexts(*user_), ElementsAre(t(2159)));
    const QString sent = t(9184) + "    [%1/3072]";
    EXPECT_TRUE(progressLines_.contains(sent.arg(0)));
    EXPECT_TRUE(progressLines_.contains(sent.arg(1024)));
    EXPECT_TRUE(progressLines_.contains(sent.arg(2048)));
    EXPECT_TRUE(progressLines_.contains(sent.arg(3072)));
    QFile file(programDir() + "/Program/pri0042.pgm");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(uploadedData(), file.readAll());
    const QByteArray start = sim_->programFiles().startMessage;
    EXPECT_EQ(start.left(8), QByteArray::fromHex("fa130002" "0000ffff"));
    EXPECT_EQ(start.mid(10, 14), "pri0042.pgm   ");
    EXPECT_EQ(start.mid(24, 4), QByteArray::fromHex("00000c00"));
    EXPECT_EQ(start.mid(28, 20), "V2.70     2026.03.01");
    EXPECT_TRUE(windowClosed());
}

// How an upload ends by the system's answers: the messages the user sees.
struct UploadEnding {
    const char* name;
    std::function<void(sim::ProgramFiles&)> script;
    std::function<std::vector<QString>()> messages;
    bool silent = false;   // the upload ends at a time-out
};

TEST_F(ProgramFileLan, EndingsOfAnUpload)
{
    const UploadEnding endings[] = {
        {"start refused", [](sim::ProgramFiles& f) { f.startAnswer = ProgramAnswer::Refuse; },
         [] { return std::vector<QString>{t(2300)}; }},
        {"start unanswered", [](sim::ProgramFiles& f) { f.startAnswer = ProgramAnswer::Silence; },
         [] { return std::vector<QString>{t(9955)}; }, true},
        {"file unanswered", [](sim::ProgramFiles& f) { f.fileAnswer = ProgramAnswer::Silence; },
         [] { return std::vector<QString>{t(9955)}; }, true},
        {"file refused", [](sim::ProgramFiles& f) { f.fileAnswer = ProgramAnswer::Refuse; },
         [] { return std::vector<QString>{t(2300)}; }},
        {"reports then finished below the size",
         [](sim::ProgramFiles& f) { f.reports = {{0x20, 100}, {0x20, 900}, {0xEF, 1000}}; },
         [] { return std::vector<QString>{t(2159)}; }},
        {"failure code 3", [](sim::ProgramFiles& f) { f.reports = {{0x20, 100}, {3, 200}}; },
         [] { return std::vector<QString>{t(9174) + " 3"}; }},
        {"silence while writing", [](sim::ProgramFiles& f) { f.reports = {}; },
         [] { return std::vector<QString>{t(2155), t(9955)}; }, true},
    };
    const double scale = timing::scale();
    for (const UploadEnding& ending : endings) {
        SCOPED_TRACE(ending.name);
        sim::ProgramFiles& files = sim_->programFiles();
        files = sim::ProgramFiles{};
        files.dataPath = pathOf("uploaded.bin");
        ending.script(files);
        user_.reset();   // scripts nest: the old one goes first
        user_ = std::make_unique<dialogs::Script>();
        timing::setScale(scale);
        frmProgram* window = listed({});
        ASSERT_NE(window, nullptr);
        if (ending.silent)
            shortTimeOuts();
        const std::vector<QString> expected = ending.messages();
        uploadFile(*window, "CV100NEW.PGM", 2000, int(expected.size()));
        EXPECT_EQ(messageTexts(*user_), expected);
        EXPECT_TRUE(windowClosed());
    }
}

TEST_F(ProgramFileLan, ProgressOfTheWriting)
{
    sim_->programFiles().reports = {{0x20, 500}, {0xEF, 2000}};
    frmProgram* window = listed({});
    ASSERT_NE(window, nullptr);
    uploadFile(*window, "CV100NEW.PGM", 2000, 1);
    EXPECT_TRUE(progressLines_.contains(t(9172) + "     [0/2000]"));
    EXPECT_TRUE(progressLines_.contains(t(9172) + "    [500/2000]"));
    EXPECT_TRUE(progressLines_.contains(t(9172) + "    [2000/2000]"));
}

TEST_F(ProgramFileLan, RestartOptionGoesInByteThree)
{
    frmProgram* window = listed({});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->restartOption(), 2);
    window->mnuSelect[3]->trigger();
    EXPECT_TRUE(window->mnuSelect[3]->isChecked());
    EXPECT_FALSE(window->mnuSelect[2]->isChecked());
    uploadFile(*window, "CV100NEW.PGM", 1500, 1);
    EXPECT_EQ(std::uint8_t(sim_->programFiles().startMessage[3]), 3);
    EXPECT_EQ(uploadedData().size(), 1500);
}

TEST_F(ProgramFileLan, AFileOfExactlyTheFreeSizeIsSent)
{
    frmProgram* window = listed({{"CV100A.PGM", 1000, ""}}, 3000, 1000);
    ASSERT_NE(window, nullptr);
    uploadFile(*window, "CV100NEW.PGM", 2000, 1);
    EXPECT_THAT(messageTexts(*user_), ElementsAre(t(2159)));
    EXPECT_EQ(uploadedData().size(), 2000);
}

TEST_F(ProgramFileLan, RefusedBeforeAnythingIsSent)
{
    frmProgram* window = listed({{"CV100A.PGM", 1000, ""}}, 3000, 1000);
    ASSERT_NE(window, nullptr);
    uploadFile(*window, "CV100A.PGM", 10, 1);            // stored under this name
    uploadFile(*window, "CV100NEW.PGM", 2001, 1);        // one byte more than free
    EXPECT_THAT(messageTexts(*user_), ElementsAre(t(9335), t(9336)));
    EXPECT_TRUE(sim_->programFiles().startMessage.isEmpty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ProgramFileLan, TheSameNameInAnotherCaseIsNotRefused)
{
    frmProgram* window = listed({{"CV100A.PGM", 1000, ""}, {"CV100B.PGM", 1000, ""}}, 30000, 2000);
    ASSERT_NE(window, nullptr);
    uploadFile(*window, "cv100a.pgm", 100, 1);
    EXPECT_THAT(messageTexts(*user_), ElementsAre(t(2159)));
    EXPECT_EQ(sim_->programFiles().startMessage.mid(10, 14), "cv100a.pgm    ");
}

TEST_F(ProgramFileLan, AnEmptyFileSendsTheStartMessageAlone)
{
    frmProgram* window = listed({});
    ASSERT_NE(window, nullptr);
    uploadFile(*window, "CV100E.PGM", 0, 1);
    EXPECT_THAT(messageTexts(*user_), ElementsAre(t(2159)));
    EXPECT_EQ(sim_->programFiles().startMessage.mid(24, 4), QByteArray(4, '\0'));
    EXPECT_EQ(sim_->programFiles().dataPieces, 0);
}

TEST_F(ProgramFileLan, AFileOfMoreThan32767PiecesIsRefusedBeforeTheStart)
{
    frmProgram* window = listed({}, 0xFFFFFFFF, 0);
    ASSERT_NE(window, nullptr);
    const QString path = programFile("CV100BIG.PGM", 64);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(qint64(32767) * 1024 + 1));
    }
    choose(*window, path);
    user_->answer(dialogs::OK);
    upload(*window);
    EXPECT_THAT(messageTexts(*user_), ElementsAre(t(9780)));
    EXPECT_TRUE(sim_->programFiles().startMessage.isEmpty());
}

TEST_F(ProgramFileLan, OnLineTheConfigurationLinkIsLoggedOutAndTheOnLineModeEnds)
{
    ASSERT_NO_FATAL_FAILURE(goOnLine());
    frmProgram* window = openOnLine();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(sim_->receivedCount(254, 1), 1);   // the configuration login alone, no login of its own
    uploadFile(*window, "CV100NEW.PGM", 1024, 1);
    EXPECT_THAT(messageTexts(*user_), ElementsAre(t(2159)));
    EXPECT_EQ(sim_->receivedCount(254, 0), 1);
    EXPECT_EQ(gbOnLine, 0);
    EXPECT_EQ(uploadedData().size(), 1024);
}

TEST_F(ProgramFileLan, OffLineNoLogoutIsSent)
{
    frmProgram* window = listed({});
    ASSERT_NE(window, nullptr);
    uploadFile(*window, "CV100NEW.PGM", 100, 1);
    EXPECT_EQ(sim_->receivedCount(254, 0), 0);
}

// A system that acknowledges the whole file at once, within the pause after the last piece.
class ProgramFileQuickAck : public ProgramFileLan {
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        sim_->store().setSetting("program_ack_gap_ms", "0");
        ASSERT_NO_FATAL_FAILURE(start(kLinkLan));
        timing::setScale(0.5);   // the pause after a piece: 25 ms
    }
};

TEST_F(ProgramFileQuickAck, AnAcknowledgementDuringThePauseAfterTheLastPieceCounts)
{
    frmProgram* window = listed({});
    ASSERT_NE(window, nullptr);
    uploadFile(*window, "CV100NEW.PGM", 100, 1);
    EXPECT_THAT(messageTexts(*user_), ElementsAre(t(2159)));
}

// A system that sends the acknowledgement of the file and every writing report at once: they
// reach the program in one read.
class ProgramFileRepliesTogether : public ProgramFileLan {
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        sim_->store().setSetting("program_ack_gap_ms", "0");
        sim_->store().setSetting("program_reply_gap_ms", "0");
        ASSERT_NO_FATAL_FAILURE(start(kLinkLan));
    }
};

TEST_F(ProgramFileRepliesTogether, EachReportBehindTheAcknowledgementIsRead)
{
    sim_->programFiles().reports = {{0x20, 500}, {0x20, 1500}, {0xEF, 2000}};
    frmProgram* window = listed({});
    ASSERT_NE(window, nullptr);
    uploadFile(*window, "CV100NEW.PGM", 2000, 1);
    EXPECT_THAT(messageTexts(*user_), ElementsAre(t(2159)));
    EXPECT_TRUE(progressLines_.contains(t(9172) + "    [500/2000]"));
    EXPECT_TRUE(progressLines_.contains(t(9172) + "    [1500/2000]"));
}

class ProgramFileSerial : public ProgramWindowTest {
protected:
    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start(kLinkSerial));
    }

    // On-line, the list shown, with room for a file; nullptr where that failed.
    frmProgram* listedOnLine()
    {
        sim_->programFiles().totalSize = 100000;
        goOnLine();
        return gbOnLine == -1 ? openOnLine() : nullptr;
    }
};

TEST_F(ProgramFileSerial, ListAndUploadOverTheConfigurationLink)
{
    sim_->programFiles().files = {{"CV100A.PGM", 700, "serial"}};
    sim_->programFiles().totalSize = 100000;
    sim_->programFiles().usedSize = 700;
    ASSERT_NO_FATAL_FAILURE(goOnLine());
    frmProgram* window = openOnLine();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    EXPECT_THAT(rowsOf(*window->lstList), ElementsAre("CV100A.PGM|700|serial"));
    EXPECT_EQ(window->lblTotal->text(), "100000");

    choose(*window, programFile("CV100NEW.PGM", 480));
    user_->answer(dialogs::OK);
    upload(*window);
    EXPECT_THAT(messageTexts(*user_), ElementsAre(t(2159)));
    EXPECT_THAT(sim_->programFiles().chunkCodes, ElementsAre(0xFF, 0xFF));
    EXPECT_EQ(uploadedData().size(), 480);
    EXPECT_EQ(sim_->receivedCount(254, 0), 1);
    EXPECT_EQ(gbOnLine, 0);
}

// The system logs the program out while the file goes in chunks: the logout is told once, by the
// session's end, and never as a refusal of the data that the system did not send.
TEST_F(ProgramFileSerial, TheSystemsLogoutAmidTheChunksIsToldOnceAsALogout)
{
    frmProgram* window = listedOnLine();
    ASSERT_NE(window, nullptr);
    constexpr int kChunks = 84;
    choose(*window, programFile("CV100NEW.PGM", qint64(progfile::PF_CHUNK_SERIAL) * kChunks));
    // The logout is announced as the system takes the ninth chunk.
    sim_->programFiles().noticeAtData = qint64(progfile::PF_CHUNK_SERIAL) * 9;
    sim_->programFiles().notice = [this] { sim_->announceForcedLogout(); };
    user_->answer(dialogs::OK).answer(dialogs::OK);
    upload(*window);
    ASSERT_TRUE(::waitUntil([this] { return gbOnLine == 0 && !messageTexts(*user_).empty(); }, 600000));
    pause(100);
    EXPECT_LT(sim_->programFiles().dataPieces, kChunks) << "the upload stopped at the logout";
    EXPECT_THAT(messageTexts(*user_), ElementsAre(t(2279)));
}

// A chunk whose ACK is lost on the line meets silence: it goes again, and the system, which knows
// the piece by its sequence, keeps it once. The file it holds is the file, and it writes it.
TEST_F(ProgramFileSerial, APieceWhoseAcknowledgementWasLostGoesAgainAndIsKeptOnce)
{
    frmProgram* window = listedOnLine();
    ASSERT_NE(window, nullptr);
    constexpr int kChunks = 4;
    const QString path = programFile("CV100NEW.PGM", qint64(progfile::PF_CHUNK_SERIAL) * kChunks);
    choose(*window, path);
    sim_->programFiles().chunkAckLost = 2;
    shortTimeOuts(kScale);   // the lost acknowledgement is met by the step's time-out
    user_->answer(dialogs::OK);
    upload(*window);
    EXPECT_THAT(messageTexts(*user_), ElementsAre(t(2159)));
    const std::vector<int>& sequences = sim_->programFiles().chunkSequences;
    EXPECT_GE(std::count(sequences.begin(), sequences.end(), 2), 2) << "the piece went again";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(uploadedData(), file.readAll()) << "every piece held once, in its place";
    EXPECT_EQ(sim_->programFiles().dataPieces, kChunks);
}

// The line loses the ACK of the file's last piece, and the system announces its acknowledgement of
// the file in its place, then its writing reports: they answer whether the piece went. The piece
// does not go again, and the box says what the reports say, as they come.
TEST_F(ProgramFileSerial, TheSystemsAnswerInPlaceOfTheLastPiecesAcknowledgementTellsTheFileWent)
{
    frmProgram* window = listedOnLine();
    ASSERT_NE(window, nullptr);
    // The handshake step at its own length: the system's answer is on the line well within it.
    timing::setScale(1.0);
    constexpr int kChunks = 3;
    const QString path = programFile("CV100NEW.PGM", qint64(progfile::PF_CHUNK_SERIAL) * kChunks);
    choose(*window, path);
    sim_->programFiles().chunkAckLost = kChunks;
    user_->answer(dialogs::OK);
    upload(*window);
    EXPECT_THAT(messageTexts(*user_), ElementsAre(t(2159)));
    const std::vector<int>& sequences = sim_->programFiles().chunkSequences;
    EXPECT_EQ(std::count(sequences.begin(), sequences.end(), kChunks), 1) << "the last piece went once";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(uploadedData(), file.readAll());
    EXPECT_TRUE(windowClosed());
}

// The line goes dead as the system takes a piece, before its ACK: a silence, not a refusal. The
// box says so, with how far the file went and that the piece's fate is not known; the system
// holds what the box allows.
TEST_F(ProgramFileSerial, ALineDeadAfterAPieceIsToldAsASilenceWithHowFarTheFileWent)
{
    constexpr qint64 kChunk = qint64(progfile::PF_CHUNK_SERIAL);
    constexpr int kChunks = 4;
    const struct {
        const char* name;
        int sequence;
        int textId;
    } cases[] = {
        {"a middle piece", 2, 9533},
        {"the last piece", kChunks, 9534},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim_->reviveLine();
        timing::setScale(0.1);
        frmProgram* window = listedOnLine();
        ASSERT_NE(window, nullptr);
        shortTimeOuts();
        const QString path = programFile("CV100NEW.PGM", kChunk * kChunks);
        choose(*window, path);
        sim_->programFiles().lineDeadAtChunk = c.sequence;
        const std::size_t told = messageTexts(*user_).size();
        user_->answer(dialogs::OK);
        upload(*window);
        ASSERT_TRUE(waitUntilOutside([&] { return messageTexts(*user_).size() > told; }));
        const QString box = t(9955) + "\n\n" + t(c.textId).arg(kChunk * (c.sequence - 1)).arg(kChunk * kChunks).arg(kChunk);
        EXPECT_EQ(messageTexts(*user_).back().toStdString(), box.toStdString());
        EXPECT_EQ(sim_->programFiles().dataReceived, kChunk * c.sequence) << "the system took the piece";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(uploadedData(), file.readAll().left(kChunk * c.sequence));
        EXPECT_EQ(gbOnLine, 0);
        EXPECT_TRUE(windowClosed());
    }
}

// The list's frame is on the line when the wait's time-out is handled (the program was busy
// past it): the frame is the answer.
TEST_F(ProgramFileSerial, AFrameOnTheLineWhenTheTimeOutIsHandledIsTheAnswer)
{
    sim_->programFiles().files = {{"CV100A.PGM", 700, ""}};
    ASSERT_NO_FATAL_FAILURE(goOnLine());
    shortTimeOuts();
    ProgramExchange exchange;
    exchange.beginRequest(progfile::MSG_FILE_LIST);
    ASSERT_TRUE(SendSerialFrame(progfile::FileListRequest()));
    QSerialPort& port = window_->lnkController->sioSocket;
    ASSERT_TRUE(::waitUntil([&port] { return port.bytesAvailable() > 0; }, 500000)) << "the list's frame announced";
    std::this_thread::sleep_for(std::chrono::milliseconds(timing::scaled(progfile::REPLY_TIMEOUT_MS) * 2));
    exchange.RecvDataFromSystemForProgram();
    ASSERT_TRUE(exchange.exchangeOk());
    EXPECT_EQ(progfile::ReadFileList(exchange.reply().data(), exchange.reply().size()).entries.size(), 1u);
}

TEST_F(ProgramFileSerial, DeleteOverTheConfigurationLink)
{
    sim_->programFiles().files = {{"CV100A.PGM", 700, ""}, {"DO100.PGM", 300, ""}};
    sim_->programFiles().usedSize = 1000;
    ASSERT_NO_FATAL_FAILURE(goOnLine());
    frmProgram* window = openOnLine();
    ASSERT_NE(window, nullptr);
    user_->answer(dialogs::Yes).answer(dialogs::OK);
    window->lstList->setCurrentItem(window->lstList->topLevelItem(1));
    window->mnuDelete->trigger();
    EXPECT_EQ(messageTexts(*user_).back(), "Succeed file is [DO100.PGM] deleted.");
    EXPECT_EQ(window->lblUsed->text(), "700");
}


// Every frame on the serial line that is not the program-file exchange's own answer is the
// session's: read in the wait for the list or for a delete's answer, it is told as the session's
// event, once; the window tells nothing of its own where the session ended. A refusal of a table
// whose upload went through is the session's to check: the window tells nothing of it, and the
// session, which keeps nothing of what went (no upload sent it here), tells it with the table named.
TEST_F(ProgramFileSerial, AFrameInAnExchangesWaitIsTheSessions)
{
    const int forwardMsg = messageOfTable(*definitions(), 102);
    const QString otherPc = QStringLiteral("192.168.0.15");
    const QString otherPcTold = t(kTextOtherPcLoggedIn) + " (" + otherPc + ")";
    const sim::Message refusal = sim::makeMessage(forwardMsg, 0, 1, sim::kCodeNotAccepted);
    const sim::Message notice = sim::makeMessage(sim::kSessionId, 1, 1, sim::kCodeOtherUser, sim::addressBytes(otherPc));
    const sim::Message logout = sim::makeMessage(sim::kSessionId, 0, 1, sim::kCodeLast);
    const QString deleted = "Succeed file is [DO100.PGM] deleted.";
    const QString refused = t(kTextRefusedAfterUpload) + "\n    102 : Call Forward";
    struct Case {
        const char* name;
        std::uint8_t awaited;   // the program-file message whose answer the frame comes ahead of
        sim::Message frame;
        std::vector<QString> told;
        bool sessionStands;
    };
    const Case cases[] = {
        {"the list's wait, a refusal of an earlier table", progfile::MSG_FILE_LIST, refusal, {refused}, true},
        {"the list's wait, another PC's notice", progfile::MSG_FILE_LIST, notice, {otherPcTold}, false},
        {"the list's wait, the system's logout", progfile::MSG_FILE_LIST, logout, {t(kTextLoggedOut)}, false},
        {"a delete's wait, a refusal of an earlier table", progfile::MSG_FILE_DELETE, refusal, {deleted, refused}, true},
        {"a delete's wait, another PC's notice", progfile::MSG_FILE_DELETE, notice, {otherPcTold}, false},
        {"a delete's wait, the system's logout", progfile::MSG_FILE_DELETE, logout, {t(kTextLoggedOut)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim_->programFiles().files = {{"CV100A.PGM", 700, ""}, {"DO100.PGM", 300, ""}};
        if (gbOnLine != -1)
            ASSERT_NO_FATAL_FAILURE(goOnLine());
        NoteUploadTaken(std::int16_t(forwardMsg));
        const std::size_t told = messageTexts(*user_).size();
        sim_->sendAheadOfAnswer(c.awaited, c.frame, sim::AheadOf::ProgramFileMessage);
        if (c.awaited == progfile::MSG_FILE_DELETE)
            user_->answer(dialogs::Yes);
        for (std::size_t i = 0; i < c.told.size(); ++i)
            user_->answer(dialogs::OK);
        frmProgram* window = openOnLine();
        ASSERT_NE(window, nullptr);
        if (c.awaited == progfile::MSG_FILE_DELETE) {
            window->lstList->setCurrentItem(window->lstList->topLevelItem(1));
            window->mnuDelete->trigger();
        } else {
            EXPECT_EQ(window->isVisible(), c.sessionStands) << "the list shown";
        }
        const std::size_t boxes = told + c.told.size() + (c.awaited == progfile::MSG_FILE_DELETE ? 1 : 0);
        (void)QTest::qWaitFor([&] { return messageTexts(*user_).size() >= boxes; }, 60000);
        QTest::qWait(50);
        const std::vector<QString> texts = messageTexts(*user_);
        QStringList shown;
        for (std::size_t i = told; i < texts.size(); ++i)
            shown << texts[i];
        QStringList expected;
        if (c.awaited == progfile::MSG_FILE_DELETE)
            expected << t(2162) + ": DO100.PGM\nDo you want to delete the file ?";
        for (const QString& text : c.told)
            expected << text;
        EXPECT_EQ(shown.join(" | ").toStdString(), expected.join(" | ").toStdString());
        EXPECT_EQ(gbOnLine == -1, c.sessionStands) << "the session's end, as its event says";
        if (!windowClosed())
            delete ProgramWindow();
    }
}

// Another PC's notice read as the program announces the upload's start: the configuration
// link's logout ahead of the upload goes under the session's rule, so none goes to a system
// another PC holds, and nothing of the file goes; one box tells the notice and that.
TEST_F(ProgramFileSerial, TheUploadSendsNoLogoutToASystemAnotherPcHolds)
{
    sim_->programFiles().totalSize = 100000;
    ASSERT_NO_FATAL_FAILURE(goOnLine());
    frmProgram* window = openOnLine();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    choose(*window, programFile("CV100NEW.PGM", 480));
    sim_->announceOtherUserNotice();
    user_->answer(dialogs::OK).answer(dialogs::OK);
    upload(*window);
    (void)QTest::qWaitFor([this] { return messageTexts(*user_).size() >= 1; }, 60000);
    QTest::qWait(50);
    EXPECT_EQ(sim_->receivedCount(254, 0), 0) << "no logout";
    EXPECT_EQ(sim_->programFiles().dataReceived, 0) << "nothing of the file";
    EXPECT_THAT(messageTexts(*user_),
                ElementsAre(t(kTextOtherPcLoggedIn) + " (192.168.0.15)\n\n" + t(9514).arg(0).arg(480)));
    EXPECT_EQ(gbOnLine, 0);
}

} // namespace

namespace {

// Another PC's notice anywhere in the upload stops it at once: nothing more goes to the system,
// no logout once the notice has come, no time-out is waited for, and one box says so with what of
// the file had gone and whether the system holds it. What the box says is checked against the
// simulator: a piece told gone is there, nothing beyond a piece told not known is, and the
// system holds the file only where the box leaves it possible.
struct NoticeInUploadCase {
    const char* name;
    int chunksBefore;   // the notice comes once this many chunks came (-1: the whole file)
    ProgramAnswer start;
    ProgramAnswer file;
    int logouts;        // the configuration connection's logout, where it went before the notice
};

template <std::uint8_t LinkKind>
class ProgramFileNotice : public ProgramWindowTest {
protected:
    static constexpr bool kLan = LinkKind == kLinkLan;
    static constexpr qint64 kChunk = qint64(kLan ? progfile::PF_CHUNK_LAN : progfile::PF_CHUNK_SERIAL);
    static constexpr int kChunks = 40;
    static constexpr qint64 kSize = kChunk * kChunks;

    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(start(LinkKind));
        sim_->programFiles().totalSize = 1 << 24;
    }

    static QString otherPc() { return t(kTextOtherPcLoggedIn) + " (192.168.0.15)\n\n"; }

    // Every line the box may truly show while the system holds `held` bytes of the file. On a
    // serial line a piece whose acknowledgement a loaded machine waited out, or whose ACK met the
    // notice, is not known: the system may or may not have taken it.
    static QStringList truthsFor(qint64 held)
    {
        QStringList lines;
        if (held == kSize)
            lines << t(9515).arg(kSize);
        else
            lines << t(9514).arg(held).arg(kSize);
        if (kLan)
            return lines;
        const auto inDoubt = [&lines](qint64 gone) {
            if (gone >= 0 && gone < kSize)
                lines << t(gone + kChunk >= kSize ? 9534 : 9533).arg(gone).arg(kSize).arg(kChunk);
        };
        inDoubt(held - kChunk);   // the piece reached the system
        inDoubt(held);            // it did not
        return lines;
    }

    // The one box of the notice, once the system holds what it tells (the last piece written on the
    // LAN may still be on its way); the file's data as far as the system holds it.
    void expectTheBoxTrue(std::size_t told)
    {
        ASSERT_TRUE(waitUntilOutside([&] { return messageTexts(*user_).size() > told; }));
        ASSERT_EQ(messageTexts(*user_).size(), told + 1) << "one box";
        const QString box = messageTexts(*user_).back();
        const auto heldIsTold = [&] { return truthsFor(sim_->programFiles().dataReceived).contains(box.mid(otherPc().size())); };
        EXPECT_TRUE(box.startsWith(otherPc()) && QTest::qWaitFor(heldIsTold, 30000))
            << box.toStdString() << "\nthe system holds " << sim_->programFiles().dataReceived << " bytes";
        const qint64 held = sim_->programFiles().dataReceived;
        EXPECT_EQ(uploadedData(), fileBytes().left(held)) << "each piece held once, in its place";
        EXPECT_EQ(messageTexts(*user_).size(), told + 1) << "one box";
    }

    QByteArray fileBytes()
    {
        QFile file(programFile("CV100NEW.PGM", kSize));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // On-line again, the window open, the notice due once the system holds `noticeAt` bytes.
    frmProgram* openWithNoticeAt(qint64 noticeAt, ProgramAnswer start, ProgramAnswer file)
    {
        sim_->setOtherUser(QString());
        if (gbOnLine != -1) {
            goOnLine();
            if (gbOnLine != -1)
                return nullptr;
        }
        frmProgram* window = openOnLine();
        sim_->setOtherUser(QStringLiteral("192.168.0.15"));
        sim_->programFiles().startAnswer = start;
        sim_->programFiles().fileAnswer = file;
        sim_->noticeAtProgramData(noticeAt, kLan ? sim::Transport::Lan : sim::Transport::Serial);
        return window;
    }

    void uploadStoppedByNotice()
    {
        const NoticeInUploadCase cases[] = {
            {"in place of the start message's acknowledgement", 0, ProgramAnswer::Silence, ProgramAnswer::Accept, 0},
            {"amid the file", 3, ProgramAnswer::Accept, ProgramAnswer::Accept, 1},
            {"in place of the whole file's acknowledgement", -1, ProgramAnswer::Accept, ProgramAnswer::Silence, 1},
        };
        for (const NoticeInUploadCase& c : cases) {
            SCOPED_TRACE(c.name);
            frmProgram* window = openWithNoticeAt(c.chunksBefore < 0 ? kSize : kChunk * c.chunksBefore, c.start, c.file);
            ASSERT_NE(window, nullptr);
            const int logoutsBefore = sim_->receivedCount(254, 0);
            const std::size_t told = messageTexts(*user_).size();
            user_->answer(dialogs::OK).answer(dialogs::OK);
            choose(*window, programFile("CV100NEW.PGM", kSize));
            upload(*window);
            ASSERT_NO_FATAL_FAILURE(expectTheBoxTrue(told));
            // The notice came as the system took the data of its place. On a serial line the next
            // chunk's announcement meets it, so nothing more goes; the LAN's pieces written before
            // the notice was read are on their way, and the file stops short of its end.
            const qint64 noticeAt = c.chunksBefore < 0 ? kSize : kChunk * c.chunksBefore;
            if (kLan && c.chunksBefore > 0) {
                EXPECT_GE(sim_->programFiles().dataReceived, noticeAt);
                EXPECT_LT(sim_->programFiles().dataReceived, kSize) << "the file stopped at the notice";
            } else {
                EXPECT_EQ(sim_->programFiles().dataReceived, noticeAt) << "nothing went after the notice";
            }
            EXPECT_EQ(sim_->receivedCount(254, 0) - logoutsBefore, c.logouts);
            EXPECT_EQ(gbOnLine, 0);
            EXPECT_TRUE(windowClosed());
        }
    }
};

using ProgramFileNoticeLan = ProgramFileNotice<kLinkLan>;
using ProgramFileNoticeSerial = ProgramFileNotice<kLinkSerial>;

TEST_F(ProgramFileNoticeLan, AnotherPcsNoticeStopsTheUploadAtOnce)
{
    uploadStoppedByNotice();
}

TEST_F(ProgramFileNoticeSerial, AnotherPcsNoticeStopsTheUploadAtOnce)
{
    uploadStoppedByNotice();
}

// A chunk the system took whose ACK never reached the program: the notice is announced in its
// place. The program cannot know whether the piece went, and says so; where it was the last, the
// system may hold the whole file, and the box leaves that open.
TEST_F(ProgramFileNoticeSerial, APieceWhoseAcknowledgementNeverCameIsToldNotKnown)
{
    const struct {
        const char* name;
        int sequence;
        int textId;
    } cases[] = {
        {"the last piece", kChunks, 9534},
        {"a middle piece", 3, 9533},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmProgram* window = openWithNoticeAt(kChunk * c.sequence, ProgramAnswer::Accept, ProgramAnswer::Silence);
        ASSERT_NE(window, nullptr);
        sim_->programFiles().chunkAckLost = c.sequence;
        const std::size_t told = messageTexts(*user_).size();
        user_->answer(dialogs::OK).answer(dialogs::OK);
        choose(*window, programFile("CV100NEW.PGM", kSize));
        upload(*window);
        ASSERT_TRUE(waitUntilOutside([&] { return messageTexts(*user_).size() > told; }));
        EXPECT_EQ(messageTexts(*user_).back(), otherPc() + t(c.textId).arg(kChunk * (c.sequence - 1)).arg(kSize).arg(kChunk));
        EXPECT_EQ(sim_->programFiles().dataReceived, kChunk * c.sequence) << "the system took the piece";
        EXPECT_EQ(uploadedData(), fileBytes().left(kChunk * c.sequence));
        EXPECT_EQ(gbOnLine, 0);
        EXPECT_TRUE(windowClosed());
    }
}

} // namespace
