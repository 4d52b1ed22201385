#pragma once
// A sheet host without a window: grids, selectors and labels held as plain values. Tests lay
// sheets out and fill them on it; the print-to-file host builds on it.

#include "grid/grid_model.h"
#include "sheetdef/sheet_host.h"

#include <QStringList>

#include <map>

class PlainCombo : public HostCombo {
public:
    // `emptyTakesFirst`: an empty list accepts ListIndex 0 and shows the empty text, as the
    // print-to-file host's selectors do; otherwise an index outside the list raises.
    explicit PlainCombo(bool sorted = false, bool visible = true, bool emptyTakesFirst = false)
        : sorted_(sorted), visible_(visible), emptyTakesFirst_(emptyTakesFirst) {}

    void Clear() override;
    void AddItem(const QString& item) override;
    QString List(int index) const override;
    int ListCount() const override { return int(items_.size()); }
    int ListIndex() const override { return listIndex_; }
    void setListIndex(int index) override;
    QString Text() const override { return text_; }
    void setText(const QString& text) override;
    bool Visible() const override { return visible_; }
    void setVisible(bool visible) override { visible_ = visible; }

    const QStringList& items() const { return items_; }

private:
    bool sorted_;
    bool visible_;
    bool emptyTakesFirst_;
    QStringList items_;
    QString text_;
    int listIndex_ = -1;
};

class PlainLabel : public HostLabel {
public:
    explicit PlainLabel(bool visible = true) : visible_(visible) {}

    QString Caption() const override { return caption_; }
    void setCaption(const QString& caption) override { caption_ = caption; }
    bool Visible() const override { return visible_; }
    void setVisible(bool visible) override { visible_ = visible; }

private:
    QString caption_;
    bool visible_;
};

// Every button starts enabled.
class PlainToolbar : public HostToolbar {
public:
    bool ButtonEnabled(int button) const override;
    void setButtonEnabled(int button, bool enabled) override { disabled_[button] = !enabled; }

private:
    std::map<int, bool> disabled_;
};

// Offers every member, whatever its kind, so that a test can also see what a kind leaves alone.
// The selectors of a PrintToFile host take index 0 when empty.
class HeadlessHost : public SheetHost {
public:
    explicit HeadlessHost(SheetHostKind kind = SheetHostKind::SheetWindow);

    SheetHostKind Kind() const override { return kind_; }
    grid::GridModel& grdForm() override { return form_; }
    grid::GridModel& grdToll() override { return toll_; }
    PlainCombo& cboTenant() override { return tenant_; }
    PlainCombo& cboGroup() override { return group_; }
    PlainCombo& cboSort() override { return sort_; }
    PlainLabel& lblTenant() override { return tenantCaption_; }
    PlainLabel& lblGroup() override { return groupCaption_; }
    PlainLabel& lblIndex2() override { return index2_; }
    PlainLabel& lblInfo() override { return info_; }
    PlainToolbar& tbrChild() override { return toolbar_; }
    bool NoData() const override { return noData_; }
    void setNoData(bool noData) override { noData_ = noData; }
    QString Unprintable() const override { return unprintable_; }
    void setUnprintable(const QString& reason) override { unprintable_ = reason; }

private:
    SheetHostKind kind_;
    grid::GridModel form_;
    grid::GridModel toll_;
    PlainCombo tenant_{false, true, kind_ == SheetHostKind::PrintToFile};
    PlainCombo group_{false, true, kind_ == SheetHostKind::PrintToFile};
    PlainCombo sort_{true, false};
    PlainLabel tenantCaption_;
    PlainLabel groupCaption_;
    PlainLabel index2_{false};
    PlainLabel info_{false};
    PlainToolbar toolbar_;
    bool noData_ = false;
    QString unprintable_;
};
