#pragma once
// Jet criteria texts (FindFirst/FindNext): parsed once, then tested against cached rows.

#include "db/db.h"

#include <memory>
#include <optional>
#include <vector>

namespace db::criteria {

// Jet's LIKE: '*' any run, '?' one character, '#' one digit, [abc], [a-z], [!abc];
// without regard to case. A '[' without its ']' raises kErrSyntax.
bool jetLike(const QString& text, const QString& pattern);

struct Node;

class Criteria {
public:
    // Parses `field op literal` terms joined by AND, OR, NOT and parentheses. A malformed
    // text raises kErrSyntax; a field the recordset does not have raises kErrUnknownName.
    // Field k is read from row[columns[k]] by matches().
    static Criteria compile(const QString& text, const std::vector<FieldDef>& fields,
                            const std::vector<int>& columns);

    // True when the row satisfies the criteria; a comparison with Null is not satisfied.
    bool matches(const std::vector<Value>& row) const;

    // The criteria `field = whole number`, as the row column and the number; nullopt for any
    // other criteria.
    struct KeyEquality {
        size_t column;
        std::int64_t value;
    };
    std::optional<KeyEquality> keyEquality() const;

private:
    std::shared_ptr<const Node> root_;
};

}  // namespace db::criteria
