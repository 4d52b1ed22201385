/*
 * Searches the main grid of the active sheet window for a typed text and makes the cell found
 * current. Each time the dialog is shown, Form_Activate fills the column box with the headings
 * that suit the sheet's MMC number. cmdFind_Click then picks a search by the same number: one that
 * asks at each hit, one over the headings, or one down the chosen column. A hit taken ends in
 * selectAndClose, a search without one in tellNotFound, which keeps the dialog open. The sheet is
 * looked up afresh at each step and may be absent.
 */
#include "sheetwin/frmFind.h"

#include "core/dialogs.h"
#include "core/heading_lines.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetdef/lookups.h"
#include "sheetwin/frmChild.h"
#include "sheetwin/mmc_lists.h"
#include "sheetwin/sheetwin_text_ids.h"
#include "shellstate/shell_windows.h"
#include "shellstate/text_lookup.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

using namespace sheetwin_text;

constexpr std::int16_t kNoEntryText = 10000;
constexpr int kLabelGap = 120;   // twips between a caption and its field

// The way a search runs. The two numbers in a Question name are the firstCol and selectCol passed
// to questionSearch. HeaderRow1 compares headings instead of data, and the last two search the
// column chosen in the box, with its heading in row 1 for Column604 and in row 0 for ColumnByName.
enum class FindGroup { Question1And2, Question0And1, HeaderRow1, Column604, ColumnByName };

FindGroup findGroupOf(int mmc)
{
    if (InMmcList(mmc, {210, 501, 701, 823}))
        return FindGroup::Question1And2;
    if (InMmcList(mmc, {702, 703, 707, 708, 710, 714, 718, 730, 732, 851}))
        return FindGroup::Question0And1;
    if (InMmcList(mmc, {601, 603}))
        return FindGroup::HeaderRow1;
    if (mmc == 604)
        return FindGroup::Column604;
    return FindGroup::ColumnByName;
}

// Where the offered column names come from.
enum class NameSource { None, Row0Col1, Row0Col0, Row1Col0, Row1AllCols, Row0AllCols, Row0Col2 };

// The spans include both ends and their gaps count: 303 lies between 300-302 and 304-419, so it
// falls through to the next list and offers column 0 instead of column 1. An MMC in no list offers
// no name.
NameSource nameSourceOf(int mmc)
{
    if (InMmcSpans(mmc, {{100, 104}, {108, 115}, {119, 125}, {207, 210}, {217, 217}, {221, 223}, {225, 225},
                         {300, 302}, {304, 419}, {421, 430}, {501, 503}, {606, 614}, {616, 616}, {701, 703},
                         {707, 708}, {710, 711}, {714, 714}, {718, 718}, {730, 730}, {732, 732}, {741, 741},
                         {743, 743}, {748, 749}, {823, 823}, {840, 840}, {846, 846}, {851, 851}, {853, 853}})
        || InMmcList(mmc, {1021, 1081, 4251}))
        return NameSource::Row0Col1;
    if (InMmcList(mmc, {303, 705, 713, 728, 734, 760, 802, 852, 3041, 3141, 4331}))
        return NameSource::Row0Col0;
    if (InMmcList(mmc, {601, 603}))
        return NameSource::Row1Col0;
    if (mmc == 604)
        return NameSource::Row1AllCols;
    if (InMmcSpans(mmc, {{722, 724}, {824, 824}}))
        return NameSource::Row0AllCols;
    if (mmc == 822)
        return NameSource::Row0Col2;
    return NameSource::None;
}

// A heading of two lines ("Station" over "No.") as the one line the column box shows.
QString oneLine(const QString& heading)
{
    // columnSearch puts the grid's headings through this too; both sides must be folded alike or a
    // chosen name would not find its column.
    return vb::Trim(OneLineHeading(heading));
}

QStringList columnNames(const grid::GridModel& grid, int mmc)
{
    auto header = [&grid](int row, int col) { return oneLine(grid.TextMatrix(row, col)); };
    auto shownHeaders = [&](int row) {
        QStringList names;
        for (int col = 0; col < grid.Cols(); ++col) {
            // A column of width 0 is hidden, so its heading is not offered.
            if (grid.ColWidth(col) != 0)
                names << header(row, col);
        }
        return names;
    };
    switch (nameSourceOf(mmc)) {
    case NameSource::Row0Col1: return {header(0, 1)};
    case NameSource::Row0Col0: return {header(0, 0)};
    case NameSource::Row1Col0: return {header(1, 0)};
    case NameSource::Row1AllCols: return shownHeaders(1);
    case NameSource::Row0AllCols: return shownHeaders(0);
    case NameSource::Row0Col2: return {header(0, 2)};
    case NameSource::None: break;
    }
    return {};
}

int pixels(const QWidget* widget, int twips)
{
    return twips * widget->logicalDpiX() / 1440;
}

void place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(pixels(control, left), pixels(control, top), pixels(control, width),
                         pixels(control, height));
}

// Without fullMatch the cell only has to begin with the text: "20" finds "201" but not "120".
bool matches(const QString& cell, const QString& text, bool caseSensitive, bool fullMatch)
{
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return fullMatch ? cell.compare(text, cs) == 0 : cell.startsWith(text, cs);
}

frmChild* sheetWindow()
{
    return ActiveSheetWindow();
}

} // namespace

// Returns the first matching row from startRow on, that row included, or -1 when there is none or
// the column does not exist. Hidden rows are returned too: callers test RowHeight and go on from
// the hit plus one.
int FindRow(const grid::GridModel& grid, const QString& text, int startRow, int col, bool caseSensitive,
            bool fullMatch)
{
    if (col < 0 || col >= grid.Cols())
        return -1;
    for (int row = std::max(startRow, 0); row < grid.Rows(); ++row) {
        if (matches(grid.TextMatrix(row, col), text, caseSensitive, fullMatch))
            return row;
    }
    return -1;
}

frmFind::frmFind(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    setFixedSize(pixels(this, 4815), pixels(this, 960));
    cboFind = new QComboBox(this);
    place(cboFind, 900, 135, 3840, 360);
    txtFind = new QLineEdit(this);
    place(txtFind, 900, 585, 2535, 330);
    txtFind->installEventFilter(this);
    cmdFind = new QPushButton(this);
    cmdFind->setProperty("Tag", QStringLiteral("300"));
    place(cmdFind, 3510, 540, 1230, 375);
    // Qt lets an auto-default button of a dialog answer Enter. With that off, Enter starts a
    // search only from txtFind, through the event filter.
    cmdFind->setAutoDefault(false);
    connect(cmdFind, &QPushButton::clicked, this, &frmFind::cmdFind_Click);
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(this);
        // The two captions have consecutive text ids: kFindColumn for the column box, the next one
        // for the text field.
        Label1[i]->setProperty("Tag", QString::number(kFindColumn + i));
        place(Label1[i], 60, i == 0 ? 180 : 630, 800, 300);
    }
    setWindowTitle(LoadTitleString(kFindCaption));
    TranslateCaptions(this);
    fitLabels();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
}

// A caption longer than the room the design leaves it ("Столбец") moves the fields to the right.
void frmFind::fitLabels()
{
    // At 96 dpi the fields start at 60 and the labels at 4, and the gap takes 8, which leaves 48
    // pixels; a caption of 70 moves the fields and widens the window by 22.
    const int room = cboFind->x() - Label1[0]->x() - pixels(this, kLabelGap);
    int widest = 0;
    for (QLabel* label : Label1)
        widest = std::max(widest, label->sizeHint().width());
    const int extra = widest - room;
    if (extra <= 0)
        return;
    for (QLabel* label : Label1)
        label->resize(label->width() + extra, label->height());
    for (QWidget* field : {static_cast<QWidget*>(cboFind), static_cast<QWidget*>(txtFind), static_cast<QWidget*>(cmdFind)})
        field->move(field->x() + extra, field->y());
    setFixedSize(width() + extra, height());
}

void frmFind::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void frmFind::Form_Activate()
{
    cboFind->clear();
    cboFind->setEnabled(true);
    frmChild* sheet = sheetWindow();
    if (!sheet)
        return;
    const grid::GridModel& grid = sheet->grdForm();
    // A grid with nothing but fixed columns has no column to offer, so the box shows a notice and
    // is disabled.
    if (grid.Cols() <= grid.FixedCols()) {
        cboFind->addItem(LoadTitleString(kNoEntryText));
        cboFind->setCurrentIndex(0);
        cboFind->setEnabled(false);
        txtFind->setFocus();
        return;
    }
    cboFind->addItems(columnNames(grid, sheet->MmcNumber()));
    cboFind->setCurrentIndex(cboFind->count() > 0 ? 0 : -1);
    txtFind->setFocus();
}

bool frmFind::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtFind && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtFind_KeyPress(13);
            // The key is consumed here, so the line edit and the dialog do not handle Enter a
            // second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFind::txtFind_KeyPress(int keyAscii)
{
    if (keyAscii == 13)
        cmdFind_Click();
}

void frmFind::cmdFind_Click()
{
    const QString text = vb::Trim(txtFind->text());
    frmChild* sheet = sheetWindow();
    // An empty text must stop here, since it would count as the beginning of any filled cell in a
    // prefix search.
    if (text.isEmpty() || !sheet)
        return;
    grid::GridModel& grid = sheet->grdForm();
    switch (findGroupOf(sheet->MmcNumber())) {
    case FindGroup::Question1And2: questionSearch(grid, text, 1, 2); break;
    case FindGroup::Question0And1: questionSearch(grid, text, 0, 1); break;
    case FindGroup::HeaderRow1: headerRowSearch(grid, text); break;
    case FindGroup::Column604: columnSearch(grid, text, 1, true); break;
    case FindGroup::ColumnByName: columnSearch(grid, text, 0, false); break;
    }
}

// Searches column 1 and asks at each visible hit, showing two columns of its row.
void frmFind::questionSearch(grid::GridModel& grid, const QString& text, int firstCol, int selectCol)
{
    int from = 1;
    for (;;) {
        const int hit = FindRow(grid, text, from, 1, false, false);
        if (hit < 0) {
            tellNotFound();
            return;
        }
        // Moved on before the hidden-row test; otherwise the continue would find the same hidden
        // row for ever.
        from = hit + 1;
        if (grid.RowHeight(hit) == 0)
            continue;
        const QString question = grid.TextMatrix(hit, firstCol) + " : " + grid.TextMatrix(hit, firstCol + 1)
                                 + "\r\n" + LoadTitleString(kSearchOn);
        // The question is whether to search on, so No takes this hit. Yes goes to the next one,
        // and after the last hit it ends in the not-found message.
        if (dialogs::msgBox(question, dialogs::YesNo | dialogs::Question) == dialogs::No) {
            selectAndClose(grid, hit, selectCol);
            return;
        }
    }
}

// Looks for the column whose row-1 text is the search text.
void frmFind::headerRowSearch(grid::GridModel& grid, const QString& text)
{
    for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
        // The whole heading must equal the text, case included; the column box plays no part. The
        // cell selected is the first data row of that column.
        if (vb::Trim(grid.TextMatrix(1, col)) == text) {
            selectAndClose(grid, grid.FixedRows(), col);
            return;
        }
    }
    tellNotFound();
}

// Searches the column whose header (in headerRow) is the chosen column name.
void frmFind::columnSearch(grid::GridModel& grid, const QString& text, int headerRow, bool caseSensitive)
{
    const QString name = vb::Trim(cboFind->currentText());
    int col = 0;
    // Stops at the first column with this heading, so of two columns with equal headings the left
    // one is searched.
    while (col < grid.Cols() && oneLine(grid.TextMatrix(headerRow, col)) != name)
        ++col;
    // A name that matches no heading closes the dialog without a message.
    if (col == grid.Cols()) {
        close();
        return;
    }
    for (int from = 1;;) {
        const int hit = FindRow(grid, text, from, col, caseSensitive, true);
        if (hit < 0) {
            tellNotFound();
            return;
        }
        if (grid.RowHeight(hit) != 0) {
            // A hit in a fixed column selects the first data column of that row instead: with one
            // fixed column, a hit in column 0 selects column 1.
            selectAndClose(grid, hit, col < grid.FixedCols() ? grid.FixedCols() : col);
            return;
        }
        from = hit + 1;
    }
}

void frmFind::selectAndClose(grid::GridModel& grid, int row, int col)
{
    grid.Select(row, col);
    grid.ShowCell(row, col);
    // Back in the sheet, the keys go to the cell found.
    if (frmChild* sheet = sheetWindow())
        sheet->grdFormView()->setFocus();
    close();
}

void frmFind::tellNotFound()
{
    dialogs::msgBox(LoadTitleString(kNoData), dialogs::OKOnly | dialogs::Information, LoadTitleString(kNotFoundTitle));
    // The dialog stays open with an empty field that has the focus, ready for another text.
    txtFind->clear();
    txtFind->setFocus();
}

void ShowFindDialog()
{
    // A new dialog is built for each call and lives until exec returns, so no search text carries
    // over from the last use.
    frmFind dialog(Windows().mainWindow());
    dialog.exec();
}
