#pragma once
// A box no test scripted fails the test at once, naming its text, and is answered as its
// window's Escape would: never a window that waits for a click nobody gives until the test's
// time-out. A test that answers a shown window itself lifts it with dialogs::ShownWindows.

#include "core/dialogs.h"

#include <gtest/gtest.h>

class FailOnUnscriptedPrompts : public dialogs::UnscriptedGuard {
public:
    FailOnUnscriptedPrompts()
        : dialogs::UnscriptedGuard([](const dialogs::Prompt& prompt) {
            ADD_FAILURE() << "a box no test scripted: \"" << prompt.text.toStdString() << "\" (title \""
                          << prompt.title.toStdString() << "\")";
        })
    {
    }
};
