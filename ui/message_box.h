#pragma once
// Message box types and answers, as every window and the engine's services name them:
// a type is a box | an icon; a box returns the button pressed.

namespace kelidon::ui {

enum MessageBoxType : unsigned {
  kBoxOk = 0x0,
  kBoxOkCancel = 0x1,
  kBoxYesNoCancel = 0x3,
  kBoxYesNo = 0x4,
  kBoxRetryCancel = 0x5,
  kIconError = 0x10,
  kIconQuestion = 0x20,
  kIconExclamation = 0x30,
  kIconInformation = 0x40,
};
enum MessageBoxButton : int {
  kButtonOk = 1,
  kButtonCancel = 2,
  kButtonRetry = 4,
  kButtonYes = 6,
  kButtonNo = 7,
};

}  // namespace kelidon::ui
