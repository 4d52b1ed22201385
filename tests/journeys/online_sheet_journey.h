#pragma once
// The program on-line against the simulated system, driven as a technician does: Link / Mode
// On-Line with the passcode typed, sheets opened from the tree. The system holds one entry of
// MMC 707 ("Lobby") and one of 708 ("Front"), so that a sheet shows whether it was opened on
// what the system sent.

#include "journey.h"

#include "../common/simulated_system.h"
#include "../common/waits_beyond_load.h"

#include "app/derEdevud.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/wait.h"
#include "db/db.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"
#include "simulator.h"

#include <QTest>

#include <memory>
#include <set>

inline constexpr int kMsg707 = 164;
inline constexpr int kMsg708 = 165;
inline constexpr int kNameColumn = 1;   // of 707 and 708

class OnlineSheetJourney : public JourneyTest {
protected:
    void startOnLine(bool lan)
    {
        startSimulator(lan);
        goOnLineByMenu("4321");
        ASSERT_EQ(gbOnLine, -1);
    }

    void startSimulator(bool lan)
    {
        startSimulatorOn(lan ? kLinkLan : kLinkSerial);
    }

    // The simulated system reached over `linkKind`: LAN, a direct cable, or a modem that the
    // site list knows by its number.
    void startSimulatorOn(std::uint8_t linkKind)
    {
        timing::setScale(0.1);
        sim_ = MakeSimulator(pathOf("simulator.db"));
        LoadProgramTemplate(*sim_);
        db::Database& system = sim_->store().database();
        system.execute("INSERT INTO 707 (entry_no, tenant_no, auth_code, number) VALUES (0, 0, 'Lobby', 2)");
        system.execute("INSERT INTO 708 (entry_no, tenant_no, code) VALUES (0, 0, 'Front')");
        ASSERT_TRUE(sim_->start());
        window_ = &start();
        PointLinkAt(*sim_, *window_, linkKind);
        if (linkKind == kLinkModem)
            dialThroughSimulatedModem();
    }

    void dialThroughSimulatedModem()
    {
        constexpr const char* kNumber = "0312345678";
        sim_->setModem(true);
        gtComm.PhoneNumber = kNumber;
        auto sites = gdbLinkInfo->openRecordset(QStringLiteral("SELECT * FROM comm_info"));
        sites->addNew();
        sites->setField(0, QStringLiteral("Head office"));
        sites->setField(1, QString::fromLatin1(kNumber));
        sites->setField(2, 2);
        sites->setField(3, false);
        sites->update();
    }

    // The link's waits outlast any load, for a case that ends by no time-out: on the short clock a
    // step that ran out on a starved core sends its message or its table again, and the system
    // meets the next message with an answer scripted for another.
    void waitsBeyondAnyLoad() { WaitsBeyondAnyLoad(*window_->lnkController); }

    // The answers of the table's next upload do not pair: an acknowledgement of it ahead of the
    // answer to its first message, two answers in one wait, placed by the program's step.
    void unpairTheAnswersOf(int msgId)
    {
        sim_->sendAheadOfAnswer(msgId, sim::makeMessage(msgId, 0xFF, 1, sim::kCodeAck), sim::AheadOf::UploadMessage);
    }

    void TearDown() override
    {
        EndLink();
        JourneyTest::TearDown();
        sim_.reset();
    }

    // `name` typed into a row of 708's sheet and saved: how many messages of 708 the save sent
    // (a first save counts the table's messages for a script of the next).
    int messagesOfSave(frmChild& sheet, int row, const QString& name)
    {
        typeIntoCell(sheet, row, kNameColumn, name);
        const int before = sim_->receivedCount(kMsg708);
        save();
        return sim_->receivedCount(kMsg708) - before;
    }

    // The sheet of `mmc` double-clicked in the tree; the window that opened for it, or null.
    frmChild* openSheet(int mmc)
    {
        doubleClickTreeNode(mmc);
        settleFor(50);
        for (frmChild* sheet : OpenSheetWindows()) {
            if (sheet->MmcNumber() == mmc && !sheet->IsUnloading())
                return sheet;
        }
        return nullptr;
    }

    // Lets what the system sends unasked arrive and be handled by the program's own loop.
    static void settleFor(int ms)
    {
        QTest::qWait(ms);
    }

    // The names of a tenant list in a database.
    static std::set<QString> namesIn(db::Database& database, int mmc, const char* field)
    {
        std::set<QString> names;
        auto rows = database.openRecordset(QStringLiteral("SELECT %1 FROM %2").arg(field).arg(mmc));
        for (; !rows->eof(); rows->moveNext()) {
            if (!rows->field(0).textOr().trimmed().isEmpty())   // an entry without a name is no entry
                names.insert(rows->field(0).textOr());
        }
        return names;
    }

    // The names of a tenant list in the system's own table.
    std::set<QString> systemNames(int mmc, const char* field) const
    {
        return namesIn(sim_->store().database(), mmc, field);
    }

    // The names of a tenant list in the work database the sheets are read from and saved to.
    static std::set<QString> workNames(int mmc, const char* field)
    {
        return namesIn(*db::Database::open(dbDir() + "/workdb.mdb", true), mmc, field);
    }

    // Every open sheet shows only what the system sent for it: its name in the first row.
    static void expectSheetsShowOnlyWhatTheSystemSent()
    {
        for (frmChild* sheet : OpenSheetWindows()) {
            if (sheet->MmcNumber() == 707)
                EXPECT_EQ(cell(*sheet, 1, kNameColumn), "Lobby");
            if (sheet->MmcNumber() == 708)
                EXPECT_EQ(cell(*sheet, 1, kNameColumn), "Front");
        }
    }

    // MMC 830 opened, its first address typed anew, saved with Ctrl+S (the reset question is the
    // caller's to answer).
    void save830WithANewAddress()
    {
        frmChild* sheet = openSheet(830);
        ASSERT_NE(sheet, nullptr);
        typeNewAddressInto830(*sheet);
        save();
    }

    // 830's first address typed anew: 192.168.0.10.
    static void typeNewAddressInto830(frmChild& sheet)
    {
        clickCell(sheet, 1, 1);
        clickCell(sheet, 1, 1);
        press(Qt::Key_End);
        for (int typed = cell(sheet, 1, 1).size(); typed > 0; --typed)
            press(Qt::Key_Backspace);
        type("192.168.0.10");
        press(Qt::Key_Return);
    }

    // The first byte of the system's 830 record.
    QString firstAddressByteOf830() const
    {
        auto rows = sim_->store().database().openRecordset("SELECT * FROM 830");
        return rows->eof() ? QString("<none>") : rows->field(0).textOr();
    }

    static QStringList boxesOf(const dialogs::Script& user)
    {
        QStringList texts;
        for (const dialogs::Prompt& prompt : user.prompts())
            texts << prompt.text;
        return texts;
    }

    std::unique_ptr<sim::Simulator> sim_;
};
