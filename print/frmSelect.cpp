/*
 * Offers the keys of the print grid for choice and turns the choice into row heights or column
 * widths. Loading reads the key texts into the left list and copies them to matKeys; the buttons
 * then move texts between the lists while matKeys keeps the grid order and each key's side. OK
 * compares the right list with the grid's key texts again, so loading and applying must use the
 * same mode, key index and trimming.
 */
#include "print/frmSelect.h"

#include "core/vb.h"
#include "grid/grid_model.h"
#include "print/frmPrint.h"
#include "print/print_text_ids.h"
#include "shellstate/text_lookup.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <initializer_list>
#include <tuple>

namespace {

using namespace print_text;

constexpr int kChosenRowHeight = 300;    // twips
constexpr int kChosenColWidth = 1400;

struct MmcSpan {
    int low;
    int high;
};

// The sheets whose key is in column 0 (row 0 for the column-mode sheets).
constexpr MmcSpan kKeyIndexZero[] = {
    {105, 105}, {117, 118}, {303, 304}, {432, 432}, {512, 512}, {515, 515}, {610, 610}, {615, 615},
    {702, 703}, {705, 705}, {707, 710}, {713, 734}, {760, 761}, {765, 765}, {802, 804}, {806, 806},
    {820, 820}, {824, 824}, {832, 832}, {848, 848}, {851, 852}, {997, 997}, {7091, 7092},
};

// There are 1440 twips to an inch: at 96 dpi, 4485 twips become 299 pixels. The division
// truncates, and the horizontal dpi serves heights as well.
int pixels(const QWidget* widget, int twips)
{
    return twips * widget->logicalDpiX() / 1440;
}

void place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(pixels(control, left), pixels(control, top), pixels(control, width),
                         pixels(control, height));
}

// A key cell outside the grid reads as the empty text.
QString keyText(const grid::GridModel& grid, int row, int col)
{
    if (row >= grid.Rows() || col >= grid.Cols())
        return QString();
    return vb::Trim(grid.TextMatrix(row, col));
}

QStringList entriesOf(const QListWidget& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.item(i)->text();
    return entries;
}

// Walks by row, so the texts come in list order and not in the order they were clicked.
QStringList selectedEntriesOf(const QListWidget& list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i) {
        if (list.item(i)->isSelected())
            entries << list.item(i)->text();
    }
    return entries;
}

} // namespace

// Of these sheets only 615 is also in kKeyIndexZero: its keys are read from row 0, those of the
// others from row 1.
bool RangeByColumns(std::int16_t mmc)
{
    for (const int byColumns : {601, 603, 604, 605, 615, 807}) {
        if (mmc == byColumns)
            return true;
    }
    return false;
}

std::uint8_t RangeKeyIndex(std::int16_t mmc)
{
    // Both ends of a span count: 713 and 734 give 0, while 711 and 712 lie between two spans and
    // give 1.
    const bool zero = std::any_of(std::begin(kKeyIndexZero), std::end(kKeyIndexZero),
                                  [mmc](const MmcSpan& span) { return mmc >= span.low && mmc <= span.high; });
    return zero ? 0 : 1;
}

frmSelect::frmSelect(frmPrint& printWindow)
    : QDialog(&printWindow)
    , printWindow_(printWindow)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Must come before Form_Load, which fills the lists created here.
    buildControls();
    Form_Load();
}

void frmSelect::buildControls()
{
    setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
    setFixedSize(pixels(this, 4485), pixels(this, 5190));
    auto strip = [this](int left, int width) {
        auto* picture = new QWidget(this);
        picture->setObjectName(QStringLiteral("Picture1"));
        place(picture, left, 0, width, 5190);
        return picture;
    };
    // The three strips fill the dialog's width: 1410 + 1575 + 1500 = 4485 twips.
    QWidget* left = strip(0, 1410);
    QWidget* middle = strip(1410, 1575);
    QWidget* right = strip(2985, 1500);
    for (auto [list, owner, width] : {std::tuple{&lstInput, left, 1410}, std::tuple{&lstOutput, right, 1500}}) {
        *list = new QListWidget(owner);
        (*list)->setSelectionMode(QAbstractItemView::ExtendedSelection);
        (*list)->setSortingEnabled(false);
        place(*list, 60, 60, width - 120, 5070);
    }
    constexpr int kButtonTops[] = {120, 600, 1080, 1560, 4080, 4560};
    for (int index = 0; index < int(cmdButton.size()); ++index) {
        QPushButton* button = new QPushButton(middle);
        button->setProperty("Tag", QString::number(kFirstSelectButton + index));
        // Buttons in a dialog are auto-default unless told otherwise, and Enter would then click
        // one.
        button->setAutoDefault(false);
        place(button, 45, kButtonTops[index], 1485, 390);
        connect(button, &QPushButton::clicked, this, [this, index] { cmdButton_Click(index); });
        cmdButton[std::size_t(index)] = button;
    }
    // A double click acts like the button, so it moves the whole selection and not just the
    // clicked entry.
    connect(lstInput, &QListWidget::itemDoubleClicked, this, [this] { cmdButton_Click(kAdd); });
    connect(lstOutput, &QListWidget::itemDoubleClicked, this, [this] { cmdButton_Click(kDelete); });
}

void frmSelect::Form_Load()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    setWindowTitle(LoadTitleString(kSelectCaption));
    TranslateCaptions(this);
    mnMmc = printWindow_.Sheet().mmc;
    mnKeyIndex = RangeKeyIndex(mnMmc);
    lstOutput->clear();
    const grid::GridModel& grid = printWindow_.grdPrint();
    // Both loops start after the fixed columns or rows, so headings are never offered as keys.
    if (RangeByColumns(mnMmc)) {
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col)
            lstInput->addItem(keyText(grid, mnKeyIndex, col));
    } else {
        for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
            lstInput->addItem(keyText(grid, row, mnKeyIndex));
    }
    matKeys.clear();
    for (const QString& key : entriesOf(*lstInput))
        matKeys.push_back({key, 0});
}

void frmSelect::cmdButton_Click(int index)
{
    switch (index) {
    case kAddAll: moveAll(*lstInput, *lstOutput, 1); break;
    case kAdd: moveSelected(*lstInput, *lstOutput, 1); break;
    case kDeleteAll: moveAll(*lstOutput, *lstInput, 0); break;
    case kDelete: moveSelected(*lstOutput, *lstInput, 0); break;
    // The sizes must be in the grid before the print window prints from it.
    case kSelectOk: {
        applyRange();
        accept();
        std::int16_t mmc = mnMmc;
        printWindow_.PrintForEachMMC(mmc);
        break;
    }
    case kSelectCancel: reject(); break;
    default: break;
    }
}

// Marks every key, including those already on the target side, since all end up there. The moved
// texts go after the existing ones: with A and C left and B right, kDeleteAll gives A, C, B until
// a later moveSelected from the left list restores grid order.
void frmSelect::moveAll(QListWidget& from, QListWidget& to, std::uint8_t mark)
{
    to.addItems(entriesOf(from));
    from.clear();
    for (TRangeKey& key : matKeys)
        key.Chosen = mark;
}

// The selected entries go to the end of the other list and their first key takes the mark; the
// list they left is rebuilt in grid order.
void frmSelect::moveSelected(QListWidget& from, QListWidget& to, std::uint8_t mark)
{
    if (from.currentRow() < 0)
        return;
    // The texts are copied out first, so the source list can be cleared afterwards.
    for (const QString& entry : selectedEntriesOf(from)) {
        to.addItem(entry);
        auto key = std::find_if(matKeys.begin(), matKeys.end(), [&](const TRangeKey& k) { return k.Key == entry; });
        if (key != matKeys.end())
            key->Chosen = mark;
    }
    from.clear();
    for (const TRangeKey& key : matKeys) {
        // A key without the target mark is still on the source side: with A, B, C on the left and
        // B moved right (mark 1), A and C are listed again.
        if (key.Chosen != mark)
            from.addItem(key.Key);
    }
}

// Matches by key text, so all rows or columns sharing a chosen text are shown. With nothing on the
// right, every data row or column stays at size 0.
void frmSelect::applyRange()
{
    grid::GridModel& grid = printWindow_.grdPrint();
    const QStringList chosen = entriesOf(*lstOutput);
    if (RangeByColumns(mnMmc)) {
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            // Each size is reset first, so the result doesn't depend on an earlier choice; a
            // chosen column gets the fixed width, not its former one.
            grid.setColWidth(col, 0);
            if (chosen.contains(keyText(grid, mnKeyIndex, col)))
                grid.setColWidth(col, kChosenColWidth);
        }
        return;
    }
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        grid.setRowHeight(row, 0);
        if (chosen.contains(keyText(grid, row, mnKeyIndex)))
            grid.setRowHeight(row, kChosenRowHeight);
    }
}
