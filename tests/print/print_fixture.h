#pragma once
// Sheets of the configuration file mkfixture writes, laid out and filled on a headless sheet
// host, and the print window loaded on them: the document's paragraphs as the layouts emit
// them. Any prompt the test did not queue an answer for fails it.

#include "../sheetdef/sheetdef_fixture.h"

#include "core/dialogs.h"
#include "print/frmPrint.h"
#include "sheetdef/headless_host.h"

#include <QDate>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <ostream>

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The day every test prints on.
inline const QDate kPrintDay(2009, 3, 5);

class PrintTest : public SheetdefTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lays the sheet out and fills it as the tree opens it, then for another group.
    void open(int mmc, int group = 0);
    // What a sheet window showing the host's sheet would keep for the print window.
    PrintedSheet shownSheet() const;
    // The print window loaded on the host's grids.
    frmPrint& print(const PrintedSheet& sheet);
    frmPrint& print() { return print(shownSheet()); }
    // The document built again from the (changed) grid copy; its paragraphs.
    QStringList rebuild();
    QStringList paragraphs() const;

    HeadlessHost host_;
    QPointer<frmPrint> window_;   // deletes itself when closed
    std::unique_ptr<dialogs::Script> user_ = std::make_unique<dialogs::Script>();
    int mmc_ = 0;
};
