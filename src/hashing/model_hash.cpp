#include "hashing/model_hash.hpp"

#include "hashing/siphash.hpp"
#include "serialization/versions/v0/model.hpp"

namespace velmora {

std::uint64_t hash_model_content(const Model& model) {
    const wire::Message message = [&](wire::Writer& out) {
        encode_ser_model(out, model, encode_environment_for_hash);
    };
    const std::uint64_t size = wire::message_size(message);
    SipHasher hasher;
    hasher.write({reinterpret_cast<const char*>(&size), sizeof size});
    // `==` finds 0.0 and -0.0 equal, so equal models hash alike only if the sign of a zero is left out.
    wire::write_message(message, [&](std::string_view piece) { hasher.write(piece); }, wire::Zeros::Unsigned);
    return hasher.finish();
}

}  // namespace velmora
