/*
 * Gives each link test its own surroundings: a temporary program folder, fresh databases, a
 * running simulator, a link controller and a script that answers prompts. SetUp builds these and
 * points the program's globals at them, and TearDown releases them with the link going before the
 * simulator it talks to. After SetUp a test picks its line with useLink, which fills gtComm and
 * switches the simulator's modem, and then calls goOnLine. Data the link receives passes through a
 * hook that keeps a copy in decoded_ before it is stored, and link texts are replaced by markers
 * such as T6044, so a prompt can be checked by its id.
 */
#include "link_fixture.h"

#include "../common/built_files.h"
#include "../common/qt_environment.h"
#include "../common/shell_defaults.h"

#include "app/frmStart.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/wait.h"
#include "link/comm_log.h"
#include "sheetdef/lookups.h"
#include "transfer/decoder.h"

#include <QApplication>
#include <QFile>

#include <algorithm>

namespace {

// Every text id the link shows or logs.
constexpr int kLinkTextIds[] = {2024, 2144, 2150, 2227, 2228, 2279, 2280, 2302, 2303, 2308, 2309,
                                2412, 2413, 2414, 6020, 6021, 6027, 6044, 6045, 9191, 9207, 9516, 9541, 9873};

// An application of windows: a session's end closes the windows bound to it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment<QApplication>("link_test"));

db::FieldDef column(const char* name, db::FieldType type, int size = 0)
{
    db::FieldDef def;
    def.name = QString::fromLatin1(name);
    def.type = type;
    def.size = size;
    return def;
}

// The definitions built from the project's data when they are there, with the link's
// texts set to markers on top, so a prompt names the text id it shows.
std::shared_ptr<db::Database> makeSheetInfo(const QString& path)
{
    // The copy may fail when no built file is there, so its result is not relied on: whether the
    // file exists decides between opening and creating. The tables are then added where they are
    // missing.
    copyWritable(builtDbFile(QStringLiteral("SheetInfo.mdb")), path);
    auto sheetInfo = QFile::exists(path) ? db::Database::open(path) : db::Database::create(path);
    if (!sheetInfo->hasTable(QStringLiteral("lang_table"))) {
        db::TableDef def{QStringLiteral("lang_table"),
                         {column("text_id", db::FieldType::Integer), column("english", db::FieldType::Text, 255)},
                         {}};
        sheetInfo->createTable(def);
    }
    if (!sheetInfo->hasTable(QStringLiteral("db_info"))) {
        db::TableDef def{QStringLiteral("db_info"),
                         {column("msg_id", db::FieldType::Integer), column("mmc_no", db::FieldType::Integer)},
                         {}};
        sheetInfo->createTable(def);
    }
    auto texts = sheetInfo->openRecordset(QStringLiteral("SELECT * FROM lang_table"));
    // The built table may call its id column something other than text_id, so the name is read
    // from the first column and the fields are set by position. Old rows go first, which leaves
    // one row for each id.
    const QString idColumn = texts->fieldName(0);
    for (int id : kLinkTextIds) {
        sheetInfo->execute(QStringLiteral("DELETE * FROM lang_table WHERE %1 = %2").arg(idColumn).arg(id));
        texts->addNew();
        texts->setField(0, id);
        texts->setField(1, LinkFixture::markerText(id));
        texts->update();
    }
    return sheetInfo;
}

std::shared_ptr<db::Database> makeLinkInfo(const QString& path, const QString& modemNumber)
{
    CreateLinkDatabase(path);
    auto linkInfo = db::Database::open(path);
    auto sites = linkInfo->openRecordset(QStringLiteral("SELECT * FROM comm_info"));
    sites->addNew();
    sites->setField(0, QStringLiteral("Head office"));
    sites->setField(1, modemNumber);
    sites->setField(2, 2);
    sites->setField(3, false);
    sites->update();
    return linkInfo;
}

} // namespace

const char* linkName(LinkUnderTest link)
{
    switch (link) {
    case LinkUnderTest::Lan: return "Lan";
    case LinkUnderTest::Serial: return "Serial";
    case LinkUnderTest::Modem: return "Modem";
    }
    return "";
}

// GoogleTest finds this by argument-dependent lookup and prints the link's name in failure
// messages instead of its raw value.
void PrintTo(LinkUnderTest link, std::ostream* os)
{
    *os << linkName(link);
}

QString LinkFixture::markerText(int id)
{
    return QStringLiteral("T%1").arg(id);
}

QString LinkFixture::markerLines(int first, int second)
{
    return markerText(first) + QLatin1Char('\n') + markerText(second);
}

void LinkFixture::SetUp()
{
    unscripted_.emplace();
    timing::setScale(1.0);
    ASSERT_TRUE(dir_.isValid());
    setProgramDir(dir_.path());
    settings::useFile(dir_.filePath(QStringLiteral("settings.ini")));
    resetShellDefaults();
    gdbSheetInfo = makeSheetInfo(dir_.filePath(QStringLiteral("SheetInfo.mdb")));
    gdbLinkInfo = makeLinkInfo(dir_.filePath(QStringLiteral("LinkInfo.mdb")), QString::fromLatin1(kModemNumber));
    // The work database as going on-line makes it: a copy of the newest template.
    const QString workPath = dir_.filePath(QStringLiteral("workdb.mdb"));
    ASSERT_TRUE(copyWritable(builtDbFile(QStringLiteral("D100pInit.mdb")), workPath));
    gdbWork = db::Database::open(workPath);
    ClearTitleCache();
    gbCommLog = -1;
    gnUserMode = 0;
    gnIdleLimit = 5;
    gnIdleMinutes = 0;

    sim_ = std::make_unique<sim::Simulator>(dir_.filePath(QStringLiteral("simulator.db")));
    // Port 0 lets the system pick a free port, so runs side by side do not collide. The setting
    // must precede start(), and the real ports can be read only after it.
    sim_->store().setSetting(QStringLiteral("session_port"), QStringLiteral("0"));
    sim_->store().setSetting(QStringLiteral("takeover_port"), QStringLiteral("0"));
    sim_->store().setReplyData(141, QByteArray("system settings"));
    ASSERT_TRUE(sim_->start());
    settings::set(QStringLiteral("COMMSETUP"), QStringLiteral("COMPORT1_DEVICE"), sim_->serialDevice());

    link_ = std::make_unique<LinkController>();
    link_->sessionPort = sim_->sessionPort();
    link_->takeoverPort = sim_->takeoverPort();
    link_->shell.storeReceivedMessageData = [this](std::int16_t msgId, std::int32_t byteCount) {
        // Keeps the copy inside the buffer: a negative count gives 0 bytes, and one above the
        // buffer's size gives the whole buffer. The unchanged byteCount is still what the real
        // store function receives.
        const auto count = std::min<std::size_t>(std::size_t(std::max(byteCount, 0)), gaReceiveData.size());
        decoded_.push_back({msgId, QByteArray(reinterpret_cast<const char*>(gaReceiveData.data()), qsizetype(count))});
        return StoreReceivedMessageData(msgId, byteCount);
    };
    script_ = std::make_unique<dialogs::Script>();
}

void LinkFixture::TearDown()
{
    // SetUp can stop at a failed assertion before the controller exists, hence the check.
    if (link_)
        CloseLink();
    CloseCommLog();
    link_.reset();
    sim_.reset();
    script_.reset();
    // Outside a running event loop, processEvents does not carry out deleteLater, so those
    // deletions are forced here, while the databases are still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    gdbWork.reset();
    gdbLinkInfo.reset();
    gdbSheetInfo.reset();
    ClearTitleCache();
    setProgramDir(QString());
    timing::setScale(1.0);
    unscripted_.reset();
}

void LinkFixture::useLink(LinkUnderTest link)
{
    kind_ = link;
    // Starting from a default record drops whatever an earlier call or test had changed. ComPort 1
    // matches the COMPORT1_DEVICE setting that SetUp points at the simulator.
    gtComm = TCommSetting{};
    gtComm.ComPort = 1;
    gtComm.BaudRate = 19200;
    gtComm.PhoneNumber = QString::fromLatin1(kModemNumber);
    gtComm.LinkKind = link == LinkUnderTest::Lan ? kLinkLan : link == LinkUnderTest::Modem ? kLinkModem : kLinkSerial;
    gsIpAddress = QStringLiteral("127.0.0.1");
    sim_->setModem(link == LinkUnderTest::Modem);
}

void LinkFixture::expectModemQuestion()
{
    script_->answer(dialogs::No);
}

void LinkFixture::shortTimeOuts()
{
    timing::setScale(0.005);
}

// The log starts before dialling, so it is open for the first frame. If the modem call fails, no
// login is tried and the outcome carries LINK_FAILED.
LoginOutcome LinkFixture::goOnLine()
{
    if (gbCommLog)
        StartCommLog();
    if (kind_ == LinkUnderTest::Modem && !DialRemoteModem())
        return {false, LINK_FAILED};
    return ConnectAndLogin();
}

const dialogs::Prompt* LinkFixture::lastPrompt() const
{
    const auto& prompts = script_->prompts();
    return prompts.empty() ? nullptr : &prompts.back();
}

QByteArray LinkFixture::serveReply(int msgId, int frames, int frameSize)
{
    QByteArray data(frames * frameSize, Qt::Uninitialized);
    // The bytes run 3, 10, 17 and so on, and repeat after 256. With 72-byte frames the second
    // begins with 251 (72 * 7 + 3 = 507, less 256), so lost or swapped frames show up in a
    // comparison.
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 7 + 3) & 0xFF);
    sim_->store().setReplyData(msgId, data);
    sim_->store().setSetting(QStringLiteral("frame_data_size"), QString::number(frameSize));
    return data;
}

db::Value LinkFixture::table20000Field(int position) const
{
    // Reads the first row afresh at each call; an empty table gives an empty value.
    auto rs = gdbWork->openRecordset(QStringLiteral("SELECT * FROM 20000"));
    return rs->eof() ? db::Value() : rs->field(position);
}
