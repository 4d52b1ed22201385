#pragma once
// The new-database window: the country, the system and the file's passcode typed twice. OK
// asks for the configuration version (off-line), makes the file at gsDbPath from the matching
// template and makes it current; the caller then opens it (off-line) or starts the download
// into it (on-line).

#include "db/db.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmNewPW : public QDialog {
    Q_OBJECT
public:
    explicit frmNewPW(QWidget* parent = nullptr);
    ~frmNewPW() override;

    // Whether OK made the file.
    bool created() const { return created_; }

    std::array<QLabel*, 4> lblLabels{};   // country, system, passcode, confirmation
    QComboBox* cboCountry = nullptr;
    QComboBox* cboSystem = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConfirm = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cboCountry_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    // The values of the database in force, which the window changes on its way.
    struct TCurrentValues {
        std::uint8_t Country;
        std::uint8_t SystemId;
        std::uint8_t WbsType;
        std::array<std::int16_t, 4> Options;
        std::int16_t DbVersion;
    };
    static TCurrentValues currentValues();
    static void restore(const TCurrentValues& values);

    void buildWindow();
    void load();
    bool passcodesAccepted();
    bool chooseVersion();
    void leaveUnmade();
    void unload();

    std::unique_ptr<db::Recordset> countries_;
    TCurrentValues before_{};
    bool created_ = false;
};

// Shows the window modally for the file at gsDbPath; true when the file was made and is
// gdbWork. Otherwise the database in force, its values and gsDbPath are as they were.
bool ShowNewDatabaseWindow();
