#include "writer/tei_edition.h"

#include <libxml/xmlreader.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "config/regular_file.h"

namespace kelidon::writer {

namespace {

constexpr std::string_view kTeiNamespace = "http://www.tei-c.org/ns/1.0";
// No XML_PARSE_NOENT, DTDLOAD, DTDATTR or XINCLUDE: a file cannot make the reader fetch a
// DTD or an entity, nor expand one into the text. No NOBLANKS: the blank between two inline
// elements separates words. BIG_LINES keeps line numbers past 65535 right in messages.
constexpr int kReaderOptions = XML_PARSE_NONET | XML_PARSE_BIG_LINES;
constexpr std::size_t kMinSentencePieceChars = kTeiProsePieceChars / 2;
// A paragraph takes its text in slices of this many bytes and gives up its finished pieces
// after each, so that it holds little more than one line's text however long it is.
constexpr std::size_t kProseSliceBytes = 1024;
constexpr std::size_t kUnboundedText = std::numeric_limits<std::size_t>::max();
constexpr std::string_view kLineLevel = "line";
constexpr std::string_view kUnnamedLevel = "part";
constexpr std::string_view kOpenDeletion = "[";
constexpr std::string_view kCloseDeletion = "]";

// Characters that may follow a sentence end before the blank: ." .) .» .” .’
constexpr std::array<std::string_view, 7> kClosers = {")",      "]",      "\"",    "'",
                                                      "\u00BB", "\u201D", "\u2019"};
// ";" is the Greek question mark as most editions type it; U+037E is its own code point.
constexpr std::array<std::string_view, 5> kSentenceEnds = {".", "!", "?", ";", "\u037E"};

enum class Tag {
  kOther,
  kTei,
  kFileDesc,
  kTitleStmt,
  kTitle,
  kAuthor,
  kRefsDecl,
  kCRefPattern,
  kRefState,
  kBody,
  kDiv,
  kL,
  kP,
  kAb,
  kChoice,
  kDel,
  kNote,
  kBibl,
  kFw,
  kHead,
  kRdg,
  kRdgGrp,
  kWitDetail,
  kSic,
  kOrig,
  kAbbr,
};

constexpr std::array<std::pair<std::string_view, Tag>, 25> kTags = {{
    {"TEI", Tag::kTei},
    {"fileDesc", Tag::kFileDesc},
    {"titleStmt", Tag::kTitleStmt},
    {"title", Tag::kTitle},
    {"author", Tag::kAuthor},
    {"refsDecl", Tag::kRefsDecl},
    {"cRefPattern", Tag::kCRefPattern},
    {"refState", Tag::kRefState},
    {"body", Tag::kBody},
    {"div", Tag::kDiv},
    {"l", Tag::kL},
    {"p", Tag::kP},
    {"ab", Tag::kAb},
    {"choice", Tag::kChoice},
    {"del", Tag::kDel},
    {"note", Tag::kNote},
    {"bibl", Tag::kBibl},
    {"fw", Tag::kFw},
    {"head", Tag::kHead},
    {"rdg", Tag::kRdg},
    {"rdgGrp", Tag::kRdgGrp},
    {"witDetail", Tag::kWitDetail},
    {"sic", Tag::kSic},
    {"orig", Tag::kOrig},
    {"abbr", Tag::kAbbr},
}};

// Elements whose whole content is not the text (see the header).
bool IsLeftOut(Tag tag, Tag parent) {
  switch (tag) {
    case Tag::kNote:
    case Tag::kBibl:
    case Tag::kFw:
    case Tag::kHead:
    case Tag::kRdg:
    case Tag::kRdgGrp:
    case Tag::kWitDetail:
      return true;
    case Tag::kSic:
    case Tag::kOrig:
    case Tag::kAbbr:
      return parent == Tag::kChoice;
    default:
      return false;
  }
}

bool IsXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The largest character start at or before `at` ("αβ" with at 3 gives 2).
std::size_t CharacterStartAtOrBefore(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  while (at > 0 && IsContinuationByte(text[at])) --at;
  return at;
}

// Whitespace runs become one blank, leading and trailing blanks go, and the text stops at a
// character's start before `limit` bytes: "  μῆνιν\n   ἄειδε " gives "μῆνιν ἄειδε".
// Marks (the brackets of a deletion) hold no blank inside: "[" " ἄειδε " "]" gives "[ἄειδε]".
class CollapsedText {
 public:
  explicit CollapsedText(std::size_t limit) : limit_(limit) {}

  void Append(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && !full_) {
      if (IsXmlSpace(text[i])) {
        if (!text_.empty() && !after_open_mark_) pending_blank_ = true;
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < text.size() && IsContinuationByte(text[end])) ++end;
      Put(text.substr(i, end - i));
      after_open_mark_ = false;
      i = end;
    }
  }
  void OpenMark(std::string_view mark) {
    Put(mark);
    after_open_mark_ = true;
  }
  void CloseMark(std::string_view mark) {
    pending_blank_ = false;
    after_open_mark_ = false;
    Put(mark);
  }

  const std::string& text() const { return text_; }
  // Drops the first `bytes` of the text (a prose piece taken from it).
  void Consume(std::size_t bytes) {
    text_.erase(0, bytes);
    if (text_.empty()) pending_blank_ = false;
  }
  std::string Take() {
    std::string taken = std::move(text_);
    *this = CollapsedText(limit_);
    return taken;
  }

 private:
  // Puts the bytes of a character or a mark, after the blank before them: a text that is
  // full never ends in a blank.
  void Put(std::string_view bytes) {
    const std::size_t blank = pending_blank_ ? 1 : 0;
    if (full_ || text_.size() + blank + bytes.size() > limit_) {
      full_ = true;
      return;
    }
    if (blank != 0) text_ += ' ';
    text_ += bytes;
    pending_blank_ = false;
  }

  std::size_t limit_;
  std::string text_;
  bool pending_blank_ = false;
  bool after_open_mark_ = false;
  bool full_ = false;
};

std::string Collapsed(std::string_view text) {
  CollapsedText collapsed(kTeiMaxLineBytes);
  collapsed.Append(text);
  return collapsed.Take();
}

bool EndsSentence(std::string_view before) {
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (const std::string_view closer : kClosers) {
      if (before.ends_with(closer)) {
        before.remove_suffix(closer.size());
        stripped = true;
      }
    }
  }
  return std::any_of(kSentenceEnds.begin(), kSentenceEnds.end(),
                     [&](std::string_view end) { return before.ends_with(end); });
}

struct ProseCut {
  std::size_t piece;  // bytes of the piece
  std::size_t rest;   // where the text after it starts (past the blank)
};

// Where the next prose piece of `text` (collapsed, starting with no blank) ends. Nothing while
// more text is needed to choose, that is while the paragraph is not `complete` and the text
// is too short to tell where the piece ends.
std::optional<ProseCut> NextProseCut(std::string_view text, bool complete) {
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t last_blank = kNone;
  std::size_t sentence_blank = kNone;
  std::size_t chars = 0;
  std::size_t at = 0;
  // A blank at character index c ends a piece of c characters; index kTeiProsePieceChars
  // is looked at too, so that a piece may end just before the blank there.
  while (at < text.size() && chars <= kTeiProsePieceChars) {
    if (text[at] == ' ') {
      last_blank = at;
      if (chars >= kMinSentencePieceChars && EndsSentence(text.substr(0, at))) sentence_blank = at;
    }
    ++at;
    while (at < text.size() && IsContinuationByte(text[at])) ++at;
    ++chars;
  }
  if (chars <= kTeiProsePieceChars) {
    if (!complete) return std::nullopt;
    return ProseCut{text.size(), text.size()};
  }
  const std::size_t blank = sentence_blank != kNone ? sentence_blank : last_blank;
  if (blank != kNone) return ProseCut{blank, blank + 1};

  // One word longer than a piece: it stays whole unless it is longer than a line can be.
  const std::size_t word_end = text.find(' ', at);
  if (word_end != kNone && word_end <= kTeiMaxLineBytes) return ProseCut{word_end, word_end + 1};
  if (word_end == kNone && text.size() <= kTeiMaxLineBytes) {
    if (!complete) return std::nullopt;
    return ProseCut{text.size(), text.size()};
  }
  const std::size_t cut = CharacterStartAtOrBefore(text, kTeiMaxLineBytes);
  return ProseCut{cut, cut};
}

// Numbers the units (lines, divisions) without n: one more than the unit before, whose n
// counts by its leading digits ("12a" is 12; "x" is taken as one more than the one before).
class Numbering {
 public:
  std::string Next(std::string_view n) {
    if (n.empty()) {
      ++last_;
      return std::to_string(last_);
    }
    unsigned long value = 0;
    const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
    last_ = ec == std::errc() ? value : last_ + 1;
    return std::string(n);
  }

 private:
  unsigned long last_ = 0;
};

struct Division {
  std::string n;
  std::string subtype;
  Numbering divisions;  // of the divisions within it
  Numbering lines;      // of its lines and prose pieces
};

struct CtsUrn {
  std::string urn;
  std::string text_group;
  std::string work;
  std::string edition;
};

// "urn:cts:greekLit:tlg0012.tlg001.perseus-grc2" gives its three parts; anything else
// (a passage after another ":", a work without edition, an empty part) gives nothing.
std::optional<CtsUrn> ParseCtsUrn(std::string_view urn) {
  constexpr std::string_view kPrefix = "urn:cts:";
  if (!urn.starts_with(kPrefix)) return std::nullopt;
  std::string_view rest = urn.substr(kPrefix.size());
  const std::size_t colon = rest.find(':');
  if (colon == 0 || colon == std::string_view::npos || colon > kTeiMaxLabelBytes)
    return std::nullopt;
  rest.remove_prefix(colon + 1);
  std::array<std::string_view, 3> parts;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t dot = rest.find('.');
    if ((dot == std::string_view::npos) != (i + 1 == parts.size())) return std::nullopt;
    parts[i] = rest.substr(0, dot);
    if (parts[i].empty() || parts[i].size() > kTeiMaxLabelBytes) return std::nullopt;
    if (std::any_of(parts[i].begin(), parts[i].end(),
                    [](char c) { return c == ':' || IsXmlSpace(c); }))
      return std::nullopt;
    if (dot != std::string_view::npos) rest.remove_prefix(dot + 1);
  }
  return CtsUrn{std::string(urn), std::string(parts[0]), std::string(parts[1]),
                std::string(parts[2])};
}

// "perseus-grc2" gives "grc", "1st1K-grc1" gives "grc", "perseus" gives "".
std::string LanguageOfEdition(std::string_view edition) {
  const std::size_t dash = edition.rfind('-');
  if (dash == std::string_view::npos) return {};
  std::string_view language = edition.substr(dash + 1);
  while (!language.empty() && language.back() >= '0' && language.back() <= '9')
    language.remove_suffix(1);
  return std::string(language);
}

std::string CtsNamespaceOf(std::string_view language) {
  return language == "lat" ? "latinLit" : "greekLit";
}

struct FileInput {
  int fd = -1;
  std::string path;
  std::uintmax_t bytes = 0;
  int read_errno = 0;
};

int ReadFileInput(void* context, char* buffer, int length) {
  auto* input = static_cast<FileInput*>(context);
  const long got =
      config::ReadFrom(input->fd, input->path, -1, buffer, static_cast<std::size_t>(length));
  if (got < 0) {
    input->read_errno = errno;
    return -1;
  }
  input->bytes += static_cast<std::uintmax_t>(got);
  return static_cast<int>(got);
}

struct FirstXmlError {
  std::string message;
  int line = 0;
  int code = 0;
};

#if LIBXML_VERSION >= 21200
void RecordXmlError(void* context, const xmlError* error) {
#else
void RecordXmlError(void* context, xmlErrorPtr error) {
#endif
  auto* first = static_cast<FirstXmlError*>(context);
  if (error == nullptr || error->level < XML_ERR_ERROR || !first->message.empty()) return;
  std::string_view message = error->message != nullptr ? error->message : "unknown error";
  message = message.substr(0, message.find('\n'));
  first->message = Collapsed(message);
  if (first->message.empty()) first->message = "unknown error";
  first->line = error->line;
  first->code = error->code;
}

std::string ErrnoText(int number) {
  return std::generic_category().message(number);
}

std::string ToString(const xmlChar* text) {
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// Takes the nodes of one document in order and keeps the edition's lines.
class EditionBuilder {
 public:
  EditionBuilder(xmlTextReaderPtr reader, const std::filesystem::path& file)
      : reader_(reader), file_(file) {
    edition_.file = file;
  }

  // False, with error(), at the first fault.
  bool TakeNode() {
    switch (xmlTextReaderNodeType(reader_)) {
      case XML_READER_TYPE_ELEMENT:
        StartElement();
        if (!failed_ && xmlTextReaderIsEmptyElement(reader_) == 1) EndElement();
        break;
      case XML_READER_TYPE_END_ELEMENT:
        EndElement();
        break;
      case XML_READER_TYPE_TEXT:
      case XML_READER_TYPE_CDATA:
      case XML_READER_TYPE_WHITESPACE:
      case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        Text(reinterpret_cast<const char*>(xmlTextReaderConstValue(reader_)));
        break;
      default:
        break;  // comments, processing instructions, the DOCTYPE, entity references
    }
    return !failed_;
  }

  // What only the whole document tells; false with error().
  bool Finish();

  // The innermost element not yet closed ("l"), or "" after the root closed.
  std::string OpenElement() const { return frames_.empty() ? "" : frames_.back().name; }
  TeiEdition& edition() { return edition_; }
  const std::string& error() const { return error_; }

 private:
  enum class Role {
    kPlain,
    kLeftOut,
    kBody,
    kEdition,
    kDivision,
    kVerseLine,
    kProseBlock,
    kTitle,
    kAuthor,
    kRefsDecl,
    kDeletionInLine,
    kDeletionAroundLines,
  };
  enum class Sink { kNone, kTitle, kAuthor, kVerse, kProse };
  struct Frame {
    std::string name;
    Tag tag = Tag::kOther;
    Role role = Role::kPlain;
    int title_rank = 0;
  };

  void StartElement();
  void EndElement();
  void Text(const char* text);

  void OpenEdition();
  void OpenDivision();
  void OpenLine(Sink sink);
  void CloseLine();
  void CutProse(bool complete);
  void AddLine(std::vector<std::string> citation, std::string text, bool verse);
  void CloseRefsDecl();

  std::string Attribute(const char* name) {
    xmlChar* value = xmlTextReaderGetAttribute(reader_, reinterpret_cast<const xmlChar*>(name));
    std::string text = Collapsed(ToString(value));
    xmlFree(value);
    return text;
  }
  long CurrentLine() { return xmlGetLineNo(xmlTextReaderCurrentNode(reader_)); }
  static std::string AtLine(long line) { return "at line " + std::to_string(line); }
  static std::string TooManyLevels() {
    return "more than " + std::to_string(kTeiMaxLevels) + " citation levels: ";
  }
  static std::string ValueTooLong(long line) {
    return "a citation value " + AtLine(line) + " is longer than " +
           std::to_string(kTeiMaxLabelBytes) + " bytes";
  }
  std::vector<std::string> DivisionValues() const {
    std::vector<std::string> values;
    for (std::size_t i = 1; i < divisions_.size(); ++i) values.push_back(divisions_[i].n);
    return values;
  }
  std::size_t TextpartDepth() const { return divisions_.empty() ? 0 : divisions_.size() - 1; }
  void Fail(std::string message) {
    if (!failed_) error_ = std::move(message);
    failed_ = true;
  }

  xmlTextReaderPtr reader_;
  std::filesystem::path file_;
  TeiEdition edition_;
  std::string error_;
  bool failed_ = false;

  std::vector<Frame> frames_;
  int left_out_ = 0;  // open left-out elements: nothing inside them counts
  int bodies_ = 0;

  int title_rank_ = -1;
  bool author_seen_ = false;
  // The open refsDecl's names, as listed; the chosen names, top down.
  std::vector<std::string> patterns_;
  bool pattern_unnamed_ = false;
  std::vector<std::string> states_;
  std::vector<std::string> header_levels_;
  bool header_levels_from_patterns_ = false;

  bool edition_seen_ = false;
  bool edition_open_ = false;
  bool translation_seen_ = false;
  std::vector<Division> divisions_;  // the edition's own first, then its open textparts
  int deletions_around_ = 0;

  Sink sink_ = Sink::kNone;
  CollapsedText sink_text_{kTeiMaxLineBytes};
  std::vector<std::string> sink_citation_;
  long sink_line_ = 0;
  bool sink_bracketed_ = false;

  // The first line fixes how many levels cite a line, and names them.
  std::size_t line_levels_ = 0;
  bool first_line_verse_ = false;
  std::vector<std::string> first_line_subtypes_;
};

void EditionBuilder::StartElement() {
  const std::string name = ToString(xmlTextReaderConstLocalName(reader_));
  const std::string space = ToString(xmlTextReaderConstNamespaceUri(reader_));
  Frame frame;
  frame.name = name;
  if (space.empty() || space == kTeiNamespace) {
    const auto known = std::find_if(kTags.begin(), kTags.end(),
                                    [&](const auto& entry) { return entry.first == name; });
    if (known != kTags.end()) frame.tag = known->second;
  }
  if (frames_.empty() && frame.tag != Tag::kTei) {
    Fail(name == "TEI" ? "not TEI: the root element <TEI> is in the namespace " + space
                       : "not TEI: the root element is <" + name + ">, not <TEI>");
    return;
  }
  const Tag parent = frames_.empty() ? Tag::kOther : frames_.back().tag;
  const Tag grandparent = frames_.size() < 2 ? Tag::kOther : frames_[frames_.size() - 2].tag;

  if (left_out_ > 0) {
    // nothing inside a note or a reading counts, not even a line or a division
  } else if (IsLeftOut(frame.tag, parent)) {
    frame.role = Role::kLeftOut;
    ++left_out_;
  } else {
    switch (frame.tag) {
      case Tag::kTitle:
        if (parent == Tag::kTitleStmt && grandparent == Tag::kFileDesc && sink_ == Sink::kNone) {
          const std::string type = Attribute("type");
          frame.title_rank = type == "main" ? 2 : type.empty() ? 1 : 0;
          frame.role = Role::kTitle;
          sink_ = Sink::kTitle;
          sink_text_ = CollapsedText(kTeiMaxLineBytes);
        }
        break;
      case Tag::kAuthor:
        if (parent == Tag::kTitleStmt && grandparent == Tag::kFileDesc && !author_seen_ &&
            sink_ == Sink::kNone) {
          frame.role = Role::kAuthor;
          sink_ = Sink::kAuthor;
          sink_text_ = CollapsedText(kTeiMaxLineBytes);
        }
        break;
      case Tag::kRefsDecl:
        frame.role = Role::kRefsDecl;
        patterns_.clear();
        states_.clear();
        pattern_unnamed_ = false;
        break;
      case Tag::kCRefPattern:
        // More names than levels can be told apart from none that fit.
        if (parent == Tag::kRefsDecl && patterns_.size() <= kTeiMaxLevels) {
          patterns_.push_back(Attribute("n"));
          if (patterns_.back().empty()) pattern_unnamed_ = true;
        }
        break;
      case Tag::kRefState:
        if (parent == Tag::kRefsDecl && states_.size() <= kTeiMaxLevels)
          states_.push_back(Attribute("unit"));
        break;
      case Tag::kBody:
        frame.role = Role::kBody;
        ++bodies_;
        break;
      case Tag::kDiv: {
        const std::string type = Attribute("type");
        if (!edition_open_ && bodies_ > 0 && type == "edition") {
          if (edition_seen_) {
            frame.role = Role::kLeftOut;  // one edition to a file; a second is not read
            ++left_out_;
          } else {
            frame.role = Role::kEdition;
            OpenEdition();
          }
        } else if (!edition_open_ && type == "translation") {
          translation_seen_ = true;
        } else if (edition_open_ && type == "textpart" && sink_ == Sink::kNone) {
          frame.role = Role::kDivision;
          OpenDivision();
        }
        break;
      }
      case Tag::kL:
      case Tag::kP:
      case Tag::kAb:
        if (edition_open_ && sink_ == Sink::kNone) {
          frame.role = frame.tag == Tag::kL ? Role::kVerseLine : Role::kProseBlock;
          OpenLine(frame.tag == Tag::kL ? Sink::kVerse : Sink::kProse);
        }
        break;
      case Tag::kDel:
        if (sink_ == Sink::kVerse || sink_ == Sink::kProse) {
          frame.role = Role::kDeletionInLine;
          sink_text_.OpenMark(kOpenDeletion);
        } else if (edition_open_) {
          frame.role = Role::kDeletionAroundLines;
          ++deletions_around_;
        }
        break;
      default:
        break;
    }
  }
  frames_.push_back(frame);
}

void EditionBuilder::EndElement() {
  if (frames_.empty()) return;
  const Frame frame = frames_.back();
  frames_.pop_back();
  switch (frame.role) {
    case Role::kPlain:
      break;
    case Role::kLeftOut:
      --left_out_;
      break;
    case Role::kBody:
      --bodies_;
      break;
    case Role::kEdition:
      edition_open_ = false;
      divisions_.clear();
      break;
    case Role::kDivision:
      divisions_.pop_back();
      break;
    case Role::kVerseLine:
    case Role::kProseBlock:
      CloseLine();
      break;
    case Role::kTitle: {
      std::string title = sink_text_.Take();
      sink_ = Sink::kNone;
      if (frame.title_rank > title_rank_ && !title.empty()) {
        edition_.title = std::move(title);
        title_rank_ = frame.title_rank;
      }
      break;
    }
    case Role::kAuthor:
      edition_.author = sink_text_.Take();
      sink_ = Sink::kNone;
      author_seen_ = !edition_.author.empty();
      break;
    case Role::kRefsDecl:
      CloseRefsDecl();
      break;
    case Role::kDeletionInLine:
      sink_text_.CloseMark(kCloseDeletion);
      break;
    case Role::kDeletionAroundLines:
      --deletions_around_;
      break;
  }
}

void EditionBuilder::Text(const char* text) {
  if (left_out_ > 0 || sink_ == Sink::kNone || text == nullptr) return;
  if (sink_ != Sink::kProse) return sink_text_.Append(text);
  std::string_view rest = text;
  while (!rest.empty() && !failed_) {
    const std::size_t slice = CharacterStartAtOrBefore(rest, kProseSliceBytes);
    sink_text_.Append(rest.substr(0, slice == 0 ? rest.size() : slice));
    rest.remove_prefix(slice == 0 ? rest.size() : slice);
    CutProse(false);
  }
}

void EditionBuilder::CloseRefsDecl() {
  // The first refsDecl with named patterns wins; refState units serve when there is none.
  if (!patterns_.empty() && !pattern_unnamed_ && !header_levels_from_patterns_) {
    header_levels_.assign(patterns_.rbegin(), patterns_.rend());
    header_levels_from_patterns_ = true;
  } else if (!states_.empty() && header_levels_.empty() &&
             std::none_of(states_.begin(), states_.end(),
                          [](const std::string& unit) { return unit.empty(); })) {
    header_levels_ = states_;
  }
}

void EditionBuilder::OpenEdition() {
  edition_seen_ = true;
  edition_open_ = true;
  divisions_.assign(1, Division{});
  edition_.language = ToString(xmlTextReaderConstXmlLang(reader_));

  std::optional<CtsUrn> urn = ParseCtsUrn(Attribute("n"));
  if (!urn) {
    std::string name = file_.filename().string();
    if (name.ends_with(".xml")) name.resize(name.size() - 4);
    std::string language = edition_.language;
    if (language.empty()) {
      const std::size_t dot = name.rfind('.');
      language = LanguageOfEdition(dot == std::string::npos ? name : name.substr(dot + 1));
    }
    urn = ParseCtsUrn("urn:cts:" + CtsNamespaceOf(language) + ":" + name);
  }
  if (!urn) return Fail("no CTS URN: the edition div's n is not one, nor is the file name");
  edition_.urn = std::move(urn->urn);
  edition_.text_group = std::move(urn->text_group);
  edition_.work = std::move(urn->work);
  edition_.edition = std::move(urn->edition);
  if (edition_.language.empty()) edition_.language = LanguageOfEdition(edition_.edition);
}

void EditionBuilder::OpenDivision() {
  if (TextpartDepth() >= kTeiMaxLevels)
    return Fail(TooManyLevels() + "divisions nest deeper than " + std::to_string(kTeiMaxLevels) +
                " " + AtLine(CurrentLine()));
  Division division;
  division.n = divisions_.back().divisions.Next(Attribute("n"));
  if (division.n.size() > kTeiMaxLabelBytes) return Fail(ValueTooLong(CurrentLine()));
  division.subtype = Attribute("subtype");
  divisions_.push_back(std::move(division));
}

void EditionBuilder::OpenLine(Sink sink) {
  sink_ = sink;
  sink_text_ = CollapsedText(sink == Sink::kVerse ? kTeiMaxLineBytes : kUnboundedText);
  sink_line_ = CurrentLine();
  sink_citation_.clear();
  if (sink == Sink::kVerse) {
    if (TextpartDepth() + 1 > kTeiMaxLevels)
      return Fail(TooManyLevels() + "a line " + AtLine(sink_line_) + " lies in " +
                  std::to_string(TextpartDepth()) + " divisions");
    sink_citation_ = DivisionValues();
    sink_citation_.push_back(divisions_.back().lines.Next(Attribute("n")));
    if (sink_citation_.back().size() > kTeiMaxLabelBytes) return Fail(ValueTooLong(sink_line_));
  }
  sink_bracketed_ = deletions_around_ > 0;
  if (sink_bracketed_) sink_text_.OpenMark(kOpenDeletion);
}

void EditionBuilder::CloseLine() {
  if (sink_bracketed_) sink_text_.CloseMark(kCloseDeletion);
  if (sink_ == Sink::kVerse) {
    AddLine(std::move(sink_citation_), sink_text_.Take(), true);
  } else {
    CutProse(true);
    sink_text_.Take();
  }
  sink_ = Sink::kNone;
}

void EditionBuilder::CutProse(bool complete) {
  const std::string_view text = sink_text_.text();
  std::size_t at = 0;
  while (!failed_ && at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const std::optional<ProseCut> cut = NextProseCut(text.substr(at), complete);
    if (!cut || cut->rest == 0) break;
    const std::size_t depth = TextpartDepth();
    if (depth == 0)
      return Fail("no citation levels: prose " + AtLine(sink_line_) +
                  " lies in no div type=\"textpart\"");
    std::vector<std::string> citation = DivisionValues();
    if (depth < kTeiMaxLevels) citation.push_back(divisions_.back().lines.Next({}));
    AddLine(std::move(citation), std::string(text.substr(at, cut->piece)), false);
    at += cut->rest;
  }
  sink_text_.Consume(std::min(at, text.size()));
}

void EditionBuilder::AddLine(std::vector<std::string> citation, std::string text, bool verse) {
  if (failed_ || text.empty()) return;
  if (edition_.lines.empty()) {
    line_levels_ = citation.size();
    first_line_verse_ = verse;
    for (std::size_t i = 1; i < divisions_.size(); ++i)
      first_line_subtypes_.push_back(divisions_[i].subtype);
  } else if (citation.size() != line_levels_) {
    return Fail("citation levels differ: the line " + AtLine(sink_line_) + " is cited by " +
                std::to_string(citation.size()) + ", the lines before by " +
                std::to_string(line_levels_));
  }
  edition_.lines.push_back(TeiLine{std::move(citation), std::move(text)});
}

bool EditionBuilder::Finish() {
  if (failed_) return false;
  if (!edition_seen_) {
    Fail(translation_seen_ ? "no edition: the body holds a translation, no div type=\"edition\""
                           : "no edition: the body holds no div type=\"edition\"");
    return false;
  }
  if (edition_.lines.empty()) {
    Fail("no text: the edition holds no lines");
    return false;
  }
  const std::size_t divisions = first_line_subtypes_.size();
  const std::size_t named = first_line_verse_ ? divisions + 1 : divisions;
  std::vector<std::string> names;
  if (!header_levels_.empty() && header_levels_.size() == named) {
    names = header_levels_;
  } else {
    for (const std::string& subtype : first_line_subtypes_)
      names.push_back(subtype.empty() ? std::string(kUnnamedLevel) : subtype);
    if (first_line_verse_) names.emplace_back(kLineLevel);
  }
  if (names.size() < line_levels_) names.emplace_back(kLineLevel);
  for (std::string& name : names) name.resize(CharacterStartAtOrBefore(name, kTeiMaxLabelBytes));
  edition_.level_names = std::move(names);
  return true;
}

}  // namespace

bool ReadTeiEdition(const std::filesystem::path& file, TeiEdition& edition, std::string& error) {
  FileInput input;
  config::FileProblem problem;
  input.path = file.string();
  input.fd = config::OpenRegularFile(file, &problem);
  if (input.fd < 0) {
    error = problem.Describe();
    return false;
  }
  static const bool initialised = (xmlInitParser(), true);
  (void)initialised;

  FirstXmlError xml_error;
  xmlTextReaderPtr reader =
      xmlReaderForIO(ReadFileInput, nullptr, &input, file.c_str(), nullptr, kReaderOptions);
  bool read = false;
  if (reader == nullptr) {
    error = "cannot read the file: the XML reader cannot start";
  } else {
    xmlTextReaderSetStructuredErrorHandler(reader, RecordXmlError, &xml_error);
    EditionBuilder builder(reader, file);
    int status = 0;
    while ((status = xmlTextReaderRead(reader)) == 1 && xml_error.message.empty() &&
           builder.TakeNode()) {
    }
    if (input.read_errno != 0) {
      error = "cannot read the file: " + ErrnoText(input.read_errno);
    } else if (input.bytes == 0) {
      error = "the file is empty";
    } else if (xml_error.code == XML_ERR_DOCUMENT_EMPTY) {
      error = "not XML: the file holds no element";  // libxml2 says "Document is empty"
    } else if (xml_error.code == XML_ERR_DOCUMENT_END && !builder.OpenElement().empty()) {
      // libxml2 says "Extra content at the end of the document" of a file cut short
      error = "malformed XML at line " + std::to_string(xml_error.line) +
              ": the file ends inside <" + builder.OpenElement() + ">";
    } else if (!xml_error.message.empty()) {
      error = "malformed XML at line " + std::to_string(xml_error.line) + ": " + xml_error.message;
    } else if (!builder.error().empty()) {
      error = builder.error();
    } else if (status < 0) {
      error = "malformed XML: the XML reader stopped";
    } else if (builder.Finish()) {
      edition = std::move(builder.edition());
      read = true;
    } else {
      error = builder.error();
    }
    xmlFreeTextReader(reader);
  }
  ::close(input.fd);
  return read;
}

}  // namespace kelidon::writer
