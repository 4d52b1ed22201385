#pragma once
// A named pipe that nobody answers, chosen where a file is expected: opening it for reading
// waits for a writer that never comes, and opening it for writing waits for a reader. Should
// the code under test wait on it all the same, the pipe is opened from the other end after a
// few seconds, which ends the wait, so that the test fails on released() instead of hanging.
// A writer let through finds a reader that takes whatever it writes until the pipe goes. A
// writer that opened the pipe and closed it again without writing is seen too, by the mark the
// system leaves of a file opened for writing and closed.

#include <QFile>
#include <QString>

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

class UnansweredPipe {
public:
    // Who the test expects might wait on the pipe: the code under test reading it, or writing it.
    enum class Waiter { Reader, Writer };

    explicit UnansweredPipe(const QString& path, Waiter waiter = Waiter::Reader) : path_(path), waiter_(waiter)
    {
        made_ = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        if (waiter_ == Waiter::Writer) {
            closedWriters_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            ::inotify_add_watch(closedWriters_, QFile::encodeName(path).constData(), IN_CLOSE_WRITE);
        }
        watcher_ = std::thread([this] { watch(); });
    }

    ~UnansweredPipe()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        watcher_.join();
        if (reader_ >= 0)
            ::close(reader_);
        if (closedWriters_ >= 0)
            ::close(closedWriters_);
        QFile::remove(path_);
    }

    UnansweredPipe(const UnansweredPipe&) = delete;
    UnansweredPipe& operator=(const UnansweredPipe&) = delete;

    bool made() const { return made_; }
    // Whether a reader or writer had to be let go.
    bool released()
    {
        std::lock_guard lock(mutex_);
        released_ = released_ || writerClosed();
        return released_;
    }

private:
    void watch()
    {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::seconds(3), [this] { return done_; })) {
            if (waiter_ == Waiter::Reader)
                releaseReader();
            else
                releaseWriter();
        }
    }

    void releaseReader()
    {
        // Succeeds only while a reader holds the pipe open.
        const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            released_ = true;
            ::close(fd);
        }
    }

    // The first time a reader of ours opens the pipe, which lets a waiting writer through; then
    // what it reads shows a writer: data, or no data yet while the writer holds the pipe open.
    void releaseWriter()
    {
        if (reader_ < 0) {
            reader_ = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK);
            return;
        }
        char buffer[4096];
        ssize_t read = 0;
        while ((read = ::read(reader_, buffer, sizeof buffer)) > 0)
            released_ = true;
        if ((read < 0 && errno == EAGAIN) || writerClosed())
            released_ = true;
    }

    // Whether a writer has closed the pipe since the last call.
    bool writerClosed() const
    {
        alignas(inotify_event) char events[sizeof(inotify_event) + NAME_MAX + 1];
        return closedWriters_ >= 0 && ::read(closedWriters_, events, sizeof events) > 0;
    }

    QString path_;
    Waiter waiter_;
    int reader_ = -1;
    int closedWriters_ = -1;   // an inotify descriptor: a writer's close of the pipe
    bool made_ = false;
    bool done_ = false;
    bool released_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread watcher_;
};
