#pragma once
// The font files Kelidon ships (BETACONV.INI and the font description files it lists),
// put into the settings directory where an installation would have left them.

#include <filesystem>
#include <string>

namespace kelidon::betacode {

// Copies every ".ini" file of data_dir that settings_dir lacks, and replaces a copy that
// is an earlier shipped version exactly as it was shipped; files the user changed are
// kept as the user left them. Returns how many were copied, or -1 with a message when
// data_dir cannot be read or a copy failed.
int InstallDefaultFontFiles(const std::filesystem::path& data_dir,
                            const std::filesystem::path& settings_dir, std::string* error);

// Where the font files Kelidon ships are found: $KELIDON_FONT_DIR, else
// <program directory>/../share/kelidon/fonts (an installation), else
// <program directory>/share/kelidon/fonts (the build tree). Empty when none exists.
std::filesystem::path ShippedFontDirectory();

}  // namespace kelidon::betacode
