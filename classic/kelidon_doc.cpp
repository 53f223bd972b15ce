/*
 * Turns a text reference into an opened text, or into a failure with its reason where one is
 * known. The identifier's prefix picks the corpus and language, these decide how the Cccattext is
 * made, and its answers give the open request and the title. Each open first drops the text of the
 * one before, so after a failed call Text() is null and opened() is false. Title and request are
 * written only once the text has been found, so read them only after a call that returned true.
 */
#include "classic/kelidon_doc.h"

#include <algorithm>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "text/cccattext.h"
#include "text/text_reference.h"

namespace kelidon::classic {

// The comparison is case-sensitive. An identifier shorter than three letters matches no prefix and
// falls through to the last return.
CorpusLanguage CorpusLanguageOf(std::string_view identifier) {
  const std::string_view prefix = identifier.substr(0, 3);
  if (prefix == "TLG") return {"TLG", 'g'};
  if (prefix == "DOC") return {"TLG", 'l'};
  if (prefix == "COP") return {"PHI5", 'g'};
  if (prefix == "CIV") {
    if (identifier == "CIV0001") return {"PHI5", 'h'};
    if (identifier == "CIV0002" || identifier == "CIV0003") return {"PHI5", 'g'};
    return {"PHI5", 'l'};
  }
  if (prefix == "LAT") return {"PHI5", 'l'};
  if (prefix == "FFR") return {"FFR", 'l'};
  const bool latin = corpus::IsLatinCollection(identifier);
  return {"PHI6 / 7", latin ? 'l' : 'g'};
}

CKELIDONDoc::CKELIDONDoc() = default;
CKELIDONDoc::~CKELIDONDoc() = default;

std::string CKELIDONDoc::TitleOfAuthorName(std::string_view name) {
  const std::size_t code = name.find('&');
  if (code == std::string_view::npos) return std::string(name);
  // The cut skips "&" and the one character after it. The bound matters for a name ending in "&":
  // "A&" would give 3, past its size of 2, where substr throws; cut to 2 it gives an empty title.
  const std::size_t from = std::min(code + 2, name.size());
  const std::size_t to = name.find('&', from);
  return std::string(name.substr(from, to == std::string_view::npos ? to : to - from));
}

bool CKELIDONDoc::OnOpenDocument(const config::UserProfile& settings, std::string_view name) {
  opened_ = false;
  text_.reset();
  problem_.clear();
  const text::TextReference reference(name);
  if (reference.Key().empty()) return false;
  author_id_ = reference.Key();
  const CorpusLanguage where = CorpusLanguageOf(author_id_);
  corpus_ = where.corpus;
  language_ = where.language;
  const int work = reference.WorkNumber();
  text_ = std::make_unique<text::Cccattext>(settings, corpus_, author_id_, std::max(work, 0));
  // Found as the text is shown: a Latin collection's stem holds no "LAT".
  text_->SetLatin(language_ == 'l');
  problem_ = text_->Problem();
  if (text_->Found() != 1) {
    // Files that read well: the number is one the ID table lacks.
    if (problem_.empty() && text_->FilesFound() && work > 0)
      problem_ = TitleOfAuthorName(text_->AuthorName()) + " has no work " + std::to_string(work);
    // Dropped only after the message above is built, since that still reads the author name from
    // the text.
    text_.reset();
    return false;
  }
  if (work < 0) {
    request_.mode = OpenRequest::kNoPosition;
  } else {
    request_.work_key = text_->WorkKey();
    if (reference.Position() < 0) {
      request_.mode = OpenRequest::kWorkStart;
      request_.offset = text_->WorkStart();
    } else {
      request_.mode = OpenRequest::kOffset;
      request_.offset = reference.Position();
    }
  }
  title_ = TitleOfAuthorName(text_->AuthorName());
  opened_ = true;
  return true;
}

}  // namespace kelidon::classic
