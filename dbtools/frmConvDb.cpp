#include "dbtools/frmConvDb.h"

#include "core/dialogs.h"
#include "core/paths.h"
#include "core/regular_file.h"
#include "dbtools/frmUpgrade.h"
#include "shellstate/caption_tag.h"
#include "shellstate/shell_globals.h"
#include "shellstate/shell_windows.h"
#include "shellstate/temporary_files.h"
#include "shellstate/text_lookup.h"
#include "shellstate/write_target.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <cerrno>

namespace {

constexpr std::int16_t kOldestVersion = 100;
constexpr int kCardChoiceSlot = 2;
constexpr int kFirstOldSystemId = 9;
constexpr int kLastOldSystemId = 16;
constexpr int kTextSourceTitle = 9163;
constexpr int kTextNoFile = 9151;
constexpr int kTextNoSource = 9152;
constexpr int kTextNoName = 9154;
constexpr int kTextTargetExists = 9155;
constexpr int kTextOverwrite = 9156;
constexpr int kTextConverted = 9157;
constexpr int kTextWrongSystem = 9149;
constexpr int kTextWrongPasscode = 2226;
constexpr int kTextNameRefused = 9650;
constexpr int kTextNotConverted = 9651;
constexpr int kTextNotConvertedDiskFull = 9654;
constexpr int kTextNotConvertedBecause = 9655;   // followed by the system's reason
constexpr int kTextUnreadable = 9652;
constexpr int kTextTemporaryFolderFull = 9563;
constexpr int kTextTemporaryFolderReadOnly = 9564;
constexpr int kTextTemporaryFolderMissing = 9565;
constexpr int kTextTemporaryFolderFailed = 9566;
constexpr int kTextSomeNotConverted = 9653;
constexpr int kTextRowsWithoutPort = 9925;
constexpr int kTextFolderTakesNoFile = 9557;   // followed by the folder
constexpr int kTextNoCard = 9545;
constexpr int kTextChangeTo = 9546;
constexpr int kTextEnterPasscode = 2220;
constexpr int kTextBrokenLink = 9966;          // followed by the path
const QString kExtension = QStringLiteral("dpl");

// The new card for slot 2 by the index of cboCard: None, AXIO3, AXIO4(AA).
constexpr std::array<std::uint8_t, 3> kCardOfChoice = {kNoCard, 45, 254};

QString text(int id)
{
    return LoadTitleString(std::int16_t(id));
}

QString withExtension(const QString& path)
{
    return QFileInfo(path).fileName().contains(u'.') ? path : path + u'.' + kExtension;
}

bool samePath(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

// The target lies in the source's folder: a name that reaches elsewhere is refused.
bool isPlainFileName(const QString& name)
{
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QStringLiteral(".."));
}

// A card id read from the source; anything a byte cannot hold counts as no card.
std::uint8_t cardOf(const db::Value& value)
{
    if (value.isNull())
        return kNoCard;
    const std::int64_t id = value.toLong();
    return id >= 0 && id < kNoCard ? std::uint8_t(id) : kNoCard;
}

// The values Start changes, given back when the conversion fails.
struct TStartValues {
    std::int16_t DbVersion = gnDbVersion;
    QString DbPath = gsDbPath;
    std::uint8_t Country = gnCountry;
    std::uint8_t SystemId = gnSystemId;
    void restore() const
    {
        gnDbVersion = DbVersion;
        gsDbPath = DbPath;
        gnCountry = Country;
        gnSystemId = SystemId;
    }
};

// "complete", or what could not be carried over: the failed MMCs, the records left out by MMC.
QString outcomeMessage(const TConversionReport& report)
{
    QString message = text(kTextConverted);
    if (!report.Failed.empty()) {
        QStringList numbers;
        for (const std::int16_t mmc : report.Failed)
            numbers << QString::number(mmc);
        message = text(kTextSomeNotConverted) + u'\n' + numbers.join(QStringLiteral(", "));
    }
    if (!report.RowsWithoutPort.empty()) {
        QStringList counts;
        for (const auto& [mmc, rows] : report.RowsWithoutPort)
            counts << QStringLiteral("MMC %1: %2").arg(mmc).arg(rows);
        message += QStringLiteral("\n\n") + text(kTextRowsWithoutPort) + u'\n' + counts.join(QStringLiteral(", "));
    }
    return message;
}

QString temporaryFolderText(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return text(kTextTemporaryFolderFull);
    case EACCES:
    case EPERM:
    case EROFS:
        return text(kTextTemporaryFolderReadOnly);
    case ENOENT:
    case ENOTDIR:
        return text(kTextTemporaryFolderMissing);
    default:
        return text(kTextTemporaryFolderFailed);
    }
}

// The target lies beside the source: a folder that takes no new file (a write-protected
// medium) and a name the program lives on are told before anything is written; false then.
bool targetUsableOrTold(const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isWritable()) {
        dialogs::msgBox(text(kTextNotConverted) + u'\n' + text(kTextFolderTakesNoFile) + u'\n' + folder,
                        dialogs::OKOnly | dialogs::Critical);
        return false;
    }
    if (const std::optional<std::int16_t> refusal = ReplacedDatabaseRefusal(target)) {
        dialogs::msgBox(text(*refusal) + u'\n' + target, dialogs::OKOnly | dialogs::Exclamation);
        return false;
    }
    return true;
}

} // namespace

frmConvDb::frmConvDb(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmConvDb"));
    setModal(true);
    source_.SlotCards.fill(kNoCard);
    buildWindow();
    load();
}

frmConvDb::~frmConvDb()
{
    discardCopy();
}

void frmConvDb::buildWindow()
{
    cmdSource = Tagged(new QPushButton(this), 222);
    cmdSource->setObjectName(QStringLiteral("cmdSource"));
    cmdSource->setAutoDefault(false);
    connect(cmdSource, &QPushButton::clicked, this, &frmConvDb::cmdSource_Click);
    lblSource = new QLabel(this);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    lblSource->setFrameShape(QFrame::Box);
    lblSource->setMinimumWidth(360);
    Label1[1] = Tagged(new QLabel(this), 223);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    connect(txtName, &QLineEdit::returnPressed, this, &frmConvDb::cmdStart_Click);
    Label1[0] = Tagged(new QLabel(this), 234);
    QFont bold = font();
    bold.setBold(true);
    Label1[0]->setFont(bold);
    lblCard = new QLabel(this);
    lblCard->setObjectName(QStringLiteral("lblCard"));
    lblCard->setFrameShape(QFrame::Box);
    lblCard->setAlignment(Qt::AlignCenter);
    lblCard->setFont(bold);
    Label2 = Tagged(new QLabel(this), kTextChangeTo);
    Label2->setFont(bold);
    cboCard = new QComboBox(this);
    cboCard->setObjectName(QStringLiteral("cboCard"));
    cboCard->addItems({text(kTextNoCard), QStringLiteral("AXIO3"), QStringLiteral("AXIO4(AA)")});
    cboCard->setFont(bold);
    cboCard->setEnabled(false);
    connect(cboCard, &QComboBox::activated, this, &frmConvDb::cboCard_Click);
    cmdStart = Tagged(new QPushButton(this), 224);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setAutoDefault(false);
    connect(cmdStart, &QPushButton::clicked, this, &frmConvDb::cmdStart_Click);
    cmdClose = Tagged(new QPushButton(this), 102);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    prgConv = new QProgressBar(this);
    prgConv->setObjectName(QStringLiteral("prgConv"));
    prgConv->setValue(0);

    auto* layout = new QGridLayout(this);
    layout->addWidget(cmdSource, 0, 0);
    layout->addWidget(lblSource, 0, 1, 1, 3);
    layout->addWidget(Label1[1], 1, 0);
    layout->addWidget(txtName, 1, 1, 1, 3);
    layout->addWidget(Label1[0], 2, 1, 1, 3);
    layout->addWidget(lblCard, 3, 1);
    layout->addWidget(Label2, 3, 2, Qt::AlignRight);
    layout->addWidget(cboCard, 3, 3);
    layout->addWidget(prgConv, 4, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons, 5, 0, 1, 4);
}

void frmConvDb::load()
{
    constexpr int kLeft = 3200 / 15;   // twips at 15 a pixel
    constexpr int kTop = 1500 / 15;
    move(kLeft, kTop);
    setWindowTitle(text(220) + QStringLiteral(" ( ") + gsOldSystemName + QStringLiteral("-RKB3/RKB4 \u2192 ")
                   + gsSystemName + QStringLiteral(" )"));
    TranslateCaptions(this);
    lblCard->setText(text(kTextNoCard));
    cboCard->setCurrentIndex(0);
    cboCard_Click();
    setMinimumWidth(dialogs::widthForTitle(windowTitle()));
    adjustSize();
}

void frmConvDb::cboCard_Click()
{
    const int choice = cboCard->currentIndex();
    source_.SlotCards[kCardChoiceSlot] = choice >= 0 && choice < int(kCardOfChoice.size()) ? kCardOfChoice[choice] : kNoCard;
}

void frmConvDb::cmdSource_Click()
{
    setEnabled(false);
    const QString filter = text(2143) + u'(' + QStringLiteral("*.") + kExtension + QStringLiteral(");;") + text(2141)
        + QStringLiteral("(*.*)");
    // A typed name is taken as typed: it gets the extension, and a missing file is reported.
    constexpr bool kExistingOnly = false;
    const QString chosen = dialogs::openFileName(text(kTextSourceTitle), userDbDir(), filter, kExistingOnly);
    setEnabled(true);
    if (!chosen.isEmpty())
        chooseSource(withExtension(chosen));
}

// A path that names no file leaves no source, so Start never begins from it; a pipe or a
// device is refused as unreadable before anything opens it.
void frmConvDb::chooseSource(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        // A link that leads nowhere (its target gone, or links in a loop) is told as such.
        const bool brokenLink = NameIsTaken(path);
        dialogs::msgBox(brokenLink ? text(kTextBrokenLink) + u'\n' + path : text(kTextNoFile),
                        brokenLink ? dialogs::OKOnly | dialogs::Exclamation : dialogs::OKOnly | dialogs::Information);
        source_.Path.clear();
        discardCopy();
    } else {
        source_.Path = path;
        if (!CheckOpendFile()) {
            source_.Path.clear();
            discardCopy();
        }
    }
    lblSource->setText(source_.Path);
    lblSource->setToolTip(source_.Path);
}

void frmConvDb::discardCopy()
{
    DiscardTemporary(source_.Copy);
    source_.Copy.clear();
}

// The source is only read: its copy in the temporary folder is repaired and read in its place,
// so a write-protected file converts and no chosen file is ever rewritten. One retry after any
// failure of the first run, with a second repair for a file the engine did not recognise; a
// failure of the second run refuses the source. A temporary folder that cannot take the copy
// is told as such: the source is not at fault.
bool frmConvDb::CheckOpendFile()
{
    discardCopy();
    try {
        return checkSource();
    } catch (const TemporaryFolderError& error) {
        dialogs::msgBox(temporaryFolderText(error.Error) + u'\n' + error.Folder, dialogs::OKOnly | dialogs::Critical);
        return false;
    }
}

bool frmConvDb::checkSource()
{
    try {
        source_.Copy = CopyIntoTemporaryFolder(source_.Path);
        db::Database::repair(source_.Copy);
        return readSource();
    } catch (const TemporaryFolderError&) {
        throw;
    } catch (const std::exception& firstRun) {
        try {
            if (source_.Copy.isEmpty())
                source_.Copy = CopyIntoTemporaryFolder(source_.Path);
            const auto* engineError = dynamic_cast<const db::Error*>(&firstRun);
            if (engineError && engineError->number() == db::kErrUnrecognisedFormat)
                db::Database::repair(source_.Copy);
            return readSource();
        } catch (const TemporaryFolderError&) {
            throw;
        } catch (const std::exception&) {
            dialogs::msgBox(text(kTextUnreadable) + u'\n' + source_.Path, dialogs::OKOnly | dialogs::Critical);
            return false;
        }
    }
}

bool frmConvDb::readSource()
{
    source_.Passcode.clear();
    source_.CountryName.clear();
    const auto file = db::Database::open(source_.Copy);
    gsSql = QStringLiteral("SELECT * FROM file_info ");
    const auto identity = file->openRecordset(gsSql);
    identity->findFirst(QStringLiteral("use = true"));
    if (identity->noMatch())
        return false;
    const QString passcode = identity->field(9).textOr().trimmed();
    if (!passcodeGiven(passcode))
        return false;
    const db::Value systemId = identity->field(8);
    if (systemId.isNull() || systemId.toLong() < kFirstOldSystemId || systemId.toLong() > kLastOldSystemId) {
        dialogs::msgBox(text(kTextWrongSystem), dialogs::OKOnly | dialogs::Critical);
        return false;
    }
    gnSystemId = std::uint8_t(systemId.toLong());
    const db::Value country = identity->field(4);
    if (!country.isNull() && country.toLong() >= 0 && country.toLong() < 255)
        gnCountry = std::uint8_t(country.toLong());
    source_.CountryName = identity->field(5).textOr().trimmed();
    source_.Passcode = passcode;
    identity->close();
    readCards(*file);
    file->close();
    return true;
}

// Asked until the answer is right or empty (also Cancel); letter case counts.
bool frmConvDb::passcodeGiven(const QString& stored)
{
    for (;;) {
        const QString answer = dialogs::passcodeBox(text(kTextEnterPasscode));
        if (answer.isEmpty())
            return false;
        if (answer.trimmed() == stored)
            return true;
        dialogs::msgBox(text(kTextWrongPasscode), dialogs::OKOnly | dialogs::Critical);
    }
}

// The cards of slots 0 to 9 of cabinet 0. A card in slot 2 offers the choice of its new
// card, which starts at "None" again for every source.
void frmConvDb::readCards(db::Database& file)
{
    lblCard->setText(text(kTextNoCard));
    cboCard->setEnabled(false);
    cboCard->setCurrentIndex(0);
    gsSql = QStringLiteral("SELECT * FROM 999 ");
    const auto cards = file.openRecordset(gsSql);
    for (int slot = 0; slot < kSourceSlots; ++slot) {
        source_.SlotCards[slot] = kNoCard;
        cards->findFirst(QStringLiteral("cabinet_no = 0 and slot_no = ") + QString::number(slot));
        if (cards->noMatch())
            continue;
        const std::uint8_t card = cardOf(cards->field(2));
        if (card == kNoCard)
            continue;
        if (slot == kCardChoiceSlot) {
            lblCard->setText(QStringLiteral("AXIO"));
            cboCard->setEnabled(true);
        } else {
            source_.SlotCards[slot] = card;
        }
    }
    cards->close();
    cboCard_Click();
}

void frmConvDb::cmdStart_Click()
{
    setEnabled(false);
    startConversion();
    setEnabled(true);
}

void frmConvDb::startConversion()
{
    const QString name = txtName->text().trimmed();
    if (source_.Path.isEmpty() || name.isEmpty()) {
        dialogs::msgBox(text(source_.Path.isEmpty() ? kTextNoSource : kTextNoName),
                        dialogs::OKOnly | dialogs::Information);
        return;
    }
    const QString target = QFileInfo(source_.Path).absolutePath() + u'/' + withExtension(name);
    if (!isPlainFileName(name) || samePath(target, source_.Path)) {
        dialogs::msgBox(text(kTextNameRefused), dialogs::OKOnly | dialogs::Information);
        return;
    }
    if (!targetUsableOrTold(target))
        return;
    if (QFileInfo::exists(target)
        && dialogs::msgBox(text(kTextTargetExists) + u'\n' + text(kTextOverwrite),
                           dialogs::YesNo | dialogs::Question | dialogs::DefaultButton2)
               != dialogs::Yes)
        return;
    const TStartValues before;
    gnDbVersion = kOldestVersion;
    ShowUpgradeWindow();
    gsDbPath = target;
    TConversionReport report;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const NewFileOutcome outcome = ConvertOlderDatabase(
        target, source_, [this](int done, int total) { showProgress(done, total); }, report);
    QApplication::restoreOverrideCursor();
    if (outcome.result != NewFileResult::Made) {
        before.restore();
        prgConv->setValue(0);
        dialogs::msgBox(ReasonNotMade(outcome, target, {kTextNotConverted, kTextNotConvertedDiskFull, kTextNotConvertedBecause}),
                        dialogs::OKOnly | dialogs::Critical);
        return;
    }
    dialogs::msgBox(outcomeMessage(report), dialogs::OKOnly | dialogs::Information);
    accept();
}

void frmConvDb::showProgress(int done, int total)
{
    prgConv->setMaximum(total);
    prgConv->setValue(done);
    QCoreApplication::processEvents();
}

void ShowConversionWindow()
{
    frmConvDb window(Windows().mainWindow());
    window.exec();
    // The run's upgrade window and message boxes leave no window active: the keys go back to
    // the main window.
    if (QWidget* main = Windows().mainWindow())
        main->activateWindow();
}
