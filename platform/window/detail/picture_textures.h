// The OpenGL textures of the interface's pictures, decoded from their PNG bytes on first use and
// kept while the window lives.
#pragma once

#include <map>

namespace seaside {

class Picture;

class PictureTextures {
public:
    // The picture's texture; 0 when its bytes do not decode (the image then shows its colour).
    unsigned textureOf(const Picture& picture);
    // Frees every texture; the context must still be current.
    void destroy();

private:
    std::map<const Picture*, unsigned> textures_;
};

} // namespace seaside
