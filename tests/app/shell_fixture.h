#pragma once
// A program folder of its own for each test (copies of the built definitions database and
// template, an empty settings file), scaled timers, and helpers to start the program as far
// as its main window.

#include "../common/unscripted_prompts.h"

#include "core/dialogs.h"

#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>

class derEdevud;
namespace grid { class GridModel; }

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString pathOf(const QString& name) const { return dir_.filePath(name); }
    QString settingsPath() const { return pathOf("settings.ini"); }
    // Replaces the settings file with this INI text.
    void writeSettings(const QString& iniText);
    QString settingsText() const;
    // The stored text, read past the program's own layer; "<none>" when the value is missing.
    QString stored(const QString& section, const QString& name) const;

    // Main, then the start window's OK: the main window in start mode.
    derEdevud& startProgram(const QString& commandLine = {});

    QTemporaryDir dir_;
    std::optional<FailOnUnscriptedPrompts> unscripted_;
};

// A sheet window as the main window sees one: counted in gnOpenSheets while open, with a
// grid model named grdForm.
class StandInSheet : public QWidget {
public:
    StandInSheet();
    grid::GridModel* grdForm;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// Opens a stand-in sheet window in the main window.
StandInSheet* openStandInSheet(derEdevud& window);

// The text of a text id in the current language.
QString text(int id);
