// The OpenGL copies of texture assets one drawer shows: uploaded from the decoded pixels on first
// use and again whenever they change.
#pragma once

#include "platform/core/handle.h"
#include "platform/window/detail/gl_objects.h"

#include <cstdint>
#include <unordered_map>

namespace seaside {

class Texture;

class TextureUploads {
public:
    explicit TextureUploads(TextureSampling sampling) : sampling_(sampling) {}

    // The texture's OpenGL name; 0 when it holds no pixels.
    unsigned nameOf(const Texture& texture);
    // Frees the copies of textures not asked for since the last call (gone or no longer shown).
    void freeUnused();
    // Frees every copy; the context must still be current.
    void destroy();

private:
    struct Upload {
        unsigned name = 0;
        // A texture made later at the same address is another asset: its identity tells them apart.
        LiveSlots::Id asset;
        uint64_t version = 0;
        bool used = false;
    };

    TextureSampling sampling_;
    std::unordered_map<const Texture*, Upload> uploads_;
};

} // namespace seaside
