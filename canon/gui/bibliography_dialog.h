#pragma once
// Dialog 298 "TLG Canon, Bibliography Format": the canon entry of an author beside the
// entry of one of its works, read from the canon text DOCCAN1. Both edits stay empty when
// the canon text is missing, and one stays empty for an entry the canon does not have; an
// empty edit says why in grey, in its place.

#include <QDialog>

class QPlainTextEdit;

namespace kelidon::config {
class UserProfile;
}
namespace kelidon::text {
class TextServices;
}

namespace kelidon::canon::gui {

class BibliographyDialog : public QDialog {
  Q_OBJECT
 public:
  // `owner` supplies the display converters (null: the entries stay Beta Code, as they do
  // when the settings ask for raw display).
  BibliographyDialog(const config::UserProfile* settings, text::TextServices* owner,
                     int author_number, int work_number, QWidget* parent = nullptr);

  // What an empty edit says.
  static constexpr const char* kNoAuthorEntry = "The TLG canon holds no entry for this author.";
  static constexpr const char* kNoWorkEntry = "The TLG canon holds no entry for this work.";
  static constexpr const char* kNoCanonText =
      "The TLG canon (DOCCAN1) could not be found with the TLG texts.";
  // Followed by the reader's words, which name the file: "DOCCAN1.IDT: ...".
  static constexpr const char* kCanonUnreadable = "The TLG canon could not be read: ";

  QString AuthorEntry() const;
  QString WorkEntry() const;

 private:
  QPlainTextEdit* author_edit_;
  QPlainTextEdit* work_edit_;
};

}  // namespace kelidon::canon::gui
