/*
 * Converts Jet SQL to SQLite SQL and extracts what the database layer needs to know about a
 * statement. The text is tokenized once; translate then rewrites ranges of tokens, while the
 * parsers walk the same list by index to read names, fields and files. parseSelect splits plain
 * one-table queries into their parts, and parseAction sorts other statements by their leading
 * words. Token ranges are half-open, and the list closes with an End token that lookahead and
 * loops depend on.
 */
#include "sqltranslate.h"

#include "fields.h"
#include "numbers.h"

#include <set>

namespace db::sql {

using lex::Token;

namespace {

[[noreturn]] void syntaxError(const QString& jet, const char* what)
{
    throw Error(kErrSqlSyntax, QStringLiteral("Syntax error (%1) in SQL statement '%2'.")
                                   .arg(QLatin1String(what), jet));
}

// Words kept as SQL keywords; any other word is a name and gets quoted.
bool isKeyword(const QString& upper)
{
    // The lookup respects case, so callers pass the word in upper case. ORDER and GROUP are absent
    // because translate takes them as keywords only before BY; elsewhere, as in a field called
    // Order, they are quoted as names.
    static const std::set<QString> kKeywords = {
        "SELECT", "DISTINCT", "FROM", "WHERE", "AND", "OR", "NOT", "IS", "NULL", "LIKE",
        "IN", "BETWEEN", "BY", "HAVING", "ASC", "DESC", "AS", "INTO", "VALUES", "SET",
        "UPDATE", "DELETE", "INSERT", "DROP", "TABLE", "CREATE", "UNIQUE", "ON", "JOIN",
        "INNER", "LEFT", "RIGHT", "OUTER", "UNION", "ALL", "EXISTS"};
    return kKeywords.count(upper) > 0;
}

// Keywords after which a name (or a number) is a table.
bool introducesTable(const QString& upper)
{
    return upper == u"FROM" || upper == u"INTO" || upper == u"UPDATE" || upper == u"JOIN"
           || upper == u"TABLE";
}

// After one of these words a comma no longer introduces a table. In FROM a, b WHERE c IN (1, 2)
// the first comma does and the second does not.
bool endsFromList(const QString& upper)
{
    return upper == u"WHERE" || upper == u"ORDER" || upper == u"GROUP" || upper == u"HAVING"
           || upper == u"ON" || upper == u"SET" || upper == u"VALUES" || upper == u"UNION";
}

QString functionName(const QString& word)
{
    static const std::pair<const char*, const char*> kRenamed[] = {
        {"LEN", "LENGTH"}, {"UCASE", "UPPER"}, {"LCASE", "LOWER"}, {"MID", "SUBSTR"}};
    for (const auto& [jet, sqlite] : kRenamed) {
        if (word.compare(QLatin1String(jet), Qt::CaseInsensitive) == 0)
            return QLatin1String(sqlite);
    }
    return word;
}

// Expects i at an opening parenthesis and returns the index just past its partner. For the tokens
// ( a ( b ) ) c, starting at 0, that is 6. If the parenthesis is never closed, the result is the
// End token's index.
size_t skipParens(const std::vector<Token>& t, size_t i)
{
    int depth = 0;
    for (; i < t.size() && t[i].kind != Token::End; ++i) {
        if (t[i].isSymbol("("))
            ++depth;
        else if (t[i].isSymbol(")") && --depth == 0)
            return i + 1;
    }
    return i;
}

// First index in [from, end) of a word at parenthesis depth 0; end when there is none.
size_t findTopLevel(const std::vector<Token>& t, size_t from, size_t end, const char* word)
{
    // Skipping whole groups hides subqueries: in SELECT (SELECT x FROM b) FROM a, the outer FROM
    // is found. A group running past end simply finishes the loop.
    for (size_t i = from; i < end;) {
        if (t[i].isSymbol("(")) {
            i = skipParens(t, i);
            continue;
        }
        if (t[i].isWord(word))
            return i;
        ++i;
    }
    return end;
}

// The index of the End token, less a trailing ';'.
size_t statementEnd(const std::vector<Token>& t)
{
    // Needs a non-empty list, as the unsigned subtraction would wrap on an empty one. DROP TABLE x
    // ; has five tokens with End, so end starts at 4 and drops to 3.
    size_t end = t.size() - 1;
    while (end > 0 && t[end - 1].isSymbol(";"))
        --end;
    return end;
}

// Jet allows a table name made of digits, which the tokenizer delivers as a number. translate
// quotes it, so FROM 2003 becomes FROM "2003".
bool isTableName(const Token& t)
{
    return t.isName() || t.kind == Token::Number;
}

// No space goes next to a dot, after "(" or before ")" and a comma, so a, "." and b join as a.b. A
// function name does get a space before its parenthesis, which SQLite accepts.
QString appendToken(const QString& out, const QString& piece)
{
    if (out.isEmpty() || out.endsWith(u'.') || out.endsWith(u'(') || piece == u"." || piece == u")"
        || piece == u",")
        return out + piece;
    return out + u' ' + piece;
}

// Leaves i just past the literal. Anything that is not a string, TRUE, FALSE or NULL must parse as
// a number, or it is a syntax error.
Value literalValue(const std::vector<Token>& t, size_t& i, const QString& jet)
{
    const Token& tok = t[i++];
    if (tok.kind == Token::String)
        return Value(tok.text);
    if (tok.isWord("TRUE"))
        return Value(true);
    if (tok.isWord("FALSE"))
        return Value(false);
    if (tok.isWord("NULL"))
        return Value();
    // A sign is a token of its own, so "-" and "5" are joined to "-5" before parsing.
    QString number = tok.text;
    if ((tok.isSymbol("-") || tok.isSymbol("+")) && t[i].kind == Token::Number)
        number += t[i++].text;
    const auto v = parseNumber(number);
    if (!v)
        syntaxError(jet, "default value");
    return *v;
}

// Parses "( a, b DESC, ... )" into names.
QStringList nameList(const std::vector<Token>& t, size_t& i, const QString& jet)
{
    QStringList names;
    if (!t[i].isSymbol("("))
        syntaxError(jet, "field list");
    ++i;
    // A list cut short cannot run off the tokens, because End is not a name and raises the error.
    // Sort directions are read past and not kept.
    while (!t[i].isSymbol(")")) {
        if (!t[i].isName())
            syntaxError(jet, "field name");
        names << t[i++].text;
        if (t[i].isWord("ASC") || t[i].isWord("DESC"))
            ++i;
        if (t[i].isSymbol(","))
            ++i;
        else if (!t[i].isSymbol(")"))
            syntaxError(jet, "field list");
    }
    ++i;
    return names;
}

// Recursive-descent parser for a single statement. Its methods share one index by reference and
// leave it at the first token they did not consume. It keeps references to the tokens and the
// text, which must outlive it, and it collects into def_, so an instance serves for one parse.
class CreateTableParser {
public:
    CreateTableParser(const std::vector<Token>& t, const QString& jet) : t_(t), jet_(jet) {}

    // t_ starts "CREATE TABLE name (".
    TableDef parse()
    {
        size_t i = 2;
        if (!isTableName(t_[i]))
            syntaxError(jet_, "table name");
        def_.name = t_[i++].text;
        if (!t_[i++].isSymbol("("))
            syntaxError(jet_, "field definitions");
        for (;;) {
            parseItem(i);
            if (t_[i].isSymbol(",")) {
                ++i;
                continue;
            }
            if (!t_[i].isSymbol(")"))
                syntaxError(jet_, "field definition");
            break;
        }
        return def_;
    }

private:
    // An item is a table-level key if PRIMARY or UNIQUE comes first, with or without a CONSTRAINT
    // name; otherwise it is a field.
    void parseItem(size_t& i)
    {
        QString constraintName;
        if (t_[i].isWord("CONSTRAINT")) {
            constraintName = t_[i + 1].text;
            i += 2;
        }
        if (t_[i].isWord("PRIMARY") || t_[i].isWord("UNIQUE")) {
            IndexDef index = keyConstraint(i, constraintName);
            index.fields = nameList(t_, i, jet_);
            def_.indexes.push_back(index);
            return;
        }
        parseField(i);
    }

    // Fills in everything but the fields, since a table-level key is followed by a list while a
    // column-level one covers its own field. An unnamed UNIQUE comes back with an empty name,
    // which parseFieldAttributes replaces with the field's name.
    IndexDef keyConstraint(size_t& i, const QString& name)
    {
        IndexDef index;
        index.unique = true;
        index.primary = t_[i].isWord("PRIMARY");
        i += index.primary ? 2 : 1;   // PRIMARY KEY | UNIQUE
        index.name = !name.isEmpty() ? name : index.primary ? QStringLiteral("PrimaryKey") : QString();
        return index;
    }

    void parseField(size_t& i)
    {
        FieldDef f;
        if (!t_[i].isName())
            syntaxError(jet_, "field name");
        f.name = t_[i++].text;
        // TEXT(50) arrives as four tokens and is put together again, because readDeclaredType
        // takes the type as one string.
        QString type = t_[i++].text;
        if (t_[i].isSymbol("(")) {
            type += u'(' + t_[i + 1].text + u')';
            i += 3;
        }
        if (!fields::readDeclaredType(type, f))
            syntaxError(jet_, "field type");
        def_.fields.push_back(f);
        parseFieldAttributes(i);
    }

    void parseFieldAttributes(size_t& i)
    {
        // parseField has to add the field before this call. The reference stays valid because the
        // loop adds indexes but no fields.
        FieldDef& f = def_.fields.back();
        for (;;) {
            // The name lasts for one pass of the loop, so it applies only to the attribute
            // directly after it.
            QString constraintName;
            if (t_[i].isWord("CONSTRAINT")) {
                constraintName = t_[i + 1].text;
                i += 2;
            }
            if (t_[i].isWord("NOT") && t_[i + 1].isWord("NULL")) {
                f.required = true;
                i += 2;
            } else if (t_[i].isWord("NULL")) {
                ++i;
            } else if (t_[i].isWord("DEFAULT")) {
                ++i;
                f.defaultValue = literalValue(t_, i, jet_);
            } else if (t_[i].isWord("PRIMARY") || t_[i].isWord("UNIQUE")) {
                IndexDef index = keyConstraint(i, constraintName);
                if (index.name.isEmpty())
                    index.name = f.name;
                index.fields << f.name;
                def_.indexes.push_back(index);
            } else if (t_[i].isWord("WITH")) {   // WITH COMPRESSION: nothing to keep
                i += 2;
            } else {
                // The first token that is no attribute ends the field. parse then insists on a
                // comma or a closing parenthesis, which is where an unknown word is reported.
                return;
            }
        }
    }

    const std::vector<Token>& t_;
    const QString& jet_;
    TableDef def_;
};

// CREATE [UNIQUE] INDEX name ON table (fields) [WITH PRIMARY | DISALLOW NULL | IGNORE NULL]
ActionQuery parseCreateIndex(const std::vector<Token>& t, const QString& jet)
{
    ActionQuery q;
    q.kind = ActionQuery::CreateIndex;
    // parseAction has already checked the words up to INDEX, so they are stepped over without
    // another test.
    size_t i = 1;
    q.index.unique = t[i].isWord("UNIQUE");
    if (q.index.unique)
        ++i;
    ++i;   // INDEX
    q.index.name = t[i++].text;
    if (!t[i++].isWord("ON") || !isTableName(t[i]))
        syntaxError(jet, "ON table");
    q.table = t[i++].text;
    q.index.fields = nameList(t, i, jet);
    // Unique is set along with primary because createIndex clears the primary flag and relies on
    // uniqueness alone to enforce the key.
    if (t[i].isWord("WITH") && t[i + 1].isWord("PRIMARY")) {
        q.index.primary = true;
        q.index.unique = true;
    }
    return q;
}

// Separates the target from the query, so that copyInto receives a plain SELECT it can run against
// the source.
ActionQuery parseSelectInto(const std::vector<Token>& t, size_t into, size_t end, const QString& jet)
{
    ActionQuery q;
    q.kind = ActionQuery::SelectInto;
    size_t i = into + 1;
    if (!isTableName(t[i]))
        syntaxError(jet, "INTO table");
    q.target = t[i++].text;
    if (t[i].isWord("IN")) {
        if (t[i + 1].kind != Token::String)
            syntaxError(jet, "IN 'file'");
        q.file = t[i + 1].text;
        i += 2;
    }
    if (!t[i].isWord("FROM") || !isTableName(t[i + 1]))
        syntaxError(jet, "FROM");
    q.sourceTable = t[i + 1].text;
    size_t rest = i + 2;
    if (t[rest].isWord("IN")) {
        // Only one side may name another file; an IN clause on both is rejected.
        if (t[rest + 1].kind != Token::String || !q.file.isEmpty())
            syntaxError(jet, "FROM table IN 'file'");
        q.sourceFile = t[rest + 1].text;
        rest += 2;
    }
    // Translating the ranges apart leaves out INTO and any IN 'file'. SELECT a INTO x FROM b IN
    // 'f' WHERE c = 1 becomes SELECT "a" FROM "b" WHERE "c" = 1.
    const QString from = appendToken(translate(t, i, i + 2), translate(t, rest, end));
    q.sourceSelect = appendToken(QStringLiteral("SELECT ") + translate(t, 1, into), from);
    return q;
}

}  // namespace

// Rewrites tokens one at a time without checking grammar, so mistakes surface when SQLite prepares
// the result. SELECT TOP 5 Name FROM Order WHERE Paid = TRUE becomes SELECT "Name" FROM "Order"
// WHERE "Paid" = -1 LIMIT 5.
QString translate(const std::vector<Token>& t, size_t begin, size_t end)
{
    QString out;
    QString limit;          // Jet's TOP n, which SQLite writes at the end
    bool expectTable = false;
    bool inFromList = false;
    for (size_t i = begin; i < end; ++i) {
        const Token& tok = t[i];
        // Clamped to the last token, so looking ahead from the end sees End and not memory past
        // the list.
        const Token& next = t[std::min(i + 1, t.size() - 1)];
        QString piece;
        switch (tok.kind) {
        case Token::Word: {
            const QString upper = tok.text.toUpper();
            // Tested before the keywords, so a table whose name is also a keyword is still quoted.
            if (expectTable) {
                piece = fields::quoteIdent(tok.text);
                expectTable = false;
            } else if ((upper == u"ORDER" || upper == u"GROUP") && next.isWord("BY")) {
                piece = upper;
                inFromList = false;
            } else if (upper == u"TRUE" || upper == u"FALSE") {
                // Jet represents true as -1, so comparisons with stored values need that number
                // and not SQLite's 1.
                piece = upper == u"TRUE" ? QStringLiteral("-1") : QStringLiteral("0");
            } else if (upper == u"DISTINCTROW") {
                piece = QStringLiteral("DISTINCT");
            } else if (upper == u"MOD") {
                piece = QStringLiteral("%");
            } else if (upper == u"TOP" && next.kind == Token::Number) {
                limit = next.text;
                ++i;
                continue;
            } else if (isKeyword(upper)) {
                piece = upper;
                if (upper == u"DELETE" && next.isSymbol("*"))
                    ++i;   // Jet's DELETE * FROM
                expectTable = introducesTable(upper);
                if (upper == u"FROM")
                    inFromList = true;
                else if (endsFromList(upper))
                    inFromList = false;
            } else if (next.isSymbol("(")) {
                piece = functionName(tok.text);
            } else {
                piece = fields::quoteIdent(tok.text);
            }
            break;
        }
        case Token::Bracketed:
            piece = fields::quoteIdent(tok.text);
            expectTable = false;
            break;
        case Token::Number:
            piece = expectTable ? fields::quoteIdent(tok.text) : tok.text;
            expectTable = false;
            break;
        case Token::String:
            piece = quote(tok.text);
            break;
        case Token::Symbol:
            // Within a FROM list a comma announces another table, so a numeric or keyword-like
            // name after it is quoted too.
            if (tok.isSymbol(",") && inFromList)
                expectTable = true;
            piece = tok.isSymbol("&") ? QStringLiteral("||") : tok.isSymbol("!") ? QStringLiteral(".") : tok.text;
            break;
        case Token::End:
            continue;
        }
        out = appendToken(out, piece);
    }
    if (!limit.isEmpty())
        out += QStringLiteral(" LIMIT ") + limit;
    return out;
}

// The full translation is set for every SELECT. The separate parts are filled in only when the
// whole statement fits the plain shape; each early return leaves simple unset, and the caller has
// the full text to run.
SelectQuery parseSelect(const QString& jet)
{
    const std::vector<Token> t = lex::tokenize(jet);
    const size_t end = statementEnd(t);
    if (!t[0].isWord("SELECT"))
        throw Error(kErrSqlSyntax, QStringLiteral("Invalid SQL statement; expected SELECT: '%1'.").arg(jet));
    SelectQuery q;
    q.sqlite = translate(t, 0, end);
    const size_t from = findTopLevel(t, 1, end, "FROM");
    if (from == end || from + 1 >= end || !isTableName(t[from + 1]))
        return q;
    // Columns: * or plain names (table.name allowed).
    QStringList columns;
    // A lone * leaves columns empty. For a.x, y the qualifier is dropped and the list becomes x
    // and y. SELECT DISTINCT a is turned away here, because no comma follows the first word.
    for (size_t i = 1; i < from; ++i) {
        if (t[i].isSymbol("*") && from == 2)
            break;
        if (!t[i].isName())
            return q;
        if (t[i + 1].isSymbol(".") && t[i + 2].isName())
            i += 2;
        columns << t[i].text;
        if (i + 1 < from && !t[++i].isSymbol(","))
            return q;
    }
    size_t i = from + 2;
    // All three start at end, so a missing clause is an empty range and translates to an empty
    // string.
    size_t whereBegin = end, whereEnd = end, orderBegin = end;
    if (t[i].isWord("WHERE")) {
        whereBegin = i + 1;
        whereEnd = findTopLevel(t, whereBegin, end, "ORDER");
        i = whereEnd;
    }
    if (t[i].isWord("ORDER") && t[i + 1].isWord("BY")) {
        orderBegin = i + 2;
        i = end;
    }
    // Leftover tokens mean a join, a second table or an alias. GROUP and UNION need their own
    // search because, after a WHERE, they would have been taken into the condition's range.
    if (i != end || findTopLevel(t, whereBegin, end, "GROUP") != end
        || findTopLevel(t, whereBegin, end, "UNION") != end)
        return q;
    q.simple = true;
    q.table = t[from + 1].text;
    q.columns = columns;
    q.where = translate(t, whereBegin, whereEnd);
    q.orderBy = translate(t, orderBegin, end);
    return q;
}

ActionQuery parseAction(const QString& jet)
{
    const std::vector<Token> t = lex::tokenize(jet);
    const size_t end = statementEnd(t);
    ActionQuery q;
    const Token& verb = t[0];
    if (verb.isWord("SELECT")) {
        const size_t into = findTopLevel(t, 1, end, "INTO");
        // INTO counts only when it stands before the top-level FROM. With no FROM at all the
        // comparison still holds, and parseSelectInto reports the error.
        if (into != end && into < findTopLevel(t, 1, end, "FROM"))
            return parseSelectInto(t, into, end, jet);
        // Only the kind is returned for an ordinary SELECT; its text is left for parseSelect to
        // translate.
        q.kind = ActionQuery::Select;
        return q;
    }
    if (verb.isWord("CREATE") && t[1].isWord("TABLE")) {
        q.kind = ActionQuery::CreateTable;
        q.tableDef = CreateTableParser(t, jet).parse();
        return q;
    }
    if (verb.isWord("CREATE") && (t[1].isWord("INDEX") || (t[1].isWord("UNIQUE") && t[2].isWord("INDEX"))))
        return parseCreateIndex(t, jet);
    if (verb.isWord("DROP") && t[1].isWord("INDEX")) {
        q.kind = ActionQuery::DropIndex;
        q.index.name = t[2].text;
        if (!t[3].isWord("ON") || !isTableName(t[4]))
            syntaxError(jet, "DROP INDEX name ON table");
        q.table = t[4].text;
        return q;
    }
    // From here on the statement runs as translated text, and the rest only finds its table and
    // sets the row flags.
    q.sqlite = translate(t, 0, end);
    size_t target = end;
    if (verb.isWord("INSERT") && t[1].isWord("INTO")) {
        target = 2;
        q.countsRows = true;
    } else if (verb.isWord("UPDATE")) {
        target = 1;
        q.countsRows = true;
    } else if (verb.isWord("DELETE")) {
        // Without a FROM this becomes end + 1, which the range check below rejects, leaving the
        // table name empty.
        target = findTopLevel(t, 1, end, "FROM") + 1;
        q.removesRows = true;
        q.countsRows = true;
    } else if (verb.isWord("DROP") && t[1].isWord("TABLE")) {
        target = 2;
        q.removesRows = true;
    } else if (!verb.isWord("ALTER")) {
        throw Error(kErrSqlSyntax, QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', "
                                                  "'PROCEDURE', 'SELECT', or 'UPDATE': '%1'.").arg(jet));
    }
    // ALTER passes through with target still at end, so its table is not named in the result.
    if (target < end && isTableName(t[target]))
        q.table = t[target].text;
    return q;
}

}  // namespace db::sql
