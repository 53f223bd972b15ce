/*
 * Settles which user profile the program runs with, and edits profiles later on. Identification
 * tries the user's stored profile first, then the default one under kSystemUser, and only when
 * neither loads does it ask for the CD location and build new defaults. All questions go through
 * ProfileDialogs. One UserProfile object serves every step: SetUserId chooses whose settings the
 * next Load or Save concerns, so the order of these calls matters.
 */
#include "config/identification.h"

#include <array>

namespace kelidon::config {

// Returns code 0 with a loaded profile, or code 1 with a null profile as soon as a dialog is
// cancelled.
IdentificationResult IdentifyUser(const ProfileFiles& files, bool multi_user,
                                  ProfileDialogs& dialogs) {
  constexpr int kCancelled = 1;
  auto profile = std::make_unique<UserProfile>(files);
  std::string user_id(kSystemUser);
  if (multi_user) {
    auto typed = dialogs.AskUserId();
    if (!typed) return {kCancelled, nullptr};
    user_id = *typed;
  }
  profile->SetUserId(user_id);
  if (profile->Load()) return {0, std::move(profile)};

  bool configured = false;
  if (multi_user) {
    // A new user starts from the default profile's values. With a single user the ID was
    // kSystemUser already, so the failed Load above has settled the matter.
    profile->SetUserId(std::string(kSystemUser));
    configured = profile->Load() != 0;
  }
  bool new_installation = false;
  if (!configured) {
    dialogs.ShowMainWindowNormal();
    if (!dialogs.ConfirmUninitialized()) return {kCancelled, nullptr};
    const auto location = dialogs.AskCdLocation();
    if (!location) return {kCancelled, nullptr};
    profile->SetAutoselectionLocation(*location);
    profile->SetNewProfileDefaults();  // saved as the default profile "sys"
    new_installation = true;
  }
  if (multi_user) {
    // Back to the typed ID before the edits, so that the final Save writes the user's profile and
    // not the default.
    profile->SetUserId(user_id);
    if (!new_installation && !dialogs.ConfirmNewUser()) return {kCancelled, nullptr};
  }
  if (!dialogs.EditLocations(*profile)) return {kCancelled, nullptr};
  // Must follow EditLocations, which may change the folder. The parts are joined as they are:
  // "/out/" and ID "abc" give "/out/textout.abc".
  profile->SetOutputFile(profile->OutputFilesPath() + "textout." + profile->UserId());
  if (!dialogs.EditPreferences(*profile, /*show_main_window=*/true)) return {kCancelled, nullptr};
  profile->Save();
  return {0, std::move(profile)};
}

void EditUserLocations(UserProfile& profile, ProfileDialogs& dialogs) {
  if (dialogs.EditLocations(profile)) profile.Save();
}

void EditUserPreferences(UserProfile& profile, bool multi_user, ProfileDialogs& dialogs) {
  // A single user's own profile is also kSystemUser, so there the window does follow the choice.
  const bool editing_default = multi_user && profile.UserId() == kSystemUser;
  if (dialogs.EditPreferences(profile, !editing_default)) profile.Save();
}

namespace {

template <typename Edit>
void EditDefault(UserProfile& profile, bool multi_user, Edit edit) {
  if (!multi_user) return;
  const std::string own_id = profile.UserId();
  profile.SetUserId(std::string(kSystemUser));
  profile.Load();
  if (edit()) profile.Save();
  // Runs after a cancel too, since the object holds the default's values by now.
  profile.SetUserId(own_id);
  profile.Load();
}

}  // namespace

void EditDefaultLocations(UserProfile& profile, bool multi_user, ProfileDialogs& dialogs) {
  EditDefault(profile, multi_user, [&] { return dialogs.EditLocations(profile); });
}

void EditDefaultPreferences(UserProfile& profile, bool multi_user, ProfileDialogs& dialogs) {
  // The default profile's maximize choice is not the running window's.
  EditDefault(profile, multi_user,
              [&] { return dialogs.EditPreferences(profile, /*show_main_window=*/false); });
}

bool IsValidUserId(std::string_view text) { return text.size() == 3; }

std::optional<std::string> CdLocationFromInput(std::string_view text) {
#ifdef _WIN32
  if (text.empty()) return std::nullopt;
  // Setting bit 0x20 lowers an ASCII capital: "D:" gives 'd' and so "d:\".
  const char c = static_cast<char>(text.front() | 0x20);
  if (c < 'a' || c > 'z') return std::nullopt;
  return std::string(1, c) + ":\\";
#else
  // Trims the ends only: " /media/cd rom " keeps its inner space. Input of nothing but blanks
  // counts as empty.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
#endif
}

std::string_view DefaultWordProcessorPath(int word_processor) {
#ifdef _WIN32
  static constexpr std::array<std::string_view, 4> kPaths = {
      "", "C:\\WINWORD\\WINWORD.EXE", "C:\\WPWIN\\WPWIN.EXE", "C:\\AMIPRO\\AMIPRO.EXE"};
#else
  // Here every choice is served by the office suite the system has.
  static constexpr std::array<std::string_view, 4> kPaths = {"", "libreoffice --writer",
                                                             "libreoffice --writer",
                                                             "libreoffice --writer"};
#endif
  if (word_processor < 0 || word_processor >= static_cast<int>(kPaths.size())) return {};
  return kPaths[static_cast<std::size_t>(word_processor)];
}

}  // namespace kelidon::config
