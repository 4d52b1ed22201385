/*
 * Lets the user choose five sheet colours and try them on a sample grid before anything outside
 * the dialog changes. The sample grid holds the working colours: a colour choice, the
 * alternate-row tick and the defaults all write to it, and the swatches follow. OK reads the five
 * colours back from that grid, puts them on the active sheet, into the shared globals and into the
 * registry, while Close can drop them after a question. The five colours travel as one array, so
 * its order must stay the same in the globals, the buttons, the swatches and the stored values.
 */
#include "app/frmDisplay.h"

#include "app/derEdevud.h"
#include "core/dialogs.h"
#include "grid/grid_color.h"
#include "grid/grid_view.h"
#include "sheetdef/lookups.h"
#include "sheetwin/grid_colors.h"
#include "shellstate/caption_tag.h"
#include "shellstate/registry.h"
#include "shellstate/save_question.h"
#include "shellstate/shell_globals.h"
#include "shellstate/text_lookup.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The OPTION values of the five colours, in the grid's order.
const char* const kColorValueNames[5] = {"FIXEDBACK", "FIXEDFONT", "FIELDBACK", "FIELDFONT", "ALTERCOLOR"};

// In the order of kColorValueNames. The alternate colour equals the field background, so with the
// defaults alternate rows look like the others.
constexpr std::array<std::int32_t, 5> kDefaultColors = {
    grid::kColorButtonFace, grid::kColorButtonText, grid::kColorWindowBackground, grid::kColorWindowText,
    grid::kColorWindowBackground};

// Only red, green and blue go into the number; the alpha of the QColor is dropped.
std::int32_t numberFromColor(const QColor& color)
{
    return grid::Rgb(color.red(), color.green(), color.blue());
}

// Holds the one chooser of the program, made at the first call with the real colour dialog as its
// start value. Returned by reference so that SetColorChooser can replace it.
ColorChooser& chooserSlot()
{
    static ColorChooser chooser = [](const QString& title, std::int32_t initial) -> std::optional<std::int32_t> {
        const QColor chosen = QColorDialog::getColor(grid::ColorFromNumber(initial), dialogs::askingWindow(), title);
        // QColorDialog hands back an invalid colour when it is cancelled.
        if (!chosen.isValid())
            return std::nullopt;
        return numberFromColor(chosen);
    };
    return chooser;
}

// Must list the globals in the order of kColorValueNames, as storeAndClose writes them back by
// index.
std::array<std::int32_t, 5> storedGlobals()
{
    return {gnFixedBackColor, gnFixedForeColor, gnFieldBackColor, gnFieldForeColor, gnAlternateBackColor};
}

} // namespace

// Stays in force for later windows too. The function must not be empty: cmdColor_Click calls it
// unchecked, and an empty std::function throws.
void SetColorChooser(ColorChooser chooser)
{
    chooserSlot() = std::move(chooser);
}

frmDisplay::frmDisplay(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmDisplay"));
    buildWindow();
    load();
}

void frmDisplay::buildWindow()
{
    grdSheet = new grid::GridModel(this);
    grdSheet->setObjectName(QStringLiteral("grdSheet"));
    grdSheet->setRows(6);
    grdSheet->setCols(3);
    auto* view = new grid::GridView(grdSheet, this);
    // The view is sized for its 3 columns and 6 rows plus the frame, since with both scroll bars
    // off a cell beyond the edge could not be reached.
    const int frame = 2 * view->frameWidth() + 1;
    view->setFixedSize(view->twipsToPixelsX(3 * grid::kDefaultColWidth) + frame,
                       view->twipsToPixelsY(6 * grid::kDefaultRowHeight) + frame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* fraColor = new QGroupBox(QStringLiteral("Assign Sheet Color"), this);
    fraColor->setProperty("Tag", QStringLiteral("241"));
    auto* rows = new QGridLayout(fraColor);
    const QString rowCaptions[3] = {QStringLiteral("Fixed Color"), QStringLiteral("Field Color"),
                                    QStringLiteral("Alternative")};
    for (int row = 0; row < 3; ++row)
        rows->addWidget(Tagged(new QLabel(rowCaptions[row], fraColor), 242 + row), row, 0);
    for (int i = 0; i < 5; ++i) {
        // Even indexes are backgrounds and odd ones fonts, two to a row. Index 3 is a font button
        // in row 1, column 3, with its swatch in column 4; index 4 stands alone in row 2.
        const bool back = i % 2 == 0;
        cmdColor[i] = Tagged(new QPushButton(back ? QStringLiteral("Back...") : QStringLiteral("Font..."), fraColor), back ? 245 : 246);
        connect(cmdColor[i], &QPushButton::clicked, this, [this, i] { cmdColor_Click(i); });
        lblColor[i] = new QLabel(fraColor);
        lblColor[i]->setFixedSize(36, 20);
        lblColor[i]->setAutoFillBackground(true);
        lblColor[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        const int row = i / 2;
        const int column = 1 + (i % 2) * 2;
        rows->addWidget(cmdColor[i], row, column);
        rows->addWidget(lblColor[i], row, column + 1);
    }
    chkAlter = new QCheckBox(QStringLiteral("Use Alternative BackColor"), this);
    chkAlter->setProperty("Tag", QStringLiteral("247"));
    connect(chkAlter, &QCheckBox::toggled, this, [this] { chkAlter_Click(); });
    // The technician's tick is a change the Close asks about, as a colour is.
    connect(chkAlter, &QCheckBox::clicked, this, [this] { mbChanged = true; });

    const QString buttonCaptions[3] = {QStringLiteral("OK"), QStringLiteral("Defalut"), QStringLiteral("Close")};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        cmdButton[i] = Tagged(new QPushButton(buttonCaptions[i], this), 248 + i);
        connect(cmdButton[i], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
        buttons->addWidget(cmdButton[i]);
    }
    cmdButton[0]->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view, 0, Qt::AlignHCenter);
    layout->addWidget(fraColor);
    layout->addWidget(chkAlter);
    layout->addLayout(buttons);
}

// Runs once, after buildWindow has made the controls. Setting the tick from code emits toggled but
// not clicked, so mbChanged stays false and closing an untouched window asks nothing.
void frmDisplay::load()
{
    setWindowTitle(LoadTitleString(240));
    TranslateCaptions(this);
    mbChanged = false;

    SetGridColors(*grdSheet, storedGlobals());
    for (int col = 0; col < 3; ++col)
        grdSheet->setColAlignment(col, grid::flexAlignCenterCenter);
    grdSheet->setTextMatrix(0, 0, QStringLiteral("ABC"));
    grdSheet->setTextMatrix(1, 1, QStringLiteral("123"));
    grdSheet->setTextMatrix(1, 2, QStringLiteral("456"));

    setSwatchesFromGrid();
    // Must be set before the tick below: ticking runs chkAlter_Click, which paints the alternate
    // rows with this value.
    mnAlternateColor = grdSheet->BackColorAlternate();
    chkAlter->setChecked(gbAlternateRows != 0);
    // Set here as well because a box that is already unticked emits no toggled signal, and
    // chkAlter_Click then does not run.
    cmdColor[4]->setEnabled(gbAlternateRows != 0);

    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

std::int32_t frmDisplay::swatchColor(int index) const
{
    return lblColor[index]->property("colorNumber").toInt();
}

// The number is kept as a property beside the palette, because a system colour's number could not
// be recovered from the colour on show. swatchColor reads it back.
void frmDisplay::setSwatch(int index, std::int32_t color)
{
    QLabel* swatch = lblColor[index];
    swatch->setProperty("colorNumber", color);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, grid::ColorFromNumber(color));
    swatch->setPalette(palette);
}

void frmDisplay::setSwatchesFromGrid()
{
    const std::array<grid::Color, 5> colors = GridColors(*grdSheet);
    for (int i = 0; i < 5; ++i)
        setSwatch(i, colors[i]);
}

// Index 0 to 4 in the order of kColorValueNames. The grid is changed through the whole array, so
// the other four colours are written back as they were.
void frmDisplay::cmdColor_Click(int index)
{
    mbChanged = true;
    const std::int32_t initial = swatchColor(index);
    // A cancelled dialog gives no value, and the colour the swatch already had is used again.
    const std::int32_t color = chooserSlot()(cmdColor[index]->text(), initial).value_or(initial);
    std::array<grid::Color, 5> colors = GridColors(*grdSheet);
    colors[index] = color;
    // Without the option the alternate rows must look like the others, so a new field background
    // goes to both. mnAlternateColor is left alone and still holds the colour for the next tick.
    if (index == 2 && !chkAlter->isChecked())
        colors[4] = color;
    SetGridColors(*grdSheet, colors);
    setSwatch(index, color);
    if (index == 2 && !chkAlter->isChecked())
        setSwatch(4, color);
    if (index == 4)
        mnAlternateColor = color;
}

// Unticking paints the alternate rows in the field background of swatch 2, but mnAlternateColor
// keeps its value, so ticking again brings the earlier alternate colour back.
void frmDisplay::chkAlter_Click()
{
    const bool on = chkAlter->isChecked();
    cmdColor[4]->setEnabled(on);
    lblColor[4]->setEnabled(on);
    const std::int32_t alternate = on ? mnAlternateColor : swatchColor(2);
    grdSheet->setBackColorAlternate(alternate);
    setSwatch(4, alternate);
}

void frmDisplay::cmdButton_Click(int index)
{
    switch (index) {
    case 0:
        storeAndClose();
        break;
    case 1:
        setDefaults();
        break;
    case 2: {
        // With nothing changed the question is skipped and the window closes as if the answer were
        // No.
        const int answer = mbChanged ? AskSaveQuestion() : dialogs::No;
        if (answer == dialogs::Yes) {
            storeAndClose();
        } else if (answer == dialogs::No) {
            mbChanged = false;
            // The base class is named on purpose: this class's own reject leads back to this case
            // and would call itself without end.
            QDialog::reject();
        }
        // Cancel keeps the window with the colours chosen so far.
        break;
    }
    default:
        break;
    }
}

// Takes the colours from the sample grid and the option from the tick. The globals are what the
// next window of this kind loads from.
void frmDisplay::storeAndClose()
{
    const std::array<grid::Color, 5> colors = GridColors(*grdSheet);
    // The active window is recoloured only if it owns a grid named grdForm; without one the
    // colours are still stored below.
    if (derEdevud* main = MainWindow()) {
        if (QWidget* sheet = main->ActiveForm()) {
            if (auto* grdForm = sheet->findChild<grid::GridModel*>(QStringLiteral("grdForm")))
                SetGridColors(*grdForm, colors);
        }
    }
    gnFixedBackColor = colors[0];
    gnFixedForeColor = colors[1];
    gnFieldBackColor = colors[2];
    gnFieldForeColor = colors[3];
    gnAlternateBackColor = colors[4];
    // The flag is -1 for on and 0 for off, and load treats whatever is not 0 as on.
    gbAlternateRows = chkAlter->isChecked() ? -1 : 0;
    const QString option = gsRegKey + QStringLiteral("OPTION");
    for (int i = 0; i < 5; ++i)
        RegSetString(HKEY_LOCAL_MACHINE, option, QLatin1String(kColorValueNames[i]), QString::number(colors[i]));
    RegSetString(HKEY_LOCAL_MACHINE, option, QStringLiteral("ALTERNATE"),
                 gbAlternateRows ? QStringLiteral("True") : QStringLiteral("False"));
    mbChanged = false;
    accept();
}

// Changes the sample grid and the swatches only; OK is still needed to store the defaults, and
// Close asks first because mbChanged is set.
void frmDisplay::setDefaults()
{
    mbChanged = true;
    SetGridColors(*grdSheet, kDefaultColors);
    setSwatchesFromGrid();
    // Unticking runs chkAlter_Click through the toggled signal. A box already unticked sends none,
    // so the call is made directly; either way swatch 4 ends with the field background and its
    // button disabled.
    if (chkAlter->isChecked())
        chkAlter->setChecked(false);
    else
        chkAlter_Click();
}

// Escape and the window's close box are the Close button, with its question about changes.
void frmDisplay::reject()
{
    cmdButton_Click(2);
}

// Blocks until the dialog ends, so the window can live on the stack.
void ShowDisplaySetup()
{
    frmDisplay window(MainWindow());
    window.exec();
}
