/*
 * Returns the text last given to SetCommandLine, even an empty one; without one, joins the process
 * arguments after the first with single spaces.
 */
#include "shellstate/command_line.h"

#include <QCoreApplication>

#include <optional>

namespace {

std::optional<QString>& commandLineSlot()
{
    static std::optional<QString> commandLine;
    return commandLine;
}

} // namespace

QString CommandLine()
{
    if (commandLineSlot())
        return *commandLineSlot();
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

void SetCommandLine(const QString& commandLine)
{
    commandLineSlot() = commandLine;
}
