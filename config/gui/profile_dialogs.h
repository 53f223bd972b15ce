#pragma once
// The dialogs of user identification and of the profile commands, on Qt Widgets. Each
// dialog's controls carry their numbers as object names ("edit111", "check103"), so that
// tests and accessibility tools find them.

#include <QDialog>
#include <QPointer>

#include "config/identification.h"

class QLineEdit;
class QCheckBox;
class QRadioButton;
class QWidget;

namespace kelidon::config::gui {

// Dialog 113 "Please Enter Your USER ID".
class UserIdDialog : public QDialog {
  Q_OBJECT
 public:
  explicit UserIdDialog(QWidget* parent);
  QString user_id() const;
  void accept() override;

 private:
  QLineEdit* edit_;
};

// Dialog 116: where the CD is mounted (a folder chooser beside the edit).
class CdLocationDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CdLocationDialog(QWidget* parent);
  std::string location() const { return location_; }
  void accept() override;

 private:
  QLineEdit* edit_;
  std::string location_;
};

// Dialog 109 "Data Base Text File Locations".
class LocationsDialog : public QDialog {
  Q_OBJECT
 public:
  LocationsDialog(UserProfile& profile, QWidget* parent);
  void accept() override;

 private:
  UserProfile& profile_;
  QLineEdit* edits_[10];
};

// Dialog 107 "User Preferences".
class PreferencesDialog : public QDialog {
  Q_OBJECT
 public:
  PreferencesDialog(UserProfile& profile, QWidget* parent);
  void accept() override;

 private:
  UserProfile& profile_;
  QCheckBox* maximize_;
  QRadioButton* processors_[4];
  QLineEdit* path_;
};

// The identification dialogs as the engine asks for them.
class QtProfileDialogs : public ProfileDialogs {
 public:
  explicit QtProfileDialogs(QWidget* main_window) : main_window_(main_window) {}
  std::optional<std::string> AskUserId() override;
  bool ConfirmUninitialized() override;
  std::optional<std::string> AskCdLocation() override;
  bool ConfirmNewUser() override;
  bool EditLocations(UserProfile& profile) override;
  bool EditPreferences(UserProfile& profile, bool show_main_window) override;
  void ShowMainWindowNormal() override;

 private:
  QPointer<QWidget> main_window_;
};

}  // namespace kelidon::config::gui
