#pragma once
// The scopes of one kind alive at once, counted: a routine, a run or a save that holds one while
// it works is asked for by its kind (active()), never by a flag each caller sets and clears.

template <class Kind>
class ScopeCount {
public:
    ScopeCount() { ++alive(); }
    ~ScopeCount() { --alive(); }
    ScopeCount(const ScopeCount&) = delete;
    ScopeCount& operator=(const ScopeCount&) = delete;

    static bool active() { return alive() > 0; }

private:
    static int& alive()
    {
        static int count = 0;
        return count;
    }
};
