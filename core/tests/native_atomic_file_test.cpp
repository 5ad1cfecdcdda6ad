/*
 * Replaces files on a real disk and checks the content, the permission bits and what else is left
 * in the folder. The fixture gives each test its own folder, and entries() lists it at the end, so
 * a stray temporary file shows up as an extra name. An empty optional from replaceFileAtomically
 * means success; otherwise it holds the system's error text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "atomic_file.h"
#include "files_test_support.h"

namespace tallyhall {
namespace {

namespace fs = std::filesystem;

using testing::fileContent;
using testing::fileMode;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir =
        fs::path(TH_TEST_TMP) /
        ("atomic-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an earlier run left, which entries() would otherwise report.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // Nothing but the named entries is left in the folder: no temporary file survives.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

TEST_F(AtomicFileTest, ReplacesTheFileAndKeepsWhatItWas) {
  // The mask can only be read by setting one, so it is put back at once.
  const mode_t mask = ::umask(022);
  ::umask(mask);

  // A new file gets the usual mode; an existing one keeps its own.
  const fs::path fresh = dir / "fresh.enc";
  ASSERT_EQ(replaceFileAtomically(fresh, "{\"tl_a\":\"1\"}"), std::nullopt);
  EXPECT_EQ(fileContent(fresh), "{\"tl_a\":\"1\"}");
  // With a mask of 022 this is 0644.
  EXPECT_EQ(fileMode(fresh), 0666u & ~static_cast<unsigned>(mask));

  const fs::path shared = dir / "shared.enc";
  std::ofstream(shared) << "old";
  // Mode 0640 differs from the 0644 a new file gets under the common mask 022, so losing the old
  // mode would show.
  fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(replaceFileAtomically(shared, "new"), std::nullopt);
  EXPECT_EQ(fileContent(shared), "new");
  EXPECT_EQ(fileMode(shared), 0640u);

  // A link (the books kept on another disk, say) stays a link to the replaced file.
  const fs::path link = dir / "link.enc";
  // The relative target is resolved from the link's own folder, not the working directory.
  fs::create_symlink("shared.enc", link);
  ASSERT_EQ(replaceFileAtomically(link, "through the link"), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fileContent(shared), "through the link");
  EXPECT_EQ(fileMode(shared), 0640u);

  EXPECT_EQ(entries(), (std::vector<std::string>{"fresh.enc", "link.enc", "shared.enc"}));
}

TEST_F(AtomicFileTest, AFailureLeavesEverythingAsItWas) {
  struct Case {
    fs::path target;
    const char* expected;
  };
  fs::create_directories(dir / "a-folder");
  const Case cases[] = {
      {dir / "a-folder", "Is a directory"},
      {dir / "missing" / "data.enc", "No such file or directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(replaceFileAtomically(c.target, "x"), c.expected) << c.target;
  }
  EXPECT_TRUE(fs::is_directory(dir / "a-folder"));
  // Also shows that the absent parent folder was not created.
  EXPECT_EQ(entries(), std::vector<std::string>{"a-folder"});
}

}  // namespace
}  // namespace tallyhall
