/*
 * Cuts a text into tokens in one pass from left to right. The loop in run skips blanks and lets
 * the next character choose a reader, which moves i_ past what it took and returns one token. Each
 * reader consumes at least one character or throws, and that is what ends the loop. Tokens keep
 * their start offset in the source text.
 */
#include "lexer.h"

#include "db/db.h"

namespace db::lex {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

[[noreturn]] void syntaxError(const QString& text, int pos, const char* what)
{
    throw Error(kErrSyntax, QStringLiteral("Syntax error (%1) in query expression '%2'.")
                                .arg(QLatin1String(what), text.mid(pos).left(40)));
}

// Holds a reference to the text, so the text must outlive the object; tokenize keeps both within
// one call.
class Lexer {
public:
    explicit Lexer(const QString& text) : s_(text) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        while (skipBlanks()) {
            const QChar c = s_[i_];
            if (c == u'\'' || c == u'"')
                out.push_back(quoted(c));
            else if (c == u'[')
                out.push_back(bracketed());
            else if (isDigit(c) || (c == u'.' && i_ + 1 < s_.size() && isDigit(s_[i_ + 1])))
                out.push_back(numberOrWord());
            else if (isWordChar(c))
                out.push_back(word());
            else
                out.push_back(symbol());
        }
        out.push_back(Token{Token::End, QString(), int(s_.size())});
        return out;
    }

private:
    bool skipBlanks()
    {
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
        return i_ < s_.size();
    }

    // 'text' or "text"; the quote doubled inside stands for itself.
    Token quoted(QChar q)
    {
        const int start = int(i_);
        QString value;
        ++i_;
        for (;;) {
            if (i_ >= s_.size())
                syntaxError(s_, start, "missing closing quote");
            if (s_[i_] == q) {
                if (i_ + 1 < s_.size() && s_[i_ + 1] == q) {
                    value += q;
                    i_ += 2;
                    continue;
                }
                ++i_;
                return Token{Token::String, value, start};
            }
            value += s_[i_++];
        }
    }

    // The first closing bracket ends the name, with no escape for one inside; "[Order No]" gives
    // the text Order No.
    Token bracketed()
    {
        const int start = int(i_);
        const qsizetype close = s_.indexOf(u']', i_);
        if (close < 0)
            syntaxError(s_, start, "missing closing bracket");
        Token t{Token::Bracketed, s_.mid(i_ + 1, close - i_ - 1), start};
        i_ = close + 1;
        return t;
    }

    // 12, 1.5, 2e3; digits that run into '_' make a name (table "300_old"); digits followed
    // by letters end at the letters, so "=0and" reads as 0 and "and".
    Token numberOrWord()
    {
        const int start = int(i_);
        while (i_ < s_.size() && isDigit(s_[i_]))
            ++i_;
        if (i_ < s_.size() && s_[i_] == u'_') {
            while (i_ < s_.size() && isWordChar(s_[i_]))
                ++i_;
            return Token{Token::Word, s_.mid(start, i_ - start), start};
        }
        if (i_ < s_.size() && s_[i_] == u'.') {
            ++i_;
            while (i_ < s_.size() && isDigit(s_[i_]))
                ++i_;
        }
        // An exponent is taken only when a digit follows, with or without a sign. j looks ahead so
        // that i_ stays put otherwise: "2e-3" is one Number, "2em" is 2 and then the word em.
        if (i_ < s_.size() && (s_[i_] == u'e' || s_[i_] == u'E')) {
            qsizetype j = i_ + 1;
            if (j < s_.size() && (s_[j] == u'+' || s_[j] == u'-'))
                ++j;
            if (j < s_.size() && isDigit(s_[j])) {
                i_ = j;
                while (i_ < s_.size() && isDigit(s_[i_]))
                    ++i_;
            }
        }
        return Token{Token::Number, s_.mid(start, i_ - start), start};
    }

    Token word()
    {
        const int start = int(i_);
        while (i_ < s_.size() && isWordChar(s_[i_]))
            ++i_;
        return Token{Token::Word, s_.mid(start, i_ - start), start};
    }

    Token symbol()
    {
        static const char* const kTwoChar[] = {"<=", ">=", "<>", "!="};
        const int start = int(i_);
        // Pairs go first, or "<=" would come out as "<" and "=".
        for (const char* two : kTwoChar) {
            if (s_.mid(i_, 2) == QLatin1String(two)) {
                i_ += 2;
                return Token{Token::Symbol, QLatin1String(two), start};
            }
        }
        static const QString kOneChar = QStringLiteral("=<>(),*+-/&;.!");
        const QChar c = s_[i_];
        // A character outside the list, such as # or ?, is an error rather than a token.
        if (!kOneChar.contains(c))
            syntaxError(s_, start, "unexpected character");
        ++i_;
        return Token{Token::Symbol, QString(c), start};
    }

    const QString& s_;
    qsizetype i_ = 0;
};

}  // namespace

bool Token::isWord(const char* keyword) const
{
    // The kind is compared as well, so the bracketed name [Select] is never taken for the keyword.
    return kind == Word && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

bool Token::isSymbol(const char* symbol) const
{
    return kind == Symbol && text == QLatin1String(symbol);
}

std::vector<Token> tokenize(const QString& text)
{
    return Lexer(text).run();
}

}  // namespace db::lex
