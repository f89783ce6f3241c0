// Shader programs and picture textures made the same way by every drawer of the window.
#pragma once

#include <string>

namespace seaside {

// Compiles and links a program from its two stages. 0 on failure, with `error` naming the shader
// (`what`: "scene", "sprite", ...) and the driver's log.
unsigned linkProgram(const char* vertexSource, const char* fragmentSource, const char* what, std::string& error);

enum class TextureSampling {
    Linear,          // sprites: drawn near their own size
    Mipmapped,       // interface pictures: scaled down with the canvas
    MipmappedRepeat, // model pictures: drawn at any distance, their coordinates wrap
};

// Fills `texture` with RGBA8 pixels (rows from the top, tightly packed) and sets its sampling.
// Leaves no texture bound.
void uploadRgba8(unsigned texture, int width, int height, const void* pixels, TextureSampling sampling);

} // namespace seaside
