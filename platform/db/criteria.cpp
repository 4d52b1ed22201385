/*
 * Turns a criteria text into a tree of Nodes once and then evaluates that tree against one row
 * after another. Criteria::compile() runs the Parser, which tokenizes the text, descends by
 * operator precedence and replaces each field name by its row column. matches() walks the tree
 * with eval(), where a Null result means unknown and counts as no match. jetLike() is a matcher of
 * its own, called by eval() for LIKE and by the parser to check literal patterns early. Syntax,
 * field name and literal type errors are thrown while compiling; a bad pattern read from a field
 * is thrown while matching.
 */
#include "criteria.h"

#include "lexer.h"
#include "numbers.h"

#include <map>

namespace db::criteria {

using lex::Token;

// ---------------------------------------------------------------- LIKE

namespace {

// One step of a parsed pattern. Every kind but Star consumes exactly one character of the text.
struct PatternItem {
    enum Kind { Star, AnyChar, Digit, Literal, Set } kind;
    QString chars;        // Literal: the character; Set: pairs of range bounds
    bool negated = false;
};

// Pattern and text must both pass through this, or the matching would depend on case.
QChar fold(QChar c)
{
    return c.toCaseFolded();
}

// "[a-z0]" becomes the pairs a,z and 0,0 (folded).
PatternItem parseSet(const QString& pattern, qsizetype& i)
{
    // On entry i is at the '['; on return it is just past the ']', so the caller must not advance
    // it again.
    PatternItem item{PatternItem::Set, QString()};
    // The first ']' closes the set, so a set cannot contain that character.
    const qsizetype close = pattern.indexOf(u']', i + 1);
    if (close < 0)
        throw Error(kErrSyntax, QStringLiteral("Invalid pattern string '%1'.").arg(pattern));
    QString body = pattern.mid(i + 1, close - i - 1);
    i = close + 1;
    // The size test keeps "[!]" a set holding the character '!' itself, not a negated empty one.
    if (body.startsWith(u'!') && body.size() > 1) {
        item.negated = true;
        body.remove(0, 1);
    }
    // For "a-z0", k = 0 yields the pair a,z and moves on to k = 3, where '0' yields 0,0. A hyphen
    // with nothing after it, as in "a-", is an ordinary character because k + 2 falls outside the
    // body.
    for (qsizetype k = 0; k < body.size(); ++k) {
        if (k + 2 < body.size() && body[k + 1] == u'-') {
            item.chars += fold(body[k]);
            item.chars += fold(body[k + 2]);
            k += 2;
        } else {
            item.chars += fold(body[k]);
            item.chars += fold(body[k]);
        }
    }
    return item;
}

std::vector<PatternItem> parsePattern(const QString& pattern)
{
    std::vector<PatternItem> items;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'[') {
            PatternItem set = parseSet(pattern, i);
            if (!set.chars.isEmpty())   // "[]" stands for nothing
                items.push_back(set);
            continue;
        }
        if (c == u'*') {
            // A run of stars matches the same texts as one, so it is kept as a single item.
            if (items.empty() || items.back().kind != PatternItem::Star)
                items.push_back({PatternItem::Star, QString()});
        } else if (c == u'?') {
            items.push_back({PatternItem::AnyChar, QString()});
        } else if (c == u'#') {
            items.push_back({PatternItem::Digit, QString()});
        } else {
            items.push_back({PatternItem::Literal, QString(fold(c))});
        }
        ++i;
    }
    return items;
}

bool matchesOne(const PatternItem& item, QChar c)
{
    switch (item.kind) {
    case PatternItem::AnyChar: return true;
    case PatternItem::Digit: return c >= u'0' && c <= u'9';
    case PatternItem::Literal: return fold(c) == item.chars[0];
    case PatternItem::Set: {
        const QChar f = fold(c);
        bool in = false;
        // Bounds lie side by side, hence the step of two. A range written backwards, such as z-a,
        // matches no character.
        for (qsizetype k = 0; k + 1 < item.chars.size() && !in; k += 2)
            in = f >= item.chars[k] && f <= item.chars[k + 1];
        return in != item.negated;
    }
    // jetLike() handles stars before it calls this function.
    case PatternItem::Star: return false;
    }
    return false;
}

}  // namespace

// Matches greedily and, on a mismatch, lets the last star take one more character. For "aab"
// against "*ab": the star first takes nothing, 'a' matches, then the second 'a' fails against 'b';
// the star takes one character, and "ab" matches from position 1. Going back to the last star is
// enough, since whatever an earlier star could take in addition, the later one can take as well.
bool jetLike(const QString& text, const QString& pattern)
{
    const std::vector<PatternItem> items = parsePattern(pattern);
    const size_t n = items.size();
    size_t p = 0;
    qsizetype t = 0;
    // The value n means that no star has been seen yet.
    size_t starItem = n;   // the last '*' seen, to fall back on
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < n && items[p].kind == PatternItem::Star) {
            starItem = p++;
            starText = t;
        } else if (p < n && matchesOne(items[p], text[t])) {
            ++p;
            ++t;
        } else if (starItem != n) {
            // starText grows with each retry, so the loop ends even when nothing fits.
            p = starItem + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up; stars left over match the empty rest, so "*" accepts an empty text.
    while (p < n && items[p].kind == PatternItem::Star)
        ++p;
    return p == n;
}

// ---------------------------------------------------------------- expression tree

struct Node {
    // The layout of kids depends on the kind. Compare, Like, And and Or hold left and right;
    // IsNull and Not hold one operand; Between holds value, lower and upper bound; In holds the
    // value followed by the list members.
    enum Kind { Literal, Field, Compare, Like, IsNull, Between, In, And, Or, Not };
    explicit Node(Kind k) : kind(k) {}
    Kind kind;
    Value literal;
    // Index into the row given to matches(), not into the field definitions.
    int field = -1;
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge } op = Op::Eq;   // Compare
    // Set for NOT LIKE, NOT BETWEEN, NOT IN and IS NOT NULL. A leading NOT becomes a node of its
    // own.
    bool negated = false;
    std::vector<Node> kids;
};

namespace {

// Three-valued logic: Null stands for "unknown".
Value truth(bool b)
{
    return Value(b);
}

// Unknown counts as not true, and so does a value whose conversion to a boolean throws.
bool isTrue(const Value& v)
{
    if (v.isNull())
        return false;
    try {
        return v.toBool();
    } catch (const Error&) {
        return false;
    }
}

// -1, 0, 1; or 2 when a text that is no number meets a number.
int order(const Value& a, const Value& b)
{
    // Integers are compared as integers because doubles lose large ones: 9007199254740993 and
    // 9007199254740992 become the same double.
    if (a.isInteger() && b.isInteger()) {
        const auto i = a.toLong(), j = b.toLong();
        return (i > j) - (i < j);
    }
    // Two texts compare as text even when both look like numbers, so "10" comes before "9".
    if (a.isText() && b.isText()) {
        const int c = a.toText().compare(b.toText(), Qt::CaseInsensitive);
        return (c > 0) - (c < 0);
    }
    Value x = a, y = b;
    // One side at most is text here. It is converted in a local copy, leaving the row and the
    // literal unchanged.
    for (Value* v : {&x, &y}) {
        if (v->isText()) {
            const auto n = parseNumber(v->toText());
            if (!n)
                return 2;
            *v = *n;
        }
    }
    if (x.isInteger() && y.isInteger()) {
        const auto i = x.toLong(), j = y.toLong();
        return (i > j) - (i < j);
    }
    const double i = x.toDouble(), j = y.toDouble();
    return (i > j) - (i < j);
}

using Op = Node::Op;

// A Null on either side gives unknown. A pair that order() cannot compare gives false for every
// operator, Ne included; being false and not unknown, it turns true under a NOT.
Value compare(Op op, const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull())
        return Value();
    const int c = order(a, b);
    if (c == 2)
        return truth(false);
    switch (op) {
    case Op::Eq: return truth(c == 0);
    case Op::Ne: return truth(c != 0);
    case Op::Lt: return truth(c < 0);
    case Op::Le: return truth(c <= 0);
    case Op::Gt: return truth(c > 0);
    case Op::Ge: return truth(c >= 0);
    }
    return Value();
}

// Unknown stays unknown when negated, so a row with a Null field fails both a test and its NOT
// form.
Value negate(const Value& v, bool negated)
{
    if (!negated || v.isNull())
        return v;
    return truth(!isTrue(v));
}

// Declared ahead because operand() and eval() call each other.
Value eval(const Node& n, const std::vector<Value>& row);

// A literal or a field without copying it; anything else is evaluated into scratch.
const Value& operand(const Node& n, const std::vector<Value>& row, Value& scratch)
{
    if (n.kind == Node::Literal)
        return n.literal;
    if (n.kind == Node::Field)
        return row[size_t(n.field)];
    // The returned reference points into scratch, so the caller must keep scratch alive and
    // unchanged while using it.
    scratch = eval(n, row);
    return scratch;
}

Value eval(const Node& n, const std::vector<Value>& row)
{
    // Two scratch values are needed, since compare() holds references to both operands at once.
    Value left, right;
    switch (n.kind) {
    case Node::Literal:
        return n.literal;
    case Node::Field:
        return row[size_t(n.field)];
    case Node::Compare:
        return compare(n.op, operand(n.kids[0], row, left), operand(n.kids[1], row, right));
    case Node::Like: {
        const Value v = eval(n.kids[0], row), p = eval(n.kids[1], row);
        if (v.isNull() || p.isNull())
            return Value();
        return negate(truth(jetLike(v.toText(), p.toText())), n.negated);
    }
    case Node::IsNull:
        // This test never yields unknown: it asks about the Null itself.
        return truth(eval(n.kids[0], row).isNull() != n.negated);
    case Node::Between: {
        // Both bounds are included. Bounds are not swapped, so Between 5 And 1 accepts no number.
        const Value v = eval(n.kids[0], row);
        const Value lo = compare(Op::Ge, v, eval(n.kids[1], row));
        const Value hi = compare(Op::Le, v, eval(n.kids[2], row));
        if (lo.isNull() || hi.isNull())
            return Value();
        return negate(truth(isTrue(lo) && isTrue(hi)), n.negated);
    }
    case Node::In: {
        const Value v = eval(n.kids[0], row);
        if (v.isNull())
            return Value();
        // Member 0 is the value being looked for; the list starts at 1.
        for (size_t k = 1; k < n.kids.size(); ++k) {
            if (isTrue(compare(Op::Eq, v, eval(n.kids[k], row))))
                return negate(truth(true), n.negated);
        }
        return negate(truth(false), n.negated);
    }
    // False decides even beside an unknown: Null And False is False, while Null And True is
    // unknown. A false left side skips the right one.
    case Node::And: {
        const Value a = eval(n.kids[0], row);
        if (!a.isNull() && !isTrue(a))
            return truth(false);
        const Value b = eval(n.kids[1], row);
        if (!b.isNull() && !isTrue(b))
            return truth(false);
        return a.isNull() || b.isNull() ? Value() : truth(true);
    }
    // The mirror of And: Null Or True is True, while Null Or False is unknown.
    case Node::Or: {
        const Value a = eval(n.kids[0], row);
        if (isTrue(a))
            return truth(true);
        const Value b = eval(n.kids[1], row);
        if (isTrue(b))
            return truth(true);
        return a.isNull() || b.isNull() ? Value() : truth(false);
    }
    case Node::Not:
        return negate(eval(n.kids[0], row), true);
    }
    return Value();
}

bool isNumberType(FieldType t)
{
    return t != FieldType::Text && t != FieldType::Memo;
}

// Recursive descent over: or := and {OR and}; and := not {AND not}; not := NOT not | predicate.
class Parser {
public:
    // The text, fields and columns are kept by reference and must outlive the parser. Entry k of
    // columns belongs to entry k of fields.
    Parser(const QString& text, const std::vector<FieldDef>& fields, const std::vector<int>& columns)
        : text_(text), tokens_(lex::tokenize(text)), fields_(fields), columns_(columns)
    {
    }

    // Tokens left over after a complete expression are an error, so "a = 1 b" is refused rather
    // than cut short.
    Node parseAll()
    {
        Node n = parseOr();
        if (peek().kind != Token::End)
            fail("operator expected");
        return n;
    }

private:
    const Token& peek(int ahead = 0) const
    {
        // Looking past the end gives the last token again. This needs at least one token in the
        // list, as size() - 1 would wrap around on an empty one.
        const size_t k = std::min(i_ + size_t(ahead), tokens_.size() - 1);
        return tokens_[k];
    }
    const Token& next() { return tokens_[std::min(i_++, tokens_.size() - 1)]; }

    [[noreturn]] void fail(const char* what) const
    {
        throw Error(kErrSyntax, QStringLiteral("Syntax error (%1) in query expression '%2'.")
                                    .arg(QLatin1String(what), text_));
    }

    bool acceptWord(const char* w)
    {
        // Nothing is consumed on a mismatch, so callers can try one word after another.
        if (!peek().isWord(w))
            return false;
        ++i_;
        return true;
    }

    void expectSymbol(const char* s)
    {
        if (!peek().isSymbol(s))
            fail("missing operator or parenthesis");
        ++i_;
    }

    Node binary(Node::Kind kind, Node a, Node b)
    {
        Node n(kind);
        n.kids.push_back(std::move(a));
        n.kids.push_back(std::move(b));
        return n;
    }

    // OR binds loosest: "a = 1 OR b = 2 AND c = 3" becomes Or(a = 1, And(b = 2, c = 3)). The loop
    // groups repeated operators from the left.
    Node parseOr()
    {
        Node n = parseAnd();
        while (acceptWord("OR"))
            n = binary(Node::Or, std::move(n), parseAnd());
        return n;
    }

    Node parseAnd()
    {
        Node n = parseNot();
        while (acceptWord("AND"))
            n = binary(Node::And, std::move(n), parseNot());
        return n;
    }

    // NOT takes in the whole predicate after it, so "NOT a = 1" means Not(a = 1). The recursion
    // allows NOT NOT.
    Node parseNot()
    {
        if (acceptWord("NOT")) {
            Node n(Node::Not);
            n.kids.push_back(parseNot());
            return n;
        }
        return parsePredicate();
    }

    // An operand with no operator after it is returned as it is; that lets a yes/no field or an
    // expression in parentheses serve as a condition.
    Node parsePredicate()
    {
        Node left = parseOperand();
        static const std::pair<const char*, Node::Op> kCompare[] = {
            {"=", Node::Op::Eq}, {"<>", Node::Op::Ne}, {"<", Node::Op::Lt},
            {"<=", Node::Op::Le}, {">", Node::Op::Gt}, {">=", Node::Op::Ge}};
        // "<" is tried before "<=", so this relies on the lexer delivering "<=" as a single token.
        for (const auto& [symbol, op] : kCompare) {
            if (peek().isSymbol(symbol)) {
                ++i_;
                Node n = binary(Node::Compare, std::move(left), parseOperand());
                n.op = op;
                checkTypes(n.kids[0], n.kids[1]);
                return n;
            }
        }
        if (acceptWord("IS")) {
            Node n(Node::IsNull);
            n.negated = acceptWord("NOT");
            if (!acceptWord("NULL"))
                fail("Null expected after Is");
            n.kids.push_back(std::move(left));
            return n;
        }
        // NOT is consumed only when LIKE, BETWEEN or IN follows, which takes a look two tokens
        // ahead.
        const bool negated = peek().isWord("NOT")
                             && (peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN") || peek(1).isWord("IN"));
        if (negated)
            ++i_;
        if (acceptWord("LIKE")) {
            Node n = binary(Node::Like, std::move(left), parseOperand());
            // The empty text does not matter: jetLike() parses the whole pattern before it
            // matches.
            if (n.kids[1].kind == Node::Literal && !n.kids[1].literal.isNull())
                jetLike(QString(), n.kids[1].literal.toText());   // reject a malformed pattern now
            n.negated = negated;
            return n;
        }
        if (acceptWord("BETWEEN")) {
            Node n(Node::Between);
            n.negated = negated;
            n.kids.push_back(std::move(left));
            n.kids.push_back(parseOperand());
            // The bounds are read with parseOperand(), which stops before AND. In "a BETWEEN 1 AND
            // 5 AND b = 2" the first AND is therefore taken here and the second by parseAnd().
            if (!acceptWord("AND"))
                fail("And expected in Between");
            n.kids.push_back(parseOperand());
            return n;
        }
        if (acceptWord("IN"))
            return parseInList(std::move(left), negated);
        if (negated)
            fail("operator expected");
        return left;
    }

    Node parseInList(Node left, bool negated)
    {
        Node n(Node::In);
        n.negated = negated;
        n.kids.push_back(std::move(left));
        expectSymbol("(");
        // The body runs before the comma test, so an empty list "IN ()" fails in parseOperand().
        do {
            n.kids.push_back(parseOperand());
        } while (peek().isSymbol(",") && (++i_, true));
        expectSymbol(")");
        return n;
    }

    Node parseOperand()
    {
        // The reference stays valid across further next() calls because the token list does not
        // change after construction.
        const Token& t = next();
        switch (t.kind) {
        case Token::Number:
            return literal(*parseNumber(t.text));
        case Token::String:
            return literal(Value(t.text));
        case Token::Symbol:
            if (t.isSymbol("(")) {
                // Parentheses leave no node behind, so "(id = 5)" yields the same tree as "id =
                // 5".
                Node n = parseOr();
                expectSymbol(")");
                return n;
            }
            // The sign is merged into the number, which keeps "-5" a Literal that checkTypes() and
            // keyEquality() can recognise. A sign before anything but a number is refused.
            if ((t.isSymbol("-") || t.isSymbol("+")) && peek().kind == Token::Number) {
                const Value v = *parseNumber(t.text + next().text);
                return literal(v);
            }
            fail("operand expected");
        case Token::Word:
            if (t.isWord("True"))
                return literal(Value(true));
            if (t.isWord("False"))
                return literal(Value(false));
            if (t.isWord("Null"))
                return literal(Value());
            // Applies to bare words only; a field named like an operator can be written in
            // brackets.
            if (isReserved(t))
                fail("operand expected");
            return field(t);
        case Token::Bracketed:
            return field(t);
        case Token::End:
            break;
        }
        fail("operand expected");
    }

    static bool isReserved(const Token& t)
    {
        static const char* const kReserved[] = {"AND", "OR", "NOT", "LIKE", "IS", "BETWEEN", "IN"};
        for (const char* w : kReserved) {
            if (t.isWord(w))
                return true;
        }
        return false;
    }

    static Node literal(const Value& v)
    {
        Node n(Node::Literal);
        n.literal = v;
        return n;
    }

    // A field name, also written table.field.
    Node field(const Token& first)
    {
        QString name = first.text;
        // The table name is dropped without being checked; only the last part is looked up.
        if (peek().isSymbol(".") && peek(1).isName()) {
            ++i_;
            name = next().text;
        }
        for (size_t k = 0; k < fields_.size(); ++k) {
            // Case is ignored, and the first of several fields with the same name wins.
            if (fields_[k].name.compare(name, Qt::CaseInsensitive) == 0) {
                Node n(Node::Field);
                n.field = columns_[k];
                // checkTypes() looks the type up by row column with at(), so it must be recorded
                // before the comparison is checked.
                fieldTypes_[n.field] = fields_[k].type;
                return n;
            }
        }
        throw Error(kErrUnknownName, QStringLiteral("The database engine does not recognize '%1' as a "
                                                    "valid field name or expression.").arg(name));
    }

    // A quoted text that is no number never equals a number field: Jet refuses the criteria.
    void checkTypes(const Node& a, const Node& b) const
    {
        const auto mismatched = [this](const Node& f, const Node& lit) {
            return f.kind == Node::Field && isNumberType(fieldTypes_.at(f.field))
                   && lit.kind == Node::Literal && lit.literal.isText()
                   && !parseNumber(lit.literal.toText());
        };
        // Both orders are tried, since the field may stand on either side of the operator.
        if (mismatched(a, b) || mismatched(b, a))
            throw Error(kErrCriteriaTypeMismatch,
                        QStringLiteral("Data type mismatch in criteria expression '%1'.").arg(text_));
    }

    const QString& text_;
    std::vector<Token> tokens_;
    const std::vector<FieldDef>& fields_;
    const std::vector<int>& columns_;
    std::map<int, FieldType> fieldTypes_;   // by row column
    size_t i_ = 0;
};

}  // namespace

Criteria Criteria::compile(const QString& text, const std::vector<FieldDef>& fields,
                           const std::vector<int>& columns)
{
    Criteria c;
    // The tree is const from here on, and copies of a Criteria share it.
    c.root_ = std::make_shared<const Node>(Parser(text, fields, columns).parseAll());
    return c;
}

bool Criteria::matches(const std::vector<Value>& row) const
{
    // Each column number given to compile() must be a valid index into this row.
    return isTrue(eval(*root_, row));
}

// Looks only at the root, so "id = 5 AND x = 1" gives nullopt.
std::optional<Criteria::KeyEquality> Criteria::keyEquality() const
{
    const Node& n = *root_;
    if (n.kind != Node::Compare || n.op != Op::Eq)
        return std::nullopt;
    // Tries field = literal and then literal = field, so "5 = id" is recognised as well.
    for (const auto& [field, literal] : {std::pair(&n.kids[0], &n.kids[1]), std::pair(&n.kids[1], &n.kids[0])}) {
        if (field->kind == Node::Field && literal->kind == Node::Literal && literal->literal.isInteger())
            return KeyEquality{size_t(field->field), literal->literal.toLong()};
    }
    return std::nullopt;
}

}  // namespace db::criteria
