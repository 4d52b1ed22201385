#include "sheetwin/window_controls.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QtMath>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The widths of entry texts measured in a font, kept: the station lists of hundreds come back
// with every sheet that lists the stations, and measuring a text costs more than adding the entry.
QHash<QString, int>& entryWidthsIn(const QFont& font)
{
    static QHash<QString, QHash<QString, int>> widthsByFont;
    return widthsByFont[font.key()];
}

int entryWidth(QHash<QString, int>& widths, const QFontMetrics& metrics, const QString& text)
{
    const auto known = widths.constFind(text);
    if (known != widths.cend())
        return *known;
    return *widths.insert(text, metrics.boundingRect(text).width());
}

// The widest of the entries in the font's widths; a box without entries keeps room for seven.
int widestEntry(const QFont& font, const QFontMetrics& metrics, const QStringList& entries)
{
    QHash<QString, int>& widths = entryWidthsIn(font);
    int widest = entries.isEmpty() ? 7 * metrics.horizontalAdvance(QLatin1Char('x')) : 0;
    for (const QString& text : entries)
        widest = std::max(widest, entryWidth(widths, metrics, text));
    return widest;
}

// The size the style gives a box of the option whose widest entry is that wide.
QSize boxSize(const QStyle& style, const QStyleOptionComboBox& option, int widest, const QWidget* box)
{
    const QSize text(widest, std::max(qCeil(QFontMetricsF(option.fontMetrics).height()), 14) + 2);
    return style.sizeFromContents(QStyle::CT_ComboBox, &option, text, box);
}

// The sizes of the selectors drawn ahead: the style keeps a drawing per size, so a second list
// as wide as one drawn draws nothing new.
std::vector<QSize>& drawnAhead()
{
    static std::vector<QSize> drawn;
    return drawn;
}

} // namespace

void DrawSelectorAhead(const QFont& font, const QStringList& entries)
{
    const QStyle& style = *QApplication::style();
    QStyleOptionComboBox option;
    option.direction = QGuiApplication::layoutDirection();
    option.palette = QApplication::palette("QComboBox");
    option.fontMetrics = QFontMetrics(font);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const int iconSide = style.pixelMetric(QStyle::PM_SmallIconSize);
    option.iconSize = QSize(iconSide, iconSide);
    const QSize size = boxSize(style, option, widestEntry(font, option.fontMetrics, entries), nullptr);
    std::vector<QSize>& drawn = drawnAhead();
    if (std::find(drawn.begin(), drawn.end(), size) != drawn.end())
        return;
    drawn.push_back(size);
    option.rect = QRect(QPoint(0, 0), size);
    QImage box(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&box);
    option.state = QStyle::State_Active | QStyle::State_Enabled;
    style.drawComplexControl(QStyle::CC_ComboBox, &option, &painter, nullptr);
}

void MeasureEntryTexts(const QFont& font, const QStringList& texts)
{
    const QFontMetrics metrics(font);
    QHash<QString, int>& widths = entryWidthsIn(font);
    for (const QString& text : texts)
        entryWidth(widths, metrics, text);
}

WindowCombo::WindowCombo(QComboBox* box, QObject* keyWatcher)
    : box_(box)
    , keyWatcher_(keyWatcher)
{
    box_->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(box_, &QComboBox::activated, box_, [this](int) {
        if (chosen_)
            chosen_();
    });
    if (box_->isEditable() && keyWatcher_)
        box_->lineEdit()->installEventFilter(keyWatcher_);
}

// A box that may show takes its line edit unless it came with one, which builds its drop-down
// list too (a hidden box does without both), and the size of its entries.
void WindowCombo::makeEditable()
{
    if (mayShow_)
        return;
    mayShow_ = true;
    if (!box_->isEditable()) {
        {
            const QSignalBlocker quiet(box_);
            const QString text = editText_;
            box_->setEditable(true);
            box_->setEditText(text);
        }
        if (keyWatcher_)
            box_->lineEdit()->installEventFilter(keyWatcher_);
    }
    refitLater();
}

// The size Qt gives a box that adjusts to its contents: the widest text (seven x's in an empty
// box) and a line of the font, in the style's frame. The box does not adjust itself: it would
// resize on a timer of its own after every change, after its window has drawn, and draw the
// window again.
QSize WindowCombo::sizeOfEntries() const
{
    QStringList entries;
    for (int i = 0; i < box_->count(); ++i)
        entries << box_->itemText(i);
    QStyleOptionComboBox option;
    option.initFrom(box_);
    option.editable = box_->isEditable();
    option.frame = box_->hasFrame();
    option.subControls = QStyle::SC_All;
    option.currentText = box_->currentText();
    option.iconSize = box_->iconSize();
    return boxSize(*box_->style(), option, widestEntry(box_->font(), option.fontMetrics, entries), box_);
}

void WindowCombo::fitToEntries()
{
    unfitted_ = false;
    if (mayShow_)
        box_->resize(sizeOfEntries());
}

// Entries that change on a box that may show fit once the running routine is over: a list
// filled entry by entry is measured once, before the window draws it.
void WindowCombo::refitLater()
{
    if (unfitted_ || !mayShow_)
        return;
    unfitted_ = true;
    QMetaObject::invokeMethod(
        box_,
        [this] {
            if (unfitted_)
                fitToEntries();
        },
        Qt::QueuedConnection);
}

// A child not yet shown counts as hidden: only a box the sheet hid stays without its line edit.
void WindowCombo::editableUnlessHidden()
{
    if (!box_->isHidden() || !box_->testAttribute(Qt::WA_WState_ExplicitShowHide))
        makeEditable();
}

QString WindowCombo::editText() const
{
    return box_->isEditable() ? box_->currentText() : editText_;
}

void WindowCombo::setEditText(const QString& text)
{
    if (box_->isEditable())
        box_->setEditText(text);
    else
        editText_ = text;
}

// As the line edit would: it shows the entry chosen, or nothing.
void WindowCombo::setCurrentIndex(int index)
{
    box_->setCurrentIndex(index);
    if (!box_->isEditable())
        editText_ = box_->itemText(box_->currentIndex());
}

void WindowCombo::Clear()
{
    box_->clear();
    setCurrentIndex(-1);
    setEditText(QString());
    refitLater();
}

// After the entries that sort before the item or as it does. The entries are in order, each
// having come in here, so halving finds the place: a station list holds hundreds of entries.
int WindowCombo::sortedPosition(const QString& item) const
{
    int first = 0;
    int count = box_->count();
    while (count > 0) {
        const int half = count / 2;
        if (QString::compare(box_->itemText(first + half), item, Qt::CaseInsensitive) <= 0) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

// Adding entries changes neither the selection nor the text shown. Qt chooses the first entry
// of an empty box; later ones move the chosen entry along, which leaves nothing to undo. insert
// adds the entries and tells where the entry selected before stands now (-1 for none).
void WindowCombo::keepChoiceAcross(const std::function<int(int selected)>& insert)
{
    const QSignalBlocker quiet(box_);
    const QString text = editText();
    const int kept = insert(box_->currentIndex());
    if (box_->currentIndex() != kept)
        setCurrentIndex(kept);
    if (editText() != text)
        setEditText(text);
    refitLater();
}

void WindowCombo::AddItem(const QString& item)
{
    keepChoiceAcross([this, &item](int selected) {
        const int at = sorted_ ? sortedPosition(item) : box_->count();
        box_->insertItem(at, item);
        return selected < 0 ? -1 : (selected >= at ? selected + 1 : selected);
    });
}

// A list of hundreds (the stations) in one insertion: the box, its drop-down list and its
// completer each take it up once instead of once an entry.
void WindowCombo::AddItems(const QStringList& items)
{
    if (sorted_ || items.size() < 2) {
        HostCombo::AddItems(items);
        return;
    }
    keepChoiceAcross([this, &items](int selected) {
        box_->insertItems(box_->count(), items);
        return selected;
    });
}

QString WindowCombo::List(int index) const
{
    return index >= 0 && index < box_->count() ? box_->itemText(index) : QString();
}

int WindowCombo::ListCount() const
{
    return box_->count();
}

int WindowCombo::ListIndex() const
{
    // Typed text that differs from the selected entry leaves nothing selected.
    const int index = box_->currentIndex();
    return index >= 0 && box_->itemText(index) == editText() ? index : -1;
}

void WindowCombo::setListIndex(int index)
{
    {
        const QSignalBlocker quiet(box_);
        setCurrentIndex(index >= 0 && index < box_->count() ? index : -1);
        if (index < 0)
            setEditText(QString());
    }
    if (index >= 0 && chosen_)
        chosen_();
}

QString WindowCombo::Text() const
{
    return editText();
}

void WindowCombo::setText(const QString& text)
{
    const QSignalBlocker quiet(box_);
    setCurrentIndex(box_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    setEditText(text);
}

bool WindowCombo::Visible() const
{
    return !box_->isHidden();
}

void WindowCombo::setVisible(bool visible)
{
    if (visible)
        makeEditable();
    box_->setVisible(visible);
}

bool WindowCombo::Enabled() const
{
    return box_->isEnabled();
}

void WindowCombo::setEnabled(bool enabled)
{
    box_->setEnabled(enabled);
}

WindowLabel::WindowLabel(QLabel* label)
    : label_(label)
{
}

QString WindowLabel::Caption() const
{
    return label_->text();
}

void WindowLabel::setCaption(const QString& caption)
{
    label_->setText(caption);
}

bool WindowLabel::Visible() const
{
    return !label_->isHidden();
}

void WindowLabel::setVisible(bool visible)
{
    label_->setVisible(visible);
}

ChildToolbar::ChildToolbar(QToolBar* bar, const std::function<void(int position, QAction& button)>& dress)
    : bar_(bar)
{
    for (int position = 1; position <= kPositions; ++position) {
        if (IsSeparator(position)) {
            buttons_[position] = bar_->addSeparator();
            continue;
        }
        auto* button = new QAction(bar_);
        dress(position, *button);
        bar_->addAction(button);
        // A click leaves the focus where it is, so an open cell editor stays open for Copy.
        if (QWidget* widget = bar_->widgetForAction(button))
            widget->setFocusPolicy(Qt::NoFocus);
        QObject::connect(button, &QAction::triggered, bar_, [this, position] {
            if (clicked_)
                clicked_(position);
        });
        buttons_[position] = button;
    }
}

bool ChildToolbar::IsSeparator(int position)
{
    switch (position) {
    case 2: case 4: case 8: case 10: case 13: case 15: case 17: case 19:
        return true;
    default:
        return false;
    }
}

QAction* ChildToolbar::Button(int position) const
{
    return position >= 1 && position <= kPositions ? buttons_[position] : nullptr;
}

bool ChildToolbar::ButtonEnabled(int button) const
{
    const QAction* action = Button(button);
    return action && action->isEnabled();
}

void ChildToolbar::setButtonEnabled(int button, bool enabled)
{
    if (QAction* action = Button(button))
        action->setEnabled(enabled);
}
