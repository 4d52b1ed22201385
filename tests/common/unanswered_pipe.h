#pragma once
// A named pipe that nobody writes to, chosen where a file is expected: opening it for reading
// waits for a writer that never comes. Should the code under test wait on it all the same, the
// pipe is opened for writing after a few seconds and closed again, which ends the wait, so
// that the test fails on released() instead of hanging.

#include <QFile>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class UnansweredPipe {
public:
    explicit UnansweredPipe(const QString& path) : path_(path)
    {
        made_ = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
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
        QFile::remove(path_);
    }

    UnansweredPipe(const UnansweredPipe&) = delete;
    UnansweredPipe& operator=(const UnansweredPipe&) = delete;

    bool made() const { return made_; }
    // Whether a reader had to be let go.
    bool released()
    {
        std::lock_guard lock(mutex_);
        return released_;
    }

private:
    void watch()
    {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::seconds(3), [this] { return done_; })) {
            // Succeeds only while a reader holds the pipe open.
            const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                released_ = true;
                ::close(fd);
            }
        }
    }

    QString path_;
    bool made_ = false;
    bool done_ = false;
    bool released_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread watcher_;
};
