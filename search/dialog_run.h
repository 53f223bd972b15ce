#pragma once
// The search run of the Prepare Search dialog, as a stepper: each call of RunStep does
// the armed step and whatever follows it at once, searching at most one 8192-byte block
// of text, then returns the next step it arms, so that a window can run one step per
// turn of its event loop and stay usable. Hits go to the result set (Csresults).
//
//   Start (3001) → Next author (3002) ⇄ Next work (3003) ⇄ Next step (3004) → idle
//
// A step of text is [from, to] with `to` the last byte of the 8192-byte block holding
// `from`; after a hit the next step starts just past it:
//
//   position 8190, a hit at 8191 → next step [8192, 16383]

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "search/search_spec.h"

namespace kelidon::config {
class UserProfile;
}
namespace kelidon::corpus {
class AuthorTable;
}
namespace kelidon::text {
class Cccattext;
}

namespace kelidon::search {

class Csresults;

// What the dialog shows of a run.
class DialogRunView {
 public:
  // The dialog's text lines.
  static constexpr int kWorkLine = 230;
  static constexpr int kLengthLine = 225;
  static constexpr int kFoundLine = 248;
  static constexpr int kSearchedLine = 227;

  virtual ~DialogRunView() = default;
  virtual void SetLine(int id, const std::string& text) = 0;
  // Pane 0 of the main window's status bar.
  virtual void SetStatus(const std::string& text) = 0;
  // The first hit: "Res&ults" becomes usable.
  virtual void EnableResults() {}
  // The run ended: Search usable again, Terminate not, and the default beep.
  virtual void RunEnded() {}
  // Told as the run ends, before RunEnded: the texts it could not search, or not in full,
  // each "Homerus: Odyssea: TLG0012.TXT: block 2 lies past the file's end: ...".
  virtual void PassedOver(const std::vector<std::string>& /*texts*/) {}
  // How many authors the list gives now (its highlighted entries, or all with none
  // highlighted): a run whose list changed under it ends at the next author.
  virtual int CapturedCountNow() = 0;
  // The text of the list entry at a position, the author's display name.
  virtual std::string DisplayNameAt(int position) = 0;
};

class DialogRun {
 public:
  enum Step : int {
    kIdle = 0,
    kStart = 3001,
    kNextAuthor = 3002,
    kNextWork = 3003,
    kNextStep = 3004
  };
  static constexpr int kMaxHits = 50000;  // the run ends once the hits exceed 49999
  static constexpr int kMaxAuthors = 4096;
  static constexpr std::int64_t kStepBytes = 8192;

  DialogRun(const config::UserProfile& settings, const corpus::AuthorTable& table,
            std::string corpus_name, Csresults& results, DialogRunView& view);
  ~DialogRun();

  // Arms Start for these authors (at most 4096 are kept), string and mode.
  void Begin(std::vector<CapturedAuthor> authors, std::string pattern, int mode);
  // Runs the armed step and those that follow it at once; the step armed next (kIdle
  // once the run has ended).
  Step RunStep();
  Step Armed() const { return armed_; }
  bool Running() const { return running_; }
  // "&Terminate": the armed step is dropped and the run ends ("Search terminated before
  // completion.") at the next RunStep.
  void Terminate();

  // The last byte a step from just past `position` searches: the end of the 8192-byte
  // block that holds position + 1.
  static std::int64_t StepEnd(std::int64_t position) {
    return (position + kStepBytes + 1) / kStepBytes * kStepBytes - 1;
  }

  int HitCount() const { return hits_; }
  int WorksSearched() const { return works_searched_; }
  // What the last run could not search, or not in full (see DialogRunView::PassedOver).
  const std::vector<std::string>& PassedOver() const { return passed_over_; }

 private:
  Step StartRun();
  Step NextAuthor();
  Step NextWork();
  Step NextStep();
  Step Finish();

  const config::UserProfile& settings_;
  const corpus::AuthorTable& table_;
  std::string corpus_name_;
  Csresults& results_;
  DialogRunView& view_;

  std::vector<CapturedAuthor> authors_;
  std::string pattern_;
  int mode_ = 0;
  Step armed_ = kIdle;
  bool running_ = false;
  bool terminated_ = false;

  int author_ = -1;
  int work_ = -1;
  std::unique_ptr<text::Cccattext> text_;
  // The work lister: the opened author's works, titles and keys in ID-table order.
  std::vector<std::pair<std::string, std::int64_t>> works_;
  std::int64_t start_ = 0;
  std::int64_t end_ = 0;
  std::int64_t length_ = 0;
  std::int64_t position_ = 0;
  int hits_ = 0;
  bool first_step_ = false;
  int work_number_ = 0;
  int works_searched_ = 0;
  std::string author_name_;
  std::string work_title_;
  std::vector<std::string> passed_over_;
  std::string author_problem_;  // what the author's files said as it was opened
};

}  // namespace kelidon::search
