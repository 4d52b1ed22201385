/*
 * Lets the user pick one text from a list and hands it back through gsChosenValue. ChooseCellValue
 * clears that global, fills and places a window on the stack, then blocks in exec until a key, a
 * double click or the loss of activation ends it. Only pick writes the global, so the other ways
 * out return an empty text, and the dialog's result code is not needed.
 */
#include "sheetwin/frmCellSelection.h"

#include "core/dialogs.h"
#include "grid/grid_view.h"
#include "sheetdef/lookups.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_windows.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kWidth = 2310;   // twips
constexpr int kHeight = 2475;
constexpr int kLeftOfTree = 100;
constexpr int kBelowTreeTop = 1500;

// A twip is 1/1440 inch: at 96 dpi the width of 2310 becomes 154 pixels. The division drops
// fractions, so 100 twips become 6.
int pixels(const QWidget* widget, int twips)
{
    return twips * widget->logicalDpiX() / 1440;
}

} // namespace

frmCellSelection::frmCellSelection(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(LoadTitleString(edit_text::kChoiceCaption));
    // The title has to be set before this, as the width grows to hold it; the list then takes the
    // final size.
    setFixedSize(std::max(pixels(this, kWidth), dialogs::widthForTitle(windowTitle())), pixels(this, kHeight));
    lstCellItem = new QListWidget(this);
    lstCellItem->setGeometry(0, 0, width(), height());
    QPalette colors = lstCellItem->palette();
    colors.setColor(QPalette::Base, colors.color(QPalette::ToolTipBase));
    colors.setColor(QPalette::Text, colors.color(QPalette::ToolTipText));
    lstCellItem->setPalette(colors);
    // The list would handle the keys itself, so the window looks at them first.
    lstCellItem->installEventFilter(this);
    connect(lstCellItem, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        lstCellItem->setCurrentItem(item);
        pick();
    });
}

// Equal texts are kept and go behind those already there: adding b, A and B gives A, b, B.
void frmCellSelection::AddItem(const QString& item)
{
    int at = 0;
    while (at < lstCellItem->count() && QString::compare(lstCellItem->item(at)->text(), item, Qt::CaseInsensitive) <= 0)
        ++at;
    lstCellItem->insertItem(at, item);
}

void frmCellSelection::PlaceBesideTree()
{
    const QWidget* tree = Windows().treePanel();
    if (!tree) {
        move(screen()->availableGeometry().topLeft());
        return;
    }
    // The dialog is a window of its own, so move needs screen coordinates.
    const QPoint treeOrigin = tree->mapToGlobal(QPoint(0, 0));
    move(treeOrigin.x() + tree->width() + pixels(this, kLeftOfTree), treeOrigin.y() + pixels(this, kBelowTreeTop));
}

// Without a current item the window still closes, and gsChosenValue stays empty as ChooseCellValue
// left it.
void frmCellSelection::pick()
{
    if (QListWidgetItem* item = lstCellItem->currentItem())
        gsChosenValue = item->text();
    done(QDialog::Accepted);
}

bool frmCellSelection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lstCellItem || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Tested before the character check below, so that a moving key reaches the list and does not
    // close the window.
    if (grid::IsMovingKey(key->key()))
        return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
        pick();
        return true;
    }
    const QString typed = key->text();
    if (typed.isEmpty() || (typed.at(0) >= u'0' && typed.at(0) <= u'9'))
        return false;   // keys without a character; digits seek an entry
    done(QDialog::Rejected);
    return true;
}

bool frmCellSelection::event(QEvent* event)
{
    // A window that done has already hidden may still be deactivated; the visibility check keeps
    // that from ending it again and turning an accepted result into a rejected one.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        done(QDialog::Rejected);
    return QDialog::event(event);
}

QString ChooseCellValue(const QStringList& entries)
{
    // Cleared even when there are no entries, so that an earlier pick is not taken for this one.
    gsChosenValue.clear();
    if (entries.isEmpty())
        return {};
    frmCellSelection window(Windows().mainWindow());
    for (const QString& entry : entries)
        window.AddItem(entry);
    window.PlaceBesideTree();
    window.exec();
    return gsChosenValue;
}
