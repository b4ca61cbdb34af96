// End-to-end tests: the built lexpaint run in a temporary working directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sandbox.h"

namespace lexpaint {
namespace {

namespace fs = std::filesystem;

// Command-line mistakes and a run with no argument print this after their message, and whole
// outputs are compared against it.
const char kUsage[] = "Usage: lexpaint sourcefile [targetfile]\n";
// Printed when the keyword list is absent, though the run still converts.
const char kKeywordsMissing[] = "C_Keywords.txt file is missing; no word is marked as a keyword.\n";

// Each test gets a fresh Sandbox, a temporary working directory where the built program runs.
class CommandTest : public testing::Test {
 protected:
  // A minimal page frame: the page is "<pre>", the body, "</pre>".
  void WriteFrame() const {
    // With this frame a page is "<pre>", the body, then "</pre>", and "int" is the only listed
    // keyword.
    box_.Write("Header.html", "<pre>");
    box_.Write("Footer.html", "</pre>");
    box_.Write("C_Keywords.txt", "int\n");
  }

  Sandbox box_;
};

// The body for the line "int x;": int as Keyword, because it is listed, x as Identifier, ';' as
// Operator, then the line feed.
const std::string kIntX =
    "<span class=\"Keyword\">int</span> <span class=\"Identifier\">x</span>"
    "<span class=\"Operator\">;</span>\n";

// With no argument the program prints only the usage, exits with 2 and writes nothing, so only the
// three frame files remain.
TEST_F(CommandTest, NoArgumentPrintsUsage) {
  WriteFrame();
  const RunResult result = box_.Lexpaint({});
  EXPECT_EQ(result.output, kUsage);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(box_.List(),
            (std::vector<std::string>{"C_Keywords.txt", "Footer.html", "Header.html"}));
}

// Extensions are matched with their case, so a.CPP and a.H are refused like a.hpp. Each refusal
// exits with 2 and writes no page.
TEST_F(CommandTest, UnsupportedSourceNames) {
  WriteFrame();
  for (const char* name : {"notes.txt", "a.hpp", "a.CPP", "a.H", "c", ""}) {
    // The empty name is still passed as an argument; no file is made for it.
    if (*name != '\0') box_.Write(name, "int x;\n");
    const RunResult result = box_.Lexpaint({name});
    EXPECT_EQ(result.output, "File type not supported.\n") << name;
    EXPECT_EQ(result.status, 2) << name;
    EXPECT_FALSE(box_.Exists(std::string(name) + ".html")) << name;
  }
}

// Without a target, the page is written to the source path plus ".html", which puts it in src for
// src/a.h.
TEST_F(CommandTest, WritesPageBesideSource) {
  WriteFrame();
  box_.Write("main.cpp", "int x;\n");
  box_.Write("src/a.h", "int x;\n");
  for (const char* name : {"main.cpp", "src/a.h"}) {
    const RunResult result = box_.Lexpaint({name});
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(box_.Read(std::string(name) + ".html"), "<pre>" + kIntX + "</pre>");
  }
}

// A second argument names the page, and the default page is then not written.
TEST_F(CommandTest, ExplicitTarget) {
  WriteFrame();
  box_.Write("main.cpp", "int x;\n");
  const RunResult result = box_.Lexpaint({"main.cpp", "out.html"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(box_.Read("out.html"), "<pre>" + kIntX + "</pre>");
  EXPECT_FALSE(box_.Exists("main.cpp.html"));
}

// The old target is longer than the new page, so matching it shows the file was replaced whole,
// with no old tail left.
TEST_F(CommandTest, ReplacesExistingTarget) {
  WriteFrame();
  box_.Write("main.cpp", "int x;\n");
  box_.Write("main.cpp.html", std::string(10000, 'o'));
  EXPECT_EQ(box_.Lexpaint({"main.cpp"}).status, 0);
  EXPECT_EQ(box_.Read("main.cpp.html"), "<pre>" + kIntX + "</pre>");
}

// Header and footer are copied byte for byte: CR LF, NUL bytes and a missing line end stay.
TEST_F(CommandTest, FrameCopiedByteForByte) {
  // The length is passed so that the NUL byte stays in the header string.
  const std::string header("<!DOCTYPE html>\r\n<p>\0&amp;</p>\n<pre>", 34);
  const std::string footer = "</pre>\n\n</html>";
  box_.Write("Header.html", header);
  box_.Write("Footer.html", footer);
  box_.Write("C_Keywords.txt", "int\n");
  // Although the source has no final line feed, the page's body still ends with one, as in kIntX.
  box_.Write("a.cpp", "int x;");  // no line feed at the end
  EXPECT_EQ(box_.Lexpaint({"a.cpp"}).status, 0);
  EXPECT_EQ(box_.Read("a.cpp.html"), header + kIntX + footer);
}

// An empty frame, keyword list and source give an empty page that is still created, with no
// message.
TEST_F(CommandTest, EmptySourceAndEmptyFrame) {
  box_.Write("Header.html", "");
  box_.Write("Footer.html", "");
  box_.Write("C_Keywords.txt", "");
  box_.Write("empty.h", "");
  const RunResult result = box_.Lexpaint({"empty.h"});
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(box_.Exists("empty.h.html"));
  EXPECT_EQ(box_.Read("empty.h.html"), "");
}

// Without the keyword list the run warns yet exits with 0, and "int" is marked as an Identifier
// like any other word.
TEST_F(CommandTest, MissingKeywordListWarnsAndConverts) {
  WriteFrame();
  fs::remove(box_.path() / "C_Keywords.txt");
  box_.Write("a.cpp", "int x;\n");
  const RunResult result = box_.Lexpaint({"a.cpp"});
  EXPECT_EQ(result.output, kKeywordsMissing);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(box_.Read("a.cpp.html"),
            "<pre><span class=\"Identifier\">int</span> <span class=\"Identifier\">x</span>"
            "<span class=\"Operator\">;</span>\n</pre>");
}

TEST_F(CommandTest, HelpAndVersion) {
  const RunResult help = box_.Lexpaint({"-n", "--help", "a.cpp"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("Usage: lexpaint [options] sourcefile [targetfile]\n", 0), 0u)
      << help.output;
  for (const char* mention :
       {"-n, --line-numbers", "--help", "--version", "Header.html", "Footer.html", "C_Keywords.txt",
        "working directory", "0 ", "1 ", "2 "}) {
    EXPECT_NE(help.output.find(mention), std::string::npos) << mention;
  }
  const RunResult version = box_.Lexpaint({"--version"});
  EXPECT_EQ(version.output, "lexpaint " LEXPAINT_VERSION "\n");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(box_.List().empty());
}

// Numbering adds one anchor before each line and changes nothing else. The empty second line gets
// its own anchor, followed by its line feed.
TEST_F(CommandTest, LineNumbersAddOnlyAnchors) {
  WriteFrame();
  box_.Write("a.cpp", "int x;\n\nint x;");
  const std::string anchor1 =
      "<a class=\"Line\" id=\"L1\" href=\"#L1\" tabindex=\"-1\" aria-label=\"line 1\"></a>";
  const std::string anchor2 =
      "<a class=\"Line\" id=\"L2\" href=\"#L2\" tabindex=\"-1\" aria-label=\"line 2\"></a>";
  const std::string anchor3 =
      "<a class=\"Line\" id=\"L3\" href=\"#L3\" tabindex=\"-1\" aria-label=\"line 3\"></a>";
  const std::string expected =
      "<pre>" + anchor1 + kIntX + anchor2 + "\n" + anchor3 + kIntX + "</pre>";
  // The option is spelled four ways here: short, long, the prefix "--line" followed by "--", and
  // "-nn" repeated in one cluster.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-n", "a.cpp"},
                                               {"--line-numbers", "a.cpp", "out.html"},
                                               {"--line", "--", "a.cpp", "out.html"},
                                               {"-nn", "a.cpp", "out.html"}}) {
    const RunResult result = box_.Lexpaint(args);
    EXPECT_EQ(result.output, "") << args[0];
    EXPECT_EQ(result.status, 0) << args[0];
    EXPECT_EQ(box_.Read(args.size() > 2 ? "out.html" : "a.cpp.html"), expected) << args[0];
  }
}

// Options are read anywhere before "--", as GNU tools read them; after it, a word that looks like
// an option is a name.
struct PlacementCase {
  std::vector<std::string> args;
  std::string page;  // the file written
  bool numbered;
};

TEST_F(CommandTest, OptionsAnywhereBeforeDoubleDash) {
  WriteFrame();
  box_.Write("a.cpp", "int x;\n");
  box_.Write("-x.cpp", "int x;\n");
  const std::string anchor =
      "<a class=\"Line\" id=\"L1\" href=\"#L1\" tabindex=\"-1\" aria-label=\"line 1\"></a>";
  // An option may follow the source or the target. After "--", "-x.html", "-n" and "--help" are
  // all names of files; before it, "-n" still numbers the lines.
  const PlacementCase cases[] = {
      {{"a.cpp", "-n", "x.html"}, "x.html", true},
      {{"a.cpp", "x.html", "--line-numbers"}, "x.html", true},
      {{"a.cpp", "--", "-x.html"}, "-x.html", false},
      {{"-n", "--", "a.cpp", "-n"}, "-n", true},
      {{"--", "-x.cpp"}, "-x.cpp.html", false},
      {{"--", "-x.cpp", "--help"}, "--help", false},
  };
  for (const PlacementCase& c : cases) {
    const RunResult result = box_.Lexpaint(c.args);
    EXPECT_EQ(result.output, "") << c.page;
    EXPECT_EQ(result.status, 0) << c.page;
    EXPECT_EQ(box_.Read(c.page), "<pre>" + (c.numbered ? anchor : "") + kIntX + "</pre>") << c.page;
    // Each case's page is removed so that the next case, and the final listing, start without it.
    fs::remove(box_.path() / c.page);
  }
  // Only the inputs are left, sorted by name, so "-x.cpp" comes first.
  EXPECT_EQ(box_.List(), (std::vector<std::string>{"-x.cpp", "C_Keywords.txt", "Footer.html",
                                                   "Header.html", "a.cpp"}));
}

struct MistakeCase {
  std::vector<std::string> args;
  std::string message;
};

TEST_F(CommandTest, CommandLineMistakesPrintUsage) {
  WriteFrame();
  box_.Write("a.cpp", "int x;\n");
  // "-nx" reports only its unknown letter, and "--vers=" is read as --version by prefix. Before
  // "--", "-x.cpp" is an option. A lone "-n" or "--" has no source, so it prints the usage alone.
  const MistakeCase cases[] = {
      {{"-x", "a.cpp"}, "Unknown option: -x\n"},
      {{"-nx", "a.cpp"}, "Unknown option: -x\n"},
      {{"--lines", "a.cpp"}, "Unknown option: --lines\n"},
      {{"--frobnicate=3", "a.cpp"}, "Unknown option: --frobnicate\n"},
      {{"--line-numbers=yes", "a.cpp"}, "Option --line-numbers takes no value.\n"},
      {{"--help=1"}, "Option --help takes no value.\n"},
      {{"--version=1"}, "Option --version takes no value.\n"},
      {{"--tree=1", "src", "site"}, "Option --tree takes no value.\n"},
      {{"--no-definitions=1", "a.cpp"}, "Option --no-definitions takes no value.\n"},
      {{"--vers=", "a.cpp"}, "Option --version takes no value.\n"},
      {{"a.cpp", "--help=yes"}, "Option --help takes no value.\n"},
      {{"a.cpp", "-x", "out.html"}, "Unknown option: -x\n"},
      {{"-x.cpp"}, "Unknown option: -x\n"},
      {{"a.cpp", "--css"}, "Option --css needs a value.\n"},
      {{"a.cpp", "b.html", "c.html"}, "Unexpected argument: c.html\n"},
      {{"a.cpp", "b.html", "--", "c.html"}, "Unexpected argument: c.html\n"},
      {{"-n", "a.cpp", "b.html", "c.html", "d.html"}, "Unexpected argument: c.html\n"},
      {{"-n"}, ""},
      {{"--"}, ""},
  };
  for (const MistakeCase& c : cases) {
    const RunResult result = box_.Lexpaint(c.args);
    EXPECT_EQ(result.output, c.message + kUsage) << testing::PrintToString(c.args);
    EXPECT_EQ(result.status, 2) << testing::PrintToString(c.args);
  }
  // No mistake wrote a file.
  EXPECT_EQ(box_.List(),
            (std::vector<std::string>{"C_Keywords.txt", "Footer.html", "Header.html", "a.cpp"}));
}

// Every file in the sandbox, by relative path, with its content (or a link's target).
std::map<std::string, std::string> Snapshot(const Sandbox& box) {
  // Links are recorded by their target and not followed, and directories are recorded as "<dir>".
  // Two snapshots therefore differ if a run creates, changes, removes or replaces any entry.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(box.path())) {
    const std::string name = fs::relative(entry.path(), box.path()).string();
    if (entry.is_symlink()) {
      files[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      files[name] = box.Read(name);
    } else {
      files[name] = "<dir>";
    }
  }
  return files;
}

struct FailureCase {
  const char* name;
  std::function<void(const Sandbox&)> setup;  // after the page frame and a.cpp are written
  std::vector<std::string> args;
  std::string message;
  int status;
};

// Lets gtest name a case in its messages by the case's name.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTest : public testing::TestWithParam<FailureCase> {};

// A failed run prints one message, exits non-zero and changes no file at all.
TEST_P(FailureTest, ReportsAndLeavesFilesAlone) {
  // Each case gets its own sandbox, so one case's setup cannot reach another.
  const FailureCase& c = GetParam();
  Sandbox box;
  box.Write("Header.html", "<pre>");
  box.Write("Footer.html", "</pre>");
  box.Write("C_Keywords.txt", "int\n");
  box.Write("a.cpp", "int x;\n");
  // An existing page that a failed run must leave holding "previous page".
  box.Write("page.html", "previous page");
  c.setup(box);
  // Taken after setup, so the comparison sees only what the run itself did.
  const auto before = Snapshot(box);
  const RunResult result = box.Lexpaint(c.args);
  EXPECT_EQ(result.output, c.message);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(Snapshot(box), before);
}

void Nothing(const Sandbox&) {}
// Removes one file of the frame so a case can test its absence.
void Remove(const Sandbox& box, const char* name) { fs::remove(box.path() / name); }

// Every case exits with 1: the source cannot be read, the target is the source by name, "./",
// "..", symlink or hard link, a frame file is missing, or the target cannot be written, as with
// /dev/full. The frame messages end without a line feed.
const FailureCase kFailureCases[] = {
    {"MissingSource", Nothing, {"missing.cpp"}, "Cannot read source file: missing.cpp\n", 1},
    {"SourceIsDirectory",
     [](const Sandbox& box) { fs::create_directory(box.path() / "dir.h"); },
     {"dir.h", "page.html"},
     "Cannot read source file: dir.h\n",
     1},
    {"TargetIsSource", Nothing, {"a.cpp", "a.cpp"}, "Target file is the source file: a.cpp\n", 1},
    {"TargetIsSourceByPath",
     [](const Sandbox& box) { fs::create_directory(box.path() / "sub"); },
     {"a.cpp", "sub/../a.cpp"},
     "Target file is the source file: sub/../a.cpp\n",
     1},
    {"TargetIsSourceWithDotSlash",
     Nothing,
     {"a.cpp", "./a.cpp"},
     "Target file is the source file: ./a.cpp\n",
     1},
    {"TargetIsSymlinkToSource",
     [](const Sandbox& box) { fs::create_symlink("a.cpp", box.path() / "link.html"); },
     {"a.cpp", "link.html"},
     "Target file is the source file: link.html\n",
     1},
    {"DefaultTargetIsSymlinkToSource",
     [](const Sandbox& box) { fs::create_symlink("a.cpp", box.path() / "a.cpp.html"); },
     {"a.cpp"},
     "Target file is the source file: a.cpp.html\n",
     1},
    {"TargetIsHardLinkToSource",
     [](const Sandbox& box) { fs::create_hard_link(box.path() / "a.cpp", box.path() / "hard.h"); },
     {"hard.h", "a.cpp"},
     "Target file is the source file: a.cpp\n",
     1},
    {"MissingHeader",
     [](const Sandbox& box) { Remove(box, "Header.html"); },
     {"a.cpp", "page.html"},
     "Header.html file is missing.",
     1},
    {"HeaderIsDirectory",
     [](const Sandbox& box) {
       // A directory in place of the header is reported the same way as a missing header.
       Remove(box, "Header.html");
       fs::create_directory(box.path() / "Header.html");
     },
     {"a.cpp", "page.html"},
     "Header.html file is missing.",
     1},
    {"MissingFooter",
     [](const Sandbox& box) { Remove(box, "Footer.html"); },
     {"a.cpp", "page.html"},
     "Footer.html file is missing.",
     1},
    {"MissingFooterLeavesNoNewTarget",
     [](const Sandbox& box) { Remove(box, "Footer.html"); },
     {"a.cpp"},
     "Footer.html file is missing.",
     1},
    {"SourceCheckedBeforeHeader",
     [](const Sandbox& box) { Remove(box, "Header.html"); },
     {"missing.cpp"},
     "Cannot read source file: missing.cpp\n",
     1},
    {"TargetIsDirectory",
     [](const Sandbox& box) { fs::create_directory(box.path() / "out"); },
     {"a.cpp", "out"},
     "Cannot write target file: out\n",
     1},
    {"TargetFolderMissing",
     Nothing,
     {"a.cpp", "nofolder/page.html"},
     "Cannot write target file: nofolder/page.html\n",
     1},
    {"DiskFull", Nothing, {"a.cpp", "/dev/full"}, "Cannot write target file: /dev/full\n", 1},
};
// The name generator turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(Failures, FailureTest, testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lexpaint
