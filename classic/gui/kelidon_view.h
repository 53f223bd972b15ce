#pragma once
// The classic text window's view: one work of one author as a page of lines with the
// citation of the current line beneath them, moved by keys, mouse and scroll bars, with
// its commands (jump and go back, another work, find, copy, export, print). The page
// model (ClassicPage) decides what is shown; the view draws it and routes the commands.
//
//   (top margin)
//   ]]  line 0          the marker "]2]2" stands left of the current line
//       line 1 ...      selected lines are drawn inverted
//       line n-1        n = client height / line height - 3, at most 32
//   (blank line)
//   book 1 line 5       the current line's citation

#include <QAbstractScrollArea>
#include <QFont>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "classic/classic_page.h"
#include "ui/gui/command_target.h"

class QPrinter;

namespace kelidon::text {
class ToolHost;
}

namespace kelidon::exporting {
class ExportServices;
}

namespace kelidon::exporting::gui {
class SelectWorkDialog;
}

namespace kelidon::classic {
class CKELIDONDoc;
}

namespace kelidon::classic::gui {

class JumpDialog;

class CKELIDONView : public QAbstractScrollArea, public ui::gui::CommandTarget {
  Q_OBJECT

 public:
  CKELIDONView(text::ToolHost& host, exporting::ExportServices* exports, CKELIDONDoc& document,
               QWidget* parent = nullptr);
  ~CKELIDONView() override;

  // Makes the work lister and shows the work the open request names, or asks for one.
  void OnInitialUpdate();

  // ---- CommandTarget ----
  bool HandleCommand(int command) override;
  bool QueryCommand(int command, ui::gui::CommandState* state) override;
  void RepaintDocument() override;

  // Prints the page's lines and the current line's citation on a printer that is set up.
  void PrintTo(QPrinter& printer);

  // For the frame and the tests.
  ClassicPage& page() { return page_; }
  JumpDialog* jump_dialog() const { return jump_; }
  exporting::gui::SelectWorkDialog* work_lister() const { return lister_; }
  // Text is converted for display: the user's display is not Beta Code and the language
  // is not one shown as it stands ('h').
  bool display() const;
  // The rectangle of line i of the page, in viewport coordinates.
  QRect LineRect(int line) const;
  // The margin of citations between the marker and the text: its width (0 when it is not
  // shown) and where the text starts, in viewport coordinates.
  int MarginWidth() const;
  int TextX() const { return marker_width_ + MarginWidth() - page_.horizontal(); }

 signals:
  // The window is to close (no work was picked).
  void closeRequested();
  void titleChanged(const QString& title);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int, int) override {}  // the page moves the lines

 private:
  // After the text has moved to a work: title, recent texts, jump dialog, page.
  void PrepareWork(std::int64_t position);
  void Layout();
  void Changed();  // the page moved: scroll bars and repaint
  void VerticalAction(int action);
  int LineAt(QPoint point) const;
  QFont BaseFont() const;
  // The user's text size, in percent of the display font's size.
  int TextSize() const;
  // Beta Code as drawn: converted for display (Greek for 'g', else Latin) or as it stands.
  std::string Display(std::string_view beta, bool latin) const;
  void DrawText(QPainter& painter, int x, int y, std::string_view beta, bool latin, bool raw,
                bool point_size);
  // The width of Beta Code as DrawText draws it with the painter's font.
  int TextWidth(QPainter& painter, std::string_view beta, bool latin, bool raw,
                bool point_size) const;
  bool MarginShown() const;
  int MarginGap() const;

  void Find();
  void FindNext();
  void FindPrevious();
  void RunFind(bool continuing);
  void CopyOrExport(int target);
  void Print(bool preview);
  void WorkChosen();
  void NoWorkPicked();
  void JumpAnnounced();

  text::ToolHost& host_;
  exporting::ExportServices* exports_;
  CKELIDONDoc& document_;
  ClassicPage page_;
  JumpDialog* jump_ = nullptr;                          // a child of the view
  exporting::gui::SelectWorkDialog* lister_ = nullptr;  // a child of the view
  std::string find_string_;
  int find_mode_ = 0;
  bool find_ran_ = false;          // a find has run in the opened text
  bool thumb_remembered_ = false;  // this drag of the thumb has left its mark for Go Back
  int wheel_delta_ = 0;            // eighths of a degree not yet scrolled (a notch is 120)
  int line_height_ = 20;
  int top_margin_ = 20;
  int marker_width_ = 30;
};

}  // namespace kelidon::classic::gui
