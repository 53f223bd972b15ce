#pragma once
// What the window tests share: the one QApplication, and a script that answers modal
// windows as they come up.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace kelidon::testing::gui {

inline QApplication& App() {
  if (auto* existing = qobject_cast<QApplication*>(QApplication::instance())) return *existing;
  static int argc = 1;
  static char name[] = "kelidon_gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Answers the modal windows as they come up: each step names the window's title (empty:
// whatever window comes) and what to do there. The titles seen are logged.
class ModalScript {
 public:
  struct Step {
    QString title;
    std::function<void(QWidget*)> act;
  };
  explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  std::vector<QString> seen;

 private:
  void Poll() {
    if (last_ && !last_->isVisible()) last_ = nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == last_.data() || !modal->isVisible()) return;
    last_ = modal;
    seen.push_back(modal->windowTitle());
    if (std::getenv("KELIDON_TRACE_MODALS"))
      std::fprintf(stderr, "modal: %s\n", qPrintable(modal->windowTitle()));
    if (next_ < steps_.size() &&
        (steps_[next_].title.isEmpty() || steps_[next_].title == modal->windowTitle())) {
      // Acted on outside this poll: an action that opens another modal window must not
      // hold up the polling timer.
      QPointer<QWidget> target = modal;
      auto act = steps_[next_++].act;
      QTimer::singleShot(0, [target, act] {
        if (target) act(target);
      });
    }
  }
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  QPointer<QWidget> last_;  // cleared when it goes: the next dialog may reuse its address
  QTimer timer_;
};

inline void Type(QWidget* dialog, const char* edit, const QString& text) {
  dialog->findChild<QLineEdit*>(edit)->setText(text);
}
inline void Ok(QWidget* dialog) {
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    box->button(QMessageBox::Ok)->click();
    return;
  }
  dialog->findChild<QPushButton*>("button1")->click();
}
inline void Cancel(QWidget* dialog) {
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    box->button(QMessageBox::Cancel)->click();
    return;
  }
  dialog->findChild<QPushButton*>("button2")->click();
}

// Closes any modal window as Escape would.
inline void Dismiss(QWidget* window) {
  if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
}

}  // namespace kelidon::testing::gui
