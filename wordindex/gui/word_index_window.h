#pragma once
// The Word Index window: a word index browsed through `WordIndex`. Thirteen forms of the
// index with their frequencies, moved through by typing a form's letters, the keys and the
// scroll bar; the works of a chosen form with their counts; the occurrences of the form in
// a chosen work, each with its citation and context; and a text window opened at one.
// Two live for the program's whole run, one per language; closing one only hides it.

#include <QDialog>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace kelidon::betacode::gui {
class DisplayTextField;
}
namespace kelidon::text {
class Cauthor;
class ToolHost;
}  // namespace kelidon::text

namespace kelidon::wordindex {
class WordIndex;
}

namespace kelidon::wordindex::gui {

class WordIndexWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kRows = 13;
  static constexpr int kLookupDelayMs = 750;
  static constexpr int kMostWorks = 8000;
  static constexpr int kMostOccurrences = 4000;

  // `kind`: 9 the Greek (TLG) index, 5 the Latin (PHI 5) one.
  WordIndexWindow(text::ToolHost& host, int kind, QWidget* parent);
  ~WordIndexWindow() override;

  // The window's command: opens the index on the first showing, shows the window.
  void ShowIndex();
  // Sets the lists and the context in the user's text size.
  void ApplyTextSize();
  void HideIndex();
  // The kind in use: 6 when the sample replaced the full Latin index.
  int kind() const { return kind_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override { HideIndex(); }
  void accept() override {}

 private:
  // One form, however many entries of the word list hold its works.
  struct Row {
    std::int64_t position;  // of its first entry
    std::int64_t last;      // of its last entry
    std::int64_t frequency;
    std::string form;  // without the end-of-index byte
  };

  bool OpenIndex();
  bool Greek() const;
  bool GreekDisplay() const;

  // The word list.
  void FillFromCurrent();
  void ShowRows(int selected);
  // The form k entries from `position` (k is -1, 0 or 1), which becomes the position of
  // its first entry going back, else of its last.
  bool RowAt(int k, std::int64_t& position, Row* row);
  bool ScrollUp();
  bool ScrollDown();
  void PositionAtBlock(std::int64_t block, bool at_end);
  void PositionAtEnd();
  void ScrollBarAction(int action);
  bool WordListKey(int key);

  // The typed letters and their lookup.
  void TypeLetter(QChar letter);
  void EraseLetter();
  void ShowTyped();
  void LookUp();
  void ExplainSampleOnce();

  // Works and occurrences.
  void ClearWorks();
  void ShowWorks();
  // Which file of the index is damaged and how, or cannot be opened; empty when none.
  std::string IndexProblem() const;
  // Says it in the window's status line.
  void ShowDamage();
  void ShowText();
  void ShowOccurrence(int i);
  void ClearOccurrence();
  void UpdateNavigation();
  void FullWindow();
  const std::map<std::string, std::string>& AuthorNames();

  text::ToolHost& host_;
  int kind_;
  const int requested_kind_;
  std::unique_ptr<WordIndex> index_;
  bool opened_ = false;
  bool beta_display_ = false;
  bool explained_ = false;
  std::vector<Row> rows_;
  std::int64_t end_position_ = -1;
  QString typed_;
  QTimer lookup_;
  std::map<std::string, std::string> author_names_;
  bool author_names_read_ = false;

  std::shared_ptr<text::Cauthor> author_;
  int work_index_ = -1;
  int occurrences_ = 0;
  int current_ = -1;

  QLineEdit* typed_field_;
  QListWidget* words_;
  QScrollBar* scroll_;
  QPushButton* show_works_;
  QListWidget* works_;
  QPushButton* show_text_;
  QLabel* status_;
  betacode::gui::DisplayTextField* context_;
  QPushButton* prev_;
  QPushButton* full_window_;
  QPushButton* next_;
};

}  // namespace kelidon::wordindex::gui
