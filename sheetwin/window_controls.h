#pragma once
// The sheet window's selectors, labels, hidden text box and toolbar as the sheet code sees
// them (the SheetHost control interfaces), each over its widget.

#include "sheetdef/sheet_host.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QAction;
class QComboBox;
class QFont;
class QLabel;
class QToolBar;

// Entry texts measured ahead into the widths a box of the font keeps, so that a box listing them
// later finds them measured.
void MeasureEntryTexts(const QFont& font, const QStringList& texts);
// An enabled editable box of the font listing the entries drawn once, as its window's first
// drawing draws it: the style keeps the drawing for that box's size, so a box of a size drawn
// before is not drawn again.
void DrawSelectorAhead(const QFont& font, const QStringList& entries);

// An editable combo box. Choosing an entry, by the user or by code through setListIndex, runs
// the chosen handler; setting the text by code runs nothing. A box not made editable ahead
// makes its line edit (and completer) only once it may show: most sheets hide one selector or
// both, and the line edit was the larger part of building them. Until then the box keeps the
// edit text itself. A box that may show is as large as its entries need: fitted at once by
// fitToEntries, or after the running routine when its entries change.
class WindowCombo : public HostCombo {
public:
    // keyWatcher sees the keys of the line edit once it is made.
    WindowCombo(QComboBox* box, QObject* keyWatcher);

    void Clear() override;
    void AddItem(const QString& item) override;
    void AddItems(const QStringList& items) override;
    QString List(int index) const override;
    int ListCount() const override;
    int ListIndex() const override;
    void setListIndex(int index) override;
    QString Text() const override;
    void setText(const QString& text) override;
    bool Visible() const override;
    void setVisible(bool visible) override;

    bool Enabled() const;
    void setEnabled(bool enabled);
    void setSorted(bool sorted) { sorted_ = sorted; }
    void setChosenHandler(std::function<void()> handler) { chosen_ = std::move(handler); }
    // Before the window first shows: a box the sheet did not hide takes its line edit.
    void editableUnlessHidden();
    // The box sized to its entries now (before its window first shows, so that it draws once).
    void fitToEntries();

    QComboBox* widget() const { return box_; }

private:
    int sortedPosition(const QString& item) const;
    QSize sizeOfEntries() const;
    void makeEditable();
    QString editText() const;
    void setEditText(const QString& text);
    void setCurrentIndex(int index);
    void refitLater();
    void keepChoiceAcross(const std::function<int(int selected)>& insert);

    QComboBox* box_;
    QObject* keyWatcher_;
    QString editText_;   // while the box has no line edit
    std::function<void()> chosen_;
    bool sorted_ = false;
    bool unfitted_ = false;   // entries changed since the box was last fitted
    bool mayShow_ = false;    // not hidden by the sheet: editable and fitted to its entries
};

// A label; Visible is the label's own flag, not whether its window shows.
class WindowLabel : public HostLabel {
public:
    explicit WindowLabel(QLabel* label);

    QString Caption() const override;
    void setCaption(const QString& caption) override;
    bool Visible() const override;
    void setVisible(bool visible) override;

    QLabel* widget() const { return label_; }

private:
    QLabel* label_;
};

// A text box that never shows (txtMmc): its text alone, without a line edit that would lay
// the text out at every change.
class WindowText {
public:
    QString Text() const { return text_; }
    void setText(const QString& text) { text_ = text; }

private:
    QString text_;
};

// The twenty positions of the sheet toolbar; positions 2, 4, 8, 10, 13, 15, 17 and 19 are
// separators. A button's "Tag" property holds the text id of its tool tip.
class ChildToolbar : public HostToolbar {
public:
    static constexpr int kPositions = 20;

    // dress gives each button its look before it joins the bar: a change afterwards has the
    // bar's tool button take up the whole action again.
    ChildToolbar(QToolBar* bar, const std::function<void(int position, QAction& button)>& dress);

    bool ButtonEnabled(int button) const override;
    void setButtonEnabled(int button, bool enabled) override;

    // The action of a position (nullptr outside 1..20); separators are actions too.
    QAction* Button(int position) const;
    static bool IsSeparator(int position);
    void setClickHandler(std::function<void(int position)> handler) { clicked_ = std::move(handler); }

    QToolBar* widget() const { return bar_; }

private:
    QToolBar* bar_;
    std::array<QAction*, kPositions + 1> buttons_{};
    std::function<void(int)> clicked_;
};
