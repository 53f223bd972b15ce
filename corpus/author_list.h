#pragma once
// A light scan of the author table at the chosen corpus's locations, for lists of authors
// with their numbers ("0012 Homerus") that need no index.

#include <cstdint>
#include <string>
#include <vector>

#include "corpus/located_file.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::corpus {

class AuthorList {
 public:
  explicit AuthorList(config::UserProfile& profile);

  // Looks for the author table of the chosen corpus and recognises the corpus by its tag;
  // the name recognised becomes the profile's last known CD.
  void Refresh();
  bool file_found() const { return file_.found(); }
  const std::string& recognised_corpus() const { return recognised_; }

  struct Item {
    std::string text;     // author number, a blank, the display name
    std::int64_t offset;  // the entry's offset in the file
  };
  // The authors in file order, at most maximum + 1 of them.
  std::vector<Item> FillNumbered(int maximum);

 private:
  config::UserProfile& profile_;
  LocatedFile file_;
  std::string recognised_;
};

}  // namespace kelidon::corpus
