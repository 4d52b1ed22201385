/*
 * Lets the user tick MMCs and writes their sheets into one text file. The ticks are kept in
 * matPrintItems, while the grid shows the entries of one hundred and leads back to the list
 * through a hidden position column. The constructor builds the widgets first and then loads
 * captions, list and grid. Print checks path, ticks and target before it locks the window;
 * printToFile then opens the run, prints the ticked entries in list order and closes the run
 * whether or not it failed. The outcome is told in a message, after which the window closes.
 */
#include "print/frmPrintFile.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "print/file_print.h"
#include "sheetdef/conversions.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"
#include "shellstate/caption_tag.h"
#include "shellstate/text_lookup.h"
#include "shellstate/write_target.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {

// Numbers of the texts fetched through LoadTitleString; those of "All Select", Print and Cancel
// also serve as caption tags of their controls.
enum TextId : std::int16_t {
    kTextCaption = 370,
    kTextAllSelect = 371,
    kTextPrint = 372,
    kTextCancel = 373,
    kTextReplaceFile = 2110,
    kTextDone = 2210,
    kTextDoneTitle = 2211,
    kTextAllFiles = 2212,
    kTextTextFiles = 2213,
    kTextMmcColumn = 8338,
    kTextNoPath = 9188,
    kTextPrinting = 9189,
    kTextPathTitle = 9190,
    kTextNotWritten = 9570,
    kTextUnprinted = 9820,
    kTextNoMmcTicked = 9964,
};

constexpr std::uint8_t kChecked = 255;
constexpr std::uint8_t kUnchecked = 0;

// Columns of grdMMC: the entry's position in matPrintItems, its text, its tick.
constexpr int kPositionCol = 0;
constexpr int kTextCol = 1;
constexpr int kTickCol = 2;
// In twips. Width 0 hides the position column, and the other two add up to 5300, which fits the
// grid width of 5625.
constexpr int kColWidths[] = {0, 4400, 900};
constexpr int kGridWidth = 5625;   // twips
constexpr int kGridHeight = 3975;

constexpr int kFirstHundred = 100;
constexpr int kLastHundred = 900;
constexpr int kLastAdminHundred = 700;
constexpr int kAdminMode = 1;

QString text(std::int16_t id)
{
    return LoadTitleString(id);
}

QString defaultPath()
{
    return programDir() + QStringLiteral("/Database_100D.txt");
}

// The hundred an entry is listed under: the number its first three characters form.
int hundredOf(const TMenuItem& item)
{
    // Text starting with "705" gives 705 and is listed under 700. A longer number is cut to three
    // digits, so "4251" gives 425 and appears under 400; text without a leading number gives 0 and
    // appears under no hundred.
    return int(vb::Val(vb::Left(item.Text, 3)));
}

// Tells why the file may not take the printout; false then.
bool writableTargetOrTold(const QString& path)
{
    // An empty optional lets the file through; a value is the number of the text telling why not,
    // shown above the path.
    const std::optional<std::int16_t> refusal = WriteTargetRefusal(path);
    if (!refusal)
        return true;
    dialogs::msgBox(text(*refusal) + QLatin1Char('\n') + path, dialogs::OKOnly | dialogs::Exclamation,
                    text(kTextDoneTitle));
    return false;
}

} // namespace

frmPrintFile::frmPrintFile(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPrintFile"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    setFont(font);
    // The widgets must exist before loadWindow fills them, and the size is fitted after that, so
    // that centring uses the final size.
    buildWindow();
    loadWindow();
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// ---- the window -------------------------------------------------------------------------------

void frmPrintFile::buildWindow()
{
    picMenu = new QWidget(this);
    lblPath = new QLabel(picMenu);
    lblPath->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);   // a long path does not widen the window
    cmdPath = new QPushButton(QStringLiteral("...."), picMenu);
    lblKinds = new QLabel(QStringLiteral("MMC"), picMenu);
    cboKinds = new QComboBox(picMenu);
    // The English captions are placeholders: the tag lets TranslateCaptions in loadWindow replace
    // them.
    chkAll = Tagged(new QCheckBox(QStringLiteral("All  Select"), picMenu), kTextAllSelect);
    cmdButton[0] = Tagged(new QPushButton(QStringLiteral("Print"), picMenu), kTextPrint);
    cmdButton[1] = Tagged(new QPushButton(QStringLiteral("Cancel"), picMenu), kTextCancel);
    // Buttons in a dialog are auto-default otherwise, and pressing Enter could start a run or
    // cancel the window.
    for (QPushButton* button : {cmdPath, cmdButton[0], cmdButton[1]})
        button->setAutoDefault(false);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(lblPath, 1);
    pathRow->addWidget(cmdPath);
    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(lblKinds);
    commandRow->addWidget(cboKinds);
    commandRow->addWidget(chkAll);
    commandRow->addStretch();
    commandRow->addWidget(cmdButton[0]);
    commandRow->addWidget(cmdButton[1]);
    auto* menu = new QVBoxLayout(picMenu);
    menu->setContentsMargins(0, 0, 0, 0);
    menu->addLayout(pathRow);
    menu->addLayout(commandRow);

    picGrid = new QWidget(this);
    // Model and view are children of picGrid and are deleted with it.
    grdMMC = new grid::GridModel(picGrid);
    grdMMC->setObjectName(QStringLiteral("grdMMC"));
    grdMMCView = new grid::GridView(grdMMC, picGrid);
    grdMMCView->setObjectName(QStringLiteral("grdMMCView"));
    grdMMCView->setFixedSize(grdMMCView->twipsToPixelsX(kGridWidth), grdMMCView->twipsToPixelsY(kGridHeight));
    grdMMCView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* gridBox = new QHBoxLayout(picGrid);
    gridBox->setContentsMargins(0, 0, 0, 0);
    gridBox->addWidget(grdMMCView, 0, Qt::AlignHCenter);

    lblMmc = new QLabel(this);
    QPalette blue = lblMmc->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblMmc->setPalette(blue);
    prgTotal = new QProgressBar(this);
    prgTotal->setTextVisible(false);
    // Hidden until a run starts, since it has no meaningful maximum before.
    prgTotal->setVisible(false);
    lblCount = new QLabel(this);
    QFont small = lblCount->font();
    small.setPointSizeF(8.25);
    lblCount->setFont(small);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(prgTotal, 1);
    progressRow->addWidget(lblCount);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picMenu);
    layout->addWidget(picGrid);
    layout->addWidget(lblMmc);
    layout->addLayout(progressRow);

    connect(cmdPath, &QPushButton::clicked, this, &frmPrintFile::cmdPath_Click);
    for (int index = 0; index < int(cmdButton.size()); ++index)
        connect(cmdButton[std::size_t(index)], &QPushButton::clicked, this, [this, index] { cmdButton_Click(index); });
    // Connected to clicked, which follows the user's action and not a change of the box made by
    // code.
    connect(chkAll, &QCheckBox::clicked, this, &frmPrintFile::chkAll_Click);
    connect(grdMMC, &grid::GridModel::Click, this, &frmPrintFile::grdMMC_Click);
    connect(grdMMC, &grid::GridModel::AfterEdit, this, &frmPrintFile::grdMMC_AfterEdit);
}

void frmPrintFile::layOutGrid()
{
    grdMMC->setRows(1);
    grdMMC->setCols(3);
    grdMMC->setFixedRows(1);
    // Position and text are fixed columns, which leaves the tick column as the one to work in.
    grdMMC->setFixedCols(2);
    for (int col = 0; col < grdMMC->Cols(); ++col)
        grdMMC->setColWidth(col, kColWidths[col]);
    grdMMC->setColAlignment(kTextCol, grid::flexAlignLeftCenter);
    grdMMC->setColAlignment(kTickCol, grid::flexAlignCenterCenter);
    grdMMC->setTextMatrix(0, kTextCol, text(kTextMmcColumn));
    grdMMC->setTextMatrix(0, kTickCol, text(kTextPrint));
    for (int col : {kTextCol, kTickCol}) {
        // The alignment applies to the selected cell, so the heading cell is selected first.
        grdMMC->Select(0, col);
        grdMMC->setCellAlignment(grid::flexAlignCenterCenter);
    }
}

void frmPrintFile::loadWindow()
{
    setWindowTitle(text(kTextCaption));
    TranslateCaptions(this);
    lblPath->setText(defaultPath());
    // In mode 1 the list ends at 700 and has seven entries; otherwise it runs to 900 and has nine.
    const int lastHundred = gnUserMode == kAdminMode ? kLastAdminHundred : kLastHundred;
    for (int hundred = kFirstHundred; hundred <= lastHundred; hundred += 100)
        cboKinds->addItem(QString::number(hundred));
    layOutGrid();
    BuildMenuItemList(kMenuPrint, matPrintItems);
    // The window starts with nothing ticked, whatever the list builder left in Checked.
    for (TMenuItem& item : matPrintItems)
        item.Checked = kUnchecked;
    cboKinds->setCurrentIndex(0);
    FillMmcGrid();
    // Connected last: adding the first item already changes the combo box's index, and the grid
    // would be filled before its columns and the list exist.
    connect(cboKinds, &QComboBox::currentIndexChanged, this, &frmPrintFile::FillMmcGrid);
}

void frmPrintFile::FillMmcGrid()
{
    grdMMC->setRedraw(false);
    grdMMC->setRows(1);   // no data cells left from the hundred shown before
    // Room for the case that the whole list belongs to this hundred; the surplus is cut off below.
    // With 250 entries the grid gets 251 rows, and if 40 match, row ends at 41, which is the
    // heading plus 40.
    grdMMC->setRows(int(matPrintItems.size()) + 1);
    const int hundred = int(vb::Val(cboKinds->currentText()));
    int row = 1;
    for (std::size_t position = 0; position < matPrintItems.size(); ++position) {
        const TMenuItem& item = matPrintItems[position];
        const int itemHundred = hundredOf(item);
        // The upper bound is excluded: for 200 the numbers 200 to 299 stay, while 199 and 300 are
        // skipped.
        if (itemHundred < hundred || itemHundred >= hundred + 100)
            continue;
        // Grid rows and list positions differ once entries are skipped, so the row carries its
        // position for grdMMC_AfterEdit.
        grdMMC->setTextMatrix(row, kPositionCol, QString::number(position));
        grdMMC->setTextMatrix(row, kTextCol, item.Text);
        grdMMC->setCellChecked(row, kTickCol, item.Checked != kUnchecked ? grid::flexChecked : grid::flexUnchecked);
        ++row;
    }
    grdMMC->setRows(row);
    grdMMC->setRedraw(true);
}

// ---- events -----------------------------------------------------------------------------------

void frmPrintFile::chkAll_Click(bool checked)
{
    // Applies to the whole list, also to hundreds not shown; the refill then brings the visible
    // ticks into line.
    for (TMenuItem& item : matPrintItems)
        item.Checked = checked ? kChecked : kUnchecked;
    FillMmcGrid();
}

// Only the ticks take edits: the click that ends here toggles the one it was on.
void frmPrintFile::grdMMC_Click()
{
    grdMMC->setEditable(grdMMC->Col() == kTickCol ? grid::flexEDKbdMouse : grid::flexEDNone);
}

// A tick reaches its entry at once, so that a change of the hundred, "All Select" or a button
// finds every tick made, also of rows scrolled out of sight.
void frmPrintFile::grdMMC_AfterEdit(int row, int col)
{
    if (col != kTickCol)
        return;
    // The row number would be wrong here, as the grid shows just part of the list; the hidden
    // column names the entry.
    const auto position = std::size_t(vb::Val(grdMMC->TextMatrix(row, kPositionCol)));
    if (position < matPrintItems.size())
        matPrintItems[position].Checked = grdMMC->cellChecked(row, col) == grid::flexChecked ? kChecked : kUnchecked;
}

void frmPrintFile::cmdPath_Click()
{
    const QString textFiles = text(kTextTextFiles) + QStringLiteral(" (*.txt)");
    const QString filter = text(kTextAllFiles) + QStringLiteral(" (*.*);;") + textFiles;
    const QString chosen = vb::Trim(dialogs::saveFileName(text(kTextPathTitle), programDir(), filter, textFiles, false));
    // An empty name or a refused file leaves the path shown before in place.
    if (chosen.isEmpty() || !writableTargetOrTold(chosen))
        return;
    if (QFileInfo::exists(chosen)
        && dialogs::msgBox(text(kTextReplaceFile), dialogs::YesNo | dialogs::Question | dialogs::DefaultButton2,
                           text(kTextDoneTitle)) == dialogs::No)
        return;
    lblPath->setText(chosen);
}

void frmPrintFile::cmdButton_Click(int index)
{
    if (index == 0)
        printCheckedItems();
    else
        reject();
}

// ---- the run ----------------------------------------------------------------------------------

void frmPrintFile::printCheckedItems()
{
    const QString path = vb::Trim(lblPath->text());
    if (path.isEmpty()) {
        dialogs::msgBox(text(kTextNoPath), dialogs::OKOnly | dialogs::Information);
        return;
    }
    // Counted before the run, because it decides whether there is anything to do and sets the
    // range of bar and counter.
    const int count = int(std::count_if(matPrintItems.begin(), matPrintItems.end(),
                                        [](const TMenuItem& item) { return item.Checked == kChecked; }));
    if (count == 0) {
        dialogs::msgBox(text(kTextNoMmcTicked), dialogs::OKOnly | dialogs::Information, text(kTextDoneTitle));
        return;
    }
    // The default name is never asked about, and a name chosen earlier may lead elsewhere now.
    if (!writableTargetOrTold(path))
        return;
    // From here on the window takes no input, so the ticks cannot change while the run walks the
    // list.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    prgTotal->setMaximum(count);
    prgTotal->setVisible(true);
    // The run draws without the event loop, which would widen the count as it grows: it gets
    // the room of the widest count now.
    lblCount->setMinimumWidth(lblCount->fontMetrics().horizontalAdvance(QStringLiteral("%1/%1").arg(count)));
    // Applies the new minimum width at once instead of waiting for the event loop.
    layout()->activate();
    // If a file is already there its folder exists too, so the folder is made only for a new file.
    if (!QFileInfo::exists(path))
        MakeDirectoryPath(ParentFolder(path));
    QStringList unprinted;
    const bool written = printToFile(path, count, unprinted);
    lblMmc->clear();   // the run is over while its outcome shows
    // Window and cursor are restored before the message appears. printToFile turns standard
    // exceptions into its result, so a failed run gets here as well.
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    // Three outcomes: all printed, file written with some sheets listed as unprinted, or file not
    // written. The list of unprinted sheets is shown only when the file itself was completed.
    if (written && unprinted.isEmpty())
        dialogs::msgBox(text(kTextDone), dialogs::OKOnly | dialogs::Information, text(kTextDoneTitle));
    else if (written)
        dialogs::msgBox(text(kTextDone) + QStringLiteral("\n\n") + text(kTextUnprinted) + QLatin1Char('\n')
                            + unprinted.join(QLatin1Char('\n')),
                        dialogs::OKOnly | dialogs::Exclamation, text(kTextDoneTitle));
    else
        dialogs::msgBox(text(kTextNotWritten) + QLatin1Char('\n') + path, dialogs::OKOnly | dialogs::Critical,
                        text(kTextDoneTitle));
    accept();
}

// Whether every section reached the file; the items whose sheet could not be printed go into
// `unprinted`. Whatever fails, the run is closed and the sheet windows get their host back.
bool frmPrintFile::printToFile(const QString& path, int count, QStringList& unprinted)
{
    bool written = true;
    try {
        if (!gdbWork || !gdbSheetInfo)
            throw std::runtime_error("no database is open");
        OpenFilePrint(*gdbWork, *gdbSheetInfo, gnLanguage, path);
        int printed = 0;
        for (const TMenuItem& item : matPrintItems) {
            if (item.Checked != kChecked)
                continue;
            ++printed;
            lblMmc->setText(QStringLiteral("  ") + item.Text + QStringLiteral("     ") + text(kTextPrinting));
            // A direct repaint, because no event loop runs to draw the new text during the run.
            lblMmc->repaint();
            lblCount->setText(QStringLiteral("%1/%2").arg(printed).arg(count));
            lblCount->repaint();
            // A sheet that fails does not stop the run; its text is kept for the final message and
            // the next MMC follows.
            if (!PrintMmcToFile(item.MmcNo, item.Text))
                unprinted << item.Text;
            prgTotal->setValue(printed);
        }
    } catch (const std::exception&) {
        // An exception ends the loop, and the remaining ticked entries are not printed.
        written = false;
    }
    try {
        // In a try of its own so that it runs after an error too. It is told false then, which
        // leaves a file already at the path as it was; if completing the file raises, a run good
        // so far also counts as not written.
        CloseFilePrint(written);
    } catch (const std::exception&) {
        written = false;
    }
    return written;
}

void ShowPrintFileWindow()
{
    // Lives on the stack for the time of exec, so the ticks and a chosen path are gone when the
    // window closes and the next call starts afresh.
    frmPrintFile window(Windows().mainWindow());
    window.exec();
}
