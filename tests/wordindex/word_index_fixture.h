#pragma once
// Word index files written by the index writer into a temporary directory that the TLG
// index kind (9) and the Latin kinds (5, 6) look in, and the small Greek index the
// readers' tests share.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "config/user_profile.h"
#include "support/temp_dir.h"
#include "wordindex/word_counts.h"
#include "wordindex/word_index_writer.h"

namespace kelidon::wordindex::testing {

struct IndexDir {
  kelidon::testing::TempDir dir;
  config::UserProfile profile{config::ProfileFiles(dir.path())};
  IndexDir() {
    profile.SetHardDisk(config::Store::kTlgIndex, dir.path().string());
    profile.SetCompactDisk(config::Store::kPhi5, dir.path().string());
  }
  // The five files named with the prefix, in upper case as on the CD ("TLGWLIST.INX").
  void Write(std::string_view prefix, const WordIndexFiles& f) const {
    const std::string p(prefix);
    dir.Write(p + "WLIST.INX", f.word_list);
    dir.Write(p + "WLINX.INX", f.bucket_table);
    dir.Write(p + "WCINX.INX", f.count_index);
    dir.Write(p + "WCNTS.INX", f.counts);
    dir.Write(p + "AWLST.INX", f.author_work_list);
  }
};

inline WordIndexFiles Built(const WordCounts& counts,
                            text::IndexOrder order = text::IndexOrder::kGreek) {
  WordIndexWriter writer(order);
  WordIndexFiles files;
  EXPECT_TRUE(writer.Build(counts, files)) << writer.error();
  return files;
}

// A small Greek index: a few buckets, sigma and final sigma, diacritics.
inline WordCounts GreekForms() {
  WordCounts c;
  c.Add("A)NH/R", 12, 1, 140);
  c.Add("A)NHR", 12, 1, 2);
  c.Add("A)NHR", 59, 30, 480);
  c.Add("AN", 16, 1, 4);
  c.Add("A)=", 12, 2, 1);
  c.Add("BI/OS", 59, 30, 3);
  c.Add("BI/OJ", 59, 30, 1);
  c.Add("GH=", 3, 1, 2);
  c.Add("W)=", 12, 1, 5);
  c.AddForm("QEO/S");  // in no work
  return c;
}

}  // namespace kelidon::wordindex::testing
