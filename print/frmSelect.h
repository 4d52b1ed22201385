#pragma once
// The range selection of the print window: the keys of the data rows (or, for a few sheets
// that run across columns, of the data columns) of its grid copy stand on the left; the user
// moves keys to the right, and OK hides every data row or column whose key is not on the right
// and has the print window build its document again. Modal over the print window; loaded anew
// at every showing.

#include <QDialog>

#include <array>
#include <cstdint>
#include <vector>

class QListWidget;
class QPushButton;
class frmPrint;

// Buttons by index.
enum SelectButton : int { kAddAll = 0, kAdd = 1, kDeleteAll = 2, kDelete = 3, kSelectOk = 4, kSelectCancel = 5 };

// One key of the left list, in grid order.
struct TRangeKey {
    QString Key;
    std::uint8_t Chosen = 0;   // 1: moved to the right
};

// Whether the sheet's range is chosen by columns; the key row or key column (0 or 1).
bool RangeByColumns(std::int16_t mmc);
std::uint8_t RangeKeyIndex(std::int16_t mmc);

class frmSelect : public QDialog {
    Q_OBJECT
public:
    explicit frmSelect(frmPrint& printWindow);

    QListWidget* lstInput = nullptr;
    QListWidget* lstOutput = nullptr;
    std::array<QPushButton*, 6> cmdButton{};

    std::int16_t mnMmc = 0;
    std::uint8_t mnKeyIndex = 1;
    std::vector<TRangeKey> matKeys;

    void cmdButton_Click(int index);

private:
    void buildControls();
    void Form_Load();
    void moveAll(QListWidget& from, QListWidget& to, std::uint8_t mark);
    void moveSelected(QListWidget& from, QListWidget& to, std::uint8_t mark);
    void applyRange();

    frmPrint& printWindow_;
};
