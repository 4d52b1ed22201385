// Dynaset behaviour: navigation, the fixed row set, live values, editing, several handles.

#include "db_fixture.h"

using db::Value;
using dbtest::errorOf;

namespace {

// Each test starts from the same four rows in db_ and opens its dynasets itself. Changes come from
// the dynaset under test, from a second one, or from SQL run on the same handle, and the tests
// check which of them an already open dynaset shows.
class DbDynasetTest : public dbtest::DbFixture {
protected:
    // Ports 0 to 3 in that order, on devices 1, 1, 3 and 5; device 1 is the one shared by two
    // rows.
    void SetUp() override { db_ = dialPlanDb({{0, 1, "200"}, {1, 1, "201"}, {2, 3, "202"}, {3, 5, "203"}}); }

    // Each call opens a new dynaset on its first row, port 0; the tests also use this for an
    // independent look at what was stored.
    std::unique_ptr<db::Recordset> openDialPlan() { return db_->openRecordset("SELECT * FROM 724"); }

    std::shared_ptr<db::Database> db_;
};

TEST_F(DbDynasetTest, MovesThroughRowsInInsertionOrder)
{
    auto rs = openDialPlan();
    EXPECT_FALSE(rs->bof());
    EXPECT_EQ(rs->absolutePosition(), 0);
    EXPECT_EQ(portsFromHere(*rs), std::vector<int>({0, 1, 2, 3}));
    EXPECT_TRUE(rs->eof());
    // Reaching eof is allowed, moving on from there is not. Going back from eof lands on the last
    // row, port 3. The front behaves the same way: the first movePrevious gives bof, the second
    // raises the error.
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), db::kErrNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->field(0); }), db::kErrNoCurrentRecord);
    rs->movePrevious();
    EXPECT_EQ(rs->field("port_no"), Value(3));
    rs->moveFirst();
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), db::kErrNoCurrentRecord);
    rs->setAbsolutePosition(2);
    EXPECT_EQ(rs->field(0), Value(2));
    // Positions count from 0, so with four rows 3 is the last valid one and 4 is refused.
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(4); }), db::kErrInvalidArgument);
}

TEST_F(DbDynasetTest, FieldsByPositionAndNameWithoutCase)
{
    auto rs = openDialPlan();
    EXPECT_EQ(rs->fieldCount(), 4);
    EXPECT_EQ(rs->fieldName(2), "tenant1_no");
    EXPECT_EQ(rs->fieldIndex("TENANT1_NO"), 2);
    EXPECT_EQ(rs->fieldType(1), db::FieldType::Byte);
    EXPECT_EQ(rs->fieldDef(2).size, 10);
    EXPECT_EQ(rs->field("Tenant1_No"), Value("200"));
    EXPECT_EQ(rs->field(2), Value("200"));
    // The rows were added without a tenant 2 number, which is stored as Null.
    EXPECT_TRUE(rs->field(3).isNull());
    EXPECT_EQ(errorOf([&] { rs->fieldIndex("nosuch"); }), db::kErrItemNotFound);
}

// The whole record at once gives what the fields one by one give, in the dynaset's field order.
TEST_F(DbDynasetTest, ValuesAreTheFieldsInOrderOfTheRecordOrOfThePendingEdit)
{
    // The fields are named in another order than the table has them, so values given in table
    // order would fail here.
    auto rs = db_->openRecordset("SELECT tenant1_no, port_no, tenant2_no FROM 724");
    EXPECT_EQ(rs->values(), (std::vector<Value>{Value("200"), Value(0), Value()}));
    rs->addNew();
    rs->setField("port_no", 9);
    // While a record is being added, values() gives the pending one: only port_no was set, and the
    // other two are Null.
    EXPECT_EQ(rs->values(), (std::vector<Value>{Value(), Value(9), Value()}));
    rs->cancelUpdate();
    // This deletes the record the dynaset stands on. That raises a different error from standing
    // past the end, which the last step checks.
    db_->execute("DELETE FROM 724 WHERE port_no = 0");
    EXPECT_EQ(errorOf([&] { rs->values(); }), db::kErrRecordDeleted);
    rs->moveLast();
    rs->moveNext();
    EXPECT_EQ(errorOf([&] { rs->values(); }), db::kErrNoCurrentRecord);
}

TEST_F(DbDynasetTest, EmptySetIsBofAndEof)
{
    auto rs = db_->openRecordset("SELECT * FROM 724 WHERE port_no = 99");
    EXPECT_TRUE(rs->bof());
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->recordCount(), 0);
    // An empty set has no position, so this is -1 and not 0, which would be a first row.
    EXPECT_EQ(rs->absolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), db::kErrNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->moveLast(); }), db::kErrNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->edit(); }), db::kErrNoCurrentRecord);
}

TEST_F(DbDynasetTest, RecordCountIsCompleteAfterMoveLast)
{
    auto rs = openDialPlan();
    EXPECT_EQ(rs->recordCount(), 1);   // DAO: only the rows reached so far
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), 4);
    // Going back does not lower the count: once all rows have been reached it stays complete, and
    // an added row counts at once.
    rs->moveFirst();
    EXPECT_EQ(rs->recordCount(), 4);
    addDialPlanRow(*rs, 4, 1, "204");
    EXPECT_EQ(rs->recordCount(), 5);
}

TEST_F(DbDynasetTest, WhereAndOrderByChooseAndOrderTheRows)
{
    auto rs = db_->openRecordset("SELECT * FROM 724 WHERE device = 3 or device = 5");
    EXPECT_EQ(allPorts(*rs), std::vector<int>({2, 3}));
    rs = db_->openRecordset("SELECT * FROM 724 ORDER BY port_no DESC");
    EXPECT_EQ(allPorts(*rs), std::vector<int>({3, 2, 1, 0}));
    // Both device 1 rows match; '201' sorts before '200' in descending order, so port 1 comes
    // first.
    rs = db_->openRecordset("SELECT * FROM 724 WHERE device = 1 ORDER BY tenant1_no DESC");
    EXPECT_EQ(allPorts(*rs), std::vector<int>({1, 0}));
    rs = db_->openRecordset("SELECT tenant1_no, port_no FROM 724 WHERE port_no > 1");
    EXPECT_EQ(rs->fieldCount(), 2);
    EXPECT_EQ(rs->field(0), Value("202"));
    EXPECT_FALSE(rs->isReadOnly());
    rs->findFirst("port_no = 3");
    EXPECT_EQ(rs->field(0), Value("203"));
    // Criteria see only the fields the dynaset selected: device is in the table but not in this
    // SELECT, so its name is unknown here.
    EXPECT_EQ(errorOf([&] { rs->findFirst("device = 1"); }), db::kErrUnknownName);
}

TEST_F(DbDynasetTest, AddNewKeepsTheCurrentRecordAndJoinsTheSet)
{
    auto rs = openDialPlan();
    rs->moveNext();   // port 1
    addDialPlanRow(*rs, 7, 2, "207");
    // After update() the dynaset is back on port 1, where addNew began. The new record sits at the
    // end of the set and has to be moved to.
    EXPECT_EQ(rs->field("port_no"), Value(1));
    rs->findFirst("port_no = 7");
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->field("tenant1_no"), Value("207"));
    rs->moveLast();
    EXPECT_EQ(rs->field("port_no"), Value(7));
}

TEST_F(DbDynasetTest, AddNewOnEmptySetLeavesItAtEof)
{
    db_->execute("DELETE * FROM 724");
    auto rs = openDialPlan();
    addDialPlanRow(*rs, 9, 1, "209");
    // With no record to go back to after the update, the dynaset stays at eof until a move,
    // although it now has a row.
    EXPECT_TRUE(rs->eof());
    rs->moveFirst();
    EXPECT_EQ(rs->field(0), Value(9));
}

TEST_F(DbDynasetTest, AddNewAfterDeleteAllOnTheOpenTable)
{
    // Opened before the delete, so the dynaset still holds its places for the four old rows.
    auto rs = openDialPlan();
    EXPECT_EQ(db_->execute("DELETE * FROM 724"), 4);
    addDialPlanRow(*rs, 5, 1, "205");   // SQLite may reuse a freed rowid here
    addDialPlanRow(*rs, 6, 1, "206");
    // Ports 5 and 6 must come up once each. If an old place counted as alive again because its
    // rowid was reused, a new row would show twice.
    EXPECT_EQ(allPorts(*rs), std::vector<int>({5, 6}));
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), 2);
    rs->findFirst("port_no = 0");
    EXPECT_TRUE(rs->noMatch());
}

TEST_F(DbDynasetTest, RowsDeletedByExecuteDropOut)
{
    auto rs = openDialPlan();
    // The set is fixed at open, but rows that no longer exist are passed over when moving and left
    // out of the count.
    EXPECT_EQ(db_->execute("DELETE FROM 724 WHERE port_no = 1 OR port_no = 2"), 2);
    EXPECT_EQ(allPorts(*rs), std::vector<int>({0, 3}));
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), 2);
}

TEST_F(DbDynasetTest, CurrentRecordDeletedElsewhereIsReportedAndSkipped)
{
    auto rs = openDialPlan();
    rs->moveNext();   // port 1
    db_->execute("DELETE FROM 724 WHERE port_no = 1");
    EXPECT_EQ(errorOf([&] { rs->field(0); }), db::kErrRecordDeleted);
    // The deleted record still marks the place in the set, so the move goes on to port 2.
    rs->moveNext();
    EXPECT_EQ(rs->field(0), Value(2));
}

TEST_F(DbDynasetTest, DeleteLeavesNoCurrentRecordUntilAMove)
{
    auto rs = openDialPlan();
    rs->moveNext();
    rs->deleteRecord();
    // A delete does not move to the next record: reading fails until the program moves, and the
    // next move lands on port 2 without skipping it.
    EXPECT_EQ(errorOf([&] { rs->field(0); }), db::kErrRecordDeleted);
    rs->moveNext();
    EXPECT_EQ(rs->field(0), Value(2));
    auto other = openDialPlan();
    EXPECT_EQ(allPorts(*other), std::vector<int>({0, 2, 3}));
}

TEST_F(DbDynasetTest, DeletingEveryRecordInALoop)
{
    auto rs = openDialPlan();
    while (!rs->eof()) {
        rs->deleteRecord();
        // Needed on each pass: after the delete there is no current record, and a second delete
        // without a move would have nothing to act on. After the last row the move reaches eof and
        // ends the loop.
        rs->moveNext();
    }
    EXPECT_TRUE(allPorts(*openDialPlan()).empty());
}

TEST_F(DbDynasetTest, ValuesAreReadLive)
{
    auto rs = openDialPlan();
    rs->moveNext();
    EXPECT_EQ(rs->field("tenant1_no"), Value("201"));
    db_->execute("UPDATE 724 SET tenant1_no = '301' WHERE port_no = 1");
    EXPECT_EQ(rs->field("tenant1_no"), Value("301"));
    // The search, too, must use the new value, not the one read before the update.
    rs->findFirst("tenant1_no = '301'");
    EXPECT_FALSE(rs->noMatch());
    auto second = openDialPlan();
    // A new dynaset stands on its first row, so this edit moves port 0 from device 1 to device 9.
    // With port 4 added below, device 1 then holds ports 1 and 4.
    second->edit();
    second->setField("device", 9);
    second->update();
    rs->moveFirst();
    EXPECT_EQ(rs->field("device"), Value(9));
    addDialPlanRow(*second, 4, 1, "204");
    auto reopened = db_->openRecordset("SELECT * FROM 724 WHERE device = 1");
    EXPECT_EQ(allPorts(*reopened), std::vector<int>({1, 4}));
}

TEST_F(DbDynasetTest, RowSetIsFixedAtOpen)
{
    auto rs = db_->openRecordset("SELECT * FROM 724 WHERE device = 1");
    // Port 8 fits the condition but came after the open, so it stays out.
    db_->execute("INSERT INTO 724 (port_no, device) VALUES (8, 1)");
    db_->execute("UPDATE 724 SET device = 2 WHERE port_no = 0");
    EXPECT_EQ(allPorts(*rs), std::vector<int>({0, 1}));   // port 0 stays although it no longer matches
}

TEST_F(DbDynasetTest, EditUpdateAndCancel)
{
    auto rs = openDialPlan();
    rs->edit();
    rs->setField("tenant1_no", "999");
    // During an edit field() gives the pending value; after cancelUpdate it gives the stored 200
    // again.
    EXPECT_EQ(rs->field("tenant1_no"), Value("999"));
    EXPECT_TRUE(rs->editPending());
    rs->cancelUpdate();
    EXPECT_EQ(rs->field("tenant1_no"), Value("200"));
    rs->edit();
    rs->setField("tenant1_no", "999");
    rs->update();
    EXPECT_FALSE(rs->editPending());
    // Read through another dynaset, which knows nothing of the edit, so the 999 must come from the
    // table.
    EXPECT_EQ(openDialPlan()->field("tenant1_no"), Value("999"));
}

TEST_F(DbDynasetTest, MoveAndCloseAbandonAPendingEdit)
{
    auto rs = openDialPlan();
    rs->edit();
    rs->setField("tenant1_no", "999");
    // Moving drops the edit without an error and without writing it. The record begun below is
    // dropped in the same way by close().
    rs->moveNext();
    EXPECT_FALSE(rs->editPending());
    rs->addNew();
    rs->setField("port_no", 50);
    rs->close();
    auto check = openDialPlan();
    // One search covers both abandoned writes, the edited number and the added port.
    check->findFirst("tenant1_no = '999' or port_no = 50");
    EXPECT_TRUE(check->noMatch());
    EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), db::kErrObjectClosed);
}

// Each set of fields written has its statement, reused: dynasets naming the fields in another
// order, or other fields, still write each value into its own field.
TEST_F(DbDynasetTest, WritesOfOtherFieldOrdersAndSetsKeepEachValueInItsField)
{
    // first and second go into fields 0 and 1 of the dynaset, so which table field they reach
    // depends on the SELECT.
    struct Write {
        const char* select;
        Value first;
        Value second;
    };
    // The same two fields come in alternating order: a statement reused by position alone would
    // put '311' into port_no. The last one writes another set of fields, device instead of
    // tenant1_no.
    const Write adds[] = {
        {"SELECT port_no, tenant1_no FROM 724", Value(10), Value("310")},
        {"SELECT tenant1_no, port_no FROM 724", Value("311"), Value(11)},
        {"SELECT port_no, tenant1_no FROM 724", Value(12), Value("312")},
        {"SELECT tenant1_no, port_no FROM 724", Value("313"), Value(13)},
        {"SELECT port_no, device FROM 724", Value(14), Value(2)},
    };
    for (const Write& add : adds) {
        auto rs = db_->openRecordset(add.select);
        rs->addNew();
        rs->setField(0, add.first);
        rs->setField(1, add.second);
        rs->update();
    }
    // Edits follow the same pattern on ports 10 to 12. Ports 13 and 14 keep what they were added
    // with.
    const Write edits[] = {
        {"SELECT tenant1_no, device FROM 724 WHERE port_no = 10", Value("410"), Value(4)},
        {"SELECT device, tenant1_no FROM 724 WHERE port_no = 11", Value(5), Value("411")},
        {"SELECT tenant1_no, device FROM 724 WHERE port_no = 12", Value("412"), Value(6)},
    };
    for (const Write& edit : edits) {
        auto rs = db_->openRecordset(edit.select);
        rs->edit();
        rs->setField(0, edit.first);
        rs->setField(1, edit.second);
        rs->update();
    }
    auto rs = db_->openRecordset("SELECT port_no, device, tenant1_no FROM 724 WHERE port_no >= 10 ORDER BY port_no");
    std::vector<std::vector<Value>> rows;
    for (; !rs->eof(); rs->moveNext())
        rows.push_back(rs->values());
    // Port 13 was added without a device, and this test does not judge what such a field holds; it
    // reads the value and expects the same one in the full rows.
    const Value unset = db_->openRecordset("SELECT device FROM 724 WHERE port_no = 13")->field(0);
    // Port 10, for example, was added as '310' and then edited to device 4 and '410'. Port 14 had
    // no tenant 1 number, so its last value is Null.
    EXPECT_EQ(rows, (std::vector<std::vector<Value>>{{Value(10), Value(4), Value("410")},
                                                     {Value(11), Value(5), Value("411")},
                                                     {Value(12), Value(6), Value("412")},
                                                     {Value(13), unset, Value("313")},
                                                     {Value(14), Value(2), Value()}}));
}

TEST_F(DbDynasetTest, FailedUpdateKeepsTheEditPending)
{
    // The index turns the second port 1 into a write that fails.
    db_->execute("CREATE UNIQUE INDEX port ON 724 (port_no)");
    auto rs = openDialPlan();
    rs->addNew();
    rs->setField("port_no", 1);
    EXPECT_EQ(errorOf([&] { rs->update(); }), db::kErrDuplicateKey);
    EXPECT_TRUE(rs->editPending());
    // The pending record survives the failed update, so changing the offending field is enough; no
    // second addNew is needed.
    rs->setField("port_no", 11);
    rs->update();
    rs->findFirst("port_no = 11");
    EXPECT_FALSE(rs->noMatch());
}

TEST_F(DbDynasetTest, SnapshotForJoinsAndAggregatesIsReadOnly)
{
    // Devices 1, 1, 3 and 5 give the groups 1 with two rows, and 3 and 5 with one each. Such a
    // result row is no single record of the table, so it cannot be written, but searching still
    // works.
    auto rs = db_->openRecordset("SELECT device, COUNT(*) AS n FROM 724 GROUP BY device ORDER BY device");
    EXPECT_TRUE(rs->isReadOnly());
    EXPECT_EQ(rs->field("device"), Value(1));
    EXPECT_EQ(rs->field("n"), Value(2));
    EXPECT_EQ(errorOf([&] { rs->addNew(); }), db::kErrReadOnly);
    rs->findFirst("device = 5");
    EXPECT_EQ(rs->field("n"), Value(1));
    rs = db_->openRecordset("SELECT DISTINCT device FROM 724");
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), 3);
}

TEST_F(DbDynasetTest, FindFirstOverManyRowsSeesEachKey)
{
    db_->execute("DELETE * FROM 724");
    auto rs = openDialPlan();
    // One transaction around the 300 inserts makes a single commit instead of one for each row.
    db_->beginTrans();
    for (int port = 0; port < 300; ++port)
        addDialPlanRow(*rs, port, 1, QString::number(2000 + port));
    db_->commitTrans();
    for (int port = 0; port < 300; ++port) {
        rs->findFirst(QStringLiteral("port_no = %1").arg(port));
        ASSERT_FALSE(rs->noMatch());
        ASSERT_EQ(rs->field("tenant1_no").toText(), QString::number(2000 + port));
        // On ports 0, 50 and so on up to 250 the next row is set to 'x' between two searches, and
        // the search for it right after must show the change.
        if (port % 50 == 0)   // a change in between must be seen by the next find
            db_->execute(QStringLiteral("UPDATE 724 SET tenant1_no = 'x' WHERE port_no = %1").arg(port + 1));
        if (port % 50 == 0) {
            rs->findFirst(QStringLiteral("port_no = %1").arg(port + 1));
            ASSERT_EQ(rs->field("tenant1_no"), Value("x"));
            // Puts the number back, because the loop comes to this row next: at port 50, row 51
            // gets 2001 + 50 = 2051, which is the 2000 + 51 expected there.
            db_->execute(QStringLiteral("UPDATE 724 SET tenant1_no = '%1' WHERE port_no = %2").arg(2001 + port).arg(port + 1));
        }
    }
}

class DbHandlesTest : public dbtest::DbFixture {};

TEST_F(DbHandlesTest, TwoHandlesSeeEachOthersWrites)
{
    auto first = dialPlanDb({{0, 1, "200"}, {1, 1, "201"}});
    auto second = db::Database::open(first->path());
    auto a = first->openRecordset("SELECT * FROM 724");
    auto b = second->openRecordset("SELECT * FROM 724");
    // Both dynasets stand on port 0, each through its own handle, so a must show the value b has
    // just written.
    b->edit();
    b->setField("tenant1_no", "500");
    b->update();
    EXPECT_EQ(a->field("tenant1_no"), Value("500"));
    addDialPlanRow(*a, 2, 1, "202");
    // Opened anew because b's set was fixed before port 2 was added.
    auto fresh = second->openRecordset("SELECT * FROM 724");
    fresh->findFirst("port_no = 2");
    EXPECT_FALSE(fresh->noMatch());
    second->execute("DELETE FROM 724 WHERE port_no = 2");   // the newest row: its rowid is free again
    EXPECT_EQ(allPorts(*a), std::vector<int>({0, 1}));
    addDialPlanRow(*b, 3, 1, "203");   // SQLite reuses that rowid: a must not show it as its own
    EXPECT_EQ(allPorts(*a), std::vector<int>({0, 1}));
}

TEST_F(DbHandlesTest, TransactionRollbackRestoresTheTable)
{
    auto db = dialPlanDb({{0, 1, "200"}, {1, 1, "201"}});
    // Opened before the transaction, so it lives through the delete, the added row and the
    // rollback.
    auto rs = db->openRecordset("SELECT * FROM 724");
    db->beginTrans();
    db->execute("DELETE * FROM 724");
    addDialPlanRow(*rs, 5, 1, "205");
    // The two original rows are deleted at this point, so the first record that can be reached is
    // the added port 5.
    rs->moveFirst();
    EXPECT_EQ(rs->field(0), Value(5));
    db->rollback();
    auto after = db->openRecordset("SELECT * FROM 724");
    EXPECT_EQ(allPorts(*after), std::vector<int>({0, 1}));
    EXPECT_EQ(allPorts(*rs), std::vector<int>());   // its rows were deleted, the added one rolled back

    db->beginTrans();
    addDialPlanRow(*after, 2, 1, "202");
    db->commitTrans();
    EXPECT_EQ(allPorts(*db->openRecordset("SELECT * FROM 724")), std::vector<int>({0, 1, 2}));
    // The commit above ended the only transaction, so both calls must report that none is open.
    EXPECT_EQ(errorOf([&] { db->commitTrans(); }), db::kErrNotInTransaction);
    EXPECT_EQ(errorOf([&] { db->rollback(); }), db::kErrNotInTransaction);
}

TEST_F(DbHandlesTest, NestedTransactionsRollBackTheInnerPart)
{
    auto db = dialPlanDb({{0, 1, "200"}});
    db->beginTrans();
    db->execute("INSERT INTO 724 (port_no) VALUES (1)");
    db->beginTrans();
    db->execute("INSERT INTO 724 (port_no) VALUES (2)");
    // Undoes only the inner transaction and so only port 2. The outer one stays open with port 1
    // in it, and the commit below still has something to end.
    db->rollback();
    db->commitTrans();
    EXPECT_EQ(allPorts(*db->openRecordset("SELECT * FROM 724")), std::vector<int>({0, 1}));
}

TEST_F(DbHandlesTest, ClosedDatabaseRefusesWork)
{
    auto db = dialPlanDb({{0, 1, "200"}});
    auto rs = db->openRecordset("SELECT * FROM 724");
    db->close();
    EXPECT_FALSE(db->isOpen());
    // Closing the database closes its open dynasets too: they raise the same error as the handle
    // itself.
    EXPECT_EQ(errorOf([&] { rs->field(0); }), db::kErrObjectClosed);
    EXPECT_EQ(errorOf([&] { db->execute("DELETE * FROM 724"); }), db::kErrObjectClosed);
}

}  // namespace
