/*
 * Drives a FindRun from a zero-interval timer inside a modal dialog. Run opens the find first and
 * enters the dialog's event loop only when that gives no answer; a timeout then takes one step,
 * and the first final result stops the timer and closes the dialog. The answer comes from the
 * FindRun, not from the dialog's exit code.
 */
#include "text/gui/find_run_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/gui/qt_text.h"

namespace kelidon::text::gui {

FindRunDialog::FindRunDialog(QWidget* parent, StatusSink status)
    : QDialog(parent), status_(std::move(status)) {
  setObjectName("findRunDialog");
  setWindowTitle("Searching...");
  setModal(true);
  length_line_ = new QLabel(this);
  length_line_->setObjectName("line225");
  searched_line_ = new QLabel(this);
  searched_line_->setObjectName("line227");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("button2");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(length_line_);
  layout->addWidget(searched_line_);
  layout->addLayout(buttons);
  setMinimumWidth(300);
  connect(cancel, &QPushButton::clicked, this, &FindRunDialog::reject);
  // One step per turn of the event loop.
  steps_.setInterval(0);
  connect(&steps_, &QTimer::timeout, this, &FindRunDialog::Step);
}

FindRun::Result FindRunDialog::Run(Cccattext& text, std::string pattern, bool continuing, int mode,
                                   QWidget* parent, StatusSink status) {
  FindRunDialog dialog(parent, std::move(status));
  // The FindRunView base is private, so the conversion has to be made here, inside the class;
  // make_unique could not make it.
  FindRunView& view = dialog;
  dialog.run_ = std::make_unique<FindRun>(text, std::move(pattern), continuing, mode, view);
  if (const FindRun::Result at_once = dialog.run_->Open(); at_once != FindRun::kStepping)
    return at_once;
  dialog.steps_.start();
  dialog.exec();
  dialog.steps_.stop();
  // A run still stepping means the dialog closed without an answer, which counts as cancelled.
  return dialog.run_->Current() == FindRun::kStepping ? FindRun::kCancelled
                                                      : dialog.run_->Current();
}

void FindRunDialog::Step() {
  if (run_->Step() == FindRun::kStepping) return;
  steps_.stop();
  done(run_->Current());
}

void FindRunDialog::reject() {
  steps_.stop();
  // Escape arrives here as well as the button. A run that has already finished keeps its result.
  if (run_ && run_->Current() == FindRun::kStepping) run_->Cancel();
  QDialog::reject();
}

void FindRunDialog::SetLine(int id, const std::string& text) {
  (id == FindRunView::kLengthLine ? length_line_ : searched_line_)
      ->setText(ui::gui::FromUtf8(text));
}

void FindRunDialog::SetStatus(const std::string& text) {
  if (status_) status_(text);
}

}  // namespace kelidon::text::gui
