// The bibliography (the canon text DOCCAN1: its ID table and text), read for an author's
// entry and a work's, and converted for display with the shipped fonts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "betacode/default_font_files.h"
#include "betacode/font_table.h"
#include "canon/bibliography_entries.h"
#include "fuzz/fuzz_support.h"
#include "text/text_services.h"

using namespace kelidon;

namespace {

class Services : public text::TextServices {
 public:
  void AddRecentText(std::string_view) override {}
  void SetStatusText(std::string_view) override {}
  void SetWaitCursor(bool) override {}
  std::string StringById(int) const override { return ""; }
  betacode::FontTable* Fonts() override { return fonts_; }
  void SetFonts(betacode::FontTable* fonts) { fonts_ = fonts; }

 private:
  betacode::FontTable* fonts_ = nullptr;
};

betacode::FontTable* ShippedFonts() {
  static betacode::FontTable* const fonts = [] {
    std::string error;
    if (betacode::InstallDefaultFontFiles(KELIDON_FONT_DIR, fuzzing::ScratchDirectory(), &error) <
        0)
      std::abort();
    auto* table = new betacode::FontTable(config::ProfileFiles(fuzzing::ScratchDirectory()));
    if (!table->Load()) std::abort();
    return table;
  }();
  return fonts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static config::UserProfile profile = [] {
    config::UserProfile p = fuzzing::ScratchProfile();
    p.SetConversionType(std::string(config::kStandardDisplay));
    return p;
  }();
  static Services services;
  services.SetFonts(ShippedFonts());
  // The first two bytes name the author and work asked for; the files follow.
  fuzzing::Choice choice{data, size < 2 ? size : 2};
  const int author = static_cast<int>(choice.Take(64));
  const int work = static_cast<int>(choice.Take(8));
  const std::size_t skip = size < 2 ? size : 2;
  fuzzing::WriteFiles({"DOCCAN1.IDT", "DOCCAN1.TXT"},
                      fuzzing::SplitFiles(data + skip, size - skip, 2));
  (void)canon::ReadBibliographyEntries(&profile, &services, author, work);
  (void)canon::ReadBibliographyEntries(&profile, &services, 12, 1);
  // Raw display takes the path without conversion.
  services.SetFonts(nullptr);
  (void)canon::ReadBibliographyEntries(&profile, &services, author, 0);
  return 0;
}
