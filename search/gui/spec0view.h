#pragma once
// The author page of a search document: the authors of the chosen corpus in a combo box,
// the list "SEARCH THESE AUTHORS:" and the buttons that edit it (the rules are the
// AuthorListEditor's), the favourite list, and "&Continue >>", which hands the list (its
// highlighted authors, or all) to the document as its chosen authors.

#include <QWidget>
#include <map>

#include "search/search_spec.h"

class QListWidget;
class QPushButton;

namespace kelidon::corpus::gui {
class SimpleComboBox;
}

namespace kelidon::search {
class Csearch_doc;
class SearchHost;
}  // namespace kelidon::search

namespace kelidon::search::gui {

class Cspec0view : public QWidget {
  Q_OBJECT
 public:
  Cspec0view(SearchHost& host, Csearch_doc& document, QWidget* parent = nullptr);

  // The page is shown: its author table is read and the favourite list retrieved once the
  // page is on screen, while the list is empty.
  void Activate();
  // The page is left: the profile takes the list's language and the document the list.
  void Leave();

  QListWidget* choices() const;
  QListWidget* list() const { return list_; }
  const AuthorListEditor& editor() const { return editor_; }

 signals:
  void nextPage();
  // The document is to close: Cancel, or no usable author table.
  void closeRequested();

 private:
  void Initialise();
  // The author table of the chosen corpus, filled into the combo box; false when it stays
  // unusable.
  bool EnsureAuthorTable();
  void Act(void (AuthorListEditor::*action)());
  void TakeComboSelection();
  void TakeHighlights();
  // The list and the buttons drawn from the editor.
  void Redraw();

  SearchHost& host_;
  Csearch_doc& document_;
  AuthorListEditor editor_;
  corpus::gui::SimpleComboBox* combo_;
  QListWidget* list_;
  std::map<int, QPushButton*> buttons_;
  bool initialised_ = false;
  bool init_pending_ = false;
  bool redrawing_ = false;
};

}  // namespace kelidon::search::gui
