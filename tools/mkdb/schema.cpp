/*
 * Turns layout files into TableSchema objects, and those into the definitions the database layer
 * takes. parseLayoutFile reads the lines in order and hands those below a good table line to
 * applyLine, which changes all tables of that line together. Fields are only appended, so the
 * positions kept in runs and unique keys stay valid. Row reading relies on the finished schemas
 * through fieldIndex, run and serves. Line faults are thrown as SourceError and collected by
 * parseLayoutFile, so reading goes on after a bad line.
 */
#include "schema.h"

#include <QRegularExpression>

namespace mkdb {

namespace {

// A type word that carries no size of its own. The three mask words are stored as Text and are
// told apart from it by `mask`, which also gives their size.
struct TypeName {
    const char* name;
    db::FieldType type;
    MaskKind mask;
};

constexpr TypeName kTypes[] = {
    {"Boolean", db::FieldType::Boolean, MaskKind::None},
    {"Byte", db::FieldType::Byte, MaskKind::None},
    {"Integer", db::FieldType::Integer, MaskKind::None},
    {"Long", db::FieldType::Long, MaskKind::None},
    {"Single", db::FieldType::Single, MaskKind::None},
    {"Double", db::FieldType::Double, MaskKind::None},
    {"Memo", db::FieldType::Memo, MaskKind::None},
    {"CountryMask", db::FieldType::Text, MaskKind::Country},
    {"SystemMask", db::FieldType::Text, MaskKind::System},
    {"VersionRange", db::FieldType::Text, MaskKind::Version},
};

// Gives 0 for a type without a mask, and applyType stores that as the size of number, Boolean and
// Memo fields.
int maskSize(MaskKind mask)
{
    switch (mask) {
    case MaskKind::Country: return kCountryMaskSize;
    case MaskKind::System: return kSystemMaskSize;
    case MaskKind::Version: return kVersionRangeSize;
    case MaskKind::None: break;
    }
    return 0;
}

// Sets type, size and mask of `field` from a type word such as Integer or Text(20).
void applyType(FieldDecl& field, const QString& word)
{
    static const QRegularExpression text(QStringLiteral("^Text\\((\\d+)\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Text is matched by pattern because it brings its own size: Text(20) sets size 20. A bare
    // Text is not in kTypes either, so it ends as an unknown type.
    if (const auto m = text.match(word); m.hasMatch()) {
        field.type = db::FieldType::Text;
        field.size = m.captured(1).toInt();
        // toInt returns 0 for digits too large for an int, so the lower bound refuses those as
        // well.
        if (field.size < 1 || field.size > 255)
            throw SourceError(QStringLiteral("a Text field holds 1 to 255 characters, not %1").arg(field.size));
        return;
    }
    for (const TypeName& t : kTypes) {
        if (word.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) {
            field.type = t.type;
            field.mask = t.mask;
            field.size = maskSize(t.mask);
            return;
        }
    }
    throw SourceError(QStringLiteral("unknown type %1").arg(word));
}

// Needs the type and mask of `field` to be set already. Options may come in any order, and a later
// default replaces an earlier one.
void applyOptions(FieldDecl& field, const QStringList& words, qsizetype from)
{
    for (qsizetype i = from; i < words.size(); ++i) {
        if (words[i] == u"required") {
            field.required = true;
        } else if (words[i] == u"default" && i + 1 < words.size()) {
            // The increment consumes the value, so the loop continues behind it. When no word
            // follows, default itself is reported as unexpected below.
            field.defaultValue = parseValue(words[++i]);
            fieldValue(field, *field.defaultValue);   // refuse a default the type cannot take
        } else {
            throw SourceError(QStringLiteral("unexpected \"%1\" (options: default VALUE, required)").arg(words[i]));
        }
    }
    // As a mask field can never be required, parseColumns accepts a section that leaves its column
    // out.
    if (field.mask != MaskKind::None && (field.defaultValue || field.required))
        throw SourceError(QStringLiteral("a mask field takes no options"));
}

// One field, or the run of fields that name[a..b] declares.
std::vector<FieldDecl> parseFieldLine(const QStringList& words, int line, RunDecl& run)
{
    if (words.size() < 3)
        throw SourceError(QStringLiteral("a field line reads: field NAME TYPE [default VALUE] [required]"));
    FieldDecl field;
    field.line = line;
    // The type comes first because applyOptions tests a default value against it.
    applyType(field, words[2]);
    applyOptions(field, words, 3);

    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression runName(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\[(\\d+)\\.\\.(\\d+)\\]$"));
    if (const auto m = runName.match(words[1]); m.hasMatch()) {
        const int first = m.captured(2).toInt();
        const int last = m.captured(3).toInt();
        if (first > last)
            throw SourceError(QStringLiteral("run %1 counts backwards").arg(words[1]));
        // `run` is filled only for a bracketed name. For a plain field its count stays 0, which
        // addFields takes to mean no run.
        run.base = m.captured(1);
        // Both ends count: param[0..254] gives 254 - 0 + 1 = 255 fields, and [3..3] gives one.
        run.count = last - first + 1;
        std::vector<FieldDecl> members;
        for (int i = first; i <= last; ++i) {
            members.push_back(field);
            members.back().name = run.base + QString::number(i);
        }
        return members;
    }
    // Brackets are outside the plain pattern, so a run with a malformed range is reported here as
    // a bad name.
    if (!name.match(words[1]).hasMatch())
        throw SourceError(QStringLiteral("bad field name %1").arg(words[1]));
    field.name = words[1];
    return {field};
}

// Looks names up among the fields declared so far, so a unique line must come after the fields it
// uses. The written order becomes the field order of the index. A stray comma leaves an empty
// name, which is refused as unknown.
std::vector<int> parseUniqueLine(const QString& rest, const TableSchema& table)
{
    std::vector<int> key;
    for (const QString& part : rest.split(u',')) {
        const int pos = table.fieldIndex(part.trimmed());
        if (pos < 0)
            throw SourceError(QStringLiteral("unique key names unknown field %1").arg(part.trimmed()));
        key.push_back(pos);
    }
    return key;
}

void addFields(TableSchema& table, std::vector<FieldDecl> fields, RunDecl run)
{
    // All names are checked before the table changes, so a refused line adds nothing. Run members
    // are tested one by one, so a field param3 clashes with an earlier param[0..254].
    for (const FieldDecl& f : fields) {
        if (table.fieldIndex(f.name) >= 0)
            throw SourceError(QStringLiteral("field %1 is declared twice").arg(f.name));
    }
    if (run.count > 0) {
        if (table.run(run.base))
            throw SourceError(QStringLiteral("run %1 is declared twice").arg(run.base));
        // Must be read before the insert below, while the size still equals the position of the
        // first new field: with 2 fields present, a run of 255 gets firstField 2 and fills
        // positions 2 to 256.
        run.firstField = int(table.fields.size());
        table.runs.push_back(run);
    }
    table.fields.insert(table.fields.end(), fields.begin(), fields.end());
}

// Applies one line to the tables it belongs to (all those of the current `table` line).
void applyLine(const QStringList& words, const QString& line, int lineNo, std::vector<TableSchema>& tables,
               qsizetype firstCurrent)
{
    const QString& keyword = words[0];
    if (keyword == u"versions") {
        if (words.size() != 2)
            throw SourceError(QStringLiteral("a versions line reads: versions 100-175"));
        const VersionSpan span = parseVersionSpan(words[1]);
        // The line may stand anywhere below its table line; a later versions line replaces the
        // span.
        for (qsizetype i = firstCurrent; i < qsizetype(tables.size()); ++i)
            tables[i].versions = span;
    } else if (keyword == u"field") {
        RunDecl run;
        const std::vector<FieldDecl> fields = parseFieldLine(words, lineNo, run);
        for (qsizetype i = firstCurrent; i < qsizetype(tables.size()); ++i)
            addFields(tables[i], fields, run);
    } else if (keyword == u"unique") {
        // Taken from the whole line rather than from `words`, because the names are separated by
        // commas, with or without white space.
        const QString rest = line.trimmed().mid(keyword.size());
        for (qsizetype i = firstCurrent; i < qsizetype(tables.size()); ++i)
            tables[i].uniqueKeys.push_back(parseUniqueLine(rest, tables[i]));
    } else {
        throw SourceError(QStringLiteral("unknown line \"%1\" (table, versions, field, unique)").arg(keyword));
    }
}

} // namespace

// 175 gives low and high 175; 100-175 includes both ends. At most five digits are accepted, so
// toInt cannot overflow.
VersionSpan parseVersionSpan(const QString& text)
{
    static const QRegularExpression span(QStringLiteral("^(\\d{1,5})(?:-(\\d{1,5}))?$"));
    const auto m = span.match(text);
    if (!m.hasMatch())
        throw SourceError(QStringLiteral("a version span reads 175 or 100-175, not %1").arg(text));
    VersionSpan v;
    v.low = m.captured(1).toInt();
    v.high = m.captured(2).isEmpty() ? v.low : m.captured(2).toInt();
    if (v.low > v.high)
        throw SourceError(QStringLiteral("version span %1 runs backwards").arg(text));
    return v;
}

// addFields refuses names that differ only in case, so at most one field can match.
int TableSchema::fieldIndex(const QString& fieldName) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// The pointer refers into `runs` and may become invalid when a run is added to the table.
const RunDecl* TableSchema::run(const QString& base) const
{
    for (const RunDecl& r : runs) {
        if (r.base.compare(base, Qt::CaseInsensitive) == 0)
            return &r;
    }
    return nullptr;
}

// A layout without a span matches any version. Without a requested version each layout matches,
// whatever its versions line says.
bool TableSchema::serves(std::optional<int> version) const
{
    return !versions || !version || versions->contains(*version);
}

// An unreadable file throws SourceError to the caller instead of adding to `diags`. Tables with
// faulty lines are still returned, so the caller has to look at `diags` before relying on them.
std::vector<TableSchema> parseLayoutFile(const QString& path, Diagnostics& diags)
{
    static const QRegularExpression tableName(QStringLiteral("^[A-Za-z0-9_]+$"));
    std::vector<TableSchema> tables;
    qsizetype firstCurrent = -1;   // first table of the current `table` line
    bool tableLineBroken = false;  // the lines after a faulty `table` line are skipped
    const QStringList lines = readSourceLines(path);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i + 1);
        if (isBlankOrComment(lines[i]))
            continue;
        try {
            const QStringList words = splitWords(lines[i]);
            if (words[0] == u"table") {
                // The previous tables are closed and this line counts as broken until its names
                // pass. If one is refused, the lines below neither land in the previous tables nor
                // raise a fault each.
                firstCurrent = -1;
                tableLineBroken = true;
                if (words.size() < 2)
                    throw SourceError(QStringLiteral("a table line names one or more tables"));
                for (qsizetype w = 1; w < words.size(); ++w) {
                    if (!tableName.match(words[w]).hasMatch())
                        throw SourceError(QStringLiteral("bad table name %1").arg(words[w]));
                }
                // The tables of one line are added at the end of the vector, so this index alone
                // marks the group until the next table line.
                firstCurrent = qsizetype(tables.size());
                tableLineBroken = false;
                for (qsizetype w = 1; w < words.size(); ++w)
                    tables.push_back(TableSchema{words[w], {}, {}, {}, {}, path, lineNo});
            } else if (firstCurrent >= 0) {
                applyLine(words, lines[i], lineNo, tables, firstCurrent);
            } else if (!tableLineBroken) {
                throw SourceError(QStringLiteral("a layout begins with a table line"));
            }
        } catch (const SourceError& e) {
            diags.push_back({path, lineNo, e.message()});
        }
    }
    // Waits for the end of the file, since fields may follow on later lines; it also reports a
    // table whose field lines were all refused.
    for (const TableSchema& t : tables) {
        if (t.fields.empty())
            diags.push_back({path, t.line, QStringLiteral("table %1 has no fields").arg(t.name)});
    }
    return tables;
}

db::Value fieldValue(const FieldDecl& field, const CellValue& value)
{
    if (value.isNull)
        return db::Value::null();
    const QString& t = value.text;
    switch (field.type) {
    case db::FieldType::Boolean:
        // Only the words ignore case; as numbers just -1 and 0 are taken, so 1 is refused.
        if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"-1")
            return db::Value(true);
        if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t == u"0")
            return db::Value(false);
        throw SourceError(QStringLiteral("%1 is not True or False").arg(t));
    case db::FieldType::Byte:
    case db::FieldType::Integer:
    case db::FieldType::Long: {
        static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
        bool ok = false;
        // Both tests are needed: the pattern refuses white space kept by quotes, which toLongLong
        // would ignore, and `ok` is false when the digits exceed 64 bits.
        const qlonglong n = t.toLongLong(&ok);
        if (!whole.match(t).hasMatch() || !ok)
            throw SourceError(QStringLiteral("\"%1\" is not a whole number").arg(t));
        return db::Value(std::int64_t(n));
    }
    case db::FieldType::Single:
    case db::FieldType::Double: {
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            throw SourceError(QStringLiteral("\"%1\" is not a number").arg(t));
        return db::Value(d);
    }
    case db::FieldType::Text:
    case db::FieldType::Memo:
        break;
    }
    return db::Value(t);
}

// Runs and versions are not carried over: run members are ordinary fields by now, and a mask field
// shows only as Text of its mask size.
db::TableDef tableDef(const TableSchema& schema)
{
    db::TableDef def;
    def.name = schema.name;
    for (const FieldDecl& f : schema.fields) {
        db::FieldDef fd;
        fd.name = f.name;
        fd.type = f.type;
        fd.size = f.size;
        fd.required = f.required;
        if (f.defaultValue)
            fd.defaultValue = fieldValue(f, *f.defaultValue);
        def.fields.push_back(fd);
    }
    for (size_t k = 0; k < schema.uniqueKeys.size(); ++k) {
        db::IndexDef index;
        // Keys are numbered from 1 in the order of their unique lines: unique1, unique2.
        index.name = QStringLiteral("unique%1").arg(k + 1);
        index.unique = true;
        for (int pos : schema.uniqueKeys[k])
            index.fields << schema.fields[pos].name;
        def.indexes.push_back(index);
    }
    return def;
}

} // namespace mkdb
