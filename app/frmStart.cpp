#include "app/frmStart.h"

#include "app/derEdevud.h"
#include "app/start_picture.h"
#include "app/startup.h"
#include "core/ansi.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "core/regular_file.h"
#include "core/ui_language.h"
#include "core/vb.h"
#include "db/db.h"
#include "db/file_seal.h"
#include "sheetdef/lookups.h"
#include "shellstate/command_line.h"
#include "shellstate/registry.h"
#include "shellstate/shell_globals.h"
#include "shellstate/temporary_files.h"
#include "shellstate/text_lookup.h"
#include "shellstate/whole_file.h"
#include "shellstate/write_target.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

const QString gsVersionString = QStringLiteral("T3.75b 2009.01.23");

namespace {

QPointer<frmStart>& startWindowSlot()
{
    static QPointer<frmStart> window;
    return window;
}

class SplashPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintStartPicture(painter, rect(), font());
    }
};

QString commLinkDbPath()
{
    return dbDir() + QStringLiteral("/LinkInfo.mdb");
}

// The user mode the command line gives: "/mode:" then a character whose value is not 0.
// Empty when the switch is absent.
std::optional<std::uint8_t> userModeFromCommandLine()
{
    const QString line = CommandLine();
    const QString kSwitch = QStringLiteral("/mode:");
    const int at = vb::InStr(line, kSwitch);
    if (at == 0)
        return std::nullopt;
    const QString next = vb::Mid(line, at + kSwitch.size(), 1);
    return vb::Val(next) != 0 ? 1 : 0;
}

// The tables every start and every sheet read from the definitions database.
constexpr const char* kDefinitionTables[] = {
    "lang_table", "sheet_draw", "mmc_text", "item_select", "item_default", "item_info", "BeforeEdit",
    "KeyPressEdit", "AfterEdit", "TREE_TEXT", "LineType", "card_define", "device_define", "port_info",
    "db_info", "version_info", "conv_db",
};
constexpr std::int16_t kAnyText = 2010;
constexpr std::int16_t kTextUserMode = 9542;
constexpr std::int16_t kTextOK = 9543;
constexpr std::int16_t kTextCancel = 9544;
constexpr std::int16_t kTextLinkSettingsMadeAnew = 9994;   // followed by the damaged file's new name

// No text of the definitions can say they are lost: the box is held here, in each language
// the program offers (%1: the file).
struct LostDefinitionsText {
    std::uint8_t language;
    const char* text;
};
constexpr LostDefinitionsText kDefinitionsUnreadable[] = {
    {0, "The program's definitions database is missing or damaged, so the program cannot start:\n%1\n"
    "Reinstall the program."},
    {1, "프로그램의 정의 데이터베이스가 없거나 손상되어 프로그램을 시작할 수 없습니다:\n%1\n"
    "프로그램을 다시 설치하십시오."},
    {7, "Il database delle definizioni del programma manca o è danneggiato, quindi il programma non può "
    "avviarsi:\n%1\nReinstallare il programma."},
    {8, "La base de datos de definiciones del programa falta o está dañada, por lo que el programa no puede "
    "iniciarse:\n%1\nVuelva a instalar el programa."},
    {10, "База данных определений программы отсутствует или повреждена, поэтому программа не может "
    "запуститься:\n%1\nПереустановите программу."},
};

// A sound database file that holds the definition tables and its texts: made gdbSheetInfo.
bool definitionsOpened(const QString& path)
{
    if (!IsRegularFile(path))
        return false;
    gdbSheetInfo = db::Database::open(path);
    // As the build sealed them the definitions are sound; any other file is walked page by page.
    if (!db::sealHolds(path) && !gdbSheetInfo->isIntact())
        return false;
    for (const char* table : kDefinitionTables) {
        if (!gdbSheetInfo->hasTable(QLatin1String(table)))
            return false;
    }
    LoadTitleString(kAnyText);   // reads every text of the language: a damaged table throws here
    return true;
}

QString lostDefinitionsText()
{
    for (const LostDefinitionsText& lost : kDefinitionsUnreadable) {
        if (lost.language == gnLanguage)
            return QString::fromUtf8(lost.text);
    }
    return QString::fromUtf8(kDefinitionsUnreadable[0].text);
}

// False, with the box that names the file told, when the definitions cannot serve the program.
bool openDefinitions()
{
    const QString path = DefinitionsPath();
    bool opened = false;
    try {
        opened = definitionsOpened(path);
    } catch (const std::exception&) {
        opened = false;
    }
    if (opened)
        return true;
    gdbSheetInfo.reset();
    ClearTitleCache();
    dialogs::msgBox(lostDefinitionsText().arg(QDir::toNativeSeparators(path)),
                    dialogs::OKOnly | dialogs::Critical);
    return false;
}

// The leading number of a stored text as a byte; 0 when nothing is stored or it does not fit.
std::uint8_t storedByte(const QString& section, const QString& name)
{
    const QString text = RegGetString(HKEY_LOCAL_MACHINE, gsRegKey + section, name);
    try {
        const double value = vb::Val(text);
        return value >= 0 && value <= 255 ? std::uint8_t(value) : 0;
    } catch (const vb::Error&) {
        return 0;
    }
}

// The engine makes a database only where no file is: the working name is freed for it.
void makeLinkDatabaseAt(const QString& path)
{
    QFile::remove(path);
    auto linkDb = db::Database::create(path);
    db::TableDef commInfo;
    commInfo.name = QStringLiteral("comm_info");
    const auto field = [](const char* name, db::FieldType type, int size = 0) {
        db::FieldDef def;
        def.name = QLatin1String(name);
        def.type = type;
        def.size = size;
        return def;
    };
    commInfo.fields = {
        field("address", db::FieldType::Text, 255),
        field("port", db::FieldType::Text, 21),
        field("kind", db::FieldType::Byte),
        field("upgrade", db::FieldType::Boolean),
    };
    linkDb->createTable(commInfo);
    linkDb->close();
}

// The file as the link database; nothing when it is none (empty, damaged, another file).
std::shared_ptr<db::Database> linkDatabaseAt(const QString& path)
{
    try {
        auto link = db::Database::open(path);
        if (link->hasTable(QStringLiteral("comm_info")))
            return link;
    } catch (const db::Error& error) {
        if (error.number() != db::kErrUnrecognisedFormat)
            throw;
    }
    return nullptr;
}

QString asideName(const QString& path)
{
    const QFileInfo file(path);
    return file.path() + u'/' + file.completeBaseName() + QStringLiteral("-damaged.") + file.suffix();
}

} // namespace

void CreateLinkDatabase(const QString& path)
{
    if (const std::optional<std::int16_t> refusal = MadeDatabasePathRefusal(path))
        throw std::runtime_error((LoadTitleString(*refusal) + u'\n' + QDir::toNativeSeparators(path)).toStdString());
    const QString made = CreateTemporaryBeside(path, QFileInfo(path).fileName());
    if (made.isEmpty())
        throw db::Error(db::kErrEngine, QStringLiteral("No file can be made beside '%1'.").arg(path));
    int error = 0;
    try {
        makeLinkDatabaseAt(made);
        error = PutInPlace(made, path);
    } catch (...) {
        DiscardTemporary(made);
        throw;
    }
    DiscardTemporary(made);   // gone by the rename when it went through
    if (error)
        throw db::Error(db::kErrEngine, QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(": ") + path);
}

std::shared_ptr<db::Database> OpenLinkDatabase(const QString& path)
{
    if (!QFile::exists(path))
        CreateLinkDatabase(path);
    if (auto link = linkDatabaseAt(path))
        return link;
    // Kept for whoever looks into it; the link settings it held are entered again.
    const QString aside = asideName(path);
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0)
        throw db::Error(db::kErrEngine, QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + path);
    CreateLinkDatabase(path);
    dialogs::msgBox(LoadTitleString(kTextLinkSettingsMadeAnew) + u'\n' + QDir::toNativeSeparators(aside),
                    dialogs::OKOnly | dialogs::Exclamation);
    return db::Database::open(path);
}

frmStart::frmStart(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmStart"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    tmrWait.setInterval(1000);
    tmrWait.setOnTimeout([this] {
        tmrWait.setEnabled(false);
        cmdButtons_Click(0);
    });
}

frmStart::~frmStart()
{
    DiscardMainWindowAhead();   // none after OK: its main window took it
}

void frmStart::buildWindow()
{
    auto* picture1 = new SplashPicture(this);
    picture1->setFixedSize(kStartPictureSize);

    auto* picture2 = new QWidget(this);
    picture2->setAutoFillBackground(true);
    QPalette grey = picture2->palette();
    grey.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    picture2->setPalette(grey);
    lblUserMode = new QLabel(QStringLiteral("User Mode"), picture2);
    cboUser = new QComboBox(picture2);
    cboUser->addItems({QStringLiteral("SUPER"), QStringLiteral("ADMIN")});
    cmdButtons[0] = new QPushButton(QStringLiteral("OK"), picture2);
    cmdButtons[1] = new QPushButton(QStringLiteral("Cancel"), picture2);
    auto* row = new QHBoxLayout(picture2);
    row->addWidget(lblUserMode);
    row->addWidget(cboUser, 1);
    row->addSpacing(24);
    row->addWidget(cmdButtons[0]);
    row->addWidget(cmdButtons[1]);
    // The style draws the controls' frames from their window colour: the application's, not
    // the grey band's.
    for (QWidget* control : std::initializer_list<QWidget*>{cboUser, cmdButtons[0], cmdButtons[1]}) {
        QPalette own = control->palette();
        own.setColor(QPalette::Window, QApplication::palette(control).color(QPalette::Window));
        control->setPalette(own);
    }
    for (int i = 0; i < 2; ++i)
        connect(cmdButtons[i], &QPushButton::clicked, this, [this, i] { cmdButtons_Click(i); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(picture1);
    layout->addWidget(picture2);
    setFixedSize(480, 230);
}

bool frmStart::load()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    gnLanguage = storedByte(QStringLiteral("FORMDEF"), QStringLiteral("USE_LANG"));
    ansi::setCodePageForLanguage(gnLanguage);
    ui_language::apply(gnLanguage);
    if (!openDefinitions())
        return false;
    showCaptionsInLanguage();
    try {
        // Written only when it changed: a write is synced to the disk before the window shows.
        QSettings perUser(QSettings::UserScope, QStringLiteral("VIZIZAVUZ"));
        const QString language = QString::number(gnLanguage);
        if (perUser.value(QStringLiteral("FORMDEF/USE_LANG")).toString() != language)
            perUser.setValue(QStringLiteral("FORMDEF/USE_LANG"), language);
        gdbLinkInfo = OpenLinkDatabase(commLinkDbPath());
    } catch (const std::exception& e) {
        dialogs::msgBox(QString::fromUtf8(e.what()), dialogs::OKOnly | dialogs::Critical);
        return false;
    }

    const std::optional<std::uint8_t> fromSwitch = userModeFromCommandLine();
    gnUserMode = fromSwitch ? *fromSwitch : storedByte(QStringLiteral("FORMDEF"), QStringLiteral("USER_MODE"));
    cboUser->setCurrentIndex(gnUserMode < cboUser->count() ? gnUserMode : -1);
    tmrWait.setEnabled(true);

    gsOldSystemName = QStringLiteral("Veltrix100");
    gsSystemName = gsStartSystemName;
    return true;
}

// Built before the language is known, the captions are in English until the definitions open.
void frmStart::showCaptionsInLanguage()
{
    lblUserMode->setText(LoadTitleString(kTextUserMode));
    cmdButtons[0]->setText(LoadTitleString(kTextOK));
    cmdButtons[1]->setText(LoadTitleString(kTextCancel));
}

// The frame drawn here, not by a style sheet: a style sheet would bring the style sheet
// machinery into the start, a few milliseconds before the window first shows.
void frmStart::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter frame(this);
    frame.setPen(QColor(0x40, 0x40, 0x40));
    frame.drawRect(rect().adjusted(0, 0, -1, -1));
    // Queued: after the drawing of the whole window has gone to the screen.
    if (!std::exchange(drawn_, true))
        QTimer::singleShot(0, this, [] { BuildMainWindowAhead(); });
}

void frmStart::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    cmdButtons[0]->setFocus();
}

void frmStart::cmdButtons_Click(int index)
{
    if (index == 0) {
        acceptUserMode();
        return;
    }
    tmrWait.setEnabled(false);
    close();
    EndProgram();
}

void frmStart::acceptUserMode()
{
    tmrWait.setEnabled(false);
    gnUserMode = std::uint8_t(std::max(0, cboUser->currentIndex()));
    RegSetString(HKEY_LOCAL_MACHINE, gsRegKey + QStringLiteral("FORMDEF"), QStringLiteral("USER_MODE"),
                 QString::number(gnUserMode));
    close();
    ShowMainWindow();
}

bool ShowStartWindow()
{
    auto* window = new frmStart;
    if (!window->load()) {
        delete window;
        return false;
    }
    startWindowSlot() = window;
    window->show();
    return true;
}

QString DefinitionsPath()
{
    return dbDir() + QStringLiteral("/SheetInfo.mdb");
}

frmStart* StartWindow()
{
    return startWindowSlot().data();
}
