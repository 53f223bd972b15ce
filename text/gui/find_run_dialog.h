#pragma once
// "Searching..." (dialog 162): one find within the current work of an opened text, from
// its start or on from the current hit, stepped one 8192-byte block per turn of the event
// loop so that the program stays live, with the characters to search, the characters
// searched so far and Cancel. A short find is answered without showing the dialog.

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "text/find_run.h"

class QLabel;

namespace kelidon::text::gui {

class FindRunDialog : public QDialog, private FindRunView {
  Q_OBJECT
 public:
  // The status-bar text of the run ("Searching:") goes to `status` when given.
  using StatusSink = std::function<void(std::string_view text)>;

  // Runs the find modally over `parent`: FindRun::kFound (the text's current hit is the
  // hit), kEndOfWork or kCancelled.
  static FindRun::Result Run(Cccattext& text, std::string pattern, bool continuing, int mode,
                             QWidget* parent, StatusSink status = {});

  void reject() override;

 private:
  FindRunDialog(QWidget* parent, StatusSink status);
  void SetLine(int id, const std::string& text) override;
  void SetStatus(const std::string& text) override;
  void Step();

  std::unique_ptr<FindRun> run_;
  StatusSink status_;
  QLabel* length_line_;
  QLabel* searched_line_;
  QTimer steps_;
};

}  // namespace kelidon::text::gui
