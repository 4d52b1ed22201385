#pragma once
// The difference viewer of a verified upload: table gnDiffMmc as the user's file holds it
// (left) and as the system sent it back into the work database (right), every cell coloured
// as equal (white), modified (light blue) or without a counterpart (light red), with arrows
// that move to the next added or modified cell. It only reads both databases.

#include "transfer/table_difference.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace grid {
class GridModel;
class GridView;
} // namespace grid

class frmData : public QWidget {
    Q_OBJECT
public:
    // Loads both copies of the table and compares them. `transferWindow` is enabled again
    // when the viewer closes.
    explicit frmData(QWidget* transferWindow, QWidget* parent = nullptr);
    ~frmData() override;

    // Index 0: the user's file, 1: the work database.
    QLineEdit* txtFileName = nullptr;
    QLineEdit* txtFileName2 = nullptr;
    grid::GridModel* gridData[2] = {};
    grid::GridView* gridDataView[2] = {};
    QToolButton* picUp[2] = {};
    QToolButton* picLeft[2] = {};
    QToolButton* picRight[2] = {};
    QToolButton* picDown[2] = {};
    QGroupBox* frmSearch[2] = {};
    QCheckBox* chkAdd[2] = {};
    QCheckBox* chkModify[2] = {};
    QLabel* picRed[2] = {};
    QLabel* picBlue[2] = {};

    std::vector<std::uint8_t> mabFileMarks;
    std::vector<std::uint8_t> mabWorkMarks;

    void picUp_Click(int index) { search(index, SearchDirection::Up); }
    void picDown_Click(int index) { search(index, SearchDirection::Down); }
    void picLeft_Click(int index) { search(index, SearchDirection::Left); }
    void picRight_Click(int index) { search(index, SearchDirection::Right); }

    // The path of each side whose table could not be loaded.
    const QStringList& UnreadPaths() const { return msUnreadPaths; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    void buildSide(int side);
    void load();
    void search(int side, SearchDirection direction);
    int px(int twips) const;
    int twips(int pixels) const;

    QPointer<QWidget> transferWindow_;
    QStringList msUnreadPaths;
};

// Opens the viewer of gnDiffMmc in place of one that is open; it enables the transfer window
// again when it closes. A table that could not be loaded is told with its file's path.
void ShowDataWindow(QWidget* transferWindow);
// The open viewer, if any.
frmData* DataWindow();
