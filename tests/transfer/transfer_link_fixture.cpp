/*
 * Runs each transfer test against a live simulator over LAN or serial, as GetParam() says. SetUp
 * starts the simulator first, then hands its serial device and ports to the settings and the link
 * controller; TearDown undoes this in reverse. Tests then drive the link and compare their own
 * tables with what the simulator stored and received.
 */
#include "transfer_link_fixture.h"

#include "core/settings.h"
#include "core/wait.h"
#include "shellstate/shell_globals.h"
#include "transfer/decoder.h"
#include "transfer/encoder.h"

#include <QCoreApplication>

namespace {

void ensureApplication()
{
    // QCoreApplication keeps references to argc and argv, so they must outlive it. The instance is
    // created once and shared by later tests.
    static int argc = 1;
    static char name[] = "transfer_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

} // namespace

void PrintTo(LinkUnderTest link, std::ostream* os)
{
    *os << (link == LinkUnderTest::Lan ? "Lan" : "Serial");
}

void TransferLinkTest::SetUp()
{
    ensureApplication();
    TransferTest::SetUp();
    timing::setScale(kScale);
    settings::useFile(dir_.filePath(QStringLiteral("settings.ini")));
    gbCommLog = 0;
    gnUserMode = 0;

    sim_ = std::make_unique<sim::Simulator>(dir_.filePath(QStringLiteral("simulator.db")));
    // Port 0 fixes no number, so the ports in use are read back after start().
    sim_->store().setSetting(QStringLiteral("session_port"), QStringLiteral("0"));
    sim_->store().setSetting(QStringLiteral("takeover_port"), QStringLiteral("0"));
    sim_->setMessageMap(gdbSheetInfo->path());
    sim_->loadConfiguration(QStringLiteral(CORV_PROGRAM_DIR "/DB_100D/D100pInit.mdb"));
    // A failure here leaves SetUp at once with link_ and script_ still null, hence the check in
    // TearDown.
    ASSERT_TRUE(sim_->start());
    settings::set(QStringLiteral("COMMSETUP"), QStringLiteral("COMPORT1_DEVICE"), sim_->serialDevice());

    link_ = std::make_unique<LinkController>();
    // The returned waits are kept because shortTimeOuts() needs them later.
    programsWaits_ = WaitsBeyondAnyLoad(*link_);
    link_->sessionPort = sim_->sessionPort();
    link_->takeoverPort = sim_->takeoverPort();
    link_->shell.storeReceivedMessageData = StoreReceivedMessageData;
    link_->shell.checkUploadsAnsweredLate = CheckUploadsAnsweredLate;
    link_->shell.showProgress = [this](const QString& line1, const QString& line2) {
        progressLines_ << line1 + QLatin1Char('|') + line2;
    };

    gtComm = TCommSetting{};
    gtComm.ComPort = 1;
    gtComm.BaudRate = 19200;
    gtComm.LinkKind = GetParam() == LinkUnderTest::Lan ? kLinkLan : kLinkSerial;
    gsIpAddress = QStringLiteral("127.0.0.1");
    script_ = std::make_unique<dialogs::Script>();
}

void TransferLinkTest::TearDown()
{
    // The link closes while the simulator can still answer, and is destroyed before it.
    if (link_)
        CloseLink();
    link_.reset();
    sim_.reset();
    script_.reset();
    // processEvents() alone does not run deferred deletions, so they are flushed explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    timing::setScale(1.0);
    TransferTest::TearDown();
}

void TransferLinkTest::shortTimeOuts(double scale)
{
    ShortTimeOuts(*link_, programsWaits_, scale);
}

bool TransferLinkTest::goOnLine()
{
    return bool(ConnectAndLogin());
}

std::int16_t TransferLinkTest::messageOf(std::int16_t table)
{
    // The first matching row wins; a table without a row gives -1.
    auto rows = gdbSheetInfo->openRecordset(QStringLiteral("SELECT * FROM db_info WHERE mmc_no = %1").arg(table));
    return rows->eof() ? std::int16_t(-1) : std::int16_t(rows->field(0).toLong());
}

std::vector<std::vector<db::Value>> TransferLinkTest::systemRows(std::int16_t table) const
{
    return rowsOf(sim_->store().database(), QString::number(table));
}

std::vector<sim::Received> TransferLinkTest::uploadsOf(int msgId) const
{
    std::vector<sim::Received> uploads;
    for (const sim::Received& message : sim_->received()) {
        // The range of kinds, both ends included, keeps out other messages with the same id, such
        // as read-backs.
        if (message.msgId == msgId && message.kind >= KIND_UPLOAD_SHEET && message.kind <= KIND_UPLOAD_LAST)
            uploads.push_back(message);
    }
    return uploads;
}
