/*
 * Gives each test a private temporary directory, removed on destruction, with helpers to write,
 * read, list and snapshot files in it. Run builds a shell command that changes into that
 * directory, quotes every word and takes input from /dev/null. It runs the command through popen,
 * capturing standard output and the exit status.
 */
#include "sandbox.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lexpaint {
namespace {

// Wraps text in single quotes, turning each embedded quote into '\'' to close, escape and reopen.
// For example, it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

Sandbox::Sandbox() {
  // mkdtemp replaces XXXXXX in the buffer with the name it created, so pattern then holds the real
  // path.
  std::string pattern = (std::filesystem::temp_directory_path() / "lexpaint-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

Sandbox::~Sandbox() {
  // The error_code overload keeps the destructor from throwing if removal fails.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

void Sandbox::Write(const std::string& name, const std::string& content) const {
  const std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  // Binary mode writes the bytes unchanged, CR and NUL included.
  std::ofstream(file, std::ios::binary) << content;
}

std::string Sandbox::Read(const std::string& name) const {
  std::ifstream file(path_ / name, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

bool Sandbox::Exists(const std::string& name) const {
  std::error_code error;
  // symlink_status does not follow links, so a dangling link still counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path_ / name, error));
}

std::vector<std::string> Sandbox::List() const {
  std::vector<std::string> names;
  // Only direct entries; subfolders are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> Sandbox::Snapshot(const std::string& folder) const {
  namespace fs = std::filesystem;
  const fs::path root = path_ / folder;
  std::map<std::string, std::string> entries;
  for (const auto& entry :
       fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied)) {
    const std::string name = fs::relative(entry.path(), root).string();
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status)) {
      entries[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_regular_file(status)) {
      // Read takes a path relative to the sandbox, so the folder is put back in front.
      entries[name] = Read((fs::path(folder) / name).string());
    } else if (fs::is_directory(status)) {
      entries[name] = "<folder>";
    } else {
      entries[name] = "<special>";
    }
  }
  return entries;
}

RunResult Sandbox::Run(const std::string& program, const std::vector<std::string>& args) const {
  std::string command = "cd " + ShellQuote(path_.string()) + " && " + ShellQuote(program);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  // With no input the program cannot wait on the test's own standard input. Standard error is not
  // captured.
  command += " </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("popen failed");
  // Status stays -1 unless the program exited normally, for example if a signal ended it.
  RunResult result{-1, ""};
  char chunk[4096];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) result.output.append(chunk, n);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

RunResult Sandbox::Lexpaint(const std::vector<std::string>& args) const {
  // LEXPAINT_BINARY gives the program's path, so the run does not depend on PATH.
  return Run(LEXPAINT_BINARY, args);
}

}  // namespace lexpaint
