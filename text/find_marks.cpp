#include "text/find_marks.h"

#include <algorithm>

#include "text/text_matcher.h"

namespace kelidon::text {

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
    const auto start = static_cast<std::size_t>(*hit - offset);
    const std::size_t match_end = matcher_->MatchEnd(text, start);
    if (match_end == start) continue;
    // Hits of two terms may overlap ("or"): they are marked as one.
    if (!out.empty() && start <= out.back().end)
      out.back().end = std::max(out.back().end, match_end);
    else
      out.push_back({start, match_end});
  }
  return out;
}

}  // namespace kelidon::text
