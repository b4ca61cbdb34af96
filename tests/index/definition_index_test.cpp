#include "index/definition_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definition_facts.h"

namespace lexpaint {
namespace {

// a.h: a struct Box with a member function size, and a macro; b.h: a free function size, and
// Box::fill defined away from its class; c.h: a function defined in too many places to link.
SourceSet SmallTree() {
  Definitions definitions = {
      {"a.h",
       {{"Box", Definition::kStruct, 1},
        {"size", Definition::kFunction, 2, Definition::kInClass, "Box"},
        {"LIMIT", Definition::kMacro, 5}}},
      {"b.h",
       {{"size", Definition::kFunction, 1},
        {"fill", Definition::kFunction, 3, Definition::kQualified, "Box"}}},
      {"c.h", {}},
  };
  for (std::uint64_t line = 1; line <= DefinitionIndex::kMaxLinkedDefinitions + 1; ++line) {
    definitions["c.h"].push_back({"common", Definition::kFunction, line});
  }
  return SourcesOf(definitions);
}

// Where the definitions that `meaning` leads to are, as "file:line", in order.
std::vector<std::string> PlacesOf(const DefinitionIndex& index, const SourceSet& tree,
                                  const DefinitionIndex::Meaning& meaning) {
  std::vector<std::uint32_t> targets = meaning.targets;
  if (meaning.all) {
    const DefinitionIndex::NameList name = index.NameAt(meaning.name);
    for (std::uint32_t t = name.first; t < name.first + name.count; ++t) targets.push_back(t);
  }
  std::vector<std::string> places;
  for (const std::uint32_t target : targets) {
    const DefinitionIndex::Place place = index.TargetAt(target);
    places.push_back(
        tree.PathOf(place.source) + ":" +
        std::to_string(
            tree.sources[place.source].facts.definitions.entries[place.definition].line));
  }
  return places;
}

TEST(DefinitionIndexTest, ResolvesEachUseByWhereItStands) {
  const SourceSet tree = SmallTree();
  const DefinitionIndex index(tree);
  const struct {
    const char* word;
    NameUse use;
    std::vector<std::string> places;
  } kCases[] = {
      // After '.' or "->", only members of classes.
      {"size", {NameUse::kMember, "", 0}, {"a.h:2"}},
      // After "Box::", what Box defines, in its body or away from it.
      {"size", {NameUse::kQualified, "Box", 0}, {"a.h:2"}},
      {"fill", {NameUse::kQualified, "Box", 0}, {"b.h:3"}},
      // Outside every class, no member function where the tree has the name outside classes.
      {"size", {NameUse::kPlain, "", 0}, {"b.h:1"}},
      // In Box's member functions, Box's own member first.
      {"size", {NameUse::kPlain, "Box", 0}, {"a.h:2"}},
      {"LIMIT", {NameUse::kPlain, "", 0}, {"a.h:5"}},
      // A local name links nowhere.
      {"size", {NameUse::kLocal, "", 7}, {}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PlacesOf(index, tree, index.Resolve(c.word, c.use)), c.places)
        << c.word << " used as " << static_cast<int>(c.use.kind) << " in " << c.use.scope;
  }
}

TEST(DefinitionIndexTest, NamesDefinedNowhereOrTooOftenLinkNowhere) {
  const SourceSet tree = SmallTree();
  const DefinitionIndex index(tree);
  EXPECT_EQ(index.LinkedName("undefined"), DefinitionIndex::kUnlinked);
  EXPECT_EQ(index.LinkedName("common"), DefinitionIndex::kUnlinked);
  EXPECT_NE(index.LinkedName("size"), DefinitionIndex::kUnlinked);
  EXPECT_TRUE(index.HasList(index.LinkedName("size")));
  EXPECT_FALSE(index.HasList(index.LinkedName("LIMIT")));
}

// Every definition is a tag, linked or not, by name, then by source and line.
TEST(DefinitionIndexTest, TagsAreSortedByNameThenPlace) {
  const SourceSet tree = SmallTree();
  const DefinitionIndex index(tree);
  std::vector<std::string> tags;
  for (const DefinitionIndex::Tag& tag : index.tags()) {
    if (tag.name == "common" && tag.line > 1) continue;
    tags.push_back(std::string(tag.name) + "@" + tree.PathOf(tag.source) + ":" +
                   std::to_string(tag.line));
  }
  EXPECT_EQ(tags, (std::vector<std::string>{"Box@a.h:1", "LIMIT@a.h:5", "common@c.h:1",
                                            "fill@b.h:3", "size@a.h:2", "size@b.h:1"}));
}

}  // namespace
}  // namespace lexpaint
