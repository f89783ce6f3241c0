// Private parts of the content loader shared by platform/content/*.cpp: parsed documents, the
// checked plans that scenes are built from, the checker that makes them and the builder that uses them.
//
// Sections: documents; plans; the store kept alive by the build; the builder; the checker.
#pragma once

#include "platform/content/content.h"
#include "platform/core/engine.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace seaside::content {

namespace fs = std::filesystem;

// The newest format this runtime reads.
inline constexpr int kFormat = 1;
// Deeper object hierarchies are refused rather than risking the stack.
inline constexpr int kMaxObjectDepth = 200;
// Scene files from this size on are read one root object at a time.
inline constexpr size_t kDeferredSceneBytes = 256 * 1024;

// Gives blocks of 64 KB and more straight from the system and back to it when freed. A large
// scene's tables go before its objects wake; in the heap, their room would be left in pieces that
// the wake's growing queues cannot use.
void* takePages(size_t bytes);
void givePages(void* block, size_t bytes);
template <class T> struct PageAllocator {
    using value_type = T;
    static constexpr size_t kPages = 64 * 1024;
    PageAllocator() = default;
    template <class U> PageAllocator(const PageAllocator<U>&) {}
    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        return static_cast<T*>(bytes >= kPages ? takePages(bytes) : ::operator new(bytes));
    }
    void deallocate(T* block, size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes >= kPages) givePages(block, bytes);
        else ::operator delete(block);
    }
    template <class U> bool operator==(const PageAllocator<U>&) const { return true; }
};
template <class T> using PagedVector = std::vector<T, PageAllocator<T>>;

// ---- Documents ---------------------------------------------------------------------------------

// One value of a parsed file. Values live in their Document, which owns every string and child
// they point at; object members keep their file order and carry their key. Each value knows its
// container and its line, so a fault about it can say where it is.
class Value {
public:
    enum class Kind : uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBoolean() const { return kind_ == Kind::Boolean; }
    // Integers written without fraction or exponent, negative (Integer) or not (Unsigned).
    bool isInteger() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
    bool isNumber() const { return isInteger() || kind_ == Kind::Float; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    bool boolean() const { return boolean_; }
    double number() const;
    // An integer value; those above INT64_MAX read as INT64_MAX.
    std::optional<int64_t> integer() const;
    // The integer as stored, of an Integer or an Unsigned value.
    int64_t signedInteger() const { return integer_; }
    uint64_t unsignedInteger() const { return unsigned_; }
    // The text of a string, unescaped.
    std::string_view text() const { return {text_, size_}; }

    // Elements of an array or members of an object; empty for other values.
    std::span<const Value> children() const {
        return isArray() || isObject() ? std::span<const Value>(children_, size_) : std::span<const Value>();
    }
    size_t size() const { return children().size(); }
    const Value& operator[](size_t index) const { return children()[index]; }
    // The member of an object under key; null when there is none or this is no object.
    const Value* find(std::string_view key) const;
    // The key of an object member.
    std::string_view key() const { return {key_, keySize_}; }
    // Where the value starts (the key's line for an object member).
    int line() const { return static_cast<int>(line_); }
    // Its JSON pointer in the file ("" for the root).
    std::string pointer() const;

private:
    friend class Parser;

    union {
        bool boolean_;
        int64_t integer_ = 0;
        uint64_t unsigned_;
        double float_;
        const char* text_;
        Value* children_;
    };
    const Value* parent_ = nullptr;
    const char* key_ = nullptr;
    uint32_t size_ = 0;  // string bytes or number of children
    uint32_t keySize_ = 0;
    uint32_t line_ = 0;
    Kind kind_ = Kind::Null;
};

// One parsed file. Its values point into it, so it stays where it was made.
struct Document {
    std::string name;           // relative to the content root, forward slashes
    std::string text;           // as read; strings and keys without escapes are views of it
    std::vector<char> strings;  // strings and keys with escapes, unescaped
    // Each container's children side by side, in blocks that are never reallocated.
    std::vector<std::vector<Value>> blocks;
    const Value* rootValue = nullptr;
    size_t objectCount = 0;  // JSON objects in the file
    // A scene file's root "objects" list is read element by element (parseElement): the list holds
    // no values, these say where its elements lie in the text.
    struct Deferred {
        uint32_t begin = 0, end = 0;  // bytes of the text
        uint32_t line = 0;
    };
    std::vector<Deferred> deferred;
    // Put before the pointers of its values in faults: where an element read on its own lies.
    std::string pointerPrefix;

    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const Value& root() const { return *rootValue; }
};

// Parses text; a syntax fault or duplicate key becomes an issue. Null when the text is no JSON.
// With deferObjects, the elements of the root's "objects" list are checked but not kept.
std::unique_ptr<Document> parseDocument(std::string name, std::string text, std::vector<ContentIssue>& issues,
                                        bool deferObjects = false);
// Reads element `index` of a scene's deferred objects, its text starting on `line`, into part,
// replacing what part held. False when it is no JSON.
bool parseElement(std::string_view text, uint32_t line, size_t index, Document& part);

// Where the elements of a large scene's "objects" lie in its file, with a hash of each and of the
// whole file: a file read again is known to be the one checked.
struct ElementIndex {
    struct Element {
        Document::Deferred at;
        uint64_t hash = 0;
    };
    std::vector<Element> elements;
    uint64_t size = 0, hash = 0;
    size_t objectCount = 0;  // JSON objects in the file
    // What its check found: objects and components, and by node whether a value names it (by its
    // id). Read again, the file's other ids need not be known.
    size_t nodes = 0, components = 0, ids = 0;
    std::vector<bool> named;
    // By element: one past the last element whose objects its values name, itself at least.
    std::vector<uint32_t> reach;
};

// Texts that outlive the document they were read from: a large scene's ids and shared names, its
// elements being read one at a time. Its blocks never move.
class TextStore {
public:
    TextStore() = default;
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;
    ~TextStore();

    std::string_view keep(std::string_view text);

private:
    struct Block {
        char* data;
        size_t size;
    };
    std::vector<Block> blocks_;
    char* next_ = nullptr;
    size_t room_ = 0;
};

// Appends "/key" to a JSON pointer, with '~' and '/' escaped.
void appendToken(std::string& pointer, std::string_view key);
// What an error message says was found: "\"fast\"", "12", "a list", "an object".
std::string describe(const Value& value);
// What was found where a list of numbers belongs: "a list of two numbers", "an empty list", or
// describe() of the first element that is no number, or of the value.
std::string describeNumbers(const Value& value);
// "; did you mean \"x\"?" for the closest candidate, or "" when none is close.
std::string closest(std::string_view wrong, const std::vector<std::string>& candidates);
std::string joinNames(const std::vector<std::string>& names);

// ---- Plans -------------------------------------------------------------------------------------

class Builder;

// An object of a plan, or one inside its template instances ("ui/start"): `node` in the plan,
// then, for each instance stepped into, the node in that instance's plan.
struct NodePath {
    int node = -1;
    std::vector<int> inside;
};

// The objects of one plan as built, by node index, and the frames of its template instances.
struct Frame {
    PagedVector<SceneObject*> objects;
    std::vector<const Frame*> instances;  // by node; empty without instances (Pending owns them)

    SceneObject* object(const NodePath& path) const;
};

// Stores one checked field value at its address.
using Setter = std::function<void(void* address, Builder& builder, const Frame& frame)>;

// An object field's target: an object of the same plan, a template object, or none.
struct ObjectTarget {
    NodePath node;
    std::string templatePath;
};

using ArgumentPlan = std::variant<std::monostate, bool, int32_t, float, std::string, ObjectTarget>;

struct CallPlan {
    NodePath node;           // object target: the object called, or the owner of the component
    int component = -1;      // its component index; -1 with a node: SetActive
    std::string asset;       // asset target
    const MethodInfo* method = nullptr;
    ArgumentPlan argument;
};

struct FieldPlan {
    const FieldInfo* field = nullptr;
    Setter set;
};

// A text of a plan, kept in the plan's texts.
struct TextSpan {
    uint32_t offset = 0;
    uint32_t size = UINT32_MAX;  // UINT32_MAX: not given

    bool given() const { return size != UINT32_MAX; }
};

// Its fields are the plan's fields [firstField, firstField + fieldCount).
struct ComponentPlan {
    const TypeInfo* type = nullptr;  // null when the type is unknown (the plan is faulty)
    uint32_t firstField = 0;
    // A large scene holds one per component, so the flag shares the count's word.
    uint32_t fieldCount : 31 = 0;
    uint32_t enabled : 1 = 1;
};

// Properties given in the file; the rest keep the engine's defaults.
struct Properties {
    enum Given : uint8_t { Position = 1, Rotation = 2, Scale = 4 };
    TextSpan id, name, tag;
    int8_t layer = -1;   // -1: not given
    int8_t active = -1;  // -1: not given, else 0 or 1
    uint8_t given = 0;   // which of the vectors were given
    Vector3 position, rotation, scale;
};

struct Plan;

// One object, in pre-order: parents come before their children. Its components are the plan's
// components [firstComponent, firstComponent + componentCount).
struct NodePlan {
    // A template instance is built from its template, then given these properties. The template's
    // plan is held by the checker's (then the build's) templates.
    const Plan* instance = nullptr;
    int parent = -1;
    int index = 0;  // its place in its parent's "children" (a root's: in "objects")
    uint32_t firstComponent = 0;
    // A large scene holds one node per object, so the flag shares the count's word.
    uint32_t componentCount : 31 = 0;
    uint32_t unresolved : 1 = 0;  // an instance whose template could not be read
};

// The checked form of a scene or template file, kept while the build lasts: its objects, their
// components and fields side by side, and the texts they name in one block.
struct Plan {
    PagedVector<NodePlan> nodes;
    // The nodes' properties from node propertiesFrom on: a large scene being built holds those of
    // the root object being built, any other plan those of every node.
    std::vector<Properties> properties;
    size_t propertiesFrom = 0;
    PagedVector<ComponentPlan> components;
    std::vector<FieldPlan> fields;
    std::string texts;
    // The name of an object given neither a name nor an id: a template's root is named after its file.
    std::string rootName = "Object";
    bool faulty = false;
    // A large scene's plan, read one root object at a time: it keeps no field values.
    std::shared_ptr<const ElementIndex> elements;

    std::string_view text(TextSpan span) const { return std::string_view(texts).substr(span.offset, span.size); }
    const Properties& propertiesOf(size_t node) const { return properties[node - propertiesFrom]; }
    std::span<const ComponentPlan> componentsOf(const NodePlan& node) const {
        return std::span<const ComponentPlan>(components).subspan(node.firstComponent, node.componentCount);
    }
    std::span<const FieldPlan> fieldsOf(const ComponentPlan& component) const {
        return std::span<const FieldPlan>(fields).subspan(component.firstField, component.fieldCount);
    }
    // The name an object is made with: its id, else the root name for roots and "Object" below.
    std::string defaultName(size_t node) const {
        if (const TextSpan id = propertiesOf(node).id; id.given()) return std::string(text(id));
        return nodes[node].parent < 0 ? rootName : "Object";
    }
    // The name it is made with.
    std::string nameOf(size_t node) const {
        const TextSpan name = propertiesOf(node).name;
        return name.given() ? std::string(text(name)) : defaultName(node);
    }
};

// ---- The store kept alive by the build's scene sources -----------------------------------------

struct Store {
    fs::path root;
    bool buildLoaded = false;
    std::vector<ContentIssue> issues;
    // Template plans by path, for template objects made while scenes load.
    std::map<std::string, std::shared_ptr<const Plan>> templates;
    // One template object per path, made on first use.
    std::map<std::string, Ref<SceneObject>> templateObjects;
};

// ---- The builder -------------------------------------------------------------------------------

// Whether a value of the kind may name an object or component of the tree being built; the others
// are stored as their component is made.
bool pointsIntoTree(const ValueOps& ops);

// Field values waiting for the whole tree they may point into: each names its field plan, the
// component it goes to and the objects of the plan it was built from.
struct Pending {
    struct Field {
        const FieldPlan* plan;
        Component* component;
        const Frame* frame;
    };
    std::vector<Field> fields;
    std::vector<std::unique_ptr<Frame>> frames;
    // Field plans of a large scene's elements, whose plans go as soon as their objects stand.
    std::deque<FieldPlan> kept;

    // Moves the plans of fields [from, end) that lie in `going` into kept, so they may go.
    void keep(size_t from, std::vector<FieldPlan>& going);
    // Stores the values of fields [from, end), which name only objects made already, and forgets them.
    void settle(size_t from, Builder& builder);

    // Stores every value, in the order queued.
    void run(Builder& builder) const;
};

class Builder {
public:
    // Objects go into scene; with no scene they are template objects.
    Builder(Engine& engine, Store& store, Scene* scene) : engine_(engine), store_(store), scene_(scene) {}

    Engine& engine() const { return engine_; }

    // Builds the plan's objects under parent (dormant). Field values are queued on pending, since
    // they may point at any object of the plan; run them once the whole tree exists. Returns the
    // plan's first object; `made` receives the plan's frame.
    SceneObject* build(const Plan& plan, Transform* parent, Pending& pending);
    // Builds nodes [from, to) of the plan into frame, sized for the whole plan: a large scene is
    // built one root object at a time, in the order build() takes.
    void buildNodes(const Plan& plan, Frame& frame, size_t from, size_t to, Transform* parent, Pending& pending);
    // The template object of a template file, made on first use.
    SceneObject* templateObject(const std::string& path);
    SceneObject* resolve(const ObjectTarget& target, const Frame& frame);
    ResponseCall call(const CallPlan& plan, const Frame& frame);

private:
    Engine& engine_;
    Store& store_;
    Scene* scene_;
};

// A scene of the build as the engine fills it (large_scenes.cpp). A large scene's plan is about as
// large as the objects built from it, so none is kept: each load reads the file again, one root
// object at a time, building each as it is read, and a fault found then refuses that load (each
// logged as an error).
struct SceneFile {
    std::string path;
    std::shared_ptr<const Plan> plan;  // null for a large scene
    std::shared_ptr<const ElementIndex> elements;  // a large scene's, as last checked
};
bool populate(Engine& engine, Store& store, SceneFile& file, Scene& scene);

// ---- The checker -------------------------------------------------------------------------------

struct Manifest {
    std::vector<std::string> scenes;
    std::vector<std::string> assetFiles;
};

// A data asset declared in an asset file.
struct AssetDeclaration {
    const TypeInfo* type = nullptr;
    std::string name;
    std::vector<FieldPlan> fields;
};

// The ids and objects that values of one file (or one template) can point at.
struct Scope {
    const Document& doc;
    Plan* plan;        // null in asset files, which hold no objects
    const char* what;  // "scene", "template", "asset file"
    struct Id {
        int node;
    };
    std::unordered_map<std::string_view, Id> ids;  // the ids are the document's strings
    std::vector<uint32_t> nodeLines;               // each node's line, for faults once its value is gone
    struct PendingComponent {
        int node;
        size_t component;
        const Value* value;
    };
    std::vector<PendingComponent> components;
    // Names and tags written more than once are kept once in the plan's texts.
    std::unordered_map<std::string_view, TextSpan> interned;
    // When set, the keys of ids and interned are copied here: the document goes before the scope.
    TextStore* kept = nullptr;
    // Unset, properties are checked but not kept (a large scene being built reads them again).
    bool keepProperties = true;
    // What the values read lately name: one past the furthest node, and whether a template object.
    size_t reach = 0;
    bool namesTemplates = false;
    // When set, the nodes values name are marked here.
    std::vector<bool>* naming = nullptr;
    // When set, only the ids of nodes marked here are known (the others were checked before).
    const std::vector<bool>* named = nullptr;
};

// Reads and checks content files, collecting every fault, and turns them into plans. A fault names
// the value it is about; its pointer and line are worked out only then.
class Checker {
public:
    Checker(Engine& engine, fs::path root);

    std::vector<ContentIssue>& issues() { return issues_; }
    // The files read and the objects and components of the plans made so far.
    ContentCounts counts() const;

    void issue(const Document& doc, const Value& at, std::string message);
    void issue(std::string file, std::string message);
    // ---- warnings (warnings.cpp): worth a look, not refused
    void warn(const Document& doc, const Value& at, std::string message);
    // A warning about a node of the plan being checked, which may be read no longer.
    void warn(const Scope& scope, int node, std::string message);
    std::vector<ContentIssue>& warnings() { return warnings_; }

    // ---- files (files.cpp)
    // A path written in content: relative, inside the root, naming a file (or a folder).
    std::optional<std::string> contentPath(const Value& value, const Document& doc, bool folderAllowed = false);
    // The root-relative name of an absolute path (a scene given to lint); an issue when it is outside.
    std::optional<std::string> rootRelative(const fs::path& file);
    // Reads and parses a file under the root, once; null when it cannot be read or is no JSON.
    const Document* open(const std::string& name);
    // Forgets a file read before, freeing its text and values.
    void close(const std::string& name);
    // False when the file should not be checked further.
    bool checkFormat(const Document& doc);
    bool checkKeys(const Value& object, std::initializer_list<std::string_view> allowed, const Document& doc,
                   std::string_view what);
    // The asset files under a folder named at `at`.
    void listAssetFolder(const std::string& folder, const Document& doc, const Value& at, std::vector<std::string>& files);

    // ---- build, assets, scenes and templates (content.cpp)
    Manifest manifest(const Document& doc);
    void declareAssets(const std::vector<std::string>& files);
    // Checks the scene file at path into a plan and closes it; with a builder, a large scene's
    // objects are built into pending as they are read (a small scene's after its check, without
    // faults). Null when the file cannot be read or is no JSON. A large scene whose file is still
    // the one `known` indexes is read one root object at a time from the start.
    std::shared_ptr<Plan> scene(const std::string& path, Builder* builder = nullptr, Pending* pending = nullptr,
                                const std::shared_ptr<const ElementIndex>& known = nullptr);
    std::vector<AssetDeclaration>& declaredAssets() { return declared_; }
    std::map<std::string, std::shared_ptr<const Plan>>& templates() { return templates_; }

    // ---- values (values.cpp), read by their kind's row (kinds.cpp)
    std::optional<Setter> value(const ValueOps& ops, const FieldInfo& field, const Value& value, Scope& scope);
    // What the rows of the value kinds resolve: numbers in the field's range, names of assets and
    // objects, components on objects and response-list calls.
    bool inRange(const FieldInfo& field, double number, const Value& value, Scope& scope);
    bool assetName(const Value& value, const TypeInfo& target, Scope& scope, std::string& name);
    // An id of the file, or an id path into its template instances ("ui/start").
    std::optional<NodePath> objectId(const Value& value, Scope& scope);
    std::optional<ObjectTarget> objectTarget(const Value& value, Scope& scope);
    // The first component of the type on a node; kNoComponent, or kUnknownComponent when the node's
    // components are not all known (a fault is reported already).
    static constexpr int kNoComponent = -1;
    static constexpr int kUnknownComponent = -2;
    int findComponent(const Plan& plan, const NodePath& path, const TypeInfo& type);
    // The plan and node a path ends at.
    std::pair<const Plan*, int> endOf(const Plan& plan, const NodePath& path) const;
    std::optional<CallPlan> call(const Value& value, Scope& scope);

private:
    void object(const Value& value, int parent, int index, Scope& scope, int depth);
    std::shared_ptr<Plan> scenePlan(const Document& doc);
    // A scene whose "objects" are deferred: its root is checked, its text let go, then its elements
    // are read from the file one at a time: first their objects and ids, then (read again) their
    // components' fields, each element then built with a builder. Its plan keeps no field values.
    std::shared_ptr<Plan> largeScene(const Document& doc, Builder* builder, Pending* pending);
    // `filling`, when given, is `index`, and learns what the check finds.
    std::shared_ptr<Plan> largeScene(const std::string& name, std::shared_ptr<const ElementIndex> index,
                                     ElementIndex* filling, Builder* builder, Pending* pending);
    // "/objects/2/children/0" of a node of the plan being checked.
    std::string nodePointer(const Scope& scope, int node) const;
    void properties(const Value& value, Scope& scope, Properties& properties);
    void component(const Value& value, int node, Scope& scope);
    void registerId(const Value& value, int node, Scope& scope);
    void reserveObjects(Scope& scope);
    void compileComponents(Scope& scope, size_t from = 0, size_t to = SIZE_MAX);
    void compileFields(const TypeInfo& type, const Value& object, Scope& scope, std::vector<FieldPlan>& fields,
                       std::initializer_list<std::string_view> reserved);
    // The plan of the template file at path, named at `at` in `from`.
    std::shared_ptr<const Plan> templatePlan(const std::string& path, const Document& from, const Value& at);
    // A template named by an object field's { "template": path } form.
    bool fieldTemplate(const std::string& path, const Document& from, const Value& at);

    // Types by name: short or qualified; null (and an issue at `at`) when unknown or of the wrong sort.
    const TypeInfo* findType(const Value& name, bool asset, const Document& doc);
    const TypeInfo* findType(const std::string& name, bool asset, const Document& doc, const Value& at);
    // Whether an instance of `candidate` is a `target`.
    bool isA(const TypeInfo& candidate, const TypeInfo& target);
    // The node a template instance stands for (its template's root, through nested instances), and
    // the plan holding it; null when a template could not be read.
    const NodePlan* resolvedNode(const Plan& plan, int node, bool& faulty, const Plan*& in) const;

    // An id path's steps after the first, inside the instance at `path`.
    std::optional<NodePath> idPath(const Value& value, std::string_view id, NodePath path, Scope& scope);
    // " (it is inside a template instance: ...)" when ids inside the scope's instances are `id`,
    // else the closest id of the file or path into its instances.
    std::string idHint(std::string_view id, const Scope& scope);

    std::optional<ArgumentPlan> argument(ArgKind kind, const Value* value, const std::string& entry, Scope& scope,
                                         const Value& call);

    Engine& engine_;
    fs::path root_;
    fs::path canonicalRoot_;
    std::vector<ContentIssue> issues_;
    std::map<std::string, std::unique_ptr<Document>> documents_;
    // Every asset values can name: those made in code, then those declared in the build's files.
    struct AssetEntry {
        const TypeInfo* type;
        std::string place;  // "made in code" or "file at /pointer"
    };
    std::map<std::string, AssetEntry, std::less<>> assetTable_;
    std::vector<AssetDeclaration> declared_;
    size_t filesChecked_ = 0;  // read and parsed, closed since or not
    size_t objectsChecked_ = 0;
    size_t componentsChecked_ = 0;
    void countPlan(const Plan& plan);
    std::vector<ContentIssue> warnings_;
    // Interface elements of a clean scene that no canvas holds, and required fields left empty.
    void interfaceWarnings(const Scope& scope);
    void requiredWarnings(const TypeInfo& type, const Value& component, const Scope& scope);
    std::map<std::string, std::shared_ptr<const Plan>> templates_;
    // The ids of each template read, for id paths into its instances.
    struct TemplateScope {
        std::string path;
        std::unordered_map<std::string_view, Scope::Id> ids;
    };
    std::unordered_map<const Plan*, TemplateScope> templateScopes_;
    std::vector<std::string> templateStack_;
    std::unordered_map<const TypeInfo*, std::unique_ptr<Identified>> prototypes_;
};

} // namespace seaside::content
