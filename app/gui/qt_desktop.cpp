/*
 * Answers the engine's requests to the window system with Qt: message boxes, the hourglass, the
 * main window, a save dialog, the clipboard and the status bar. The engine describes boxes and
 * receives answers as plain numbers, so small helpers translate them to Qt's values and back
 * around a box. Methods that act on the main window first check a guarded pointer and do nothing
 * once it is null. The hourglass flag is shared by the cursor method and the message box.
 */
#include "app/gui/qt_desktop.h"
#include "ui/gui/qt_text.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>

namespace kelidon::app::gui {
namespace {

using ui::gui::FromUtf8;

QMessageBox::StandardButtons ButtonsFor(unsigned type) {
  switch (type & 0xF) {
    case kBoxOkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case kBoxYesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case kBoxYesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case kBoxRetryCancel:
      return QMessageBox::Retry | QMessageBox::Cancel;
    default:
      return QMessageBox::Ok;
  }
}

// The icon sits in bits 4 to 7, apart from the button bits, so one type value carries both
// choices.
QMessageBox::Icon IconFor(unsigned type) {
  switch (type & 0xF0) {
    case kIconError:
      return QMessageBox::Critical;
    case kIconQuestion:
      return QMessageBox::Question;
    case kIconExclamation:
      return QMessageBox::Warning;
    case kIconInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Whatever is not listed counts as OK, including the lone button of a box of unknown type.
int ButtonCode(int qt_button) {
  switch (qt_button) {
    case QMessageBox::Cancel:
      return kButtonCancel;
    case QMessageBox::Retry:
      return kButtonRetry;
    case QMessageBox::Yes:
      return kButtonYes;
    case QMessageBox::No:
      return kButtonNo;
    default:
      return kButtonOk;
  }
}

}  // namespace

int QtDesktop::MessageBox(std::string_view text, std::string_view caption, unsigned type,
                          bool owned) {
  QMessageBox box(IconFor(type), FromUtf8(caption), FromUtf8(text), ButtonsFor(type),
                  owned ? main_window_.data() : nullptr);
  // A box must never wait behind the hourglass.
  const bool was_waiting = waiting_;
  if (was_waiting) SetWaitCursor(false);
  // exec() runs its own event loop until the user answers, so other events are handled while this
  // call waits.
  const int answer = ButtonCode(box.exec());
  if (was_waiting) SetWaitCursor(true);
  return answer;
}

// Qt stacks override cursors, so each one set needs one restore. Ignoring a request for the
// current state keeps at most one entry here: two calls with true are undone by one with false.
void QtDesktop::SetWaitCursor(bool on) {
  if (on == waiting_) return;
  waiting_ = on;
  if (on) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

void QtDesktop::Beep() { QApplication::beep(); }

void QtDesktop::SetMainTitle(std::string_view title) {
  if (main_window_) main_window_->setWindowTitle(FromUtf8(title));
}

void QtDesktop::ShowMainWindow(MainWindowShow mode) {
  if (!main_window_) return;
  switch (mode) {
    case kShowMaximized:
      main_window_->showMaximized();
      break;
    case kShowNormal:
      main_window_->showNormal();
      break;
    case kShowHidden:
      main_window_->hide();
      break;
  }
  // Paints at once instead of at the next turn of the event loop, so the window has its content
  // even if long work follows.
  main_window_->repaint();
}

void QtDesktop::FocusMainWindow() {
  if (!main_window_) return;
  main_window_->activateWindow();
  // The keyboard goes back where it was in the main window: the active text window's view.
  QWidget* active = main_window_->focusWidget();
  if (active && active != main_window_ && active->isVisible()) {
    active->setFocus(Qt::ActiveWindowFocusReason);
  } else {
    main_window_->setFocus();
  }
}

// close() sends a close event, which the window may refuse, so it can still be open afterwards.
void QtDesktop::CloseMainWindow() {
  if (main_window_) main_window_->close();
}

std::string QtDesktop::ChooseSaveFile(bool rich, std::string_view folder) {
  const QString name = rich ? "export.rtf" : "export.txt";
  const QString filter = rich ? "Rich Text (*.rtf)" : "Text (*.txt)";
  QFileDialog dialog(main_window_, "Export", FromUtf8(folder), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets this one: "notes" becomes "notes.rtf" in a rich export.
  dialog.setDefaultSuffix(rich ? "rtf" : "txt");
  dialog.selectFile(name);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

bool QtDesktop::Put(std::string_view rich_text, std::string_view plain_text) {
  auto* data = new QMimeData;
  if (!rich_text.empty()) {
    const QByteArray rtf(rich_text.data(), static_cast<qsizetype>(rich_text.size()));
    data->setData("text/rtf", rtf);
    data->setData("application/rtf", rtf);
  }
  data->setText(FromUtf8(plain_text));
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The data belongs to this method until setMimeData takes it over, so this early return must
  // delete it.
  if (!clipboard) {
    delete data;
    return false;
  }
  clipboard->setMimeData(data);
  return true;
}

// Reads back the temporary message that showMessage sets, not the text of widgets placed in the
// bar.
std::string QtDesktop::StatusText() const {
  if (!main_window_) return {};
  return main_window_->statusBar()->currentMessage().toStdString();
}

void QtDesktop::SetStatusText(std::string_view text) {
  if (!main_window_) return;
  main_window_->statusBar()->showMessage(FromUtf8(text));
  main_window_->statusBar()->repaint();
}

}  // namespace kelidon::app::gui
