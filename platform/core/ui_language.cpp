/*
 * Switches the default locale and Qt's own texts together. The index becomes a locale first, which
 * then picks the translation to load. One static slot carries the installed translator from one
 * call to the next.
 */
#include "core/ui_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace ui_language {
namespace {

QLocale localeOf(int languageIndex)
{
    switch (languageIndex) {
    case 1: return QLocale(QLocale::Korean, QLocale::SouthKorea);
    case 7: return QLocale(QLocale::Italian, QLocale::Italy);
    case 8: return QLocale(QLocale::Spanish, QLocale::Spain);
    case 10: return QLocale(QLocale::Russian, QLocale::Russia);
    default: return QLocale(QLocale::English, QLocale::UnitedStates);
    }
}

std::unique_ptr<QTranslator>& installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

void apply(int languageIndex)
{
    const QLocale locale = localeOf(languageIndex);
    QLocale::setDefault(locale);
    // Comes before the return for English, so a change from Korean to English also takes the
    // Korean words out.
    if (installed()) {
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
    if (locale.language() == QLocale::English)
        return;
    auto translator = std::make_unique<QTranslator>();
    // A missing translation leaves Qt's English words.
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        // Qt keeps only the pointer, so the slot must own the translator while it is installed.
        installed() = std::move(translator);
    }
}

} // namespace ui_language
