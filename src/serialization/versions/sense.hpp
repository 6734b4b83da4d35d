#pragma once

#include "core/model/sense.hpp"
#include "serialization/errors.hpp"

namespace velmora {

/// A sense is written as "Minimize" or "Maximize", and also read as "Min" or "Max".
inline Decoded<Sense> decode_sense(std::string_view text) {
    for (const Sense sense : {Sense::Min, Sense::Max}) {
        if (text == format_sense(sense) || text == sense_names[std::to_underlying(sense)]) return sense;
    }
    return decode_error("Matching variant not found");
}

}  // namespace velmora
