/*
 * Holds the parts of the type registry that need no templates: a table that turns method names
 * into small numbers, lookups in a type's description, and the registry's own lists. A new
 * description enters through add, which fixes its family and its place in the order. It becomes
 * findable by name through index, once its final names are set.
 */
#include "platform/core/engine.h"

#include <cxxabi.h>

namespace seaside {
namespace {

// Slot 0 holds the empty name, so the first name added gets id 1 and a MethodInfo whose id is
// still 0 names nothing.
struct MethodNames {
    std::unordered_map<std::string, MethodId> ids;
    std::vector<std::string> names{""};
};

MethodNames& methodNames() {
    static MethodNames table;
    return table;
}

} // namespace

MethodId methodId(std::string_view name) {
    MethodNames& table = methodNames();
    auto it = table.ids.find(std::string(name));
    if (it != table.ids.end()) return it->second;
    // The size before the append is the index of the new slot, which is what lets methodName turn
    // the id back into the name.
    auto id = static_cast<MethodId>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return id;
}

// An id out of range yields the empty name. The reference lasts only until methodId adds another
// name, which may move the strings.
const std::string& methodName(MethodId id) {
    const MethodNames& table = methodNames();
    return id < table.names.size() ? table.names[id] : table.names[0];
}

const char* argKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "a boolean";
    case ArgKind::Int: return "an integer";
    case ArgKind::Float: return "a number";
    case ArgKind::String: return "a text";
    case ArgKind::Object: return "an object id";
    }
    return "?";
}

const FieldInfo* TypeInfo::field(std::string_view name) const {
    for (const FieldInfo& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::entryPoint(std::string_view name) const {
    for (const MethodInfo& m : entryPoints)
        if (m.name == name) return &m;
    return nullptr;
}

const MethodInfo* TypeInfo::action(MethodId id) const {
    for (const MethodInfo& m : actions)
        if (m.id == id) return &m;
    return nullptr;
}

Registry& Registry::global() {
    static Registry registry;
    return registry;
}

// Takes a bit position, not a mask: MomentFrame is 1u << 5, so index 5 gives "each frame".
const char* momentName(int index) {
    static constexpr const char* kNames[] = {
        "on creation", "on activation", "on deactivation", "before the first frame", "on destruction",
        "each frame", "each physics step", "after each frame", "immediate-mode drawing",
        "contact begin", "contact stay", "contact end", "volume enter", "volume stay", "volume exit",
        "contact begin (2D)", "contact stay (2D)", "contact end (2D)",
        "volume enter (2D)", "volume stay (2D)", "volume exit (2D)",
        "pointer press", "pointer drag", "pointer release"};
    // This checks the count only; the order of the names has to be kept in step with the Moment
    // bits by hand.
    static_assert(std::size(kNames) == kMomentCount, "one name per moment");
    return index >= 0 && index < kMomentCount ? kNames[index] : "?";
}

Registry::Family::Family(std::string key, std::string title) {
    Registry& registry = global();
    previous_ = std::move(registry.openFamily_);
    if (!registry.family(key)) registry.families_.push_back({key, std::move(title)});
    registry.openFamily_ = std::move(key);
}

// Guards must end in reverse order of creation, as nested scopes do, or the wrong family is
// restored.
Registry::Family::~Family() { global().openFamily_ = std::move(previous_); }

const Registry::FamilyInfo* Registry::family(std::string_view key) const {
    for (const FamilyInfo& family : families_)
        if (family.key == key) return &family;
    return nullptr;
}

TypeInfo& Registry::add(std::unique_ptr<TypeInfo> info) {
    info->family = openFamily_;
    TypeInfo& stored = *types_.emplace_back(std::move(info));
    // Each description is its own heap object, so this pointer and the references kept by typeOf
    // survive growth of types_.
    order_.push_back(&stored);
    return stored;
}

namespace {
constexpr std::string_view kGlobalPrefix = "global.";
bool inGlobalNamespace(const TypeInfo& type) { return type.qualifiedName == type.shortName; }
} // namespace

std::string Registry::writtenName(const TypeInfo& type) {
    return inGlobalNamespace(type) ? std::string(kGlobalPrefix) + type.shortName : type.qualifiedName;
}

void Registry::index(const TypeInfo& info) {
    byName_[writtenName(info)] = &info;
    // A short name shared by two types stays reachable by neither's short name, also when one of
    // them lives in the global namespace: a scene then says which one it means.
    auto [it, inserted] = byName_.emplace(info.shortName, &info);
    // With A.Door and B.Door, the second call turns the entry "Door" into null. The entry stays,
    // so a third Door cannot claim the name.
    if (!inserted && it->second != &info) it->second = nullptr;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

namespace detail {

std::string readableTypeName(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, so it is released with free; on failure it
    // is null, which free accepts.
    std::free(demangled);
    for (size_t at; (at = name.find("::")) != std::string::npos;) name.replace(at, 2, ".");
    return name;
}

} // namespace detail
} // namespace seaside
