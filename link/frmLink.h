#pragma once
// The link setup dialog: how the manager reaches the switching system (serial cable, modem or
// LAN), the serial port and speed, the modem model, and the site lists of the link database
// from which the current phone number or IP address is chosen. OK stores the settings in
// gtComm / gsIpAddress and in the COMMSETUP settings; the link reads them at its next connect.

#include "grid/grid_model.h"
#include "link/site_lists.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace grid {
class GridView;
}

// Where the dialog writes a COMMSETUP value; the settings store by default. Tests pass one of
// their own to see the order of the writes.
using CommSettingWriter = std::function<void(const QString& valueName, const QString& text)>;
void WriteCommSetting(const QString& valueName, const QString& text);

class frmLink : public QDialog {
    Q_OBJECT
public:
    explicit frmLink(QWidget* parent = nullptr, CommSettingWriter writer = WriteCommSetting);

    // Link kind, port, speed, modem and the current site.
    QGroupBox* fraLink = nullptr;
    std::array<QRadioButton*, 3> optLink{};     // 0 direct serial, 1 modem, 2 LAN
    std::array<QLabel*, 2> Label1{};            // port and speed captions
    QComboBox* cboPort = nullptr;
    QComboBox* cboRate = nullptr;
    QPushButton* cmdOk = nullptr;
    QLabel* lblAddr = nullptr;                  // current site's name
    QLabel* Label4 = nullptr;                   // caption of the current site's number
    QLabel* lblTel = nullptr;                   // current site's number
    QPushButton* cmdClose = nullptr;
    QLabel* lblSelectModem = nullptr;
    QComboBox* cboSelectModem = nullptr;

    // The site lists.
    QGroupBox* fraTel = nullptr;
    QGroupBox* fraLan = nullptr;
    grid::GridModel* grdModem = nullptr;        // the sites of the chosen kind
    grid::GridModel* grdLan = nullptr;          // a new site
    grid::GridView* grdModemView = nullptr;
    grid::GridView* grdLanView = nullptr;
    std::array<QLabel*, 2> lblTemp{};           // never shown: name and number of the site grid's row
    QPushButton* cmdSelect = nullptr;           // Apply
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdAdd = nullptr;

    void optLink_Click(int index);
    void cmdOk_Click();
    void cmdClose_Click();
    void cmdAdd_Click();
    void cmdSelect_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdFind_Click();

    // Shows the site list of the chosen kind and its current site.
    void RefreshSiteGrids();

protected:
    void reject() override;

private:
    void buildWindow();
    QWidget* buildSiteFrame();
    QWidget* buildInputFrame();
    void wireSiteGrid();
    void wireInputGrid();
    void loadSettings();
    void loadSiteLists();
    void fitInputLabels();
    void enableForLinkKind(int kind);
    void enableRowButtons(bool enabled);
    std::int16_t chosenPort() const;
    std::int32_t chosenRate() const;
    bool settingsUnchanged() const;
    QString& kindSetting();
    void showSites(const std::vector<sites::Site>& found);
    bool onDataRow() const;
    void tellDatabaseFailure();

    // Site grid events.
    void grdModem_Click();
    void grdModem_KeyDown(int& keyCode);
    void grdModem_BeforeEdit(int row, int col);
    void grdModem_KeyPressEdit(int col, int& keyAscii);
    void grdModem_AfterEdit(int row, int col);
    void moveSiteCursor(int keyCode);
    // Input grid events.
    void grdLan_KeyPressEdit(int row, int& keyAscii);
    void grdLan_AfterEdit(int row);
    void applyAddressMask();

    CommSettingWriter writer_;
    std::uint8_t mnLinkKind = 0;
    std::array<QString, 3> masSiteNumber;       // current site's number per link kind; [0] unused
    QString msOldCellText;
    std::int16_t mbAddAllowed = -1;
};

// Shows the dialog modally over the main window.
void ShowLinkSetup();
