#pragma once
// A test's wait for something outside the program's clock (the window system's activation, the
// simulator's receipt): the program's waits run scaled down in tests, this bound must not, or a
// loaded machine fails a test that a quiet one passes.

#include "core/wait.h"

#include <cmath>
#include <functional>

inline bool waitUntilOutside(const std::function<bool()>& done, int realMs = 10000)
{
    return waitUntil(done, int(std::ceil(realMs / timing::scale())));
}
