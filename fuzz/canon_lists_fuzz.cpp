// The canon lists file (LSTSCDCN.DIR): its list groups and the lists of each.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "canon/canon_lists.h"
#include "fuzz/fuzz_support.h"

using namespace kelidon;

// Stores the input as the lists file, loads it through a profile aimed at the scratch directory,
// then asks for the lists of each group the file reports and for those of group numbers -1 and
// group_count().
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const config::UserProfile profile = fuzzing::ScratchProfile();
  fuzzing::WriteFile(canon::kCanonListsName,
                     std::string_view(reinterpret_cast<const char*>(data), size));
  const canon::CanonLists lists(profile);
  (void)lists.condition();
  for (const canon::ListGroup& group : lists.Groups()) (void)lists.Lists(group.group);
  (void)lists.Lists(-1);
  (void)lists.Lists(lists.file().group_count());
  return 0;
}
