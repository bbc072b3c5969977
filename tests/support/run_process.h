// Runs one of the programs as a real process, for the tests.
#pragma once
#include <string>
#include <vector>

struct ProcessRun {
  int exitStatus = -1;  // exit code, or 128 + signal number
  std::string out;      // standard output
  std::string err;      // standard error
  double seconds = 0;   // from the start to the end of the process
};

struct ProcessPlan {
  std::string program;                // path of the executable
  std::vector<std::string> args;      // arguments after argv[0]
  std::vector<std::string> env;       // NAME=VALUE added to (or replacing in) the environment
  std::vector<std::string> unsetEnv;  // names removed from the environment
  std::string input;                  // written to standard input, which is then closed
  std::string workDir;                // current directory of the process; empty: ours
  int timeoutSeconds = 60;            // killed after that (exitStatus 128 + 9)
  long fileSizeLimit = -1;            // RLIMIT_FSIZE of the process in bytes; -1: ours
  int signalNumber = 0;               // sent to the process once, signalAfterMs after its start
  int signalAfterMs = 0;
};

ProcessRun RunProcess(const ProcessPlan& plan);

// A fresh directory under the system's temporary directory, removed with its
// contents when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFileBytes(const std::string& path);  // "" when missing
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// The names in the folder, one a line, in the order the folder gives them.
std::string FolderListing(const std::string& dir);
// The number after `key` in a program's output; NAN when `key` is not there.
double NumberAfter(const std::string& text, const std::string& key);
