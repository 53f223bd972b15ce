/*
 * Takes a search string and one of four modes, and passes them on in two directions. Activate
 * fills the widgets from the user's profile, Leave stores them back there, and Ok hands them to
 * the document. Ok calls Leave first, so the profile keeps what was typed even if the user then
 * decides against a new search. Both get the string from TypedString, so profile and document see
 * the same form of it.
 */
#include "search/gui/spec1view.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "betacode/gui/greek_edit.h"
#include "config/user_profile.h"
#include "search/gui/mode_buttons.h"
#include "search/search_doc.h"
#include "search/search_host.h"
#include "search/search_spec.h"
#include "ui/ascii_case.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace kelidon::search::gui {
namespace {

using Script = betacode::gui::GreekEdit::Script;

std::string UpperAscii(std::string text) {
  for (char& c : text) c = ui::AsciiUpper(c);
  return text;
}

}  // namespace

Cspec1view::Cspec1view(SearchHost& host, Csearch_doc& document, QWidget* parent)
    : QWidget(parent), host_(host), document_(document) {
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Search For:", this));
  edit_ = new betacode::gui::GreekEdit(host.font_table(), this);
  edit_->setObjectName("edit111");
  edit_->SetHoldsPattern(true);
  edit_->setMaxLength(kMaxLength);
  edit_->setMinimumWidth(320);
  row->addWidget(edit_, 1);
  layout->addLayout(row);

  auto* group = new QGroupBox("Search Mode:", this);
  auto* modes = new QHBoxLayout(group);
  // Button i stands for mode i, here and in Activate. The buttons share one parent, which makes
  // them exclude each other; toggled also comes from the button going off, hence the test.
  for (int i = 0; i < 4; ++i) {
    radios_[i] = new QRadioButton(kModeButtons[i].label, group);
    radios_[i]->setObjectName(QString("radio%1").arg(kModeButtons[i].control));
    modes->addWidget(radios_[i]);
    connect(radios_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) mode_ = i;
    });
  }
  layout->addWidget(group);

  auto* buttons = new QHBoxLayout;
  auto* back = new QPushButton("<< &Back", this);
  back->setObjectName("button292");
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("button1");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("button2");
  buttons->addWidget(back);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  layout->addStretch(1);

  connect(back, &QPushButton::clicked, this, &Cspec1view::previousPage);
  connect(ok, &QPushButton::clicked, this, &Cspec1view::Ok);
  connect(edit_, &QLineEdit::returnPressed, this, &Cspec1view::Ok);
  connect(cancel, &QPushButton::clicked, this, &Cspec1view::closeRequested);
  setFocusProxy(edit_);
}

void Cspec1view::Activate() {
  const config::UserProfile* profile = host_.profile();
  const bool greek = profile && IsGreekLanguage(profile->SearchLanguage());
  const bool raw = profile && profile->IsRawDisplay();
  // Greek letters are shown for a Greek search language unless the profile asks for raw display;
  // without a profile the edit takes Beta Code.
  edit_->SetScript(greek && !raw ? Script::kGreek : Script::kBetaCode);
  edit_->SetBetaText(profile ? profile->SearchString() : std::string());
  const int mode = profile ? profile->SearchModeValue() : 0;
  // A stored mode outside 0 to 3 checks nothing, which keeps the index inside radios_ and leaves
  // mode_ as it was.
  if (mode >= 0 && mode < 4) radios_[mode]->setChecked(true);
  edit_->selectAll();
  edit_->setFocus(Qt::OtherFocusReason);
}

std::string Cspec1view::TypedString() const {
  // Greek letters go back to the Beta Code capitals they were typed as.
  std::string text = edit_->BetaText();
  if (edit_->script() == Script::kGreek) text = UpperAscii(std::move(text));
  // The edit's own limit counts its characters, this one the bytes of the Beta Code text. A text
  // of 130 bytes loses its last 2.
  if (text.size() > static_cast<std::size_t>(kMaxLength)) text.resize(kMaxLength);
  return text;
}

void Cspec1view::Leave() {
  config::UserProfile* profile = host_.profile();
  const std::string text = TypedString();
  // An empty string leaves the remembered one in place, and its mode too: a new mode alone is not
  // stored.
  if (!profile || text.empty()) return;
  bool changed = false;
  if (profile->SearchString() != text) {
    profile->SetSearchString(text);
    changed = true;
  }
  if (profile->SearchModeValue() != mode_) {
    profile->SetSearchMode(mode_);
    changed = true;
  }
  if (changed) profile->SaveSettings();
}

void Cspec1view::Ok() {
  Leave();
  const std::string text = TypedString();
  const int results = document_.ResultAuthorCount();
  if (text.empty()) {
    // An empty string is accepted once there are results: the page goes on to them and the
    // document keeps its search.
    if (results == 0) {
      host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, ui::kIdNoSearchString);
      edit_->selectAll();
      edit_->setFocus(Qt::OtherFocusReason);
      return;
    }
    emit nextPage();
    return;
  }
  if (results > 0) {
    // Other authors, or the same ones with another string or mode, search anew.
    const bool other_authors = document_.SpecAuthorCount() > 0 && !document_.SameAuthors();
    // The string and the mode must both match. The same string with mode 2 in place of 1 counts as
    // a new search, so the question below is asked.
    const bool same_search = text == document_.SearchString() && mode_ == document_.Mode();
    if (!other_authors && same_search) {
      emit nextPage();
      return;
    }
    const int answer = host_.ShowMessage(ui::kBoxYesNoCancel | ui::kIconQuestion, ui::kIdCaption,
                                         ui::kIdRedoSearch);
    // No shows the old results, and the new string and mode do not reach the document. Yes falls
    // through to a new search, and another answer stays on this page with the results kept.
    if (answer == ui::kButtonNo) {
      emit nextPage();
      return;
    }
    if (answer != ui::kButtonYes) return;
    document_.discard_results();
  }
  // This is a notice and not a stop: the string and mode are still handed over and the next page
  // follows.
  if (document_.SpecAuthorCount() == 0)
    host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, ui::kIdNoAuthorsSpecified);
  document_.set_spec(text, mode_);
  emit nextPage();
}

}  // namespace kelidon::search::gui
