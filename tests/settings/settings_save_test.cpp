// SettingsSave replaces the file as a whole or not at all.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>

#include "tests/settings/settings_fixture.h"

namespace {

// Names every entry of path except . and .., so tests can see that no temporary file stays next to
// the target. Gives an empty set when the directory cannot be opened.
std::set<std::string> DirectoryNames(const std::string& path) {
  std::set<std::string> names;
  DIR* dir = opendir(path.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  closedir(dir);
  return names;
}

mode_t Permissions(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0);
  // Keeps the permission bits together with the setuid, setgid and sticky bits.
  return info.st_mode & 07777;
}

// An old kalvex.cfg of about 4 KiB, whose save writes more than that.
std::string OldFile() {
  // The header, the key and 200 remark lines make well over the 1000-byte limit used below.
  std::string text = "[Series]\r\nNumber=1\r\n";
  for (int i = 0; i < 200; ++i) text += "; old line " + std::to_string(i) + "\r\n";
  return text;
}

ProcessRun SaveWithFileSizeLimit(const std::string& source, const std::string& target, int limit) {
  ProcessPlan plan;
  plan.program = "/usr/bin/prlimit";
  // prlimit limits file size for the helper process only, so the test process itself can still
  // write freely.
  plan.args = {"--fsize=" + std::to_string(limit), SETTINGS_SAVE_HELPER, source, target};
  return RunProcess(plan);
}

TEST_F(SettingsFileTest, SaveLeavesOnlyTheFileBehind) {
  Load("[Series]\nNumber=1\n");
  SettingsSet("Series", "Number", "2");
  EXPECT_FALSE(Failed(SettingsSave(cfg.c_str())));
  EXPECT_EQ(ReadFileBytes(cfg), "[Series]\r\nNumber=2\r\n");
  // Only the target may remain after the save, with no temporary or backup file beside it.
  EXPECT_EQ(DirectoryNames(dir.path()), std::set<std::string>{"kalvex.cfg"});
}

TEST_F(SettingsFileTest, SaveKeepsTheOldPermissions) {
  Load("[Series]\nNumber=1\n");
  ASSERT_EQ(chmod(cfg.c_str(), 0640), 0);
  EXPECT_FALSE(Failed(SettingsSave(cfg.c_str())));
  EXPECT_EQ(Permissions(cfg), 0640u);
}

TEST_F(SettingsFileTest, NewFileTakesTheUmask) {
  SettingsSet("Series", "Number", "5");
  const mode_t old = umask(027);
  const bool saved = !Failed(SettingsSave(cfg.c_str()));
  // The old mask is restored before any expectation can end the test, so later tests run with
  // their usual umask.
  umask(old);
  EXPECT_TRUE(saved);
  EXPECT_EQ(Permissions(cfg), 0640u);
}

TEST_F(SettingsFileTest, SaveWritesThroughASymbolicLink) {
  Load("[Series]\nNumber=1\n");
  const std::string link = dir.file("link.cfg");
  // The relative link target is resolved in dir, so link.cfg points at kalvex.cfg.
  ASSERT_EQ(symlink("kalvex.cfg", link.c_str()), 0);
  SettingsSet("Series", "Number", "2");
  EXPECT_FALSE(Failed(SettingsSave(link.c_str())));
  struct stat info {};
  ASSERT_EQ(lstat(link.c_str(), &info), 0);
  // The link must still be a link after the save, with the new text in the file it points to.
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(ReadFileBytes(cfg), "[Series]\r\nNumber=2\r\n");
  EXPECT_EQ(DirectoryNames(dir.path()), (std::set<std::string>{"kalvex.cfg", "link.cfg"}));
}

TEST_F(SettingsFileTest, SaveIntoMissingDirectoryFails) {
  SettingsSet("Series", "Number", "5");
  EXPECT_TRUE(Failed(SettingsSave(dir.file("absent/kalvex.cfg").c_str())));
}

TEST_F(SettingsFileTest, SaveOverADirectoryFailsAndCleansUp) {
  SettingsSet("Series", "Number", "5");
  // A directory stands where the file should be. The save must fail with EISDIR, name cfg, and
  // leave nothing else behind.
  ASSERT_EQ(mkdir(cfg.c_str(), 0755), 0);
  const Failure failure = SettingsSave(cfg.c_str());
  EXPECT_EQ(failure.error, EISDIR);
  EXPECT_EQ(failure.name, cfg);
  EXPECT_EQ(DirectoryNames(dir.path()), std::set<std::string>{"kalvex.cfg"});
}

// A folder that takes no new file: the file is written over in place, as an
// editor would, and nothing else appears.
TEST_F(SettingsFileTest, SaveIntoReadOnlyDirectoryWritesTheFileOver) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  Load(OldFile());
  SettingsSet("Series", "Number", "2");
  // Mode 0555 forbids creating entries in dir. It is undone before the expectations, so TempDir
  // can clean up.
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  const bool saved = !Failed(SettingsSave(cfg.c_str()));
  chmod(dir.path().c_str(), 0755);
  EXPECT_TRUE(saved);
  // Only the head is compared, since writing over in place is checked through its first lines.
  EXPECT_EQ(ReadFileBytes(cfg).substr(0, 20), "[Series]\r\nNumber=2\r\n");
  EXPECT_EQ(DirectoryNames(dir.path()), std::set<std::string>{"kalvex.cfg"});
}

// The helper process may write no more than the limit: its write stops part
// way with EFBIG, the save reports failure, and the old file is untouched.
TEST_F(SettingsFileTest, WriteFailingPartWayKeepsTheOldFile) {
  const std::string old = OldFile();
  WriteFileBytes(cfg, old);
  // The save must write more than 1000 bytes, so the limit stops it part way.
  const ProcessRun failed = SaveWithFileSizeLimit(cfg, cfg, 1000);
  EXPECT_EQ(failed.exitStatus, 1) << failed.err;
  EXPECT_EQ(ReadFileBytes(cfg), old);
  EXPECT_EQ(DirectoryNames(dir.path()), std::set<std::string>{"kalvex.cfg"});

  // A limit of 1 MiB is far above the save's size, so this run succeeds.
  const ProcessRun saved = SaveWithFileSizeLimit(cfg, cfg, 1 << 20);
  EXPECT_EQ(saved.exitStatus, 0) << saved.err;
  EXPECT_EQ(ReadFileBytes(cfg).substr(0, 20), "[Series]\r\nNumber=5\r\n");
  EXPECT_EQ(DirectoryNames(dir.path()), std::set<std::string>{"kalvex.cfg"});
}

}  // namespace
