#include "sheetwin/spare_selectors.h"

#include "core/wait.h"
#include "shellstate/shell_windows.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int kSpareSelectors = 2;   // the tenant and the group selector
constexpr int kRetryMs = 100;        // inside a routine's wait: the next pass comes later
// Any size: the window places the box; a box already sized is not sized again by Qt when it
// becomes editable.
constexpr QSize kMadeSize(100, 24);

struct SpareSelectors {
    QPointer<QWidget> holder;
    QFont font;         // the sheet's, as last given
    QFont holderFont;   // the one the holder was given
    bool queued = false;
};

SpareSelectors& spares()
{
    static SpareSelectors spare;
    return spare;
}

QList<QComboBox*> waiting(const QWidget& holder)
{
    return holder.findChildren<QComboBox*>(Qt::FindDirectChildrenOnly);
}

void queueNext();

void makeNext()
{
    SpareSelectors& spare = spares();
    spare.queued = false;
    QWidget* main = Windows().mainWindow();
    if (!main)
        return;
    if (!atTopOfEventLoop()) {
        spare.queued = true;
        QTimer::singleShot(timing::scaled(kRetryMs), qApp, makeNext);
        return;
    }
    if (spare.holder && (spare.holder->parentWidget() != main || !(spare.holderFont == spare.font)))
        delete spare.holder;   // with the boxes it held for a main window gone by, or another font
    if (!spare.holder) {
        spare.holder = new QWidget(main);
        spare.holder->setObjectName(QStringLiteral("spareSelectorHolder"));
        spare.holder->setFont(spare.font);
        spare.holderFont = spare.font;
        spare.holder->hide();
    }
    if (waiting(*spare.holder).size() >= kSpareSelectors)
        return;
    auto* box = new QComboBox(spare.holder);
    box->resize(kMadeSize);
    box->setEditable(true);
    queueNext();
}

void queueNext()
{
    SpareSelectors& spare = spares();
    if (spare.queued || (spare.holder && waiting(*spare.holder).size() >= kSpareSelectors))
        return;
    spare.queued = true;
    QTimer::singleShot(0, qApp, makeNext);
}

} // namespace

QComboBox* TakeSelector(QWidget* parent)
{
    const SpareSelectors& spare = spares();
    // None waits for a window outside the main window it waited in, nor in another font.
    if (spare.holder && spare.holder->window() == parent->window() && spare.holder->font() == parent->font()) {
        const QList<QComboBox*> boxes = waiting(*spare.holder);
        if (!boxes.isEmpty()) {
            QComboBox* box = boxes.first();
            box->setParent(parent);
            return box;
        }
    }
    return new QComboBox(parent);
}

void PrepareSpareSelectors(const QFont& font)
{
    spares().font = font;
    queueNext();
}
