#include "betacode/beta_converter.h"

#include <algorithm>
#include <cstdio>

#include "betacode/composition_table.h"
#include "betacode/unicode_form.h"
#include "betacode/utf8.h"
#include "corpus/record_text.h"

namespace kelidon::betacode {

namespace {

constexpr unsigned kMaxNumber = 1000000;  // "^99999999999" must not overflow
constexpr char32_t kLunateSigma = 0x03F2;

// The text up to its first zero byte or byte of 128 or more (where a corpus line ends
// and the next line's ID bytes begin).
std::string_view LineText(std::string_view text) {
  return text.substr(0, corpus::EndOfRecordText(
                            {reinterpret_cast<const unsigned char*>(text.data()), text.size()}, 0));
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsLineSpace(char c) {
  return c == '\n' || c == '\r' || c == '\t';
}

}  // namespace

SigmaContext SigmaContextOf(char c) {
  switch (c) {
    case ' ':
    case ',':
    case '.':
    case ':':
    case ';':
    case '_':
    case '\n':
    case '\r':
    case '\t':
      return SigmaContext::kEndsWord;
    case '!':
    case '\'':
    case '-':
      return SigmaContext::kContinuesWord;
    default:
      return IsLetter(c) && c != 'S' && c != 's' ? SigmaContext::kContinuesWord
                                                 : SigmaContext::kPassedOver;
  }
}

namespace {

// A sigma before this position ends its word (final ς) unless the word goes on.
bool WordEndsAt(std::string_view text, std::size_t pos) {
  for (; pos < text.size(); ++pos) {
    const SigmaContext context = SigmaContextOf(text[pos]);
    if (context != SigmaContext::kPassedOver) return context == SigmaContext::kEndsWord;
  }
  return true;
}

// Whether a quotation mark at this position opens a word.
bool WordFollowsAt(std::string_view text, std::size_t pos) {
  for (;; ++pos) {
    if (pos >= text.size()) return false;
    const char c = text[pos];
    switch (c) {
      case ' ':
      case '-':
        return false;
      case '(':
      case ')':
      case '*':
      case '+':
      case '/':
      case '=':
      case '\\':
        return true;
      default:
        if (IsLineSpace(c)) return false;
        if (IsLetter(c) && c != 'S' && c != 's') return true;
    }
  }
}

// Stage 1 over a sink that takes codes until it is full (Emit returns false).
template <class Sink>
class Parser {
 public:
  Parser(std::string_view text, int alphabet, Sink& sink, UnknownCodes& unknown)
      : text_(LineText(text)), sink_(sink), unknown_(unknown) {
    SetAlphabet(alphabet == kGreek);
  }

  void Run() {
    while (pos_ < text_.size()) {
      // Letters and the diacritics after them are most of a text: they are taken here,
      // every other code by Step.
      const char c = text_[pos_];
      if (IsLetter(c) && c != 'S' && c != 's') {
        if (!Flush(pos_)) return;
        if constexpr (kTraced) letter_begin_ = capital_ != 0 ? capital_begin_ : pos_;
        pending_ = static_cast<unsigned char>(c) + (greek_ && c <= 'Z' ? 32 : 0);
        ++pos_;
        continue;
      }
      switch (c) {
        case '/':
          accent_ = 1;
          break;
        case '\\':
          accent_ = 2;
          break;
        case '=':
          accent_ = 3;
          break;
        case ')':
        case '(':
          if (greek_) {
            breathing_ = c == '(' ? 2 : 1;
          } else if (!Flush(pos_) || !Emit(static_cast<char32_t>(c))) {
            return;
          }
          break;
        default:
          if (!Step()) return;
          continue;
      }
      ++pos_;
    }
    Flush(pos_);
  }

  // Whether the codes need composing: only combining marks (U+0300-U+036F) and the
  // Greek question mark (U+037E, ";" in NFC) can leave them out of NFC, since the
  // tables hold their letters in NFC.
  bool needs_composition() const { return needs_composition_; }

 private:
  // A sink that traces sources learns, before each code, where the Beta Code that
  // writes it begins.
  static constexpr bool kTraced = requires(Sink & s) { s.Source(std::size_t{}); };

  bool Emit(char32_t c) {
    if constexpr (kTraced) sink_.Source(source_);
    return sink_.Emit(c);
  }
  // A code that can leave the line out of NFC: a combining mark or U+037E.
  bool EmitToCompose(char32_t c) {
    needs_composition_ = true;
    return Emit(c);
  }
  // A numbered code the tables have no character for is shown, not lost.
  bool EmitUnknown(char sign, unsigned number) {
    unknown_.Add(sign, number);
    return Emit(kUnknownCodeMark);
  }
  bool EmitBlanks(unsigned n) {
    for (unsigned i = 0; i < n; ++i)
      if (!Emit(U' ')) return false;
    return true;
  }

  // Decimal digits at the current position (0 when none), and a "`" ending them.
  unsigned ReadNumber() {
    unsigned n = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      n = std::min(n * 10 + static_cast<unsigned>(text_[pos_] - '0'), kMaxNumber);
      ++pos_;
    }
    if (pos_ < text_.size() && text_[pos_] == '`') ++pos_;
    return n;
  }

  bool Flush(std::size_t at) {
    if constexpr (kTraced) source_ = at;  // what is emitted next begins here
    if (pending_ == 0) return true;
    if constexpr (kTraced) source_ = letter_begin_;
    // A Latin capital written as one ("*E") is the capital as it stands.
    const unsigned row = pending_ >= 'a' ? pending_ - capital_ : pending_;
    const bool sigma = greek_ && pending_ == 's';
    // A sigma's accent field is its form (S1 medial, S2 final, S3 lunate); without one a
    // small sigma is final at a word end.
    unsigned form = accent_;
    if (sigma && capital_ == 0 && accent_ == 0 && WordEndsAt(text_, at)) form = 2;
    // No breathing or mark sits on a small sigma: "LO/GOS)" is λόγος, not λόγος̓.
    if (sigma && capital_ == 0) breathing_ = mark_ = 0;
    const char32_t code = table_->Code(row, CompositionTable::Variant(form, breathing_, mark_));
    const bool ok = code != 0 ? Emit(code) : EmitLetterWithMarks(row, sigma ? form : 0, sigma);
    pending_ = 0;
    capital_ = accent_ = breathing_ = mark_ = 0;
    iota_mark_ = false;
    if constexpr (kTraced) source_ = at;
    return ok;
  }

  // A letter whose diacritics the table has no character for (every capital with a
  // breathing or an accent, and combinations such as E(= or U+\): the letter and its
  // combining marks in canonical order, which the composition step joins wherever
  // Unicode has the precomposed character (*)=W| → ᾮ) and leaves as they are where it
  // has none (E(= → ἑ͂).
  [[gnu::noinline]] bool EmitLetterWithMarks(unsigned row, unsigned sigma_form, bool sigma) {
    char32_t base = table_->Code(row, CompositionTable::Variant(sigma_form, 0, 0));
    if (base == 0) base = table_->Code(row, 0);
    if (base == 0) return true;
    if (!Emit(base)) return false;
    const bool iota = mark_ != 0 && greek_ && CompositionTable::MarkIsIota(row, iota_mark_);
    char32_t codes[CompositionTable::kMaxLetterCodes];
    const std::size_t n = CompositionTable::LetterWithMarks(
        base, sigma ? 0 : accent_, breathing_, mark_ != 0 && !iota, iota, greek_, codes);
    for (std::size_t i = 1; i < n; ++i)
      if (!EmitToCompose(codes[i])) return false;
    return true;
  }

  // One code other than a letter, an accent or a breathing (which Run takes).
  bool Step() {
    const std::size_t here = pos_;
    const char c = text_[pos_++];
    switch (c) {
      case '\n':
        return Flush(here) && Emit(U'\n');
      case ' ':
        return Flush(here) && Emit(U' ');
      case '!':
        return Flush(here) && Emit(greek_ ? U'.' : U'!');
      case '"': {
        const unsigned n = ReadNumber();
        if (!Flush(here)) return false;
        const bool word = WordFollowsAt(text_, pos_);
        switch (n) {
          case 0:
            return Emit(word ? 0x201C : 0x201D);
          case 1:
          case 8:
            return Emit(0x201E);
          case 2:
            return Emit(0x201D);
          case 3:
            return Emit(word ? 0x2018 : 0x2019);
          case 4:
            return Emit(0x201A);
          case 5:
            return Emit(0x2019);
          case 6:
            return Emit(word ? 0x00AB : 0x00BB);
          case 7:
            return Emit(0x2039);
          default:
            return true;
        }
      }
      case '#': {
        const unsigned n = ReadNumber();
        if (!Flush(here)) return false;
        switch (n) {
          case 0:
            return Emit(0x2032);
          case 1:
          case 3:
            return Emit(0x03DE);
          case 2:
          case 4:
            return Emit(0x03DA);
          case 5:
            return Emit(0x03E0);
          default:
            return EmitUnknown('#', n);
        }
      }
      case '$':
      case '&':
        ReadNumber();
        if (!Flush(here)) return false;
        SetAlphabet(c == '$');
        return true;
      case '%': {
        const unsigned n = ReadNumber();
        if (!Flush(here)) return false;
        static constexpr char32_t kPercent[20] = {
            0x2020, 0,      U'*', U'/',   0,      U'|', U'=',   U'+',   U'%',  U'&',
            U':',   0x2022, 0,    0x2021, 0x00A7, 0,    0x00A6, 0x2016, U'\'', U'-'};
        if (n == 1) return greek_ ? Emit(U'?') : EmitToCompose(0x0323);
        if (n == 4) return Emit(greek_ ? U'!' : U'.');
        if (n < 20 && kPercent[n] != 0) return Emit(kPercent[n]);
        return EmitUnknown('%', n);
      }
      case '\'':
        // Greek writes elision with the right single quotation mark.
        return Flush(here) && Emit(greek_ ? 0x2019 : U'\'');
      case '*':
        if (!Flush(here)) return false;
        capital_ = 32;
        if constexpr (kTraced) capital_begin_ = here;
        return true;
      case '+':
      case '|':
        mark_ = 1;
        iota_mark_ = c == '|';
        return true;
      case ',':
      case '-':
      case '.':
        return Flush(here) && Emit(static_cast<char32_t>(c));
      case ':':
        return Flush(here) && Emit(greek_ ? 0x00B7 : U':');
      case ';':
        return Flush(here) && (greek_ ? EmitToCompose(0x037E) : Emit(U';'));
      case '?':
        return Flush(here) && (greek_ ? EmitToCompose(0x0323) : Emit(U'?'));
      case '<':
      case '>':
        ReadNumber();
        return Flush(here);
      case '`':
        return Flush(here);
      case '@': {
        const unsigned n = ReadNumber();
        return Flush(here) && (n != 0 || EmitBlanks(5));
      }
      case '[':
      case ']': {
        const unsigned n = ReadNumber();
        if (!Flush(here)) return false;
        static constexpr char32_t kOpen[5] = {U'[', U'(', U'<', U'{', 0x301A};
        static constexpr char32_t kClose[5] = {U']', U')', U'>', U'}', 0x301B};
        if (n >= 5) return true;
        return Emit(c == '[' ? kOpen[n] : kClose[n]);
      }
      case '^': {
        const unsigned n = ReadNumber();
        return Flush(here) && EmitBlanks(n / 4);
      }
      case '_':
        return Flush(here) && Emit(0x2014);
      case '{':
      case '}': {
        const unsigned n = ReadNumber();
        if (!Flush(here)) return false;
        // Numbered braces are the edition's markup (a title, a marginal note): nothing to
        // show, and no unknown code either.
        return n == 0 ? Emit(static_cast<char32_t>(c)) : true;
      }
      case 'S':
      case 's':
        if (!Flush(here)) return false;
        if constexpr (kTraced) letter_begin_ = capital_ != 0 ? capital_begin_ : here;
        if (greek_) {
          pending_ = 's';
          accent_ = ReadNumber();  // S1 medial, S2 final, S3 lunate
        } else {
          pending_ = static_cast<unsigned char>(c);
        }
        return true;
      default:
        return Flush(here) && Emit(static_cast<char32_t>(static_cast<unsigned char>(c)));
    }
  }

  void SetAlphabet(bool greek) {
    greek_ = greek;
    table_ = greek ? &CompositionTable::Greek() : &CompositionTable::Latin();
  }

  std::string_view text_;
  bool greek_ = false;
  const CompositionTable* table_ = nullptr;
  Sink& sink_;
  UnknownCodes& unknown_;
  std::size_t pos_ = 0;
  unsigned pending_ = 0;
  unsigned capital_ = 0;
  unsigned accent_ = 0;
  unsigned breathing_ = 0;
  unsigned mark_ = 0;
  bool iota_mark_ = false;  // the mark was written "|"
  bool needs_composition_ = false;
  // Traced conversions: where the next code's Beta Code begins, where the pending
  // letter's begins (its "*" for a capital) and where the last "*" stood.
  std::size_t source_ = 0;
  std::size_t letter_begin_ = 0;
  std::size_t capital_begin_ = 0;
};

// Codes into a bounded buffer, each with the offset of the Beta Code that wrote it.
struct TracedSink {
  char32_t* out;
  std::size_t* sources;
  std::size_t limit;
  std::size_t size = 0;
  std::size_t source = 0;
  void Source(std::size_t s) { source = s; }
  bool Emit(char32_t c) {
    if (size >= limit) return false;
    out[size] = c;
    sources[size++] = source;
    return true;
  }
};

bool IsCombiningMark(char32_t c) {
  return c >= 0x0300 && c <= 0x036F;
}

struct BufferSink {
  char32_t* out;
  std::size_t limit;
  std::size_t size = 0;
  bool Emit(char32_t c) {
    if (size >= limit) return false;
    out[size++] = c;
    return true;
  }
};

// Codes into a vector that grows as needed; `size` of them are used.
struct VectorSink {
  explicit VectorSink(std::vector<char32_t>& v) : out(v), room(v.size()) {}
  std::vector<char32_t>& out;
  std::size_t room;
  std::size_t size = 0;
  bool Emit(char32_t c) {
    if (size == room) Grow();
    out[size++] = c;
    return true;
  }
  [[gnu::noinline]] void Grow() {
    out.resize(room * 2 + 256);
    room = out.size();
  }
};

// Bytes written into a bounded buffer; Put fails without writing when they do not fit.
class ByteWriter {
 public:
  ByteWriter(char* out, std::size_t limit) : out_(out), limit_(limit) {}
  std::size_t size() const { return size_; }
  std::size_t room() const { return limit_ - size_; }
  bool Put(std::string_view bytes) {
    if (bytes.size() > room()) return false;
    std::copy(bytes.begin(), bytes.end(), out_ + size_);
    size_ += bytes.size();
    return true;
  }
  bool Put(char c) { return Put(std::string_view(&c, 1)); }

 private:
  char* out_;
  std::size_t limit_;
  std::size_t size_ = 0;
};

// One character of an RTF body, as text that any RTF reader takes.
std::string_view RtfCharacter(char32_t code, char (&buffer)[16]) {
  switch (code) {
    case U'\\':
      return "\\\\";
    case U'{':
      return "\\{";
    case U'}':
      return "\\}";
    case U'\t':
      return "\\tab ";
    default:
      break;
  }
  if (code >= 0x20 && code < 0x7F) {
    buffer[0] = static_cast<char>(code);
    return std::string_view(buffer, 1);
  }
  // \uN takes a signed 16-bit number (a code with a font lies in the character map, and
  // the mark is U+FFFD); "?" is what readers without Unicode show.
  const int n = static_cast<std::int16_t>(code);
  const int len = std::snprintf(buffer, sizeof buffer, "\\u%d?", n);
  return std::string_view(buffer, static_cast<std::size_t>(len));
}

}  // namespace

BetaConverter::BetaConverter() = default;

void BetaConverter::SetStartAlphabet(int alphabet) {
  if (alphabet == kGreek || alphabet == kLatin) {
    start_alphabet_ = alphabet;
  } else {
    start_alphabet_ = kGreek;
    error_flags_ |= kBadStartAlphabet;
  }
}

void BetaConverter::SetOutputMode(int mode) {
  if (mode >= kDisplayText && mode <= kSingleFont) {
    output_mode_ = mode;
  } else {
    output_mode_ = kDisplayText;
    error_flags_ |= kBadOutputMode;
  }
}

std::size_t BetaConverter::ParseCodes(std::string_view text, char32_t* codes,
                                      std::size_t capacity) {
  if (capacity == 0) return 0;
  const std::size_t limit = std::min(capacity, kCodeCapacity) - 1;
  BufferSink sink{codes, limit};
  Parser<BufferSink> parser(text, start_alphabet_, sink, unknown_codes_);
  parser.Run();
  std::size_t n = sink.size;
  if (parser.needs_composition()) {
    n = UnicodeForm::Compose(codes, sink.size, composed_.data(), limit);
    std::copy(composed_.data(), composed_.data() + n, codes);
  }
  codes[n] = 0;
  return n;
}

std::size_t BetaConverter::Convert(std::string_view text, char* destination, std::size_t capacity,
                                   int output_mode) {
  if (output_mode != kKeepOutputMode) SetOutputMode(output_mode);
  const std::size_t count = ParseCodes(text, codes_.data(), codes_.size());
  return WriteOutput(codes_.data(), count, destination, capacity, output_mode_);
}

unsigned BetaConverter::FamilyGlyph(int font_number, char32_t code) const {
  if (font_number < 1 || font_number > kMaxFonts || code >= kCharacterMapSize ||
      family_glyphs_.empty())
    return 0;
  return family_glyphs_[static_cast<std::size_t>(font_number - 1) * kCharacterMapSize + code];
}

std::uint16_t BetaConverter::OutputEntry(char32_t code, int current_font, int output_mode) const {
  // A character stays in the font of the glyph before it when that font has it, so a
  // mark stays with its letter and punctuation with its script.
  if (const unsigned glyph = FamilyGlyph(current_font, code); glyph != 0)
    return static_cast<std::uint16_t>(current_font * 256 + static_cast<int>(glyph));
  std::uint16_t entry = MapEntry(code);
  // Without a font for the lunate sigma, display text draws it as a "c".
  if (entry == 0 && code == kLunateSigma &&
      (output_mode == kDisplayText || output_mode == kSingleFont))
    entry = MapEntry(U'c');
  return entry;
}

template <class Put>
void BetaConverter::ForEachGlyph(char32_t code, int current_font, int output_mode, Put&& put) {
  if (const std::uint16_t entry = OutputEntry(code, current_font, output_mode); entry != 0) {
    put(code, entry);
    return;
  }
  // A character that no font draws is drawn as its letter and marks.
  char32_t parts[4];
  const std::size_t n = UnicodeForm::Decompose(code, parts, 4);
  if (n == 0) {
    error_flags_ |= kUnmappedCode;
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint16_t entry = OutputEntry(parts[i], current_font, output_mode);
    if (entry == 0) {
      error_flags_ |= kUnmappedCode;
      continue;
    }
    put(parts[i], entry);
    current_font = entry >> 8;
  }
}

std::size_t BetaConverter::WriteOutput(const char32_t* codes, std::size_t count, char* destination,
                                       std::size_t capacity, int output_mode,
                                       std::vector<std::size_t>* code_of_byte) {
  if (capacity == 0) return 0;
  const std::size_t limit = std::min(capacity, kOutputCapacity) - 1;
  if (output_mode >= kRtfDocument && output_mode <= kRtfBodyAndClosing) {
    const std::size_t n = WriteRtf(codes, count, destination, limit, output_mode);
    destination[n] = '\0';
    return n;
  }
  ByteWriter out(destination, limit);
  const int single_font = start_alphabet_ == kGreek ? 2 : 1;
  int current_font = output_mode == kSingleFont ? single_font : 0;
  bool full = false;
  const auto put = [&](char32_t, std::uint16_t entry) {
    if (full) return;
    const int font = entry >> 8;
    const char glyph = static_cast<char>(entry & 0xFF);
    if (output_mode == kSingleFont) {
      full = !out.Put(font == single_font ? glyph : ' ');
    } else if (font != current_font) {
      const char unit[3] = {kFontSwitch, static_cast<char>(font), glyph};
      full = !out.Put(std::string_view(unit, 3));
      if (!full) current_font = font;
    } else {
      full = !out.Put(glyph);
    }
  };
  for (std::size_t i = 0; i < count && !full; ++i) {
    const char32_t code = codes[i];
    if (code == U' ') {
      // A blank is a blank in every font: it never switches.
      full = !out.Put(' ');
    } else if (code == kUnknownCodeMark) {
      full = !out.Put(kMarkGlyph);  // the mark in every font, like a blank
    } else {
      ForEachGlyph(code, current_font, output_mode, put);
    }
    if (code_of_byte) code_of_byte->resize(out.size(), i);
  }
  destination[out.size()] = '\0';
  return out.size();
}

std::size_t BetaConverter::WriteRtf(const char32_t* codes, std::size_t count, char* destination,
                                    std::size_t limit, int output_mode) {
  ByteWriter out(destination, limit);
  const std::size_t body_limit = limit >= kRtfReserve ? limit - kRtfReserve : 0;
  if (output_mode == kRtfDocument || output_mode == kRtfHeaderAndBody)
    out.Put(std::string_view(rtf_header_).substr(0, body_limit));
  int current_font = 0;
  char buffer[16];
  char font_switch[24];
  const auto put = [&](char32_t code, std::uint16_t entry) {
    const int font = entry >> 8;
    if (font != current_font) {
      const int len = std::snprintf(font_switch, sizeof font_switch, "}{\\f%d ", font);
      out.Put(std::string_view(font_switch, static_cast<std::size_t>(len)));
      current_font = font;
    }
    out.Put(RtfCharacter(code, buffer));
  };
  for (std::size_t i = 0; i < count && out.size() < body_limit; ++i) {
    const char32_t code = codes[i];
    if (code == U'\n') {
      out.Put("\n\\par}{");
      current_font = 0;  // the next glyph opens its font again
      continue;
    }
    if (code == U' ') {
      out.Put(' ');
      continue;
    }
    if (code == kUnknownCodeMark) {
      // No font has it, but every RTF reader draws it: in the font in use, or font 1
      // where none is yet (the font table's header is open until a font switch).
      put(code, static_cast<std::uint16_t>((current_font != 0 ? current_font : 1) * 256));
      continue;
    }
    ForEachGlyph(code, current_font, output_mode, put);
  }
  if (output_mode == kRtfDocument || output_mode == kRtfBodyAndClosing) out.Put("}}");
  return out.size();
}

std::string BetaConverter::DisplayTextWithSources(std::string_view text,
                                                  std::vector<std::size_t>* sources) {
  std::array<std::size_t, kCodeCapacity> code_sources{};
  TracedSink sink{codes_.data(), code_sources.data(), kCodeCapacity - 1};
  Parser<TracedSink> parser(text, start_alphabet_, sink, unknown_codes_);
  parser.Run();
  std::size_t n = sink.size;
  if (parser.needs_composition()) {
    // Composed a letter with its marks at a time: each result keeps its letter's source.
    std::size_t m = 0;
    for (std::size_t i = 0; i < n;) {
      std::size_t j = i + 1;
      while (j < n && IsCombiningMark(codes_[j])) ++j;
      const std::size_t k = UnicodeForm::Compose(codes_.data() + i, j - i, composed_.data() + m,
                                                 composed_.size() - m);
      for (std::size_t c = m; c < m + k; ++c) code_sources[c] = code_sources[i];
      m += k;
      i = j;
    }
    std::copy(composed_.data(), composed_.data() + m, codes_.data());
    n = m;
  }
  char buffer[kOutputCapacity];
  std::vector<std::size_t> code_of_byte;
  const std::size_t bytes =
      WriteOutput(codes_.data(), n, buffer, sizeof buffer, kDisplayText, &code_of_byte);
  sources->resize(bytes);
  for (std::size_t b = 0; b < bytes; ++b) (*sources)[b] = code_sources[code_of_byte[b]];
  return std::string(buffer, bytes);
}

std::size_t BetaConverter::ConvertToUnicode(std::string_view text, char* destination,
                                            std::size_t capacity) {
  if (capacity == 0) return 0;
  const std::size_t count = ParseCodes(text, codes_.data(), codes_.size());
  char* out = destination;
  char* const end = destination + (capacity - 1);
  for (std::size_t i = 0; i < count; ++i) {
    const char32_t c = codes_[i];
    if (c < 0x80 && out < end) {
      *out++ = static_cast<char>(c);
      continue;
    }
    if (static_cast<std::size_t>(end - out) < Utf8Length(c)) break;
    out = WriteUtf8(c, out);
  }
  *out = '\0';
  return static_cast<std::size_t>(out - destination);
}

std::string BetaConverter::ConvertToUnicode(std::string_view text) {
  std::string out;
  AppendUnicode(text, out);
  return out;
}

void BetaConverter::AppendUnicode(std::string_view text, std::string& out) {
  VectorSink sink(line_codes_);
  Parser<VectorSink> parser(text, start_alphabet_, sink, unknown_codes_);
  parser.Run();
  const char32_t* codes = line_codes_.data();
  std::size_t n = sink.size;
  if (parser.needs_composition()) {
    if (line_composed_.size() < n) line_composed_.resize(n);
    n = UnicodeForm::Compose(codes, n, line_composed_.data(), n);
    codes = line_composed_.data();
  }
  const std::size_t start = out.size();
  out.resize(start + 4 * n);  // at most four UTF-8 bytes a code
  char* const begin = out.data() + start;
  char* p = begin;
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = codes[i];
    if (c < 0x80)
      *p++ = static_cast<char>(c);
    else
      p = WriteUtf8(c, p);
  }
  out.resize(start + static_cast<std::size_t>(p - begin));
}

std::string BetaConverter::CodesToPlainText(const std::vector<char32_t>& codes) {
  std::vector<char32_t> composed(codes.size());
  composed.resize(
      UnicodeForm::Compose(codes.data(), codes.size(), composed.data(), composed.size()));
  std::string out;
  out.reserve(composed.size() * 2);
  for (char32_t c : composed) AppendUtf8(c, out);
  return out;
}

bool BetaConverter::AddMapEntry(std::uint32_t code, int font_number, unsigned glyph) {
  if (code >= kCharacterMapSize || font_number < 1 || font_number > kMaxFonts || glyph > 0xFF)
    return false;
  if (family_glyphs_.empty()) family_glyphs_.resize(kMaxFonts * kCharacterMapSize);
  std::uint8_t& family_glyph =
      family_glyphs_[static_cast<std::size_t>(font_number - 1) * kCharacterMapSize + code];
  if (family_glyph == 0) family_glyph = static_cast<std::uint8_t>(glyph);
  if (character_map_[code] != 0) return false;
  character_map_[code] = static_cast<std::uint16_t>(font_number * 256 + static_cast<int>(glyph));
  return true;
}

void BetaConverter::SetFamily(int font_number, FontFamily family) {
  if (font_number < 1 || font_number > kMaxFonts) return;
  family.present = true;
  families_[static_cast<std::size_t>(font_number - 1)] = std::move(family);
}

const FontFamily* BetaConverter::Family(int font_number) const {
  if (font_number < 1 || font_number > kMaxFonts) return nullptr;
  const FontFamily& f = families_[static_cast<std::size_t>(font_number - 1)];
  return f.present ? &f : nullptr;
}

int BetaConverter::FontCount() const {
  for (int n = kMaxFonts; n >= 1; --n)
    if (families_[static_cast<std::size_t>(n - 1)].present) return n;
  return 0;
}

char32_t BetaConverter::GlyphCode(int font_number, unsigned char glyph) const {
  if (glyph == ' ') return U' ';
  if (glyph == static_cast<unsigned char>(kMarkGlyph)) return kUnknownCodeMark;
  const FontFamily* f = Family(font_number);
  return f ? f->glyph_codes[glyph] : 0;
}

}  // namespace kelidon::betacode
