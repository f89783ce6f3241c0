// A box-shaped collider: `size` along the object's local axes around `center`, scaled with
// the object.
#pragma once

#include "platform/physics/collider.h"

namespace seaside {

class BoxCollider final : public Collider {
public:
    Vector3 size() const { return size_; }
    // Negative extents count as their absolute value.
    void setSize(const Vector3& size);

    static void reflect(TypeBuilder<BoxCollider>& type);

private:
    Vector3 size_ = Vector3::one();
};

} // namespace seaside
