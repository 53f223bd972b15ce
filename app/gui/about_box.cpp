/*
 * Builds two small dialogs from centred labels, and lets the splash box drive the creation of the
 * tool windows. The splash box starts two timers in its constructor, one for the work and one for
 * the minimum display time, and closes when both have finished. Widgets are given a parent, so Qt
 * deletes them with their dialog.
 */
#include "app/gui/about_box.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "app/controller.h"
#include "config/user_profile.h"
#include "ui/gui/qt_text.h"
#include "ui/string_table.h"

namespace kelidon::app::gui {
namespace {

QLabel* Line(std::string_view text, QWidget* parent, const char* name = nullptr) {
  auto* label = new QLabel(ui::gui::FromUtf8(text), parent);
  label->setAlignment(Qt::AlignCenter);
  if (name) label->setObjectName(name);
  return label;
}

QLabel* Icon(QWidget* parent) {
  auto* icon = new QLabel(parent);
  icon->setPixmap(QApplication::windowIcon().pixmap(48));
  icon->setAlignment(Qt::AlignCenter);
  return icon;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle("About KELIDON");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Icon(this));
  layout->addWidget(Line("KELIDON 2002 Release A", this));
  layout->addWidget(Line(ui::LoadString(ui::kIdVersionLine), this, "text262"));
  layout->addWidget(Line(ui::LoadString(ui::kIdBuildLine), this, "text5006"));
  layout->addWidget(Line("Current Working Directory", this));
  layout->addWidget(Line(config::WorkingDirectory(), this, "text177"));
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(ok);
}

SplashBox::SplashBox(Controller& controller, QWidget* parent, int show_ms)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint), controller_(controller) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(36, 24, 36, 24);
  QFont big = font();
  big.setPointSize(big.pointSize() + 6);
  layout->addWidget(Icon(this));
  auto* title = Line("KELIDON 2002", this);
  title->setFont(big);
  layout->addWidget(title);
  layout->addWidget(Line("Release A", this));
  layout->addWidget(Line(ui::LoadString(ui::kIdVersionLine), this, "text262"));
  layout->addWidget(Line(ui::LoadString(ui::kIdBuildLine), this, "text5006"));
  // A zero timer fires only once an event loop runs, so the constructor returns and the box can be
  // shown before the long work starts.
  QTimer::singleShot(0, this, &SplashBox::CreateTools);
  QTimer::singleShot(show_ms, this, [this] {
    time_up_ = true;
    CloseWhenDone();
  });
}

// The work blocks this thread. With the default 3000 ms, tools built in one second leave the box
// up for three; tools that take five keep it up for five, as the late timer fires afterwards.
void SplashBox::CreateTools() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  controller_.HandleMessage(CM_CREATE_TOOLS, 0);
  QApplication::restoreOverrideCursor();
  tools_built_ = true;
  CloseWhenDone();
}

void SplashBox::CloseWhenDone() {
  // Either event can come first, so both call this and the later one closes the box.
  if (tools_built_ && time_up_) accept();
}

}  // namespace kelidon::app::gui
