// What of a meaning a source can see: the definitions its includes reach, and those that its
// includers' translation units can name.
#include <algorithm>

#include "index/definition_index.h"

namespace lexpaint {

// A name's targets are in the order of their sources.
bool DefinitionIndex::InSeveralSources(const Meaning& meaning) const {
  // Needs a meaning with a linked name and, unless it means all, at least one target. Targets are
  // ordered by source, so comparing the sources of the first and last is enough to tell whether
  // more than one source holds them.
  const Targets& targets = names_[meaning.name];
  const std::uint32_t first = meaning.all ? targets.first : meaning.targets.front();
  const std::uint32_t last =
      meaning.all ? targets.first + targets.count - 1 : meaning.targets.back();
  return targets_[first].source != targets_[last].source;
}

template <class Found>
bool DefinitionIndex::AnyTarget(const Meaning& meaning, const Found& found) const {
  // The walk stops at the first target `found` accepts. When the meaning is all, it walks the
  // name's whole run of targets.
  if (!meaning.all) return std::any_of(meaning.targets.begin(), meaning.targets.end(), found);
  const Targets& targets = names_[meaning.name];
  for (std::uint32_t t = targets.first; t < targets.first + targets.count; ++t) {
    if (found(t)) return true;
  }
  return false;
}

template <class Keep>
std::vector<std::uint32_t> DefinitionIndex::TargetsKept(const Meaning& meaning,
                                                        const Keep& keep) const {
  std::vector<std::uint32_t> kept;
  // The visitor always returns false, so the walk never stops early and `keep` sees every target.
  AnyTarget(meaning, [&](std::uint32_t t) {
    if (keep(t)) kept.push_back(t);
    return false;
  });
  return kept;
}

DefinitionIndex::Meaning DefinitionIndex::Nearest(Meaning meaning, std::string_view word,
                                                  const SourceBitSet& nearby) const {
  // A target counts as nearby through its own source, or through the source of its class where
  // classSources_ links one.
  std::vector<std::uint32_t> kept = TargetsKept(meaning, [&](std::uint32_t t) {
    return nearby.Has(targets_[t].source) ||
           (classSources_[t] != kUnlinked && nearby.Has(classSources_[t]));
  });
  const std::size_t count = meaning.all ? names_[meaning.name].count : meaning.targets.size();
  // The meaning is narrowed only when some targets, but not all, are nearby. Where none are, or
  // all are, it stands unchanged.
  if (kept.empty() || kept.size() == count) return meaning;
  return NarrowedTo(std::move(meaning), std::move(kept), word);
}

bool DefinitionIndex::MayBeUnseen(const Meaning& meaning) const {
  return AnyTarget(meaning, [this](std::uint32_t t) { return seen_[t] != kSeenAnywhere; });
}

DefinitionIndex::Meaning DefinitionIndex::SeenFrom(Meaning meaning, std::string_view word,
                                                   std::size_t source,
                                                   const SourceBitSet& includers) const {
  // With `unmet` false, targets seen otherwise-unmet or beside others count only from an
  // includer's source. With `unmet` true, they always count. A target seen only in its own source
  // counts only from `source` itself.
  const auto seen = [&](std::uint32_t t, bool unmet) {
    switch (seen_[t]) {
      case kSeenAnywhere:
        return true;
      case kSeenOtherwiseUnmet:
      case kSeenBesideOthers:
        return unmet || includers.Has(targets_[t].source);
      case kSeenByIncluders:
        return includers.Has(targets_[t].source);
      case kSeenInItsSource:
        break;
    }
    return targets_[t].source == source;
  };
  std::vector<std::uint32_t> kept =
      TargetsKept(meaning, [&](std::uint32_t t) { return seen(t, false); });
  // Only when nothing is seen does the looser pass run. If it finds only definitions seen beside
  // others, it keeps none of them.
  if (kept.empty()) {
    kept = TargetsKept(meaning, [&](std::uint32_t t) { return seen(t, true); });
    if (std::all_of(kept.begin(), kept.end(),
                    [this](std::uint32_t t) { return seen_[t] == kSeenBesideOthers; })) {
      kept.clear();
    }
  }
  const std::size_t count = meaning.all ? names_[meaning.name].count : meaning.targets.size();
  // Keeping all leaves the meaning as it was. Keeping none yields an empty Meaning, which links
  // nowhere.
  if (kept.size() == count) return meaning;
  if (kept.empty()) return Meaning();
  return NarrowedTo(std::move(meaning), std::move(kept), word);
}

// Of the kept definitions, a class's name means the class rather than its constructors, as it
// does among all of them.
DefinitionIndex::Meaning DefinitionIndex::NarrowedTo(Meaning meaning,
                                                     std::vector<std::uint32_t> kept,
                                                     std::string_view word) const {
  // Where the kept targets reduce to one class beside its constructors, only the class is kept.
  const std::uint32_t type = SoleNonConstructor(
      kept.size(), [&](std::size_t k) { return kept[k]; }, word);
  if (type != kUnlinked) kept = {type};
  std::string section;
  if (kept.size() > 1) {
    // A section narrowed once before is named after what it was narrowed from.
    section =
        meaning.all ? std::string(word) : meaning.section.substr(0, meaning.section.find('@'));
    std::uint32_t previous = kUnlinked;
    for (const std::uint32_t t : kept) {
      const std::uint32_t source = targets_[t].source;
      // Adjacent targets of one source add its path once, the first after '@' and the rest after
      // ','.
      if (previous == kUnlinked || targets_[previous].source != source) {
        section.append(previous == kUnlinked ? "@" : ",")
            .append(tree_.files[tree_.sources[source].file].path);
      }
      previous = t;
    }
  }
  // A single kept target leaves the section empty.
  meaning.all = false;
  meaning.targets = std::move(kept);
  meaning.section = std::move(section);
  return meaning;
}

}  // namespace lexpaint
