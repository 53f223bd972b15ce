#pragma once
// The document of a classic text window: the opened text (Cccattext) of the author a text
// reference names, the corpus its files are looked for in, the language its Beta Code is
// shown in, and the open request that tells the window where to start.
//
//   "[TLG0012-1.5000]"  author TLG0012, TLG, Greek; work 1 at offset 5000 (mode 2)
//   "[LAT0474-2]"       author LAT0474, PHI5, Latin; work 2 at its start (mode 1)
//   "[TLG0012]"         the author without a work: the window asks for one (mode 0)
//   "Iliad.txt"         no author: the opening fails

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::text {
class Cccattext;
}

namespace kelidon::classic {

// Where a new classic text window starts.
struct OpenRequest {
  enum Mode : int { kNoPosition = 0, kWorkStart = 1, kOffset = 2 };
  int mode = kNoPosition;
  std::int64_t work_key = -1;  // the work's key in the ID table
  std::int64_t offset = -1;    // the position shown first
};

// The corpus and the language of an author file identifier, by its first three letters:
// language 'g' Greek, 'l' Latin, 'h' shown as Beta Code without conversion.
struct CorpusLanguage {
  std::string corpus;  // "TLG", "PHI5", "FFR" or "PHI6 / 7"
  char language;
};
CorpusLanguage CorpusLanguageOf(std::string_view identifier);

class CKELIDONDoc {
 public:
  CKELIDONDoc();
  ~CKELIDONDoc();
  CKELIDONDoc(const CKELIDONDoc&) = delete;
  CKELIDONDoc& operator=(const CKELIDONDoc&) = delete;

  // Opens the text a reference names; false when the name holds no author identifier or
  // the text cannot be opened and read.
  bool OnOpenDocument(const config::UserProfile& settings, std::string_view name);

  bool opened() const { return opened_; }
  text::Cccattext* Text() const { return text_.get(); }
  // The author's name from the ID table, its "&1...&" part when it has one ("&1Homerus&"
  // gives "Homerus").
  const std::string& Title() const { return title_; }
  const std::string& AuthorId() const { return author_id_; }
  const std::string& Corpus() const { return corpus_; }
  char Language() const { return language_; }
  OpenRequest& Request() { return request_; }
  // What is wrong with the author's files, naming the file: why the last open failed, or
  // what of an opened text is damaged; "" when nothing is.
  const std::string& Problem() const { return problem_; }

  // The title part of an author name: what lies between its first "&" code (with the
  // character after it) and the next "&"; the name itself when it has no such code.
  static std::string TitleOfAuthorName(std::string_view name);

 private:
  std::unique_ptr<text::Cccattext> text_;
  bool opened_ = false;
  std::string title_;
  std::string author_id_;
  std::string corpus_;
  char language_ = 'g';
  OpenRequest request_;
  std::string problem_;
};

}  // namespace kelidon::classic
