#pragma once
// A typed field for tables that tests create themselves.

#include "db/db.h"

#include <QString>

inline db::FieldDef fieldOf(const QString& name, db::FieldType type, int size = 0)
{
    db::FieldDef field;
    field.name = name;
    field.type = type;
    field.size = size;
    return field;
}
