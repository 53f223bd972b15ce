#pragma once
// What the font windows' tests share: the one QApplication and a small set of fonts.

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QWidget>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace kelidon::betacode::gui {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "kelidon_gui_tests";
  static char* argv[] = {name, nullptr};
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A paint device that keeps each piece of text a painter draws: where its baseline
// begins, what it says and in which font.
class RecordingEngine : public QPaintEngine {
 public:
  struct Item {
    QPointF origin;
    QString text;
    QFont font;
  };
  RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPath(const QPainterPath&) override {}  // frames and fills: not text
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    items.push_back({p, item.text(), item.font()});
  }
  Type type() const override { return QPaintEngine::User; }
  std::vector<Item> items;
};

class RecordingDevice : public QPaintDevice {
 public:
  explicit RecordingDevice(int dpi = 96) : dpi_(dpi) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  std::vector<RecordingEngine::Item>& items() { return engine_.items; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return 2000;
      case PdmHeight:
        return 200;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return dpi_;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default:
        return 1;
    }
  }

 private:
  int dpi_;
  mutable RecordingEngine engine_;
};

// A left click at a point of a widget, as the window system delivers it.
inline void ClickAt(QWidget* widget, QPoint at) {
  const QPointF local(at);
  const QPointF global(widget->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

inline void Click(QAbstractButton* button) {
  ClickAt(button, button->rect().center());
}

// Key presses for each character, as a keyboard types them (capitals with Shift).
inline void TypeKeys(QWidget* widget, const QString& keys) {
  for (const QChar c : keys) {
    const Qt::KeyboardModifiers shift = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
    QKeyEvent press(QEvent::KeyPress, key, shift, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, shift, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

// A font description file: 16-pixel face, its description and "Char Map" lines.
inline std::string FontFile(std::string_view face, std::string_view description,
                            std::string_view char_map) {
  return "[Font Characteristics]\nHeight=-16\nWeight=400\nCharSet=0\nPitchAndFamily=18\n"
         "FaceName=" +
         std::string(face) + "\nPointSize=120\nDescription=" + std::string(description) +
         "\n[Char Map]\n" + std::string(char_map);
}

// Font 1 lat.ini (DejaVu Serif): Latin letters at their own bytes, comma and blank;
// font 2 grk.ini (GFS Didot): α β γ at ';' '<' '='.
inline void WriteLatinAndGreekFonts(const testing::TempDir& dir) {
  dir.Write("BETACONV.INI", "[Font Files]\n1=lat.ini,Latin\n2=grk.ini,Greek\n");
  std::string latin = "32=20\n44=2C\n";
  for (int c = 'A'; c <= 'z'; ++c)
    if (std::isalpha(c))
      latin += std::to_string(c) + "=" + QString::number(c, 16).toStdString() + "\n";
  dir.Write("lat.ini", FontFile("DejaVu Serif", "Latin", latin));
  dir.Write("grk.ini", FontFile("GFS Didot", "Greek", "59=3B1\n60=3B2\n61=3B3\n"));
}

}  // namespace kelidon::betacode::gui
