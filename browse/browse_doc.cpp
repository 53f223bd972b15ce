/*
 * Turns a text reference into an opened author: the reference's key picks the file, corpus and
 * script, the text after the bracket gives the name, and the work number becomes an index in that
 * author. A position already waiting at the controller overrides parts of the reference. The
 * outcome is deposited as the new pending position, which the new window has to take after
 * OnOpenDocument returned true. Failed opens leave through one helper, so Author() is null
 * whenever false is returned.
 */
#include "browse/browse_doc.h"

#include <new>

#include "browse/browse_host.h"
#include "browse/corpus_prefix.h"
#include "text/cauthor.h"
#include "text/pending_position.h"
#include "text/text_errors.h"
#include "text/text_reference.h"
#include "text/text_services.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace kelidon::browse {
namespace {

constexpr int kPageLines = 32;

}  // namespace

Cbrowse_doc::~Cbrowse_doc() = default;

std::string Cbrowse_doc::NameOfReference(std::string_view name) {
  const std::size_t close = name.find(']');
  if (close == std::string_view::npos) return {};
  std::string_view rest = name.substr(close + 1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  // "[TLG0012-001] Homerus: Ilias" gives "Homerus"; a colon with no blank after it stays in the
  // name.
  if (const std::size_t title = rest.find(": "); title != std::string_view::npos)
    rest = rest.substr(0, title);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  return std::string(rest);
}

bool Cbrowse_doc::OnOpenDocument(std::string_view name) {
  const text::TextReference reference(name);
  file_stem_ = reference.Key();
  author_name_ = NameOfReference(name);
  int work = -1;
  int result = -1;
  std::int64_t position = reference.Position();
  // Drops the half-opened author and the wait cursor before the message box appears.
  const auto fail = [this](int string_id) {
    author_.reset();
    controller_.SetWaitCursor(false);
    controller_.ShowMessage(ui::kIconExclamation, ui::kIdCaption, string_id);
    return false;
  };
  controller_.SetWaitCursor(true);
  try {
    const StemCorpus corpus = CorpusOfStem(file_stem_);
    corpus_kind_ = corpus.kind;
    script_ = corpus.script;
    author_ =
        std::make_shared<text::Cauthor>(author_name_, file_stem_, corpus_kind_, 0, 0, script_,
                                        controller_.text_services(), controller_.profile(), -1, -1);
    if (author_->Error() != 0) return fail(ui::kIdFileNotFound);
    author_->OpenText(kPageLines, true);
    // The window shows what could be read; the status line says what could not.
    if (const std::string note = author_->DamageNote(); !note.empty())
      if (text::TextServices* services = controller_.text_services()) services->SetStatusText(note);
    if (reference.WorkNumber() >= 0) {
      // A number the author lacks leaves no work: the window asks for one.
      const int index = author_->WorkIndexOf(reference.WorkNumber());
      work = index >= 0 && index < author_->WorkCount() ? index : -1;
    }
    if (std::unique_ptr<text::PendingPosition> pending = controller_.TakePendingPosition()) {
      // A negative work or a position of -1 keeps the reference's value; the result index is taken
      // as it is.
      if (pending->work >= 0) work = pending->work;
      result = pending->result;
      if (pending->position != -1) position = pending->position;
      // Needs the work index settled above, so it follows the override.
      if (pending->author) author_->CopyResultsOf(*pending->author, work);
    }
  } catch (const text::MemoryError&) {
    return fail(ui::kIdOutOfMemory);
  } catch (const std::bad_alloc&) {
    return fail(ui::kIdOutOfMemory);
  } catch (const text::FileError&) {
    return fail(ui::kIdFileNotFound);
  }
  auto deposit = std::make_unique<text::PendingPosition>();
  deposit->author = author_;
  deposit->work = work;
  deposit->result = result;
  deposit->position = position;
  controller_.DepositPendingPosition(std::move(deposit));
  controller_.SetWaitCursor(false);
  return true;
}

// Gives up this document's share only; a holder of the deposited position keeps the author alive.
void Cbrowse_doc::DeleteContents() {
  author_.reset();
}

}  // namespace kelidon::browse
