/*
 * Takes a command's words apart, loads its profile and turns stored bytes into record fields. A
 * command takes its options out of Arguments first and asks for Positionals last, since what is
 * left then counts as text or as an unknown option. Context converts Beta Code and passes the
 * result through AppendField, which makes it fit for a record; its warnings set the flag that
 * damaged() reports. Commands enter a registry as their CommandRegistration objects are built, and
 * Commands() hands out a sorted copy.
 */
#include "cli/cli.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kelidon::cli {

// Takes the first match only: with "--output a --output b" it returns "a" and leaves "--output b",
// which Positionals then refuses as unknown.
std::optional<std::string> Arguments::TakeOption(std::string_view name) {
  for (std::size_t i = 0; i < args_.size(); ++i) {
    const std::string& a = args_[i];
    if (a == name) {
      if (i + 1 >= args_.size()) throw UsageError{std::string(name) + " needs a value"};
      // Copied before the erase, which moves the later words down.
      std::string v = args_[i + 1];
      args_.erase(args_.begin() + static_cast<std::ptrdiff_t>(i),
                  args_.begin() + static_cast<std::ptrdiff_t>(i + 2));
      return v;
    }
    // The '=' right after the name keeps "--outputs=x" from matching "--output"; "--output=" gives
    // an empty value, not a missing one.
    if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
      std::string v = a.substr(name.size() + 1);
      args_.erase(args_.begin() + static_cast<std::ptrdiff_t>(i));
      return v;
    }
  }
  return std::nullopt;
}

bool Arguments::TakeFlag(std::string_view name) {
  const auto it = std::find(args_.begin(), args_.end(), name);
  if (it == args_.end()) return false;
  args_.erase(it);
  return true;
}

// Call it after the last TakeOption and TakeFlag, or a known option is refused here. "--" alone
// and words with one dash, such as "-1", pass as positionals.
std::vector<std::string> Arguments::Positionals() const {
  for (const std::string& a : args_)
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) throw UsageError{"unknown option " + a};
  return args_;
}

// The profile is returned even when Load gives 0; only the configured flag tells the caller so.
std::unique_ptr<config::UserProfile> Context::LoadProfile(bool* configured) const {
  auto profile = std::make_unique<config::UserProfile>(config::ProfileFiles(settings_dir));
  profile->SetUserId(options.user);
  const bool ok = profile->Load() != 0;
  if (configured) *configured = ok;
  // Comes after Load, so that the directory given has the last word over what was loaded.
  if (!options.corpus_dir.empty()) {
    // For this call only: every location names the directory given; nothing is saved.
    using config::Store;
    for (Store s : {Store::kPhi5, Store::kPhi6, Store::kTlgTexts, Store::kTlgIndex,
                    Store::kFounders}) {
      profile->SetHardDisk(s, options.corpus_dir);
      profile->SetCompactDisk(s, options.corpus_dir);
    }
    profile->SetAutoselectionLocation(options.corpus_dir);
  }
  return profile;
}

std::string Context::Text(std::string_view beta, bool greek) {
  std::string text;
  AppendText(text, beta, greek);
  return text;
}

// Works in converter_ and unicode_, which all calls share, so one Context serves one thread at a
// time.
void Context::AppendText(std::string& field, std::string_view beta, bool greek) {
  if (options.raw) return AppendField(field, beta);
  // Set anew for each text, as the call before may have been for the other script.
  converter_.SetStartAlphabet(greek ? betacode::kGreek : betacode::kLatin);
  unicode_.clear();
  converter_.AppendUnicode(beta, unicode_);
  AppendField(field, unicode_);
}

void Context::Warn(std::string_view file, const config::Damage& damage) {
  if (!damage.any()) return;
  err << "kelidon-cli: warning: " << file << ": damaged: " << damage.count
      << " passed over (first: " << Field(damage.first) << ")\n";
  damaged_ = true;
}

void Context::WarnUnread(std::string_view file, std::string_view why) {
  err << "kelidon-cli: warning: " << file << ": " << Field(why) << '\n';
  damaged_ = true;
}

void Context::Warn(std::string_view file, std::string_view what) {
  err << "kelidon-cli: warning: " << file << ": damaged: " << Field(what) << '\n';
  damaged_ = true;
}

namespace {

// The length of the well-formed UTF-8 sequence at `at`, 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The lead byte is read before any length check, so the caller must pass a position inside the
  // text.
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the second byte's range
  // C0 and C1 could only spell ASCII in two bytes; they end in the last branch, with stray
  // continuation bytes and F5 to FF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // A second byte below A0 would spell a character that fits two bytes: E0 9F BF would be
    // U+07FF. F0 is narrowed likewise, and F4 because F4 90 lies past U+10FFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  return length;
}

// Whether eight bytes are all printable ASCII (0x20 to 0x7E): none has bit 7 set, none is
// below 0x20 (taking 0x20 from it sets bit 7) and none is 0x7F (adding 1 sets bit 7). A
// borrow or carry between bytes comes only from a byte that fails already.
bool Printable(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  // For 'A' (0x41) the three terms are 0x41, 0x21 and 0x42, all with bit 7 clear; for 0x1F the
  // second is 0xFF, for 0x7F the third is 0x80.
  return ((w | (w - 0x20 * kOnes) | (w + kOnes)) & (0x80 * kOnes)) == 0;
}

}  // namespace

std::string Field(std::string_view text) {
  std::string out;
  AppendField(out, text);
  return out;
}

void AppendField(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < text.size();) {
    // A run of what stands as it is (printable ASCII, well-formed UTF-8), appended whole.
    // Greek letters are two bytes (the Greek block) or three (Greek Extended, lead E1),
    // taken here; any other sequence is checked in full.
    std::size_t run = i;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const auto continues = [&](std::size_t k) {
      return k < text.size() && (byte(k) & 0xC0) == 0x80;
    };
    while (run < text.size()) {
      const unsigned char c = byte(run);
      if (c < 0x80) {
        if (run + 8 <= text.size() && Printable(text.data() + run)) {
          run += 8;
        } else if (c >= 0x20 && c < 0x7F) {
          ++run;
        } else {
          break;
        }
      } else if (c >= 0xC2 && c <= 0xDF && continues(run + 1)) {
        run += 2;
      } else if (c >= 0xE1 && c <= 0xEC && continues(run + 1) && continues(run + 2)) {
        run += 3;
      } else if (const std::size_t length = Utf8SequenceAt(text, run)) {
        run += length;
      } else {
        break;
      }
    }
    out.append(text, i, run - i);
    if (run == text.size()) break;
    i = run;
    // Steps over one byte only, so that reading resumes right after it: CE followed by 'A' gives
    // \xCE and then A.
    const auto c = static_cast<unsigned char>(text[i++]);
    if (c == '\t' || c == '\n' || c == '\r') {
      out += ' ';
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
}

// From 1 to 999, "007" gives 7, while "0007" and "1000" have too many digits and are refused
// unconverted. Bad text leaves the value at -1, so least must be 0 or more for it to be caught.
std::int64_t WholeNumber(std::string_view text, std::string_view name, std::int64_t least,
                         std::int64_t most) {
  const std::string most_text = std::to_string(most);
  std::int64_t value = -1;
  // No more digits than the largest has, so that the value cannot overflow.
  if (!text.empty() && text.size() <= most_text.size() &&
      text.find_first_not_of("0123456789") == std::string_view::npos)
    value = std::stoll(std::string(text));
  if (value < least || value > most)
    throw UsageError{std::string(name) + " must be a number from " + std::to_string(least) +
                     " to " + most_text + ", not '" + std::string(text) + "'"};
  return value;
}

std::optional<std::int64_t> NumberOption(const std::optional<std::string>& text,
                                         std::string_view name, std::int64_t least,
                                         std::int64_t most) {
  if (!text) return std::nullopt;
  return WholeNumber(*text, name, least, most);
}

namespace {
std::vector<Command>& Registry() {
  // Built at the first call, so a registration made during static initialization finds it ready,
  // whichever file comes first.
  static std::vector<Command> commands;
  return commands;
}
}  // namespace

CommandRegistration::CommandRegistration(Command command) { Registry().push_back(command); }

std::vector<Command> Commands() {
  std::vector<Command> sorted = Registry();
  // The sort is not stable: commands with equal order may come out either way round.
  std::sort(sorted.begin(), sorted.end(),
            [](const Command& a, const Command& b) { return a.order < b.order; });
  return sorted;
}

}  // namespace kelidon::cli
