/*
 * Pins down how a Value turns into a number, text or truth value, and how quote() writes a text
 * into SQL. Conversions follow Visual Basic, with Null kept apart from empty text throughout;
 * failures are checked by error number, where 0 means none.
 */
#include "db_fixture.h"

using db::Value;
using dbtest::errorOf;

namespace {

struct LongCase {
    Value in;
    std::int64_t expected;
    int error;
};

TEST(DbValueTest, ToLongConvertsAsVbDoes)
{
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A text must be a number as
    // a whole: blanks around it pass, "12abc" doesn't.
    const LongCase cases[] = {
        {Value(12), 12, 0},
        {Value(2.5), 2, 0},            // half to even
        {Value(3.5), 4, 0},
        {Value(-2.5), -2, 0},
        {Value(2.6), 3, 0},
        {Value("12"), 12, 0},
        {Value(" 7 "), 7, 0},
        {Value("-3.5"), -4, 0},
        {Value("1e3"), 1000, 0},
        {Value("abc"), 0, db::kErrTypeMismatch},
        {Value(""), 0, db::kErrTypeMismatch},
        {Value("12abc"), 0, db::kErrTypeMismatch},
        {Value(), 0, db::kErrInvalidUseOfNull},
    };
    for (const LongCase& c : cases) {
        std::int64_t got = 0;
        // textOr() is used for the message because toText() raises an error on Null.
        EXPECT_EQ(errorOf([&] { got = c.in.toLong(); }), c.error) << c.in.textOr("Null").toStdString();
        if (c.error == 0)
            EXPECT_EQ(got, c.expected) << c.in.toText().toStdString();
    }
}

TEST(DbValueTest, ToTextGivesShortestDecimalForms)
{
    // True is -1 in Visual Basic, and its text follows.
    const std::pair<Value, const char*> cases[] = {
        {Value(12), "12"}, {Value(-1), "-1"}, {Value(1.5), "1.5"}, {Value(2.0), "2"},
        {Value(0.1), "0.1"}, {Value(true), "-1"}, {Value("x"), "x"}, {Value(""), ""},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(v.toText(), QString::fromUtf8(text));
    EXPECT_EQ(errorOf([] { Value().toText(); }), db::kErrInvalidUseOfNull);
}

TEST(DbValueTest, NullAndEmptyTextDiffer)
{
    EXPECT_TRUE(Value().isNull());
    EXPECT_FALSE(Value("").isNull());
    EXPECT_FALSE(Value() == Value(""));
    // The fallback replaces Null only; an empty text is returned as it is.
    EXPECT_EQ(Value().textOr("none"), "none");
    EXPECT_EQ(Value("").textOr("none"), "");
    EXPECT_EQ(Value().longOr(-32768), -32768);
}

TEST(DbValueTest, ToBoolReadsNumbersAndTrueFalseTexts)
{
    EXPECT_TRUE(Value(-1).toBool());
    EXPECT_FALSE(Value(0).toBool());
    EXPECT_TRUE(Value("True").toBool());
    EXPECT_FALSE(Value("false").toBool());
    EXPECT_EQ(errorOf([] { Value("maybe").toBool(); }), db::kErrTypeMismatch);
}

TEST(DbValueTest, QuoteDoublesApostrophes)
{
    EXPECT_EQ(db::quote("O'Brien"), "'O''Brien'");
    EXPECT_EQ(db::quote(""), "''");
    // Two apostrophes become four, and the enclosing pair makes six.
    EXPECT_EQ(db::quote("''"), "''''''");
}

}  // namespace
