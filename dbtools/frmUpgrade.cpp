/*
 * Lets the user pick a target version newer than gnDbVersion from the version_info table. load
 * fills the grid and the combo from one recordset, which stays open so that acceptChosenVersion
 * can look up the row the combo text names. The answer goes back through two globals: on
 * acceptance gnDbVersion takes the new number and gbUpgradeChosen turns -1, otherwise the first
 * keeps its value and the second is 0. A caller therefore sets gnDbVersion to the starting version
 * before ShowUpgradeWindow.
 */
#include "dbtools/frmUpgrade.h"

#include "core/dialogs.h"
#include "grid/grid_model.h"
#include "grid/grid_view.h"
#include "sheetdef/conversions.h"
#include "shellstate/shell_globals.h"
#include "shellstate/caption_tag.h"
#include "shellstate/text_lookup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

std::int16_t gbUpgradeChosen = 0;

namespace {

constexpr int kTextCaption = 520;
constexpr int kTextVersionsUnreadable = 9531;
// In twips. Column 1 has width 0: it carries the raw version number without showing it.
constexpr std::array<int, 4> kColumnWidths = {800, 0, 2500, 2500};
constexpr int kVersionRowsShown = 8;
// These indexes are positions in the result of SELECT *, so they depend on the column order of
// version_info.
constexpr int kCurrentField = 0;
constexpr int kReleaseField = 1;
constexpr int kMcpField = 2;
constexpr int kRemarkField = 3;

QString text(int id)
{
    return LoadTitleString(std::int16_t(id));
}

// The mcp field has to come first, because mcpKey cuts it back out of the start of this text.
QString mcpAndRemark(const db::Recordset& row)
{
    return row.field(kMcpField).textOr() + QStringLiteral("   ") + row.field(kRemarkField).textOr();
}

// The part of a list text that names its row: up to two characters after the first ".".
QString mcpKey(const QString& listText)
{
    const QString trimmed = listText.trimmed();
    // For "1.05   text" the dot is at 1, so this gives 2 and left(4) returns "1.05". Without a dot
    // indexOf gives -1, this gives 0, and the first two characters are the key.
    const int dot = trimmed.indexOf(u'.') + 1;
    return trimmed.left(dot + 2);
}

} // namespace

frmUpgrade::frmUpgrade(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmUpgrade"));
    setModal(true);
    buildWindow();
    load();
}

frmUpgrade::~frmUpgrade() = default;

void frmUpgrade::buildWindow()
{
    Label1[0] = Tagged(new QLabel(this), 521);
    Label1[1] = Tagged(new QLabel(this), 522);
    Label1[2] = Tagged(new QLabel(this), 523);
    Label1[2]->setAlignment(Qt::AlignCenter);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setStyleSheet(QStringLiteral("font-weight: bold; color: #ff0000; background-color: #e0ffff;"));
    cboVersion = new QComboBox(this);
    cboVersion->setObjectName(QStringLiteral("cboVersion"));
    cboVersion->setEditable(true);
    // Typed text must not join the list, since acceptChosenVersion takes an empty list to mean
    // that nothing was offered.
    cboVersion->setInsertPolicy(QComboBox::NoInsert);
    // Without the completer's inline completion, which takes the first Return for itself when
    // the focus comes back to the box, Return takes the version shown.
    cboVersion->setCompleter(nullptr);
    cboVersion->setStyleSheet(QStringLiteral("font-weight: bold;"));

    grdVersion = new grid::GridModel(this);
    grdVersion->setObjectName(QStringLiteral("grdVersion"));
    grdVersion->setCols(int(kColumnWidths.size()));
    grdVersion->setRows(1);
    grdVersion->setFixedRows(1);
    grdVersion->setFixedCols(0);
    grdVersionView = new grid::GridView(grdVersion, this);
    grdVersionView->setObjectName(QStringLiteral("grdVersionView"));
    int width = 2 * grdVersionView->frameWidth() + grdVersionView->verticalScrollBar()->sizeHint().width() + 1;
    for (const int twips : kColumnWidths)
        width += grdVersionView->twipsToPixelsX(twips);
    // Nine rows high: the eight version rows and the header.
    grdVersionView->setFixedSize(width, grdVersionView->twipsToPixelsY((kVersionRowsShown + 1) * grid::kDefaultRowHeight)
                                            + 2 * grdVersionView->frameWidth() + 1);
    grdVersionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdVersionView->setTabLeaves(true);

    // Index 0 takes the version and index 1 cancels; cmdButtons_Click and reject rely on these
    // positions.
    const std::array<int, 2> buttonTexts = {518, 519};
    for (int index = 0; index < int(cmdButtons.size()); ++index) {
        cmdButtons[index] = new QPushButton(this);
        cmdButtons[index]->setObjectName(QStringLiteral("cmdButtons%1").arg(index));
        cmdButtons[index]->setProperty("Tag", QString::number(buttonTexts[index]));
        connect(cmdButtons[index], &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
    }

    cmdButtons[0]->setDefault(true);   // Return takes the chosen version

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1[0], 0, 0);
    layout->addWidget(lblVersion, 0, 1);
    layout->addWidget(Label1[1], 1, 0);
    layout->addWidget(cboVersion, 1, 1);
    layout->addWidget(Label1[2], 2, 0, 1, 2);
    layout->addWidget(grdVersionView, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdButtons[0]);
    buttons->addWidget(cmdButtons[1]);
    layout->addLayout(buttons, 4, 0, 1, 2);
    layout->setColumnStretch(1, 1);
}

void frmUpgrade::load()
{
    setWindowTitle(text(kTextCaption));
    TranslateCaptions(this);
    grdVersion->setRows(grdVersion->FixedRows());
    for (int col = 0; col < int(kColumnWidths.size()); ++col) {
        grdVersion->setColWidth(col, kColumnWidths[col]);
        grdVersion->setColAlignment(col, grid::flexAlignCenterCenter);
    }
    grdVersion->setTextMatrix(0, 0, text(526));
    grdVersion->setTextMatrix(0, 2, text(524));
    grdVersion->setTextMatrix(0, 3, text(525));
    cboVersion->clear();
    // Kept as the lower bound for acceptChosenVersion.
    loadedVersion_ = gnDbVersion;
    try {
        if (!gdbSheetInfo)
            throw db::Error(db::kErrObjectClosed, QStringLiteral("The definitions database is not open."));
        gsSql = QStringLiteral("SELECT * FROM version_info ORDER BY current DESC");
        versions_ = gdbSheetInfo->openRecordset(gsSql);
        // An empty table is no failure: the window opens with an empty list, and the first button
        // then changes nothing.
        if (!versions_->eof()) {
            listNewerVersions();
            showCurrentVersion();
        }
        // Reached after the lists are complete, so an error halfway leaves it unset and
        // ShowUpgradeWindow shows a message in place of the window.
        loaded_ = true;
    } catch (const std::exception&) {
        versions_.reset();
        cboVersion->clear();
    }
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Newest first, up to the first version that is not newer than the database's.
void frmUpgrade::listNewerVersions()
{
    versions_->moveLast();
    const int count = versions_->recordCount();
    versions_->moveFirst();
    for (int n = 1; n <= count && !versions_->eof(); ++n, versions_->moveNext()) {
        // The descending order makes stopping right: with rows 175, 160, 150 and gnDbVersion at
        // 160, 175 is listed and the loop ends at 160.
        if (versions_->field(kCurrentField).toLong() <= gnDbVersion)
            break;
        const QString listText = mcpAndRemark(*versions_) + QStringLiteral(" ~");
        const int row = grdVersion->Rows();
        grdVersion->setRows(row + 1);
        grdVersion->setTextMatrix(row, 0, QString::number(n));
        grdVersion->setTextMatrix(row, 1, versions_->field(kCurrentField).toText());
        grdVersion->setTextMatrix(row, 2, versions_->field(kReleaseField).textOr());
        grdVersion->setTextMatrix(row, 3, listText);
        cboVersion->addItem(listText);
    }
}

// A version without a row of its own shows as V1.nn.
void frmUpgrade::showCurrentVersion()
{
    grdVersion->Select(0, 0);
    versions_->findFirst(QStringLiteral("current = %1").arg(gnDbVersion));
    lblVersion->setText(versions_->noMatch() ? FormatVersion(gnDbVersion) : mcpAndRemark(*versions_));
    // The newest version is preselected, so accepting without touching the combo takes it.
    if (cboVersion->count() > 0)
        cboVersion->setCurrentIndex(0);
}

void frmUpgrade::cmdButtons_Click(int index)
{
    // Cleared first, so that each early return in acceptChosenVersion counts as a cancel.
    gbUpgradeChosen = 0;
    if (index == 0)
        acceptChosenVersion();
    // Has to follow acceptChosenVersion, which still searches this recordset.
    versions_.reset();
    // The dialog result tells which button was used, not whether a version was taken;
    // gbUpgradeChosen tells that.
    done(index == 0 ? QDialog::Accepted : QDialog::Rejected);
}

// Escape and the close box are Cancel: the caller's file is not made or brought to a version
// nobody chose.
void frmUpgrade::reject()
{
    cmdButtons_Click(1);
}

// Only a version the window offered is taken; text that names none leaves things as Cancel.
void frmUpgrade::acceptChosenVersion()
{
    if (!versions_ || cboVersion->count() == 0)
        return;
    const QString key = mcpKey(cboVersion->currentText());
    // The search covers the whole table, not just the listed rows, so typed text can hit an older
    // version.
    versions_->findFirst(QStringLiteral("mcp = ") + db::quote(key));
    if (versions_->noMatch())
        return;
    const std::int16_t chosen = std::int16_t(versions_->field(kCurrentField).toLong());
    // With 160 loaded, a typed key that names version 150 is found above but refused here.
    if (chosen <= loadedVersion_)
        return;
    gnDbVersion = chosen;
    gbUpgradeChosen = -1;
}

void ShowUpgradeWindow()
{
    frmUpgrade window(dialogs::askingWindow());
    if (!window.loaded()) {
        // cmdButtons_Click does not run on this path, and frmNewPW::cmdOk_Click has set the flag
        // to -1 before coming here. Left so, an unreadable table would pass for a chosen version.
        gbUpgradeChosen = 0;
        dialogs::msgBox(text(kTextVersionsUnreadable), dialogs::OKOnly | dialogs::Critical, text(kTextCaption));
        return;
    }
    window.exec();
}
