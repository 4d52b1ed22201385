/*
 * Shows a list of ports and, on OverWrite, empties their number in the sheet grid the dialog was
 * given. The constructor places the controls in twips, translates the captions and fits the layout
 * to them; the caller fills grdData afterwards. showEvent then fits the column headings, looks up
 * device names and sorts the rows. The answer goes back through gbEditAccepted, which reject
 * clears and cmdSave_Click leaves alone. The sheet grid is held by reference, so it must outlive
 * the dialog.
 */
#include "sheetwin/frmDuplicate.h"

#include "core/dialogs.h"
#include "core/vb.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetdef/lookups.h"
#include "sheetwin/edit_rules_common.h"
#include "sheetwin/sheetwin_globals.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <functional>

namespace {

// A port with this device number in the MMC 724 plan takes its name from item_info, by its offset
// from gnNamedPortBase; other device numbers are looked up in device_define.
constexpr int kNamedPortDevice = 209;

// There are 1440 twips to the inch, so at 96 dpi the window's 4590 twips become 306 pixels; the
// integer division rounds down.
int pixels(const QWidget* widget, int twips)
{
    return twips * widget->logicalDpiX() / 1440;
}

// Rounds up, so that pixels() of the result never falls below the width asked for: at 110 dpi one
// pixel gives 14 twips, which convert back to 1, where 13 would give 0.
int twips(const QWidget* widget, int pixels)
{
    return (pixels * 1440 + widget->logicalDpiX() - 1) / widget->logicalDpiX();
}

void place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(pixels(control, left), pixels(control, top), pixels(control, width), pixels(control, height));
}

// The name that `nameOf` reads from the first row that meets the criteria; empty when none does.
QString firstFound(db::Recordset& rows, const QString& criteria, const std::function<QString(const db::Recordset&)>& nameOf)
{
    rows.findFirst(criteria);
    if (rows.noMatch())
        return {};
    return nameOf(rows);
}

} // namespace

frmDuplicate::frmDuplicate(grid::GridModel& sheetGrid, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , sheetGrid_(sheetGrid)
{
    setFixedSize(pixels(this, 4590), pixels(this, 3630));
    lblInfo2 = new QLabel(this);
    lblInfo2->setProperty("Tag", QStringLiteral("231"));
    lblInfo2->setWordWrap(true);
    place(lblInfo2, 240, 120, 3000, 360);
    lblInfo3 = new QLabel(this);
    lblInfo3->setProperty("Tag", QStringLiteral("232"));
    lblInfo3->setWordWrap(true);
    place(lblInfo3, 240, 480, 3000, 360);
    cmdSave = new QPushButton(this);
    cmdSave->setProperty("Tag", QStringLiteral("233"));
    place(cmdSave, 3360, 120, 1005, 330);
    cmdCancel = new QPushButton(this);
    cmdCancel->setProperty("Tag", QStringLiteral("144"));
    place(cmdCancel, 3360, 510, 1005, 330);
    connect(cmdSave, &QPushButton::clicked, this, &frmDuplicate::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDuplicate::cmdCancel_Click);

    grdData = new grid::GridModel(this);
    grdData->setFixedCols(0);
    grdData->setFixedRows(1);
    grdData->setCols(3);
    grdData->setRows(1);
    view_ = new grid::GridView(grdData, this);
    place(view_, 240, 960, 4125, 2475);

    // The title and captions must be set before layOutTexts and widen, which size the window by
    // them.
    setWindowTitle(LoadTitleString(edit_text::kDuplicateCaption));
    TranslateCaptions(this);
    layOutTexts();
    widen(dialogs::widthForTitle(windowTitle()) - width());   // the title bar shows the whole title
    // widen centres the window only when it grows; a window that kept its width is centred here.
    move(screen()->availableGeometry().center() - rect().center());
    const int widths[] = {1000, 1800, 1000};
    for (int col = 0; col < 3; ++col) {
        grdData->setColWidth(col, widths[col]);
        grdData->setColAlignment(col, grid::flexAlignCenterCenter);
    }
    grdData->setTextMatrix(0, 0, LoadTitleString(edit_text::kDuplicatePort));
    grdData->setTextMatrix(0, 1, LoadTitleString(edit_text::kDuplicateDevice));
}

// The buttons widen to their captions, the texts keep the room left of them and take the lines
// they wrap to in the language shown; the list starts below them and the window grows by what
// they need beyond the lines of the design.
void frmDuplicate::layOutTexts()
{
    // Qt's right() is the last pixel inside, hence the + 1 below. At 96 dpi the button spans 224
    // to 290; a caption that needs 90 pixels moves its left edge to 291 - 90 = 201.
    const int right = cmdSave->geometry().right();
    const int buttonWidth = std::max({cmdSave->width(), cmdSave->sizeHint().width(), cmdCancel->sizeHint().width()});
    for (QPushButton* button : {cmdSave, cmdCancel})
        button->setGeometry(right + 1 - buttonWidth, button->y(), buttonWidth, button->height());
    const int textWidth = cmdSave->x() - pixels(this, 120) - lblInfo2->x();
    int top = lblInfo2->y();
    // Each label starts where the one above ends and never shrinks below its design height, so a
    // long first text pushes the second down.
    for (QLabel* label : {lblInfo2, lblInfo3}) {
        label->setGeometry(label->x(), top, textWidth, std::max(label->height(), label->heightForWidth(textWidth)));
        top += label->height();
    }
    // The margin under the list is read before the list moves, because the new window height is
    // built from it.
    const int below = height() - view_->geometry().bottom();
    const int listTop = std::max(top, cmdCancel->geometry().bottom() + 1) + pixels(this, 120);
    view_->move(view_->x(), listTop);
    setFixedSize(width(), view_->geometry().bottom() + below);
}

// The rule writes the tenant heading after the window is made; a heading longer than its
// column ("Арендатор1") widens the column, and the list and the window with it.
void frmDuplicate::fitHeadings()
{
    const QFontMetrics metrics(view_->font());
    int extra = 0;
    for (int col = 0; col < grdData->Cols(); ++col) {
        const QRect inCell = grid::CellTextRect(QRect(0, 0, pixels(this, grdData->ColWidth(col)), 1));
        const int missing = metrics.horizontalAdvance(grdData->TextMatrix(0, col)) - inCell.width();
        if (missing <= 0)
            continue;
        grdData->setColWidth(col, grdData->ColWidth(col) + twips(this, missing + 1));
        extra += missing + 1;
    }
    widen(extra);
}

// The list and the window grow by `extra` pixels, the buttons keep to the right edge.
void frmDuplicate::widen(int extra)
{
    if (extra <= 0)
        return;
    view_->resize(view_->width() + extra, view_->height());
    setFixedSize(width() + extra, height());
    for (QPushButton* button : {cmdSave, cmdCancel})
        button->move(button->x() + extra, button->y());
    move(screen()->availableGeometry().center() - rect().center());
}

void frmDuplicate::showEvent(QShowEvent* event)
{
    fitHeadings();
    QDialog::showEvent(event);
    try {
        nameDevices();
    } catch (const std::exception&) {
        // The rows keep the texts the rule wrote.
    }
}

void frmDuplicate::nameDevices()
{
    auto devices = OpenDefinitions(QStringLiteral("SELECT * FROM device_define"));
    auto namedPorts = OpenDefinitions(QStringLiteral("SELECT * FROM item_info WHERE mmc_no = 724 and id <= 200"));
    auto plan = OpenConfiguration(QStringLiteral("SELECT * FROM 724"));
    for (int row = grdData->FixedRows(); row < grdData->Rows(); ++row) {
        const std::int64_t port = vb::CLng(vb::Val(grdData->TextMatrix(row, 0)));
        plan->findFirst("port_no = " + QString::number(port));
        // A port absent from the plan keeps the text the caller put in column 1, as does one whose
        // name comes back empty.
        if (plan->noMatch())
            continue;
        const std::int64_t device = plan->field(1).toLong();
        const QString name = device == kNamedPortDevice
                                 ? firstFound(*namedPorts, "id = " + QString::number(port - gnNamedPortBase),
                                              [](const db::Recordset& named) { return named.field(2).textOr(); })
                                 : firstFound(*devices, "device_id = " + QString::number(device), DeviceName);
        if (!name.isEmpty())
            grdData->setTextMatrix(row, 1, name);
    }
    if (grdData->Rows() > grdData->FixedRows()) {
        // Selecting column 0 makes the port the sort key. Without data rows there is nothing to
        // select, hence the test.
        grdData->Select(grdData->FixedRows(), 0);
        grdData->Sort(grid::flexSortGenericAscending);
    }
}

void frmDuplicate::cmdSave_Click()
{
    const QString tenant1 = LoadTitleString(edit_text::kTenantHeading) + "1";
    // The translated tenant word followed by 1 means sheet column 5, any other heading column 6,
    // so the caller must build the heading from the same text id.
    const int column = vb::Trim(grdData->TextMatrix(0, 2)) == tenant1 ? 5 : 6;
    for (int listed = grdData->FixedRows(); listed < grdData->Rows(); ++listed) {
        const QString port = grdData->TextMatrix(listed, 0);
        // The scan goes on after a match, so each sheet row with this port is emptied. Ports are
        // compared as text, not as numbers.
        for (int row = sheetGrid_.FixedRows(); row < sheetGrid_.Rows(); ++row) {
            if (sheetGrid_.TextMatrix(row, 0) == port)
                sheetGrid_.setTextMatrix(row, column, QString());
        }
    }
    // done() goes past the reject override, which would refuse the entry.
    done(QDialog::Accepted);
}

void frmDuplicate::cmdCancel_Click()
{
    reject();
}

void frmDuplicate::reject()
{
    // Set before the base call ends the modal loop, so the caller finds the refusal when it gets
    // control back.
    gbEditAccepted = 0;
    QDialog::reject();
}
