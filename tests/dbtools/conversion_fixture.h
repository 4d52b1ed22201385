#pragma once
// The conversion window over a copy of the older-system fixture file in DB_USER, with the
// definitions open and the shell's values as they are before any file is open.

#include "../app/shell_fixture.h"

#include "db/db.h"

#include <QString>

#include <functional>
#include <memory>

class frmConvDb;
class QTimer;

class ConversionTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A copy of the fixture file at `path` (DB_USER/veltrix.dpl unless named).
    QString copySource(const QString& name = QStringLiteral("veltrix.dpl")) const;
    // Runs one statement on the file.
    static void change(const QString& path, const QString& sql);

    // A click on Source answered with `path`; the rest of the user's answers come from `user`.
    void chooseSource(dialogs::Script& user, const QString& path);
    // The fixture source chosen and accepted with its passcode.
    void acceptFixtureSource();
    // The target name typed and Enter pressed; `version` is chosen in the target window
    // (empty: Cancel there), after `atVersionWindow` ran.
    void startWithName(const QString& name, const QString& version = {},
                       const std::function<void()>& atVersionWindow = {});

    std::unique_ptr<frmConvDb> window_;
    QString source_;
};

// Runs `drive` on the modal window of type W once it shows.
std::unique_ptr<QTimer> whenModalShown(const QMetaObject& type, std::function<void(QWidget&)> drive);
