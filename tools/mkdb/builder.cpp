/*
 * Builds a database file from text sources: the .tbl files under a directory give the table
 * layouts, the .rows files their content. Data runs one way, from layouts to parsed rows to
 * ReadyRow, which then goes through the database layer into a .part file. Faults in the sources or
 * from the engine are gathered in one Diagnostics list, and work goes on after most of them, so
 * that a single run reports many. An empty list at the end is what lets the .part file become the
 * output.
 */
#include "builder.h"

#include "rows.h"

#include "db/file_seal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <map>
#include <memory>

namespace mkdb {

namespace {

// A row with every field decided: written or defaulted masks are set explicitly,
// other unwritten fields are left to the column default.
struct ReadyRow {
    // Points into the caller's row vector and owns nothing, so that vector must neither grow nor
    // be reordered while a ReadyRow lives.
    const TableRow* source = nullptr;
    // Indexed by field position in the schema, like the flags below. A value whose flag is unset
    // is a column default held for the required and unique key checks; insertRow does not write
    // it.
    std::vector<db::Value> values;
    std::vector<bool> set;
};

// Searches subdirectories too. The iterator promises no order, so the paths are sorted: which of
// two clashing layouts or rows counts as the first then stays the same from run to run.
QStringList sourceFiles(const QString& dir, const QString& pattern)
{
    QStringList files;
    QDirIterator it(dir, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Layouts of the build, in file order. A table laid out twice for one version is a fault.
std::vector<TableSchema> readLayouts(const QString& dir, std::optional<int> version, Diagnostics& diags)
{
    std::vector<TableSchema> layouts;
    for (const QString& path : sourceFiles(dir, QStringLiteral("*.tbl"))) {
        std::vector<TableSchema> inFile;
        try {
            inFile = parseLayoutFile(path, diags);
        } catch (const SourceError& e) {
            diags.push_back({path, 0, e.message()});
        }
        // After a SourceError the list is still empty, so nothing of that file is taken over.
        for (TableSchema& t : inFile) {
            if (t.versions && !version) {
                diags.push_back({t.file, t.line, QStringLiteral("versions belongs to template layouts")});
                continue;
            }
            // Names match without case. Two layouts of one name may stand together only when both
            // carry a version range and the ranges are apart: 1 to 3 beside 4 to 6 passes, 1 to 3
            // beside 2 to 5 clashes, and a layout without a range clashes with any other of its
            // name.
            const auto clash = std::find_if(layouts.begin(), layouts.end(), [&](const TableSchema& o) {
                return o.name.compare(t.name, Qt::CaseInsensitive) == 0
                    && (!o.versions || !t.versions || o.versions->overlaps(*t.versions));
            });
            if (clash != layouts.end()) {
                diags.push_back({t.file, t.line, QStringLiteral("table %1 is already laid out at %2:%3")
                                                     .arg(t.name, clash->file, QString::number(clash->line))});
                continue;
            }
            layouts.push_back(std::move(t));
        }
    }
    return layouts;
}

// One field's share of a unique key as text. Null gets a control character of its own, so it
// differs from an empty text, and two Nulls in the same place count as equal.
QString keyPart(const db::Value& v)
{
    if (v.isNull())
        return QStringLiteral("\x01");
    if (v.isText())
        return v.toText().toCaseFolded();   // text keys compare without case, as the engine does
    return v.toText();
}

// Decides every field of the row: masks, Null rule, value syntax. Throws SourceError.
ReadyRow prepareRow(const TableRow& row)
{
    const TableSchema& t = *row.table;
    ReadyRow ready{&row, std::vector<db::Value>(t.fields.size()), std::vector<bool>(t.fields.size(), false)};
    for (size_t f = 0; f < t.fields.size(); ++f) {
        const FieldDecl& field = t.fields[f];
        const std::optional<CellValue>& cell = row.cells[f];
        try {
            // A written mask is checked before its conversion, so the fault names the mask rule
            // that was broken.
            if (cell && field.mask != MaskKind::None) {
                if (cell->isNull)
                    throw SourceError(QStringLiteral("a mask is never Null"));
                if (const QString fault = maskFault(field.mask, cell->text); !fault.isEmpty())
                    throw SourceError(fault);
            }
            if (cell) {
                ready.values[f] = fieldValue(field, *cell);
                ready.set[f] = true;
            } else if (field.mask != MaskKind::None) {
                ready.values[f] = db::Value(defaultMask(field.mask));
                ready.set[f] = true;
            } else if (field.defaultValue) {
                // The flag stays unset: the engine fills in the default itself, while the checks
                // here still see the value the row will have.
                ready.values[f] = fieldValue(field, *field.defaultValue);
            }
            // Runs after the defaults, so a field left out of the row passes when its default is
            // not Null.
            if (field.required && ready.values[f].isNull())
                throw SourceError(QStringLiteral("may not be Null"));
        } catch (const SourceError& e) {
            // Puts the field's name before the message, as in "mmc_no: may not be Null". The first
            // faulty field ends the row, so a row reports one fault at a time.
            throw SourceError(QStringLiteral("%1: %2").arg(field.name, e.message()));
        }
    }
    return ready;
}

// Refuses the second row of a unique key, naming where the first one stands.
class UniqueKeys {
public:
    void check(const ReadyRow& r)
    {
        const TableSchema& t = *r.source->table;
        for (size_t k = 0; k < t.uniqueKeys.size(); ++k) {
            QStringList parts;
            for (int pos : t.uniqueKeys[k])
                parts << keyPart(r.values[pos]);
            // Each unique key of a table has its own map, named by the table and the key's
            // position, so equal values under two different keys do not collide.
            auto& seen = seen_[t.name.toCaseFolded() + u'/' + QString::number(k)];
            const QString where = QStringLiteral("%1:%2").arg(r.source->file, QString::number(r.source->line));
            // The separator keeps the parts apart: "ab", "c" and "a", "bc" would otherwise join to
            // the same text. emplace leaves an existing entry alone, so the place reported is that
            // of the first row.
            const auto [it, fresh] = seen.emplace(parts.join(u'\x02'), where);
            if (!fresh)
                throw SourceError(QStringLiteral("duplicate key %1; first at %2").arg(describe(r, t.uniqueKeys[k]), it->second));
        }
    }

private:
    // "mmc_no 100, text_id 1 with the same masks"
    static QString describe(const ReadyRow& r, const std::vector<int>& key)
    {
        const TableSchema& t = *r.source->table;
        QStringList shown;
        bool masks = false;
        // Mask fields are not spelled out; the message just says that they agree. A Null shows as
        // ~.
        for (int pos : key) {
            if (t.fields[pos].mask != MaskKind::None)
                masks = true;
            else
                shown << t.fields[pos].name + u' ' + r.values[pos].textOr(QStringLiteral("~"));
        }
        return shown.join(QStringLiteral(", ")) + (masks ? QStringLiteral(" with the same masks") : QString());
    }

    std::map<QString, std::map<QString, QString>> seen_;
};

// A faulty row is reported and left out, and the rows after it are still checked.
std::vector<ReadyRow> prepareRows(const std::vector<TableRow>& rows, Diagnostics& diags)
{
    std::vector<ReadyRow> ready;
    UniqueKeys keys;
    for (const TableRow& row : rows) {
        try {
            ReadyRow r = prepareRow(row);
            keys.check(r);
            ready.push_back(std::move(r));
        } catch (const SourceError& e) {
            diags.push_back({row.file, row.line, e.message()});
        }
    }
    return ready;
}

QString engineMessage(const db::Error& e)
{
    return QStringLiteral("%1 (error %2)").arg(QString::fromStdString(e.what())).arg(e.number());
}

// One AddNew/Update through the layer, which checks every value against its field type.
void insertRow(db::Recordset& rs, const ReadyRow& r, Diagnostics& diags)
{
    const TableSchema& t = *r.source->table;
    rs.addNew();
    for (size_t f = 0; f < t.fields.size(); ++f) {
        // Leaving the field untouched is what lets the column default apply.
        if (!r.set[f])
            continue;
        try {
            rs.setField(int(f), r.values[f]);
        } catch (const db::Error& e) {
            // Drops the half-filled new row, so that the recordset, which is shared by all rows of
            // the table, can start the next one.
            rs.cancelUpdate();
            diags.push_back({r.source->file, r.source->line,
                             QStringLiteral("%1: %2").arg(t.fields[f].name, engineMessage(e))});
            return;
        }
    }
    try {
        rs.update();
    } catch (const db::Error& e) {
        rs.cancelUpdate();
        diags.push_back({r.source->file, r.source->line, engineMessage(e)});
    }
}

void writeDatabase(const QString& path, const std::vector<const TableSchema*>& tables,
                   const std::vector<ReadyRow>& rows, Diagnostics& diags)
{
    auto database = db::Database::create(path);
    // Tables come first because the recordsets below select from them. A table the engine refuses
    // is reported and the others are still created.
    for (const TableSchema* t : tables) {
        try {
            database->createTable(tableDef(*t));
        } catch (const db::Error& e) {
            diags.push_back({t->file, t->line, engineMessage(e)});
        }
    }
    std::map<const TableSchema*, std::unique_ptr<db::Recordset>> recordsets;
    database->beginTrans();
    for (const ReadyRow& r : rows) {
        // One recordset per table, opened at its first row and reused even when rows of several
        // tables alternate. An error on opening is not caught here and ends the write;
        // buildDatabase reports it.
        auto& rs = recordsets[r.source->table];
        if (!rs)
            rs = database->openRecordset(QStringLiteral("SELECT * FROM ") + r.source->table->name);
        insertRow(*rs, r, diags);
    }
    database->commitTrans();
    // The recordsets go before the database they were opened from is closed.
    recordsets.clear();
    database->close();
}

} // namespace

Diagnostics buildDatabase(const BuildRequest& request)
{
    Diagnostics diags;
    const std::vector<TableSchema> layouts = readLayouts(request.sourceDir, request.version, diags);
    std::vector<TableRow> rows;
    for (const QString& path : sourceFiles(request.sourceDir, QStringLiteral("*.rows"))) {
        try {
            for (TableRow& r : parseRowsFile(path, layouts, request.version, diags))
                rows.push_back(std::move(r));
        } catch (const SourceError& e) {
            diags.push_back({path, 0, e.message()});
        }
    }
    // From here on rows must stay as it is, since the prepared rows point into it.
    const std::vector<ReadyRow> ready = prepareRows(rows, diags);

    std::vector<const TableSchema*> tables;
    for (const TableSchema& t : layouts) {
        if (t.serves(request.version))
            tables.push_back(&t);
    }

    // Built beside the target and moved in place only when clean, so a failed build
    // leaves no file that looks finished.
    const QString partPath = request.outPath + QStringLiteral(".part");
    // Clears what an interrupted run may have left under this name.
    QFile::remove(partPath);
    try {
        // Runs even when faults are already known, so the engine's complaints about the remaining
        // rows appear in the same report.
        writeDatabase(partPath, tables, ready, diags);
        // The definitions are only read from here on: sealed, a start spares their page walk.
        if (!request.version && diags.empty())
            db::sealFile(partPath);
    } catch (const db::Error& e) {
        diags.push_back({request.outPath, 0, engineMessage(e)});
    }
    // The old output goes whether or not the build succeeded, so a failed build cannot pass off an
    // earlier file as its result. QFile::rename also refuses to overwrite an existing file.
    QFile::remove(request.outPath);
    std::stable_sort(diags.begin(), diags.end(), [](const Diagnostic& a, const Diagnostic& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    if (!diags.empty()) {
        QFile::remove(partPath);
        return diags;
    }
    if (!QFile::rename(partPath, request.outPath))
        diags.push_back({request.outPath, 0, QStringLiteral("cannot move the built file in place")});
    return diags;
}

} // namespace mkdb
