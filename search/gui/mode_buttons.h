#pragma once
// The radio buttons of the search modes, in mode order: Any 0, Prefix 1, Suffix 2,
// Exact Word 3 (the value a search document and the settings keep).

namespace kelidon::search::gui {

struct ModeButton {
  int control;
  const char* label;
};
inline constexpr ModeButton kModeButtons[4] = {
    {234, "Any"}, {229, "Prefix"}, {232, "Suffix"}, {236, "Exact Word"}};

}  // namespace kelidon::search::gui
