/*
 * Keeps a line edit's Beta Code value in step with the Unicode text it shows. SetBetaText stores
 * the value together with its conversion, and BetaText hands the stored value back while the text
 * still equals that conversion; otherwise it reads the text back through the converted alphabet.
 * SetScript rebuilds that alphabet, and while it is empty, keys and edits pass through
 * unconverted. Letter keys are turned in keyPressEvent before the base class sees them; TypedInto
 * catches Latin letters that arrive by other edits.
 */
#include "betacode/gui/greek_edit.h"

#include <QKeyEvent>

#include "betacode/gui/display_font.h"
#include "betacode/pattern_parts.h"
#include "ui/gui/qt_text.h"

namespace kelidon::betacode::gui {

namespace {

constexpr std::string_view kOrderAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZS";
// Index of the trailing S in kOrderAlphabet, which converts as a word's last letter; the two
// constants must change together.
constexpr qsizetype kFinalSigmaPlace = 26;

using ui::gui::FromUtf8;

// Beta Code for the combining marks of a decomposed Greek letter.
char MarkCode(char32_t mark) {
  switch (mark) {
    case 0x0313:
      return ')';
    case 0x0314:
      return '(';
    case 0x0301:
      return '/';
    case 0x0300:
      return '\\';
    case 0x0342:
      return '=';
    case 0x0345:
      return '|';
    case 0x0308:
      return '+';
    default:
      return 0;
  }
}

// ASCII only, because TypedCharacter subtracts 'A' to get an index into the alphabet.
bool IsAsciiLetter(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
         (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

}  // namespace

// The script starts as raw Beta Code with an empty alphabet, so nothing turns Greek until
// SetScript is called.
GreekEdit::GreekEdit(FontTable* table, QWidget* parent) : QLineEdit(parent), table_(table) {
  // Pasted or dropped Latin letters turn Greek like typed ones.
  connect(this, &QLineEdit::textEdited, this, &GreekEdit::TypedInto);
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    before_change_ = last_text_;
    last_text_ = text;
  });
}

void GreekEdit::UpdateAlphabet() {
  alphabet_.clear();
  if (script_ != Script::kGreek || !table_ || !table_->usable()) return;
  const QString converted = FromUtf8(table_->PlainGreek(kOrderAlphabet));
  // One character a letter, or the places would not line up.
  if (converted.size() == static_cast<qsizetype>(kOrderAlphabet.size())) alphabet_ = converted;
}

void GreekEdit::SetScript(Script script) {
  // Read before script_ changes, since BetaText interprets an edited text by the current script.
  const std::string value = BetaText();
  script_ = script;
  UpdateAlphabet();
  if (table_) {
    // Raw Beta Code is shown in the Latin font, as everything not Greek.
    const int font =
        script == Script::kGreek ? table_->greek_display_font() : table_->latin_display_font();
    if (const FontFamily* family = table_->Family(font))
      SetDisplayFont(DisplayFont(family->font, false));
  }
  SetBetaText(value);
}

void GreekEdit::SetHoldsPattern(bool pattern) {
  const std::string value = BetaText();
  holds_pattern_ = pattern;
  SetBetaText(value);
}

QString GreekEdit::Converted(std::string_view beta) const {
  if (!table_ || script_ == Script::kBetaCode)
    return QString::fromLatin1(beta.data(), static_cast<qsizetype>(beta.size()));
  return FromUtf8(script_ == Script::kGreek ? table_->PlainGreek(beta) : table_->PlainLatin(beta));
}

QString GreekEdit::Shown(std::string_view beta) const {
  if (!holds_pattern_) return Converted(beta);
  QString shown;
  for (const PatternPart& part : SplitPattern(beta))
    shown += part.kind == PatternPart::Kind::kTerm
                 ? Converted(part.text)
                 : QString::fromLatin1(part.text.data(), static_cast<qsizetype>(part.text.size()));
  return shown;
}

void GreekEdit::SetBetaText(std::string_view beta) {
  beta_ = std::string(beta);
  // shown_ is set before setText, whose textChanged handlers may already ask for BetaText.
  shown_ = Shown(beta);
  setText(shown_);
}

std::string GreekEdit::BetaText() const {
  const QString shown = text();
  if (shown == shown_) return beta_;
  if (script_ == Script::kBetaCode) return shown.toLatin1().toStdString();
  if (script_ == Script::kLatin || alphabet_.isEmpty()) return shown.toStdString();
  return BetaOfShown(shown);
}

// Example: ἄ is not in the alphabet, so it is decomposed to α, U+0313, U+0301 and gives A)/. Case
// is lost, as both sides are compared in upper case; ς also upper-cases to Σ and so finds the
// first S, at place 18.
std::string GreekEdit::BetaOfShown(const QString& shown) const {
  std::string beta;
  const QString upper_alphabet = alphabet_.toUpper();
  const auto letter_of = [&](QChar c) -> char {
    const qsizetype place = upper_alphabet.indexOf(c.toUpper());
    return place < 0 ? 0 : kOrderAlphabet[static_cast<std::size_t>(place)];
  };
  for (qsizetype at = 0; at < shown.size(); ++at) {
    const QChar c = shown[at];
    // A sign beyond U+FFFF is two UTF-16 units here, kept together as they stand.
    if (c.isHighSurrogate() && at + 1 < shown.size() && shown[at + 1].isLowSurrogate()) {
      beta += shown.mid(at++, 2).toStdString();
      continue;
    }
    if (const char letter = letter_of(c)) {
      beta += letter;
      continue;
    }
    const QString parts = QString(c).normalized(QString::NormalizationForm_D);
    const char base = parts.size() > 1 ? letter_of(parts[0]) : 0;
    std::string marks;
    for (qsizetype i = 1; base && i < parts.size(); ++i) {
      const char mark = MarkCode(parts[i].unicode());
      // One mark without a code discards the others too, so the character goes out whole as UTF-8
      // instead of losing a mark.
      if (!mark) {
        marks.clear();
        break;
      }
      marks += mark;
    }
    if (base && !marks.empty())
      beta += base + marks;
    else
      beta += QString(c).toStdString();
  }
  return beta;
}

QChar GreekEdit::TypedCharacter(QChar key) const {
  if (alphabet_.isEmpty() || !IsAsciiLetter(key)) return key;
  const bool capital = key.isUpper();
  const char letter = static_cast<char>(key.toUpper().toLatin1());
  // g gives place 6, γ; j gives place 26, ς, and a shifted J its capital Σ.
  const qsizetype place = letter == 'J' ? kFinalSigmaPlace : letter - 'A';
  const QChar greek = alphabet_[place];
  return capital ? greek.toUpper() : greek;
}

void GreekEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  if (alphabet_.isEmpty() || typed.size() != 1 || !IsAsciiLetter(typed[0]) ||
      (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QKeyEvent greek(event->type(), event->key(), event->modifiers(),
                  QString(TypedCharacter(typed[0])), event->isAutoRepeat(),
                  static_cast<quint16>(event->count()));
  QLineEdit::keyPressEvent(&greek);
  // Qt offers an ignored key event to the parent widget, so the copy's outcome must reach the
  // original.
  event->setAccepted(greek.isAccepted());
}

void GreekEdit::TypedInto(const QString& text) {
  // Only the span that changed: Latin letters a conversion put there stay Latin.
  const QString before = last_text_ == text ? before_change_ : last_text_;
  if (alphabet_.isEmpty()) return;
  qsizetype start = 0;
  while (start < text.size() && start < before.size() && text[start] == before[start]) ++start;
  // Trimming the common end stops at start in both texts, so repeated letters are not counted
  // twice: αα to ααα leaves the span 2 to 3.
  qsizetype end = text.size();
  qsizetype old_end = before.size();
  while (end > start && old_end > start && text[end - 1] == before[old_end - 1]) --end, --old_end;
  QString changed = text;
  bool any = false;
  for (qsizetype i = start; i < end; ++i) {
    const QChar greek = TypedCharacter(changed[i]);
    if (greek != changed[i]) {
      changed[i] = greek;
      any = true;
    }
  }
  if (!any) return;
  const int cursor = cursorPosition();
  // setText does not emit textEdited, so this does not recurse. It moves the cursor to the end,
  // and since letters are replaced one for one, the saved position still fits.
  setText(changed);
  setCursorPosition(cursor);
}

}  // namespace kelidon::betacode::gui
