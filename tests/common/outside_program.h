#pragma once
// Programs outside the test that a test starts (pdftotext, our own helpers): one that cannot
// start fails the test naming it, instead of leaving an empty output for a later check to
// misread.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

// Starts `program`; fails the running test, naming the program, when it does not start.
inline bool startOutsideProgram(QProcess& process, const QString& program, const QStringList& arguments)
{
    process.start(program, arguments);
    if (process.waitForStarted(30000))
        return true;
    ADD_FAILURE() << "the test's helper program " << program.toStdString()
                  << " could not start: " << process.errorString().toStdString();
    return false;
}

// What `program` writes to its standard output, run to its end; empty (and the test failed,
// naming the program) when it does not start.
inline QString outputOfOutsideProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    if (!startOutsideProgram(process, program, arguments))
        return {};
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
