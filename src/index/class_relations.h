#ifndef LEXPAINT_INDEX_CLASS_RELATIONS_H_
#define LEXPAINT_INDEX_CLASS_RELATIONS_H_

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "index/member_types.h"
#include "index/source_set.h"

namespace lexpaint {

// How the classes of a tree are made, by their names as the tree spells them: the bases each class
// names, the classes made from each, the type each alias stands for, and the types of the data
// members their bodies declare. Whatever class a name means is for the index to tell.
class ClassRelations {
 public:
  // A class and a name its definition gives: of a base, a class made from it, or of an alias, the
  // type it stands for.
  struct Relation {
    std::uint32_t hash;  // HashName of the name looked up by
    std::string_view name;
    std::string_view other;
  };
  using Range = std::pair<const Relation*, const Relation*>;

  // `tree` must outlive the relations, and its sources' facts must stay as they are.
  explicit ClassRelations(const SourceSet& tree);

  // The bases of the classes called `name`: each a Relation whose `name` is `name` and `other` a
  // base. Entries of other names that share the hash are in the range too, for the caller to skip.
  Range BasesOf(std::string_view name) const { return WithHash(bases_, name); }
  // The classes made from classes called `name`: `other` is `name`, `name` the class made.
  Range DerivedFrom(std::string_view name) const { return WithHash(derived_, name); }
  // The aliases called `name` that no function's body makes: `other` is the type each stands for.
  Range AliasesOf(std::string_view name) const { return WithHash(aliases_, name); }

  // Whether a class called `name` names bases.
  bool HasBases(std::string_view name) const;
  // The type of the data member `member` that the classes called `owner` declare, as
  // MemberTypes::TypeOf gives it.
  std::string_view MemberType(std::string_view owner, std::string_view member) const {
    return memberTypes_.TypeOf(owner, member);
  }

 private:
  // The entries of `sorted`, in the order of their hashes, whose hash is that of `name`.
  static Range WithHash(const std::vector<Relation>& sorted, std::string_view name);

  std::vector<Relation> bases_;    // by the hash of the class's name
  std::vector<Relation> derived_;  // the same, by the hash of the base's name
  std::vector<Relation> aliases_;  // by the hash of the alias's name
  MemberTypes memberTypes_;
};

}  // namespace lexpaint

#endif  // LEXPAINT_INDEX_CLASS_RELATIONS_H_
