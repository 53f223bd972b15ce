#pragma once
// "TLG Word Index": the earlier window over the TLG word index. Typing the first letters
// of a form moves the word list to it once typing pauses; Show Works lists the works the
// chosen form occurs in with its count in each; Show Text finds the form in the chosen
// work and shows it in context, Next and Prev step through its occurrences there, and
// Full Window opens a text window at the one shown. Created once and hidden, not closed.

#include <QDialog>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "wordindex/tlg_index_reader.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QStackedWidget;

namespace kelidon::betacode::gui {
class GreekEdit;
}
namespace kelidon::corpus {
class AuthorList;
}
namespace kelidon::text {
class Cccattext;
class ToolHost;
}  // namespace kelidon::text

namespace kelidon::wordindex::gui {

class TlgWordIndexOld : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kWordRows = 13;
  static constexpr int kLookupDelayMs = 750;
  // Rows of the works list loaded at once: the first time, in all on End, on Down and on
  // Page Down at its last row.
  static constexpr int kWorksFirst = 8000;
  static constexpr int kWorksAtEnd = 2000;
  static constexpr int kWorksOnDown = 12;
  static constexpr int kWorksOnPageDown = 13;
  // Entries a page of the word list moves by.
  static constexpr int kPageEntries = 10;
  // The scroll bar's range: bucket - 28 of "A" to "WW".
  static constexpr int kFirstScrollBucket = 28;
  static constexpr int kScrollMaximum = 674;
  static constexpr int kAuthorListMaximum = 3000;
  // Item data of the rows.
  static constexpr int kRowDataRole = Qt::UserRole;      // word: offset + block * 65536;
                                                         // works: author * 1024 + work
  static constexpr int kFormRole = Qt::UserRole + 1;     // word: the Beta Code form
  static constexpr int kCountRole = Qt::UserRole + 2;    // word: frequency; works: count
  static constexpr int kDisplayRole = Qt::UserRole + 3;  // word: the display text drawn

  TlgWordIndexOld(text::ToolHost& host, QWidget* parent);
  ~TlgWordIndexOld() override;

  // The command: shows the window, opening the index the first time (and again after a
  // change of the display setting).
  void ShowIndex();
  // Sets the word list and the context in the display font at the user's text size.
  void ApplyTextSize();
  // "&Close" and F12: hidden, the index kept open.
  void HideIndex();
  void reject() override { HideIndex(); }

  bool active() const { return active_; }
  const std::string& typed_letters() const { return typed_; }
  bool works_complete() const { return works_complete_; }
  int occurrence() const { return occurrence_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The reader and the text go, the lists are emptied.
  void ResetIndex();
  // After a failed open: reset and hidden.
  void CloseIndex();
  void ShowNoIndex(bool shown);
  // A key seen before the control it was sent to gets it; true when it goes no further.
  bool Key(QKeyEvent* event, QWidget* receiver);
  // The enabled button whose Alt key was pressed.
  QPushButton* MnemonicButton(const QKeyEvent* event) const;
  void TypedChanged();
  void ForgetTyped();
  void Lookup();
  // Looks the letters up and fills the word list from the entry found, its row selected.
  void LookupLetters(const std::string& letters);
  QListWidgetItem* WordItem(const TlgIndexReader::Word& word) const;
  std::optional<TlgIndexReader::Word> WordOfRow(int row) const;
  void InsertPrevious();
  void AppendNext();
  void ScrollAction(int action);
  void ClearWorks();
  void ClearOccurrence();
  void ShowWorks();
  // Loads up to `limit` more works rows; fewer marks the list complete.
  void LoadWorks(int limit);
  std::string AuthorRow(std::int64_t author) const;
  void ShowText();
  void ShowOccurrence();
  void StepOccurrence(bool forward);
  void FullWindow();
  void FailedToLocate(bool close_text);
  bool Greek() const;

  text::ToolHost& host_;
  std::unique_ptr<corpus::AuthorList> author_list_;
  std::map<std::int64_t, std::string> authors_;  // author number → its row
  std::unique_ptr<TlgIndexReader> reader_;
  std::unique_ptr<text::Cccattext> text_;
  bool active_ = false;
  bool greek_ = true;
  std::string typed_;
  bool works_complete_ = false;
  std::int64_t selected_author_ = 0;
  std::int64_t selected_work_ = 0;
  std::int64_t occurrence_count_ = 0;
  int occurrence_ = 0;
  std::string pattern_;

  QTimer lookup_timer_;
  QTimer works_timer_;
  betacode::gui::GreekEdit* typed_field_;
  QStackedWidget* pages_;
  QLabel* no_index_;
  QListWidget* words_;
  QScrollBar* scroll_;
  QPushButton* show_works_;
  QListWidget* works_;
  QPushButton* show_text_;
  QLabel* citation_;
  QPlainTextEdit* context_;
  QPushButton* prev_;
  QPushButton* full_;
  QPushButton* next_;
  QPushButton* close_;
  QListWidget* author_rows_;
};

}  // namespace kelidon::wordindex::gui
