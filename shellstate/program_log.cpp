/*
 * Puts a Qt message handler in place that appends warnings, critical and fatal messages to the log
 * file and then passes each message on to the handler it replaced. Messages may come from several
 * threads, so a mutex guards the file, while a per-thread flag drops those raised by the writing
 * itself.
 */
#include "shellstate/program_log.h"

#include "core/ansi.h"
#include "core/paths.h"
#include "shellstate/run_log.h"

#include <QDateTime>
#include <QDir>

#include <mutex>
#include <utility>

namespace {

struct ProgramLog {
    std::mutex lock;
    RunLog file{RunLog::Failures::Quiet};
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

ProgramLog& programLog()
{
    static ProgramLog log;
    return log;
}

QByteArray lineOf(const QString& text)
{
    return ansi::encode(text) + "\r\n";
}

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

const char* kindOf(QtMsgType type)
{
    switch (type) {
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "error";
    case QtFatalMsg:
        return "fatal";
    default:
        return nullptr;
    }
}

// Messages that come while the log writes one (its own file's warnings) are not logged again.
thread_local bool writing = false;

void keep(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    ProgramLog& log = programLog();
    // The flag is tested before the mutex is taken: a message raised inside append would otherwise
    // come back on the same thread and wait for a lock that thread already holds.
    if (const char* kind = kindOf(type); kind && !writing) {
        writing = true;
        const QByteArray entry = lineOf(nowText() + u' ' + QLatin1String(kind) + QStringLiteral(": ") + message);
        {
            const std::lock_guard<std::mutex> held(log.lock);
            log.file.append(entry);
        }
        writing = false;
    }
    if (log.previous)
        log.previous(type, context, message);
}

} // namespace

QString ProgramLogPath()
{
    return QDir(programDir()).filePath(QStringLiteral("Program_100D.log"));
}

void StartProgramLog(const QString& program)
{
    // Without this a second start would get keep itself back as the previous handler, and each
    // message would then call keep without end.
    CloseProgramLog();
    ProgramLog& log = programLog();
    {
        const std::lock_guard<std::mutex> held(log.lock);
        if (!log.file.start(ProgramLogPath(), lineOf(program + QStringLiteral(", started ") + nowText())))
            return;
    }
    log.previous = qInstallMessageHandler(keep);
    log.installed = true;
}

void CloseProgramLog()
{
    ProgramLog& log = programLog();
    // The flag is cleared as it is read, so a repeated close leaves the handlers alone.
    if (std::exchange(log.installed, false))
        qInstallMessageHandler(log.previous);
    const std::lock_guard<std::mutex> held(log.lock);
    log.file.close();
}
