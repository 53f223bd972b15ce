#include "betacode/unicode_to_beta.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "betacode/beta_converter.h"
#include "betacode/composition_table.h"
#include "betacode/unicode_form.h"

namespace kelidon::betacode {

namespace {

// The marks a letter can carry in Beta Code, one bit each.
enum Mark : std::uint16_t {
  kDiaeresis = 1u << 0,      // U+0308 "+"
  kSmooth = 1u << 1,         // U+0313 ")"
  kRough = 1u << 2,          // U+0314 "("
  kAcute = 1u << 3,          // U+0301 "/"
  kGrave = 1u << 4,          // U+0300 "\"
  kPerispomeni = 1u << 5,    // U+0342 "=" in Greek
  kCircumflex = 1u << 6,     // U+0302 "=" in Latin
  kIotaSubscript = 1u << 7,  // U+0345 "|"
  kDotBelow = 1u << 8,       // U+0323 "?" in Greek, "%1" in Latin; may repeat
};
// Marks of one kind share one field of the letter: a second one cannot be written.
constexpr std::uint16_t kBreathings = kSmooth | kRough;
constexpr std::uint16_t kAccents = kAcute | kGrave | kPerispomeni | kCircumflex;
constexpr std::uint16_t kMarkField = kDiaeresis | kIotaSubscript;
constexpr std::uint16_t kGreekMarks = kBreathings | kAcute | kGrave | kPerispomeni | kMarkField;
constexpr std::uint16_t kLatinMarks = kDiaeresis | kAcute | kGrave | kCircumflex;

struct MarkCode {
  char32_t code;
  Mark mark;
};
constexpr MarkCode kMarkCodes[] = {
    {0x0308, kDiaeresis},  {0x0313, kSmooth},        {0x0314, kRough},
    {0x0301, kAcute},      {0x0300, kGrave},         {0x0342, kPerispomeni},
    {0x0302, kCircumflex}, {0x0345, kIotaSubscript}, {0x0323, kDotBelow},
};

char32_t MarkCodeOf(std::uint16_t mark) {
  for (const MarkCode& m : kMarkCodes)
    if (m.mark == mark) return m.code;
  return 0;
}

// Beta Code for a character other than a letter, in each alphabet ("" where that alphabet
// has none, so that the text switches to the other one).
struct SymbolCode {
  char32_t code;
  const char* greek;
  const char* latin;
};
constexpr SymbolCode kSymbolCodes[] = {
    {u'\t', "\t", "\t"},
    {u'\n', "\n", "\n"},
    {u'\r', "\r", "\r"},
    {u' ', " ", " "},
    {u'!', "%4", "!"},  // "!" is the full stop in Greek
    {u'%', "%8", "%8"},
    {u'&', "%9", "%9"},
    {u'\'', "%18", "'"},  // "'" is the elision mark U+2019 in Greek
    {u'(', "[1", "("},    // "(" and ")" are breathings in Greek
    {u')', "]1", ")"},
    {u'*', "%2", "%2"},
    {u'+', "%7", "%7"},
    {u',', ",", ","},
    {u'-', "-", "-"},
    {u'.', ".", "."},
    {u'/', "%3", "%3"},
    {u'0', "0", "0"},
    {u'1', "1", "1"},
    {u'2', "2", "2"},
    {u'3', "3", "3"},
    {u'4', "4", "4"},
    {u'5', "5", "5"},
    {u'6', "6", "6"},
    {u'7', "7", "7"},
    {u'8', "8", "8"},
    {u'9', "9", "9"},
    {u':', "%10", ":"},  // ":" is the raised dot in Greek
    {u';', ";", ";"},    // the Greek question mark U+037E is ";" in NFC
    {u'<', "[2", "[2"},
    {u'=', "%6", "%6"},
    {u'>', "]2", "]2"},
    {u'?', "%1", "?"},  // "?" is the dot below in Greek
    {u'[', "[", "["},
    {u']', "]", "]"},
    {u'{', "[3", "[3"},
    {u'|', "%5", "%5"},
    {u'}', "]3", "]3"},
    {u'~', "~", "~"},
    {0x00A6, "%16", "%16"},  // ¦
    {0x00A7, "%14", "%14"},  // §
    {0x00AB, "\"6", "\"6"},  // « before a word
    {0x00B7, ":", ""},       // ano teleia (U+0387 in NFC)
    {0x00BB, "\"6", "\"6"},  // » after one
    {0x03DA, "#2", "#2"},    // Ϛ stigma
    {0x03DE, "#1", "#1"},    // Ϟ koppa
    {0x03E0, "#5", "#5"},    // Ϡ sampi
    {0x2014, "_", "_"},      // —
    {0x2016, "%17", "%17"},  // ‖
    {0x2018, "\"3", "\"3"},  // ‘ before a word
    {0x2019, "'", "\"5"},    // ’
    {0x201A, "\"4", "\"4"},  // ‚
    {0x201C, "\"", "\""},    // “ before a word
    {0x201D, "\"2", "\"2"},  // ”
    {0x201E, "\"1", "\"1"},  // „
    {0x2020, "%", "%"},      // †
    {0x2021, "%13", "%13"},  // ‡
    {0x2022, "%11", "%11"},  // •
    {0x2032, "#", "#"},      // ′ the Greek numeral sign
    {0x2039, "\"7", "\"7"},  // ‹
    {0x301A, "[4", "[4"},    // 〚
    {0x301B, "]4", "]4"},    // 〛
    // Characters with the same Beta Code as one above, which gives that one back (they are
    // reported as replaced; kFirstReplaced is the first of them).
    {0x02BC, "'", "\"5"},  // ʼ apostrophe
    {0x1FBD, "'", "\"5"},  // ᾽ koronis
    {0x02B9, "#", "#"},    // ʹ numeral sign (U+0374 in NFC)
    {0x03DB, "#2", "#2"},  // ϛ
    {0x03DF, "#1", "#1"},  // ϟ
    {0x03E1, "#5", "#5"},  // ϡ
};
static_assert(std::size(kSymbolCodes) < 256, "an entry holds a symbol's index in a byte");
constexpr std::size_t kFirstReplaced = std::size(kSymbolCodes) - 6;
static_assert(kSymbolCodes[kFirstReplaced].code == 0x02BC);
// A dot below on no letter: a code of its own, which BetaConverter puts under the
// character before it.
constexpr SymbolCode kDotBelowCode = {0x0323, "?", "%1"};

// What a code point is to the writer; looked up once per code point.
enum class Kind : std::uint8_t {
  kMissing,      // no Beta Code; ends the letter before it
  kMissingMark,  // a combining mark without Beta Code; the letter before it goes on
  kGreekLetter,
  kLatinLetter,
  kMark,       // `marks` holds its bit
  kSymbol,     // `letter` is its index in kSymbolCodes
  kDecompose,  // a letter with a mark Beta Code lacks: taken as its decomposition
};
// Forms of a Greek letter.
enum Form : std::uint8_t {
  kCapital = 1u << 0,
  kFinalSigma = 1u << 1,   // ς
  kLunateSigma = 1u << 2,  // ϲ, "S3"
};

struct Entry {
  Kind kind = Kind::kMissing;
  std::uint8_t letter = 0;  // Beta Code letter (Greek in upper case), or symbol index
  std::uint8_t form = 0;
  std::uint16_t marks = 0;
};

constexpr std::size_t kMaxParts = 8;  // of a canonical decomposition

bool IsCombiningMark(char32_t code) {
  const auto type = static_cast<UCharCategory>(u_charType(static_cast<UChar32>(code)));
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

// Entries for the code points below the end of the character map, where the converter's
// codes lie; every code point above it is missing.
class EntryTable {
 public:
  static constexpr char32_t kSize = BetaConverter::kCharacterMapSize;

  static const EntryTable& Get() {
    static const EntryTable table;
    return table;
  }
  Entry At(char32_t code) const { return entries_[code]; }

 private:
  EntryTable() {
    // Letters are BetaConverter's own: each table's bare letters, and sigma's forms.
    const CompositionTable& greek = CompositionTable::Greek();
    for (unsigned row = 'A'; row <= 'Z'; ++row) {
      if (row == 'J') continue;  // the Latin J, not a Greek letter
      const auto letter = static_cast<std::uint8_t>(row);
      SetIfFree(greek.Code(row, 0), {Kind::kGreekLetter, letter, kCapital, 0});
      SetIfFree(greek.Code(row + 32, 0), {Kind::kGreekLetter, letter, 0, 0});
    }
    constexpr unsigned kFinalVariant = CompositionTable::Variant(2, 0, 0);
    constexpr unsigned kLunateVariant = CompositionTable::Variant(3, 0, 0);
    SetIfFree(greek.Code('s', kFinalVariant), {Kind::kGreekLetter, 'S', kFinalSigma, 0});
    SetIfFree(greek.Code('s', kLunateVariant), {Kind::kGreekLetter, 'S', kLunateSigma, 0});
    // Ϲ has no code of its own: "*S3" is the capital lunate sigma, which reads as Σ.
    SetIfFree(0x03F9, {Kind::kGreekLetter, 'S', kCapital | kLunateSigma, 0});
    const CompositionTable& latin = CompositionTable::Latin();
    for (unsigned row = 'A'; row <= 'z'; ++row)
      SetIfFree(latin.Code(row, 0), {Kind::kLatinLetter, static_cast<std::uint8_t>(row), 0, 0});
    for (const MarkCode& m : kMarkCodes) SetIfFree(m.code, {Kind::kMark, 0, 0, m.mark});
    for (std::size_t i = 0; i < std::size(kSymbolCodes); ++i)
      SetIfFree(kSymbolCodes[i].code, {Kind::kSymbol, static_cast<std::uint8_t>(i), 0, 0});

    for (char32_t code = 0; code < kSize; ++code)
      if (entries_[code].kind == Kind::kMissing && IsCombiningMark(code))
        entries_[code].kind = Kind::kMissingMark;
    // Every other code point by its canonical decomposition, whose parts have none and were
    // all set above: a letter with its marks, a mark with others, or the one character it
    // stands for (U+1FBE → ι, U+0387 → ·).
    for (char32_t code = 0; code < kSize; ++code) {
      if (entries_[code].kind != Kind::kMissing && entries_[code].kind != Kind::kMissingMark)
        continue;
      char32_t parts[kMaxParts];
      const std::size_t n = UnicodeForm::Decompose(code, parts, kMaxParts);
      if (n == 1) {
        entries_[code] = Part(parts[0]);
      } else if (n > 1) {
        Entry e = Part(parts[0]);
        const bool letter = e.kind == Kind::kGreekLetter || e.kind == Kind::kLatinLetter;
        if (!letter && e.kind != Kind::kMark) continue;
        bool all_marks = true;
        for (std::size_t i = 1; i < n && all_marks; ++i) {
          all_marks = Part(parts[i]).kind == Kind::kMark;
          e.marks |= Part(parts[i]).marks;
        }
        // A letter with a mark Beta Code lacks is written without it (ᾱ as α); a mark
        // made of such a one is missing.
        if (!all_marks && letter) e.kind = Kind::kDecompose;
        if (all_marks || letter) entries_[code] = e;
      }
    }
  }

  // A part of a decomposition, which may lie beyond the table.
  Entry Part(char32_t code) const { return code < kSize ? entries_[code] : Entry{}; }

  void SetIfFree(char32_t code, Entry e) {
    if (code != 0 && entries_[code].kind == Kind::kMissing) entries_[code] = e;
  }

  std::array<Entry, kSize> entries_{};
};

// Code characters that read a number after them ("%18", "[2", "S3"): a digit written after
// one needs the "`" that ends the number first.
bool ReadsNumber(char c, bool greek) {
  switch (c) {
    case '"':
    case '#':
    case '$':
    case '%':
    case '&':
    case '<':
    case '>':
    case '@':
    case '[':
    case ']':
    case '^':
    case '{':
    case '}':
      return true;
    default:
      return greek && (c == 'S' || c == 's');
  }
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr char32_t kReplacement = 0xFFFD;

// One code point of UTF-8 at `s[i]` into `code`; returns its length. A malformed sequence
// gives U+FFFD for its longest valid start (at least one byte), so that each byte is read once.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  std::size_t length;
  unsigned low = 0x80, high = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    code = kReplacement;
    return 1;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned b = i + k < s.size() ? byte(k) : 0;
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) {
      code = kReplacement;
      return k;
    }
    code = (code << 6) | (b & 0x3F);
  }
  return length;
}

// Beta Code written as the text is read: a letter waits for the marks that follow it, and a
// small sigma for the character that decides whether BetaConverter takes it as final.
class BetaWriter {
 public:
  BetaWriter(int alphabet, BetaFromUnicode& out)
      : table_(EntryTable::Get()), out_(out), beta_(out.beta), alphabet_(alphabet) {}

  void Write(std::string_view utf8) {
    beta_.reserve(beta_.size() + utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
      char32_t code;
      i += DecodeUtf8(utf8, i, code);
      Take(code);
    }
    FlushLetter();
    // The text's end is a word's end.
    if (sigma_tail_ != kNoTail) ResolveSigmas(true);
  }

 private:
  static constexpr std::size_t kNoTail = std::string::npos;
  // Small sigmas stand in the text as one of these bytes (never Beta Code, which is ASCII)
  // until BetaConverter's choice of form is known; then each becomes "S", "S1" or "S2".
  static constexpr char kHeldMedialSigma = '\x80';
  static constexpr char kHeldFinalSigma = '\x81';

  void Take(char32_t code) {
    if (code >= EntryTable::kSize) {
      if (!IsCombiningMark(code)) FlushLetter();
      Miss(code);
      return;
    }
    const Entry e = table_.At(code);
    switch (e.kind) {
      case Kind::kGreekLetter:
      case Kind::kLatinLetter:
        StartLetter(e);
        return;
      case Kind::kMark:
        AddMarks(e.marks, code);
        return;
      case Kind::kSymbol:
        FlushLetter();
        PutSymbol(kSymbolCodes[e.letter]);
        if (e.letter >= kFirstReplaced &&
            std::find(out_.replaced.begin(), out_.replaced.end(), code) == out_.replaced.end())
          out_.replaced.push_back(code);
        return;
      case Kind::kDecompose: {
        char32_t parts[kMaxParts];
        const std::size_t n = UnicodeForm::Decompose(code, parts, kMaxParts);
        for (std::size_t i = 0; i < n; ++i) Take(parts[i]);
        return;
      }
      case Kind::kMissingMark:
        Miss(code);
        return;
      case Kind::kMissing:
        FlushLetter();
        Miss(code);
        return;
    }
  }

  void StartLetter(Entry letter) {
    FlushLetter();
    letter_ = letter;
    letter_.marks = 0;
    letter_open_ = true;
    dots_ = 0;
    AddMarks(letter.marks, 0);
  }

  // Marks for the open letter; `code` is the character they came as (0: with the letter).
  void AddMarks(std::uint16_t marks, char32_t code) {
    // A dot below is a code of its own, which BetaConverter puts under what stands
    // before it; every other mark on no letter would wait for the next one.
    if (!letter_open_ && marks != kDotBelow) return Miss(code);
    for (std::uint16_t bit = 1; bit != 0 && bit <= marks;
         bit = static_cast<std::uint16_t>(bit << 1)) {
      if ((marks & bit) == 0) continue;
      if (bit == kDotBelow) {
        if (letter_open_) {
          ++dots_;
        } else {
          PutSymbol(kDotBelowCode);
        }
      } else if (Carries(bit)) {
        letter_.marks |= bit;
      } else {
        Miss(code != 0 && marks == bit ? code : MarkCodeOf(bit));
      }
    }
  }

  // Whether the letter can take the mark besides those it has.
  bool Carries(std::uint16_t mark) const {
    const std::uint16_t kinds[] = {kBreathings, kAccents, kMarkField};
    for (std::uint16_t kind : kinds)
      if ((kind & mark) && (kind & letter_.marks)) return false;
    if (letter_.kind == Kind::kLatinLetter) return (kLatinMarks & mark) != 0;
    if ((kGreekMarks & mark) == 0) return false;
    // A small sigma carries no mark (BetaConverter drops them); a capital's number takes
    // the accent's place.
    if (letter_.letter == 'S') return (letter_.form & kCapital) && (mark & kAccents) == 0;
    // The one mark field is iota subscript under α η ω and diaeresis on ι υ.
    if (mark == kDiaeresis) return !CompositionTable::MarkIsIota(letter_.letter, false);
    return mark != kIotaSubscript || CompositionTable::MarkIsIota(letter_.letter, true);
  }

  void FlushLetter() {
    if (!letter_open_) return;
    letter_open_ = false;
    const std::uint16_t m = letter_.marks;
    const char* accent = (m & kAcute) ? "/" : (m & kGrave) ? "\\" : (m & kAccents) ? "=" : "";
    const char* field = (m & kDiaeresis) ? "+" : (m & kIotaSubscript) ? "|" : "";
    if (letter_.kind == Kind::kLatinLetter) {
      SwitchTo(kLatin);
      Put(static_cast<char>(letter_.letter));
      Put(accent);
      Put(field);
      for (std::size_t i = 0; i < dots_; ++i) Put("%1");
      return;
    }
    SwitchTo(kGreek);
    const char* breathing = (m & kSmooth) ? ")" : (m & kRough) ? "(" : "";
    // "*)/A": a capital's breathing and accent stand between the asterisk and the letter.
    if (letter_.form & kCapital) {
      Put("*");
      Put(breathing);
      Put(accent);
      PutGreekLetter();
    } else {
      PutGreekLetter();
      Put(breathing);
      Put(accent);
    }
    Put(field);
    for (std::size_t i = 0; i < dots_; ++i) Put("?");
  }

  void PutGreekLetter() {
    if (letter_.form & kLunateSigma) return Put("S3");
    if (letter_.letter != 'S' || (letter_.form & kCapital))
      return Put(static_cast<char>(letter_.letter));
    if (sigma_tail_ == kNoTail) sigma_tail_ = beta_.size();
    Put((letter_.form & kFinalSigma) ? kHeldFinalSigma : kHeldMedialSigma);
  }

  void PutSymbol(const SymbolCode& symbol) {
    const char* here = alphabet_ == kGreek ? symbol.greek : symbol.latin;
    if (*here == '\0') {
      SwitchTo(alphabet_ == kGreek ? kLatin : kGreek);
      here = alphabet_ == kGreek ? symbol.greek : symbol.latin;
    }
    Put(here);
  }

  void SwitchTo(int alphabet) {
    if (alphabet_ == alphabet) return;
    alphabet_ = alphabet;
    Put(alphabet == kGreek ? "$" : "&");
  }

  void Put(char c) { Put(std::string_view(&c, 1)); }
  // One code, a letter or a mark: a digit after a number's code is parted from it by "`",
  // and a sigma waiting for its form learns it from the first character that decides it.
  void Put(std::string_view code) {
    if (code.empty()) return;
    if (number_open_ && IsDigit(code.front())) beta_ += '`';
    const bool greek = alphabet_ == kGreek;
    number_open_ = (ReadsNumber(code.front(), greek) || code.front() == kHeldMedialSigma ||
                    code.front() == kHeldFinalSigma) &&
                   std::all_of(code.begin() + 1, code.end(), IsDigit);
    beta_ += code;
    if (sigma_tail_ == kNoTail) return;
    // The sigmas' form is decided by the first byte that decides it in BetaConverter.
    for (const char c : code) {
      const SigmaContext context = SigmaContextOf(c);
      if (context != SigmaContext::kPassedOver)
        return ResolveSigmas(context == SigmaContext::kEndsWord);
    }
  }

  // Writes the waiting sigmas: plain "S" where BetaConverter gives the form by itself,
  // "S1" (medial) or "S2" (final) where it would give the other one.
  void ResolveSigmas(bool word_end) {
    const char wrong = word_end ? kHeldMedialSigma : kHeldFinalSigma;
    const char number = word_end ? '1' : '2';
    const std::size_t end = beta_.size();
    const auto extra = static_cast<std::size_t>(
        std::count(beta_.begin() + static_cast<std::ptrdiff_t>(sigma_tail_), beta_.end(), wrong));
    beta_.resize(end + extra);
    std::size_t to = end + extra;
    for (std::size_t from = end; from-- > sigma_tail_;) {
      const char c = beta_[from];
      if (c == wrong) {
        beta_[--to] = number;
        beta_[--to] = 'S';
      } else {
        beta_[--to] = c == kHeldMedialSigma || c == kHeldFinalSigma ? 'S' : c;
      }
    }
    sigma_tail_ = kNoTail;
  }

  void Miss(char32_t code) {
    std::vector<char32_t>& missing = out_.missing;
    if (missing_seen_.empty()) {
      if (std::find(missing.begin(), missing.end(), code) != missing.end()) return;
      missing.push_back(code);
      // Many different characters: a bit per code point instead of a search.
      if (missing.size() == kMissingSearched) {
        missing_seen_.resize(kMaxCode / 64 + 1);
        for (char32_t c : missing) Seen(c);
      }
      return;
    }
    if (Seen(code)) return;
    missing.push_back(code);
  }
  // Marks the code seen; whether it was before.
  bool Seen(char32_t code) {
    std::uint64_t& word = missing_seen_[code / 64];
    const std::uint64_t bit = std::uint64_t{1} << (code % 64);
    const bool seen = (word & bit) != 0;
    word |= bit;
    return seen;
  }
  static constexpr std::size_t kMissingSearched = 32;
  static constexpr char32_t kMaxCode = 0x10FFFF;

  const EntryTable& table_;
  BetaFromUnicode& out_;
  std::string& beta_;
  int alphabet_;
  Entry letter_;
  bool letter_open_ = false;
  std::size_t dots_ = 0;  // dots below the open letter
  bool number_open_ = false;
  std::size_t sigma_tail_ = kNoTail;  // where the first waiting sigma stands
  std::vector<std::uint64_t> missing_seen_;
};

BetaFromUnicode ToBeta(std::string_view utf8, int alphabet) {
  BetaFromUnicode out;
  BetaWriter(alphabet, out).Write(utf8);
  return out;
}

}  // namespace

BetaFromUnicode GreekToBeta(std::string_view utf8) {
  return ToBeta(utf8, kGreek);
}

BetaFromUnicode LatinToBeta(std::string_view utf8) {
  return ToBeta(utf8, kLatin);
}

}  // namespace kelidon::betacode
