// corv_simulator: a simulated Corvanta 100 on loopback TCP and a pseudo-terminal.
//
//   corv_simulator [--db FILE] [--session-port N] [--takeover-port N] [--modem 0|1]
//                  [--other-user ADDRESS] [--outcome NAME[:MSGID]]...
//                  [--message-map SHEETINFO] [--configuration TEMPLATE]
//
// Ports, the modem choice and the message map are stored in the simulator's database and
// kept for the next run. --configuration loads the system's tables from a configuration
// database (for example DB_100D/D100pInit.mdb); the tables are then served and updated
// through the message map. Each --outcome makes every matching message answered that way.

#include "simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <utility>

namespace {

// The names accepted before the colon in --outcome. They are compared exactly, including case, so
// a new outcome can be chosen from the command line only once it has a row here.
const std::pair<const char*, sim::Outcome> kOutcomeNames[] = {
    {"accept", sim::Outcome::Accept},
    {"ack", sim::Outcome::Ack},
    {"not-accepted", sim::Outcome::NotAccepted},
    {"no-such-mmc", sim::Outcome::NoSuchMmc},
    {"retry", sim::Outcome::Retry},
    {"no-data", sim::Outcome::NoData},
    {"forced-logout", sim::Outcome::ForcedLogout},
    {"other-user", sim::Outcome::OtherUser},
    {"other-user-after", sim::Outcome::OtherUserAfter},
    {"logout-after", sim::Outcome::LogoutAfter},
    {"late-ack", sim::Outcome::LateAck},
    {"late-answer", sim::Outcome::LateAnswer},
    {"refused-after-ack", sim::Outcome::RefusedAfterAck},
    {"silence", sim::Outcome::Silence},
    {"dead-line", sim::Outcome::DeadLine},
    {"garbage", sim::Outcome::Garbage},
    {"bad-checksum", sim::Outcome::BadChecksum},
    {"bad-checksum-once", sim::Outcome::BadChecksumOnce},
    {"overlong-frame", sim::Outcome::OverlongFrame},
    {"drop-mid-reply", sim::Outcome::DropMidReply},
};

// Splits a text such as "retry:237" into the outcome name and the message id and adds the pair to
// the script. It returns false, with the script unchanged, when the name is unknown or the id is
// not a number.
bool addOutcome(sim::Script& script, const QString& spec)
{
    const QString name = spec.section(QLatin1Char(':'), 0, 0);
    const QString id = spec.section(QLatin1Char(':'), 1, 1);
    // Starts as true because toInt is called only when an id was given. "retry" and "retry:"
    // therefore both apply to any message, while "retry:x" clears the flag and matches no row.
    bool idOk = true;
    const int msgId = id.isEmpty() ? sim::kAnyMessage : id.toInt(&idOk);
    for (const auto& [known, outcome] : kOutcomeNames) {
        if (name == QLatin1String(known) && idOk) {
            script.add(msgId, outcome, 0);
            return true;
        }
    }
    return false;
}

} // namespace

// Options are handled before start, so a mistake in an outcome ends the program before the
// simulator is started. The exit code is 2 for an unknown outcome and 1 when start fails.
int main(int argc, char* argv[])
{
    // Qt's event loop, sockets and timers need this object. The simulator is declared after it and
    // so is destroyed first.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated Corvanta 100 switching system"));
    parser.addHelpOption();
    // The default is a relative name, so without --db the database depends on the directory the
    // program is run from.
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("Simulator database."), QStringLiteral("file"),
                                      QStringLiteral("corv_simulator.db"));
    const QCommandLineOption sessionOption(QStringLiteral("session-port"), QStringLiteral("Configuration port."),
                                           QStringLiteral("port"));
    const QCommandLineOption takeoverOption(QStringLiteral("takeover-port"), QStringLiteral("Take-over port."),
                                            QStringLiteral("port"));
    const QCommandLineOption modemOption(QStringLiteral("modem"), QStringLiteral("Serial line is a modem (1) or a cable (0)."),
                                         QStringLiteral("0|1"));
    const QCommandLineOption otherOption(QStringLiteral("other-user"), QStringLiteral("Another PC holds the system."),
                                         QStringLiteral("address"));
    // The option may be given several times; values() below returns each text in the order given,
    // and each becomes its own script entry.
    const QCommandLineOption outcomeOption(QStringLiteral("outcome"), QStringLiteral("Answer outcome, optionally for one message id."),
                                           QStringLiteral("name[:msgid]"));
    const QCommandLineOption mapOption(QStringLiteral("message-map"),
                                       QStringLiteral("Definitions database whose message map names the tables."),
                                       QStringLiteral("file"));
    const QCommandLineOption configurationOption(QStringLiteral("configuration"),
                                                 QStringLiteral("Configuration database to load the tables from."),
                                                 QStringLiteral("file"));
    parser.addOptions({dbOption, sessionOption, takeoverOption, modemOption, otherOption, outcomeOption, mapOption,
                       configurationOption});
    // This call ends the program itself for --help and for options it does not know, so the code
    // below sees only known ones.
    parser.process(app);

    sim::Simulator simulator(parser.value(dbOption));
    const std::pair<const QCommandLineOption*, const char*> storedOptions[] = {
        {&sessionOption, "session_port"}, {&takeoverOption, "takeover_port"}, {&modemOption, "modem"}};
    // An option that is absent leaves the stored value alone. Writing it regardless would replace
    // the choice of the last run with an empty text.
    for (const auto& [option, setting] : storedOptions) {
        if (parser.isSet(*option))
            simulator.store().setSetting(QString::fromLatin1(setting), parser.value(*option));
    }
    // The modem choice is read back from the store, not from the parser, so one kept from an
    // earlier run counts too. This has to follow the loop above, or a new --modem would be missed.
    simulator.setModem(simulator.store().intSetting(QStringLiteral("modem"), 0) != 0);
    if (parser.isSet(mapOption))
        simulator.setMessageMap(parser.value(mapOption));
    // The map is set before the configuration is loaded, because the tables are served and updated
    // through it.
    if (parser.isSet(configurationOption))
        simulator.loadConfiguration(parser.value(configurationOption));
    simulator.prepareReplies();
    // Without --other-user this passes an empty text, which the LAN side takes as nobody holding
    // the system.
    simulator.setOtherUser(parser.value(otherOption));
    for (const QString& spec : parser.values(outcomeOption)) {
        if (!addOutcome(simulator.script(), spec)) {
            QTextStream(stderr) << "unknown outcome: " << spec << '\n';
            return 2;
        }
    }
    if (!simulator.start()) {
        QTextStream(stderr) << "cannot listen on the ports or open a pseudo-terminal\n";
        return 1;
    }
    // The ports are asked from the simulator after the start. Qt::endl flushes the line, so a
    // program reading it through a pipe gets it before the event loop begins.
    QTextStream(stdout) << "LAN 127.0.0.1:" << simulator.sessionPort() << " (take-over " << simulator.takeoverPort()
                        << "), serial " << simulator.serialDevice() << Qt::endl;
    return app.exec();
}
