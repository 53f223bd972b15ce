#pragma once
// The owner-drawn read-only field: lines of display text (font codes and all), separated
// by CR LF, drawn on white inside a frame, line k at x = 5, y = 3 + 20 k.
//
//   "A\r\nB"  →  A at (5, 3), B at (5, 23)

#include <QFrame>
#include <string>
#include <string_view>
#include <vector>

#include "betacode/font_table.h"

namespace kelidon::betacode::gui {

class DisplayTextField : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLeft = 5;
  static constexpr int kTop = 3;
  static constexpr int kLineStep = 20;

  // `table` may be null: the lines are then drawn as they stand in the field's font.
  explicit DisplayTextField(FontTable* table, QWidget* parent = nullptr);

  void SetDisplayText(std::string_view display_text);
  // The user's text size, in percent: the lines' fonts and spacing follow it.
  void SetTextSize(int percent);
  const std::string& display_text() const { return text_; }

  // A line ends at a carriage return; the character after it (the line feed) is skipped.
  static std::vector<std::string_view> Lines(std::string_view display_text);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FontTable* table_;
  std::string text_;
  int text_size_ = 100;
};

}  // namespace kelidon::betacode::gui
