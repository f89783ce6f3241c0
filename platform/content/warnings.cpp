// What lint points out without refusing it: interface elements that no canvas holds (they are
// never laid out or drawn) and components whose required fields are empty (they do nothing).
// References set to use a variable that name none are warned of where they are read (kinds.cpp).
#include "platform/content/detail/loader.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace seaside::content {
namespace {

struct Orphan {
    const Plan* plan;
    const NodePlan* node;
    const TypeInfo* element;
};

std::string nameOf(const Plan& plan, const NodePlan& node) { return plan.nameOf(static_cast<size_t>(&node - plan.nodes.data())); }

} // namespace

void Checker::warn(const Document& doc, const Value& at, std::string message) {
    warnings_.push_back({doc.name, doc.pointerPrefix + at.pointer(), at.line(), std::move(message), 0, true});
}

void Checker::warn(const Scope& scope, int node, std::string message) {
    warnings_.push_back({scope.doc.name, nodePointer(scope, node), static_cast<int>(scope.nodeLines[node]),
                         std::move(message), 0, true});
}

void Checker::requiredWarnings(const TypeInfo& type, const Value& component, const Scope& scope) {
    for (const FieldInfo& field : type.fields) {
        if (!field.required) continue;
        const Value* written = component.find(field.name);
        if (written && !written->isNull()) continue;
        warn(scope.doc, written ? *written : component,
             type.shortName + "'s \"" + field.name + "\" is empty, so it does nothing" +
                 (field.hint.empty() ? std::string() : " (" + field.hint + ")"));
    }
}

void Checker::interfaceWarnings(const Scope& scope) {
    const TypeInfo& canvas = Registry::typeOf<Canvas>();
    // In the order a message names them: what the eye misses first.
    const TypeInfo* elements[] = {&Registry::typeOf<Text>(), &Registry::typeOf<Image>(), &Registry::typeOf<Button>(),
                                  &Registry::typeOf<RectTransform>()};
    // Whether a node has a canvas, and its interface element (null when none).
    auto kinds = [&](const Plan& plan, const NodePlan& node) {
        bool hasCanvas = false;
        const TypeInfo* element = nullptr;
        for (const ComponentPlan& c : plan.componentsOf(node)) hasCanvas = hasCanvas || (c.type && isA(*c.type, canvas));
        for (const TypeInfo* e : elements)
            for (const ComponentPlan& c : plan.componentsOf(node))
                if (!element && c.type && isA(*c.type, *e)) element = c.type;
        return std::pair{hasCanvas, element};
    };
    // The elements of a plan no canvas holds, given whether its root's parent is under one; those
    // below an element already found are left out, so each canvas-less tree is named once.
    std::function<void(const Plan&, bool, int, std::vector<Orphan>&)> orphans =
        [&](const Plan& plan, bool rootUnder, int depth, std::vector<Orphan>& out) {
            if (depth > kMaxObjectDepth) return;
            std::vector<char> under(plan.nodes.size()), found(plan.nodes.size());
            for (size_t i = 0; i < plan.nodes.size(); ++i) {
                const NodePlan& node = plan.nodes[i];
                const bool parentUnder = node.parent < 0 ? rootUnder : under[node.parent] != 0;
                const bool parentFound = node.parent >= 0 && found[node.parent];
                under[i] = parentUnder;
                if (node.instance) {
                    const size_t before = out.size();
                    orphans(*node.instance, parentUnder, depth + 1, out);
                    found[i] = parentFound || out.size() > before;
                    if (parentFound) out.resize(before);
                    continue;
                }
                const auto [hasCanvas, element] = kinds(plan, node);
                under[i] = parentUnder || hasCanvas;
                found[i] = parentFound || (element && !under[i]);
                if (element && !under[i] && !parentFound) out.push_back({&plan, &node, element});
            }
        };
    // The file's own objects and instances, each canvas-less tree named at its top.
    const Plan& plan = *scope.plan;
    std::vector<char> under(plan.nodes.size()), reported(plan.nodes.size());
    std::vector<Orphan> found;
    for (size_t i = 0; i < plan.nodes.size(); ++i) {
        const NodePlan& node = plan.nodes[i];
        const bool parentUnder = node.parent >= 0 && under[node.parent];
        under[i] = parentUnder;
        if (node.parent >= 0 && reported[node.parent]) {
            reported[i] = 1;
            continue;
        }
        if (node.instance) {
            found.clear();
            orphans(*node.instance, parentUnder, 2, found);
            if (found.empty()) continue;
            reported[i] = 1;
            auto known = templateScopes_.find(node.instance);
            const std::string file = known == templateScopes_.end() ? std::string("its template") : known->second.path;
            warn(scope, static_cast<int>(i),
                 "the " + found.front().element->shortName + " of \"" + nameOf(*found.front().plan, *found.front().node) +
                     "\" (" + file +
                     ") lies outside any Canvas, so it is never laid out or shown; put the instance under an object "
                     "with a Canvas");
            continue;
        }
        const auto [hasCanvas, element] = kinds(plan, node);
        under[i] = parentUnder || hasCanvas;
        if (!element || under[i]) continue;
        reported[i] = 1;
        warn(scope, static_cast<int>(i),
             "the " + element->shortName + " of \"" + nameOf(plan, node) +
                 "\" lies outside any Canvas, so it is never laid out or shown; put it under an object with a Canvas");
    }
}

} // namespace seaside::content
