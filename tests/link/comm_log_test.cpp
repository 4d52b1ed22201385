// The communication log: its header, the layout of its entries and the masked passcodes.

#include "link_fixture.h"

#include "../common/whole_file_faults.h"

#include "link/comm_log.h"
#include "shellstate/text_lookup.h"

#include <QFile>

#include <algorithm>
#include <memory>

namespace {

// The header's rule is 77 dashes wide. kIndent takes the place of the prefix on continuation
// lines: "(42:07)S : " is 11 characters, so the bytes of an entry stand in columns.
const QString kRule(77, QLatin1Char('-'));
const QString kIndent(11, QLatin1Char(' '));

QString repeated(const char* item, int times)
{
    return QString::fromLatin1(item).repeated(times);
}

class CommLogTest : public LinkFixture {
protected:
    // The base set-up goes first because useLink needs the simulator made there. The fixed clock
    // makes the file predictable: a stamp holds minute and second, so 10:42:07 shows as (42:07).
    void SetUp() override
    {
        LinkFixture::SetUp();
        useLink(LinkUnderTest::Serial);
        SetCommLogClock([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 42, 7)); });
    }

    // An empty function replaces the test's clock before the base class closes the log, so the
    // fixed time does not carry over into the next test.
    void TearDown() override
    {
        SetCommLogClock({});
        LinkFixture::TearDown();
    }

    static QStringList logLines()
    {
        CloseCommLog();
        return fileLines();
    }

    // The file as it stands, the log still open.
    static QStringList fileLines()
    {
        QFile file(CommLogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Splitting at CR LF leaves an empty piece behind the last terminator, which is taken off
        // here. If the last line lacked its terminator, that line would be the piece taken and the
        // expectation would fail.
        QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.takeLast(), QString()) << "every line ends in CR LF";
        return lines;
    }

    static void log(int direction, const std::vector<std::uint8_t>& bytes)
    {
        LogFrame(direction, bytes.data(), bytes.size());
    }
};

TEST_F(CommLogTest, HeaderNamesTheDirectCableOrTheModem)
{
    gtComm.ComPort = 3;
    StartCommLog();
    // The header takes five lines: rule, link, date, rule and an empty one. The tests below
    // therefore reach the entries with mid(5).
    EXPECT_EQ(logLines(), (QStringList{kRule, QStringLiteral("1, Link ==> T6044 : COM 3 - 19200.8.None.1"),
                                       QStringLiteral("2, Date ==> 2024-03-05"), kRule, QString()}));

    gtComm.LinkKind = kLinkModem;
    StartCommLog();
    EXPECT_EQ(logLines().at(1), QStringLiteral("1, Link ==> T6045 : 0312345678"));
}

TEST_F(CommLogTest, EntriesHold32BytesALineUnderAnElevenCharacterPrefix)
{
    StartCommLog();
    log(kLogSent, {0x05});
    // These 85 bytes break as 32 + 32 + 21, and the first of the three lines alone carries the
    // stamp. The 64 bytes after them fill two lines exactly and must not leave an empty third; the
    // frame of no bytes must add no line.
    log(kLogReceived, std::vector<std::uint8_t>(85, 0xAB));
    log(kLogReceived, std::vector<std::uint8_t>(64, 0x0C));
    log(kLogSent, {});
    const QStringList entries = logLines().mid(5);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("(42:07)S : 05 "),
                                    QStringLiteral("(42:07)R : ") + repeated("AB ", 32), kIndent + repeated("AB ", 32),
                                    kIndent + repeated("AB ", 21), QStringLiteral("(42:07)R : ") + repeated("0C ", 32),
                                    kIndent + repeated("0C ", 32)}));
}

TEST_F(CommLogTest, EachEntryIsStampedWithTheTimeItIsLogged)
{
    StartCommLog();
    log(kLogSent, {0x05});
    log(kLogReceived, {0x06});
    // Moving the clock while the log stays open proves that the time is read for each frame, not
    // once at the start.
    SetCommLogClock([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 43, 9)); });
    log(kLogSent, {0x02});
    SetCommLogClock([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 43, 10)); });
    log(kLogReceived, {0x06});
    EXPECT_EQ(logLines().mid(5), (QStringList{QStringLiteral("(42:07)S : 05 "), QStringLiteral("(42:07)R : 06 "),
                                              QStringLiteral("(43:09)S : 02 "), QStringLiteral("(43:10)R : 06 ")}));
}

TEST_F(CommLogTest, GoingOnLineAgainLeavesOnlyTheNewLog)
{
    StartCommLog();
    log(kLogSent, {0x05});
    SetCommLogClock([] { return QDateTime(QDate(2024, 3, 6), QTime(11, 0, 9)); });
    StartCommLog();
    log(kLogSent, {0x15});
    const QStringList lines = logLines();
    EXPECT_EQ(lines.mid(2, 1), QStringList{QStringLiteral("2, Date ==> 2024-03-06")});
    EXPECT_EQ(lines.mid(5), QStringList{QStringLiteral("(00:09)S : 15 ")});
}

TEST_F(CommLogTest, LanLinkWritesNoLogAndLeavesTheLastOne)
{
    StartCommLog();
    log(kLogSent, {0x05});
    // The log of the serial start is still open here. A start on the LAN must neither empty that
    // file nor let the 06 below reach it.
    gtComm.LinkKind = kLinkLan;
    StartCommLog();
    log(kLogSent, {0x06});
    EXPECT_EQ(logLines().mid(5), QStringList{QStringLiteral("(42:07)S : 05 ")});
}

TEST_F(CommLogTest, SerialLoginIsLoggedWithThePasscodeMasked)
{
    ASSERT_TRUE(goOnLine());
    const QStringList entries = logLines().mid(5);
    // The 11 bytes listed and 21 fillers fill the first line; 32 and 21 more bytes make a frame of
    // 85. Its check byte B0 is the XOR of what lies between the leading 02 and itself: the 72
    // fillers cancel out, and 50, 01, FE, 01, F0, 01 and EF leave B0.
    const QString request = QStringLiteral("(42:07)S : 02 00 50 01 FE 01 F0 00 01 00 EF ") + repeated("FF ", 21);
    const QString replyFirst = QStringLiteral("(42:07)R : 02 00 50 01 FE 01 F0 00 01 0C E1 93 01 4B 01 ** ** ** ** 05 01 4B 00 ")
                               + repeated("FF ", 9);
    const QStringList expected{QStringLiteral("(42:07)S : 05 "),
                               QStringLiteral("(42:07)R : 06 "),
                               request,
                               kIndent + repeated("FF ", 32),
                               kIndent + repeated("FF ", 19) + QStringLiteral("B0 03 "),
                               QStringLiteral("(42:07)R : 06 "),
                               QStringLiteral("(42:07)R : 05 "),
                               QStringLiteral("(42:07)S : 06 "),
                               replyFirst,
                               kIndent + repeated("FF ", 32),
                               kIndent + repeated("FF ", 19) + QStringLiteral("** 03 "),
                               QStringLiteral("(42:07)S : 06 ")};
    // The reply's check byte is masked too: it is the XOR of the passcode with known bytes.
    EXPECT_EQ(entries.mid(0, int(expected.size())), expected);
    // The comparison above stops after the twelve lines of the login; this one searches the whole
    // file, with whatever frames followed.
    EXPECT_FALSE(logLines().join(QLatin1Char('\n')).contains(QStringLiteral("34 33 32 31"))) << "passcode 4321 in clear";
}

// While on-line the file shows this session, every frame up to the last one exchanged; the
// last session's log is gone from the start.
TEST_F(CommLogTest, DuringTheSessionTheFileShowsItsFramesSoFar)
{
    placeEarlierFile(CommLogPath());
    ASSERT_TRUE(goOnLine());
    const QStringList lines = fileLines();
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{kRule, QStringLiteral("1, Link ==> T6044 : COM 1 - 19200.8.None.1"),
                                            QStringLiteral("2, Date ==> 2024-03-05")}));
    EXPECT_FALSE(lines.contains(QString::fromLatin1(kEarlierFileText).trimmed()));
    EXPECT_EQ(lines.at(5), QStringLiteral("(42:07)S : 05 "));
    const QString loginReply = QStringLiteral("(42:07)R : 02 00 50 01 FE 01 F0 00 01 0C E1 93 01 4B 01 ** ** ** ** ");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.startsWith(loginReply); }));
}

TEST_F(CommLogTest, UploadOfAPasscodeTableIsMasked)
{
    auto info = gdbSheetInfo->openRecordset(QStringLiteral("SELECT * FROM db_info WHERE mmc_no = 201"));
    int msgId = 0;
    // The definitions may come from built data or from an empty db_info table, so the row of
    // mmc_no 201 is used if present and otherwise added with msg_id 88. The upload below must
    // carry that row's id, or it would not count as this table's.
    if (info->eof()) {
        info->addNew();
        info->setField(QStringLiteral("msg_id"), 88);
        info->setField(QStringLiteral("mmc_no"), 201);
        info->update();
        msgId = 88;
    } else {
        msgId = int(info->field(QStringLiteral("msg_id")).toLong());
    }
    StartCommLog();
    TLinkMessage upload;
    upload.fill(0xFF);
    const std::uint8_t passcode[] = {'6', '0', '9', '5'};
    // The data begins at offset 8, behind the eight header bytes. The filler goes in first, or it
    // would overwrite the digits.
    std::copy(std::begin(passcode), std::end(passcode), upload.begin() + 8);
    BuildProgramMessage(upload, std::int16_t(msgId), SUB_NONE, KIND_UPLOAD_SHEET, 1, 4, CODE_LAST);
    const auto frame = BuildSerialFrame(upload.data(), upload.size());
    log(kLogSent, frame);
    const QStringList entries = logLines().mid(5);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries[0].contains(QStringLiteral(" F1 00 01 04 EF ** ** ** ** FF ")));
    EXPECT_TRUE(entries[2].endsWith(QStringLiteral("** 03 ")));
}

// A log that could not be written to its end is told when it is closed, and no working file
// of it is left.
TEST_F(CommLogTest, ALogNotWrittenToItsEndIsToldAndLeavesNoWorkingFile)
{
    for (const WholeFileFault& fault : kWholeFileFaults) {
        SCOPED_TRACE(fault.name);
        placeEarlierFile(CommLogPath());
        script_->answer(dialogs::OK);
        const int promptsBefore = promptCount();
        StartCommLog();
        // The fault strikes once the log is open. The limit it may return has to live until the
        // close has failed, and is lifted before the results are checked.
        std::unique_ptr<FileSizeLimit> limit = fault.strike(CommLogPath());
        log(kLogSent, std::vector<std::uint8_t>(400, 0x05));
        EXPECT_FALSE(CloseCommLog());
        limit.reset();
        ASSERT_EQ(promptCount(), promptsBefore + 1);
        EXPECT_EQ(lastPrompt()->text, LoadTitleString(fault.told) + u'\n' + CommLogPath());
        expectRunLogAlone(CommLogPath(), fault);
    }
    // Clears away a directory left standing at the log's path; a plain file there is not touched
    // by this call.
    QDir(CommLogPath()).removeRecursively();
}

} // namespace
