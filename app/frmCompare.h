#pragma once
// The card and port comparison before an upload: the cards and port devices of the file at
// gsDbPath that differ from those the work database read from the system at login. OK goes
// on to the transfer selection window, Close abandons the upload. When nothing differs the
// window never shows and the selection window opens at once.

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;

namespace db {
class Database;
class Recordset;
} // namespace db

namespace grid {
class GridModel;
class GridView;
} // namespace grid

class frmCompare : public QDialog {
    Q_OBJECT
public:
    // Loads the window: opens both databases and lists the differences.
    explicit frmCompare(QWidget* parent = nullptr);
    ~frmCompare() override;

    QLabel* imgWarning = nullptr;
    QLabel* Label1[4] = {};
    grid::GridModel* grdCard = nullptr;
    grid::GridView* grdCardView = nullptr;
    grid::GridModel* grdPort = nullptr;
    grid::GridView* grdPortView = nullptr;
    QPushButton* cmdButton[2] = {};

    void cmdButton_Click(int index);
    void ListCardDifferences();
    void ListPortDifferences();

    // After a comparison that ran: whether both grids are without data rows.
    bool NothingDiffers() const;

protected:
    void reject() override;   // Escape and the close box act as Close

private:
    void buildWindow();
    void load();
    void openRecordsets();
    void layOutGrid(grid::GridModel& table, grid::GridView& view, int firstHeader, int infoHeader, int firstWidth,
                    int room);
    void showEmptyTables();
    void unload();

    std::shared_ptr<db::Database> mdbSystem;
    std::shared_ptr<db::Database> mdbFile;
    std::unique_ptr<db::Recordset> mrsSystemCards;
    std::unique_ptr<db::Recordset> mrsFileCards;
    std::unique_ptr<db::Recordset> mrsSystemPorts;
    std::unique_ptr<db::Recordset> mrsFilePorts;
    std::unique_ptr<db::Recordset> mrsCardNames;
    std::unique_ptr<db::Recordset> mrsDeviceNames;
    bool mbCompared = false;
};

// Shown by the passcode window for an upload once the file has passed its checks.
void ShowCompareWindow();
// The comparison window while it shows.
frmCompare* CompareWindow();
