/*
 * Keeps one OpenGL texture per asset address. nameOf uploads when the copy is missing or out of
 * date and marks the entry used; freeUnused deletes the unmarked entries and clears the marks for
 * the next round.
 */
#include "platform/window/detail/texture_uploads.h"

#include "platform/render/texture.h"
#include "platform/window/detail/gl.h"

namespace seaside {

// Pixels change only through Texture::setPixels, which moves the version on.
unsigned TextureUploads::nameOf(const Texture& texture) {
    if (!texture.loaded()) return 0;
    Upload& upload = uploads_[&texture];
    upload.used = true;
    // Identity and version must both match; a new asset at a known address, or changed pixels,
    // uploads again into the same OpenGL name.
    if (!upload.name || !(upload.asset == texture.liveId()) || upload.version != texture.version()) {
        if (!upload.name) glGenTextures(1, &upload.name);
        uploadRgba8(upload.name, texture.width(), texture.height(), texture.pixels().data(), sampling_);
        upload.asset = texture.liveId();
        upload.version = texture.version();
    }
    return upload.name;
}

void TextureUploads::freeUnused() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            glDeleteTextures(1, &it->second.name);
            it = uploads_.erase(it);
        }
    }
}

void TextureUploads::destroy() {
    for (auto& [texture, upload] : uploads_)
        glDeleteTextures(1, &upload.name);
    uploads_.clear();
}

} // namespace seaside
