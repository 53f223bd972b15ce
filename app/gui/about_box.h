#pragma once
// The About box and the splash box: the program's name, version and build lines.

#include <QDialog>

namespace kelidon::app {
class Controller;
}

namespace kelidon::app::gui {

// "About KELIDON", with the working directory the program runs in.
class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(QWidget* parent);
};

// Shown once per run while the controller builds its tool windows: up for three seconds,
// or until the tools are built when that takes longer.
class SplashBox : public QDialog {
  Q_OBJECT
 public:
  SplashBox(Controller& controller, QWidget* parent, int show_ms = 3000);

 private:
  void CreateTools();
  void CloseWhenDone();

  Controller& controller_;
  bool tools_built_ = false;
  bool time_up_ = false;
};

}  // namespace kelidon::app::gui
