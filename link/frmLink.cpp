/*
 * Builds and runs a modal dialog whose widgets work on copies of the link settings, mainly
 * mnLinkKind, the combo texts and masSiteNumber. The constructor creates the widgets, fills them
 * from the globals and then loads the site list, in that order, because each step reads what the
 * one before it set. The site grid edits stored sites and the input grid collects a new one; after
 * a change of link kind, an added or a deleted site, the list is read again from the database.
 * lblTemp carries the picked row from the grid events to Delete. OK copies the choices to the
 * globals and hands each to writer_, while Close first compares them with the globals.
 */
#include "link/frmLink.h"

#include "core/dialogs.h"
#include "core/vb.h"
#include "grid/grid_view.h"
#include "link/site_lists.h"
#include "sheetdef/lookups.h"
#include "shellstate/registry.h"
#include "shellstate/save_question.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"
#include "shellstate/caption_tag.h"
#include "shellstate/text_lookup.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>

using sites::Site;

namespace {

// Texts of lang_table shown by the dialog (captions of the controls come from their tags).
enum TextId : std::int16_t {
    kTextFindTitle = 175,
    kTextCaption = 190,
    kTextSite = 199,
    kTextPhoneNumber = 210,
    kTextIpAddress = 216,
    kTextNumberMissing = 2000,
    kTextMakeCurrent = 2001,
    kTextNameExists = 2002,
    kTextAddTitle = 2003,
    kTextAddAnyway = 2004,
    kTextNameMissing = 2005,
    kTextAddressInvalid = 2006,
    kTextDuplicateTitle = 2024,
    kTextRangeFrom = 2025,
    kTextRangeTo = 2026,
    kTextRangeEnd = 2027,
    kTextRangeTitle = 2028,
    kTextDuplicate = 2038,
    kTextDeleteName = 2243,
    kTextDeleteNumber = 2244,
    kTextDeleteQuestion = 2245,
    kTextDeleteTitle = 2246,
    kTextNotFound = 2247,
    kTextNotFoundTitle = 2250,
    kTextFindNext = 2251,
    kTextFindPrompt = 2364,
    kTextRowNumber = 8344,
    kTextSiteListFailed = 9520,
};

const char* const kModemModels[] = {"U.S. Robotics 56K Faxmodem", "Hayes ACCURA External V.92",
                                    "Zoom/Fax Modem 56Kx", "Internal Modem"};
const char* const kRates[] = {"2400 bps", "4800 bps", "9600 bps", "19200 bps", "38400 bps"};
constexpr int kPortCount = 16;

// Column widths in twips, 1440 to the inch: row number, name and number for the site grid, label
// and entry for the input grid.
constexpr int kSiteGridWidths[] = {500, 3950, 2000};
constexpr int kInputGridWidths[] = {1200, 5500};
constexpr int kSiteRowsShown = 8;
constexpr int kRowsWithoutFind = 11; // the header and 10 sites: Find needs more

constexpr int kNameColumn = 1;
constexpr int kNumberColumn = 2;
constexpr int kNameRow = 0;   // of the input grid
constexpr int kNumberRow = 1;

// Longest texts the grids' key filters let grow: a name of the site grid reaches 22 characters,
// of the input grid 51, a phone number 21 (the width of comm_info.port).
constexpr int kSiteNameKeep = 21;
constexpr int kInputNameKeep = 50;
constexpr int kPhoneNumberKeep = 20;

// Backspace, Enter and Escape have the same value as key codes and as characters, so the key-down
// and key-press handlers share them. The arrow values are key codes only: as characters 37 to 40
// are % & ' and (, so the key-press filters must not test for them.
constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;

QString text(std::int16_t id)
{
    return LoadTitleString(id);
}

// The caption given here is a placeholder; the tag carries the text number from which
// TranslateCaptions takes the real one.
QPushButton* button(const char* caption, int textId, QWidget* parent)
{
    // Return presses the focused button, else OK; the grids keep their own Return.
    return Tagged(new QPushButton(QString::fromLatin1(caption), parent), textId);
}

QComboBox* editableCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Without this, Return in the edit field would append the typed text to the list and shift
    // what chosenPort derives from list positions.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr); // a typed text stays as typed
    return combo;
}

QLabel* valueLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A label normally lets its parent show through; filling it with the Base colour gives it the
    // look of an entry field that can't be typed in.
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    label->setMinimumWidth(180);
    return label;
}

// A view as wide as the model's columns (and a scroll bar when the rows may outgrow it).
grid::GridView* gridView(grid::GridModel* model, QWidget* parent, int rowsShown, bool scrolls)
{
    // The column widths must be set on the model before this call, as they are summed once here
    // and the size is then fixed.
    auto* view = new grid::GridView(model, parent);
    int width = 2 * view->frameWidth() + 1;
    for (int col = 0; col < model->Cols(); ++col)
        width += view->twipsToPixelsX(model->ColWidth(col));
    // Room for the scroll bar is reserved even while it is hidden, so that its appearance doesn't
    // cover part of the last column; there is no horizontal bar to reach it with.
    if (scrolls)
        width += view->verticalScrollBar()->sizeHint().width();
    view->setFixedSize(width, view->twipsToPixelsY(rowsShown * grid::kDefaultRowHeight) + 2 * view->frameWidth() + 1);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    return view;
}

bool isDigit(int key)
{
    return key >= '0' && key <= '9';
}

// Throws instead of returning null, so callers need no check of their own. Each of them calls it
// inside a try block that turns a std::exception into the database failure message; a new caller
// needs the same.
db::Database& linkDatabase()
{
    if (!gdbLinkInfo)
        throw db::Error(db::kErrObjectClosed, QStringLiteral("The link database is not open."));
    return *gdbLinkInfo;
}

} // namespace

void WriteCommSetting(const QString& valueName, const QString& text)
{
    // The key path is joined without a separator, so gsRegKey has to end with its own backslash
    // for COMMSETUP to be a key below it.
    RegSetString(HKEY_LOCAL_MACHINE, gsRegKey + QStringLiteral("COMMSETUP"), valueName, text);
}

frmLink::frmLink(QWidget* parent, CommSettingWriter writer)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , writer_(std::move(writer))
{
    setObjectName(QStringLiteral("frmLink"));
    buildWindow();
    loadSettings();
    loadSiteLists();
    // The size is fixed only now because the translated captions decide how much room the layouts
    // ask for. Centring follows, since rect() must already have the final size.
    setFixedSize(sizeHint());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// ---- the window -------------------------------------------------------------------------------

void frmLink::buildWindow()
{
    fraLink = new QGroupBox(this);
    auto* kinds = new QVBoxLayout(fraLink);
    const char* const kindCaptions[3] = {"DIRECT (SIO)", "MODEM", "LAN"};
    for (int k = 0; k < 3; ++k) {
        optLink[k] = Tagged(new QRadioButton(QString::fromLatin1(kindCaptions[k]), fraLink), 193 + k);
        // clicked comes from the user and not from setChecked, so loadSettings can mark the stored
        // kind without starting a refresh before the rest of the window is filled.
        connect(optLink[k], &QRadioButton::clicked, this, [this, k] { optLink_Click(k); });
        kinds->addWidget(optLink[k]);
    }
    kinds->addStretch();

    auto* fraPort = new QGroupBox(this);
    auto* port = new QGridLayout(fraPort);
    Label1[0] = Tagged(new QLabel(QStringLiteral("COM  Port"), fraPort), 196);
    Label1[1] = Tagged(new QLabel(QStringLiteral("Baud Rate"), fraPort), 197);
    cboPort = editableCombo(fraPort);
    // The entries must stay in port order without gaps: chosenPort turns a position into a port
    // number by adding 1.
    for (int i = 1; i <= kPortCount; ++i)
        cboPort->addItem(QStringLiteral("COM %1").arg(i));
    cboRate = editableCombo(fraPort);
    for (const char* rate : kRates)
        cboRate->addItem(QString::fromLatin1(rate));
    cmdOk = button("OK", 191, fraPort);
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &frmLink::cmdOk_Click);
    port->addWidget(Label1[0], 0, 0);
    port->addWidget(cboPort, 0, 1);
    port->addWidget(Label1[1], 1, 0);
    port->addWidget(cboRate, 1, 1);
    port->addWidget(new QLabel(QStringLiteral("bps"), fraPort), 1, 2);
    port->addWidget(cmdOk, 0, 3, 2, 1);

    auto* fraSite = new QGroupBox(this);
    auto* site = new QGridLayout(fraSite);
    lblAddr = valueLabel(fraSite);
    lblTel = valueLabel(fraSite);
    Label4 = Tagged(new QLabel(QStringLiteral("IP Address"), fraSite), kTextPhoneNumber);
    cmdClose = button("Close", 192, fraSite);
    connect(cmdClose, &QPushButton::clicked, this, &frmLink::cmdClose_Click);
    site->addWidget(Tagged(new QLabel(QStringLiteral("Site"), fraSite), kTextSite), 0, 0);
    site->addWidget(lblAddr, 0, 1);
    site->addWidget(Label4, 1, 0);
    site->addWidget(lblTel, 1, 1);
    site->addWidget(cmdClose, 0, 2, 2, 1);

    auto* fraModem = new QGroupBox(this);
    auto* modem = new QHBoxLayout(fraModem);
    lblSelectModem = Tagged(new QLabel(QStringLiteral("Select Modem"), fraModem), 208);
    cboSelectModem = editableCombo(fraModem);
    cboSelectModem->setMinimumContentsLength(24);
    modem->addWidget(lblSelectModem);
    modem->addWidget(cboSelectModem, 1);

    auto* top = new QGridLayout;
    top->addWidget(fraLink, 0, 0, 3, 1);
    top->addWidget(fraPort, 0, 1);
    top->addWidget(fraSite, 1, 1);
    top->addWidget(fraModem, 2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildSiteFrame());
    layout->addWidget(buildInputFrame());
}

// Creates the site list with its buttons. The grid models and widgets have the frame as Qt parent,
// which deletes them, so the raw pointers in the class own nothing.
QWidget* frmLink::buildSiteFrame()
{
    fraTel = new QGroupBox(this);
    grdModem = new grid::GridModel(fraTel);
    grdModem->setObjectName(QStringLiteral("grdModem"));
    grdModem->setCols(3);
    grdModem->setRows(1);
    grdModem->setFixedRows(1);
    // Column 0 holds the row number and row 0 the captions; being fixed, they are outside the
    // cells a user edits. Code that walks the sites starts at FixedRows() or 1 for the same
    // reason.
    grdModem->setFixedCols(1);
    grdModem->setEditable(grid::flexEDKbdMouse);
    for (int col = 0; col < 3; ++col)
        grdModem->setColWidth(col, kSiteGridWidths[col]);
    grdModemView = gridView(grdModem, fraTel, kSiteRowsShown, true);
    grdModemView->setObjectName(QStringLiteral("grdModemView"));
    wireSiteGrid();

    for (QLabel*& label : lblTemp) {
        label = new QLabel(fraTel);
        label->hide();
    }
    cmdSelect = button("Apply", 211, fraTel);
    cmdFind = button("Find", 212, fraTel);
    cmdUpdate = button("Update", 213, fraTel);
    cmdDelete = button("Delete", 214, fraTel);
    connect(cmdSelect, &QPushButton::clicked, this, &frmLink::cmdSelect_Click);
    connect(cmdFind, &QPushButton::clicked, this, &frmLink::cmdFind_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmLink::cmdUpdate_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmLink::cmdDelete_Click);
    // No site is picked yet. Find is left out of this group because it depends on the length of
    // the list and not on the cursor.
    enableRowButtons(false);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* cmd : {cmdSelect, cmdFind, cmdUpdate, cmdDelete})
        buttons->addWidget(cmd);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(fraTel);
    layout->addWidget(grdModemView);
    layout->addLayout(buttons);
    return fraTel;
}

// Creates the two-row entry form for a new site: labels in the fixed column 0, name and number in
// column 1. There is no caption row, so kNameRow and kNumberRow count from 0.
QWidget* frmLink::buildInputFrame()
{
    fraLan = new QGroupBox(this);
    grdLan = new grid::GridModel(fraLan);
    grdLan->setObjectName(QStringLiteral("grdLan"));
    grdLan->setCols(2);
    grdLan->setRows(2);
    grdLan->setFixedRows(0);
    grdLan->setFixedCols(1);
    grdLan->setEditable(grid::flexEDKbdMouse);
    for (int col = 0; col < 2; ++col)
        grdLan->setColWidth(col, kInputGridWidths[col]);
    grdLanView = gridView(grdLan, fraLan, 2, false);
    grdLanView->setObjectName(QStringLiteral("grdLanView"));
    wireInputGrid();

    cmdAdd = button("Add", 215, fraLan);
    connect(cmdAdd, &QPushButton::clicked, this, &frmLink::cmdAdd_Click);

    auto* layout = new QVBoxLayout(fraLan);
    for (int textId : {198, 207}) {
        auto* hint = Tagged(new QLabel(fraLan), textId);
        QPalette palette = hint->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        hint->setPalette(palette);
        layout->addWidget(hint);
    }
    auto* entry = new QHBoxLayout;
    entry->addWidget(grdLanView);
    entry->addWidget(cmdAdd, 0, Qt::AlignBottom);
    entry->addStretch();
    layout->addLayout(entry);
    return fraLan;
}

// Several handlers take the key by reference and set it to 0 to swallow it, so the lambdas must
// pass that reference on and not a copy.
void frmLink::wireSiteGrid()
{
    connect(grdModem, &grid::GridModel::Click, this, &frmLink::grdModem_Click);
    connect(grdModem, &grid::GridModel::KeyDown, this, [this](int& keyCode, int) { grdModem_KeyDown(keyCode); });
    connect(grdModem, &grid::GridModel::BeforeEdit, this,
            [this](int row, int col, bool&) { grdModem_BeforeEdit(row, col); });
    connect(grdModem, &grid::GridModel::KeyPressEdit, this,
            [this](int, int col, int& keyAscii) { grdModem_KeyPressEdit(col, keyAscii); });
    connect(grdModem, &grid::GridModel::AfterEdit, this, &frmLink::grdModem_AfterEdit);
}

void frmLink::wireInputGrid()
{
    connect(grdLan, &grid::GridModel::KeyPressEdit, this,
            [this](int row, int, int& keyAscii) { grdLan_KeyPressEdit(row, keyAscii); });
    connect(grdLan, &grid::GridModel::AfterEdit, this, [this](int row, int) { grdLan_AfterEdit(row); });
    // After the view has opened its editor (it connected first).
    connect(grdLan, &grid::GridModel::editOpened, this, &frmLink::applyAddressMask);
}

// Escape and the window's close box are the Close button, with its question about changed
// settings; an open cell editor takes its own Escape first.
void frmLink::reject()
{
    cmdClose_Click();
}

// ---- load and the link kind -------------------------------------------------------------------

void frmLink::loadSettings()
{
    setWindowTitle(text(kTextCaption));
    // Puts the text of each tag into its control. Label4 must be set after it, because its tag
    // names the phone number while a LAN link needs the IP address caption.
    TranslateCaptions(this);
    Label4->setText(text(gtComm.LinkKind == kLinkLan ? kTextIpAddress : kTextPhoneNumber));
    // Indexed by link kind. Each kind keeps its own current number here, so switching between
    // modem and LAN and back finds the earlier choice again as long as the list still holds it.
    masSiteNumber = {QString(), gtComm.PhoneNumber, gsIpAddress};

    // The kind is used as an index into optLink and masSiteNumber, so a stored value above
    // kLinkLan is replaced by the serial kind before either is touched.
    mnLinkKind = gtComm.LinkKind <= kLinkLan ? gtComm.LinkKind : std::uint8_t(kLinkSerial);
    optLink[mnLinkKind]->setChecked(true);
    enableForLinkKind(mnLinkKind);

    // Port 3 selects position 2, "COM 3". A stored port outside 1 to 16 selects nothing, and
    // chosenPort then returns that stored value unchanged.
    cboPort->setCurrentIndex(gtComm.ComPort >= 1 && gtComm.ComPort <= kPortCount ? gtComm.ComPort - 1 : -1);
    cboRate->setEditText(QString::number(gnSavedBaudRate));
    for (const char* model : kModemModels)
        cboSelectModem->addItem(QString::fromLatin1(model));
    // Comes after the items: adding the first item to an empty combo box selects it, which would
    // overwrite the stored modem name.
    cboSelectModem->setEditText(gtComm.ModemName);
}

// Fills the fixed captions of both grids around a first refresh. The input grid's captions are set
// here as well because the refresh returns early for a serial link, before it reaches them.
void frmLink::loadSiteLists()
{
    const QString numberCaption = text(gtComm.LinkKind == kLinkLan ? kTextIpAddress : kTextPhoneNumber);
    grdModem->setTextMatrix(0, 0, text(kTextRowNumber));
    grdModem->setTextMatrix(0, kNameColumn, text(kTextSite));
    grdModem->setTextMatrix(0, kNumberColumn, numberCaption);
    for (int col = 0; col < 3; ++col) {
        grdModem->setColAlignment(col, grid::flexAlignCenterCenter);
        // The cell alignment applies to the selected cell, so each caption is selected first. The
        // alignment of the cell outlasts the column alignment that showSites sets later.
        grdModem->Select(0, col);
        grdModem->setCellAlignment(grid::flexAlignCenterCenter); // stays centred over left-aligned sites
    }
    RefreshSiteGrids();

    grdLan->setTextMatrix(kNameRow, 0, text(kTextSite));
    grdLan->setTextMatrix(kNumberRow, 0, numberCaption);
    fitInputLabels();
    for (int col = 0; col < 2; ++col)
        grdLan->setColAlignment(col, grid::flexAlignCenterCenter);
    grdLan->Select(0, 0);
    // -1 lets Add run and 0 blocks it; grdLan_AfterEdit sets it back to -1 at the next edit.
    mbAddAllowed = -1;
}

// The label column of the input grid grows to its longest label (translations run longer than
// 1200 twips); the grid keeps its width.
void frmLink::fitInputLabels()
{
    constexpr int kPadding = 8;
    const QFontMetrics metrics = grdLanView->fontMetrics();
    int pixels = 0;
    for (int row : {kNameRow, kNumberRow})
        pixels = std::max(pixels, metrics.horizontalAdvance(grdLan->TextMatrix(row, 0)) + kPadding);
    constexpr int kTwipsPerInch = 1440;
    // Pixels become twips through the screen's dpi, and the 1 makes up for the division rounding
    // down. A label of 92 pixels at 96 dpi gives 100 * 1440 / 96 + 1 = 1501 twips; the entry
    // column then gets 1200 + 5500 - 1501 = 5199, so the sum stays 6700 and still fits the fixed
    // view.
    const int labels = std::max(kInputGridWidths[0], pixels * kTwipsPerInch / grdLanView->logicalDpiX() + 1);
    grdLan->setColWidth(0, labels);
    grdLan->setColWidth(1, kInputGridWidths[0] + kInputGridWidths[1] - labels);
}

// Disabling a frame disables what is in it. Enabling it again doesn't wake buttons that were
// disabled on their own, so the row buttons keep the state from enableRowButtons.
void frmLink::enableForLinkKind(int kind)
{
    fraTel->setEnabled(kind != kLinkSerial);
    fraLan->setEnabled(kind != kLinkSerial);
    lblSelectModem->setEnabled(kind == kLinkModem);
    cboSelectModem->setEnabled(kind == kLinkModem);
    // These four are switched one by one because the OK button sits in the same frame and has to
    // stay usable for a LAN link.
    for (QWidget* control : {static_cast<QWidget*>(Label1[0]), static_cast<QWidget*>(cboPort),
                             static_cast<QWidget*>(Label1[1]), static_cast<QWidget*>(cboRate)})
        control->setEnabled(kind != kLinkLan);
}

void frmLink::optLink_Click(int index)
{
    enableForLinkKind(index);
    // Must be set before the refresh, which reads it to choose the list. gtComm keeps the old kind
    // until OK, and that difference is how settingsUnchanged notices the change.
    mnLinkKind = std::uint8_t(index);
    RefreshSiteGrids();
}

// ---- OK and Close -----------------------------------------------------------------------------

// The chosen port; no entry chosen keeps the stored port.
std::int16_t frmLink::chosenPort() const
{
    // The whole text has to match an entry: "COM 3" is at position 2 and gives 3, while "COM3" or
    // an empty text matches nothing and keeps the stored port.
    const int position = cboPort->findText(cboPort->currentText());
    return position >= 0 ? std::int16_t(position + 1) : gtComm.ComPort;
}

// The number the rate text begins with; a text without a usable speed keeps the stored one.
std::int32_t frmLink::chosenRate() const
{
    double rate = 0;
    try {
        rate = vb::Val(cboRate->currentText());
    } catch (const vb::Error&) {
        return gtComm.BaudRate;
    }
    // Written as a negated range so that a value that is not a number fails it too. It also keeps
    // CLng within 32 bits: "9600 bps" gives 9600, while "fast" reads as 0 and falls back to the
    // stored speed.
    if (!(rate >= 1 && rate <= std::numeric_limits<std::int32_t>::max()))
        return gtComm.BaudRate;
    return vb::CLng(rate);
}

// Stores only what the chosen kind uses: a LAN link leaves port, speed and phone number as they
// were, and a direct one leaves the phone number and modem. The kind is written first, followed by
// the values that belong to it.
void frmLink::cmdOk_Click()
{
    gtComm.LinkKind = mnLinkKind;
    writer_(QStringLiteral("LINKKIND"), QString::number(mnLinkKind));
    if (mnLinkKind == kLinkLan) {
        gsIpAddress = vb::Trim(lblTel->text());
        writer_(QStringLiteral("IP_Addr"), gsIpAddress);
    } else {
        gtComm.ComPort = chosenPort();
        // chosenPort and chosenRate fall back on gtComm itself, so unusable text simply assigns
        // the old value again.
        gtComm.BaudRate = chosenRate();
        writer_(QStringLiteral("BAUDRATE"), QString::number(gtComm.BaudRate));
        writer_(QStringLiteral("COMPORT"), QString::number(gtComm.ComPort));
        if (gtComm.LinkKind == kLinkModem) {
            gtComm.PhoneNumber = vb::Trim(lblTel->text());
            writer_(QStringLiteral("RMTTELNO"), gtComm.PhoneNumber);
            gtComm.ModemName = cboSelectModem->currentText();
            writer_(QStringLiteral("SELECTMODEM"), gtComm.ModemName);
        }
        // loadSettings fills the rate box from this copy, so it has to follow the new speed for
        // the dialog to show it when next opened.
        gnSavedBaudRate = gtComm.BaudRate;
    }
    accept();
}

// The modem model takes no part: changing only it closes without a question.
bool frmLink::settingsUnchanged() const
{
    // An entry that can't be used counts as unchanged, since both functions then return the stored
    // value. Close therefore doesn't ask about a rate text such as "fast".
    if (gtComm.LinkKind != mnLinkKind || chosenRate() != gtComm.BaudRate || chosenPort() != gtComm.ComPort)
        return false;
    switch (mnLinkKind) {
    case kLinkModem:
        return vb::Trim(lblTel->text()) == gtComm.PhoneNumber;
    case kLinkLan:
        return vb::Trim(lblTel->text()) == gsIpAddress;
    default:
        return true;
    }
}

// Cancel on the question keeps the window with the settings as changed.
void frmLink::cmdClose_Click()
{
    // With nothing changed the question is skipped and the answer taken as No, which closes
    // without storing.
    const int answer = settingsUnchanged() ? dialogs::No : AskSaveQuestion();
    if (answer == dialogs::Yes)
        cmdOk_Click();
    else if (answer == dialogs::No)
        QDialog::reject();
}

// ---- the site grid ----------------------------------------------------------------------------

QString& frmLink::kindSetting()
{
    return mnLinkKind == kLinkLan ? gsIpAddress : gtComm.PhoneNumber;
}

void frmLink::RefreshSiteGrids()
{
    // A direct link has no sites. One row is left, the captions, and the database is not touched.
    if (mnLinkKind == kLinkSerial) {
        grdModem->setRows(1);
        return;
    }
    const QString caption = text(mnLinkKind == kLinkLan ? kTextIpAddress : kTextPhoneNumber);
    grdModem->setTextMatrix(0, kNumberColumn, caption);
    grdLan->setTextMatrix(kNumberRow, 0, caption);
    fitInputLabels();
    Label4->setText(caption);

    // The list is read completely before the grid changes. If reading fails, the grid is cut to
    // its caption row so that sites of the other kind don't remain under the new caption.
    std::vector<Site> found;
    try {
        found = sites::LoadSites(linkDatabase(), sites::SiteKindOfLink(mnLinkKind));
    } catch (const std::exception&) {
        grdModem->setRows(1);
        tellDatabaseFailure();
        return;
    }
    showSites(found);
    // showSites leaves the whole name column selected. Moving to the caption row drops that, so no
    // site counts as picked until the user chooses one.
    grdModem->Select(0, 0);
    // Rows() includes the captions: 10 sites make 11 rows and leave Find disabled, 11 sites make
    // 12 and enable it.
    cmdFind->setEnabled(grdModem->Rows() > kRowsWithoutFind);
}

void frmLink::showSites(const std::vector<Site>& found)
{
    const int count = int(found.size());
    grdModem->setRows(1 + count);
    // With an empty list no site can be current. The remembered number has to go before the lookup
    // below, which reads it through a reference.
    if (count == 0) {
        masSiteNumber[mnLinkKind].clear();
        kindSetting().clear();
    }
    for (int i = 0; i < count; ++i) {
        grdModem->setTextMatrix(i + 1, 0, QString::number(i + 1));
        grdModem->setTextMatrix(i + 1, kNameColumn, found[i].name);
        grdModem->setTextMatrix(i + 1, kNumberColumn, found[i].number);
    }

    const QString& current = masSiteNumber[mnLinkKind];
    // Looks for the exact number in the loaded list, where the first match wins. If it is gone
    // from the list both labels are emptied, though masSiteNumber keeps it.
    const auto site = std::find_if(found.begin(), found.end(), [&](const Site& s) { return s.number == current; });
    if (!current.isEmpty() && site != found.end()) {
        lblAddr->setText(vb::Trim(site->name));
        lblTel->setText(current);
    } else {
        lblAddr->clear();
        lblTel->clear();
    }

    // Without sites the selection below would run from row 1 to row 0.
    if (count == 0)
        return;
    grdModem->setColAlignment(kNameColumn, grid::flexAlignLeftCenter);
    grdModem->setColAlignment(kNumberColumn, grid::flexAlignLeftCenter);
    // The selected range is both the rows to sort and the key: names from the first site to the
    // last, leaving the captions in place.
    grdModem->Select(1, kNameColumn, count, kNameColumn);
    grdModem->Sort(grid::flexSortGenericAscending);
    // Numbers the rows again, because the order given while filling is that of the database and
    // not of the sorted names.
    for (int row = 1; row <= count; ++row)
        grdModem->setTextMatrix(row, 0, QString::number(row));
}

// Guards Apply and Delete. Their buttons can be enabled while the cursor is on the captions, since
// any key in the site grid enables them.
bool frmLink::onDataRow() const
{
    return mnLinkKind != kLinkSerial && grdModem->Row() >= grdModem->FixedRows();
}

void frmLink::enableRowButtons(bool enabled)
{
    for (QPushButton* cmd : {cmdSelect, cmdDelete, cmdUpdate})
        cmd->setEnabled(enabled);
}

// Copies the row to the hidden labels that Delete reads. A click on the captions copies these as
// well, but disables the row buttons.
void frmLink::grdModem_Click()
{
    const int row = grdModem->Row();
    lblTemp[0]->setText(grdModem->TextMatrix(row, kNameColumn));
    lblTemp[1]->setText(grdModem->TextMatrix(row, kNumberColumn));
    msOldCellText = grdModem->TextMatrix(row, grdModem->Col());
    enableRowButtons(row >= grdModem->FixedRows());
}

void frmLink::grdModem_KeyDown(int& keyCode)
{
    enableRowButtons(true);
    if (keyCode == kKeyEnter) {
        // Cleared so that the grid doesn't also act on a key that is handled here; the arrows
        // below are cleared for the same reason.
        keyCode = 0;
        cmdSelect_Click();
    } else if (keyCode >= kKeyLeft && keyCode <= kKeyDown) {
        moveSiteCursor(keyCode);
        keyCode = 0;
    }
}

// One step within the names and numbers of the sites; at an edge the cursor stays.
void frmLink::moveSiteCursor(int keyCode)
{
    int row = grdModem->Row();
    int col = grdModem->Col();
    const int lastRow = grdModem->Rows() - 1;
    if (keyCode == kKeyLeft && col > kNameColumn)
        --col;
    else if (keyCode == kKeyRight && col < kNumberColumn)
        ++col;
    else if (keyCode == kKeyUp && row > 1)
        --row;
    else if (keyCode == kKeyDown && row < lastRow)
        ++row;
    grdModem->Select(row, col);
    grdModem->ShowCell(row, col);
    msOldCellText = grdModem->TextMatrix(row, col);
    // Left and Right stay within the row, so the name and number kept for Delete are still right.
    if (keyCode == kKeyUp || keyCode == kKeyDown) {
        lblTemp[0]->setText(grdModem->TextMatrix(row, kNameColumn));
        lblTemp[1]->setText(grdModem->TextMatrix(row, kNumberColumn));
    }
}

// Saves the text that grdModem_AfterEdit puts back when it refuses the new one.
void frmLink::grdModem_BeforeEdit(int row, int col)
{
    msOldCellText = grdModem->TextMatrix(row, col);
}

void frmLink::grdModem_KeyPressEdit(int col, int& keyAscii)
{
    // These control characters lie below the blank and would fail the filters, so they pass first;
    // otherwise an edit could be neither corrected nor ended.
    if (keyAscii == kKeyBackspace || keyAscii == kKeyEnter || keyAscii == kKeyEscape)
        return;
    // The length is that before the key is added, which is why a limit of 20 lets a phone number
    // reach 21 characters.
    const int length = int(grdModem->EditText().size());
    bool accepted = false;
    if (col == kNameColumn)
        accepted = keyAscii >= ' ' && length <= kSiteNameKeep;
    else if (mnLinkKind == kLinkModem)
        accepted = (isDigit(keyAscii) || keyAscii == '.' || keyAscii == ',') && length <= kPhoneNumberKeep;
    else
        accepted = isDigit(keyAscii) || keyAscii == '.';
    if (!accepted)
        keyAscii = 0;
}

// Runs when the grid already holds the new text, so refusing means writing the old text back. An
// accepted text exists only in the grid until cmdUpdate_Click stores it, and a refresh before that
// replaces it with the database's version.
void frmLink::grdModem_AfterEdit(int row, int col)
{
    const QString edited = vb::Trim(grdModem->TextMatrix(row, col));
    const auto refuse = [&] { grdModem->setTextMatrix(row, col, msOldCellText); };
    if (edited.isEmpty()) {
        refuse();
        return;
    }
    // Names and numbers are each compared within their own column, trimmed and with regard to
    // case. The edited row is skipped, as it would match itself.
    for (int other = grdModem->FixedRows(); other < grdModem->Rows(); ++other) {
        const QString otherText = vb::Trim(grdModem->TextMatrix(other, col));
        if (other != row && otherText == edited) {
            dialogs::msgBox(text(kTextDuplicate) + QStringLiteral("\r\n") + text(kTextRowNumber) + QString::number(other)
                                + QStringLiteral(" : ") + otherText,
                            dialogs::Information, text(kTextDuplicateTitle));
            refuse();
            return;
        }
    }
    if (mnLinkKind == kLinkLan && col == kNumberColumn) {
        const std::optional<QString> address = sites::NormalizeIpAddress(edited);
        if (!address) {
            dialogs::msgBox(text(kTextAddressInvalid), dialogs::Information);
            refuse();
            return;
        }
        // The cell takes the normalized form and not the typed one, so that is what Update stores.
        grdModem->setTextMatrix(row, col, *address);
    }
}

// ---- the input grid ---------------------------------------------------------------------------

void frmLink::applyAddressMask()
{
    // Only the number of a LAN site gets the mask; names and phone numbers are limited by
    // grdLan_KeyPressEdit.
    if (grdLan->EditRow() != kNumberRow || mnLinkKind != kLinkLan)
        return;
    if (auto* editor = qobject_cast<QLineEdit*>(grdLanView->editor()))
        editor->setInputMask(QStringLiteral("000.000.000.000"));
}

void frmLink::grdLan_KeyPressEdit(int row, int& keyAscii)
{
    if (keyAscii == kKeyEnter) {
        cmdAdd_Click();
        return;
    }
    if (keyAscii == kKeyBackspace || keyAscii == kKeyEscape)
        return;
    if (row == kNumberRow && mnLinkKind == kLinkLan)
        return; // the mask limits the entry
    const int length = int(grdLan->EditText().size());
    bool accepted = false;
    if (row == kNameRow)
        accepted = keyAscii >= ' ' && length <= kInputNameKeep;
    else
        accepted = (isDigit(keyAscii) || keyAscii == ',' || keyAscii == '.') && length <= kPhoneNumberKeep;
    if (!accepted)
        keyAscii = 0;
}

void frmLink::grdLan_AfterEdit(int row)
{
    // A new edit lifts the block that an out-of-range address had set.
    mbAddAllowed = -1;
    if (row != kNumberRow || mnLinkKind != kLinkLan)
        return;
    const QString entered = vb::Trim(grdLan->TextMatrix(kNumberRow, 1));
    if (entered.isEmpty())
        return;
    const std::optional<std::array<int, 4>> octets = sites::ReadMaskedAddress(entered);
    // A text that can't be read as four octets is removed without a message; Add then reports the
    // number as missing.
    if (!octets) {
        grdLan->setTextMatrix(kNumberRow, 1, QString());
        return;
    }
    // The result is 0 or more when an octet is out of range, for example for 300, and negative
    // when all four fit. Besides clearing the entry this blocks Add, so a click that ended the
    // edit doesn't bring up a second message.
    if (sites::FirstOctetOutOfRange(*octets) >= 0) {
        dialogs::msgBox(text(kTextRangeFrom) + QStringLiteral(" 0 ") + text(kTextRangeTo) + QStringLiteral(" 255 ")
                            + text(kTextRangeEnd),
                        dialogs::Critical, text(kTextRangeTitle));
        grdLan->setTextMatrix(kNumberRow, 1, QString());
        mbAddAllowed = 0;
    }
}

// ---- the commands of the site lists -----------------------------------------------------------

void frmLink::cmdAdd_Click()
{
    if (mbAddAllowed != -1 || mnLinkKind == kLinkSerial)
        return;
    grdLan->Select(0, 0); // ends an edit in progress, through its after-edit rule
    const QString name = vb::Trim(grdLan->TextMatrix(kNameRow, 1));
    if (name.isEmpty()) {
        dialogs::msgBox(text(kTextNameMissing), dialogs::Information);
        return;
    }
    QString number = vb::Trim(grdLan->TextMatrix(kNumberRow, 1));
    if (mnLinkKind == kLinkLan) {
        // Read again here: a number typed while the modem list showed is no address.
        const std::optional<std::array<int, 4>> octets = sites::ReadMaskedAddress(number);
        number = octets && sites::FirstOctetOutOfRange(*octets) < 0 ? sites::JoinOctets(*octets) : QString();
    }
    if (number.isEmpty()) {
        dialogs::msgBox(text(kTextNumberMissing), dialogs::Information);
        return;
    }

    const sites::SiteKind kind = sites::SiteKindOfLink(mnLinkKind);
    try {
        db::Database& linkDb = linkDatabase();
        // An existing name only leads to a question, so several sites may share one. Answering No
        // clears the name but keeps the number for another try.
        if (sites::FindSiteByName(linkDb, kind, name)
            && dialogs::msgBox(text(kTextNameExists) + QStringLiteral("\r\n") + text(kTextAddAnyway),
                               dialogs::YesNo | dialogs::Question, text(kTextAddTitle))
                   != dialogs::Yes) {
            grdLan->setTextMatrix(kNameRow, 1, QString());
            return;
        }
        sites::AddSite(linkDb, kind, {name, number});
    } catch (const std::exception&) {
        tellDatabaseFailure();
        return;
    }

    // Asked only after the site is stored, so a failed insert can't leave a current site that is
    // not in the list.
    if (dialogs::msgBox(text(kTextMakeCurrent), dialogs::YesNo | dialogs::Question) == dialogs::Yes) {
        lblAddr->setText(name);
        lblTel->setText(number);
        kindSetting() = number;
        // Needed before the refresh below: showSites rebuilds both labels from this number and
        // would otherwise return to the earlier current site.
        masSiteNumber[mnLinkKind] = number;
    }
    grdLan->setTextMatrix(kNameRow, 1, QString());
    grdLan->setTextMatrix(kNumberRow, 1, QString());
    RefreshSiteGrids();
    enableRowButtons(false);
}

// Makes the row the current site within the dialog only. The global setting follows with OK, and
// until then Close sees the difference in lblTel and asks. Enter in the site grid comes here too.
void frmLink::cmdSelect_Click()
{
    if (!onDataRow())
        return; // the header is no site
    const int row = grdModem->Row();
    lblAddr->setText(grdModem->TextMatrix(row, kNameColumn));
    lblTel->setText(grdModem->TextMatrix(row, kNumberColumn));
    masSiteNumber[mnLinkKind] = vb::Trim(lblTel->text());
}

// Replaces the stored list of this kind with the rows on screen, then matches the current site
// with the new list.
void frmLink::cmdUpdate_Click()
{
    if (mnLinkKind == kLinkSerial)
        return;
    const sites::SiteKind kind = sites::SiteKindOfLink(mnLinkKind);
    std::vector<Site> shown;
    for (int row = grdModem->FixedRows(); row < grdModem->Rows(); ++row)
        shown.push_back({vb::Trim(grdModem->TextMatrix(row, kNameColumn)),
                         vb::Trim(grdModem->TextMatrix(row, kNumberColumn))});
    try {
        db::Database& linkDb = linkDatabase();
        sites::ReplaceSites(linkDb, kind, shown);
        // The name is tried first, so an edited number follows: if the current site's number goes
        // from 555 to 556, the name still finds it and lblTel shows 556. A renamed site is found
        // by its number instead, and with both changed the labels are emptied.
        if (const auto byName = sites::FindSiteByName(linkDb, kind, vb::Trim(lblAddr->text()))) {
            lblTel->setText(vb::Trim(byName->number));
        } else if (const auto byNumber = sites::FindSiteByNumber(linkDb, kind, vb::Trim(lblTel->text()))) {
            lblAddr->setText(vb::Trim(byNumber->name));
        } else {
            lblAddr->clear();
            lblTel->clear();
        }
    } catch (const std::exception&) {
        tellDatabaseFailure();
    }
}

// Works on the name held in lblTemp and passes only that to the database, so neither the row nor
// the number decides what is deleted.
void frmLink::cmdDelete_Click()
{
    const QString name = vb::Trim(lblTemp[0]->text());
    if (!onDataRow() || name.isEmpty())
        return; // the header is no site
    const QString lineBreak = QStringLiteral("\n\r");
    const QString question = text(kTextDeleteName) + QStringLiteral(" : ") + lblTemp[0]->text() + lineBreak
                             + text(kTextDeleteNumber) + QStringLiteral(" : ") + lblTemp[1]->text() + lineBreak
                             + lineBreak + text(kTextDeleteQuestion);
    if (dialogs::msgBox(question, dialogs::YesNo | dialogs::Question, text(kTextDeleteTitle)) != dialogs::Yes)
        return;
    try {
        sites::DeleteSitesNamed(linkDatabase(), sites::SiteKindOfLink(mnLinkKind), name);
    } catch (const std::exception&) {
        tellDatabaseFailure();
        return;
    }
    QString& setting = kindSetting();
    // If the deleted site was the one in the setting, the setting goes with it and is written out
    // at once, without waiting for OK. setting refers to the global itself, so masSiteNumber must
    // be compared before it is cleared.
    if (name == vb::Trim(lblAddr->text()) && vb::Trim(lblTemp[1]->text()) == setting) {
        if (masSiteNumber[mnLinkKind] == setting)
            masSiteNumber[mnLinkKind].clear();
        setting.clear();
        writer_(mnLinkKind == kLinkLan ? QStringLiteral("IP_Addr") : QStringLiteral("RMTTELNO"), QString());
    }
    RefreshSiteGrids();
    enableRowButtons(false);
}

// Matches the start of a name regardless of case, so "no" finds "North". Yes goes on to the next
// match and No stops at the one shown; after Yes to the last match the not-found message appears
// as well.
void frmLink::cmdFind_Click()
{
    const QString sought = dialogs::inputBox(text(kTextFindPrompt), text(kTextFindTitle));
    // Cancel and an empty entry look the same here. Without the return an empty text would match
    // each name.
    if (sought.isEmpty())
        return;
    for (int row = 1; row < grdModem->Rows(); ++row) {
        const QString name = grdModem->TextMatrix(row, kNameColumn);
        if (!name.startsWith(sought, Qt::CaseInsensitive))
            continue;
        const QString question = name + QStringLiteral(" : ") + grdModem->TextMatrix(row, kNumberColumn)
                                 + QStringLiteral("\r\n") + text(kTextFindNext);
        if (dialogs::msgBox(question, dialogs::YesNo | dialogs::Question) == dialogs::Yes)
            continue;
        grdModem->Select(row, kNameColumn);
        grdModem->ShowCell(row, kNameColumn);
        // Delete reads these labels and not the grid, so they must follow the cursor that was just
        // moved.
        lblTemp[0]->setText(name);
        lblTemp[1]->setText(grdModem->TextMatrix(row, kNumberColumn));
        return;
    }
    dialogs::msgBox(text(kTextNotFound), dialogs::Information, text(kTextNotFoundTitle));
}

void frmLink::tellDatabaseFailure()
{
    dialogs::msgBox(text(kTextSiteListFailed), dialogs::Critical);
}

// Returns once the dialog is closed. The result of exec is not needed, because cmdOk_Click has
// stored the settings by then.
void ShowLinkSetup()
{
    frmLink dialog(Windows().mainWindow());
    dialog.exec();
}
