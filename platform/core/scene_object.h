// Scene objects and their transforms: the scene graph every component lives in.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

#include <memory>
#include <string>
#include <vector>

namespace seaside {

class Engine;
struct Scene;

enum class Space { World, Self };

// Position, rotation and scale relative to the parent; world values are derived on demand.
class Transform {
public:
    explicit Transform(SceneObject& owner) : object_(&owner) {}

    SceneObject& object() const { return *object_; }

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& position) { localPosition_ = position; }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& rotation) { localRotation_ = rotation.normalized(); }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(const Vector3& scale) { localScale_ = scale; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& degrees) { localRotation_ = Quaternion::euler(degrees); }

    Vector3 position() const;
    void setPosition(const Vector3& position);
    Quaternion rotation() const;
    void setRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& degrees) { setRotation(Quaternion::euler(degrees)); }
    // World scale, exact while no parent combines rotation with uneven scale.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 transformPoint(const Vector3& local) const;
    Vector3 inverseTransformPoint(const Vector3& world) const;
    Vector3 transformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(const Vector3& world) const { return rotation().inverse() * world; }

    void translate(const Vector3& delta, Space space = Space::Self);
    // Euler degrees as Quaternion::euler reads them; a turn about one axis (the other two 0)
    // costs one sine and one cosine.
    void rotate(const Vector3& degrees, Space space = Space::Self) {
        if (space == Space::Self)
            localRotation_ = Quaternion::normalizedProduct(localRotation_, Quaternion::euler(degrees));
        else
            setRotation(Quaternion::euler(degrees) * rotation());
    }
    // Turns forward towards the target, up as close to worldUp as it can.
    void lookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    // Re-parents; keeps the world pose unless keepWorld is false. Null makes it a root of its
    // scene. Refused (error logged) when it would make a cycle or either side is being destroyed.
    // The object (de)activates at once when its parent's state says so.
    void setParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_ ? *children_ : noChildren(); }
    int childCount() const { return static_cast<int>(children().size()); }
    Transform* child(int index) const { return children().at(index); }
    Transform* find(std::string_view childName) const;
    bool isChildOf(const Transform& ancestor) const;

private:
    friend class SceneObject;
    friend class Engine;

    static const std::vector<Transform*>& noChildren();
    // The child list to add to, made with the first child.
    std::vector<Transform*>& childList() {
        if (!children_) children_ = std::make_unique<std::vector<Transform*>>();
        return *children_;
    }

    SceneObject* object_;
    Transform* parent_ = nullptr;
    // Made with the first child: most objects of a large scene have none.
    std::unique_ptr<std::vector<Transform*>> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};

class SceneObject : public Identified {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Engine& engine() const { return *engine_; }
    Scene* scene() const { return scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The id its content file gives it ("" for objects made in code and for copies); a template
    // object's root has its template file's path. Tools name objects by it as the files do.
    const std::string& id() const { return id_; }
    void setId(std::string id) { id_ = std::move(id); }
    const std::string& tag() const { return *tag_; }
    void setTag(std::string_view tag) { tag_ = internTag(tag); }
    bool compareTag(std::string_view tag) const { return *tag_ == tag; }
    // The object as log lines show it: its name, then its type label in parentheses,
    // "Gate (SceneObject)".
    std::string toString() const;
    int layer() const { return layer_; }
    // Layers are 0..31; another value is refused with an error and the layer stays.
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation and deactivation run the components' hooks at once, for the whole subtree.
    void setActive(bool active);
    // The built-in entry point of response lists.
    void SetActive(bool active) { setActive(active); }

    // Lives in the engine's scene of objects that survive loads.
    bool keptAcrossLoads() const;
    bool isTemplate() const { return isTemplate_; }
    bool destroyed() const { return destroyed_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // On a live active object the component is created and activated at once; otherwise when the
    // object first becomes active in the hierarchy.
    template <class T> T& addComponent() { return static_cast<T&>(addComponent(Registry::typeOf<T>())); }
    Component& addComponent(const TypeInfo& type);

    template <class T> T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) found.push_back(t);
        return found;
    }
    // This object first, then its subtree depth-first; inactive objects only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->object().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    Component* getComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    Component& addComponent(std::unique_ptr<Component> component);
    // Tags are a small vocabulary shared by many objects: each is kept once, for the process.
    static const std::string* internTag(std::string_view tag);

    Engine* engine_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string id_;
    const std::string* tag_;
    uint8_t layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    // False while the object is being built (loading, cloning) or is a template: no hooks run.
    bool live_ = false;
    bool isTemplate_ = false;
    bool destroyed_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::transform() const { return object_->transform(); }
inline Engine& Component::engine() const { return object_->engine(); }

} // namespace seaside
