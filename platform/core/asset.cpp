/*
 * Creates named data assets through their reflected type and finds them by name; the library owns
 * them, so returned pointers last until clear() at most.
 */
#include "platform/core/asset.h"

namespace seaside {

DataAsset* AssetLibrary::create(const TypeInfo& type, std::string name) {
    if (!type.isAsset || assets_.contains(name)) return nullptr;
    std::unique_ptr<DataAsset> asset = type.createAsset();
    asset->name_ = name;
    asset->type_ = &type;
    // Taken before the move below empties asset.
    DataAsset* created = asset.get();
    assets_.emplace(std::move(name), std::move(asset));
    return created;
}

DataAsset* AssetLibrary::find(std::string_view name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second.get();
}

} // namespace seaside
