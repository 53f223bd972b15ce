#pragma once
// Who is using Kelidon: the identification that runs once per start, the first-run path
// that configures a new installation or a new user, and the commands that edit a profile.
// The dialogs are the window layer's; the order of asking and saving is decided here.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/user_profile.h"

namespace kelidon::config {

class ProfileDialogs {
 public:
  virtual ~ProfileDialogs() = default;
  // "Please Enter Your USER ID": the identifier typed (see IsValidUserId), nullopt on Cancel.
  virtual std::optional<std::string> AskUserId() = 0;
  // "Uninitialized System": false on Cancel.
  virtual bool ConfirmUninitialized() = 0;
  // "CD ROM Drive Letter": the autoselection location (see CdLocationFromInput), nullopt on
  // Cancel.
  virtual std::optional<std::string> AskCdLocation() = 0;
  // "New User ID": false on Cancel.
  virtual bool ConfirmNewUser() = 0;
  // "Data Base Text File Locations" on the profile: false on Cancel (nothing changed).
  virtual bool EditLocations(UserProfile& profile) = 0;
  // "User Preferences" on the profile: false on Cancel. With `show_main_window`, OK shows
  // the main window maximized or normally as the profile now says.
  virtual bool EditPreferences(UserProfile& profile, bool show_main_window) = 0;
  virtual void ShowMainWindowNormal() = 0;
};

struct IdentificationResult {
  int result;  // 0 a usable profile is in place, 1 the user cancelled
  std::unique_ptr<UserProfile> profile;  // the user's profile when result is 0
};

// Single-user installations use "sys"; multi-user ones ask for the user's identifier.
// A missing configuration runs the first-run dialogs; their Cancel ends identification
// with 1, after which only a default profile that was completed has been saved.
IdentificationResult IdentifyUser(const ProfileFiles& files, bool multi_user,
                                  ProfileDialogs& dialogs);

// User File Information and User Preferences: the dialog on the profile, saved on OK.
void EditUserLocations(UserProfile& profile, ProfileDialogs& dialogs);
void EditUserPreferences(UserProfile& profile, bool multi_user, ProfileDialogs& dialogs);
// Default File Information and Default Preferences (multi-user only): the dialog on the
// default profile "sys", saved on OK; then the user's own profile is in force again.
void EditDefaultLocations(UserProfile& profile, bool multi_user, ProfileDialogs& dialogs);
void EditDefaultPreferences(UserProfile& profile, bool multi_user, ProfileDialogs& dialogs);

// A user identifier has exactly three characters, any characters.
bool IsValidUserId(std::string_view text);
// The autoselection location a user typed: on Windows a drive letter gives "d:\"; elsewhere
// the folder where the CD is mounted, as typed. nullopt when the text names none.
std::optional<std::string> CdLocationFromInput(std::string_view text);

// The word processor commands offered with each choice of the preferences.
std::string_view DefaultWordProcessorPath(int word_processor);

}  // namespace kelidon::config
