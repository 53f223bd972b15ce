#pragma once
// Text crosses from the engine (UTF-8 in std::string) into Qt's widgets here.

#include <QString>

#include <string_view>

namespace kelidon::ui::gui {

inline QString FromUtf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace kelidon::ui::gui
