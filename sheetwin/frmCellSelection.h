#pragma once
// The choice list: a small modal window beside the tree panel that offers the values a rule
// accepts for a cell. A double click, Enter or Space picks the highlighted entry into
// gsChosenValue and hides the window; navigation keys and digits move in the list; any other
// character, and leaving the window, hide it without a pick.

#include <QDialog>
#include <QStringList>

class QListWidget;

class frmCellSelection : public QDialog {
    Q_OBJECT
public:
    // The window's load: caption text 160, the list empty.
    explicit frmCellSelection(QWidget* parent = nullptr);

    QListWidget* lstCellItem = nullptr;   // kept in text order, case ignored

    void AddItem(const QString& item);
    // Places the window beside the main window's tree panel (on the screen's top left
    // without a main window).
    void PlaceBesideTree();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void pick();
};

// What a rule asks of the choice list: shows the entries (none: shows nothing) and returns
// the pick, the empty text when there is none. gsChosenValue holds the same afterwards.
QString ChooseCellValue(const QStringList& entries);
