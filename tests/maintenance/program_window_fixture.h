#pragma once
// The program-file window against the simulated system: its program-file port and its
// session port on loopback, or the pseudo-terminal while on-line over a serial link; program
// files in the program folder's "Program" folder; the progress lines the window writes.

#include "../tree/online_fixture.h"

#include "core/dialogs.h"
#include "maintenance/frmProgram.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class ProgramWindowTest : public OnLineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the simulator and the program with this link kind, the ports wired.
    void start(std::uint8_t linkKind);
    // Off-line over the LAN: File Upload, the login, the passcode typed and OK pressed.
    frmProgram* openOffLine(const QString& passcode = QStringLiteral("4321"));
    // Logs in on the configuration link (LAN or serial) and counts as on-line.
    void goOnLine();
    // File Upload while on-line: the list at once.
    frmProgram* openOnLine();

    // A program file in the program folder's "Program" folder: its name, version and date in
    // its header, then bytes counting up to `size`.
    QString programFile(const QString& name, qint64 size);
    // Chooses a file with Open, the dialog answered with its path.
    void choose(frmProgram& window, const QString& path);
    // Presses Upload.
    void upload(frmProgram& window);

    // The data of the last upload as the simulator kept it.
    QByteArray uploadedData() const;
    bool windowClosed();

    std::unique_ptr<dialogs::Script> user_;
    QStringList progressLines_;
};
