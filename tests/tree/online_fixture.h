#pragma once
// The program against the simulated system on loopback and a pseudo-terminal: a test prepares
// the simulator, then starts it and the program with the link settings pointing at it. The
// on-line mode is left and the link closed after each test.

#include "tree_fixture.h"

#include "simulator.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class frmChild;
namespace db {
class Database;
}

class OnLineTest : public TreeTest {
protected:
    // A simulator in the test's folder whose ports are picked when it starts; timers at a
    // hundredth, so the link's time-outs stay short.
    void SetUp() override;
    void TearDown() override;

    // Starts the simulator, then the program as far as its main window, its link controller
    // wired to the simulator over this link kind (kLinkLan or kLinkSerial).
    void startAgainstSimulator(std::uint8_t linkKind);

    // Opens the sheet of an MMC as a person does: a click and a double click on its tree node.
    frmChild* openFromTree(int mmc);

    std::unique_ptr<sim::Simulator> sim_;
    derEdevud* window_ = nullptr;
};

// Every record of a table, each field as text; a Null reads as nullText.
std::vector<QStringList> recordsOf(db::Database& database, int table, const QString& nullText = QStringLiteral("~"));

// A sheet on-line over the LAN: the simulator loads the template and the test's records, the
// program logs in with passcode 4321 and goes on-line before the test body runs.
class OnLineSheetTest : public OnLineTest {
protected:
    void SetUp() override;

    // The system's records before the program goes on-line.
    virtual void seedSystem(db::Database& system) = 0;
    // Single-line stations 201, 202 ... on ports 0, 1 ...
    static void addSingleLineStations(db::Database& system, int count);

    // The cell edited as the grid's editor does it, then saved: the upload must leave the
    // system's table as the work database holds it (a Null reads as the empty text, as the
    // system keeps an empty text as no text at all).
    void editAndSave(frmChild& sheet, int row, int col, const QString& text);
    // Closes a sheet without the question about unsaved changes.
    static void closeSheet(frmChild& sheet);
};
