#pragma once
// The program against the simulated system on loopback and a pseudo-terminal: a test prepares
// the simulator, then starts it and the program with the link settings pointing at it. The
// on-line mode is left and the link closed after each test.

#include "tree_fixture.h"

#include "../common/waits_beyond_load.h"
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
    // A simulator in the test's folder whose ports are picked when it starts; the program's
    // pauses at a tenth, so the suite stays quick.
    static constexpr double kScale = 0.1;
    void SetUp() override;
    void TearDown() override;

    // Starts the simulator, then the program as far as its main window, its link controller
    // wired to the simulator over this link kind (kLinkLan or kLinkSerial).
    // The link's waits last beyond any load: a case that ends by no time-out never meets one
    // because the machine is slow.
    void startAgainstSimulator(std::uint8_t linkKind);
    // For a case that ends by a time-out: the link's own waits on a clock at `scale`.
    void shortTimeOuts(double scale = 0.01);

    // Opens the sheet of an MMC as a person does: a click and a double click on its tree node.
    frmChild* openFromTree(int mmc);

    std::unique_ptr<sim::Simulator> sim_;
    derEdevud* window_ = nullptr;

private:
    LinkWaits programsWaits_;
};

// Every record of a table, each field as text; a Null reads as nullText.
std::vector<QStringList> recordsOf(db::Database& database, int table, const QString& nullText = QStringLiteral("~"));
// Every record of a table as the system keeps it: the wire carries no Null, so a Null byte
// reads 255, a Null 16-bit number -32768 and a Null text the empty text.
std::vector<QStringList> recordsAsTheSystemKeeps(db::Database& database, int table);

// A sheet on-line (over the LAN unless linkKind says otherwise): the simulator loads the
// template and the test's records, the program logs in with passcode 4321 and goes on-line
// before the test body runs.
class OnLineSheetTest : public OnLineTest {
protected:
    void SetUp() override;

    // The system's records before the program goes on-line.
    virtual void seedSystem(db::Database& system) = 0;
    // The link the program goes on-line over: kLinkLan or kLinkSerial.
    virtual std::uint8_t linkKind() const;
    // Single-line stations 201, 202 ... on ports 0, 1 ...
    static void addSingleLineStations(db::Database& system, int count);

    // The cell edited as the grid's editor does it.
    static void editCell(frmChild& sheet, int row, int col, const QString& text);
    // Saved on-line: the link stays sound and the system takes the upload.
    static void saveAndUpload(frmChild& sheet);
    // The cell edited, then saved: the upload must leave the system's table as the work
    // database holds it, read as the system keeps it.
    void editAndSave(frmChild& sheet, int row, int col, const QString& text);
    db::Database& system() { return sim_->store().database(); }
    // Closes a sheet without the question about unsaved changes.
    static void closeSheet(frmChild& sheet);
};
