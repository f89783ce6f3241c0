#include "kit/getset/G_AddSetInstantiate.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <algorithm>

namespace seaside::kit {
namespace {
constexpr const char* kCreateEventTypeNames[] = {"Nothing", "OnActivate", "OnCreate", "OnTrigger"};
constexpr const char* kTransformTypeNames[] = {"Nothing", "WorldSpace", "ParantSpace"};

// Templates whose batches are being made, outermost first: a clone's own spawners wake inside the
// batch that made it.
std::vector<const SceneObject*>& templatesInProgress() {
    static std::vector<const SceneObject*> inProgress;
    return inProgress;
}

// Holds a template on that list for one batch, also when a setting's fault ends the batch early.
class BatchInProgress {
public:
    explicit BatchInProgress(const SceneObject* original) { templatesInProgress().push_back(original); }
    ~BatchInProgress() { templatesInProgress().pop_back(); }
    BatchInProgress(const BatchInProgress&) = delete;
    BatchInProgress& operator=(const BatchInProgress&) = delete;
};
} // namespace

void G_AddSetInstantiate::onCreate() {
    if (selectEventType == CreateEventType::OnCreate) instantiateBatch();
}

void G_AddSetInstantiate::onActivate() {
    if (selectEventType == CreateEventType::OnActivate) instantiateBatch();
}

void G_AddSetInstantiate::OnTriggerInstantiateList() {
    if (selectEventType == CreateEventType::OnTrigger) instantiateBatch();
}

// A clone of the spawner's own object or of one of its ancestors holds a copy of this spawner
// aimed at that clone; templates whose spawners clone each other close the same loop. Either
// would clone on waking without end.
bool G_AddSetInstantiate::wouldCloneWithoutEnd() const {
    const Transform& targetTransform = target->transform();
    if (&targetTransform == &transform() || transform().isChildOf(targetTransform)) return true;
    const std::vector<const SceneObject*>& inProgress = templatesInProgress();
    return std::find(inProgress.begin(), inProgress.end(), target.get()) != inProgress.end();
}

void G_AddSetInstantiate::instantiateBatch() {
    const bool clones =
        selectTransformType == TransformType::WorldSpace || selectTransformType == TransformType::ParantSpace;
    if (!clones || !target) return;
    if (wouldCloneWithoutEnd()) {
        Log::error("Clones would spawn themselves without end on: " + object().name());
        return;
    }
    const BatchInProgress batch(target.get());
    // listSize is read anew before each clone, so a clone's own hooks may change the batch.
    for (int32_t i = 0; i < listSize.Value() && target; ++i) {
        const Vector3 position = transform().position() + positionOffset.Value();
        SceneObject& clone = engine().instantiate(*target, position, Quaternion::identity());
        objectList.emplace_back(&clone);
        if (selectTransformType == TransformType::ParantSpace)
            clone.transform().setParent(&transform(), true);
        clone.setActive(false);
    }
}

void G_AddSetInstantiate::OnTriggerActivateOneByOne() {
    if (counter < 0 || counter >= static_cast<int32_t>(objectList.size())) return;
    SceneObject* clone = objectList[static_cast<size_t>(counter)].get();
    // A clone destroyed elsewhere would hold the cursor for good; pass over it.
    if (!clone) {
        if (++counter >= static_cast<int32_t>(objectList.size())) counter = 0;
        return;
    }
    if (clone->activeInHierarchy()) return;
    Transform* parent = clone->transform().parent();
    if (!parent) return;
    clone->transform().setPosition(parent->position());
    clone->transform().setRotation(parent->rotation());
    clone->setActive(true);
    if (++counter >= static_cast<int32_t>(objectList.size())) counter = 0;
}

void G_AddSetInstantiate::OnTriggerDeactivateList() {
    for (const Ref<SceneObject>& clone : objectList)
        if (clone) clone->setActive(false);
}

void G_AddSetInstantiate::reflect(TypeBuilder<G_AddSetInstantiate>& type) {
    type.name("Tarvell.GetSet.G_AddSetInstantiate").menu("_Tarvell/GetSet/G_AddSetInstantiate");
    type.field("selectEventType", &G_AddSetInstantiate::selectEventType)
        .enumNames(kCreateEventTypeNames)
        .hint("HINT: Select when a batch of clones is made!");
    type.field("selectTransformType", &G_AddSetInstantiate::selectTransformType)
        .enumNames(kTransformTypeNames)
        .hint("HINT: Select whether clones become children of this object!");
    type.field("target", &G_AddSetInstantiate::target).hint("HINT: Template object to clone!");
    type.field("listSize", &G_AddSetInstantiate::listSize).hint("HINT: Clones made per batch!");
    type.field("startPosition", &G_AddSetInstantiate::startPosition).hint("HINT: Start position, not used!");
    type.field("positionOffset", &G_AddSetInstantiate::positionOffset)
        .hint("HINT: Offset from this object where clones are made!");
    type.field("startRotation", &G_AddSetInstantiate::startRotation).hint("HINT: Start rotation, not used!");
    type.field("objectList", &G_AddSetInstantiate::objectList)
        .hint("HINT: Clones made so far, runtime only!")
        .runtimeOnly();
    type.field("counter", &G_AddSetInstantiate::counter)
        .hint("HINT: Next clone to bring out, runtime only!")
        .runtimeOnly();
    type.entry("OnTriggerInstantiateList", &G_AddSetInstantiate::OnTriggerInstantiateList);
    type.entry("OnTriggerActivateOneByOne", &G_AddSetInstantiate::OnTriggerActivateOneByOne);
    type.entry("OnTriggerDeactivateList", &G_AddSetInstantiate::OnTriggerDeactivateList);
}

} // namespace seaside::kit
