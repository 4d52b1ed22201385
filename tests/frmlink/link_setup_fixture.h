#pragma once
// A program folder of its own for each test: the built definitions database, an empty link
// database with its comm_info table, a settings file, link settings in memory, and the link
// setup dialog driven through its widgets with a scripted user for the message boxes.

#include "core/dialogs.h"
#include "link/frmLink.h"
#include "link/site_lists.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace sites {
inline void PrintTo(const Site& site, std::ostream* os)
{
    *os << '{' << site.name.toStdString() << ", " << site.number.toStdString() << '}';
}
} // namespace sites

class QComboBox;
namespace grid {
class GridView;
}

class LinkSetupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // comm_info rows of one kind, stored before the dialog opens.
    void storeSites(sites::SiteKind kind, const std::vector<sites::Site>& sites);
    // Every comm_info row of the kind, in table order, read with plain SQL.
    std::vector<sites::Site> tableSites(sites::SiteKind kind) const;
    // "name|number" for each data row of the site grid, in grid order.
    std::vector<QString> gridSites() const;

    // Opens the dialog, shown and active. Its writes of COMMSETUP values are recorded and
    // then stored as the dialog would store them.
    frmLink& openDialog();

    // Users' actions. A button is clicked on its indicator or left edge, where an option
    // button takes a click whatever its width.
    void click(QWidget* widget);
    void clickCell(grid::GridView* view, int row, int col);
    void press(Qt::Key key);
    void type(const QString& text);          // into the widget with the focus
    void replaceComboText(QComboBox* combo, const QString& text);
    // Click the cell, type the text (the first key opens the editor) and press Enter.
    void editCell(grid::GridView* view, int row, int col, const QString& text);

    // A fresh scripted user in place of the last one.
    void newScript();
    // The prompt texts the scripted user saw.
    std::vector<QString> promptTexts() const;
    // The stored text of a COMMSETUP value, read past the program's settings layer.
    QString stored(const QString& name) const;

    static QString text(int id);

    QTemporaryDir dir_;
    std::unique_ptr<dialogs::Script> script_;
    std::unique_ptr<frmLink> dialog_;
    std::vector<std::pair<QString, QString>> writes_;
};
