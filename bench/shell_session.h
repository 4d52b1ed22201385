#pragma once
// The program as a user runs it, in this process: a program folder of its own (copies of the
// built definitions and template, a settings file), the start routine as far as the main
// window, and File / Open of a configuration file with its passcode typed as soon as the
// passcode window shows. Needs the QApplication made first.

#include "app/derEdevud.h"
#include "app/frmPW.h"
#include "app/frmStart.h"
#include "shellstate/shell_globals.h"
#include "app/startup.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

inline const QString kFixturePasscode = QStringLiteral("Ab12");

class ProgramFolder {
public:
    ProgramFolder()
    {
        QDir(dir_.path()).mkpath("DB_100D");
        QDir(dir_.path()).mkpath("DB_USER");
        for (const char* name : {"SheetInfo.mdb", "D100pInit.mdb"})
            copyBuilt(QLatin1String(name));
        setProgramDir(dir_.path());
        settings::useFile(dir_.filePath("settings.ini"));
    }

    QString path() const { return dir_.path(); }
    QString userFile(const QString& name) const { return dir_.filePath("DB_USER/" + name); }

private:
    void copyBuilt(const QString& name) const
    {
        const QString copy = dir_.filePath("DB_100D/" + name);
        if (!QFile::copy(QString(CORV_PROGRAM_DIR) + "/DB_100D/" + name, copy))
            throw std::runtime_error("the built databases are missing: build corv_data first");
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }

    QTemporaryDir dir_;
};

// Notes whether a widget has had a paint event since it was last asked for.
class PaintWatch : public QObject {
public:
    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    void forget() { painted_.clear(); }
    bool hasPainted(const QWidget* widget) const { return painted_.contains(widget); }

    // Processes events until the widget has painted; false when it has not within a minute
    // (a profiler slows the program many times).
    bool waitForPaint(const QWidget* widget)
    {
        QElapsedTimer waited;
        waited.start();
        while (!painted_.contains(widget)) {
            if (waited.elapsed() > 60000)
                return false;
            QApplication::processEvents();
        }
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted_.insert(watched);
        return false;
    }

private:
    QSet<const QObject*> painted_;
};

// Types the passcode into the passcode window and presses OK once it shows.
class PasscodeTyper : public QObject {
public:
    explicit PasscodeTyper(QString passcode)
        : passcode_(std::move(passcode))
    {
        qApp->installEventFilter(this);
    }
    ~PasscodeTyper() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<frmPW*>(watched);
        if (window && event->type() == QEvent::Show) {
            QMetaObject::invokeMethod(
                window,
                [window, passcode = passcode_] {
                    window->txtPassword->setText(passcode);
                    window->cmdOk->click();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString passcode_;
};

// Notes when the application object was last called from the queue: File / Open's read-ahead
// reads a table at each such call.
class QueuedCalls : public QObject {
public:
    QueuedCalls()
    {
        last.start();
        qApp->installEventFilter(this);
    }
    ~QueuedCalls() override { qApp->removeEventFilter(this); }
    QElapsedTimer last;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::MetaCall)
            last.restart();
        return false;
    }
};

// The program waits for the technician in its own loop at least `leastMs`, and then until
// nothing has been called on the application from the queue for `quietMs` (the read-ahead is
// over), but no longer than `mostMs`.
inline void idleUntilQuiet(int leastMs, int quietMs, int mostMs = 600000)
{
    QueuedCalls calls;
    QElapsedTimer idle;
    idle.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (idle.elapsed() >= mostMs || (idle.elapsed() >= leastMs && calls.last.elapsed() >= quietMs))
            loop.quit();
    });
    check.start(50);
    loop.exec();
}

// Main, as the entry point runs it, then OK on the start window once it has painted. The main
// window is then shown; it paints at the next events.
inline derEdevud& startProgram(PaintWatch& paints)
{
    if (!Main())
        throw std::runtime_error("the program did not start");
    const QPointer<frmStart> start = StartWindow();
    if (!start)
        throw std::runtime_error("the start window did not show");
    // Under a profiler the window's own timer may press OK before it has drawn: the program
    // then goes on as it does after OK.
    QElapsedTimer waited;
    waited.start();
    while (start && !paints.hasPainted(start) && waited.elapsed() < 60000)
        QApplication::processEvents();
    if (start && !paints.hasPainted(start))
        throw std::runtime_error("the start window did not draw");
    if (start)
        start->cmdButtons_Click(0);
    derEdevud* window = MainWindow();
    if (!window)
        throw std::runtime_error("the main window did not open");
    return *window;
}

// File / Open of the file, the passcode typed: returns when the tree of the file is built.
inline void openFile(derEdevud& window, const QString& path, const QString& passcode = kFixturePasscode)
{
    PasscodeTyper typer(passcode);
    dialogs::Script user;
    user.file(path);
    window.mnuFile_Click(1);
    if (!user.finished())
        throw std::runtime_error("File / Open did not ask for the file");
}

// Closes a sheet's window (its frame) and waits until it is gone, as after a close in the
// program's own loop. The close runs the Close command from the queue; outside any loop, the
// window's deletion would wait and fall into whatever is measured next.
inline void closeSheetWindow(QWidget& frame)
{
    const QPointer<QWidget> closing(&frame);
    closing->close();
    while (closing) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Closes what the program opened, so that it can start again in this process.
inline void endProgram()
{
    delete StartWindow();
    DestroyMainWindow();
    QApplication::processEvents();
    ResetProgramState();
    gdbWork.reset();
    gdbSheetInfo.reset();
    gdbLinkInfo.reset();
}
