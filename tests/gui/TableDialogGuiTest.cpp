// The member dialog over a real table rendered by the Qt layer: the clerk
// picks a member in the list, clicks "Ändern", types, clicks "Speichern",
// and the table holds the change; the list is a table view that holds only
// the rows it shows and scrolls by the grid's own scroll bar.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>

#include "../framework/MemberTableDialog.h"
#include "../framework/TableTestSupport.h"
#include "gui/BrowseTableModel.h"
#include "gui/BrowseView.h"
#include "gui/DialogWindow.h"
#include "gui/QtAppView.h"
#include "gui/QtEventLoop.h"
#include "GuiTestSupport.h"
#include "support/Screenshots.h"

namespace zev::gui {
namespace {

using test::MemberTableDialog;
using D = MemberTableDialog;
using FV = xbase::FieldValue;

class MemberWindow : public ::testing::Test {
 protected:
  MemberWindow() {
    std::vector<test::Row> rows;
    const char* names[][3] = {{"Adler", "Anna", "Köln"},       {"Berger", "Bernd", "Bonn"},
                              {"Christ", "Clara", "Köln"},     {"Dorn", "Dieter", "Aachen"},
                              {"Engel", "Eva", "Bonn"},        {"Fuchs", "Franz", "Köln"},
                              {"Gerber", "Gisela", "Hürth"},   {"Hahn", "Heinz", "Brühl"},
                              {"Imhoff", "Ines", "Frechen"},   {"Jansen", "Jürgen", "Pulheim"},
                              {"Kaiser", "Karin", "Bergheim"}, {"Lange", "Lutz", "Kerpen"}};
    int i = 0;
    for (auto& n : names) {
      ++i;
      char nr[16];
      std::snprintf(nr, sizeof nr, "01%010d", i);
      rows.push_back({{"MITGNR", FV(nr)}, {"NAME", FV(n[0])}, {"VNAME", FV(n[1])}, {"ORT", FV(n[2])},
                      {"BEITRAG", FV(Decimal(i % 3 == 0 ? 4800 : 7200, 2))},
                      {"EINTRITT", FV(Date::fromYmd(2010 + i, 1 + i % 12, 1))}, {"AKTIV", FV(true)}});
    }
    test::makeTable(file, test::kMemberFields, rows, {{"IMITGNR", "MITGNR"}, {"INAME", "NAME+VNAME"}});
    table = w.open(file);
    dlg = w.app.open<D>(table, nullptr, true);
    window = view.windowOf(dlg->hwnd());
  }
  template <class W>
  W* widget(int id) {
    return dynamic_cast<W*>(window->widgetFor(id));
  }
  void deliver() { test::processUntil([this] { return w.app.pendingMessages() == 0; }); }

  test::GuiAppReady qt;
  test::TempDir dir{"zevgui"};
  std::filesystem::path file = dir / "MITGL.DBF";
  test::Workstation w{dir.path()};
  QtEventLoop loop{w.app};
  QtAppView view{w.app};
  data::SharedTable::Ptr table;
  D* dlg = nullptr;
  DialogWindow* window = nullptr;
};

TEST_F(MemberWindow, TheClerkChangesAMemberThroughTheWindow) {
  ASSERT_NE(window, nullptr);
  auto* list = widget<BrowseView>(D::kList);
  ASSERT_NE(list, nullptr);
  QTableView* grid = list->table();
  EXPECT_EQ(grid->model()->rowCount(), static_cast<int>(dlg->list()->rows().size()));
  EXPECT_LE(grid->model()->rowCount(), dlg->list()->visibleRows());
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral(" * Mitgliedsnr."));

  // A click on the third row shows that member.
  QRect cell = grid->visualRect(grid->model()->index(2, 1));
  test::clickAt(grid->viewport(), cell.center());
  deliver();
  EXPECT_EQ(dlg->getText(D::kName), "Christ");
  EXPECT_EQ(widget<QLineEdit>(D::kName)->text(), QStringLiteral("Christ"));

  widget<QPushButton>(D::kEdit)->click();
  deliver();
  ASSERT_EQ(dlg->mode(), 'E');
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Mitglieder : Ändern"));
  EXPECT_FALSE(grid->isEnabled());  // the list waits while a member is changed
  auto* ort = widget<QLineEdit>(D::kOrt);
  EXPECT_FALSE(ort->isReadOnly());
  ort->selectAll();
  test::typeText(ort, QStringLiteral("Hürth"));
  EXPECT_EQ(dlg->getText(D::kOrt), "Hürth");

  w.ui.answer(fw::Answer::Yes, "Änderungen speichern?");
  widget<QPushButton>(D::kSave)->click();
  deliver();
  EXPECT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(test::storedTexts(file, "ORT")[2], "Hürth");
  EXPECT_TRUE(grid->isEnabled());
  EXPECT_EQ(grid->model()->data(grid->model()->index(2, 3)).toString(), QStringLiteral("Hürth"));
}

TEST_F(MemberWindow, TheListScrollsByItsOwnBar) {
  auto* list = widget<BrowseView>(D::kList);
  ASSERT_NE(list, nullptr);
  window->resize(window->width(), window->height() - 40);
  deliver();
  fw::BrowseGrid& g = *dlg->list();
  EXPECT_EQ(list->scrollBar()->maximum(), static_cast<int>(12 - std::min<int64_t>(g.visibleRows(), 12)));
  test::typeKey(list->table(), Qt::Key_End);
  deliver();
  EXPECT_EQ(dlg->getText(D::kName), "Lange");
  EXPECT_EQ(list->scrollBar()->value(), list->scrollBar()->maximum());
  test::typeKey(list->table(), Qt::Key_Home);
  deliver();
  EXPECT_EQ(dlg->getText(D::kName), "Adler");
  // Sorting by the name column.
  list->table()->horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(g.orderNumber(), 2);
  EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
            QColor(0, 0, 255));
}

TEST_F(MemberWindow, ScreenshotForTheDocumentation) {
  window->resize(720, 520);
  test::processUntil([] { return false; }, 200);
  dlg->list()->userClick(1);
  deliver();
  widget<QPushButton>(D::kEdit)->click();
  deliver();
  QPixmap shot = window->grab();
  ASSERT_FALSE(shot.isNull());
  if (auto file = test::screenshotFile("framework-edit.png"))
    EXPECT_TRUE(shot.save(QString::fromStdString(file->string())));
  EXPECT_GT(shot.width(), 400);
}

}  // namespace
}  // namespace zev::gui
