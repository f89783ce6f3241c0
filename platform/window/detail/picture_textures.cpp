/*
 * Decodes a picture's bytes with stb_image on first request, uploads them as a mipmapped RGBA
 * texture and remembers the name by the picture's address. Later calls to `textureOf` return the
 * remembered name until `destroy` deletes the textures and empties the map.
 */
#include "platform/window/detail/picture_textures.h"

#include "platform/core/log.h"
#include "platform/ui/picture.h"
#include "platform/window/detail/gl.h"

#include <stb_image.h>

namespace seaside {

unsigned PictureTextures::textureOf(const Picture& picture) {
    const auto known = textures_.find(&picture);
    if (known != textures_.end()) return known->second;
    // The entry is made before decoding, so a picture that fails stays known as 0 and is neither
    // decoded nor logged again. The last argument of the load asks for 4 channels whatever the
    // file holds, which matches `GL_RGBA` below.
    unsigned& texture = textures_[&picture];
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(picture.bytes().data(), static_cast<int>(picture.bytes().size()), &width,
                                            &height, &channels, 4);
    if (!pixels) {
        Log::error(picture.path + ": picture " + picture.name() + ": the PNG does not decode: " + stbi_failure_reason());
        return texture = 0;
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    // Filtered, with mipmaps, so a picture scaled down with the canvas stays smooth.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

void PictureTextures::destroy() {
    for (auto& [picture, texture] : textures_)
        if (texture) glDeleteTextures(1, &texture);
    textures_.clear();
}

} // namespace seaside
