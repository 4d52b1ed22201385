#pragma once
// Printing to a file over copies of the built databases, the configuration being mkfixture's
// file. The sheets of MMC 100-299 fill with their own procedures; every other range starts
// with the procedure that leaves the grid as laid out, and a test registers its own.

#include "../layout/layout_fixture.h"

#include <gmock/gmock.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A fill as the recording procedure saw it.
struct FillCall {
    std::int16_t mmc;
    std::int16_t index1;
    std::int16_t index2;
    bool operator==(const FillCall&) const = default;
};

inline void PrintTo(const FillCall& call, std::ostream* out)
{
    *out << '(' << call.mmc << ", " << call.index1 << ", " << call.index2 << ')';
}

class PrintFileTest : public LayoutTest {
protected:
    // The recording fill procedure for a range: it notes the call and leaves one data row whose
    // last cell names it ("fill2 t0 g1": the second fill, tenant 0, group 1), or, where
    // hasData_ says so, no data row.
    void useRecordingFill(SheetRange range);
    const std::vector<FillCall>& fills() const;
    static void clearFills();
    // The names of the recording fills that a printed text shows, in order.
    static QStringList printedFills(const QString& text);

    void SetUp() override;
    void TearDown() override;

    // One run into outputPath() over the MMCs and their list texts; returns the file's text.
    QString printRun(const std::vector<std::pair<std::int16_t, QString>>& mmcs);
    QString outputPath() const { return pathOf("out/Database_100D.txt"); }
    // The file's text (UTF-8), the empty text when there is none.
    static QString fileText(const QString& path);
    // The text's lines without their CR LF ends (after the last one, nothing).
    static QStringList linesOf(const QString& text);

    QString fixturePath_;
    std::function<bool(const FillCall&)> hasData_ = [](const FillCall&) { return true; };
};
