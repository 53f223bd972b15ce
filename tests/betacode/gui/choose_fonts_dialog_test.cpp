/*
 * Drives the font-choosing dialog as a user would, by clicks on its rows and buttons, with the
 * file picker, font picker and message boxes answered from fixture members. Moves, additions and
 * removals change a list held by the dialog, and OK writes it to BETACONV.INI renumbered. Adding
 * copies the font file and modifying rewrites it at once, before OK. The last test goes through
 * ChooseFonts, which runs the dialog modally and reloads the table when the list is accepted.
 */
#include "betacode/gui/choose_fonts_dialog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <deque>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/desktop.h"
#include "config/profile_file.h"
#include "support/recording_desktop.h"
#include "tests/betacode/gui/gui_fixture.h"

namespace kelidon::betacode::gui {
namespace {

struct Box {
  std::string text;
  std::string caption;
  unsigned type;
};

class ChooseFontsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before a widget is made, so this call comes first.
    TestApp();
    // Three fonts, each file with its description.
    dir.Write("BETACONV.INI", "[Font Files]\n1=a.ini,Font A\n2=b.ini,Font B\n3=c.ini,Font C\n");
    for (const char* name : {"a", "b", "c"})
      dir.Write(
          std::string(name) + ".ini",
          FontFile("DejaVu Serif", std::string("Font ") + char(std::toupper(name[0])), "65=41\n"));
    ASSERT_TRUE(table.Load());
  }

  // Prompts that answer from the test: the file to add, the font dialog and the boxes.
  ChooseFontsPrompts Prompts() {
    // The callbacks read the fixture's members when they are called, so a test may set
    // file_to_add, answer or font_dialog_ok after this. They hold this, so the dialog must not
    // outlive the fixture.
    ChooseFontsPrompts p;
    p.open_font_file = [this](QWidget*, const QString&) { return file_to_add; };
    p.choose_font = [this](QWidget*, FontDescription& d) {
      // The description is kept as it came in and then changed even when the answer will be false,
      // so a dialog that writes a cancelled choice is caught.
      font_dialog_saw = d;
      d.point_size = 140;
      return font_dialog_ok;
    };
    p.message = [this](QWidget*, std::string_view text, std::string_view caption, unsigned type) {
      boxes.push_back({std::string(text), std::string(caption), type});
      return answer;
    };
    return p;
  }

  // Buttons are found by object name, button followed by the id: 1 is OK, 2 Cancel, 256 Modify,
  // 257 Move Up, 258 Move Down, 259 Add Font and 260 Remove. An id that is not there gives null.
  static QPushButton* ButtonOf(QDialog& dialog, int id) {
    return dialog.findChild<QPushButton*>(QString("button%1").arg(id));
  }
  // The qualified name is needed: inside the fixture this member hides the free function.
  static void Click(QDialog& dialog, int id) { gui::Click(ButtonOf(dialog, id)); }
  static void ClickRow(ChooseFontsDialog& dialog, int row) {
    QListWidget* list = dialog.list();
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list.
    ClickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
  }
  static QStringList Listed(const ChooseFontsDialog& dialog) {
    QStringList rows;
    for (int i = 0; i < dialog.list()->count(); ++i) rows << dialog.list()->item(i)->text();
    return rows;
  }
  // Modify, Move Up, Move Down, Remove.
  static std::vector<bool> Enabled(QDialog& dialog) {
    return {ButtonOf(dialog, 256)->isEnabled(), ButtonOf(dialog, 257)->isEnabled(),
            ButtonOf(dialog, 258)->isEnabled(), ButtonOf(dialog, 260)->isEnabled()};
  }

  // Declared before table, which is built from its path; members are constructed in this order.
  testing::TempDir dir;
  FontTable table{config::ProfileFiles(dir.path())};
  QString file_to_add;
  bool font_dialog_ok = true;
  FontDescription font_dialog_saw;
  int answer = app::kButtonOk;
  std::vector<Box> boxes;
};

TEST_F(ChooseFontsDialogTest, ListsDescriptionsAndEnablesButtonsByTheSelectedEntry) {
  ChooseFontsDialog dialog(table, nullptr, Prompts());
  dialog.show();
  // Focus alone must not select an entry, or the buttons would be enabled without a click.
  dialog.list()->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(Listed(dialog), (QStringList{"Font A", "Font B", "Font C"}));
  EXPECT_EQ(Enabled(dialog), (std::vector<bool>{false, false, false, false}));
  EXPECT_TRUE(ButtonOf(dialog, 259)->isEnabled());

  struct Case {
    int row;
    std::vector<bool> enabled;  // Modify, Move Up, Move Down, Remove
  };
  const Case cases[] = {
      {0, {true, false, false, false}},  // font 1 neither moves nor goes
      {1, {true, false, true, true}},    // nothing moves above font 1
      {2, {true, true, false, true}},    // the last does not move down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ClickRow(dialog, c.row);
    EXPECT_EQ(dialog.model().selected(), c.row);
    EXPECT_EQ(Enabled(dialog), c.enabled);
  }
}

// The longest description is read whole, without scrolling the list sideways.
TEST_F(ChooseFontsDialogTest, TheListShowsItsLongestEntryWhole) {
  const std::string longest = "Greek capitals with breathings and accent (GFS Didot)";
  dir.Write("BETACONV.INI", "[Font Files]\n1=a.ini,Font A\n2=b.ini," + longest + "\n");
  dir.Write("b.ini", FontFile("DejaVu Serif", longest, "65=41\n"));
  ASSERT_TRUE(table.Load());
  ChooseFontsDialog dialog(table, nullptr, Prompts());
  dialog.show();
  QApplication::processEvents();
  QListWidget* list = dialog.list();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(1)->text().toStdString(), longest);
  EXPECT_GE(list->viewport()->width(), list->visualItemRect(list->item(1)).width());
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
}

TEST_F(ChooseFontsDialogTest, MovesAndRemovalsAreWrittenRenumberedOnOk) {
  ChooseFontsDialog dialog(table, nullptr, Prompts());
  dialog.show();
  ClickRow(dialog, 1);
  Click(dialog, 258);  // Move Down: B below C, still selected
  EXPECT_EQ(Listed(dialog), (QStringList{"Font A", "Font C", "Font B"}));
  EXPECT_EQ(dialog.list()->currentRow(), 2);
  EXPECT_EQ(Enabled(dialog), (std::vector<bool>{true, true, false, true}));
  Click(dialog, 260);  // Remove B: C before it is selected
  EXPECT_EQ(Listed(dialog), (QStringList{"Font A", "Font C"}));
  EXPECT_EQ(dialog.model().selected(), 1);
  Click(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const config::ProfileFiles files(dir.path());
  // Numbers are given afresh from 1, so C, once font 3, is now 2 and no key 3 is left behind.
  EXPECT_EQ(files.Keys(kFontFilesSection, kConversionFile), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(files.GetString(kFontFilesSection, "2", "", 256, kConversionFile), "c.ini,Font C");
  ASSERT_TRUE(table.Reload());
  EXPECT_EQ(table.FontFileNames(), (std::vector<std::string>{"a.ini", "c.ini"}));
}

TEST_F(ChooseFontsDialogTest, CancelAndUnchangedOkWriteNothing) {
  const std::string before = dir.Read("BETACONV.INI");
  // Cancel is tried with a pending move and OK without one; both must leave the file byte for byte
  // the same. A new dialog starts each pass.
  for (const int button : {2, 1}) {
    ChooseFontsDialog dialog(table, nullptr, Prompts());
    dialog.show();
    ClickRow(dialog, 2);
    if (button == 2) Click(dialog, 257);  // a move that Cancel drops
    Click(dialog, button);
    EXPECT_EQ(dir.Read("BETACONV.INI"), before) << "button " << button;
  }
}

TEST_F(ChooseFontsDialogTest, AddFontCopiesTheFileAndInsertsItAfterTheFirst) {
  // The source lies outside the font directory, so finding new.ini in dir later shows that the
  // dialog copied it.
  testing::TempDir elsewhere;
  file_to_add = QString::fromStdString(
      elsewhere.Write("new.ini", FontFile("GFS Didot", "Font N", "59=3B1\n")).string());
  ChooseFontsDialog dialog(table, nullptr, Prompts());
  dialog.show();
  Click(dialog, 259);  // nothing selected: the second place
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Listed(dialog), (QStringList{"Font A", "Font N", "Font B", "Font C"}));
  EXPECT_EQ(dialog.list()->currentRow(), 1);
  EXPECT_EQ(Enabled(dialog), (std::vector<bool>{true, false, true, true}));
  EXPECT_TRUE(std::filesystem::exists(dir / "new.ini"));
  Click(dialog, 1);
  EXPECT_EQ(
      config::ProfileFiles(dir.path()).GetString(kFontFilesSection, "2", "", 256, kConversionFile),
      "new.ini,Font N");
}

TEST_F(ChooseFontsDialogTest, AddFontRefusesInvalidFilesAndAsksBeforeReplacing) {
  testing::TempDir elsewhere;
  struct Case {
    const char* name;
    std::string bytes;
    int answer;
    std::string caption;
    unsigned type;
    QStringList listed;
  };
  const QStringList unchanged{"Font A", "Font B", "Font C"};
  // The order matters: No must be tried while b.ini is still the installed file, since Yes
  // replaces it. The first file lacks a face name, the second a character map.
  const Case cases[] = {
      {"noface.ini", "[Char Map]\n65=41\n", app::kButtonOk, std::string(kInvalidFontFileCaption),
       app::kBoxOk | app::kIconError, unchanged},
      {"nomap.ini", "[Font Characteristics]\nFaceName=X\n", app::kButtonOk,
       std::string(kInvalidFontFileCaption), app::kBoxOk | app::kIconError, unchanged},
      {"b.ini", FontFile("X", "Font B2", "65=41\n"), app::kButtonNo,
       std::string(kFontExistsCaption), app::kBoxYesNo | app::kIconQuestion, unchanged},
      {"b.ini",
       FontFile("X", "Font B2", "65=41\n"),
       app::kButtonYes,
       std::string(kFontExistsCaption),
       app::kBoxYesNo | app::kIconQuestion,
       {"Font A", "Font B2", "Font C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    answer = c.answer;
    file_to_add = QString::fromStdString(elsewhere.Write(c.name, c.bytes).string());
    ChooseFontsDialog dialog(table, nullptr, Prompts());
    Click(dialog, 259);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].type, c.type);
    EXPECT_EQ(Listed(dialog), c.listed);
  }
  // boxes is cleared at each pass, so this is the Yes case. The question names the font being
  // replaced, Font B, not the new Font B2.
  EXPECT_EQ(boxes[0].text, "Do you want to replace the existing font Font B ?");
}

TEST_F(ChooseFontsDialogTest, ModifyWritesTheChosenFontIntoTheSelectedFile) {
  ChooseFontsDialog dialog(table, nullptr, Prompts());
  dialog.show();
  ClickRow(dialog, 1);
  Click(dialog, 256);
  EXPECT_EQ(font_dialog_saw.font.face_name, "DejaVu Serif");
  const config::ProfileFiles files(dir.path());
  EXPECT_EQ(files.GetInt(kFontCharacteristics, "PointSize", 0, "b.ini"), 140);
  EXPECT_EQ(files.GetInt(kFontCharacteristics, "PointSize", 0, "a.ini"), 120);

  font_dialog_ok = false;
  // 90 differs from the 140 that the prompt still puts into the description, so the value
  // afterwards tells whether the cancelled choice was written.
  files.WriteString(kFontCharacteristics, "PointSize", "90", "b.ini");
  Click(dialog, 256);  // the font dialog cancelled: the file stays
  EXPECT_EQ(files.GetInt(kFontCharacteristics, "PointSize", 0, "b.ini"), 90);
}

// The services' entry point: the dialog runs modal, and OK reloads the table.
TEST_F(ChooseFontsDialogTest, ChooseFontsReloadsTheTableOnOk) {
  struct Services : app::AppServices {
    using AppServices::AppServices;
    int HandleMessage(int, std::intptr_t, std::intptr_t) override { return 6; }
  };
  testing::RecordingDesktop desktop;
  Services services(&desktop, config::ProfileFiles(dir.path()));
  services.LoadShared();
  ASSERT_TRUE(services.font_table()->usable());

  for (const bool ok : {false, true}) {
    // ChooseFonts blocks in a modal loop, so the clicks are queued first and run inside it; queued
    // after the call, they would come too late. Capturing ok by reference holds because the call
    // returns within the same pass.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<ChooseFontsDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      ClickRow(*dialog, 2);
      Click(*dialog, 257);
      Click(*dialog, ok ? 1 : 2);
    });
    EXPECT_EQ(ChooseFonts(
                  *services.font_table(), nullptr, [&](bool on) { services.SetWaitCursor(on); },
                  Prompts()),
              ok);
  }
  // Cancel drops its move, so the second pass starts from A, B, C again and moving row 2 up gives
  // A, C, B. Had the first move been kept, the second would have restored A, B, C.
  EXPECT_EQ(services.font_table()->FontFileNames(),
            (std::vector<std::string>{"a.ini", "c.ini", "b.ini"}));
  // One pair of cursor events for two passes: the cancelled one does not touch the wait cursor.
  EXPECT_EQ(desktop.events, (std::vector<std::string>{"wait", "arrow"}));
  EXPECT_TRUE(desktop.boxes.empty());
}

}  // namespace
}  // namespace kelidon::betacode::gui
