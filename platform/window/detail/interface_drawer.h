// Draws the interface model with Dear ImGui over the scene: the frame's debug lines, texts placed
// in the scene, then the canvases (by sorting order, elements in hierarchy order), then the
// frame's immediate labels.
#pragma once

#include "platform/core/math.h"
#include "platform/ui/ui.h"
#include "platform/window/detail/texture_uploads.h"

#include <vector>

struct ImDrawList;
struct ImFont;
struct ImFontAtlas;

namespace seaside {

class Camera;
class Engine;
class Image;
class Text;

class InterfaceDrawer {
public:
    // Adds the interface fonts to the atlas (a clear sans-serif at a few sizes when the system
    // has one, else ImGui's own); the first is the overlay's. Call before the atlas is built.
    void loadFonts(ImFontAtlas& atlas);

    // `pixelsPerPoint` is drawable pixels per ImGui unit (above 1 on high-density screens).
    void draw(Engine& engine, ImDrawList& list, int drawableHeight, Vector2 pixelsPerPoint);
    // Frees the pictures' textures; the context must still be current.
    void destroy() { pictures_.destroy(); }

private:
    // How a button's subtree is shown.
    enum class Tint { None, Pressed, Greyed };
    static Color tinted(const Color& color, Tint tint);

    void drawDebugLines(Engine& engine);
    void drawMeshTexts(Engine& engine);
    bool hiddenByTheScene(const Camera& camera, const Vector3& at) const;
    void drawCanvas(SceneObject& object, const Rect& rect, const Affine3& plane, Tint tint,
                    bool isCanvasRoot);
    void drawImage(const Image& image, const Rect& rect, const Affine3& plane, Tint tint);
    void drawButtonFace(const Rect& rect, const Affine3& plane, Tint tint);
    // Lines broken to the rectangle's width and placed by the alignment, in screen pixels.
    void drawText(const std::string& text, const Rect& screenRect, TextAlignment alignment, float pixelSize,
                  Color color);
    ImFont* fontFor(float pixelSize) const;

    Vector2 toImGui(const Vector2& screen) const;
    Vector2 toImGui(const Vector3& screen) const { return toImGui(Vector2{screen.x, screen.y}); }

    std::vector<ImFont*> fonts_; // by size, smallest first
    // Kept while the window lives: a canvas shown again needs no new upload.
    TextureUploads pictures_{TextureSampling::Mipmapped};
    Engine* engine_ = nullptr; // while drawing
    ImDrawList* list_ = nullptr;
    float height_ = 0;
    Vector2 pixelsPerPoint_{1, 1};
};

} // namespace seaside
