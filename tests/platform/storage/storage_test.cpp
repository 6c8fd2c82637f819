#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/storage/storage.h"

namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("pomelo-storage-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
  }
  void TearDown() override {
    fs::remove_all(m_dir);
    platform::Storage::ClearDataDirOverride();
  }
  fs::path m_dir;
};

TEST_F(StorageTest, WriteAtomicReplacesTheFileAndLeavesNoTemporary) {
  const fs::path file = m_dir / "nested" / "save";
  ASSERT_TRUE(platform::Storage::WriteAtomic(file, "one"));
  ASSERT_TRUE(platform::Storage::WriteAtomic(file, "two"));
  EXPECT_EQ(platform::Storage::ReadAll(file), "two");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(StorageTest, AFailedWriteKeepsTheOldFile) {
  const fs::path file = m_dir / "save";
  ASSERT_TRUE(platform::Storage::WriteAtomic(file, "old"));
  // A folder where the temporary file would go makes the write fail.
  fs::create_directories(file.string() + ".tmp");
  EXPECT_FALSE(platform::Storage::WriteAtomic(file, "new"));
  EXPECT_EQ(platform::Storage::ReadAll(file), "old");
}

TEST_F(StorageTest, DataDirFollowsOverrideThenEnvironment) {
  ::setenv("POMELO_DATA_DIR", "/tmp/pomelo-env", 1);
  EXPECT_EQ(platform::Storage::DataDir(), fs::path("/tmp/pomelo-env"));
  platform::Storage::SetDataDir(m_dir);
  EXPECT_EQ(platform::Storage::DataDir(), m_dir);
  platform::Storage::ClearDataDirOverride();
  ::unsetenv("POMELO_DATA_DIR");
  ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(platform::Storage::DataDir(), fs::path("/tmp/xdg/pomelo"));
  ::unsetenv("XDG_DATA_HOME");
}
