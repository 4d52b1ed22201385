#pragma once
// A matcher for the message boxes the scripted user was shown:
//   EXPECT_THAT(user.prompts(), ElementsAre(IsMessage({.text = text(2275), .title = text(2276)})));
// A title or style that the expectation leaves out is not compared.

#include "core/dialogs.h"

#include <gmock/gmock.h>

#include <optional>
#include <ostream>
#include <utility>

struct ExpectedMessage {
    QString text;
    std::optional<QString> title = std::nullopt;
    std::optional<int> style = std::nullopt;
};

namespace dialogs {

// Failure messages show a prompt by its texts and style rather than by its bytes.
inline void PrintTo(const Prompt& prompt, std::ostream* out)
{
    *out << "{kind " << int(prompt.kind) << ", title \"" << prompt.title.toStdString() << "\", text \""
         << prompt.text.toStdString() << "\", style " << prompt.style << "}";
}

} // namespace dialogs

class MessageMatcher {
public:
    using is_gtest_matcher = void;

    explicit MessageMatcher(ExpectedMessage expected)
        : expected_(std::move(expected))
    {
    }

    bool MatchAndExplain(const dialogs::Prompt& prompt, std::ostream* /*why*/) const
    {
        return prompt.kind == dialogs::PromptKind::Message && prompt.text == expected_.text &&
               (!expected_.title || prompt.title == *expected_.title) &&
               (!expected_.style || prompt.style == *expected_.style);
    }

    void DescribeTo(std::ostream* out) const
    {
        *out << "is a message box \"" << expected_.text.toStdString() << "\"";
        if (expected_.title)
            *out << " titled \"" << expected_.title->toStdString() << "\"";
        if (expected_.style)
            *out << " of style " << *expected_.style;
    }

    void DescribeNegationTo(std::ostream* out) const
    {
        *out << "not ";
        DescribeTo(out);
    }

private:
    ExpectedMessage expected_;
};

inline MessageMatcher IsMessage(ExpectedMessage expected)
{
    return MessageMatcher(std::move(expected));
}
