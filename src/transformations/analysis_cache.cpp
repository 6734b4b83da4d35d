#include "transformations/analysis_cache.hpp"

#include <algorithm>

#include "utils/text.hpp"
#include "utils/unicode.hpp"

namespace velmora {

AnalysisResult AnalysisCache::lookup(std::string_view name) const {
    const auto found = results_->find(name);
    return found == results_->end() ? nullptr : found->second.result;
}

void AnalysisCache::insert(const std::string& name, AnalysisResult result, Source source) {
    Entry& entry = results_.edit().try_emplace(name, Entry{reserve_place()}).first->second;
    if (entry.result) replaced_results_.edit().push_back(std::move(entry.result));
    entry = {entry.place, std::move(result), source};
}

void AnalysisCache::insert_beneath(Place place, const std::string& name, AnalysisResult result) {
    Entry& entry = results_.edit().try_emplace(name, Entry{place, std::move(result)}).first->second;
    entry.place = std::min(entry.place, place);
}

AnalysisCache AnalysisCache::for_undoing(const std::string& name, const AnalysisResult& own) const {
    AnalysisCache copy = *this;
    const auto found = results_->find(name);
    const bool held = found != results_->end();
    if (held && found->second.result == own) return copy;
    if (own) {
        copy.results_.edit().try_emplace(name, Entry{copy.reserve_place()}).first->second.result = own;
    } else if (held && found->second.source == Source::Transformation) {
        copy.results_.edit().erase(name);
    }
    return copy;
}

std::string AnalysisCache::text() const {
    std::map<Place, std::pair<std::string_view, const Analysis*>> in_order;
    std::size_t width = 1;
    for (const auto& [name, entry] : *results_) {
        in_order[entry.place] = {name, entry.result.get()};
        width = std::max(width, name.size() + 1);
    }
    return join(in_order, "\n", [&](const auto& placed) {
        const auto [name, result] = placed.second;
        return concat(std::string(width - character_count(name), ' '), name, ": ", result->text());
    });
}

}  // namespace velmora
