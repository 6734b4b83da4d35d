// What the passes of one run have found out.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "utils/rc.hpp"
#include "utils/shared_list.hpp"

namespace velmora {

/// A finding of a pass. It never changes, so caches and logs share it.
class Analysis {
  public:
    virtual ~Analysis() = default;
    virtual std::string text() const = 0;
};

/// Null stands for no result.
using AnalysisResult = std::shared_ptr<const Analysis>;

/// Results under the names of their passes, in the order in which the names first came. Copies share their
/// entries until one is written.
class AnalysisCache {
  public:
    using Place = std::uint64_t;
    enum class Source : std::uint8_t { Analysis, Transformation };

    AnalysisResult lookup(std::string_view name) const;

    /// Null unless the entry is a `Result`.
    template <class Result>
    std::shared_ptr<const Result> lookup_as(std::string_view name) const {
        return std::dynamic_pointer_cast<const Result>(lookup(name));
    }

    /// A name that is held keeps its place.
    void insert(const std::string& name, AnalysisResult result, Source source);

    /// The next place in the order, for a later `insert_beneath`.
    Place reserve_place() { return places_++; }
    /// Inserts as if it had been done when `place` was reserved and every other entry written again since.
    void insert_beneath(Place place, const std::string& name, AnalysisResult result);

    /// The cache for undoing a step of the transformation `name` that produced `own`, which may be null.
    /// What other steps of that name produced is out of sight.
    AnalysisCache for_undoing(const std::string& name, const AnalysisResult& own) const;

    /// A line for each entry, with the names aligned on the right.
    std::string text() const;

  private:
    struct Entry {
        Place place;
        AnalysisResult result;
        Source source = Source::Analysis;
    };

    CopyOnWrite<std::map<std::string, Entry, std::less<>>> results_;
    SharedList<AnalysisResult> replaced_results_;  ///< Never read: they live as long as the cache.
    Place places_ = 0;
};

}  // namespace velmora
