#pragma once
// "TLG Canon Lists": the modeless sheet in which the user picks one of the TLG's canon
// lists, sees the authors and works of its sub-lists, collects entries from one or more
// of them and hands their authors to the Prepare Search dialog. Two pages: "Canon Lists"
// (the list groups and their lists, from LSTSCDCN.DIR) and "List Contents" (the sub-lists
// of the chosen list's canon index file, and the entries chosen from them). Escape and
// Close hide the sheet, which keeps its state for the next showing.

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "canon/canon_lists.h"
#include "canon/chosen_entries.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace kelidon::text {
class ToolHost;
}

namespace kelidon::canon {
class CanonIndex;
}

namespace kelidon::canon::gui {

class Clstscdcn_sheet : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "TLG Canon Lists";
  enum Page : int { kListsPage = 0, kContentsPage = 1 };

  Clstscdcn_sheet(text::ToolHost& host, QWidget* parent);
  ~Clstscdcn_sheet() override;

  // Shows the sheet normally and on top, on the page it was left on.
  void ShowSheet();
  // Escape, the window's Close and the Close buttons: the sheet hides and the main window
  // takes the keyboard back.
  void reject() override;

  const ChosenEntries& chosen() const { return chosen_; }

 private:
  void PageShown(int page);
  // Page 1.
  void LoadLists();
  void GroupChosen();
  void ListChosen();
  // Page 2.
  void LoadContents();
  bool IndexUsable() const;
  // The entries of the selected sub-lists: in place of the chosen ones, or added to them.
  void ShowSubLists(bool replace);
  void RemoveSelected();
  void RemoveAll();
  void SearchThese();
  void UpdateButtons();
  void Warn(int text_id);
  // What is typed in the field over the entries shows only the entries it names (an author's
  // name, key or number); one entry named is selected.
  void FilterEntries();
  std::vector<int> ShownRows() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  text::ToolHost& host_;
  QTabWidget* pages_;

  std::unique_ptr<CanonLists> lists_;
  bool lists_loaded_ = false;
  bool lists_pending_ = false;
  std::vector<CanonList> group_lists_;  // the lists of the chosen group, row by row
  QListWidget* groups_;                 // 239
  QLabel* group_label_;                 // 176
  QListWidget* lists_list_;             // 261
  QPushButton* view_contents_;          // 1
  QPushButton* close_lists_;            // 2

  std::unique_ptr<CanonIndex> index_;
  std::string shown_key_;
  bool contents_loaded_ = false;
  bool contents_pending_ = false;
  ChosenEntries chosen_;     // one entry per row of entries_
  QListWidget* sub_lists_;   // 239
  QListWidget* entries_;     // 261
  QLineEdit* find_entry_;
  QPushButton* display_;     // 263
  QPushButton* add_;         // 264
  QPushButton* remove_;      // 265
  QPushButton* remove_all_;  // 266
  QPushButton* search_;      // 1
  QPushButton* close_;       // 2
  QPushButton* view_lists_;  // 151
};

}  // namespace kelidon::canon::gui
