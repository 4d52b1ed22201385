/*
 * Lets the user read a cell range of a worksheet into a grid, give the fields of the chosen MMC a
 * column of that grid, and have the rows written. importRange fills grdFile and enables Create;
 * createRows checks the field map, stores it in maFieldColumn and hands the window itself to the
 * row writer, which reads it through the ImportRows methods. The writer's questions are answered
 * in a nested wait inside AskOverwrite, during which mbRunning and mbAnswered keep a second run or
 * a close from interfering. A failed read empties the grid and disables Create.
 */
#include "import/frmImport.h"

#include "core/dialogs.h"
#include "core/vb.h"
#include "core/wait.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "import/field_lists.h"
#include "shellstate/caption_tag.h"
#include "shellstate/registry.h"
#include "shellstate/text_lookup.h"
#include "workbook/workbook.h"

#include <QApplication>
#include <QFontMetrics>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum TextId : int {
    kTextWindow = 280,
    kTextFileFrame = 281,
    kTextFile = 282,
    kTextSheet = 283,
    kTextStartCell = 284,
    kTextEndCell = 285,
    kTextImport = 286,
    kTextCreate = 287,
    kTextClose = 288,
    kTextFieldFrame = 289,
    kTextFieldHeader = 290,
    kTextColumnHeader = 291,
    kTextOverwriteQuestion = 292,
    kTextAllRows = 293,
    kTextYes = 294,
    kTextNo = 295,
    kTextStoredFor = 296,
    kTextAllFiles = 2151,
    kTextCompletedTitle = 2160,
    kTextWarningTitle = 2024,
    kTextNoStartCell = 2170,
    kTextNoEndCell = 2171,
    kTextBadStartCell = 2172,
    kTextBadEndCell = 2173,
    kTextFieldNeeded = 2174,
    kTextFieldNeededEnd = 2175,
    kTextColumnOutOfRange = 2176,
    kTextColumnOutOfRangeEnd = 2177,
    kTextColumnsFrom = 2178,
    kTextColumnsFromEnd = 2179,
    kTextWorkbookRefused = 2180,
    kTextImported = 2181,
    kTextTenant = 8000,
    kTextSameColumnTwice = 9185,
    kTextFieldMapTitle = 9186,
    kTextWorkbooks = 9187,
    kTextRunFailed = 9670,
    kTextNotImportMmc = 9671,
    kTextRowsOfFullLists = 9770,
    kTextWorkbookNoAnswer = 9924,
    kTextRowsWritten = 9980,
    kTextPartlyImported = 9988,
    kTextTextsCut = 9987,
};

// The count lines of the completion message, a skip reason's text by its SkipReason.
constexpr int kSkipReasonTexts[kSkipReasons] = {9981, 9982, 9983, 9984, 9985, 9986, kTextRowsOfFullLists};

const QString kRegSection = QStringLiteral("FORMDEF");
const QString kRegPathValue = QStringLiteral("IMPORT_FILE_PATH");

// The sizes from here to the widest file column are in twips. Window and frame sizes go through
// pixels(), 10680 x 8220 twips giving 712 x 548 pixels, while the grids are given their widths and
// heights in twips.
constexpr int kTwipsPerPixel = 15;
constexpr int kWindowWidth = 10680;
constexpr int kWindowHeight = 8220;
constexpr int kFileRowHeight = 350;
constexpr int kFieldRowHeight = 300;
constexpr int kFieldNameWidth = 1700;
constexpr int kFieldColumnWidth = 1100;
constexpr int kFieldFrameWidth = 4500;
constexpr int kWidestFileColumn = 3600;
constexpr int kFileGridRows = 20;
constexpr int kFileGridCols = 6;
// The header row counts too, so a range may have at most 32766 rows.
constexpr int kMaxGridCount = 32767;
constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kMaxFieldDigits = 2;

QString text(int id)
{
    return LoadTitleString(std::int16_t(id));
}

int pixels(int twips)
{
    return twips / kTwipsPerPixel;
}

// The hourglass while a command works; the message boxes after it show the normal pointer.
class BusyPointer {
public:
    // Qt keeps override cursors on a stack, so each one set must be restored exactly once. The
    // destructor does this when an exception leaves the block as well, and copying is ruled out
    // because a copy would restore a second time.
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// A workbook that did not answer in time is told as such; any other refusal as unreadable.
int refusalTextOf(const std::exception& failure)
{
    // The cast gives null for an exception of another type, which then gets the general refusal
    // text.
    const auto* error = dynamic_cast<const workbook::Error*>(&failure);
    return error && error->number() == workbook::kErrNoAnswer ? kTextWorkbookNoAnswer : kTextWorkbookRefused;
}

void tellWorkbookRefused(const std::exception& failure)
{
    dialogs::msgBox(text(refusalTextOf(failure)), dialogs::OKOnly | dialogs::Critical, text(kTextWarningTitle));
}

QString countLine(int textId, int count)
{
    // The line brings its own leading break, so callers append it to a message without a
    // separator.
    return QStringLiteral("\r\n") + text(textId) + QStringLiteral(" ") + QString::number(count);
}

// What was written, each reason a row was left out for, and the texts cut: a partial import
// never reads as a whole one.
QString completionOf(const ImportTally& tally)
{
    // Skipped rows alone decide the opening text: a run that left out no row but cut 3 texts still
    // opens as imported and then adds the line for the cut texts. The count of written rows is
    // shown even when it is 0, the other counts only above 0.
    QString completed = text(tally.skippedRows() > 0 ? kTextPartlyImported : kTextImported);
    completed += countLine(kTextRowsWritten, tally.written);
    for (std::size_t reason = 0; reason < kSkipReasons; ++reason) {
        if (tally.skipped[reason] > 0)
            completed += countLine(kSkipReasonTexts[reason], tally.skipped[reason]);
    }
    if (tally.textsCut > 0)
        completed += countLine(kTextTextsCut, tally.textsCut);
    return completed;
}

QLabel* taggedLabel(QWidget* parent, int textId)
{
    auto* label = Tagged(new QLabel(parent), textId);
    label->setWordWrap(true);
    return label;
}

} // namespace

frmImport::frmImport(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmImport"));
    setModal(true);
    // The widgets must exist before load, which fills them and reads their state.
    buildWindow();
    load();
}

void frmImport::buildWindow()
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(buildFileFrame(), 0, 0, 1, 2);
    grdFile = new grid::GridModel(this);
    grdFileView = new grid::GridView(grdFile, this);
    grdFileView->setObjectName(QStringLiteral("grdFile"));
    layout->addWidget(grdFileView, 1, 0);
    layout->addWidget(buildFieldFrame(), 1, 1);
    // Extra space goes to the file grid when the window grows; the field frame on its right has a
    // fixed width.
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);
    resize(pixels(kWindowWidth), pixels(kWindowHeight));
}

QWidget* frmImport::buildFileFrame()
{
    auto* frame = Tagged(new QGroupBox(this), kTextFileFrame);
    auto* grid = new QGridLayout(frame);
    lblFile = new QLabel(frame);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblFile->setMinimumWidth(pixels(5000));
    cmdFile = new QPushButton(QStringLiteral("...."), frame);
    cmdFile->setObjectName(QStringLiteral("cmdFile"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
    // would then press one of them.
    cmdFile->setAutoDefault(false);
    connect(cmdFile, &QPushButton::clicked, this, [this] { cmdFile_Click(); });
    cboSheet = new QComboBox(frame);
    cboSheet->setObjectName(QStringLiteral("cboSheet"));
    cboSheet->setEditable(true);
    // A sheet name may be typed but is not added to the list, because applyEnabling takes the
    // list's count as a sign that sheets were read from the workbook.
    cboSheet->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(taggedLabel(frame, kTextFile), 0, 0);
    grid->addWidget(lblFile, 0, 1, 1, 3);
    grid->addWidget(cmdFile, 0, 4);
    grid->addWidget(taggedLabel(frame, kTextSheet), 1, 0);
    grid->addWidget(cboSheet, 1, 1, 1, 3);
    const int cellLabels[2] = {kTextStartCell, kTextEndCell};
    // Index 0 is the start cell, in layout columns 0 and 1, and index 1 the end cell, in columns 2
    // and 3. importRange and refuseCell use the same index.
    for (int i = 0; i < 2; ++i) {
        txtCell[i] = new QLineEdit(frame);
        txtCell[i]->setObjectName(QStringLiteral("txtCell%1").arg(i));
        QLabel* label = taggedLabel(frame, cellLabels[i]);
        label->setBuddy(txtCell[i]);
        grid->addWidget(label, 2, 2 * i);
        grid->addWidget(txtCell[i], 2, 2 * i + 1);
    }
    auto* buttons = new QVBoxLayout;
    const int buttonTexts[3] = {kTextImport, kTextCreate, kTextClose};
    for (int i = 0; i < 3; ++i) {
        cmdButton[i] = Tagged(new QPushButton(frame), buttonTexts[i]);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton%1").arg(i));
        cmdButton[i]->setAutoDefault(false);
        // The captured index is what cmdButton_Click switches on, so the order of buttonTexts must
        // match its cases.
        connect(cmdButton[i], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
        buttons->addWidget(cmdButton[i]);
    }
    // Import is enabled by applyEnabling once there is a path with a sheet list, Create by
    // importRange once a range has been read.
    cmdButton[0]->setEnabled(false);
    cmdButton[1]->setEnabled(false);
    grid->addLayout(buttons, 0, 5, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return frame;
}

QWidget* frmImport::buildFieldFrame()
{
    auto* frame = Tagged(new QGroupBox(this), kTextFieldFrame);
    frame->setFixedWidth(pixels(kFieldFrameWidth));
    auto* column = new QVBoxLayout(frame);
    auto* mmcRow = new QHBoxLayout;
    cboMmc = new QComboBox(frame);
    cboMmc->setObjectName(QStringLiteral("cboMmc"));
    cboMmc->setEditable(true);
    cboMmc->setInsertPolicy(QComboBox::NoInsert);
    for (const std::int16_t mmc : ImportMmcs())
        cboMmc->addItem(QString::number(mmc));
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, which is why
    // load calls cboMmc_Click itself.
    connect(cboMmc, &QComboBox::activated, this, [this] { cboMmc_Click(); });
    auto* mmcLabel = new QLabel(QStringLiteral("MMC"), frame);
    mmcLabel->setBuddy(cboMmc);
    mmcRow->addWidget(mmcLabel);
    mmcRow->addWidget(cboMmc, 1);
    column->addLayout(mmcRow);

    fraTenant = Tagged(new QGroupBox(frame), kTextTenant);
    fraTenant->setObjectName(QStringLiteral("fraTenant"));
    auto* tenants = new QHBoxLayout(fraTenant);
    for (int i = 0; i < 2; ++i) {
        // The captions read 1 and 2, while the index kept in mnTenantIndex is 0 or 1.
        optTenant[i] = new QRadioButton(QString::number(i + 1), fraTenant);
        optTenant[i]->setObjectName(QStringLiteral("optTenant%1").arg(i));
        connect(optTenant[i], &QRadioButton::clicked, this, [this, i] { optTenant_Click(i); });
        tenants->addWidget(optTenant[i]);
    }
    // setChecked emits no clicked signal, so optTenant_Click does not run here; load sets
    // mnTenantIndex to 0 to agree with this button.
    optTenant[0]->setChecked(true);
    column->addWidget(fraTenant);

    grdDatabase = new grid::GridModel(this);
    grdDatabaseView = new grid::GridView(grdDatabase, frame);
    grdDatabaseView->setObjectName(QStringLiteral("grdDatabase"));
    // The view can do without scroll bars because LoadImportFieldList sets its height for all its
    // rows, and the width below holds both columns, 1700 + 1100 = 2800 twips, plus 4 pixels.
    grdDatabaseView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdDatabaseView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdDatabaseView->setFixedWidth(grdDatabaseView->twipsToPixelsX(kFieldNameWidth + kFieldColumnWidth) + 4);
    connect(grdDatabase, &grid::GridModel::EnterCell, this, [this] { grdDatabase_EnterCell(); });
    // The cancel flag, like the key code below, is passed by reference, so what the handler sets
    // goes back to the grid that raised the signal.
    connect(grdDatabase, &grid::GridModel::BeforeEdit, this,
            [this](int row, int col, bool& cancel) { grdDatabase_BeforeEdit(row, col, cancel); });
    connect(grdDatabase, &grid::GridModel::KeyPressEdit, this,
            [this](int, int, int& keyAscii) { grdDatabase_KeyPressEdit(keyAscii); });
    column->addWidget(grdDatabaseView);
    fraMsg = buildQuestionPanel();
    column->addWidget(fraMsg);
    column->addStretch(1);
    return frame;
}

// Builds the panel hidden; AskOverwrite shows it and either answer button hides it again. The
// subject of the question stands in bold in lblMsg, between two fixed captions.
QFrame* frmImport::buildQuestionPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("fraMsg"));
    panel->setAutoFillBackground(true);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, QColor(192, 192, 255));
    panel->setPalette(colours);
    auto* column = new QVBoxLayout(panel);
    column->addWidget(taggedLabel(panel, kTextStoredFor));
    lblMsg = new QLabel(panel);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    QFont bold = lblMsg->font();
    bold.setBold(true);
    lblMsg->setFont(bold);
    column->addWidget(lblMsg);
    column->addWidget(taggedLabel(panel, kTextOverwriteQuestion));
    auto* answers = new QHBoxLayout;
    chkAll = Tagged(new QCheckBox(panel), kTextAllRows);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    cmdYes = Tagged(new QPushButton(panel), kTextYes);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdYes->setAutoDefault(false);
    cmdNo = Tagged(new QPushButton(panel), kTextNo);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    cmdNo->setAutoDefault(false);
    connect(cmdYes, &QPushButton::clicked, this, [this] { cmdYes_Click(); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { cmdNo_Click(); });
    answers->addWidget(chkAll);
    answers->addStretch(1);
    answers->addWidget(cmdYes);
    answers->addWidget(cmdNo);
    column->addLayout(answers);
    panel->hide();
    return panel;
}

void frmImport::load()
{
    setWindowTitle(text(kTextWindow));
    TranslateCaptions(this);
    layOutFieldHeader();
    clearFileGrid();
    grdFile->setFixedRows(1);
    grdFile->setFixedCols(0);
    grdFile->setRowHeightMin(kFileRowHeight);
    grdFile->setEditable(grid::flexEDNone);
    cboMmc->setCurrentIndex(0);
    cboMmc_Click();
    // importRange stores this path after a successful read. A file that no longer exists is
    // dropped without a message, while one that exists but cannot be read is reported by
    // fillSheetList.
    msWorkbookPath = RegGetString(HKEY_LOCAL_MACHINE, gsRegKey + kRegSection, kRegPathValue);
    if (!msWorkbookPath.isEmpty()) {
        if (QFile::exists(msWorkbookPath))
            fillSheetList();
        else
            msWorkbookPath.clear();
    }
    // Must come after fillSheetList, which may clear the path, and before applyEnabling, which
    // judges by the label's text.
    lblFile->setText(msWorkbookPath);
    applyEnabling();
    mnTenantIndex = 0;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmImport::layOutFieldHeader()
{
    grid::GridModel& g = *grdDatabase;
    g.setCols(2);
    // Only the header row for now; LoadImportFieldList adds the field rows of the chosen MMC.
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setRowHeightMin(kFieldRowHeight);
    g.setColWidth(0, kFieldNameWidth);
    g.setColWidth(1, kFieldColumnWidth);
    g.setColAlignment(1, grid::flexAlignCenterCenter);
    g.setEditable(grid::flexEDKbdMouse);
    g.setTextMatrix(0, 0, text(kTextFieldHeader));
    g.setTextMatrix(0, 1, text(kTextColumnHeader));
    g.Select(0, 0);
    g.setCellAlignment(grid::flexAlignCenterCenter);
}

// The file grid as the window opens with it: empty, and nothing to create from.
void frmImport::clearFileGrid()
{
    grdFile->Clear();
    grdFile->setCols(kFileGridCols);
    grdFile->setRows(kFileGridRows);
    for (int col = 0; col < kFileGridCols; ++col)
        grdFile->setColWidth(col, grid::kDefaultColWidth);
    cmdButton[1]->setEnabled(false);
}

// Any workbook refused is told, and no row of an earlier one stays in the grid to be created.
void frmImport::refuseWorkbook(const std::exception& failure)
{
    clearFileGrid();
    tellWorkbookRefused(failure);
}

// The worksheet names of the workbook in msWorkbookPath. A workbook that cannot be read is
// told and leaves neither a path nor a sheet list.
void frmImport::fillSheetList()
{
    cboSheet->clear();
    try {
        const auto book = workbook::Workbook::open(msWorkbookPath);
        // Names are gathered first and put in the combo box after the workbook is closed, so a
        // failure halfway leaves no partial list. Sheet positions count from 1.
        QStringList names;
        for (int position = 1; position <= book->sheetCount(); ++position)
            names << book->sheetName(position);
        book->close();
        cboSheet->addItems(names);
    } catch (const std::exception& failure) {
        // Both callers copy msWorkbookPath to lblFile afterwards, so clearing it here also empties
        // the label and keeps Import disabled.
        msWorkbookPath.clear();
        cboSheet->clear();
        refuseWorkbook(failure);
    }
}

// Import needs a path and a sheet list; a choice that leaves either empty disables Create too.
void frmImport::applyEnabling()
{
    const bool sheets = cboSheet->count() > 0;
    if (sheets) {
        cboSheet->setCurrentIndex(0);
        cboSheet->setEnabled(true);
    } else {
        cboSheet->setEnabled(false);
    }
    const bool importable = sheets && !lblFile->text().isEmpty();
    cmdButton[0]->setEnabled(importable);
    // Create is only taken away here. Enabling it is left to importRange, since a sheet list alone
    // gives no rows to write.
    if (!importable)
        cmdButton[1]->setEnabled(false);
}

void frmImport::cmdFile_Click()
{
    const QString filter = QStringLiteral("%1 (*.*);;%2 (*.xls)").arg(text(kTextAllFiles), text(kTextWorkbooks));
    const QString chosen = dialogs::openFileName(QString(), QString(), filter);
    // An empty name keeps the present workbook and its sheet list.
    if (!chosen.isEmpty()) {
        msWorkbookPath = chosen;
        fillSheetList();
        lblFile->setText(msWorkbookPath);
    }
    applyEnabling();
}

void frmImport::cmdButton_Click(int index)
{
    // While an overwrite question waits, events are handled with createRows still on the stack.
    // Without this test a click could start a second run or close the window in the middle of the
    // first.
    if (mbRunning)
        return;
    switch (index) {
    case 0:
        importRange();
        break;
    case 1:
        createRows();
        break;
    case 2:
        close();
        break;
    default:
        break;
    }
}

void frmImport::refuseCell(int index, int textId)
{
    // A missing cell is a reminder and leaves the field alone; a malformed one is an error and its
    // text is removed. Either way the focus goes to the field concerned.
    const bool blank = textId == kTextNoStartCell || textId == kTextNoEndCell;
    dialogs::msgBox(text(textId), dialogs::OKOnly | (blank ? dialogs::Information : dialogs::Critical),
                    text(kTextWarningTitle));
    if (!blank)
        txtCell[index]->clear();
    txtCell[index]->setFocus();
}

void frmImport::importRange()
{
    const int blankTexts[2] = {kTextNoStartCell, kTextNoEndCell};
    const int badTexts[2] = {kTextBadStartCell, kTextBadEndCell};
    // Both fields are tested for blanks before either is tested for its first letter: with 7 as
    // the start and nothing as the end, the message is about the missing end.
    for (int i = 0; i < 2; ++i) {
        if (vb::Trim(txtCell[i]->text()).isEmpty())
            return refuseCell(i, blankTexts[i]);
    }
    for (int i = 0; i < 2; ++i) {
        const QString cell = txtCell[i]->text();
        // Only the first character is tested, in either case: b7 passes and 7b is refused. The
        // rest of the reference is left to the worksheet, and an exception from there ends in the
        // catch below.
        const QChar first = cell.isEmpty() ? QChar() : cell[0].toUpper();
        if (first < QChar('A') || first > QChar('Z'))
            return refuseCell(i, badTexts[i]);
    }
    try {
        // Declared inside the try block so that the hourglass is gone before the catch shows its
        // message.
        BusyPointer busy;
        const auto book = workbook::Workbook::open(msWorkbookPath);
        const workbook::Worksheet sheet = book->sheet(vb::Trim(cboSheet->currentText()));
        const workbook::Range chosen = sheet.range(txtCell[0]->text().toUpper(), txtCell[1]->text().toUpper());
        const workbook::Range range = sheet.range(chosen.address());
        const int rows = range.rowCount();
        const int columns = range.columnCount();
        // Row 0 of the grid is taken by the header, so 32767 rows would need 32768 and are refused
        // before a cell is read. The error takes the same way out as one raised by the workbook.
        if (rows + 1 > kMaxGridCount || columns > kMaxGridCount)
            throw workbook::Error(workbook::kErrRangeRefused, QStringLiteral("the range is larger than the grid"));
        grid::GridModel& g = *grdFile;
        g.setRows(rows + 1);
        g.setCols(columns);
        // The header shows the numbers the user enters in the field map. They count from 1 and
        // grid columns from 0, so number 3 stands over grid column 2.
        for (int c = 1; c <= columns; ++c)
            g.setTextMatrix(0, c - 1, QString::number(c));
        g.Select(0, 0, 0, columns - 1);
        // With the repeat style the alignment applies to the whole selected header row; the single
        // style is put back so that later settings do not spread over a selection.
        g.setFillStyle(grid::flexFillRepeat);
        g.setCellAlignment(grid::flexAlignCenterCenter);
        g.setFillStyle(grid::flexFillSingle);
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= columns; ++c)
                g.setTextMatrix(r, c - 1, range.text(r, c));
        }
        fitFileColumns();
        // Reached when all cells have been read. Should closing the workbook still fail, the catch
        // empties the grid and disables Create again.
        cmdButton[1]->setEnabled(true);
        book->close();
    } catch (const std::exception& failure) {
        refuseWorkbook(failure);
        return;
    }
    // Stored only after a successful read, so the next window does not open with a workbook whose
    // import just failed.
    RegSetString(HKEY_LOCAL_MACHINE, gsRegKey + kRegSection, kRegPathValue, msWorkbookPath);
}

// Each column as wide as its widest text, within bounds, so that names read whole.
void frmImport::fitFileColumns()
{
    grid::GridModel& g = *grdFile;
    const QFontMetrics metrics = grdFileView->fontMetrics();
    const int twipsPerInch = 1440;
    // The lower bound of 1 keeps the division below from dividing by zero.
    const int pixelsPerInch = std::max(1, grdFileView->twipsToPixelsX(twipsPerInch));
    for (int col = 0; col < g.Cols(); ++col) {
        int widest = 0;
        for (int row = 0; row < g.Rows(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(g.TextMatrix(row, col)));
        // At 96 pixels per inch, a text 100 pixels wide with an average character of 7 gives (100
        // + 14) * 1440 / 96 = 1710 twips. A text of 300 pixels would need 4710 and is held to
        // 3600.
        const int twips = (widest + metrics.averageCharWidth() * 2) * twipsPerInch / pixelsPerInch;
        g.setColWidth(col, std::clamp(twips, grid::kDefaultColWidth, kWidestFileColumn));
    }
}

void frmImport::createRows()
{
    double mmc = 0;
    try {
        mmc = vb::Val(cboMmc->currentText());
    } catch (const std::exception&) {
        // 0 is not in the table of import MMCs, so an entry without a usable value gets the
        // message below.
        mmc = 0;
    }
    if (!IsImportMmc(mmc)) {
        dialogs::msgBox(text(kTextNotImportMmc), dialogs::OKOnly | dialogs::Critical, text(kTextWarningTitle));
        return;
    }
    // Tells the user what is wrong itself and, when it succeeds, leaves the map in maFieldColumn
    // for fieldCell to use.
    if (!CheckFieldMap())
        return;
    mbRunning = true;
    // Holds the text id of the failure message, 0 meaning none. The message waits until the block
    // below has ended, when the hourglass is gone.
    int failure = 0;
    ImportTally tally;
    {
        BusyPointer busy;
        try {
            tally = WriteImportedRows(std::int16_t(mmc));
        } catch (const workbook::Error& error) {
            // A refused range and a workbook that did not answer have texts of their own; any
            // other workbook error counts as a failed run.
            failure = error.number() == workbook::kErrRangeRefused || error.number() == workbook::kErrNoAnswer
                          ? refusalTextOf(error)
                          : kTextRunFailed;
        } catch (const std::exception&) {
            failure = kTextRunFailed;
        }
    }
    // Cleared after success and caught failures alike; left set, it would make all three buttons
    // do nothing.
    mbRunning = false;
    if (failure != 0) {
        dialogs::msgBox(text(failure), dialogs::OKOnly | dialogs::Critical, text(kTextWarningTitle));
        return;
    }
    dialogs::msgBox(completionOf(tally), tally.skippedRows() > 0 ? dialogs::OKOnly | dialogs::Exclamation
                                                                 : dialogs::OKOnly | dialogs::Information,
                    text(kTextCompletedTitle));
}

void frmImport::cboMmc_Click()
{
    const double mmc = vb::Val(cboMmc->currentText());
    // The frame is only disabled for these two MMCs; mnTenantIndex keeps the last choice, and
    // tenantIndex still returns it.
    fraTenant->setEnabled(mmc != 705 && mmc != 728);
    LoadImportFieldList(std::int16_t(mmc));
}

void frmImport::optTenant_Click(int index)
{
    if (optTenant[index]->isChecked())
        mnTenantIndex = std::uint8_t(index);
}

void frmImport::LoadImportFieldList(std::int16_t mmc)
{
    const QStringList names = ImportFieldNames(mmc);
    grid::GridModel& g = *grdDatabase;
    // One row more than there are names, for the header: 705 has four names and gets five rows, so
    // the view becomes 5 * 300 + 100 = 1600 twips high. An MMC without a field list leaves just
    // the header.
    g.setRows(int(names.size()) + 1);
    for (int k = 1; k <= names.size(); ++k) {
        g.setTextMatrix(k, 0, names[k - 1]);
        g.setTextMatrix(k, 1, QString());
    }
    grdDatabaseView->setFixedHeight(grdDatabaseView->twipsToPixelsY(g.Rows() * kFieldRowHeight + 100));
    // The map is emptied along with the entries, since a column given to a row for the previous
    // MMC says nothing about the field now in that row.
    maFieldColumn.assign(names.size(), std::nullopt);
}

bool frmImport::checkRange(int row, int columns)
{
    grid::GridModel& g = *grdDatabase;
    const double column = vb::Val(vb::Trim(g.TextMatrix(row, 1)));
    // The limit is the column count of the file grid: with 6 columns, 1 to 6 pass, while 0 and 7
    // are reported and the entry is emptied.
    if (column >= 1 && column <= columns)
        return true;
    dialogs::msgBox(text(kTextColumnOutOfRange) + g.TextMatrix(row, 0) + text(kTextColumnOutOfRangeEnd) +
                        QStringLiteral("\r\n") + text(kTextColumnsFrom) + QString::number(columns) +
                        text(kTextColumnsFromEnd),
                    dialogs::OKOnly | dialogs::Critical, text(kTextWarningTitle));
    g.setTextMatrix(row, 1, QString());
    return false;
}

// Checks in three passes that required rows are filled, that the numbers lie within the grid and
// that no column is used twice. It stops at the first problem, and maFieldColumn is replaced only
// after all three, so a failed check leaves the earlier map as it was.
bool frmImport::CheckFieldMap()
{
    grid::GridModel& g = *grdDatabase;
    g.Select(0, 0);
    const int fields = g.Rows() - 1;
    if (const ImportFieldList* list = ImportFieldsOf(int(vb::Val(cboMmc->currentText())))) {
        for (const int row : list->requiredRows) {
            // A required row beyond the grid's last one is passed over, so no row is read that the
            // grid does not have.
            if (row > fields || !vb::Trim(g.TextMatrix(row, 1)).isEmpty())
                continue;
            dialogs::msgBox(text(kTextFieldNeeded) + g.TextMatrix(row, 0) + text(kTextFieldNeededEnd),
                            dialogs::OKOnly | dialogs::Information, text(kTextWarningTitle));
            g.Select(row, 1);
            return false;
        }
    }
    const int columns = grdFile->Cols();
    // Optional fields left blank stay without a value here, and fieldCell later returns an empty
    // text for them.
    std::vector<std::optional<int>> map(fields);
    for (int k = 1; k <= fields; ++k) {
        if (vb::Trim(g.TextMatrix(k, 1)).isEmpty())
            continue;
        if (!checkRange(k, columns))
            return false;
        map[k - 1] = int(vb::Val(vb::Trim(g.TextMatrix(k, 1))));
    }
    for (int k = 0; k < fields; ++k) {
        for (int other = k + 1; other < fields; ++other) {
            // Two empty optionals compare equal, so the first test is needed to let several fields
            // stay blank. Two fields that both name column 3 are refused.
            if (map[k] && map[k] == map[other]) {
                dialogs::msgBox(QStringLiteral("[") + g.TextMatrix(0, 1) + QStringLiteral("]  ") +
                                    text(kTextSameColumnTwice),
                                dialogs::OKOnly | dialogs::Critical, text(kTextFieldMapTitle));
                return false;
            }
        }
    }
    maFieldColumn = std::move(map);
    return true;
}

void frmImport::grdDatabase_EnterCell()
{
    // The entry's editor opens as soon as the user reaches a column entry.
    QTimer::singleShot(0, this, [this] {
        // This runs once the current event has been handled, when the cell or the focus may have
        // changed again, so position, edit state and focus are all tested at that moment. Having
        // this window as context drops the call if the window is gone by then.
        grid::GridModel& g = *grdDatabase;
        if (g.Row() >= 1 && g.Col() == 1 && !g.isEditing() && grdDatabaseView->hasFocus())
            g.EditCell();
    });
}

void frmImport::grdDatabase_BeforeEdit(int row, int col, bool& cancel)
{
    // Only the column entries can be edited, not the header row or the field names.
    if (row < 1 || col != 1)
        cancel = true;
}

void frmImport::grdDatabase_KeyPressEdit(int& keyAscii)
{
    // These keys must pass even when two digits are already there, or a full entry could not be
    // corrected, finished or abandoned.
    if (keyAscii == kKeyBackspace || keyAscii == kKeyEnter || keyAscii == kKeyEscape)
        return;
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    // A code of 0 discards the key. Two digits are the limit, so 99 is the highest column that can
    // be typed.
    if (!digit || grdDatabase->EditText().size() >= kMaxFieldDigits)
        keyAscii = 0;
}

ImportTally frmImport::WriteImportedRows(std::int16_t mmc)
{
    // Each run starts afresh: an answer for all rows from an earlier run must not carry over, and
    // the check box may have been disabled by AskOverwrite.
    chkAll->setEnabled(true);
    mnOverwriteAnswer = kAnswerNo;
    // The leading :: reaches the row writer's function; the plain name would find this member. The
    // window passes itself as the ImportRows that the writer works on.
    return ::WriteImportedRows(mmc, *this);
}

int frmImport::importedRowCount() const
{
    // Includes the header in row 0: a range of 10 rows gives 11, with the data in rows 1 to 10.
    return grdFile->Rows();
}

QString frmImport::fieldCell(int row, int field) const
{
    if (field < 1 || field > int(maFieldColumn.size()) || !maFieldColumn[field - 1])
        return QString();
    // Turns a column number into a grid column: if field 2 is fed by column 5, maFieldColumn[1]
    // holds 5 and grid column 4 is read. Unmapped fields and positions outside the grid give an
    // empty text.
    const int column = *maFieldColumn[field - 1] - 1;
    if (row < 0 || row >= grdFile->Rows() || column < 0 || column >= grdFile->Cols())
        return QString();
    return grdFile->TextMatrix(row, column);
}

QString frmImport::fieldName(int field) const
{
    // Row 0 is the header, so field numbers start at 1.
    if (field < 1 || field >= grdDatabase->Rows())
        return QString();
    return grdDatabase->TextMatrix(field, 0);
}

std::uint8_t frmImport::AskOverwrite(const QString& subject, bool allRowsOffered)
{
    // From here until an answer button is clicked, reject and closeEvent keep the window open.
    mbAnswered = false;
    chkAll->setChecked(false);
    // Nothing in this method enables the box again, so once a question comes without the offer it
    // stays disabled until the next run starts.
    if (!allRowsOffered)
        chkAll->setEnabled(false);
    lblMsg->setText(subject);
    fraMsg->show();
    fraMsg->raise();
    setQuestionWaiting(true);
    // Put on top of the hourglass that createRows has set; restoring it after the answer brings
    // the hourglass back for the rest of the run.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // A wait that ends without an answer is simply begun again, so the writer does not go on with
    // the answer to an earlier question.
    while (!mbAnswered)
        waitUntil([this] { return mbAnswered; }, 60000);
    QApplication::restoreOverrideCursor();
    setQuestionWaiting(false);
    return mnOverwriteAnswer;
}

// While a question waits, nothing that could start, change or end the run is usable.
void frmImport::setQuestionWaiting(bool waiting)
{
    const std::vector<QWidget*> controls = {cmdButton[0], cmdButton[1], cmdButton[2], cboMmc,
                                            fraTenant,    grdDatabaseView, cmdFile};
    if (waiting) {
        // States are saved in the order of the controls list and restored by position. A tenant
        // frame that was disabled for 705 therefore stays disabled after the answer instead of
        // being switched on with the others.
        mabEnabledBeforeQuestion.clear();
        for (QWidget* control : controls) {
            mabEnabledBeforeQuestion.push_back(control->isEnabled());
            control->setEnabled(false);
        }
        cmdYes->setFocus();
        return;
    }
    for (std::size_t i = 0; i < controls.size() && i < mabEnabledBeforeQuestion.size(); ++i)
        controls[i]->setEnabled(mabEnabledBeforeQuestion[i]);
}

void frmImport::cmdYes_Click()
{
    // The check box extends the answer to all rows; cmdNo_Click reads it in the same way.
    mnOverwriteAnswer = chkAll->isChecked() ? kAnswerYesToAll : kAnswerYes;
    fraMsg->hide();
    // Ends the loop in AskOverwrite, which then returns the answer stored above.
    mbAnswered = true;
}

void frmImport::cmdNo_Click()
{
    mnOverwriteAnswer = chkAll->isChecked() ? kAnswerNoToAll : kAnswerNo;
    fraMsg->hide();
    mbAnswered = true;
}

void frmImport::reject()
{
    // mbAnswered starts as true and is false only while AskOverwrite waits. Closing at that point
    // would hide the panel with the writer still waiting for an answer that nobody could give.
    if (!mbAnswered)
        return;
    QDialog::reject();
}

void frmImport::closeEvent(QCloseEvent* event)
{
    // Escape goes straight to reject, but the close box and close() arrive here first, so the same
    // test is needed; ignoring the event tells Qt to keep the window open.
    if (!mbAnswered) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ShowImportWindow(QWidget* parent)
{
    frmImport window(parent);
    // exec returns when the window is closed, and its grids and field map are destroyed with it.
    // The next window starts from the stored workbook path alone.
    window.exec();
}
