#pragma once
// Tokens of Jet SQL and criteria texts.

#include <QString>

#include <vector>

namespace db::lex {

struct Token {
    enum Kind { Word, Bracketed, Number, String, Symbol, End };
    Kind kind = End;
    QString text;   // Word/Number/Symbol as written; Bracketed and String: the content
    int pos = 0;    // offset in the source text

    bool isWord(const char* keyword) const;   // a bare word, without case
    bool isSymbol(const char* symbol) const;
    bool isName() const { return kind == Word || kind == Bracketed; }
};

// Splits a text into tokens; the list always ends with an End token. A string without its
// closing quote or a character Jet does not know raises kErrSyntax.
std::vector<Token> tokenize(const QString& text);

}  // namespace db::lex
