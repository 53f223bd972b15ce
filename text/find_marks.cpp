#include "text/find_marks.h"

#include <algorithm>

#include "text/text_matcher.h"

namespace kelidon::text {
namespace {

// A capital's "*" and the diacritics written before its letter belong to the letter:
// "*)AXAIW=N" is marked from the "*" when the hit begins at the "A".
std::size_t WithCapitalMark(std::string_view text, std::size_t start) {
  std::size_t i = start;
  while (i > 0 && std::string_view(")(/\\=+|").find(text[i - 1]) != std::string_view::npos) --i;
  return i > 0 && text[i - 1] == '*' ? i - 1 : start;
}

}  // namespace

FindMarks::FindMarks() = default;
FindMarks::~FindMarks() = default;
FindMarks::FindMarks(FindMarks&&) noexcept = default;
FindMarks& FindMarks::operator=(FindMarks&&) noexcept = default;

FindMarks::FindMarks(std::string_view pattern, int mode, int latin, std::vector<std::int64_t> hits)
    : matcher_(std::make_unique<TextMatcher>(latin != 0 ? 1 : 0)), hits_(std::move(hits)) {
  matcher_->Compile(pattern, mode);
  if (matcher_->Status() != 0) hits_.clear();  // a pattern that found nothing marks nothing
  std::sort(hits_.begin(), hits_.end());
}

std::vector<betacode::ByteRange> FindMarks::InLine(std::string_view text,
                                                   std::int64_t offset) const {
  std::vector<betacode::ByteRange> out;
  if (!matcher_ || text.empty()) return out;
  const std::int64_t end = offset + static_cast<std::int64_t>(text.size());
  for (auto hit = std::lower_bound(hits_.begin(), hits_.end(), offset);
       hit != hits_.end() && *hit < end; ++hit) {
    auto start = static_cast<std::size_t>(*hit - offset);
    const std::size_t match_end = matcher_->MatchEnd(text, start);
    if (match_end == start) continue;
    start = WithCapitalMark(text, start);
    // Hits of two terms may overlap ("or"): they are marked as one.
    if (!out.empty() && start <= out.back().end)
      out.back().end = std::max(out.back().end, match_end);
    else
      out.push_back({start, match_end});
  }
  return out;
}

}  // namespace kelidon::text
