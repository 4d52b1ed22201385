// The link setup dialog's upper half: the link kind, port, speed and modem, OK and Close, and
// how the main window shows the dialog.

#include "link_setup_fixture.h"

#include "app/derEdevud.h"
#include "app/startup.h"
#include "core/settings.h"
#include "grid/grid_view.h"
#include "shellstate/shell_globals.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>

namespace {

using Writes = std::vector<std::pair<QString, QString>>;

// Gives both site kinds two sites, stored against their name order (Head office before Depot), so
// a test that picks the first row also relies on the dialog's sorting.
class LinkKindTest : public LinkSetupTest {
protected:
    void SetUp() override
    {
        LinkSetupTest::SetUp();
        storeSites(sites::kModemSites, {{"Head office", "0,0212345678"}, {"Depot", "0317654321"}});
        storeSites(sites::kLanSites, {{"Plant", "10.0.0.9"}, {"Branch", "192.168.1.20"}});
    }
};

TEST_F(LinkKindTest, LoadShowsTheStoredKindWithWhatItEnables)
{
    struct Case {
        std::uint8_t kind;
        bool portAndRate;
        bool modem;
        bool siteLists;
        int gridRows;
        int numberCaption;
    };
    // gridRows counts the heading: 1 means no sites and 3 means the two stored ones. The caption
    // of the number column is text 216 for the LAN kind and 210 for the others.
    const Case cases[] = {
        {kLinkSerial, true, false, false, 1, 210},
        {kLinkModem, true, true, true, 3, 210},
        {kLinkLan, false, false, true, 3, 216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The dialog takes its kind from gtComm as it opens, so this has to come before
        // openDialog().
        gtComm.LinkKind = c.kind;
        frmLink& dialog = openDialog();
        EXPECT_EQ(dialog.windowTitle(), text(190));
        EXPECT_EQ(dialog.optLink[2]->text(), text(195));
        EXPECT_EQ(dialog.cmdSelect->text(), text(211));
        // The option buttons are indexed by the link kind's own value, and exactly one is checked.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(dialog.optLink[k]->isChecked(), k == c.kind);
        EXPECT_EQ(dialog.cboPort->isEnabled(), c.portAndRate);
        EXPECT_EQ(dialog.cboRate->isEnabled(), c.portAndRate);
        EXPECT_EQ(dialog.Label1[1]->isEnabled(), c.portAndRate);
        EXPECT_EQ(dialog.cboSelectModem->isEnabled(), c.modem);
        EXPECT_EQ(dialog.fraTel->isEnabled(), c.siteLists);
        EXPECT_EQ(dialog.fraLan->isEnabled(), c.siteLists);
        EXPECT_EQ(dialog.grdModem->Rows(), c.gridRows);
        EXPECT_EQ(dialog.Label4->text(), text(c.numberCaption));
        EXPECT_EQ(dialog.grdModem->TextMatrix(0, 2), text(c.numberCaption));
        EXPECT_EQ(dialog.grdLan->TextMatrix(1, 0), text(c.numberCaption));
        EXPECT_EQ(dialog.grdModem->TextMatrix(0, 0), text(8344));
        EXPECT_EQ(dialog.grdModem->TextMatrix(0, 1), text(199));
    }
}

TEST_F(LinkKindTest, ThePortRateAndModemBoxesOpenOnTheStoredValues)
{
    gtComm.ComPort = 3;
    gtComm.ModemName = QStringLiteral("My own modem");
    // Both the current and the saved rate are set, as they would be after loading settings.
    gtComm.BaudRate = gnSavedBaudRate = 19200;
    frmLink& dialog = openDialog();
    EXPECT_EQ(dialog.cboPort->count(), 16);
    EXPECT_EQ(dialog.cboPort->itemText(15), "COM 16");
    EXPECT_EQ(dialog.cboPort->currentText(), "COM 3");
    EXPECT_EQ(dialog.cboRate->currentText(), "19200"); // the bare number, no list entry
    EXPECT_EQ(dialog.cboRate->itemText(4), "38400 bps");
    EXPECT_EQ(dialog.cboSelectModem->count(), 4);
    EXPECT_EQ(dialog.cboSelectModem->itemText(1), "Hayes ACCURA External V.92");
    // A stored modem name outside the list still shows in the box and is not added to the four
    // entries.
    EXPECT_EQ(dialog.cboSelectModem->currentText(), "My own modem");
}

// A link kind with the writes OK must make for it; the comparison with writes_ covers their order
// as well as their values.
struct OkCase {
    std::uint8_t kind;
    Writes writes;
};

class OkWritesTest : public LinkKindTest, public ::testing::WithParamInterface<OkCase> {};

// Port, speed and modem are chosen while the serial kind shows (their boxes are enabled), then
// the kind under test is chosen and its first site applied.
TEST_P(OkWritesTest, OkWritesTheSettingsOfTheKindInOrder)
{
    const OkCase& c = GetParam();
    // The number and address in memory belong to Head office and Plant, second in their sorted
    // lists. Applying the first site must therefore change them, to 0317654321 or 192.168.1.20.
    gtComm.PhoneNumber = QStringLiteral("0,0212345678");
    gsIpAddress = QStringLiteral("10.0.0.9");
    frmLink& dialog = openDialog();
    replaceComboText(dialog.cboPort, "COM 3");
    replaceComboText(dialog.cboRate, "38400 bps");
    // The modem box is enabled only for the modem kind, so the test passes through that kind even
    // when another one is under test.
    click(dialog.optLink[1]);
    replaceComboText(dialog.cboSelectModem, "Zoom/Fax Modem 56Kx");
    click(dialog.optLink[c.kind]);
    if (c.kind != kLinkSerial) {
        // The same grid lists the sites of either kind; row 1 is the first below the heading. The
        // serial kind has no sites to apply.
        clickCell(dialog.grdModemView, 1, 1);
        click(dialog.cmdSelect);
    }
    click(dialog.cmdOk);

    EXPECT_EQ(writes_, c.writes);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(script_->prompts().empty());
    EXPECT_EQ(gtComm.LinkKind, c.kind);
    const bool serialOrModem = c.kind != kLinkLan;
    // Under the LAN kind the port and rate picked above are dropped: memory keeps 1 and 19200, not
    // 3 and 38400.
    EXPECT_EQ(gtComm.ComPort, serialOrModem ? 3 : 1);
    EXPECT_EQ(gtComm.BaudRate, serialOrModem ? 38400 : 19200);
    EXPECT_EQ(gnSavedBaudRate, gtComm.BaudRate);
    EXPECT_EQ(gtComm.PhoneNumber, c.kind == kLinkModem ? "0317654321" : "0,0212345678");
    // The modem picked above is kept for the modem kind alone; the serial and LAN cases still hold
    // the old name.
    EXPECT_EQ(gtComm.ModemName, c.kind == kLinkModem ? "Zoom/Fax Modem 56Kx" : "U.S. Robotics 56K Faxmodem");
    EXPECT_EQ(gsIpAddress, c.kind == kLinkLan ? "192.168.1.20" : "10.0.0.9");
    for (const auto& [name, value] : c.writes)
        EXPECT_EQ(stored(name), value) << name.toStdString();
}

// The sites sort by name: Depot before Head office, Branch before Plant.
const OkCase kOkCases[] = {
    {kLinkSerial, {{"LINKKIND", "0"}, {"BAUDRATE", "38400"}, {"COMPORT", "3"}}},
    {kLinkModem,
     {{"LINKKIND", "1"},
      {"BAUDRATE", "38400"},
      {"COMPORT", "3"},
      {"RMTTELNO", "0317654321"},
      {"SELECTMODEM", "Zoom/Fax Modem 56Kx"}}},
    {kLinkLan, {{"LINKKIND", "2"}, {"IP_Addr", "192.168.1.20"}}},
};

std::string kindName(const ::testing::TestParamInfo<OkCase>& info)
{
    const char* const names[] = {"Serial", "Modem", "Lan"};
    // The kinds 0, 1 and 2 index the names directly, so a new kind needs a name here. Googletest
    // accepts only letters, digits and underscores in them.
    return names[info.param.kind];
}

INSTANTIATE_TEST_SUITE_P(EachKind, OkWritesTest, ::testing::ValuesIn(kOkCases), kindName);

TEST_F(LinkKindTest, OkWithoutTouchingTheRateStoresTheBareNumber)
{
    frmLink& dialog = openDialog();
    click(dialog.cmdOk);
    // The untouched dialog writes the settings SetUp left, port 1 and 19200, without the " bps"
    // that list entries carry.
    EXPECT_EQ(writes_, (Writes{{"LINKKIND", "0"}, {"BAUDRATE", "19200"}, {"COMPORT", "1"}}));
}

TEST_F(LinkKindTest, APortOrRateOfZeroIsRefusedAndTheOldValueKept)
{
    gtComm.ComPort = 2;
    gtComm.BaudRate = gnSavedBaudRate = 9600;
    frmLink& dialog = openDialog();
    // Neither text yields a port or rate the dialog accepts, so 2 and 9600 still count and Close
    // finds nothing changed.
    replaceComboText(dialog.cboPort, "COM 99");
    replaceComboText(dialog.cboRate, "fast");
    click(dialog.cmdClose); // what OK would store equals the stored values: no question
    EXPECT_TRUE(script_->prompts().empty());

    // This destroys the first dialog; `dialog` must not be used from here on.
    frmLink& again = openDialog();
    replaceComboText(again.cboPort, "");
    replaceComboText(again.cboRate, "0 bps");
    click(again.cmdOk);
    // OK does not skip the refused values: it writes the old rate and port again.
    EXPECT_EQ(writes_, (Writes{{"LINKKIND", "0"}, {"BAUDRATE", "9600"}, {"COMPORT", "2"}}));
    EXPECT_EQ(gtComm.ComPort, 2);
    EXPECT_EQ(gtComm.BaudRate, 9600);
}

TEST_F(LinkKindTest, IpAddrAndIpADDRAreOneValue)
{
    // The value is first stored in capitals, while the dialog writes it as "IP_Addr". The write
    // must replace it and not add a second key.
    settings::set("COMMSETUP", "IP_ADDR", "10.9.9.9");
    gtComm.LinkKind = kLinkLan;
    gsIpAddress = QStringLiteral("10.0.0.9");
    frmLink& dialog = openDialog();
    click(dialog.cmdOk);

    EXPECT_EQ(settings::get("COMMSETUP", "IP_ADDR"), "10.0.0.9");
    EXPECT_EQ(settings::get("COMMSETUP", "ip_addr"), "10.0.0.9");
    // The keys are counted in the file itself, since a lookup that ignores case would hide a
    // second spelling.
    QSettings ini(dir_.filePath("settings.ini"), QSettings::IniFormat);
    ini.beginGroup("COMMSETUP");
    int spellings = 0;
    for (const QString& key : ini.childKeys())
        spellings += key.compare("IP_ADDR", Qt::CaseInsensitive) == 0 ? 1 : 0;
    EXPECT_EQ(spellings, 1);

    // Cleared first, so the address can only come from what LoadCommSettings() reads back.
    gsIpAddress.clear();
    LoadCommSettings();
    EXPECT_EQ(gsIpAddress, "10.0.0.9");
}

TEST_F(LinkKindTest, CloseAsksOnlyWhenWhatOkWouldStoreDiffers)
{
    // This is Depot's number, so the cases that pass through the modem kind find it in the list.
    gtComm.PhoneNumber = QStringLiteral("0317654321");
    struct Case {
        const char* what;
        std::function<void(frmLink&)> act;
        bool asks;
    };
    // The question depends on what OK would store, not on what was touched. "19200 bps" and the
    // stored 19200 are the same rate. A modem picked on the way back to the serial kind is not
    // among the values OK stores for that kind, so it raises no question either.
    const Case cases[] = {
        {"nothing", [](frmLink&) {}, false},
        {"the same speed from the list", [this](frmLink& d) { replaceComboText(d.cboRate, "19200 bps"); }, false},
        {"the modem model only",
         [this](frmLink& d) {
             click(d.optLink[1]);
             replaceComboText(d.cboSelectModem, "Internal Modem");
             click(d.optLink[0]);
         },
         false},
        {"another speed", [this](frmLink& d) { replaceComboText(d.cboRate, "4800 bps"); }, true},
        {"another port", [this](frmLink& d) { replaceComboText(d.cboPort, "COM 2"); }, true},
        {"another kind", [this](frmLink& d) { click(d.optLink[1]); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round gets its own script and an empty write list, so prompts and writes are
        // counted per case.
        newScript();
        if (c.asks)
            script_->answer(dialogs::No);
        writes_.clear();
        frmLink& dialog = openDialog();
        c.act(dialog);
        click(dialog.cmdClose);
        ASSERT_EQ(script_->prompts().size(), c.asks ? 1u : 0u);
        if (c.asks) {
            const dialogs::Prompt& question = script_->prompts()[0];
            EXPECT_EQ(question.text, text(2010));
            EXPECT_EQ(question.title, text(2011));
            EXPECT_EQ(question.style, dialogs::YesNoCancel | dialogs::Question);
        }
        // Whether No was answered or nothing was asked, closing stores nothing and leaves the link
        // kind and modem in memory as they were.
        EXPECT_TRUE(writes_.empty());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(gtComm.LinkKind, kLinkSerial);
        EXPECT_EQ(gtComm.ModemName, "U.S. Robotics 56K Faxmodem");
    }
}

TEST_F(LinkKindTest, CloseAnsweredYesSaves)
{
    script_->answer(dialogs::Yes);
    frmLink& dialog = openDialog();
    click(dialog.optLink[2]);
    click(dialog.cmdClose);
    // The address in memory was empty and matches no site. Choosing the LAN kind does not fall
    // back on the first site, so Yes stores an empty address.
    EXPECT_EQ(writes_, (Writes{{"LINKKIND", "2"}, {"IP_Addr", ""}}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Cancel (also Escape and the question's close box) keeps the window with the settings as
// changed, and stores nothing.
TEST_F(LinkKindTest, CloseAnsweredCancelKeepsTheWindowAndTheChangedSettings)
{
    script_->answer(dialogs::Cancel);
    frmLink& dialog = openDialog();
    click(dialog.optLink[2]);
    click(dialog.cmdClose);
    EXPECT_EQ(promptTexts(), std::vector<QString>{text(2010)});
    EXPECT_TRUE(writes_.empty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.optLink[2]->isChecked());
    // The new choice lives in the widgets alone; gtComm keeps the old kind until the settings are
    // stored.
    EXPECT_EQ(gtComm.LinkKind, kLinkSerial);
}

TEST_F(LinkKindTest, AStoredAddressMissingFromTheListOpensWithoutACurrentSite)
{
    gtComm.LinkKind = kLinkLan;
    // Neither Plant nor Branch has this address, so both site labels stay empty.
    gsIpAddress = QStringLiteral("172.16.0.1");
    script_->answer(dialogs::Yes);
    frmLink& dialog = openDialog();
    EXPECT_TRUE(dialog.lblAddr->text().isEmpty());
    EXPECT_TRUE(dialog.lblTel->text().isEmpty());
    click(dialog.cmdClose);
    EXPECT_EQ(promptTexts(), std::vector<QString>{text(2010)});
    EXPECT_EQ(writes_, (Writes{{"LINKKIND", "2"}, {"IP_Addr", ""}}));
    EXPECT_EQ(gsIpAddress, "");
}

// The close box asks what Close asks: Yes stores, No closes without storing, Cancel stays.
TEST_F(LinkKindTest, TheCloseBoxAsksAsCloseDoes)
{
    struct Case {
        int answer;
        bool stays;
        bool stores;
    };
    for (const Case& c : {Case{dialogs::Yes, false, true}, Case{dialogs::No, false, false}, Case{dialogs::Cancel, true, false}}) {
        SCOPED_TRACE(c.answer);
        newScript();
        script_->answer(c.answer);
        writes_.clear();
        // The Yes round leaves the LAN kind in memory. Without this reset, choosing LAN in the
        // next round would be no change of kind.
        gtComm.LinkKind = kLinkSerial;
        frmLink& dialog = openDialog();
        click(dialog.optLink[2]);
        dialog.close();
        EXPECT_EQ(promptTexts(), std::vector<QString>{text(2010)});
        EXPECT_EQ(dialog.isVisible(), c.stays);
        EXPECT_EQ(!writes_.empty(), c.stores);
        EXPECT_EQ(gtComm.LinkKind, c.stores ? kLinkLan : kLinkSerial);
        // After Cancel the dialog is still open; done() ends it directly, without the question,
        // for which no answer is left.
        dialog.done(QDialog::Rejected);
    }
}

// Esc is the Close button: it asks only when OK would store something else.
TEST_F(LinkKindTest, EscapeIsTheCloseButton)
{
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "another kind chosen" : "nothing changed");
        newScript();
        if (changed)
            script_->answer(dialogs::No);
        frmLink& dialog = openDialog();
        if (changed)
            click(dialog.optLink[1]);
        // With the focus on OK the key first reaches that button, and Escape must still act as
        // Close and not as OK.
        dialog.cmdOk->setFocus();
        press(Qt::Key_Escape);
        EXPECT_EQ(script_->prompts().size(), changed ? 1u : 0u);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(writes_.empty());
    }
}

// Builds on the plain fixture, which stores no sites, so the modem list has nothing but its
// heading row.
TEST_F(LinkSetupTest, AnEmptyModemListEmptiesThePhoneNumberInMemoryOnly)
{
    settings::set("COMMSETUP", "RMTTELNO", "0212345678");
    gtComm.PhoneNumber = QStringLiteral("0212345678");
    frmLink& dialog = openDialog();
    // Choosing the modem kind fills the list, and with no site in it the number in memory is
    // emptied at once, before OK or Close.
    click(dialog.optLink[1]);
    EXPECT_EQ(dialog.grdModem->Rows(), 1);
    EXPECT_EQ(gtComm.PhoneNumber, "");
    script_->answer(dialogs::No);
    // Answering No does not bring the number back into memory; the settings file still holds it.
    dialog.close();
    EXPECT_EQ(gtComm.PhoneNumber, "");
    EXPECT_EQ(stored("RMTTELNO"), "0212345678");
}

// Comm Setup (Link menu item 5) and toolbar button 16 show the dialog modally.
TEST_F(LinkSetupTest, TheLinkMenuAndTheToolbarShowTheDialog)
{
    ShowMainWindow();
    derEdevud* window = MainWindow();
    ASSERT_NE(window, nullptr);
    std::vector<QString> shown;
    // The calls below return only when the modal dialog has closed, so the closing is queued
    // beforehand. The timer fires inside the dialog's own event loop, notes the title, or "none"
    // if another window or no window is modal, and closes it.
    const auto closeWhenShown = [&shown] {
        QTimer::singleShot(0, [&shown] {
            auto* dialog = qobject_cast<frmLink*>(QApplication::activeModalWidget());
            shown.push_back(dialog ? dialog->windowTitle() : QStringLiteral("none"));
            if (dialog)
                dialog->close();
        });
    };
    closeWhenShown();
    window->tbrButtons[16]->trigger();
    closeWhenShown();
    window->mnuLink_Click(5);
    // One entry for the toolbar button and one for the menu item, each the dialog's title.
    EXPECT_EQ(shown, (std::vector<QString>{text(190), text(190)}));
    // Nothing was changed in either dialog, so closing them asks nothing.
    EXPECT_TRUE(script_->prompts().empty());
    // The main window goes before TearDown closes the databases.
    DestroyMainWindow();
}

} // namespace
