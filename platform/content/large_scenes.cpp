// Large scenes, read one root object at a time so that neither their text nor their whole tree is
// in memory beside their objects. The parser checks the text and notes where each element of
// "objects" lies (the scene's index); the text then goes, and the checker reads each element again
// from the file for its objects and ids, then again, once every id is known, for its fields. A load
// builds each element's objects there and then; it reads the file from its index while the file's
// size and hash are those checked, else whole again. A hash of each element's bytes tells that what
// is read again is what the index was made from. No plan is kept.
#include "platform/content/detail/loader.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <new>

#include <sys/mman.h>

namespace seaside::content {
namespace {

constexpr uint64_t kHashStart = 14695981039346656037ull;

// FNV-1a over 8-byte words, then the bytes left; bytes given in parts whose sizes (but the last's)
// are multiples of 8 hash as they do whole.
uint64_t hashOf(std::string_view bytes, uint64_t hash = kHashStart) {
    constexpr uint64_t kPrime = 1099511628211ull;
    size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        hash = (hash ^ word) * kPrime;
    }
    for (; at < bytes.size(); ++at) hash = (hash ^ static_cast<unsigned char>(bytes[at])) * kPrime;
    return hash;
}

std::shared_ptr<ElementIndex> indexOf(const Document& scene) {
    auto index = std::make_shared<ElementIndex>();
    const std::string_view text = scene.text;
    index->elements.reserve(scene.deferred.size());
    for (const Document::Deferred& at : scene.deferred)
        index->elements.push_back({at, hashOf(text.substr(at.begin, at.end - at.begin))});
    index->size = text.size();
    index->hash = hashOf(text);
    index->objectCount = scene.objectCount;
    return index;
}

// Whether the file holds what the index was made from, read a block at a time.
bool indexes(const ElementIndex& index, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string block(64 * 1024, '\0');
    uint64_t hash = kHashStart, size = 0;
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        hash = hashOf(std::string_view(block).substr(0, static_cast<size_t>(in.gcount())), hash);
        size += static_cast<uint64_t>(in.gcount());
        if (size > index.size) return false;
    }
    return !in.bad() && size == index.size && hash == index.hash;
}

// The elements of a large scene's "objects" as its file holds them, read in file order through a
// window of the file.
class Elements {
public:
    Elements(const fs::path& file, const ElementIndex& index) : index_(index), in_(file, std::ios::binary) {}

    size_t size() const { return index_.elements.size(); }
    uint32_t line(size_t element) const { return index_.elements[element].at.line; }

    // Reads an element into part; false when it cannot be read or is not what was checked. Part's
    // values point into the window until the next element is read.
    bool read(size_t element, Document& part) {
        const ElementIndex::Element& e = index_.elements[element];
        const size_t size = e.at.end - e.at.begin;
        if (e.at.begin < from_ || e.at.end > from_ + window_.size()) {
            constexpr size_t kWindow = 64 * 1024;
            window_.resize(std::max(size, kWindow));
            in_.clear();
            in_.seekg(e.at.begin);
            in_.read(window_.data(), static_cast<std::streamsize>(window_.size()));
            window_.resize(static_cast<size_t>(in_.gcount()));
            from_ = e.at.begin;
            if (window_.size() < size) return false;
        }
        const std::string_view bytes = std::string_view(window_).substr(e.at.begin - from_, size);
        return hashOf(bytes) == e.hash && parseElement(bytes, e.at.line, element, part);
    }

private:
    const ElementIndex& index_;
    std::ifstream in_;
    std::string window_;  // the file's bytes from from_ on
    size_t from_ = 0;
};

// Visits an element's objects in the order Checker::object() made their nodes.
template <class Visit> void eachObject(const Value& value, int depth, size_t& node, const Visit& visit) {
    if (!value.isObject() || depth > kMaxObjectDepth) return;
    visit(node++, value);
    if (value.find("template")) return;
    if (const Value* list = value.find("children"); list && list->isArray())
        for (const Value& child : list->children()) eachObject(child, depth + 1, node, visit);
}

} // namespace

void Pending::settle(size_t from, Builder& builder) {
    for (size_t i = from; i < fields.size(); ++i) {
        const Field& f = fields[i];
        f.plan->set(f.plan->field->address(f.component), builder, *f.frame);
    }
    fields.resize(from);
}

void Pending::keep(size_t from, std::vector<FieldPlan>& going) {
    // Fields of template instances lie in their templates' plans, which stay.
    const std::less<const FieldPlan*> before;
    for (size_t i = from; i < fields.size(); ++i) {
        const FieldPlan* plan = fields[i].plan;
        if (before(plan, going.data()) || !before(plan, going.data() + going.size())) continue;
        kept.push_back(std::move(going[static_cast<size_t>(plan - going.data())]));
        fields[i].plan = &kept.back();
    }
}

void* takePages(size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    return block;
}

void givePages(void* block, size_t bytes) { munmap(block, bytes); }

TextStore::~TextStore() {
    for (const Block& block : blocks_) givePages(block.data, block.size);
}

std::string_view TextStore::keep(std::string_view text) {
    if (text.size() > room_) {
        room_ = std::max(text.size(), PageAllocator<char>::kPages);
        blocks_.push_back({static_cast<char*>(takePages(room_)), room_});
        next_ = blocks_.back().data;
    }
    if (!text.empty()) std::memcpy(next_, text.data(), text.size());
    const std::string_view kept(next_, text.size());
    next_ += text.size();
    room_ -= text.size();
    return kept;
}

std::shared_ptr<Plan> Checker::scene(const std::string& path, Builder* builder, Pending* pending,
                                     const std::shared_ptr<const ElementIndex>& known) {
    if (known && indexes(*known, root_ / path)) return largeScene(path, known, nullptr, builder, pending);
    const Document* doc = open(path);
    if (!doc) {
        close(path);
        return nullptr;
    }
    if (!doc->deferred.empty()) return largeScene(*doc, builder, pending);
    std::shared_ptr<Plan> plan = scenePlan(*doc);
    close(path);
    if (builder && issues_.empty()) builder->build(*plan, nullptr, *pending);
    return plan;
}

std::shared_ptr<Plan> Checker::largeScene(const Document& doc, Builder* builder, Pending* pending) {
    const std::string name = doc.name;
    if (!checkFormat(doc)) {
        auto plan = std::make_shared<Plan>();
        plan->faulty = true;
        close(name);
        return plan;
    }
    const size_t before = issues_.size();
    checkKeys(doc.root(), {"$schema", "format", "objects"}, doc, "a scene file");
    std::shared_ptr<ElementIndex> index = indexOf(doc);
    close(name);
    ElementIndex* filling = index.get();
    std::shared_ptr<Plan> plan = largeScene(name, std::move(index), filling, builder, pending);
    plan->faulty = plan->faulty || issues_.size() > before;
    return plan;
}

std::shared_ptr<Plan> Checker::largeScene(const std::string& name, std::shared_ptr<const ElementIndex> index,
                                          ElementIndex* filling, Builder* builder, Pending* pending) {
    auto plan = std::make_shared<Plan>();
    plan->elements = index;
    const size_t before = issues_.size();
    Elements elements(root_ / name, *index);
    // Faults about the elements name the scene; their values are read one element at a time.
    Document part;
    part.name = name;
    part.objectCount = index->objectCount;
    TextStore kept;
    Scope scope{part, plan.get(), "scene", {}, {}};
    scope.kept = &kept;
    // Built, each root object's properties are read again as it is built.
    scope.keepProperties = !builder;
    if (filling) {
        reserveObjects(scope);
    } else {
        // Read before: as many objects as it found, and only the ids that values name.
        plan->nodes.reserve(index->nodes);
        plan->components.reserve(index->components);
        scope.nodeLines.reserve(index->nodes);
        scope.ids.reserve(index->ids);
        scope.named = &index->named;
    }

    auto unreadable = [&](size_t element) {
        issues_.push_back({name, "/objects/" + std::to_string(element), static_cast<int>(elements.line(element)),
                           "changed while the scene was being read; load it again"});
    };
    // Each element's end in the plan's nodes, and whether it has components whose fields to read.
    struct Range {
        size_t nodes = 0;
        bool fields = false;
    };
    std::vector<Range> ranges(elements.size());
    size_t made = 0;                  // elements whose objects and ids are read
    size_t inPart = elements.size();  // the element part holds
    auto readObjects = [&](size_t element) {
        if (elements.read(element, part)) {
            object(part.root(), -1, static_cast<int>(element), scope, 1);
            inPart = element;
        } else {
            unreadable(element);
            inPart = elements.size();
        }
        ranges[element] = {plan->nodes.size(), !scope.components.empty()};
        scope.components.clear();
    };
    // A check reads every element's objects and ids before any field. A load from the index reads
    // them only as far as the fields read so far name (the check noted how far each element's
    // values reach), so an element naming nothing after it is read once.
    const bool streaming = builder && !filling;
    if (!streaming) {
        while (made < elements.size()) readObjects(made++);
        // Reserved for as many objects as the file has JSON objects: the room left over goes
        // before the objects are built, which may then take it.
        plan->nodes.shrink_to_fit();
        plan->properties.shrink_to_fit();
        plan->components.shrink_to_fit();
        scope.nodeLines.shrink_to_fit();
    }
    if (filling) {
        filling->named.assign(plan->nodes.size(), false);
        filling->reach.assign(elements.size(), 0);
        scope.naming = &filling->named;
    }
    // The element holding a node, by the ends of the elements read.
    auto elementOf = [&](size_t node) {
        return static_cast<size_t>(std::upper_bound(ranges.begin(), ranges.begin() + static_cast<std::ptrdiff_t>(made), node,
                                                    [](size_t n, const Range& r) { return n < r.nodes; }) -
                                   ranges.begin());
    };

    // Every id is known now: the fields, element by element, each element's objects built once its
    // fields are read, so long as nothing is at fault.
    Frame* frame = nullptr;
    if (builder && issues_.empty()) {
        frame = pending->frames.emplace_back(std::make_unique<Frame>()).get();
        frame->objects.resize(streaming ? index->nodes : plan->nodes.size(), nullptr);
        scope.keepProperties = true;
        // Names are shared within a root object only: its texts go with it.
        scope.kept = nullptr;
    }
    size_t firstNode = 0;
    for (size_t element = 0; element < elements.size(); ++element) {
        if (streaming) {
            const size_t needed = std::max<size_t>(element + 1, index->reach[element]);
            while (made < std::min(needed, elements.size())) readObjects(made++);
        }
        const bool building = frame && issues_.empty();
        if (building) {
            plan->properties.clear();
            plan->propertiesFrom = firstNode;
            plan->texts.clear();
            scope.interned.clear();
        }
        const bool read = ranges[element].fields || building;
        if (read && inPart != element && !elements.read(element, part)) {
            unreadable(element);
        } else if (read) {
            inPart = element;
            scope.reach = 0;
            scope.namesTemplates = false;
            size_t node = firstNode;
            eachObject(part.root(), 1, node, [&](size_t at, const Value& value) {
                if (building) properties(value, scope, plan->properties.emplace_back());
                const Value* list = value.find("components");
                if (!list || !list->isArray() || value.find("template")) return;
                for (size_t i = 0; i < list->size(); ++i) {
                    const size_t component = plan->nodes[at].firstComponent + i;
                    if (plan->components[component].type)
                        scope.components.push_back({static_cast<int>(at), component, &(*list)[i]});
                }
            });
            compileComponents(scope);
            if (filling && scope.reach > 0) filling->reach[element] = static_cast<uint32_t>(elementOf(scope.reach - 1) + 1);
        }
        if (building && issues_.empty()) {
            const size_t queued = pending->fields.size();
            const size_t end = ranges[element].nodes;
            builder->buildNodes(*plan, *frame, firstNode, end, nullptr, *pending);
            // Values that name only objects made already are stored at once, unless they may make a
            // template object (made in the order of the whole tree's values) or lie in a template
            // instance (whose values name what its template names); the others wait for the tree.
            bool instances = false;
            for (size_t n = firstNode; n < end; ++n) instances = instances || plan->nodes[n].instance;
            if (scope.reach <= end && !scope.namesTemplates && !instances) pending->settle(queued, *builder);
            else pending->keep(queued, plan->fields);
        }
        // Set, or kept by pending: the plan holds no values.
        for (const Scope::PendingComponent& c : scope.components)
            plan->components[c.component].firstField = plan->components[c.component].fieldCount = 0;
        scope.components.clear();
        plan->fields.clear();
        firstNode = ranges[element].nodes;
    }
    part.blocks.clear();
    if (filling) {
        filling->nodes = plan->nodes.size();
        filling->components = plan->components.size();
        filling->ids = static_cast<size_t>(std::count(filling->named.begin(), filling->named.end(), true));
    }
    plan->faulty = issues_.size() > before;
    // Warnings are for the check; a load only needs to know the scene is sound.
    if (!plan->faulty && !builder) interfaceWarnings(scope);
    countPlan(*plan);
    return plan;
}

bool populate(Engine& engine, Store& store, SceneFile& file, Scene& scene) {
    Builder builder(engine, store, &scene);
    Pending pending;
    if (file.plan) {
        builder.build(*file.plan, nullptr, pending);
        pending.run(builder);
        return true;
    }
    // Read and checked again, each root object built as it is read: from its index while the file
    // is the one indexed, else from the whole text, which a changed file needs to be checked. The
    // checker holds the plans of its templates, and the plan a small scene's values, until every
    // value is set.
    Checker reading(engine, store.root);
    const std::shared_ptr<Plan> plan = reading.scene(file.path, &builder, &pending, file.elements);
    if (!plan || !reading.issues().empty()) {
        for (const ContentIssue& issue : reading.issues()) Log::error(issue.text());
        return false;
    }
    file.elements = plan->elements;
    pending.run(builder);
    return true;
}

} // namespace seaside::content
