#pragma once
// The start window: opens the definitions and link databases, takes the interface language
// and preselects the user mode; one second later, or on OK, it opens the main window.

#include "core/wait.h"
#include "db/db.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

class frmStart : public QDialog {
    Q_OBJECT
public:
    explicit frmStart(QWidget* parent = nullptr);
    ~frmStart() override;

    // The Load steps; false (after telling the user) when a database cannot be opened.
    bool load();

    QLabel* lblUserMode = nullptr;
    QComboBox* cboUser = nullptr;
    std::array<QPushButton*, 2> cmdButtons{};   // 0 OK, 1 Cancel
    Timer tmrWait;

    void cmdButtons_Click(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void showCaptionsInLanguage();
    void acceptUserMode();

    bool drawn_ = false;
};

// Creates, loads and shows the start window (not modal). False when its load failed.
bool ShowStartWindow();
// The definitions database the start window opens.
QString DefinitionsPath();
// The start window while it shows, or nullptr.
frmStart* StartWindow();

// Creates the link database with its empty comm_info table, made whole beside `path` and put
// in its place. Raises when it cannot be made; a path the engine cannot take raises the box's
// text that says so, with the path.
void CreateLinkDatabase(const QString& path);
// The link database of the start: made when missing; a file that is none (left empty by a
// start killed in an earlier version, or damaged) is kept aside under "<name>-damaged", made
// anew and told. Raises when neither can be done.
std::shared_ptr<db::Database> OpenLinkDatabase(const QString& path);

// The version string the start and About windows show.
extern const QString gsVersionString;
