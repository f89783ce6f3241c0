/*
 * Manages two off-screen frame buffers that are kept between frames. In both classes `begin`
 * compares the request with what exists, rebuilds on a difference and leaves its frame buffer
 * bound, so the caller has to bind its own again; for the multisampled frame `resolveInto` does
 * that. A failed build is torn down to zeros, which makes the next `begin` try afresh.
 */
#include "platform/window/detail/render_targets.h"

#include "platform/window/detail/gl.h"

#include <algorithm>

namespace seaside {

bool ShadowMap::begin(int size) {
    if (size != size_ || !frameBuffer_) {
        destroy();
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // Compared in the sampler, filtered: four comparisons blended per lookup.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Comparison mode is what a `sampler2DShadow` needs: a lookup gives 1 where the tested
        // depth is at most the stored one, meaning lit, and 0 where something nearer to the sun
        // was drawn.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &frameBuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
        const GLenum none = GL_NONE;
        // There is no colour attachment, so colour drawing and reading are turned off for this
        // frame buffer.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        size_ = size;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            destroy();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    // The viewport stays at the map's size afterwards; the caller must set its own before drawing
    // the frame.
    glViewport(0, 0, size_, size_);
    glClearDepthf(1);
    glClear(GL_DEPTH_BUFFER_BIT);
    return true;
}

void ShadowMap::destroy() {
    glDeleteFramebuffers(1, &frameBuffer_);
    glDeleteTextures(1, &texture_);
    frameBuffer_ = texture_ = 0;
    size_ = 0;
}

bool MultisampleFrame::begin(int width, int height, int samples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples = std::min(samples, static_cast<int>(most));
    // Asking for 8 samples on a device that allows 4 gives 4. Below 2 there is nothing to resolve,
    // so nothing is made or bound.
    if (samples < 2) return false;
    // Compared after the cap: otherwise a request of 8 held at 4 would differ from `samples_` at
    // each call and rebuild the buffers every frame.
    if (!frameBuffer_ || width != width_ || height != height_ || samples != samples_) {
        destroy();
        glGenFramebuffers(1, &frameBuffer_);
        glGenRenderbuffers(1, &colorBuffer_);
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
        width_ = width;
        height_ = height;
        samples_ = samples;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            destroy();
            return false;
        }
    }
    // Neither clears nor sets the viewport; both are left to the caller.
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    return true;
}

void MultisampleFrame::resolveInto(unsigned target) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Both rectangles have the same size because a multisampled source cannot be scaled by a blit.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The depth goes along, so what is drawn later (texts hidden behind the scene) can test it.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void MultisampleFrame::destroy() {
    glDeleteFramebuffers(1, &frameBuffer_);
    glDeleteRenderbuffers(1, &colorBuffer_);
    glDeleteRenderbuffers(1, &depthBuffer_);
    frameBuffer_ = colorBuffer_ = depthBuffer_ = 0;
    width_ = height_ = samples_ = 0;
}

} // namespace seaside
