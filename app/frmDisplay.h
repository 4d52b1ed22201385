#pragma once
// The display setup window: the five colours of the sheet grids and the alternate-row
// option, previewed on a sample grid, applied to the active sheet window and stored.

#include "grid/grid_model.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class frmDisplay : public QDialog {
    Q_OBJECT
public:
    explicit frmDisplay(QWidget* parent = nullptr);

    grid::GridModel* grdSheet = nullptr;           // the sample grid
    std::array<QPushButton*, 5> cmdColor{};
    std::array<QLabel*, 5> lblColor{};             // swatches
    QCheckBox* chkAlter = nullptr;
    std::array<QPushButton*, 3> cmdButton{};       // 0 OK, 1 Default, 2 Close

    // The colour a swatch shows, as a colour number.
    std::int32_t swatchColor(int index) const;

    void cmdColor_Click(int index);
    void chkAlter_Click();
    void cmdButton_Click(int index);

protected:
    void reject() override;

private:
    void buildWindow();
    void load();
    void setSwatch(int index, std::int32_t color);
    void setSwatchesFromGrid();
    void storeAndClose();
    void setDefaults();

    bool mbChanged = false;
    std::int32_t mnAlternateColor = 0;
};

// Shows the display setup window modally.
void ShowDisplaySetup();

// The colour dialog: the chosen colour number, or nothing when cancelled. Tests replace it.
using ColorChooser = std::function<std::optional<std::int32_t>(const QString& title, std::int32_t initial)>;
void SetColorChooser(ColorChooser chooser);
