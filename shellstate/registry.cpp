#include "shellstate/registry.h"

#include "core/settings.h"

namespace {

// The section of a sub-key of the program's key; empty for any other key, which holds nothing.
QString sectionOf(const QString& subKey)
{
    if (!subKey.startsWith(gsRegKey, Qt::CaseInsensitive))
        return {};
    const QString section = subKey.mid(gsRegKey.size());
    return section.contains(QLatin1Char('\\')) ? QString() : section;
}

} // namespace

QString RegGetString(RegistryHive, const QString& subKey, const QString& valueName)
{
    const QString section = sectionOf(subKey);
    if (section.isEmpty())
        return {};
    return settings::get(section, valueName);
}

void RegSetString(RegistryHive, const QString& subKey, const QString& valueName, const QString& data)
{
    const QString section = sectionOf(subKey);
    if (!section.isEmpty())
        settings::set(section, valueName, data);
}
