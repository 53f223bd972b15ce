#include "canon/bibliography_entries.h"

#include "betacode/font_table.h"
#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "corpus/located_file.h"
#include "text/cauthor.h"
#include "text/text_errors.h"
#include "text/text_services.h"

namespace kelidon::canon {
namespace {

constexpr int kPageLines = 32;

// The owner's services without its converters: the canon lines come back as Beta Code,
// and are converted here to Unicode rather than into one display font's glyph bytes.
class UnconvertedServices : public text::TextServices {
 public:
  explicit UnconvertedServices(text::TextServices* owner) : owner_(owner) {}
  void AddRecentText(std::string_view reference) override {
    if (owner_) owner_->AddRecentText(reference);
  }
  void SetStatusText(std::string_view text) override {
    if (owner_) owner_->SetStatusText(text);
  }
  std::string StatusText() const override { return owner_ ? owner_->StatusText() : ""; }
  void SetWaitCursor(bool on) override {
    if (owner_) owner_->SetWaitCursor(on);
  }
  std::string StringById(int id) const override { return owner_ ? owner_->StringById(id) : ""; }
  betacode::FontTable* Fonts() override { return nullptr; }

 private:
  text::TextServices* owner_;
};

std::vector<std::string> Lines(const std::string& joined, betacode::FontTable* fonts) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < joined.size()) {
    std::size_t end = joined.find("\r\n", start);
    if (end == std::string::npos) end = joined.size();
    const std::string_view line(joined.data() + start, end - start);
    lines.push_back(fonts ? fonts->PlainLatin(line) : std::string(line));
    start = end + 2;
  }
  return lines;
}

}  // namespace

BibliographyEntries ReadBibliographyEntries(const config::UserProfile* settings,
                                            text::TextServices* owner, int author_number,
                                            int work_number) {
  BibliographyEntries entries;
  if (!settings) return entries;
  UnconvertedServices services(owner);
  std::string author_text;
  std::string work_text;
  try {
    text::Cauthor canon(std::string(kBibliographyName), std::string(kBibliographyStem),
                        corpus::kTlg, 0, 0, 0, &services, settings, -1, -1);
    canon.OpenText(kPageLines, true);
    canon.CanonEntryText(author_number, work_number, &author_text, &work_text);
  } catch (const text::FileError& e) {
    // A canon that is not there is the usual case, said as such; one that is there but
    // cannot be read is told by the reader's words, which name the file at fault.
    const bool there =
        corpus::LocatedFile(*settings, std::string(kBibliographyStem) + ".IDT", corpus::kTlg, true)
            .found() &&
        corpus::LocatedFile(*settings, std::string(kBibliographyStem) + ".TXT", corpus::kTlg, true)
            .found();
    if (there) entries.problem = e.what();
    return entries;
  } catch (const text::MemoryError& e) {
    entries.problem = e.what();
    return entries;
  }
  entries.canon_found = true;
  betacode::FontTable* fonts = settings->IsRawDisplay() || !owner ? nullptr : owner->Fonts();
  entries.author_lines = Lines(author_text, fonts);
  entries.work_lines = Lines(work_text, fonts);
  return entries;
}

int AuthorNumberOfStem(std::string_view file_stem) {
  if (file_stem.size() < 4) return -1;
  int number = 0;
  for (const char c : file_stem.substr(file_stem.size() - 4)) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace kelidon::canon
