#pragma once
// Dialog 295 "Go to Offset": a byte offset into the author's text file.

#include <QDialog>
#include <cstdint>

class QLineEdit;

namespace kelidon::browse::gui {

class GoToOffsetDialog : public QDialog {
  Q_OBJECT
 public:
  explicit GoToOffsetDialog(QWidget* parent = nullptr);

  // Shows the dialog; true with the offset on OK. An edit left blank counts as Cancel.
  static bool Ask(QWidget* parent, std::int64_t* offset);

  // After exec() == Accepted.
  std::int64_t Offset() const { return offset_; }

  void accept() override;

 private:
  QLineEdit* edit_;
  std::int64_t offset_ = 0;
};

}  // namespace kelidon::browse::gui
