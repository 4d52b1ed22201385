/*
 * Asks for a country and a passcode typed twice, then, when off-line, for a configuration version,
 * and has a new database file made. The choices travel through globals: chooseVersion writes
 * country, system, options and version there once cmdOk_Click has accepted the passcodes, and
 * CreateNewDatabaseFile runs after that with the texts of the boxes. Those same globals describe
 * the database in use, so load takes a snapshot before anything changes and leaveUnmade puts it
 * back on cancel or failure. With gbOnLine at -1 the country is locked and no version is asked.
 */
#include "dbtools/frmNewPW.h"

#include "core/dialogs.h"
#include "dbtools/frmUpgrade.h"
#include "dbtools/new_database.h"
#include "sheetdef/lookups.h"
#include "sheetdef/workdb.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"
#include "shellstate/text_lookup.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kPasscodeLength = 4;
constexpr int kLastCountryCode = 46;
// The floor an off-line file starts from. ShowUpgradeWindow lists versions above gnDbVersion, so
// with 100 set first it offers 101 and up.
constexpr std::int16_t kOldestVersion = 100;
constexpr std::int16_t kNewestVersion = 175;
constexpr int kTextDatabaseInUseUnchanged = 9997;

QString text(int id)
{
    return LoadTitleString(std::int16_t(id));
}

// Then, when a database is in use, that it is as it was.
QString notMadeMessage(const NewFileOutcome& outcome, const QString& path)
{
    const QString reason = NewFileNotMadeText(outcome, path);
    return gdbWork ? reason + u'\n' + text(kTextDatabaseInUseUnchanged) : reason;
}

// The busy pointer while OK works; the normal one again on every way out.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { release(); }
    void release()
    {
        // Qt keeps override cursors on a stack, so one set needs exactly one restore. The flag
        // stops the destructor from popping a second time after an explicit release.
        if (active_)
            QApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    bool active_ = true;
};

QLineEdit* passcodeBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));   // "*"
    box->setMaxLength(kPasscodeLength);
    return box;
}

} // namespace

frmNewPW::frmNewPW(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmNewPW"));
    setModal(true);
    buildWindow();
    load();
}

frmNewPW::~frmNewPW() = default;

void frmNewPW::buildWindow()
{
    const std::array<int, 4> labelTexts = {351, 352, 353, 354};
    for (int index = 0; index < int(lblLabels.size()); ++index) {
        lblLabels[index] = new QLabel(this);
        lblLabels[index]->setProperty("Tag", QString::number(labelTexts[index]));
        lblLabels[index]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    cboCountry = new QComboBox(this);
    cboCountry->setObjectName(QStringLiteral("cboCountry"));
    // activated fires for a user's choice and not for setCurrentIndex or setCurrentText, so
    // filling the combo in load leaves gnCountry alone.
    connect(cboCountry, &QComboBox::activated, this, &frmNewPW::cboCountry_Click);
    cboSystem = new QComboBox(this);
    cboSystem->setObjectName(QStringLiteral("cboSystem"));
    // Editable so that setCurrentText can show gsSystemName as it stands, disabled so that the
    // user cannot change it.
    cboSystem->setEditable(true);
    cboSystem->setEnabled(false);
    txtPassword = passcodeBox(this, "txtPassword");
    txtConfirm = passcodeBox(this, "txtConfirm");
    connect(txtPassword, &QLineEdit::returnPressed, txtConfirm, qOverload<>(&QWidget::setFocus));
    connect(txtConfirm, &QLineEdit::returnPressed, this, &frmNewPW::cmdOk_Click);
    cmdOk = new QPushButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setProperty("Tag", QStringLiteral("355"));
    // An auto-default button would also be pressed by the Return that moves from the first
    // passcode box to the second, and OK would run before the confirmation was typed.
    cmdOk->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, &frmNewPW::cmdOk_Click);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setProperty("Tag", QStringLiteral("356"));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNewPW::cmdCancel_Click);

    auto* layout = new QGridLayout(this);
    // The order must match labelTexts, since row n pairs lblLabels[n] with fields[n].
    const std::array<QWidget*, 4> fields = {cboCountry, cboSystem, txtPassword, txtConfirm};
    for (int row = 0; row < int(fields.size()); ++row) {
        layout->addWidget(lblLabels[row], row, 0);
        layout->addWidget(fields[row], row, 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, int(fields.size()), 0, 1, 2);
    layout->setColumnMinimumWidth(1, 200);
}

void frmNewPW::load()
{
    // Must come before the user can act: cboCountry_Click already overwrites gnCountry while the
    // window is open.
    before_ = currentValues();
    setWindowTitle(text(350));
    TranslateCaptions(this);
    cboSystem->addItem(gsSystemName);
    cboSystem->setCurrentText(gsSystemName);
    cboCountry->clear();
    try {
        gsSql = QStringLiteral("SELECT * FROM item_select WHERE mmc_no = 812 ORDER BY text_id");
        countries_ = gdbSheetInfo->openRecordset(gsSql);
        if (gbOnLine == -1) {
            cboCountry->addItem(GetItemText(*countries_, gnCountry));
            cboCountry->setCurrentIndex(0);
            cboCountry->setEnabled(false);
        } else {
            QStringList names;
            // Codes 0 to 46 inclusive are tried, and those without a name are skipped. The names
            // are then sorted, so a combo index is no country code and the code has to be looked
            // up again by its text.
            for (int code = 0; code <= kLastCountryCode; ++code) {
                const QString name = GetItemText(*countries_, std::int16_t(code));
                if (!name.isEmpty())
                    names << name;
            }
            names.sort(Qt::CaseInsensitive);
            cboCountry->addItems(names);
            cboCountry->setCurrentText(GetItemText(*countries_, 1));
        }
    } catch (const std::exception&) {
        // The combo stays as far as it was filled; OK then finds no country.
    }
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmNewPW::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Without this the focus would start on the first widget of the tab order, the country combo.
    txtPassword->setFocus();
}

// The window has no close box; Escape asks as Cancel does.
void frmNewPW::reject()
{
    cmdCancel_Click();
}

frmNewPW::TCurrentValues frmNewPW::currentValues()
{
    // The options are stored by position, 5, 25, 34, 39 at indexes 0 to 3, and restore reads them
    // back in that order. A change here needs the same change there.
    return {gnCountry, gnSystemId, gnWbsType,
            {gbSystemOption5, gbSystemOption25, gbSystemOption34, gbSystemOption39}, gnDbVersion};
}

void frmNewPW::restore(const TCurrentValues& values)
{
    gnCountry = values.Country;
    gnSystemId = values.SystemId;
    gnWbsType = values.WbsType;
    gbSystemOption5 = values.Options[0];
    gbSystemOption25 = values.Options[1];
    gbSystemOption34 = values.Options[2];
    gbSystemOption39 = values.Options[3];
    gnDbVersion = values.DbVersion;
}

void frmNewPW::cboCountry_Click()
{
    if (countries_)
        gnCountry = std::uint8_t(GetItemIdByText(*countries_, cboCountry->currentText().trimmed(), 0));
}

void frmNewPW::cmdCancel_Click()
{
    if (dialogs::msgBox(text(2200), dialogs::YesNo | dialogs::Question, text(2201)) != dialogs::Yes)
        return;
    leaveUnmade();
}

// The trimmed passcode is what the file keeps, so it is the one that must have four characters.
bool frmNewPW::passcodesAccepted()
{
    const QString passcode = txtPassword->text().trimmed();
    if (passcode.size() != kPasscodeLength) {
        dialogs::msgBox(text(2202), dialogs::OKOnly | dialogs::Information, text(2024));
        txtPassword->clear();
        txtConfirm->clear();
        txtPassword->setFocus();
        return false;
    }
    // A mismatch clears just the confirmation, while a wrong length clears both boxes. "123 " with
    // its trailing space trims to three characters and is already refused above.
    if (passcode != txtConfirm->text().trimmed()) {
        dialogs::msgBox(text(2204), dialogs::OKOnly | dialogs::Critical, text(2024));
        txtConfirm->clear();
        txtConfirm->setFocus();
        return false;
    }
    return true;
}

// Off-line: the values of a new file, then its version (the newest, or the target window's
// choice). False when the target window was cancelled.
bool frmNewPW::chooseVersion()
{
    // On-line the globals stay as they are and the attempt goes on without a question.
    if (gbOnLine == -1)
        return true;
    // Read again from the combo, because gnCountry still belongs to the database in use if the
    // user never touched the list. 255 stands in when the country table could not be opened.
    gnCountry = countries_ ? std::uint8_t(GetItemIdByText(*countries_, cboCountry->currentText().trimmed(), 0)) : 255;
    gnSystemId = kThisSystemId;
    gnWbsType = gnCountry == 0 ? 1 : 0;
    gbSystemOption5 = gbSystemOption25 = gbSystemOption34 = gbSystemOption39 = 0;
    gnDbVersion = kOldestVersion;
    if (dialogs::msgBox(text(2396), dialogs::YesNo | dialogs::Question) == dialogs::Yes)
        gnDbVersion = kNewestVersion;
    else
        ShowUpgradeWindow();
    // Answering Yes leaves the -1 that cmdOk_Click set beforehand; otherwise ShowUpgradeWindow has
    // put its own result there.
    return gbUpgradeChosen != 0;
}

void frmNewPW::cmdOk_Click()
{
    BusyPointer busy;
    if (!passcodesAccepted())
        return;
    // From here there is no way back to the boxes: a cancelled version or a failed file ends the
    // attempt. The rest of this method still runs with the window hidden.
    hide();
    gbUpgradeChosen = -1;
    // The pointer must be normal again before chooseVersion puts its questions. A released
    // BusyPointer cannot be used again, hence the second object below.
    busy.release();
    if (!chooseVersion()) {
        leaveUnmade();
        return;
    }
    BusyPointer working;
    // Taken before the call, so that the failure text names the path that was asked for whatever
    // gsDbPath holds afterwards.
    const QString chosenPath = gsDbPath;
    const NewFileOutcome outcome = CreateNewDatabaseFile({cboCountry->currentText().trimmed(),
                                                        cboSystem->currentText().trimmed(),
                                                        txtPassword->text().trimmed(), gbOnLine != -1,
                                                        gbOnLine == -1});
    created_ = outcome.result == NewFileResult::Made;
    working.release();
    if (!created_) {
        dialogs::msgBox(notMadeMessage(outcome, chosenPath), dialogs::OKOnly | dialogs::Critical);
        leaveUnmade();
        return;
    }
    unload();
}

// Nothing was made: the database in force keeps its values, and its path is the current one.
void frmNewPW::leaveUnmade()
{
    restore(before_);
    // With no database in use the path becomes empty, so it cannot go on naming a file that was
    // not made.
    gsDbPath = gdbWork ? gdbWork->path() : QString();
    unload();
}

void frmNewPW::unload()
{
    countries_.reset();
    // done is called directly because reject is overridden to ask the cancel question, which would
    // come up again on the way out. After success the globals are not restored and keep describing
    // the new file.
    done(created_ ? QDialog::Accepted : QDialog::Rejected);
}

bool ShowNewDatabaseWindow()
{
    frmNewPW window(Windows().mainWindow());
    window.exec();
    return window.created();
}
