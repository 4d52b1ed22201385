// The seal of a file that is built once and then only read: it holds for the file as sealed and
// for nothing else, whatever byte changed and however.

#include "db_fixture.h"

#include "db/file_seal.h"

#include <QFile>

#include <functional>

namespace {

// Seals files with db::sealFile and asks db::sealHolds whether their bytes still match. The
// fixture builds a database, closes it and only then seals it, since a later write would break the
// seal. The tests then read the file, alter it behind the engine's back with overwrite, or update
// it through the engine, and ask again. One test pins the stored bytes themselves, and the last
// covers files that carry no seal.
class FileSealTest : public dbtest::DbFixture {
protected:
    // A small database of a few pages, sealed, with no handle left on it.
    QString sealedFile()
    {
        const QString path = pathOf(QStringLiteral("sealed.mdb"));
        {
            auto db = db::Database::create(path);
            db->createTable(dialPlanDef());
            db->beginTrans();
            auto rs = db->openRecordset(QStringLiteral("SELECT * FROM 724"));
            for (int port = 0; port < 300; ++port)
                addDialPlanRow(*rs, port, 1, QString::number(2000 + port));
            rs->close();
            db->commitTrans();
            db->close();
        }
        db::sealFile(path);
        return path;
    }

    // ReadWrite keeps the other bytes and creates a missing file, so this also makes new files;
    // writing at the file's size appends to it.
    static void overwrite(const QString& path, qint64 at, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(at));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The offset must lie inside the file: past the end the result is empty and has no byte to
    // take.
    static QByteArray byteAt(const QString& path, qint64 at)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        file.seek(at);
        return file.read(1);
    }
};

TEST_F(FileSealTest, HoldsForTheFileAsSealedAndAfterItIsReadAgain)
{
    const QString path = sealedFile();
    EXPECT_TRUE(db::sealHolds(path));
    {
        auto db = db::Database::open(path);
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM 724 WHERE port_no = 7"));
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->field(QStringLiteral("tenant1_no")).toText(), QStringLiteral("2007"));
        rs->close();
        EXPECT_TRUE(db->isIntact());
        db->close();
    }
    EXPECT_TRUE(db::sealHolds(path)) << "reading the file must leave it as sealed";
}

TEST_F(FileSealTest, BreaksWhenAnyByteChangesOrTheFileIsCutOrWrittenThrough)
{
    struct Change {
        const char* name;
        std::function<void(const QString& path)> apply;
    };
    // Inverting the lowest bit makes the byte differ whatever it held, where a fixed value could
    // equal the old one.
    const auto flipByte = [](qint64 at) {
        return [at](const QString& path) {
            overwrite(path, at, QByteArray(1, char(byteAt(path, at).at(0) ^ 0x01)));
        };
    };
    // Offset 70 falls within the seal's own four bytes, 68 to 71. The last byte's offset is worked
    // out when the change is applied, as no file exists yet here.
    const Change changes[] = {
        {"a byte of the header", flipByte(20)},
        {"the seal itself", flipByte(70)},
        {"a byte of a middle page", flipByte(4096 + 1000)},
        {"the last byte", [&](const QString& path) { flipByte(QFile(path).size() - 1)(path); }},
        {"cut short", [](const QString& path) { QFile(path).resize(QFile(path).size() - 4096); }},
        {"grown", [](const QString& path) { overwrite(path, QFile(path).size(), QByteArray(4096, '\0')); }},
        {"a row written through the engine",
         [](const QString& path) {
             auto db = db::Database::open(path);
             db->execute(QStringLiteral("UPDATE 724 SET tenant1_no = '3007' WHERE port_no = 7"));
             db->close();
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A new file for each change, so that no case passes on the damage of the one before.
        const QString path = sealedFile();
        change.apply(path);
        EXPECT_FALSE(db::sealHolds(path));
        QFile::remove(path);
    }
}

// Installed definitions carry seals written by earlier builds: the seal stays zlib's CRC-32 of
// the bytes, its own field counted as zero, stored big-endian.
TEST_F(FileSealTest, IsTheCrc32OfTheBytesWithItsFieldAsZero)
{
    QByteArray bytes(300, '\0');
    // The values wrap at 256, so bytes 68 to 71 start as 220, 227, 234 and 241: the field is not
    // zero before sealing.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    const QString path = pathOf(QStringLiteral("bytes.mdb"));
    overwrite(path, 0, bytes);
    db::sealFile(path);
    QFile sealed(path);
    ASSERT_TRUE(sealed.open(QIODevice::ReadOnly));
    // Compared with a fixed value, because sealHolds alone would still agree if sealing and
    // checking changed together.
    EXPECT_EQ(sealed.readAll().mid(68, 4).toHex(), QByteArray("a08edfad"));
    EXPECT_TRUE(db::sealHolds(path));
}

TEST_F(FileSealTest, AnUnsealedMissingOrTinyFileHasNoSeal)
{
    {
        auto db = createDb(QStringLiteral("plain.mdb"));
        db->createTable(dialPlanDef());
        db->close();
    }
    EXPECT_FALSE(db::sealHolds(pathOf(QStringLiteral("plain.mdb"))));
    EXPECT_FALSE(db::sealHolds(pathOf(QStringLiteral("missing.mdb"))));
    QFile tiny(pathOf(QStringLiteral("tiny.mdb")));
    ASSERT_TRUE(tiny.open(QIODevice::WriteOnly));
    // These 15 bytes end well before offset 68, where the seal would start.
    tiny.write("SQLite format 3");
    tiny.close();
    EXPECT_FALSE(db::sealHolds(tiny.fileName()));
    EXPECT_NE(dbtest::errorOf([&] { db::sealFile(pathOf(QStringLiteral("missing.mdb"))); }), 0);
}

}  // namespace
