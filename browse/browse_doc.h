#pragma once
// The document of a browse window: the author a text reference names, opened with its
// works, and the position the new window is to show, handed on as the controller's
// pending position.
//
//   "[TLG0012-001.4096] Homerus"  → author TLG0012 "Homerus", TLG texts, Greek,
//                                   work 001's index, text position 4096

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "browse/browse_host.h"

namespace kelidon::text {
class Cauthor;
}

namespace kelidon::browse {

class Cbrowse_doc {
 public:
  explicit Cbrowse_doc(BrowseHost& controller) : controller_(controller) {}
  ~Cbrowse_doc();
  Cbrowse_doc(const Cbrowse_doc&) = delete;
  Cbrowse_doc& operator=(const Cbrowse_doc&) = delete;

  // Opens the author of the reference; on success a pending position names the new
  // author, its work index (-1 for none), result index and position. On failure the
  // message 279 (file) or 280 (memory) has been shown and false is returned.
  bool OnOpenDocument(std::string_view name);
  // Destroys the author (the window is closing).
  void DeleteContents();

  const std::string& FileStem() const { return file_stem_; }
  const std::string& AuthorName() const { return author_name_; }
  int CorpusKind() const { return corpus_kind_; }
  int Script() const { return script_; }
  const std::shared_ptr<text::Cauthor>& Author() const { return author_; }
  BrowseHost& controller() const { return controller_; }

  // The author's name in a reference: what follows the "]", without a ": title" that a
  // recent-text reference adds.
  static std::string NameOfReference(std::string_view name);

 private:
  BrowseHost& controller_;
  std::string file_stem_;
  std::string author_name_;
  int corpus_kind_ = 0;
  int script_ = 0;
  std::shared_ptr<text::Cauthor> author_;
};

}  // namespace kelidon::browse
