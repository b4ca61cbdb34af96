#include "site/text_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "fake_tree.h"
#include "site/trigrams.h"

namespace lexpaint {
namespace {

// A small tree: a message and a decrement to find, words with and without case, a file long
// enough to be cut into several docs, and text that is not ASCII, not UTF-8 or holds a NUL.
std::string BigFile() {
  std::string text;
  for (int line = 1; line <= 60; ++line) {
    text += line == 37 ? "needle in a big file\n" : "int filler" + std::to_string(line) + ";\n";
  }
  return text;
}

const std::vector<std::pair<std::string, std::string>> kTree = {
    {"docs/path.h", "foo here too\n"},
    {"lib/big.c", BigFile()},
    {"lib/utf8.h", std::string("// Gr\xC3\xBC\xC3\x9F"
                               "e aus K\xC3\xB6ln\nconst char *s = \"na\xC3\xAFve\";\n"
                               "\xFF\xFE bad byte\nx\0y marker\n",
                               70)},
    {"lib/words.h", "int foo;\nint foobar;\nfoo_bar();\nFOO = 1;\n"},
    {"src/net.c", "int connect(void);\n/* connection refused */\nreturn ECONNREFUSED;\n"},
    {"src/ref.h", "obj->refcount--;\nobj->refcount  --;\nRefCount x;\n"},
};

// The parts the index writes, by name.
struct WrittenIndex {
  SitePlan plan;
  std::map<std::string, std::string> parts;
};

WrittenIndex Write(std::size_t docBytes, std::size_t postingBytes) {
  FakeTree fake;
  for (const auto& [path, text] : kTree) fake.files.push_back({path, text.size()});
  WrittenIndex written{PlanSite(fake.Gather()), {}};
  TextIndex index(written.plan, docBytes, postingBytes);
  const auto write = [&written](const std::string& name, const std::string& text) {
    written.parts[name] = text;
  };
  const auto read = [&written](std::size_t page, std::string& text) {
    const std::string path = written.plan.tree.PathOf(page);
    for (const auto& [p, t] : kTree) {
      if (p == path) text = t;
    }
    return true;
  };
  for (std::size_t group = 0; group < index.groupCount(); ++group)
    index.WriteGroup(group, read, write);
  index.WritePostings(write);
  return written;
}

// A reader of the parts, as the page script reads them.
std::string DataOf(const std::string& part) {
  const std::size_t comma = part.find(',');
  EXPECT_EQ(part.substr(part.size() - 3), ");\n");
  return part.substr(comma + 1, part.size() - comma - 4);
}

std::vector<std::uint64_t> NumbersIn(const std::string& list) {
  std::vector<std::uint64_t> numbers;
  for (std::size_t at = 0; at < list.size();) {
    std::size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    numbers.push_back(std::stoull(list.substr(at, end - at)));
    at = end + 1;
  }
  return numbers;
}

std::string Between(const std::string& text, const std::string& open, char close) {
  const std::size_t start = text.find(open) + open.size();
  return text.substr(start, text.find(close, start) - start);
}

struct DocEntry {
  std::size_t page;
  std::uint64_t firstLine;
  std::string text;
};

// [[page,line,`text`],...], the template literals unescaped.
std::vector<DocEntry> ReadDoc(const std::string& data) {
  std::vector<DocEntry> entries;
  std::size_t at = 1;
  while (at < data.size() && data[at] == '[') {
    const std::size_t comma = data.find(',', at);
    const std::size_t second = data.find(',', comma + 1);
    DocEntry entry{std::stoul(data.substr(at + 1, comma - at - 1)),
                   std::stoull(data.substr(comma + 1, second - comma - 1)), ""};
    EXPECT_EQ(data[second + 1], '`');
    std::size_t k = second + 2;
    for (; data[k] != '`'; ++k) {
      if (data[k] != '\\') {
        entry.text += data[k];
      } else if (data[k + 1] == 'x') {
        entry.text += static_cast<char>(std::stoi(data.substr(k + 2, 2), nullptr, 16));
        k += 3;
      } else {
        entry.text += data[++k];
      }
    }
    EXPECT_EQ(data.substr(k + 1, 1), "]");
    entries.push_back(entry);
    at = k + 2;
    if (data[at] == ',') ++at;
  }
  return entries;
}

// A query of the table, and the docs it reads.
struct Query {
  std::string text;  // the pattern, or the literal text
  bool regex = false;
  bool matchCase = false;
  bool word = false;
  std::string path;               // the path: a result's path holds, or ""
  std::vector<std::string> runs;  // the literal runs every match holds (a literal's own text)
  std::vector<std::string> expected;
};

std::string EscapeRegex(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (std::string(".*+?^${}()|[]\\/").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

bool IsWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// True if a line holds a match of the query.
bool LineMatches(const Query& query, const std::string& line) {
  const auto flags =
      query.matchCase ? std::regex::ECMAScript : std::regex::ECMAScript | std::regex::icase;
  const std::regex pattern(query.regex ? query.text : EscapeRegex(query.text), flags);
  for (auto it = std::sregex_iterator(line.begin(), line.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    const std::size_t start = static_cast<std::size_t>(it->position());
    const std::size_t end = start + static_cast<std::size_t>(it->length());
    if (!query.word) return true;
    if ((start == 0 || !IsWordByte(line[start - 1])) &&
        (end == line.size() || !IsWordByte(line[end]))) {
      return true;
    }
  }
  return false;
}

// Searches the written index as the page script does: the trigrams of the query's runs, the docs
// every posting list of them names, then the lines of those docs. Also counts the posting parts
// read.
std::vector<std::string> Search(const WrittenIndex& index, const Query& query,
                                std::set<std::string>* postingParts = nullptr) {
  const std::string meta = DataOf(index.parts.at("text/index"));
  const std::vector<std::uint64_t> docFirstPages = NumbersIn(Between(meta, "\"docs\":[", ']'));
  std::vector<std::string> runs;
  for (std::string run : [&] {
         std::vector<std::string> quoted;
         const std::string list = Between(meta, "\"runs\":[", ']');
         for (std::size_t at = 0; at < list.size(); at += 9)
           quoted.push_back(list.substr(at + 1, 6));
         return quoted;
       }()) {
    runs.push_back(run);
  }
  std::vector<std::uint32_t> docs(docFirstPages.size());
  for (std::uint32_t d = 0; d < docs.size(); ++d) docs[d] = d;
  for (const std::string& run : query.runs) {
    for (std::size_t k = 0; k + 2 < run.size(); ++k) {
      const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(run[k + i]); };
      if (!query.matchCase && (byte(0) >= 128 || byte(1) >= 128 || byte(2) >= 128)) continue;
      const std::string hex =
          TrigramHex(std::uint32_t{LowerAscii(byte(0))} << 16 |
                     std::uint32_t{LowerAscii(byte(1))} << 8 | LowerAscii(byte(2)));
      const auto after = std::upper_bound(runs.begin(), runs.end(), hex);
      std::vector<std::uint32_t> list;
      if (after != runs.begin()) {
        const std::string name = "text/t/" + *(after - 1);
        if (postingParts) postingParts->insert(name);
        const std::string data = DataOf(index.parts.at(name));
        const std::size_t key = data.find("\"" + hex + "\":\"");
        if (key != std::string::npos) list = ReadPostings(Between(data.substr(key), ":\"", '"'));
      }
      std::vector<std::uint32_t> both;
      std::set_intersection(docs.begin(), docs.end(), list.begin(), list.end(),
                            std::back_inserter(both));
      docs = both;
    }
  }
  std::vector<std::string> found;
  for (const std::uint32_t doc : docs) {
    for (const DocEntry& entry : ReadDoc(DataOf(index.parts.at(TextIndex::DocName(doc))))) {
      const std::string path = index.plan.tree.PathOf(entry.page);
      if (path.find(query.path) == std::string::npos) continue;
      std::uint64_t line = entry.firstLine;
      for (std::size_t start = 0; start < entry.text.size(); ++line) {
        std::size_t end = entry.text.find('\n', start);
        if (end == std::string::npos) end = entry.text.size();
        if (LineMatches(query, entry.text.substr(start, end - start))) {
          found.push_back(path + ":" + std::to_string(line));
        }
        start = end + 1;
      }
    }
  }
  return found;
}

// The same, by reading every file of the tree whole: what grep finds.
std::vector<std::string> Grep(const WrittenIndex& index, const Query& query) {
  std::vector<std::string> found;
  for (std::size_t page = 0; page < index.plan.pages.size(); ++page) {
    const std::string path = index.plan.tree.PathOf(page);
    if (path.find(query.path) == std::string::npos) continue;
    std::string text;
    for (const auto& [p, t] : kTree) {
      if (p == path) text = t;
    }
    std::uint64_t line = 1;
    for (std::size_t start = 0; start < text.size(); ++line) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      if (LineMatches(query, text.substr(start, end - start))) {
        found.push_back(path + ":" + std::to_string(line));
      }
      start = end + 1;
    }
  }
  return found;
}

const std::vector<Query> kQueries = {
    // Literal text, case-insensitive unless asked.
    {"connection refused", false, false, false, "", {"connection refused"}, {"src/net.c:2"}},
    {"refcount--", false, false, false, "", {"refcount--"}, {"src/ref.h:1"}},
    {"refcount",
     false,
     false,
     false,
     "",
     {"refcount"},
     {"src/ref.h:1", "src/ref.h:2", "src/ref.h:3"}},
    {"RefCount", false, true, false, "", {"RefCount"}, {"src/ref.h:3"}},
    {"econnrefused", false, false, false, "", {"econnrefused"}, {"src/net.c:3"}},
    // Whole words, and a path.
    {"foo", false, false, true, "", {"foo"}, {"docs/path.h:1", "lib/words.h:1", "lib/words.h:4"}},
    {"foo", false, true, true, "", {"foo"}, {"docs/path.h:1", "lib/words.h:1"}},
    {"foo",
     false,
     false,
     false,
     "lib/",
     {"foo"},
     {"lib/words.h:1", "lib/words.h:2", "lib/words.h:3", "lib/words.h:4"}},
    // Patterns with literal parts, and without.
    {"refcount\\s*--", true, false, false, "", {"refcount", "--"}, {"src/ref.h:1", "src/ref.h:2"}},
    {"conn(ect|ection)", true, false, false, "", {"conn"}, {"src/net.c:1", "src/net.c:2"}},
    {"^[A-Z]+ = [0-9]", true, true, false, "", {}, {"lib/words.h:4"}},
    // A line of a large file, cut into docs, by its number in the file.
    {"needle", false, false, false, "", {"needle"}, {"lib/big.c:37"}},
    {"filler60;", false, false, false, "", {"filler60;"}, {"lib/big.c:60"}},
    // Text that is not ASCII (its trigrams count only where case is matched), not UTF-8, or after
    // a NUL.
    {"K\xC3\xB6ln", false, true, false, "", {"K\xC3\xB6ln"}, {"lib/utf8.h:1"}},
    {"na\xC3\xAFve", false, false, false, "", {"na\xC3\xAFve"}, {"lib/utf8.h:2"}},
    {" bad byte", false, false, false, "", {" bad byte"}, {"lib/utf8.h:3"}},
    {"y marker", false, false, false, "", {"y marker"}, {"lib/utf8.h:4"}},
};

TEST(TextIndexTest, FindsEveryLineOfATableOfQueries) {
  // Docs of 64 bytes and posting parts of 100, so that files are packed and cut, and a query's
  // trigrams lie in several parts.
  const WrittenIndex index = Write(64, 100);
  for (const Query& query : kQueries) {
    std::set<std::string> postingParts;
    EXPECT_EQ(Search(index, query, &postingParts), query.expected) << query.text;
    EXPECT_EQ(Grep(index, query), query.expected) << query.text;
  }
  std::set<std::string> postingParts;
  Search(index, kQueries[0], &postingParts);
  EXPECT_GT(postingParts.size(), 2u);
}

TEST(TextIndexTest, FindsTheSameWithLargeParts) {
  const WrittenIndex index = Write(TextIndex::kDocBytes, TextIndex::kPostingBytes);
  EXPECT_EQ(index.parts.size(), 3u);  // one doc, one posting part, the index
  for (const Query& query : kQueries) EXPECT_EQ(Search(index, query), query.expected) << query.text;
}

// Docs stay near their size, the big file is cut at line ends with its first line's number, and
// the text survives the template literal whatever its bytes.
TEST(TextIndexTest, CutsLargeFilesAtLineEndsAndEscapesText) {
  const WrittenIndex index = Write(64, 100);
  const std::string meta = DataOf(index.parts.at("text/index"));
  EXPECT_EQ(meta.rfind("{\"pages\":6,\"docs\":[0,1,1,", 0), 0u) << meta;
  std::string big;
  std::uint64_t nextLine = 1;
  for (std::size_t doc = 0;; ++doc) {
    const auto part = index.parts.find(TextIndex::DocName(doc));
    if (part == index.parts.end()) break;
    for (const DocEntry& entry : ReadDoc(DataOf(part->second))) {
      if (index.plan.tree.PathOf(entry.page) != "lib/big.c") continue;
      EXPECT_EQ(entry.firstLine, nextLine);
      EXPECT_TRUE(entry.text.empty() || entry.text.back() == '\n') << doc;
      EXPECT_LE(entry.text.size(), 64u + 32u);
      nextLine +=
          static_cast<std::uint64_t>(std::count(entry.text.begin(), entry.text.end(), '\n'));
      big += entry.text;
    }
  }
  EXPECT_EQ(big, BigFile());
  std::string text;
  AppendTemplateText(text, std::string("a`b\\c${d}$e\r\t\n\0", 15));
  EXPECT_EQ(text, "`a\\`b\\\\c\\${d}$e\\x0d\t\n\\x00`");
}

TEST(TextIndexTest, PostingsRoundTrip) {
  const std::vector<std::uint32_t> numbers = {0, 1, 2, 31, 32, 33, 1000, 1001, 70000, 4000000};
  std::string text;
  AppendPostings(text, numbers.data(), numbers.size());
  EXPECT_EQ(ReadPostings(text), numbers);
  EXPECT_EQ(text.substr(0, 3), "AAA");
}

}  // namespace
}  // namespace lexpaint
