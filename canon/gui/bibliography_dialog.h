#pragma once
// Dialog 298 "TLG Canon, Bibliography Format": the canon entry of an author beside the
// entry of one of its works, read from the canon text DOCCAN1. Both edits stay empty when
// the canon text is missing, and one stays empty for an entry the canon does not have.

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

  QString AuthorEntry() const;
  QString WorkEntry() const;

 private:
  QPlainTextEdit* author_edit_;
  QPlainTextEdit* work_edit_;
};

}  // namespace kelidon::canon::gui
