/*
 * Turns a failure in an owner's code into one error line saying where it happened. The catch-block
 * entry rethrows the current exception to learn its type and message, then passes both to the
 * formatter, which words the place by what the owner turns out to be. For authoring faults alone,
 * the owner's fields are also walked through their type information.
 */
#include "platform/core/fault.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace seaside {
namespace {

// A reference set to its constant needs no target, so both tests must fail.
bool unusableReference(const ValueOps& ops, void* value) {
    return !*ops.useConstant(value) && !ops.getTarget(value);
}

// The owner's reference fields (or lists of them) set to use a variable that have none:
// ", field \"amount\"" or ", fields \"a\", \"b\"".
std::string unusableFields(const TypeInfo& type, Identified* owner) {
    std::vector<std::string> names;
    for (const FieldInfo& field : type.fields) {
        void* value = field.address(owner);
        bool unusable = false;
        if (field.kind() == ValueKind::Reference) {
            unusable = unusableReference(*field.ops, value);
        } else if (field.kind() == ValueKind::List && field.ops->elementOps->kind == ValueKind::Reference) {
            // Stops at the first unusable element: the field is named once, however many fail.
            for (size_t i = 0, count = field.ops->size(value); i < count && !unusable; ++i)
                unusable = unusableReference(*field.ops->elementOps, field.ops->at(value, i));
        }
        if (unusable) names.push_back("\"" + field.name + "\"");
    }
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) out += (i == 0 ? "" : ", ") + names[i];
    // Starts with its own comma, so the caller can append it directly; empty when nothing is
    // unusable.
    return names.empty() ? "" : (names.size() == 1 ? ", field " : ", fields ") + out;
}

} // namespace

void reportFault(const Identified* owner, const char* what, bool authoring) {
    std::string where;
    if (auto* component = dynamic_cast<const Component*>(owner)) {
        where = component->type().shortName + " on '" + component->object().name() + "'";
        if (const Scene* scene = component->object().scene(); scene && !scene->path.empty())
            where += " (" + scene->path + ")";
        if (authoring) where += unusableFields(component->type(), const_cast<Identified*>(owner));
    } else if (auto* asset = dynamic_cast<const DataAsset*>(owner)) {
        where = asset->type().shortName + " asset '" + asset->name() + "'";
        if (authoring) where += unusableFields(asset->type(), const_cast<Identified*>(owner));
    } else if (auto* object = dynamic_cast<const SceneObject*>(owner)) {
        where = "'" + object->name() + "'";
    } else {
        where = "the engine";
    }
    Log::error("Fault in " + where + ": " + what);
}

void reportCurrentFault(const Identified* owner) {
    // AuthoringFault is itself a std::exception, so its handler must come first or the field names
    // would be lost.
    try {
        throw;
    } catch (const AuthoringFault& e) {
        reportFault(owner, e.what(), true);
    } catch (const std::exception& e) {
        reportFault(owner, e.what());
    } catch (...) {
        reportFault(owner, "unknown failure");
    }
}

} // namespace seaside
