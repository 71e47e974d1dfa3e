#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace engine {

struct ImagePassKind;

// A material for full-screen image passes: the names of its passes (see ImagePass), run in
// order, and the settings they read.
class Material : public Object {
    ENGINE_OBJECT(Material, Object)
public:
    static Ref<Material> Create(std::string name, std::vector<std::string> passes);

    std::vector<std::string> passes;
    // How strongly blending passes ("noise") mix into the picture, 0..1.
    float intensity = 0.25f;

private:
    friend class Graphics;
    // The passes looked up by name, kept while the names and the registered passes stay.
    mutable std::vector<std::string> foundFor_;
    mutable uint64_t foundGeneration_ = 0;
    mutable std::vector<const ImagePassKind*> found_;
};

}  // namespace engine
