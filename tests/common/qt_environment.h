#pragma once
// The Qt application object of a test program: made before its first test, gone after its
// last. Every test program registers exactly one, in a file all its tests share:
//   const auto* const environment =
//       ::testing::AddGlobalTestEnvironment(new QtEnvironment<QApplication>("app_tests"));
// A program whose main made the application already (tests/common/event_loop_main.cpp) keeps
// that one.

#include <QCoreApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

template <class Application>
class QtEnvironment : public ::testing::Environment {
public:
    explicit QtEnvironment(std::string programName)
        : name_(std::move(programName))
    {
    }

    void SetUp() override
    {
        if (!QCoreApplication::instance())
            app_ = std::make_unique<Application>(argc_, argv_);
        // What a test leaves in the per-user folders stays out of the user's own.
        QStandardPaths::setTestModeEnabled(true);
    }
    void TearDown() override { app_.reset(); }

private:
    // The application keeps references to its arguments: they live as long as it does.
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {name_.data(), nullptr};
    std::unique_ptr<Application> app_;
};
