#pragma once
// The upgrade target window: the versions of version_info newer than gnDbVersion, newest
// first and preselected. OK makes the chosen one gnDbVersion and sets gbUpgradeChosen; the
// callers run the upgrade afterwards.

#include "db/db.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace grid {
class GridModel;
class GridView;
}

// -1 when the last target window was left with OK on a version it offered, 0 after OK
// without one, Cancel, Escape or the window's close box.
extern std::int16_t gbUpgradeChosen;

class frmUpgrade : public QDialog {
    Q_OBJECT
public:
    explicit frmUpgrade(QWidget* parent = nullptr);
    ~frmUpgrade() override;

    // False when version_info could not be read; the window then offers nothing.
    bool loaded() const { return loaded_; }

    std::array<QLabel*, 3> Label1{};     // old version, new version, version table
    QLabel* lblVersion = nullptr;
    QComboBox* cboVersion = nullptr;
    grid::GridModel* grdVersion = nullptr;
    grid::GridView* grdVersionView = nullptr;
    std::array<QPushButton*, 2> cmdButtons{};   // 0 OK, 1 Cancel

    void cmdButtons_Click(int index);

protected:
    void reject() override;

private:
    void buildWindow();
    void load();
    void listNewerVersions();
    void showCurrentVersion();
    void acceptChosenVersion();

    std::unique_ptr<db::Recordset> versions_;
    std::int16_t loadedVersion_ = 0;
    bool loaded_ = false;
};

// Shows the window modally over the window that asks for it. When version_info cannot be read
// the user is told and the result is that of Cancel.
void ShowUpgradeWindow();
