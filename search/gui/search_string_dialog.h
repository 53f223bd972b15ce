#pragma once
// Dialog 169 "Search for Character String": the string and the mode of a find, started
// from the last ones entered for the same language and left in the settings on OK.
//
// The browse variant (the browse window's Find, the search dialog run) shows the string
// converted and in lower case: Greek letters for a Greek search unless the display is raw
// Beta Code, converted Latin otherwise; raw display shows and takes Beta Code as typed.
// The classic variant (the classic text window's Find) shows a Greek string in Greek
// letters and a Latin one as Beta Code, and hands the string back in upper case.

#include <QDialog>
#include <cstdint>
#include <string>

#include "betacode/gui/greek_edit.h"

class QRadioButton;

namespace kelidon::config {
class UserProfile;
}
namespace kelidon::betacode {
class FontTable;
}

namespace kelidon::search::gui {

class SearchStringDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Variant { kBrowse, kClassic };
  // Longest text the edit takes: 63 characters in the browse variant, 62 in the classic.
  static constexpr int kBrowseMaxLength = 63;
  static constexpr int kClassicMaxLength = 62;

  // `language_letter`: "g" or "G" Greek, anything else Latin. `fonts` may be null (the
  // edit then shows Beta Code). `raw_display` (the user's display is Beta Code) counts in
  // the browse variant only.
  SearchStringDialog(config::UserProfile& settings, betacode::FontTable* fonts,
                     char language_letter, Variant variant, bool raw_display,
                     QWidget* parent = nullptr);

  // After exec() == Accepted: the search string (Beta Code) and the mode (0 Any, 1 Prefix,
  // 2 Suffix, 3 Exact Word).
  std::string SearchString() const { return search_string_; }
  int Mode() const { return mode_; }

  void accept() override;

 private:
  void ChooseMode(int mode);

  config::UserProfile& settings_;
  char language_letter_;
  Variant variant_;
  betacode::gui::GreekEdit* edit_;
  QRadioButton* radios_[4];
  std::string search_string_;
  int mode_;
};

}  // namespace kelidon::search::gui
