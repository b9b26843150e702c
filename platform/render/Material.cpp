/*
 * Looks up a material's named floats by a linear search in which the first entry of a name counts,
 * for writing as for reading.
 */
#include "platform/render/Material.h"

namespace platform {

void Material::SetFloat(std::string_view name, float value) {
    for (MaterialFloat& entry : floats) {
        if (entry.name == name) {
            entry.value = value;
            return;
        }
    }
    floats.push_back({std::string(name), value});
}

float Material::GetFloat(std::string_view name, float fallback) const {
    for (const MaterialFloat& entry : floats)
        if (entry.name == name) return entry.value;
    return fallback;
}

}  // namespace platform
