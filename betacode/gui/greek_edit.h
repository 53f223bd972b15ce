#pragma once
// The Greek-capable edit field: its value is Beta Code, what it shows is the Unicode
// conversion, and in Greek the Latin keys type the Greek letters of the converted
// alphabet.
//
//   alphabet  A B C D E F G H I J K L M N O P Q R S T U V W X Y Z S
//   shown     α β ξ δ ε φ γ η ι j κ λ μ ν ο π θ ρ σ τ υ ϝ ω χ ψ ζ ς   (shipped fonts)
//
// So typing "logos" shows λογοσ, and its Beta Code is "LOGOS". A shifted key types the
// capital. J, which Beta Code leaves without a Greek letter, types the final sigma (the
// alphabet's last entry). Back to Beta Code, each shown character found in the alphabet
// (capital or not) becomes the letter at its place; a letter with diacritics becomes the
// letter and its marks:
//
//   ἄνθρωπος  →  A)/NQRWPOS        ᾴ → A/|     ϊ → I+     other characters as they are
//
// Text set with SetBetaText and not edited since gives back exactly the Beta Code set.
//
// A field that holds a search pattern converts only its terms and shows the operators,
// distances and anchors as typed (SplitPattern): QEA && MHNIN shows "θεα && μηνιν", where
// the whole converted would read "&" as the switch to the Latin font. Typed back, those
// signs are no letters of the alphabet and stay as they are.

#include <QLineEdit>
#include <QString>
#include <string>
#include <string_view>

#include "betacode/font_table.h"

namespace kelidon::betacode::gui {

class GreekEdit : public QLineEdit {
  Q_OBJECT
 public:
  enum class Script {
    kGreek,     // converted from Greek; keys type Greek letters
    kLatin,     // converted from Latin
    kBetaCode,  // raw Beta Code, as typed
  };

  // `table` may be null: the field then shows and keeps Beta Code as it stands.
  explicit GreekEdit(FontTable* table, QWidget* parent = nullptr);

  // Takes the display font of the table for the script (Greek for Greek text, Latin
  // otherwise) when there is one, and shows the value again in the new script.
  void SetScript(Script script);
  Script script() const { return script_; }
  void SetDisplayFont(const QFont& font) { setFont(font); }

  // Whether the value is a search pattern (see above); the value is shown again.
  void SetHoldsPattern(bool pattern);

  void SetBetaText(std::string_view beta);
  std::string BetaText() const;

  // What typing `key` puts in the field: in Greek a letter key gives its Greek letter.
  QChar TypedCharacter(QChar key) const;
  // The converted alphabet (27 characters), empty when conversion is unavailable.
  const QString& alphabet() const { return alphabet_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString Shown(std::string_view beta) const;
  QString Converted(std::string_view beta) const;
  std::string BetaOfShown(const QString& shown) const;
  void TypedInto(const QString& text);
  void UpdateAlphabet();

  FontTable* table_;
  Script script_ = Script::kBetaCode;
  bool holds_pattern_ = false;
  QString alphabet_;
  std::string beta_;  // the value set, while the text shown is still `shown_`
  QString shown_;
  QString last_text_;      // the text shown, and the one before its last change: what
  QString before_change_;  // an edit changed, whichever signal of the edit comes first
};

}  // namespace kelidon::betacode::gui
