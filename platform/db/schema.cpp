#include "schema.h"

#include "fields.h"

#include <QRegularExpression>

#include <algorithm>

namespace db::schema {

using fields::quoteIdent;

namespace {

// SQLite index names are global to a file, Jet's belong to their table: "table$index".
QString sqliteIndexName(const QString& table, const QString& index)
{
    // readIndexes strips this prefix and dropIndex builds it again, so changing the separator
    // would orphan the indexes in files already written.
    return table + u'$' + index;
}

// Table Orders with field Id gives "Orders$counter$Id". dropCompanions rebuilds this name instead
// of looking the trigger up, so it must depend on nothing but the table and the field.
QString counterTriggerName(const QString& table, const QString& field)
{
    return table + QStringLiteral("$counter$") + field;
}

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& n : names)
        quoted << quoteIdent(n);
    return quoted.join(QStringLiteral(", "));
}

// setFieldDefault also stores this text over an existing table's, so the columns must follow
// def.fields in number and order, or rows already written would be read against the wrong columns.
QString createTableSql(const TableDef& def)
{
    QStringList parts;
    for (const FieldDef& f : def.fields)
        parts << fields::columnSql(f);
    // Only the primary key goes inside the CREATE TABLE; createCompanions makes the other indexes.
    // The key is written as a named, quoted constraint because readIndexes recovers its name by
    // matching exactly this form.
    for (const IndexDef& index : def.indexes) {
        if (index.primary)
            parts << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)")
                         .arg(quoteIdent(index.name.isEmpty() ? QStringLiteral("PrimaryKey") : index.name),
                              quotedList(index.fields));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(def.name), parts.join(QStringLiteral(", ")));
}

QString createIndexSql(const QString& table, const IndexDef& index)
{
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
             quoteIdent(sqliteIndexName(table, index.name)), quoteIdent(table), quotedList(index.fields));
}

// Jet numbers COUNTER fields itself; SQLite's own autoincrement needs the rowid column.
QString counterTriggerSql(const QString& table, const QString& field)
{
    // The WHEN clause leaves a number supplied by the caller alone. MAX ignores the new row's
    // NULL, so a table holding 1, 2 and 7 gives 8, and a first row gets 1 through IFNULL. All
    // three names go into one arg() call, which substitutes in a single pass, so a "%" followed by
    // a digit inside a name is not expanded again.
    return QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NULL BEGIN "
                          "UPDATE %2 SET %3 = (SELECT IFNULL(MAX(%3), 0) + 1 FROM %2) WHERE rowid = NEW.rowid; END")
        .arg(quoteIdent(counterTriggerName(table, field)), quoteIdent(table), quoteIdent(field));
}

// Indexes and triggers that belong to a table besides its CREATE TABLE.
void createCompanions(Database::Impl& db, const TableDef& def)
{
    for (const IndexDef& index : def.indexes) {
        if (!index.primary)
            db.exec(createIndexSql(def.name, index));
    }
    for (const FieldDef& f : def.fields) {
        if (f.autoIncrement)
            db.exec(counterTriggerSql(def.name, f.name));
    }
}

// Needs def.name to be the name the table has at this moment. Indexes are looked up in the file,
// while triggers are found by their computed names. Origin 'c' limits the list to indexes made by
// CREATE INDEX, since SQLite refuses to drop those that back a PRIMARY KEY or UNIQUE constraint.
void dropCompanions(Database::Impl& db, const TableDef& def)
{
    // Names are collected first and the query's scope closed before any DROP, because SQLite can
    // refuse to drop an index while the same connection is still reading.
    QStringList sqliteNames;
    {
        CachedUse q(db.cached(QStringLiteral("SELECT name FROM pragma_index_list(?1) WHERE origin = 'c'")));
        q->bind(1, def.name);
        while (q->step())
            sqliteNames << q->columnText(0);
    }
    for (const QString& name : sqliteNames)
        db.exec(QStringLiteral("DROP INDEX %1").arg(quoteIdent(name)));
    for (const FieldDef& f : def.fields) {
        if (f.autoIncrement)
            db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quoteIdent(counterTriggerName(def.name, f.name))));
    }
}

[[noreturn]] void tableNotFound(const QString& table)
{
    throw Error(kErrCannotOpenTable,
                QStringLiteral("The database engine cannot find the input table or query '%1'.").arg(table));
}

// Runs before any SQL, so a rejected definition leaves the file as it was.
void validate(const TableDef& def)
{
    if (def.name.trimmed().isEmpty() || def.fields.empty())
        throw Error(kErrInvalidArgument, QStringLiteral("A table needs a name and at least one field."));
    for (size_t i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        if (f.type == FieldType::Text && (f.size < 0 || f.size > fields::kDefaultTextSize))
            throw Error(kErrInvalidArgument, QStringLiteral("Text field '%1' has size %2.").arg(f.name).arg(f.size));
        // Each field is compared with the earlier ones only, which covers every pair once. Case is
        // ignored as SQLite does for column names, so "ID" after "id" is a duplicate.
        for (size_t j = 0; j < i; ++j) {
            if (def.fields[j].name.compare(f.name, Qt::CaseInsensitive) == 0)
                throw Error(kErrInvalidArgument, QStringLiteral("Field '%1' is defined more than once.").arg(f.name));
        }
    }
}

// Expects def.name to be filled in already, and createSql to be the text stored for that same
// table.
std::vector<IndexDef> readIndexes(Database::Impl& db, const TableDef& def, const QString& createSql)
{
    static const QRegularExpression kPrimaryName(QStringLiteral("CONSTRAINT \"((?:[^\"]|\"\")*)\" PRIMARY KEY"));
    const QRegularExpressionMatch pk = kPrimaryName.match(createSql);
    std::vector<IndexDef> indexes;
    // SQLite lists the newest index first, so descending seq gives the order of creation.
    CachedUse list(db.cached(QStringLiteral(
        "SELECT name, \"unique\", origin FROM pragma_index_list(?1) ORDER BY seq DESC")));
    list->bind(1, def.name);
    while (list->step()) {
        IndexDef index;
        const QString sqliteName = list->columnText(0);
        index.unique = list->columnInt(1) != 0;
        index.primary = list->columnText(2) == u"pk";
        // On table Orders, "Orders$ByDate" comes back as "ByDate". An index without the prefix
        // keeps its full name.
        const QString prefix = def.name + u'$';
        if (index.primary)
            index.name = pk.hasMatch() ? pk.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""))
                                       : QStringLiteral("PrimaryKey");
        else if (sqliteName.startsWith(prefix, Qt::CaseInsensitive))
            index.name = sqliteName.mid(prefix.size());
        else
            index.name = sqliteName;
        Statement columns(db.conn, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
        columns.bind(1, sqliteName);
        while (columns.step())
            index.fields << columns.columnText(0);
        indexes.push_back(index);
    }
    return indexes;
}

// The stored name and CREATE text of a table, found without regard to case.
std::pair<QString, QString> lookUp(Database::Impl& db, const QString& table)
{
    CachedUse q(db.cached(QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE")));
    q->bind(1, table);
    if (!q->step())
        tableNotFound(table);
    return {q->columnText(0), q->columnText(1)};
}

}  // namespace

TableDef readTableDef(Database::Impl& db, const QString& table)
{
    db.requireOpen();
    const auto [name, createSql] = lookUp(db, table);
    TableDef def;
    def.name = name;
    {
        CachedUse q(db.cached(QStringLiteral(
            "SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?1) ORDER BY cid")));
        q->bind(1, name);
        while (q->step()) {
            FieldDef f;
            f.name = q->columnText(0);
            if (!fields::readDeclaredType(q->columnText(1), f))
                f.type = FieldType::Memo;   // a column made outside the layer: keep whatever it holds
            f.required = q->columnInt(2) != 0;
            // parseDefault is handed the field itself, so this must come after readDeclaredType
            // has set its type. A NULL here means the column has no DEFAULT clause.
            if (!q->column(3).isNull())
                f.defaultValue = fields::parseDefault(q->columnText(3), f);
            def.fields.push_back(f);
        }
    }
    def.fields.shrink_to_fit();   // a table cache keeps it while the file is open
    def.indexes = readIndexes(db, def, createSql);
    return def;
}

bool hasTable(Database::Impl& db, const QString& table)
{
    db.requireOpen();
    CachedUse q(db.cached(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE")));
    q->bind(1, table);
    return q->step();
}

QStringList tableNames(Database::Impl& db)
{
    db.requireOpen();
    QStringList names;
    // Tables whose names start with "sqlite_" are SQLite's own. The prefix is compared with substr
    // because LIKE would treat the underscore as a wildcard.
    CachedUse q(db.cached(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid")));
    while (q->step())
        names << q->columnText(0);
    return names;
}

void createTable(Database::Impl& db, const TableDef& def)
{
    db.requireOpen();
    validate(def);
    if (hasTable(db, def.name))
        throw Error(kErrTableExists, QStringLiteral("Table '%1' already exists.").arg(def.name));
    // A failing index or trigger takes the new table back with it. copyInto calls this function
    // inside its own atomically, so that call has to work when nested.
    db.atomically([&] {
        db.exec(createTableSql(def));
        createCompanions(db, def);
    });
    db.noteWrite(def.name);
}

void createIndex(Database::Impl& db, const QString& table, const IndexDef& index)
{
    const TableDef def = readTableDef(db, table);
    // Uniqueness stays as the caller set it; parseCreateIndex turns it on for WITH PRIMARY, so
    // such a key still rejects duplicates. When read back, the index is unique but not primary.
    IndexDef unique = index;
    unique.primary = false;   // SQLite adds no primary key to a table that exists: a unique index serves
    db.exec(createIndexSql(def.name, unique));
    db.noteWrite(def.name);
}

void dropIndex(Database::Impl& db, const QString& table, const QString& index)
{
    const TableDef def = readTableDef(db, table);
    db.exec(QStringLiteral("DROP INDEX %1").arg(quoteIdent(sqliteIndexName(def.name, index))));
    db.noteWrite(def.name);
}

void renameTable(Database::Impl& db, const QString& from, const QString& to)
{
    TableDef def = readTableDef(db, from);
    // With a change of case only, hasTable would find the table being renamed and report it as
    // already existing.
    const bool caseOnly = def.name.compare(to, Qt::CaseInsensitive) == 0;
    if (!caseOnly && hasTable(db, to))
        throw Error(kErrTableExists, QStringLiteral("Table '%1' already exists.").arg(to));
    db.atomically([&] {
        // This comes first, while def.name is still the old name. SQLite would carry the
        // companions through the rename under their old names, and readIndexes would no longer
        // find its prefix on them.
        dropCompanions(db, def);
        QString current = def.name;
        if (caseOnly) {   // SQLite refuses a rename onto a name that differs only in case
            const QString interim = def.name + QStringLiteral("$renaming");
            db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(current), quoteIdent(interim)));
            current = interim;
        }
        db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(current), quoteIdent(to)));
        // createCompanions builds its names from def.name, so the new name has to be in place
        // before that call.
        def.name = to;
        createCompanions(db, def);
    });
    db.noteWrite(QString());
}

// SQLite cannot alter a column's default; its documented way is to edit the stored CREATE
// TABLE text, which keeps the table's rows, rowids and place in the table order.
void setFieldDefault(Database::Impl& db, const QString& table, const QString& field, const Value& v)
{
    TableDef def = readTableDef(db, table);
    auto f = std::find_if(def.fields.begin(), def.fields.end(), [&](const FieldDef& fd) {
        return fd.name.compare(field, Qt::CaseInsensitive) == 0;
    });
    if (f == def.fields.end())
        throw Error(kErrItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(field));
    f->defaultValue = fields::assign(*f, v);
    const QString createSql = createTableSql(def);
    db.atomically([&] {
        // The schema version is raised by one, say from 41 to 42, so that SQLite drops the schema
        // it has parsed and reads the edited text. Otherwise open connections would go on using
        // the old default.
        std::int64_t version = 0;
        {
            Statement q(db.conn, QStringLiteral("PRAGMA schema_version"));
            q.step();
            version = q.columnInt(0);
        }
        db.exec(QStringLiteral("PRAGMA writable_schema = ON"));
        // writable_schema is a setting of the connection, not part of the transaction, so a
        // rollback does not restore it. Both the normal and the failing path have to switch it
        // off.
        try {
            Statement update(db.conn, QStringLiteral(
                "UPDATE sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2"));
            // The name comparison here respects case, which works because def.name holds the
            // stored spelling and not the caller's.
            update.bind(1, createSql).bind(2, def.name).run();
            db.exec(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
        } catch (...) {
            db.exec(QStringLiteral("PRAGMA writable_schema = OFF"));
            throw;
        }
        db.exec(QStringLiteral("PRAGMA writable_schema = OFF"));
    });
    db.noteWrite(def.name);
}

int copyInto(Database::Impl& db, const sql::ActionQuery& q)
{
    db.requireOpen();
    // Declared before the statement that reads from it, so the source handle is destroyed after
    // that statement.
    const std::shared_ptr<Database> sourceFile = q.sourceFile.isEmpty() ? nullptr : Database::open(q.sourceFile, true);
    Database::Impl& src = sourceFile ? *sourceFile->impl() : db;
    Statement source(src.conn, q.sourceSelect);
    const TableDef sourceDef = readTableDef(src, q.sourceTable);
    // Only fields are filled in, so the new table gets none of the source's indexes or its primary
    // key.
    TableDef target;
    target.name = q.target;
    QStringList columns;
    for (int c = 0; c < source.columnCount(); ++c) {
        const QString name = source.columnName(c);
        auto same = std::find_if(sourceDef.fields.begin(), sourceDef.fields.end(), [&](const FieldDef& f) {
            return f.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        // A result column named like a source field takes over that field's whole definition. In
        // SELECT Id, Price * 2 AS Total, Id is copied this way, while Total matches no field and
        // has no declared type, so it becomes Memo.
        FieldDef f = same != sourceDef.fields.end() ? *same : FieldDef{};
        if (same == sourceDef.fields.end() && !fields::readDeclaredType(source.columnDeclType(c), f))
            f.type = FieldType::Memo;
        f.name = name;
        target.fields.push_back(f);
        columns << quoteIdent(name);
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) ").arg(quoteIdent(target.name), columns.join(u','));
    if (q.file.isEmpty() && !sourceFile) {
        // The change count is read straight after the INSERT, before another statement can replace
        // it. It leaves out rows updated by counter triggers.
        const int n = db.atomically([&] {
            createTable(db, target);
            db.exec(insert + q.sourceSelect);
            return sqlite3_changes(db.conn);
        });
        db.noteWrite(target.name);
        return n;
    }
    // Read first: the target may be this very file, which a second handle could not write
    // while this one is still reading.
    std::vector<std::vector<Value>> rows;
    while (source.step()) {
        std::vector<Value>& row = rows.emplace_back();
        for (int c = 0; c < source.columnCount(); ++c)
            row.push_back(source.column(c));
    }
    source.reset();
    const auto other = q.file.isEmpty() ? nullptr : Database::open(q.file);
    Database::Impl& dst = other ? *other->impl() : db;
    QStringList marks;
    for (int c = 0; c < columns.size(); ++c)
        marks << QStringLiteral("?%1").arg(c + 1);
    // Table and rows form one transaction, so a row that fails to insert leaves no half-filled
    // table behind.
    dst.atomically([&] {
        createTable(dst, target);
        Statement put(dst.conn, insert + QStringLiteral("VALUES (%1)").arg(marks.join(u',')));
        for (const auto& row : rows) {
            for (size_t c = 0; c < row.size(); ++c)
                put.bind(int(c) + 1, row[c]);
            put.run();
            put.reset();
        }
    });
    dst.noteWrite(target.name);
    return int(rows.size());
}

}  // namespace db::schema
