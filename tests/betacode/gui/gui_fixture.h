#pragma once
// What the font windows' tests share: the one QApplication and a small set of fonts.

#include <QApplication>
#include <cctype>
#include <string>
#include <string_view>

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
