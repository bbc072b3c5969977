// Accepting the settings dialog when kalvex.cfg cannot be written: the old
// file stays as it was, no temporary file is left, and the screen says so.
// Where a replacing rename would do harm, the file is written over instead.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/kit/screen_kit.h"
#include "tests/hardening/full_storage.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

const char* const AcceptAndLook = "F7\ntype 7\nF10\nsnap SNAP\nF10\n";

std::string Script(const std::string& snapshot) {
  std::string script = AcceptAndLook;
  script.replace(script.find("SNAP"), 4, snapshot);
  return script;
}

// The names in a folder, hidden ones included: a temporary file left shows.
std::set<std::string> FileNames(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

void ExpectNotSavedOnScreen(const std::string& snapshot, bool notSaved = true) {
  Framebuffer screen{};
  ASSERT_TRUE(ReadPbmSnapshot(snapshot, screen));
  EXPECT_EQ(AreaShowsText(screen, 50, 170, FontMedium, "settings not saved"), notSaved);
}

TEST(SettingsSaveFault, FullFileSystemKeepsTheOldFile) {
  WorkdirRun work;
  const std::string mountPoint = work.dir.file("full");
  SmallTmpfs storage(mountPoint);
  if (!storage.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  const std::string cfg = ReadFileBytes(work.dir.file("kalvex.cfg"));
  WriteFileBytes(mountPoint + "/kalvex.cfg", cfg);
  storage.fill();
  const std::set<std::string> before = FileNames(mountPoint);

  ProcessPlan plan;
  plan.program = KALVEX_PROGRAM;
  plan.workDir = mountPoint;
  plan.input = Script(work.dir.file("shot.pbm"));  // outside the full file system
  plan.env = {"CGAGRAPH=headless", "PAL_COM1=sim:20"};
  ProcessRun r = RunProcess(plan);

  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(mountPoint + "/kalvex.cfg"), cfg);
  EXPECT_EQ(FileNames(mountPoint), before);
  ExpectNotSavedOnScreen(work.dir.file("shot.pbm"));
}

TEST(SettingsSaveFault, FileSizeLimitKeepsTheOldFile) {
  WorkdirRun work;
  // A settings file larger than the limit, a snapshot (16,000 bytes and a
  // header) smaller: only the save runs into the limit.
  std::string cfg = ReadFileBytes(work.dir.file("kalvex.cfg"));
  for (int i = 0; i < 2000; ++i) cfg += "; a note of the user\r\n";
  WriteFileBytes(work.dir.file("kalvex.cfg"), cfg);
  ASSERT_GT(cfg.size(), 20000u);
  std::set<std::string> expectedNames = FileNames(work.dir.path());
  expectedNames.insert("shot.pbm");

  ProcessPlan plan;
  plan.program = KALVEX_PROGRAM;
  plan.workDir = work.dir.path();
  plan.input = Script("shot.pbm");
  plan.env = {"CGAGRAPH=headless", "PAL_COM1=sim:20"};
  plan.fileSizeLimit = 17000;
  ProcessRun r = RunProcess(plan);

  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(work.dir.file("kalvex.cfg")), cfg);
  EXPECT_EQ(FileNames(work.dir.path()), expectedNames);
  ExpectNotSavedOnScreen(work.dir.file("shot.pbm"));
}

}  // namespace

// The save as an editor makes it, through kalvex's dialog on the real file
// system: what is refused, what is followed, what is written over in place.
namespace {

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

enum class SaveSetup {
  ReadOnlyFile,              // mode 0444
  ReadOnlyFileOfNobody,      // mode 0444, nobody saving
  LinkToFileOfAnotherUser,   // a symbolic link to nobody's 0640 file, root saving
  HardLinked,                // a second name for the file
  HardLinkedOnFullStorage,   // ... and no room for the longer text
  HardLinkedUnderSizeLimit,  // ... and a file size limit at its old size
  ImmutableFolder,           // a folder that takes no new file (chattr +i)
  FolderOfRootFileOfNobody,  // nobody's writable file in root's folder, nobody saving
  BindMounted,               // a file mounted on kalvex.cfg, as a container's volume
  ReadErrorWhileLoading,     // the load fails part-way (a preload makes read() fail)
};

struct SaveCase {
  const char* label;
  SaveSetup setup;
  bool saved;
};

bool IsRoot() { return geteuid() == 0; }

class SettingsSaveAsAnEditor : public ::testing::TestWithParam<SaveCase> {
 protected:
  WorkdirRun work;
  std::string folder;    // where kalvex runs
  std::string cfg;       // kalvex.cfg as kalvex names it
  std::string file;      // the file it stands for
  std::string other;     // a second hard link, or ""
  std::string shotPath;  // the snapshot, where the saving user may write it
  std::unique_ptr<SmallTmpfs> storage;
  bool asNobody = false;
  bool bindMounted = false;
  std::vector<std::string> env;  // added to the run's
  bool immutable = false;
  long fileSizeLimit = -1;
  std::string oldBytes;
  struct stat before {};

  ~SettingsSaveAsAnEditor() override {
    if (immutable) Chattr("-i", folder);
  }

  // True where a mount namespace of its own can be had (root, no seccomp).
  static bool Unshare() {
    ProcessPlan plan;
    plan.program = "/usr/bin/unshare";
    plan.args = {"-m", "true"};
    return RunProcess(plan).exitStatus == 0;
  }

  static bool Chattr(const char* change, const std::string& path) {
    ProcessPlan plan;
    plan.program = "/usr/bin/chattr";
    plan.args = {change, path};
    return RunProcess(plan).exitStatus == 0;
  }

  // A settings file of exactly `size` bytes: the working folder's own one
  // with remarks after it.
  std::string SettingsOfSize(std::size_t size) const {
    std::string text = ReadFileBytes(work.dir.file("kalvex.cfg"));
    while (text.size() + 22 <= size) text += "; a note of the user\r\n";
    text += std::string(size - text.size() - 2, ';') + "\r\n";
    return text;
  }

  // False (and the test skipped) where the case cannot be made.
  bool Prepare() {
    const SaveSetup setup = GetParam().setup;
    folder = work.dir.file("run");
    shotPath = work.dir.file("shots/shot.pbm");
    mkdir(folder.c_str(), 0755);
    mkdir(work.dir.file("shots").c_str(), 0777);
    chmod(work.dir.path().c_str(), 0755);
    chmod(work.dir.file("shots").c_str(), 0777);
    for (const char* name : {"temp.kvx", "thermo.kvx", "batt.kvx"})
      WriteFileBytes(folder + "/" + name, ReadFileBytes(work.dir.file(name)));
    cfg = folder + "/kalvex.cfg";
    file = cfg;
    oldBytes = ReadFileBytes(work.dir.file("kalvex.cfg"));
    switch (setup) {
      case SaveSetup::ReadOnlyFile:
        WriteFileBytes(file, oldBytes);
        return chmod(file.c_str(), 0444) == 0;
      case SaveSetup::ReadOnlyFileOfNobody:
        asNobody = true;
        WriteFileBytes(file, oldBytes);
        return chown(folder.c_str(), Nobody, NoGroup) == 0 &&
               chown(file.c_str(), Nobody, NoGroup) == 0 && chmod(file.c_str(), 0444) == 0;
      case SaveSetup::LinkToFileOfAnotherUser:
        mkdir((folder + "/real").c_str(), 0755);
        file = folder + "/real/kalvex.cfg";
        WriteFileBytes(file, oldBytes);
        return symlink("real/kalvex.cfg", cfg.c_str()) == 0 &&
               chown(file.c_str(), Nobody, NoGroup) == 0 && chmod(file.c_str(), 0640) == 0;
      case SaveSetup::HardLinked:
        WriteFileBytes(file, oldBytes);
        other = folder + "/kalvex.keep";
        return link(file.c_str(), other.c_str()) == 0;
      case SaveSetup::HardLinkedOnFullStorage:
        storage = std::make_unique<SmallTmpfs>(folder);
        if (!storage->mounted()) return false;
        for (const char* name : {"temp.kvx", "thermo.kvx", "batt.kvx"})
          WriteFileBytes(folder + "/" + name, ReadFileBytes(work.dir.file(name)));
        // A whole page: any longer text needs one more, which is not there.
        oldBytes = SettingsOfSize(4096);
        WriteFileBytes(file, oldBytes);
        other = folder + "/kalvex.keep";
        if (link(file.c_str(), other.c_str()) != 0) return false;
        storage->fill();
        return true;
      case SaveSetup::HardLinkedUnderSizeLimit:
        // Larger than a snapshot, which must still be written.
        oldBytes = SettingsOfSize(20000);
        WriteFileBytes(file, oldBytes);
        other = folder + "/kalvex.keep";
        fileSizeLimit = static_cast<long>(oldBytes.size());
        return link(file.c_str(), other.c_str()) == 0;
      case SaveSetup::ImmutableFolder:
        WriteFileBytes(file, oldBytes);
        immutable = Chattr("+i", folder);
        return immutable;
      case SaveSetup::FolderOfRootFileOfNobody:
        asNobody = true;
        WriteFileBytes(file, oldBytes);
        return chown(file.c_str(), Nobody, NoGroup) == 0;
      case SaveSetup::BindMounted:
        // Mounted in kalvex's own mount namespace: outside it the name keeps
        // the empty file under the mount, and the mounted one shows the save.
        bindMounted = true;
        file = work.dir.file("mounted.cfg");
        WriteFileBytes(file, oldBytes);
        WriteFileBytes(cfg, "");
        return Unshare();
      case SaveSetup::ReadErrorWhileLoading:
        WriteFileBytes(file, oldBytes);
        env = {std::string("LD_PRELOAD=") + FAULT_PRELOAD, "KALVEX_FAULT_READ=/kalvex.cfg",
               "ASAN_OPTIONS=verify_asan_link_order=0"};
        return true;
    }
    return false;
  }

  ProcessRun Run() const {
    ProcessPlan plan;
    plan.program = KALVEX_PROGRAM;
    if (asNobody) {
      plan.program = "/usr/bin/setpriv";
      plan.args = {"--reuid=" + std::to_string(Nobody), "--regid=" + std::to_string(NoGroup),
                   "--clear-groups", KALVEX_PROGRAM};
    }
    if (bindMounted) {
      plan.args = {"-m", "/bin/sh", "-c", "mount --bind \"$0\" kalvex.cfg && exec \"$1\"", file,
                   plan.program};
      plan.program = "/usr/bin/unshare";
    }
    plan.workDir = folder;
    plan.input = Script(shotPath);
    plan.env = {"CGAGRAPH=headless", "PAL_COM1=sim:20"};
    plan.env.insert(plan.env.end(), env.begin(), env.end());
    plan.unsetEnv = {"PAL_SNAPSHOT", "PAL_BATTERY"};
    plan.fileSizeLimit = fileSizeLimit;
    return RunProcess(plan);
  }
};

TEST_P(SettingsSaveAsAnEditor, SavesOrKeepsTheOldFileAndSaysSo) {
  const SaveCase& c = GetParam();
  if (!IsRoot()) GTEST_SKIP() << "the owners, users and attributes of these cases need root";
  if (!Prepare()) GTEST_SKIP() << "this case cannot be made here";
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  const std::set<std::string> names = FileNames(folder);

  ProcessRun r = Run();
  ASSERT_EQ(r.exitStatus, 0) << r.err;

  const std::string after = ReadFileBytes(file);
  if (c.saved) {
    EXPECT_NE(after, oldBytes);
    EXPECT_TRUE(OnlyWholeLines(after));
  } else {
    EXPECT_TRUE(after == oldBytes) << "kalvex.cfg changed";
  }
  struct stat now {};
  ASSERT_EQ(stat(file.c_str(), &now), 0);
  EXPECT_EQ(now.st_uid, before.st_uid);
  EXPECT_EQ(now.st_gid, before.st_gid);
  EXPECT_EQ(now.st_mode, before.st_mode);
  EXPECT_EQ(now.st_nlink, before.st_nlink);
  if (!other.empty()) {
    EXPECT_EQ(now.st_ino, before.st_ino) << "the file was split from its other name";
    EXPECT_TRUE(ReadFileBytes(other) == after);
  }
  struct stat named {};
  ASSERT_EQ(lstat(cfg.c_str(), &named), 0);
  EXPECT_EQ(S_ISLNK(named.st_mode), GetParam().setup == SaveSetup::LinkToFileOfAnotherUser);
  EXPECT_EQ(FileNames(folder), names) << "a file was left or lost";
  ExpectNotSavedOnScreen(shotPath, !c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsSaveAsAnEditor,
    ::testing::Values(
        SaveCase{"ReadOnlyFile", SaveSetup::ReadOnlyFile, false},
        SaveCase{"ReadOnlyFileOfNobody", SaveSetup::ReadOnlyFileOfNobody, false},
        SaveCase{"LinkToFileOfAnotherUser", SaveSetup::LinkToFileOfAnotherUser, true},
        SaveCase{"HardLinked", SaveSetup::HardLinked, true},
        SaveCase{"HardLinkedOnFullStorage", SaveSetup::HardLinkedOnFullStorage, false},
        SaveCase{"HardLinkedUnderSizeLimit", SaveSetup::HardLinkedUnderSizeLimit, false},
        SaveCase{"ImmutableFolder", SaveSetup::ImmutableFolder, true},
        SaveCase{"FolderOfRootFileOfNobody", SaveSetup::FolderOfRootFileOfNobody, true},
        SaveCase{"BindMounted", SaveSetup::BindMounted, true},
        SaveCase{"ReadErrorWhileLoading", SaveSetup::ReadErrorWhileLoading, false}),
    [](const ::testing::TestParamInfo<SaveCase>& c) { return std::string(c.param.label); });

}  // namespace
