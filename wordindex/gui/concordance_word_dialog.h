#pragma once
// Dialog 269 "Move Concordance To:": the word or phrase the concordance view moves to.
// For a Greek author (unless the display is raw Beta Code) the edit takes Greek letters,
// and Text() gives the Beta Code letters they were typed with, in upper case:
//
//   typed  ανηρ  →  Text() "ANHR"          Latin or raw display: as typed
//
// The browse window still exchanges C and X and turns J into S for Greek before moving.
// The dialog starts from the word last accepted for an author of the same language.

#include <QDialog>
#include <string>

#include "betacode/gui/greek_edit.h"

namespace kelidon::config {
class UserProfile;
}
namespace kelidon::betacode {
class FontTable;
}

namespace kelidon::wordindex::gui {

class ConcordanceWordDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxLength = 63;  // what the settings keep of it

  // `greek`: the author's language is Greek. `fonts` may be null (the edit then shows
  // Beta Code).
  ConcordanceWordDialog(config::UserProfile& settings, betacode::FontTable* fonts, bool greek,
                        bool raw_display, QWidget* parent = nullptr);

  // After exec() == Accepted: the text entered, Greek letters mapped back to Beta Code.
  std::string Text() const { return text_; }

  void accept() override;

 private:
  config::UserProfile& settings_;
  bool greek_;
  betacode::gui::GreekEdit* edit_;
  std::string text_;
};

}  // namespace kelidon::wordindex::gui
