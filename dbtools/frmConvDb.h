#pragma once
// The conversion window: a database of the older system family (the source, only read: its
// copy in the temporary folder is repaired and converted) becomes a new configuration database of this system in the source's
// folder, at the configuration version chosen on the way. The converted file is not opened;
// gnDbVersion, gnCountry, gnSystemId and gsDbPath are left at its values.

#include "dbtools/database_conversion.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class frmConvDb : public QDialog {
    Q_OBJECT
public:
    explicit frmConvDb(QWidget* parent = nullptr);
    ~frmConvDb() override;

    // Whether the file at the source path may be converted. It copies the file into the
    // temporary folder and repairs the copy, asks for the file's passcode and takes the
    // country, system id, passcode and cards from it. The source itself is only read.
    bool CheckOpendFile();

    // The accepted source with what the check took from it; an empty path while none is.
    const TConversionSource& source() const { return source_; }

    QPushButton* cmdSource = nullptr;
    QLabel* lblSource = nullptr;
    std::array<QLabel*, 2> Label1{};    // 0 the file name hint, 1 the target's caption
    QLineEdit* txtName = nullptr;
    QLabel* lblCard = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cboCard = nullptr;
    QPushButton* cmdStart = nullptr;
    QPushButton* cmdClose = nullptr;
    QProgressBar* prgConv = nullptr;

    void cmdSource_Click();
    void cmdStart_Click();
    void cboCard_Click();

private:
    void buildWindow();
    void load();
    bool checkSource();
    bool readSource();
    bool passcodeGiven(const QString& stored);
    void readCards(db::Database& file);
    void chooseSource(const QString& path);
    void discardCopy();
    void startConversion();
    void showProgress(int done, int total);

    TConversionSource source_;
};

// Shows the window modally over the main window.
void ShowConversionWindow();
