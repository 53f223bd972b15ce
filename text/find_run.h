#pragma once
// One find within the current work of an opened text, from a position onwards, as a
// stepper for the "Searching..." dialog: Open answers at once when the find is short (a
// work of at most 8191 bytes, or a continued find with hits still in hand); otherwise the
// window shows the dialog and calls Step once per turn of its event loop, each step
// searching one 8192-byte block, until a hit, the work's end or Cancel.

#include <cstdint>
#include <string>

namespace kelidon::text {

class Cccattext;

class FindRunView {
 public:
  static constexpr int kLengthLine = 225;
  static constexpr int kSearchedLine = 227;

  virtual ~FindRunView() = default;
  virtual void SetLine(int id, const std::string& text) = 0;
  virtual void SetStatus(const std::string& text) = 0;
};

class FindRun {
 public:
  // The dialog's answers: found (the text's current hit is the hit), the work's end
  // reached without one, cancelled; kStepping while the dialog has to go on.
  enum Result : int { kStepping = 0, kFound = 1, kCancelled = 2, kEndOfWork = 7 };
  static constexpr std::int64_t kStepBytes = 8192;

  FindRun(Cccattext& text, std::string pattern, bool continuing, int mode, FindRunView& view);

  // kFound or kEndOfWork when the find was done at once (no dialog is shown), else
  // kStepping.
  Result Open();
  Result Step();
  Result Cancel() { return result_ = kCancelled; }
  Result Current() const { return result_; }

 private:
  int Find(std::int64_t from, std::int64_t to);

  Cccattext& text_;
  std::string pattern_;
  bool continuing_;
  int mode_;
  FindRunView& view_;
  std::int64_t start_ = 0;
  std::int64_t end_ = 0;
  std::int64_t length_ = 0;
  std::int64_t position_ = 0;
  std::int64_t last_end_ = -1;  // the end of the previous step, -1 before the first
  Result result_ = kStepping;
};

}  // namespace kelidon::text
