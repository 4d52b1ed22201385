#pragma once
// Membership of an MMC number in the fixed lists and ranges the sheet window's rules name.

#include <algorithm>
#include <initializer_list>

struct MmcSpan {
    int first;
    int last;   // inclusive
};

inline bool InMmcSpans(int mmc, std::initializer_list<MmcSpan> spans)
{
    return std::any_of(spans.begin(), spans.end(),
                       [mmc](const MmcSpan& span) { return mmc >= span.first && mmc <= span.last; });
}

inline bool InMmcList(int mmc, std::initializer_list<int> numbers)
{
    return std::find(numbers.begin(), numbers.end(), mmc) != numbers.end();
}
