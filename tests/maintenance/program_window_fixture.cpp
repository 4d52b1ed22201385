/*
 * Drives the program-file window through its own menu, fields and buttons while a simulator plays
 * the system. A test calls start() first, opens the window on-line or off-line, then queues a file
 * with choose() before upload(). Dialog answers come from the script in user_, and progress lines
 * collect in progressLines_ for the assertions.
 */
#include "program_window_fixture.h"

#include "app/derEdevud.h"
#include "core/paths.h"
#include "core/wait.h"
#include "link/link.h"
#include "link/link_controller.h"
#include "shellstate/shell_globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void ProgramWindowTest::SetUp()
{
    OnLineTest::SetUp();
    sim_->store().setSetting("program_port", "0");
    sim_->programFiles().dataPath = pathOf("uploaded.bin");
    user_ = std::make_unique<dialogs::Script>();
}

void ProgramWindowTest::TearDown()
{
    if (frmProgram* window = ProgramWindow())
        delete window;
    user_.reset();
    OnLineTest::TearDown();
}

void ProgramWindowTest::start(std::uint8_t linkKind)
{
    ASSERT_NO_FATAL_FAILURE(startAgainstSimulator(linkKind));
    gtComm.ComPort = 1;
    gtComm.BaudRate = 19200;
    window_->lnkController->programFilePort = sim_->programPort();
    ASSERT_NE(sim_->programPort(), 0);
    // The earlier callback is kept and called after recording, so the program still gets its
    // progress lines.
    auto show = window_->lnkController->shell.showProgress;
    window_->lnkController->shell.showProgress = [this, show](const QString& line1, const QString& line2) {
        progressLines_ << line1;
        show(line1, line2);
    };
}

frmProgram* ProgramWindowTest::openOffLine(const QString& passcode)
{
    window_->mnuOption_Click(1);
    frmProgram* window = ProgramWindow();
    if (!window || !window->isVisible())
        return nullptr;
    // A wrong passcode still returns the window; nullptr means only that the passcode page did not
    // appear.
    window->txtPWD->setText(passcode);
    window->cmdPWD[0]->click();
    return window;
}

void ProgramWindowTest::goOnLine()
{
    ASSERT_TRUE(ConnectAndLogin());
    EXPECT_EQ(gbOnLine, -1) << "a login that went through puts the program on-line";
}

frmProgram* ProgramWindowTest::openOnLine()
{
    window_->mnuOption_Click(1);
    return ProgramWindow();
}

QString ProgramWindowTest::programFile(const QString& name, qint64 size)
{
    QDir(programDir()).mkpath("Program");
    const QString path = programDir() + "/Program/" + name;
    QByteArray bytes(size, Qt::Uninitialized);
    // The pattern repeats every 256 bytes; byte 64 is 839 & 0xFF = 71.
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + 7) & 0xFF);
    const QByteArray header[] = {name.left(14).toLatin1(), "V2.70", "2026.03.01"};
    const int offsets[] = {0, 16, 32};
    // Zeroes the header area without changing the file's length, even below 64 bytes.
    bytes.replace(0, std::min<qint64>(size, 64), QByteArray(std::min<qint64>(size, 64), '\0'));
    for (int f = 0; f < 3; ++f) {
        // Fields are cut at the file's end: with size 10, "CV100A.PGM" just fits and the version
        // and date are dropped.
        for (int i = 0; i < header[f].size() && offsets[f] + i < size; ++i)
            bytes[offsets[f] + i] = header[f][i];
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

void ProgramWindowTest::choose(frmProgram& window, const QString& path)
{
    // Queued before the click, since the dialog is answered while the click is handled.
    user_->file(path);
    window.cmdOpen->click();
}

void ProgramWindowTest::upload(frmProgram& window)
{
    window.cmdUpload->click();
}

QByteArray ProgramWindowTest::uploadedData() const
{
    QFile file(pathOf("uploaded.bin"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ProgramWindowTest::windowClosed()
{
    // Carries out pending deleteLater() calls now, as no event loop may run before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ProgramWindow() == nullptr;
}
