/*
 * Reads a row file line by line into TableRow records, with one Section holding the state between
 * lines. A @table line starts a fresh section, an optional @versions line decides whether it
 * applies to the version being built, and @columns finds the layout and maps each header to field
 * positions. The rows that follow are split into cells and stored by those positions. Helpers
 * throw faults as SourceError; parseRowsFile catches them per line, records them and goes on with
 * the next line.
 */
#include "rows.h"

#include <QRegularExpression>

namespace mkdb {

namespace {

// The cells of a column go to field positions firstField to firstField + count - 1. A list may
// hold fewer values than count, but not more.
struct Column {
    QString header;
    int firstField = 0;
    int count = 1;
    bool isList = false;
};

// What the lines since the last @table line have set up.
struct Section {
    QString tableName;
    std::optional<VersionSpan> versions;
    const TableSchema* table = nullptr;
    std::vector<Column> columns;
    bool hasColumns = false;
    bool skipped = false;   // rows of other versions, or of a section whose header is faulty
};

Column resolveColumn(const TableSchema& table, const QString& header)
{
    // For param... the three dots are dropped and the run param is looked up; if it starts at
    // position 2 with 255 fields, the column covers positions 2 to 256.
    if (header.endsWith(QLatin1String("..."))) {
        const RunDecl* run = table.run(header.chopped(3));
        if (!run)
            throw SourceError(QStringLiteral("table %1 has no run %2").arg(table.name, header.chopped(3)));
        return {header, run->firstField, run->count, true};
    }
    const int pos = table.fieldIndex(header);
    if (pos < 0)
        throw SourceError(QStringLiteral("table %1 has no field %2").arg(table.name, header));
    return {header, pos, 1, false};
}

std::vector<Column> parseColumns(const TableSchema& table, const QString& text)
{
    std::vector<Column> columns;
    // One flag per field position, which also catches a run listed beside one of its own members,
    // such as param... and param3.
    std::vector<bool> written(table.fields.size(), false);
    for (const QString& header : splitCells(text)) {
        const Column c = resolveColumn(table, header);
        for (int f = c.firstField; f < c.firstField + c.count; ++f) {
            if (written[f])
                throw SourceError(QStringLiteral("field %1 is written twice").arg(table.fields[f].name));
            written[f] = true;
        }
        columns.push_back(c);
    }
    for (size_t f = 0; f < table.fields.size(); ++f) {
        const FieldDecl& field = table.fields[f];
        if (!written[f] && field.required && !field.defaultValue)
            throw SourceError(QStringLiteral("the columns lack required field %1").arg(field.name));
    }
    return columns;
}

void startColumns(Section& s, const QString& text, const std::vector<TableSchema>& layouts,
                  std::optional<int> version)
{
    if (s.tableName.isEmpty())
        throw SourceError(QStringLiteral("@columns before @table"));
    if (s.hasColumns)
        throw SourceError(QStringLiteral("a section has one @columns line"));
    // Set before anything below can throw; otherwise each row of a faulty section would be
    // reported again as a row before @columns.
    s.hasColumns = true;
    // A section for other versions stops here, so its table and column names are not checked.
    if (s.skipped)
        return;
    s.skipped = true;   // until the columns are known to be good
    s.table = findLayout(layouts, s.tableName, version);
    // The second lookup, without a version, tells a table whose layouts serve other versions from
    // a name that is unknown.
    if (!s.table && findLayout(layouts, s.tableName, std::nullopt)) {
        throw SourceError(QStringLiteral("no layout of table %1 serves version %2")
                              .arg(s.tableName, QString::number(version.value_or(0))));
    }
    if (!s.table)
        throw SourceError(QStringLiteral("unknown table %1").arg(s.tableName));
    s.columns = parseColumns(*s.table, text);
    s.skipped = false;
}

void setVersions(Section& s, const QString& text, std::optional<int> version)
{
    if (!version)
        throw SourceError(QStringLiteral("@versions belongs to template rows"));
    if (s.tableName.isEmpty() || s.hasColumns)
        throw SourceError(QStringLiteral("@versions comes between @table and @columns"));
    s.versions = parseVersionSpan(text);
    // For version 175, @versions 100-150 skips the section and @versions 175 keeps it.
    s.skipped = !s.versions->contains(*version);
}

TableRow parseRow(const Section& s, const QString& line)
{
    const QStringList raw = splitCells(line);
    // A list cell counts as one value here, however many words it holds.
    if (raw.size() != qsizetype(s.columns.size()))
        throw SourceError(QStringLiteral("%1 values for %2 columns").arg(raw.size()).arg(s.columns.size()));
    TableRow row;
    row.table = s.table;
    // Each cell starts as nullopt, so fields without a column and the unfilled tail of a run stay
    // marked as not written.
    row.cells.resize(s.table->fields.size());
    for (size_t c = 0; c < s.columns.size(); ++c) {
        const Column& col = s.columns[c];
        try {
            if (!col.isList) {
                row.cells[col.firstField] = parseValue(raw[c]);
                continue;
            }
            const std::vector<CellValue> values = parseList(raw[c]);
            if (qsizetype(values.size()) > col.count)
                throw SourceError(QStringLiteral("%1 values for a run of %2").arg(values.size()).arg(col.count));
            for (size_t i = 0; i < values.size(); ++i)
                row.cells[col.firstField + i] = values[i];
        } catch (const SourceError& e) {
            throw SourceError(QStringLiteral("%1: %2").arg(col.header, e.message()));
        }
    }
    return row;
}

} // namespace

const TableSchema* findLayout(const std::vector<TableSchema>& layouts, const QString& name,
                              std::optional<int> version)
{
    // The first match in list order wins, so the order of `layouts` matters when several serve the
    // same version.
    for (const TableSchema& t : layouts) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0 && t.serves(version))
            return &t;
    }
    return nullptr;
}

// The rows keep pointers into `layouts`, which must outlive them and must not grow meanwhile. An
// unreadable file throws SourceError to the caller, because reading happens outside the per-line
// try.
std::vector<TableRow> parseRowsFile(const QString& path, const std::vector<TableSchema>& layouts,
                                    std::optional<int> version, Diagnostics& diags)
{
    std::vector<TableRow> rows;
    Section section;
    const QStringList lines = readSourceLines(path);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i + 1);
        if (isBlankOrComment(lines[i]))
            continue;
        const QString line = lines[i].trimmed();
        const qsizetype gap = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
        const QString keyword = gap < 0 ? line : line.left(gap);
        const QString rest = gap < 0 ? QString() : line.mid(gap).trimmed();
        try {
            if (keyword == u"@table") {
                section = Section{};
                if (rest.isEmpty())
                    throw SourceError(QStringLiteral("@table names a table"));
                section.tableName = rest;
            } else if (keyword == u"@versions") {
                setVersions(section, rest, version);
            } else if (keyword == u"@columns") {
                startColumns(section, rest, layouts, version);
            } else if (line.startsWith(u'@')) {
                // A row whose first value begins with @ has to put that value in quotes to get
                // past this test.
                throw SourceError(QStringLiteral("unknown line %1 (@table, @versions, @columns)").arg(keyword));
            } else if (!section.hasColumns) {
                throw SourceError(QStringLiteral("a row before @table and @columns"));
            } else if (!section.skipped) {
                TableRow row = parseRow(section, line);
                row.file = path;
                row.line = lineNo;
                rows.push_back(std::move(row));
            }
        } catch (const SourceError& e) {
            diags.push_back({path, lineNo, e.message()});
        }
    }
    return rows;
}

} // namespace mkdb
