// An author's text as the word index builder and the frequency list read it: its lines'
// word forms with their work numbers (TextForms), and the word finder on the raw bytes,
// whose run scan must find the same forms at the same places as reading byte by byte.
// The forms are counted twice, loaded whole from their padded block (as the index builder
// counts them) and loaded by their length: the two counts must agree.
//
// Input: one byte of options (bit 0: Latin forms, else Greek), then the text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corpus/corpus_kind.h"
#include "fuzz/fuzz_support.h"
#include "text/index_order.h"
#include "wordindex/form_tokenizer.h"
#include "wordindex/text_forms.h"
#include "wordindex/word_counts.h"

using namespace kelidon;

namespace {

struct Found {
  std::string form;
  std::size_t start, end;
  bool operator==(const Found&) const = default;
};

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const config::UserProfile profile = fuzzing::ScratchProfile();
  if (size == 0) return 0;
  const text::IndexOrder order = data[0] & 1 ? text::IndexOrder::kLatin : text::IndexOrder::kGreek;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  fuzzing::WriteFile("TLG0001.TXT", text);

  wordindex::TextForms forms(order);
  wordindex::WordCounts padded, unpadded;
  (void)forms.Read(profile, corpus::kTlg, "TLG0001",
                   [&](std::span<const std::string_view> batch, int work) {
                     if (work < 0 || work > wordindex::kMaxWorkNumber) Fail("work out of range");
                     for (const std::string_view form : batch)
                       if (form.empty() || form.size() > wordindex::kMaxFormLength)
                         Fail("a form of no bytes or too many");
                     padded.AddPadded(batch.data(), batch.size(), 1, work);
                     for (const std::string_view form : batch) unpadded.Add(form, 1, work);
                   });
  const auto counted = [&](const wordindex::WordCounts& counts) {
    std::vector<std::pair<std::string, std::int64_t>> totals;
    for (const auto& form : counts.Sorted(order).forms)
      totals.emplace_back(std::string(form.text), form.total);
    return totals;
  };
  if (counted(padded) != counted(unpadded)) Fail("padded forms were counted apart");

  wordindex::FormTokenizer tokenizer(order);
  std::vector<Found> scanned, read;
  tokenizer.ForEachForm(text, [&](std::string_view form, std::size_t start, std::size_t end) {
    scanned.push_back({std::string(form), start, end});
  });
  tokenizer.ReadForms(text, 0, [&](std::string_view form, std::size_t start, std::size_t end) {
    read.push_back({std::string(form), start, end});
  });
  if (scanned != read) Fail("the run scan and the byte reader found different forms");
  return 0;
}
