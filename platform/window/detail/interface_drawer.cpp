#include "platform/window/detail/interface_drawer.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/mesh_text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/window/detail/gl.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace seaside {
namespace {

// A system font that reads well at every size, in the order tried; ImGui's own bitmap font
// otherwise.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
constexpr float kFontSizes[] = {16, 32, 64};

// A text in the scene is half a world unit tall (at scale 1), held readable.
constexpr float kMeshTextHeight = 0.5f;
constexpr float kMeshTextMinimumPixels = 8;
constexpr float kMeshTextMaximumPixels = 256;

constexpr Color kButtonFace{0.92f, 0.92f, 0.92f, 1};
constexpr Color kButtonEdge{0.35f, 0.35f, 0.35f, 1};

ImU32 packed(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a});
}

ImVec2 im(const Vector2& v) {
    return {v.x, v.y};
}

bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

Canvas* enabledCanvasOn(const SceneObject& object) {
    for (Canvas* canvas : object.getComponents<Canvas>())
        if (canvas->enabled()) return canvas;
    return nullptr;
}

// Where the rectangle's edge is met by the half-line from its centre at `angle` (radians from
// straight up, clockwise).
Vector2 edgePointAt(const Rect& r, float angle) {
    const Vector2 centre = r.center();
    const float dx = std::sin(angle), dy = std::cos(angle);
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float t = 1e30f;
    if (std::abs(dx) > 1e-6f) t = std::min(t, hw / std::abs(dx));
    if (std::abs(dy) > 1e-6f) t = std::min(t, hh / std::abs(dy));
    return {centre.x + dx * t, centre.y + dy * t};
}

} // namespace

void InterfaceDrawer::loadFonts(ImFontAtlas& atlas) {
    fonts_.clear();
    for (const char* file : kFontFiles) {
        if (!std::ifstream(file, std::ios::binary).good()) continue;
        for (float size : kFontSizes)
            if (ImFont* font = atlas.AddFontFromFileTTF(file, size, nullptr, atlas.GetGlyphRangesDefault()))
                fonts_.push_back(font);
        if (!fonts_.empty()) return;
    }
    fonts_.push_back(atlas.AddFontDefault());
}

ImFont* InterfaceDrawer::fontFor(float pixelSize) const {
    for (ImFont* font : fonts_)
        if (font->FontSize >= pixelSize) return font;
    return fonts_.back();
}

Color InterfaceDrawer::tinted(const Color& c, Tint tint) {
    switch (tint) {
    case Tint::Pressed: // darker while held
        return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
    case Tint::Greyed: { // most of the hue gone, partly see-through
        const float grey = 0.3f + 0.4f * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
        const auto toGrey = [&](float v) { return v + (grey - v) * 0.8f; };
        return {toGrey(c.r), toGrey(c.g), toGrey(c.b), c.a * 0.7f};
    }
    case Tint::None:
        break;
    }
    return c;
}

Vector2 InterfaceDrawer::toImGui(const Vector2& screen) const {
    return {screen.x / pixelsPerPoint_.x, (height_ - screen.y) / pixelsPerPoint_.y};
}

void InterfaceDrawer::draw(Engine& engine, ImDrawList& list, int drawableHeight, Vector2 pixelsPerPoint) {
    list_ = &list;
    engine_ = &engine;
    height_ = static_cast<float>(drawableHeight);
    pixelsPerPoint_ = pixelsPerPoint;

    drawDebugLines(engine);
    drawMeshTexts(engine);

    std::vector<Canvas*> canvases;
    for (Canvas* canvas : engine.findAll<Canvas>())
        if (canvas->isActiveAndEnabled()) canvases.push_back(canvas);
    // The order the pointer's raycast assumes: sorting order, then hierarchy; later on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases)
        drawCanvas(canvas->object(), canvas->rect(), canvas->toScreen(), Tint::None, true);

    for (const UiLabel& label : engine.ui().labels())
        if (finite(label.screenRect))
            drawText(label.text, label.screenRect, label.alignment, static_cast<float>(label.fontSize),
                     label.color);
    list_ = nullptr;
    engine_ = nullptr;
}

// The scene's depth where the text's point lands, against the point's own: something drawn
// nearer there hides the text. The depth buffer of the frame just drawn is read back at that
// one pixel.
bool InterfaceDrawer::hiddenByTheScene(const Camera& camera, const Vector3& at) const {
    const int x = static_cast<int>(std::floor(at.x)), y = static_cast<int>(std::floor(at.y));
    if (x < 0 || y < 0 || x >= camera.pixelWidth() || y >= camera.pixelHeight()) return false;
    const float nearPlane = camera.nearClipPlane(), farPlane = camera.farClipPlane();
    if (!(farPlane > nearPlane)) return false;
    // The same depth the scene's projection writes, mapped to 0..1.
    const float ndc = camera.orthographic()
                          ? 2 * (at.z - nearPlane) / (farPlane - nearPlane) - 1
                          : (farPlane + nearPlane) / (farPlane - nearPlane) -
                                2 * farPlane * nearPlane / ((farPlane - nearPlane) * at.z);
    float scene = 1;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &scene);
    return scene < (ndc + 1) * 0.5f - 1e-4f;
}

// Segments cut at the near plane, so a line running behind the camera still shows its front part.
void InterfaceDrawer::drawDebugLines(Engine& engine) {
    const std::vector<DebugLine>& lines = engine.ui().debugLines();
    Camera* camera = lines.empty() ? nullptr : Camera::main(engine);
    if (!camera) return;
    const Vector3 eye = camera->transform().position(), forward = camera->transform().forward();
    const float nearPlane = camera->nearClipPlane();
    for (const DebugLine& line : lines) {
        Vector3 a = line.from, b = line.to;
        const float da = Vector3::dot(a - eye, forward), db = Vector3::dot(b - eye, forward);
        if (!(da >= nearPlane || db >= nearPlane)) continue;
        if (da < nearPlane) a = a + (b - a) * ((nearPlane - da) / (db - da));
        if (db < nearPlane) b = b + (a - b) * ((nearPlane - db) / (da - db));
        const Vector3 sa = camera->worldToScreenPoint(a), sb = camera->worldToScreenPoint(b);
        if (!std::isfinite(sa.x) || !std::isfinite(sa.y) || !std::isfinite(sb.x) || !std::isfinite(sb.y))
            continue;
        list_->AddLine(im(toImGui(sa)), im(toImGui(sb)), packed(line.color), 2.0f);
    }
}

void InterfaceDrawer::drawMeshTexts(Engine& engine) {
    Camera* camera = Camera::main(engine);
    if (!camera) return;
    const float screenHeight = static_cast<float>(camera->pixelHeight());
    for (MeshText* mesh : engine.findAll<MeshText>()) {
        if (!mesh->isActiveAndEnabled() || mesh->text.empty()) continue;
        const Vector3 at = camera->worldToScreenPoint(mesh->transform().position());
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || at.z < camera->nearClipPlane() ||
            at.z > camera->farClipPlane())
            continue;
        const float viewHeight = camera->orthographic()
                                     ? 2 * camera->orthographicSize()
                                     : 2 * at.z * std::tan(camera->fieldOfView() * 0.5f * kDegToRad);
        if (hiddenByTheScene(*camera, at)) continue;
        const float worldHeight = kMeshTextHeight * std::abs(mesh->transform().lossyScale().y);
        const float pixels = std::clamp(worldHeight * screenHeight / viewHeight, kMeshTextMinimumPixels,
                                        kMeshTextMaximumPixels);
        // Centred on the object, a soft shadow under it so it reads over any background.
        const Rect box{at.x - 2000, at.y - 2000, 4000, 4000};
        const Color shadow{0, 0, 0, 0.6f * mesh->color.a};
        const float offset = std::max(1.0f, pixels / 16);
        drawText(mesh->text, {box.x + offset, box.y - offset, box.width, box.height},
                 TextAlignment::MiddleCenter, pixels, shadow);
        drawText(mesh->text, box, TextAlignment::MiddleCenter, pixels, mesh->color);
    }
}

void InterfaceDrawer::drawCanvas(SceneObject& object, const Rect& parentRect, const Affine3& parentPlane,
                                 Tint tint, bool isCanvasRoot) {
    if (!object.activeInHierarchy()) return;
    // The same layout walk as the pointer's hit search: an element places itself in its parent's
    // rectangle; objects without a RectTransform are plain groups. The canvas's own object is the
    // whole canvas.
    Rect rect = parentRect;
    Affine3 plane = parentPlane;
    if (!isCanvasRoot)
        if (RectTransform* element = object.getComponent<RectTransform>()) {
            const RectPlacement placement = element->placementIn(parentRect);
            rect = placement.rect;
            plane = parentPlane * Affine3::placing(placement);
        }
    for (Button* button : object.getComponents<Button>()) {
        if (!button->isActiveAndEnabled()) continue;
        if (!button->interactable)
            tint = Tint::Greyed;
        else if (button->isPressed() && tint == Tint::None)
            tint = Tint::Pressed;
    }
    const bool hasImage =
        std::any_of(object.components().begin(), object.components().end(), [](const auto& c) {
            return c->isActiveAndEnabled() && dynamic_cast<const Image*>(c.get());
        });
    if (finite(rect)) {
        bool faceDrawn = false;
        for (const auto& component : object.components()) {
            if (!component->isActiveAndEnabled()) continue;
            if (auto* image = dynamic_cast<const Image*>(component.get())) {
                drawImage(*image, rect, plane, tint);
            } else if (dynamic_cast<const Button*>(component.get()) && !hasImage && !faceDrawn) {
                // A button without a picture of its own still shows where it can be pressed.
                drawButtonFace(rect, plane, tint);
                faceDrawn = true;
            } else if (auto* text = dynamic_cast<const Text*>(component.get())) {
                // Text stays upright: it fills the screen box around its turned rectangle.
                Vector2 low{1e30f, 1e30f}, high{-1e30f, -1e30f};
                for (const Vector3& local :
                     {Vector3{rect.x, rect.y, 0}, Vector3{rect.x, rect.yMax(), 0},
                      Vector3{rect.xMax(), rect.yMax(), 0}, Vector3{rect.xMax(), rect.y, 0}}) {
                    const Vector3 p = plane.point(local);
                    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
                    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
                }
                const Rect screen{low.x, low.y, high.x - low.x, high.y - low.y};
                const float pixelSize = static_cast<float>(text->fontSize) * plane.y.length();
                drawText(text->text, screen, text->alignment, pixelSize, tinted(text->color, tint));
            }
        }
    }
    for (Transform* child : object.transform().children())
        // A nested canvas is a root of its own, drawn in its own turn.
        if (!enabledCanvasOn(child->object())) drawCanvas(child->object(), rect, plane, tint, false);
}

void InterfaceDrawer::drawImage(const Image& image, const Rect& rect, const Affine3& plane, Tint tint) {
    const ImU32 colour = packed(tinted(image.color, tint));
    const float fill = image.fillAmount();
    if (!(fill > 0)) return;
    const auto corner = [&](float x, float y) { return im(toImGui(plane.point({x, y, 0}))); };
    // Its picture, tinted by its colour; the plain colour without one (or one holding no pixels).
    unsigned texture = 0;
    if (!image.picture.empty() && engine_)
        if (const Texture* picture = engine_->assets().find<Texture>(image.picture))
            texture = pictures_.nameOf(*picture);
    // A point of the rectangle and where it lies in the picture (rows from the top).
    const auto uv = [&](float x, float y) {
        return ImVec2((x - rect.x) / rect.width, 1 - (y - rect.y) / rect.height);
    };
    const auto quad = [&](float x0, float y0, float x1, float y1) {
        if (texture)
            list_->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(texture)), corner(x0, y0),
                                corner(x0, y1), corner(x1, y1), corner(x1, y0), uv(x0, y0), uv(x0, y1), uv(x1, y1),
                                uv(x1, y0), colour);
        else
            list_->AddQuadFilled(corner(x0, y0), corner(x0, y1), corner(x1, y1), corner(x1, y0), colour);
    };
    switch (image.fillMethod) {
    case ImageFillMethod::Horizontal:
        quad(rect.x, rect.y, rect.x + rect.width * fill, rect.yMax());
        return;
    case ImageFillMethod::Vertical:
        quad(rect.x, rect.y, rect.xMax(), rect.y + rect.height * fill);
        return;
    case ImageFillMethod::Radial360:
        break;
    }
    // A pie from straight up, clockwise, clipped by the rectangle: drawn as wedges of at most half
    // a turn, each convex, without edge smoothing so the wedges meet without a seam.
    const float twoPi = 2 * std::numbers::pi_v<float>;
    const float end = twoPi * fill;
    const ImDrawListFlags flags = list_->Flags;
    list_->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (float start = 0; start < end; start += twoPi / 2) {
        const float stop = std::min(end, start + twoPi / 2);
        std::vector<float> angles;
        constexpr int kSteps = 48;
        for (int i = 0; i <= kSteps; ++i)
            angles.push_back(start + (stop - start) * static_cast<float>(i) / kSteps);
        std::vector<ImVec2> points{corner(rect.center().x, rect.center().y)};
        std::vector<ImVec2> uvs{uv(rect.center().x, rect.center().y)};
        for (float angle : angles) {
            const Vector2 p = edgePointAt(rect, angle);
            points.push_back(corner(p.x, p.y));
            uvs.push_back(uv(p.x, p.y));
        }
        if (!texture) {
            list_->AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), colour);
            continue;
        }
        // The picture's wedge as a fan of triangles (each a quad with two corners at one point).
        list_->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(texture)));
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            list_->PrimReserve(6, 4);
            list_->PrimQuadUV(points[0], points[i], points[i + 1], points[i + 1], uvs[0], uvs[i], uvs[i + 1],
                              uvs[i + 1], colour);
        }
        list_->PopTextureID();
    }
    list_->Flags = flags;
}

void InterfaceDrawer::drawButtonFace(const Rect& rect, const Affine3& plane, Tint tint) {
    const auto corner = [&](float x, float y) { return im(toImGui(plane.point({x, y, 0}))); };
    const ImVec2 a = corner(rect.x, rect.y), b = corner(rect.x, rect.yMax()),
                 c = corner(rect.xMax(), rect.yMax()), d = corner(rect.xMax(), rect.y);
    list_->AddQuadFilled(a, b, c, d, packed(tinted(kButtonFace, tint)));
    list_->AddQuad(a, b, c, d, packed(tinted(kButtonEdge, tint)), 2.0f);
}

void InterfaceDrawer::drawText(const std::string& text, const Rect& screenRect, TextAlignment alignment,
                               float pixelSize, Color color) {
    if (text.empty() || !(pixelSize > 0) || !std::isfinite(pixelSize) || !(color.a > 0)) return;
    ImFont* font = fontFor(pixelSize);
    const float size = pixelSize / pixelsPerPoint_.y; // ImGui units
    const float scale = size / font->FontSize;
    const float wrapWidth = screenRect.width / pixelsPerPoint_.x;

    // Lines: explicit breaks, then words wrapped to the rectangle's width.
    struct Line {
        const char* begin;
        const char* end;
    };
    std::vector<Line> lines;
    const char* const textEnd = text.data() + text.size();
    for (const char* cursor = text.data(); cursor <= textEnd;) {
        const char* lineEnd = std::find(cursor, textEnd, '\n');
        const char* begin = cursor;
        while (true) {
            const char* cut =
                wrapWidth > 0 ? font->CalcWordWrapPositionA(scale, begin, lineEnd, wrapWidth) : lineEnd;
            if (cut == begin && begin < lineEnd) cut = begin + 1; // a word wider than the line
            lines.push_back({begin, cut});
            begin = cut;
            while (begin < lineEnd && *begin == ' ')
                ++begin;
            if (begin >= lineEnd) break;
        }
        cursor = lineEnd + 1;
    }

    const int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
    const Vector2 topLeft = toImGui(Vector2{screenRect.x, screenRect.yMax()});
    const float width = screenRect.width / pixelsPerPoint_.x, height = screenRect.height / pixelsPerPoint_.y;
    const float blockHeight = size * static_cast<float>(lines.size());
    float y = topLeft.y + (row == 0 ? 0 : row == 1 ? (height - blockHeight) * 0.5f : height - blockHeight);
    const ImU32 colour = packed(color);
    for (const Line& line : lines) {
        const float lineWidth = font->CalcTextSizeA(size, 1e30f, 0, line.begin, line.end).x;
        const float x = topLeft.x + (column == 0   ? 0
                                     : column == 1 ? (width - lineWidth) * 0.5f
                                                   : width - lineWidth);
        list_->AddText(font, size, {std::round(x), std::round(y)}, colour, line.begin, line.end);
        y += size;
    }
}

} // namespace seaside
