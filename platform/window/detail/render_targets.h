// The off-screen targets the scene drawer needs beyond the window's frame buffer: a shadow map
// (a depth texture the sun's view is drawn into) and a multisampled frame resolved into the
// window's frame for antialiasing. Each is made on first use and again when its size changes.
#pragma once

namespace seaside {

class ShadowMap {
public:
    // Binds the map's frame buffer at `size` texels a side (made or remade as needed) and clears
    // its depth; false when the device cannot make it.
    bool begin(int size);
    unsigned texture() const { return texture_; }
    int size() const { return size_; }
    void destroy();

private:
    unsigned frameBuffer_ = 0, texture_ = 0;
    int size_ = 0;
};

class MultisampleFrame {
public:
    // Binds a frame of `samples` samples per pixel at the size (made or remade as needed); false
    // when the device cannot make it, and the caller draws straight into its own frame.
    bool begin(int width, int height, int samples);
    // Resolves the samples into the frame buffer `target` and binds it again.
    void resolveInto(unsigned target);
    void destroy();

private:
    unsigned frameBuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};

} // namespace seaside
