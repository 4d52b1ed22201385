// The site lists of the link setup dialog: the site grid with Apply, Update, Delete and Find,
// and the input grid with Add, driven through the grids' views and the buttons.

#include "link_setup_fixture.h"

#include "grid/grid_view.h"
#include "shellstate/shell_globals.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using sites::Site;
using Sites = std::vector<Site>;
using Shown = std::vector<QString>;

// Each test fills the link database and the globals (gtComm, gsIpAddress) first, then opens the
// dialog, because the opened dialog shows its list and current site from them. Answers to message
// boxes are queued in script_ before the click or key that raises them, and the recorded prompts
// are compared afterwards. Results are then read at up to four places: the grid, the labels, the
// comm_info table and the settings in writes_. In the site grid row 0 is the header, column 1 the
// name and column 2 the number, so the first site is row 1.
class SiteGridTest : public LinkSetupTest {
protected:
    // The dialog opened on the kind's list.
    frmLink& openOn(std::uint8_t linkKind)
    {
        // Must be set before the dialog opens, since the kind decides which list the dialog starts
        // on.
        gtComm.LinkKind = linkKind;
        return openDialog();
    }
    grid::GridView* siteView() { return dialog_->grdModemView; }
    grid::GridView* inputView() { return dialog_->grdLanView; }
    QString cell(int row, int col) const { return dialog_->grdModem->TextMatrix(row, col); }
    // Name in the input grid; the click on the number cell ends that edit.
    void enterNewSite(const QString& name, const QString& numberKeys)
    {
        // The input grid lies on its side: row 0 holds the name, row 1 the number, both in column
        // 1. The number edit is left open, so the caller has to end it with a button, Enter or a
        // click on another cell. With empty numberKeys the number cell keeps what it had, which
        // the existing-name test relies on.
        clickCell(inputView(), 0, 1);
        inputView()->setFocus();
        type(name);
        clickCell(inputView(), 1, 1);
        type(numberKeys);
    }
};

// The sort ignores case: by character code "alpha" would come after "Zeta". The current site is
// found by its number, so PhoneNumber 200 yields the name "Mid". The grid still starts on header
// row 0, which is why the row buttons are disabled although a current site is shown.
TEST_F(SiteGridTest, SitesShowSortedByNameWithTheCurrentSite)
{
    storeSites(sites::kModemSites, {{"Zeta", "300"}, {"alpha", "100"}, {"Mid", "200"}});
    storeSites(sites::kLanSites, {{"Office", "10.0.0.1"}});
    gtComm.PhoneNumber = QStringLiteral("200");
    frmLink& dialog = openOn(kLinkModem);
    EXPECT_EQ(gridSites(), (Shown{"alpha|100", "Mid|200", "Zeta|300"}));
    EXPECT_EQ(dialog.lblAddr->text(), "Mid");
    EXPECT_EQ(dialog.lblTel->text(), "200");
    EXPECT_EQ(dialog.grdModem->Row(), 0);
    EXPECT_FALSE(dialog.cmdSelect->isEnabled());
    EXPECT_FALSE(dialog.cmdUpdate->isEnabled());
    EXPECT_FALSE(dialog.cmdDelete->isEnabled());
    EXPECT_EQ(dialog.grdModem->cellAlignment(1, 1), grid::flexAlignLeftCenter);
    EXPECT_EQ(dialog.grdModem->cellAlignment(0, 1), grid::flexAlignCenterCenter);

    // Changing the option reloads the grid for the other kind. Option 2 brings the LAN sites,
    // while option 0 leaves only the header, hence one row.
    click(dialog.optLink[2]);
    EXPECT_EQ(gridSites(), (Shown{"Office|10.0.0.1"}));
    EXPECT_TRUE(dialog.lblTel->text().isEmpty()); // no stored address
    click(dialog.optLink[0]);
    EXPECT_EQ(dialog.grdModem->Rows(), 1);
}

TEST_F(SiteGridTest, FindIsEnabledFromElevenSites)
{
    // Both sides of the limit are tried: 10 sites leave Find disabled, 11 enable it.
    for (int sites = 10; sites <= 11; ++sites) {
        SCOPED_TRACE(sites);
        // Sites of the round before must go, or the second round would not hold exactly 11.
        gdbLinkInfo->execute("DELETE * FROM comm_info");
        Sites list;
        for (int i = 0; i < sites; ++i)
            list.push_back({QStringLiteral("Site %1").arg(i, 2, 10, QLatin1Char('0')), QString::number(100 + i)});
        storeSites(sites::kModemSites, list);
        frmLink& dialog = openOn(kLinkModem);
        EXPECT_EQ(dialog.cmdFind->isEnabled(), sites == 11);
    }
}

// The search ignores case, so "BR" finds both "bravo" and "Brown". Yes goes on to the next match
// and No stops, leaving that match selected in the name column.
TEST_F(SiteGridTest, FindAsksAtEachMatchAndStopsWhereTheUserSaysNo)
{
    Sites list;
    // Twelve names, enough to enable Find. The number is "1" followed by the list size before the
    // insertion, so bravo gets 11 and Brown gets 12, the numbers expected in the prompts. The
    // names are already in grid order, which puts Brown in row 3.
    for (const char* name : {"Alpha", "bravo", "Brown", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel",
                             "India", "Juliet", "Kilo"})
        list.push_back({QString::fromLatin1(name), QStringLiteral("1%1").arg(list.size())});
    storeSites(sites::kModemSites, list);
    frmLink& dialog = openOn(kLinkModem);
    ASSERT_TRUE(dialog.cmdFind->isEnabled());

    script_->input("BR").answer(dialogs::Yes).answer(dialogs::No);
    click(dialog.cmdFind);
    ASSERT_EQ(script_->prompts().size(), 3u);
    EXPECT_EQ(script_->prompts()[0].text, text(2364));
    EXPECT_EQ(script_->prompts()[0].title, text(175));
    EXPECT_EQ(script_->prompts()[1].text, "bravo : 11\r\n" + text(2251));
    EXPECT_EQ(script_->prompts()[2].text, "Brown : 12\r\n" + text(2251));
    EXPECT_EQ(dialog.grdModem->Row(), 3);
    EXPECT_EQ(dialog.grdModem->Col(), 1);

    // A new script starts with no recorded prompts, so the count below covers the second search
    // alone: the input box and the not-found message.
    newScript();
    script_->input("Zulu").answer(dialogs::OK);
    click(dialog.cmdFind);
    ASSERT_EQ(script_->prompts().size(), 2u);
    EXPECT_EQ(script_->prompts()[1].text, text(2247));
    EXPECT_EQ(script_->prompts()[1].title, text(2250));
    EXPECT_EQ(dialog.grdModem->Row(), 3); // the selection stays
}

TEST_F(SiteGridTest, AddStoresAMaskedAddressAsPlainNumbers)
{
    storeSites(sites::kModemSites, {{"Head office", "555"}});
    frmLink& dialog = openOn(kLinkLan);
    enterNewSite("Head office", "192168001010"); // the mask puts the dots
    // The number edit is still open here, so this shows the text with the mask's dots before Add
    // commits it.
    auto* editor = qobject_cast<QLineEdit*>(inputView()->editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "192.168.001.010");
    script_->answer(dialogs::Yes);
    click(dialog.cmdAdd);

    EXPECT_EQ(promptTexts(), Shown{text(2001)}); // the modem site's name does not count
    EXPECT_EQ(tableSites(sites::kLanSites), (Sites{{"Head office", "192.168.1.10"}}));
    EXPECT_EQ(gridSites(), (Shown{"Head office|192.168.1.10"}));
    EXPECT_EQ(dialog.lblAddr->text(), "Head office");
    EXPECT_EQ(dialog.lblTel->text(), "192.168.1.10");
    EXPECT_EQ(gsIpAddress, "192.168.1.10");
    EXPECT_TRUE(writes_.empty()); // stored at OK
    EXPECT_EQ(dialog.grdLan->TextMatrix(0, 1), "");
    EXPECT_EQ(dialog.grdLan->TextMatrix(1, 1), "");
}

// Return has to commit the open number edit before the site is added, otherwise the number would
// be missing. The answer No stores the site but leaves the current one alone, so the label and
// PhoneNumber stay empty. A modem number is kept as typed, comma included.
TEST_F(SiteGridTest, EnterInTheInputGridAddsTheSite)
{
    frmLink& dialog = openOn(kLinkModem);
    enterNewSite("Depot", "0,123");
    script_->answer(dialogs::No);
    press(Qt::Key_Return);
    EXPECT_EQ(promptTexts(), Shown{text(2001)});
    EXPECT_EQ(tableSites(sites::kModemSites), (Sites{{"Depot", "0,123"}}));
    EXPECT_TRUE(dialog.lblTel->text().isEmpty());
    EXPECT_EQ(gtComm.PhoneNumber, "");
}

// The range check runs when the edit ends, and it empties the cell. Add then stays silent instead
// of adding a second message about the missing number. The next edit lifts that block, after which
// Add reports the empty number with text 2000.
TEST_F(SiteGridTest, AnOutOfRangeAddressStopsAddUntilTheNextEdit)
{
    frmLink& dialog = openOn(kLinkLan);
    script_->answer(dialogs::OK);
    enterNewSite("Plant", "192168001256");
    clickCell(inputView(), 0, 1); // ends the edit
    ASSERT_EQ(script_->prompts().size(), 1u);
    // Held as a copy because more prompts are recorded before its text is used again at the end.
    const dialogs::Prompt range = script_->prompts()[0];
    EXPECT_EQ(range.text, text(2025) + " 0 " + text(2026) + " 255 " + text(2027));
    EXPECT_EQ(range.title, text(2028));
    EXPECT_EQ(range.style, dialogs::Critical);
    EXPECT_EQ(dialog.grdLan->TextMatrix(1, 1), "");

    click(dialog.cmdAdd); // refused without a word
    EXPECT_EQ(script_->prompts().size(), 1u);

    script_->answer(dialogs::OK);
    clickCell(inputView(), 1, 1);
    type("1");
    clickCell(inputView(), 0, 1); // an unfilled mask empties the cell silently
    EXPECT_EQ(dialog.grdLan->TextMatrix(1, 1), "");
    click(dialog.cmdAdd);
    EXPECT_EQ(promptTexts(), (Shown{range.text, text(2000)}));
    EXPECT_TRUE(tableSites(sites::kLanSites).empty());
}

// The name is checked before the number, and the first failure ends Add. With both cells empty
// only text 2005 appears; with the name filled in, text 2000 follows.
TEST_F(SiteGridTest, AddNeedsANameAndANumber)
{
    frmLink& dialog = openOn(kLinkModem);
    script_->answer(dialogs::OK).answer(dialogs::OK);
    click(dialog.cmdAdd);
    enterNewSite("Depot", "");
    click(dialog.cmdAdd);
    EXPECT_EQ(promptTexts(), (Shown{text(2005), text(2000)}));
    EXPECT_EQ(script_->prompts()[0].style, dialogs::Information);
    EXPECT_TRUE(tableSites(sites::kModemSites).empty());
}

// Names need not be unique within a kind; Add merely asks. No clears the name but keeps the number
// 200, so the second try types only the name. Yes then stores a second row beside the first
// instead of replacing it, and the last No declines to make it current. The apostrophes in the
// name also have to survive the database calls.
TEST_F(SiteGridTest, AddOfAnExistingNameAsksFirst)
{
    const QString name = QStringLiteral("O'Brien's shop");
    storeSites(sites::kModemSites, {{name, "100"}});
    frmLink& dialog = openOn(kLinkModem);
    script_->answer(dialogs::No);
    enterNewSite(name, "200");
    click(dialog.cmdAdd);
    const dialogs::Prompt question = script_->prompts().at(0);
    EXPECT_EQ(question.text, text(2002) + "\r\n" + text(2004));
    EXPECT_EQ(question.title, text(2003));
    EXPECT_EQ(dialog.grdLan->TextMatrix(0, 1), "");
    EXPECT_EQ(dialog.grdLan->TextMatrix(1, 1), "200");
    EXPECT_EQ(tableSites(sites::kModemSites).size(), 1u);

    script_->answer(dialogs::Yes).answer(dialogs::No);
    enterNewSite(name, "");
    click(dialog.cmdAdd);
    EXPECT_EQ(tableSites(sites::kModemSites), (Sites{{name, "100"}, {name, "200"}}));
    EXPECT_EQ(gridSites(), (Shown{name + "|100", name + "|200"}));
}

struct AddressEdit {
    const char* typed;
    const char* shown; // nullptr: refused with text 2006
};

// The last part typed goes to the fourth octet and the gaps become 0, so "10.1" turns into
// 10.0.0.1. A part above 255 is refused and the cell gets its former text back.
TEST_F(SiteGridTest, AddressesEditedInTheSiteGridAreNormalisedOrRefused)
{
    storeSites(sites::kLanSites, {{"Plant", "10.0.0.9"}, {"Yard", "10.0.0.8"}});
    frmLink& dialog = openOn(kLinkLan);
    const AddressEdit edits[] = {
        {"192.168.001.010", "192.168.1.10"}, {"1.2.3", "1.2.0.3"}, {"7", "0.0.0.7"},
        {"10.1", "10.0.0.1"},                {"1.2.3.4.5", "1.2.3.5"}, {"300.1.1.1", nullptr},
    };
    for (const AddressEdit& edit : edits) {
        SCOPED_TRACE(edit.typed);
        newScript();
        if (!edit.shown)
            script_->answer(dialogs::OK);
        const QString before = cell(1, 2);
        editCell(siteView(), 1, 2, edit.typed);
        EXPECT_EQ(cell(1, 2), edit.shown ? QString(edit.shown) : before);
        if (!edit.shown) {
            ASSERT_EQ(script_->prompts().size(), 1u);
            EXPECT_EQ(script_->prompts()[0].text, text(2006));
            EXPECT_EQ(script_->prompts()[0].style, dialogs::Information);
        }
    }
    click(dialog.cmdUpdate);
    EXPECT_EQ(tableSites(sites::kLanSites), (Sites{{"Plant", "1.2.3.5"}, {"Yard", "10.0.0.8"}}));
}

// A new text is compared with the other rows of its own column. The message names the row that
// already has it, here "1 : Alpha", and the cell returns to "Bravo".
TEST_F(SiteGridTest, ADuplicateInTheColumnIsRefused)
{
    storeSites(sites::kLanSites, {{"Alpha", "1.2.3.4"}, {"Bravo", "10.0.0.2"}});
    openOn(kLinkLan);
    script_->answer(dialogs::OK);
    editCell(siteView(), 2, 1, "Alpha");
    ASSERT_EQ(script_->prompts().size(), 1u);
    const dialogs::Prompt& refusal = script_->prompts()[0];
    EXPECT_EQ(refusal.text, text(2038) + "\r\n" + text(8344) + "1 : Alpha");
    EXPECT_EQ(refusal.title, text(2024));
    EXPECT_EQ(refusal.style, dialogs::Information);
    EXPECT_EQ(cell(2, 1), "Bravo");

    editCell(siteView(), 2, 2, "001.2.3.4"); // compared before it is normalised
    EXPECT_EQ(cell(2, 2), "1.2.3.4");
    editCell(siteView(), 2, 1, " ");          // a blank edit brings the old text back
    EXPECT_EQ(cell(2, 1), "Bravo");
    EXPECT_EQ(script_->prompts().size(), 1u);
}

// Update stores the rows as the grid shows them, so the table changes from Zeta, Alpha to the
// sorted order, and the LAN sites are not touched. The current site is looked up again afterwards
// by number or by name, so a change to one of the two still finds it.
TEST_F(SiteGridTest, UpdateRewritesTheKindsSitesInGridOrder)
{
    storeSites(sites::kModemSites, {{"Zeta", "300"}, {"Alpha", "100"}});
    storeSites(sites::kLanSites, {{"Office", "10.0.0.1"}});
    gtComm.PhoneNumber = QStringLiteral("100");
    frmLink& dialog = openOn(kLinkModem);
    editCell(siteView(), 1, 1, "Al's");
    EXPECT_EQ(dialog.lblAddr->text(), "Alpha"); // the labels follow at Update only
    click(dialog.cmdUpdate);
    EXPECT_EQ(tableSites(sites::kModemSites), (Sites{{"Al's", "100"}, {"Zeta", "300"}}));
    EXPECT_EQ(tableSites(sites::kLanSites), (Sites{{"Office", "10.0.0.1"}}));
    EXPECT_EQ(dialog.lblAddr->text(), "Al's"); // found by the number
    EXPECT_EQ(dialog.lblTel->text(), "100");

    editCell(siteView(), 1, 2, "101");
    click(dialog.cmdUpdate);
    EXPECT_EQ(dialog.lblTel->text(), "101"); // found by the name
    EXPECT_TRUE(script_->prompts().empty());
}

// Alpha alone could be stored; the row after it fails. The table must still hold both old rows, so
// a rewrite that has begun is undone as a whole.
TEST_F(SiteGridTest, AFailedUpdateIsReportedAndChangesNothing)
{
    storeSites(sites::kModemSites, {{"Alpha", "100"}, {"Bravo", "200"}});
    frmLink& dialog = openOn(kLinkModem);
    // Set directly in the grid because the key filter stops typing at 21 characters, and 22 are
    // needed to make the database refuse.
    dialog.grdModem->setTextMatrix(2, 2, QString(22, QLatin1Char('9'))); // wider than comm_info.port
    // The row buttons are disabled until a row is chosen, so without this click Update could not
    // be pressed.
    clickCell(siteView(), 1, 1);
    script_->answer(dialogs::OK);
    click(dialog.cmdUpdate);
    EXPECT_EQ(promptTexts(), Shown{text(9520)});
    EXPECT_EQ(tableSites(sites::kModemSites), (Sites{{"Alpha", "100"}, {"Bravo", "200"}}));
}

// Delete works by name within the kind: choosing "Head office" with 100 also removes the one with
// 300, while the LAN site of that name stays. As 100 was the current number, PhoneNumber is
// cleared and the empty RMTTELNO is written at once, without waiting for OK.
TEST_F(SiteGridTest, DeleteOfTheCurrentSiteClearsTheSetting)
{
    storeSites(sites::kModemSites, {{"Head office", "100"}, {"Depot", "200"}, {"Head office", "300"}});
    storeSites(sites::kLanSites, {{"Head office", "10.0.0.1"}});
    gtComm.PhoneNumber = QStringLiteral("100");
    frmLink& dialog = openOn(kLinkModem);
    // The click below relies on this order, as row 2 has to be the site with number 100.
    ASSERT_EQ(gridSites(), (Shown{"Depot|200", "Head office|100", "Head office|300"}));
    clickCell(siteView(), 2, 1);
    EXPECT_TRUE(dialog.cmdDelete->isEnabled());
    script_->answer(dialogs::Yes);
    click(dialog.cmdDelete);

    ASSERT_EQ(script_->prompts().size(), 1u);
    const dialogs::Prompt& question = script_->prompts()[0];
    EXPECT_EQ(question.text, text(2243) + " : Head office\n\r" + text(2244) + " : 100\n\r\n\r" + text(2245));
    EXPECT_EQ(question.title, text(2246));
    EXPECT_EQ(tableSites(sites::kModemSites), (Sites{{"Depot", "200"}}));
    EXPECT_EQ(tableSites(sites::kLanSites).size(), 1u);
    EXPECT_EQ(gtComm.PhoneNumber, "");
    EXPECT_EQ(writes_, (std::vector<std::pair<QString, QString>>{{"RMTTELNO", ""}}));
    EXPECT_EQ(stored("RMTTELNO"), "");
    EXPECT_TRUE(dialog.lblAddr->text().isEmpty());
    EXPECT_EQ(gridSites(), (Shown{"Depot|200"}));
    EXPECT_FALSE(dialog.cmdDelete->isEnabled());
}

// No leaves both sites in place. After Yes only Yard goes, and since gsIpAddress belongs to Plant,
// neither the setting nor the label changes and nothing is written. The row may be chosen through
// either column.
TEST_F(SiteGridTest, DeleteOfAnotherSiteKeepsTheSetting)
{
    storeSites(sites::kLanSites, {{"Plant", "10.0.0.9"}, {"Yard", "10.0.0.8"}});
    gsIpAddress = QStringLiteral("10.0.0.9");
    frmLink& dialog = openOn(kLinkLan);
    clickCell(siteView(), 2, 2);
    script_->answer(dialogs::No);
    click(dialog.cmdDelete);
    EXPECT_EQ(tableSites(sites::kLanSites).size(), 2u);
    script_->answer(dialogs::Yes);
    clickCell(siteView(), 2, 1);
    click(dialog.cmdDelete);
    EXPECT_EQ(tableSites(sites::kLanSites), (Sites{{"Plant", "10.0.0.9"}}));
    EXPECT_EQ(gsIpAddress, "10.0.0.9");
    EXPECT_EQ(dialog.lblAddr->text(), "Plant");
    EXPECT_TRUE(writes_.empty());
}

// Moving the row by keys also fills lblTemp, and Return applies that row as a click on Apply
// would. Applying changes the labels only; PhoneNumber stays empty.
TEST_F(SiteGridTest, ArrowsMoveTheRowThatApplyAndDeleteUse)
{
    storeSites(sites::kModemSites, {{"Alpha", "100"}, {"Bravo", "200"}, {"Charlie", "300"}});
    frmLink& dialog = openOn(kLinkModem);
    clickCell(siteView(), 1, 1);
    siteView()->setFocus();
    // The moves stop at the edges: from row 1 the three Downs give 2, 3, 3, the two Rights give
    // column 2 twice, and Up ends at row 2, Bravo.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up})
        press(key);
    EXPECT_EQ(dialog.grdModem->Row(), 2);
    EXPECT_EQ(dialog.grdModem->Col(), 2);
    EXPECT_EQ(dialog.lblTemp[0]->text(), "Bravo");
    EXPECT_EQ(dialog.lblTemp[1]->text(), "200");
    EXPECT_FALSE(siteView()->editor()); // no key opened an editor

    press(Qt::Key_Return); // Apply
    EXPECT_EQ(dialog.lblAddr->text(), "Bravo");
    EXPECT_EQ(dialog.lblTel->text(), "200");
    EXPECT_EQ(gtComm.PhoneNumber, ""); // stored at OK

    script_->answer(dialogs::No);
    click(dialog.cmdDelete);
    EXPECT_EQ(script_->prompts().at(0).text.section("\n\r", 0, 0), text(2243) + " : Bravo");
}

// With no sites the current row is the header, and its titles must not be taken for a name and
// number. Apply leaves the labels empty, Delete does not even ask, and Update stores nothing.
TEST_F(SiteGridTest, TheHeaderNeverBecomesASite)
{
    frmLink& dialog = openOn(kLinkLan);
    siteView()->setFocus();
    press(Qt::Key_Space); // any key enables the row buttons
    ASSERT_TRUE(dialog.cmdSelect->isEnabled());
    click(dialog.cmdSelect);
    click(dialog.cmdDelete);
    click(dialog.cmdUpdate);
    EXPECT_TRUE(dialog.lblAddr->text().isEmpty());
    EXPECT_TRUE(dialog.lblTel->text().isEmpty());
    EXPECT_TRUE(script_->prompts().empty());
    EXPECT_TRUE(tableSites(sites::kLanSites).empty());
}

// siteGrid selects the site grid, otherwise the input grid; kept is the text the open editor
// should hold once typed has gone through the filter.
struct KeyFilterCase {
    const char* what;
    std::uint8_t linkKind;
    bool siteGrid;
    int row;
    int col;
    QString typed;
    QString kept;
};

TEST_F(SiteGridTest, KeyFiltersLimitWhatCanBeTyped)
{
    storeSites(sites::kModemSites, {{"Alpha", "100"}});
    storeSites(sites::kLanSites, {{"Plant", "10.0.0.9"}});
    // 60 letters, longer than both name limits: 22 in the site grid and 51 in the input grid. The
    // 25 digits below likewise exceed the 21 allowed for a modem number.
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh");
    const QString digits = QStringLiteral("0123456789012345678901234");
    // Modem numbers accept digits, commas and dots, LAN numbers in the site grid digits and dots,
    // so "1,2.x3" becomes "12.3". The limit counts accepted characters only: the dropped "a" in
    // the last case uses up no place.
    const KeyFilterCase cases[] = {
        {"site name", kLinkModem, true, 1, 1, letters, letters.left(22)},
        {"modem number", kLinkModem, true, 1, 2, "12a,3.b", "12,3."},
        {"long modem number", kLinkModem, true, 1, 2, digits, digits.left(21)},
        {"LAN number", kLinkLan, true, 1, 2, "1,2.x3", "12.3"},
        {"new site name", kLinkModem, false, 0, 1, letters, letters.left(51)},
        {"new modem number", kLinkModem, false, 1, 1, "0a,1.2" + digits, ("0,1.2" + digits).left(21)},
    };
    for (const KeyFilterCase& c : cases) {
        SCOPED_TRACE(c.what);
        gtComm.LinkKind = c.linkKind;
        openDialog();
        grid::GridView* view = c.siteGrid ? siteView() : inputView();
        clickCell(view, c.row, c.col);
        view->setFocus();
        type(c.typed);
        // Read while the editor is open, so the result shows the key filter alone, before any
        // check made at the end of an edit. Escape then drops the text.
        EXPECT_EQ(view->model()->EditText(), c.kept);
        press(Qt::Key_Escape);
    }
}

} // namespace
