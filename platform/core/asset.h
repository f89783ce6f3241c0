// Data assets: named values shared by every scene (variables, game events, ...). They are loaded
// once from the build's asset files and outlive every scene; the runtime never writes the files.
#pragma once

#include "platform/core/handle.h"
#include "platform/reflect/reflect.h"

#include <map>
#include <memory>
#include <string>

namespace seaside {

class DataAsset : public Identified {
public:
    const std::string& name() const { return name_; }
    const TypeInfo& type() const { return *type_; }

private:
    friend class AssetLibrary;
    std::string name_;
    const TypeInfo* type_ = nullptr;
};

class AssetLibrary {
public:
    // Adds a new asset of the type under a unique name; null when the name is taken.
    DataAsset* create(const TypeInfo& type, std::string name);
    template <class T> T& create(std::string name) {
        return static_cast<T&>(*create(Registry::typeOf<T>(), std::move(name)));
    }

    DataAsset* find(std::string_view name) const;
    template <class T> T* find(std::string_view name) const { return dynamic_cast<T*>(find(name)); }

    // Every asset by name.
    const std::map<std::string, std::unique_ptr<DataAsset>, std::less<>>& all() const { return assets_; }
    void clear() { assets_.clear(); }

private:
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets_;
};

} // namespace seaside

// The registry's template bodies, so that a data asset file including only this header can
// reflect its fields and be registered.
#include "platform/reflect/reflect_impl.h"
