#pragma once
// The duplicate list: the ports that already hold a station number typed into the dial
// number plan sheet (MMC 724). The rule fills grdData (port, a text, the number; the heading of
// column 2 names the tenant column edited) and shows the window modally when there is a row.
// OverWrite empties that tenant's number of the listed ports on the sheet and lets the entry
// stand; Cancel (and Escape) refuses it (gbEditAccepted 0). Neither touches the edited cell.
// A dialog with a title bar, as wide as its title needs, so that a window manager shows and
// moves it as any other.

#include <QDialog>

class QLabel;
class QPushButton;

namespace grid {
class GridModel;
class GridView;
}

class frmDuplicate : public QDialog {
    Q_OBJECT
public:
    // The window's load for the sheet grid it overwrites: centred, captions translated, the
    // grid's columns laid out with their headings, no data rows.
    explicit frmDuplicate(grid::GridModel& sheetGrid, QWidget* parent = nullptr);

    grid::GridModel* grdData = nullptr;
    QLabel* lblInfo2 = nullptr;
    QLabel* lblInfo3 = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdSave_Click();
    void cmdCancel_Click();

    // Escape and the window's close go the way of Cancel: the entry is refused.
    void reject() override;

protected:
    // Activation: names each listed port's device and sorts the rows by port.
    void showEvent(QShowEvent* event) override;

private:
    void layOutTexts();
    void fitHeadings();
    void widen(int extra);
    void nameDevices();

    grid::GridModel& sheetGrid_;
    grid::GridView* view_ = nullptr;
};
