#pragma once
// The sheet host: the object a sheet is laid out and filled on. The layout builder, the fill
// dispatcher, the group lists, the station rows and every fill procedure reach the grids and
// selectors only through gobjSheetHost, so the same code fills a visible sheet window or the
// invisible print-to-file host. Save procedures, printing, find and the editing rules work on
// the active sheet window instead.

#include <QString>
#include <QStringList>

namespace grid {
class GridModel;
}

// A combo box or list box as the sheet code uses it. A sorted list keeps its entries in text
// order, case ignored ("100", "1000", "101").
class HostCombo {
public:
    virtual ~HostCombo();
    virtual void Clear() = 0;                   // no entries, no text, nothing selected
    virtual void AddItem(const QString& item) = 0;
    virtual void AddItems(const QStringList& items);   // as AddItem of each, in order
    virtual QString List(int index) const = 0;  // the empty text outside the list
    virtual int ListCount() const = 0;
    virtual int ListIndex() const = 0;          // -1 when no entry is selected
    virtual void setListIndex(int index) = 0;   // selects the entry and shows its text
    virtual QString Text() const = 0;
    virtual void setText(const QString& text) = 0; // selects the first entry equal to it, if any
    virtual bool Visible() const = 0;
    virtual void setVisible(bool visible) = 0;
};

class HostLabel {
public:
    virtual ~HostLabel();
    virtual QString Caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual bool Visible() const = 0;
    virtual void setVisible(bool visible) = 0;
};

// The sheet window's toolbar; buttons count from 1.
class HostToolbar {
public:
    static constexpr int kSaveButton = 1;
    static constexpr int kPrintButton = 3;

    virtual ~HostToolbar();
    virtual bool ButtonEnabled(int button) const = 0;
    virtual void setButtonEnabled(int button, bool enabled) = 0;
};

enum class SheetHostKind { SheetWindow, PrintToFile };

class SheetHost {
public:
    virtual ~SheetHost();

    virtual SheetHostKind Kind() const = 0;

    virtual grid::GridModel& grdForm() = 0;   // the sheet grid
    virtual grid::GridModel& grdToll() = 0;   // second grid of MMC 806, 807 and 8071; hidden until shown
    virtual HostCombo& cboTenant() = 0;
    virtual HostCombo& cboGroup() = 0;
    virtual HostCombo& cboSort() = 0;         // sorted, never shown: orders station numbers as text
    virtual HostLabel& lblTenant() = 0;       // captions of the two selectors
    virtual HostLabel& lblGroup() = 0;
    virtual HostLabel& lblIndex2() = 0;       // never shown: the group index as text

    // Used only when Kind() is SheetWindow: the hint line above the grid and the toolbar.
    virtual HostLabel& lblInfo() = 0;
    virtual HostToolbar& tbrChild() = 0;

    // Used only when Kind() is PrintToFile: set when a sheet turned out empty.
    virtual bool NoData() const = 0;
    virtual void setNoData(bool noData) = 0;
    // Used only when Kind() is PrintToFile: why the sheet cannot be printed, kept where a sheet
    // window shows a message, so that a run never stops on one. Empty while it can be printed.
    virtual QString Unprintable() const = 0;
    virtual void setUnprintable(const QString& reason) = 0;
};

// The current host: set by the sheet window when it is created and activated, and by the
// print-to-file run for its duration.
extern SheetHost* gobjSheetHost;
