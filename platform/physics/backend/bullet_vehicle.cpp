// Sections: conversions; the suspension rays; one vehicle; the system.
#include "platform/physics/backend/bullet_vehicle.h"

#include "platform/core/scene_object.h"
#include "platform/physics/backend/bullet_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

#include <BulletDynamics/ConstraintSolver/btContactConstraint.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace seaside {
namespace {

// Share of a tyre's load that resists its rolling.
constexpr float kRollingResistance = 0.015f;
// Sideways tyre forces act this far (as a share) from the centre of mass's height towards the
// ground, so cornering leans the car little and rarely rolls it.
constexpr float kRollInfluence = 0.1f;
constexpr float kMinimumRadius = 0.01f;
constexpr float kMinimumWheelMass = 0.01f;

// Settings as the vehicle uses them: NaN and infinities read as the lower bound.
float atLeast(float value, float lower) {
    return std::isfinite(value) ? std::max(value, lower) : lower;
}
Vector3 finiteOrZero(const Vector3& v) {
    auto finite = [](float f) { return std::isfinite(f) ? f : 0.0f; };
    return {finite(v.x), finite(v.y), finite(v.z)};
}

// ---- The suspension rays ------------------------------------------------------------------------

// Casts a wheel's ray against the solid colliders on the layers the car's layer collides with,
// passing through the car's own shape. The vehicle casts its wheels' rays one after the other
// with nothing moving in between, so the broadphase is asked once for the objects near all of
// them (gather) and each ray tests those.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(const PhysicsBackend& backend, const RigidBody& chassis)
        : backend_(backend), chassis_(chassis) {}

    void setVehicle(const btRaycastVehicle& vehicle) { vehicle_ = &vehicle; }
    // Before the vehicle's rays of a step: the objects gathered are the step's.
    void forget() {
        candidates_.clear();
        gathered_ = false;
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const btVector3 direction = to - from;
        const float length = direction.length();
        if (!(length > 0)) return nullptr;
        LayerMask mask;
        const int layer = chassis_.object().layer();
        for (int other = 0; other < 32; ++other)
            if (backend_.layersCollide(layer, other)) mask.bits |= 1u << other;
        if (!gathered_) gather();
        for (const RaycastHit& hit :
             backend_.raycastAmong(candidates_, fromBt(from), fromBt(direction), length, mask, false, true)) {
            if (hit.body == &chassis_) continue;
            result.m_hitPointInWorld = toBt(hit.point);
            result.m_hitNormalInWorld = toBt(hit.normal);
            result.m_distFraction = hit.distance / length;
            // The vehicle only asks whether something was hit (it treats the ground as fixed).
            return this;
        }
        return nullptr;
    }

private:
    // The objects whose bounds lie in the box round every wheel's ray, as the vehicle casts it
    // (from the hard point along the suspension, its rest length and the radius). By the first
    // ray every wheel's hard point is placed for the step.
    void gather() {
        // Rays are rebuilt from their direction and length, which may round a little beyond.
        constexpr float kSlack = 0.05f;
        btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
        for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
            const btWheelInfo& wheel = vehicle_->getWheelInfo(i);
            const btVector3& from = wheel.m_raycastInfo.m_hardPointWS;
            const btVector3 to = from + wheel.m_raycastInfo.m_wheelDirectionWS *
                                            (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
            low.setMin(from);
            low.setMin(to);
            high.setMax(from);
            high.setMax(to);
        }
        const btVector3 slack(kSlack, kSlack, kSlack);
        backend_.objectsInBox(low - slack, high + slack, candidates_);
        gathered_ = true;
    }

    const PhysicsBackend& backend_;
    const RigidBody& chassis_;
    const btRaycastVehicle* vehicle_ = nullptr; // the one whose rays these are
    std::vector<const btCollisionObject*> candidates_;
    bool gathered_ = false;
};

struct RaycasterHolder {
    RaycasterHolder(const PhysicsBackend& backend, const RigidBody& chassis) : raycaster(backend, chassis) {}
    WheelRaycaster raycaster;
};

} // namespace

// ---- One vehicle --------------------------------------------------------------------------------

// The wheels of one body. Bullet's suspension is kept; the tyre friction is ours: a grip
// ellipse of the wheel's two friction coefficients times its load, brakes and rolling
// resistance that stop the wheel at most, never push it back.
class VehicleSystem::Vehicle final : private RaycasterHolder, public btRaycastVehicle {
public:
    Vehicle(const PhysicsBackend& backend, RigidBody& body, btRigidBody& chassis,
            std::vector<WheelCollider*> wheels)
        : RaycasterHolder(backend, body), btRaycastVehicle(tuning(), &chassis, &raycaster), body_(&body),
          chassis_(&chassis), wheels_(std::move(wheels)) {
        raycaster.setVehicle(*this);
        // y up, z forward, x right, as the engine's axes.
        setCoordinateSystem(0, 1, 2);
        for (size_t i = 0; i < wheels_.size(); ++i)
            addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0, 1, tuning(), false);
        const size_t n = wheels_.size();
        brakeForce_.assign(n, 0);
        along_.assign(n, 0);
        side_.assign(n, 0);
        axle_.assign(n, btVector3(0, 0, 0));
        forward_.assign(n, btVector3(0, 0, 0));
    }

    bool matches(const RigidBody& body, const btRigidBody& chassis,
                 const std::vector<WheelCollider*>& wheels) const {
        return body_.get() == &body && chassis_ == &chassis && wheels_ == wheels;
    }
    bool has(const WheelCollider& wheel) const {
        return std::find(wheels_.begin(), wheels_.end(), &wheel) != wheels_.end();
    }

    void drive(float step) {
        RigidBody& body = *body_;
        const Quaternion bodyRotation = body.transform().rotation();
        const Quaternion toBody = bodyRotation.inverse();
        const Vector3 bodyPosition = body.transform().position();
        const float chassisMass = body.mass();
        bool pushed = false;
        for (size_t i = 0; i < wheels_.size(); ++i) {
            WheelCollider& wheel = *wheels_[i];
            btWheelInfo& info = getWheelInfo(static_cast<int>(i));
            const float radius = atLeast(wheel.radius(), kMinimumRadius);
            const float travel = atLeast(wheel.suspensionDistance(), 0);
            wheel.hub_ =
                toBody * (wheel.transform().transformPoint(finiteOrZero(wheel.center())) - bodyPosition);
            info.m_chassisConnectionPointCS = toBt(wheel.hub_ - body.centerOfMass());
            info.m_suspensionRestLength1 = travel;
            info.m_maxSuspensionTravelCm = travel * 100;
            info.m_wheelsRadius = radius;
            // Bullet's spring and damper act per kilogram of the chassis.
            info.m_suspensionStiffness = atLeast(wheel.suspensionSpring(), 0) / chassisMass;
            info.m_wheelsDampingCompression = atLeast(wheel.suspensionDamper(), 0) / chassisMass;
            info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
            info.m_maxSuspensionForce = std::numeric_limits<float>::max();
            info.m_rollInfluence = kRollInfluence;
            info.m_steering = wheel.steerAngle() * kDegToRad;
            info.m_engineForce = wheel.motorTorque() / radius;
            info.m_brake = 0;
            brakeForce_[i] = wheel.brakeTorque() / radius;
            pushed = pushed || wheel.motorTorque() != 0;
        }
        if (pushed) chassis_->activate();
        // A sleeping body is not moved by the step: pushing it would only store up velocity.
        if (!chassis_->isActive()) return;
        raycaster.forget();
        updateVehicle(step);
        for (size_t i = 0; i < wheels_.size(); ++i)
            readBack(*wheels_[i], getWheelInfo(static_cast<int>(i)), forward_[i], step);
    }

    void updateFriction(btScalar step) override {
        btRigidBody& chassis = *chassis_;
        const btVector3 centre = chassis.getCenterOfMassPosition();
        const btVector3 up = chassis.getCenterOfMassTransform().getBasis().getColumn(1);
        int onGround = 0;
        for (int i = 0; i < getNumWheels(); ++i)
            onGround += getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;

        // Every wheel's impulses from the same velocities, then all applied.
        for (int i = 0; i < getNumWheels(); ++i) {
            along_[i] = side_[i] = 0;
            const btWheelInfo& info = getWheelInfo(i);
            const WheelCollider& wheel = *wheels_[i];
            btVector3 axle = -info.m_worldTransform.getBasis().getColumn(0);
            forward_[i] = info.m_worldTransform.getBasis().getColumn(2);
            if (!info.m_raycastInfo.m_isInContact) continue;
            const btVector3& normal = info.m_raycastInfo.m_contactNormalWS;
            const btVector3& point = info.m_raycastInfo.m_contactPointWS;
            axle -= normal * normal.dot(axle);
            if (axle.length2() < 1e-8f) continue;
            axle.normalize();
            const btVector3 forward = normal.cross(axle).normalized();
            axle_[i] = axle;
            forward_[i] = forward;

            btScalar side = 0;
            resolveSingleBilateral(chassis, point, getFixedBody(), point, 0, axle, side, step);
            // Rolling resistance, and the brake while the motor is off, take out at most the
            // wheel's share of the speed.
            const btScalar load = info.m_wheelsSuspensionForce;
            const btScalar brake = info.m_engineForce != 0 ? 0.0f : brakeForce_[i];
            const btScalar limit = (brake + kRollingResistance * load) * step;
            const btScalar speed = forward.dot(chassis.getVelocityInLocalPoint(point - centre));
            const btScalar denominator = chassis.computeImpulseDenominator(point, forward);
            const btScalar stop = denominator > 0 ? -speed / denominator / onGround : 0;
            btScalar along = info.m_engineForce * step + std::clamp(stop, -limit, limit);
            const btScalar grip = load * step;
            const btScalar maxAlong = grip * atLeast(wheel.forwardFriction(), 0);
            const btScalar maxSide = grip * atLeast(wheel.sidewaysFriction(), 0);
            if (!(maxAlong > 0)) along = 0;
            if (!(maxSide > 0)) side = 0;
            const btScalar a = along != 0 ? along / maxAlong : 0;
            const btScalar s = side != 0 ? side / maxSide : 0;
            const btScalar demand = a * a + s * s;
            if (demand > 1) {
                const btScalar share = 1 / std::sqrt(demand);
                along *= share;
                side *= share;
            }
            along_[i] = along;
            side_[i] = side;
        }
        for (int i = 0; i < getNumWheels(); ++i) {
            const btWheelInfo& info = getWheelInfo(i);
            if (!info.m_raycastInfo.m_isInContact) continue;
            btVector3 offset = info.m_raycastInfo.m_contactPointWS - centre;
            if (along_[i] != 0) chassis.applyImpulse(forward_[i] * along_[i], offset);
            if (side_[i] != 0) {
                offset -= up * (up.dot(offset) * (1 - kRollInfluence));
                chassis.applyImpulse(axle_[i] * side_[i], offset);
            }
        }
    }

private:
    static const btVehicleTuning& tuning() {
        static const btVehicleTuning tuning;
        return tuning;
    }

    void readBack(WheelCollider& wheel, const btWheelInfo& info, const btVector3& forward, float step) const {
        wheel.grounded_ = info.m_raycastInfo.m_isInContact;
        wheel.suspensionLength_ = info.m_raycastInfo.m_suspensionLength;
        const float radius = info.m_wheelsRadius;
        if (wheel.grounded_) {
            const btVector3 hub = info.m_raycastInfo.m_hardPointWS - chassis_->getCenterOfMassPosition();
            wheel.spinRate_ = forward.dot(chassis_->getVelocityInLocalPoint(hub)) / radius;
        } else {
            // In the air the motor spins the wheel up and the brake holds it.
            const float inertia = 0.5f * atLeast(wheel.mass(), kMinimumWheelMass) * radius * radius;
            float rate = wheel.spinRate_ + wheel.motorTorque() / inertia * step;
            const float braking = std::max(wheel.brakeTorque(), 0.0f) / inertia * step;
            rate = rate > 0 ? std::max(rate - braking, 0.0f) : std::min(rate + braking, 0.0f);
            wheel.spinRate_ = rate;
        }
        wheel.spinAngle_ = std::fmod(wheel.spinAngle_ + wheel.spinRate_ * step / kDegToRad, 360.0f);
        wheel.rpm_ = wheel.spinRate_ * 60 / (2 * std::numbers::pi_v<float>);
    }

    Ref<RigidBody> body_;
    btRigidBody* chassis_;
    std::vector<WheelCollider*> wheels_;
    std::vector<btScalar> brakeForce_, along_, side_;
    std::vector<btVector3> axle_, forward_;
};

// ---- The system ---------------------------------------------------------------------------------

VehicleSystem& PhysicsBackend::vehicles() {
    if (!vehicles_) vehicles_ = std::make_unique<VehicleSystem>(*this);
    return *vehicles_;
}

VehicleSystem::VehicleSystem(PhysicsBackend& backend) : backend_(backend) {}

VehicleSystem::~VehicleSystem() = default;

void VehicleSystem::addWheel(WheelCollider& wheel) {
    if (std::find(wheels_.begin(), wheels_.end(), &wheel) == wheels_.end()) wheels_.push_back(&wheel);
}

void VehicleSystem::removeWheel(WheelCollider& wheel) {
    std::erase(wheels_, &wheel);
    // Its vehicle is rebuilt without it at the next step.
    std::erase_if(vehicles_, [&](const std::unique_ptr<Vehicle>& vehicle) { return vehicle->has(wheel); });
    wheel.body_ = nullptr;
    wheel.grounded_ = false;
}

RigidBody* VehicleSystem::chassisOf(const WheelCollider& wheel) {
    for (const Transform* at = &wheel.transform(); at; at = at->parent())
        if (RigidBody* body = at->object().getComponent<RigidBody>();
            body && PhysicsBackend::bulletBody(*body))
            return body->isKinematic() ? nullptr : body;
    return nullptr;
}

void VehicleSystem::regroup() {
    std::vector<std::pair<RigidBody*, std::vector<WheelCollider*>>> groups;
    for (WheelCollider* wheel : wheels_) {
        RigidBody* body = chassisOf(*wheel);
        if (!body) {
            wheel->body_ = nullptr;
            wheel->grounded_ = false;
            continue;
        }
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == body; });
        if (group == groups.end()) group = groups.insert(groups.end(), {body, {}});
        group->second.push_back(wheel);
        wheel->body_ = body;
    }
    std::vector<std::unique_ptr<Vehicle>> kept;
    kept.reserve(groups.size());
    for (auto& group : groups) {
        // Named references, not a structured binding: clang before 16 cannot capture bindings.
        auto& body = group.first;
        auto& wheels = group.second;
        btRigidBody& chassis = *PhysicsBackend::bulletBody(*body);
        // Structured bindings are captured by name: older compilers cannot capture them implicitly.
        auto same = std::find_if(vehicles_.begin(), vehicles_.end(),
                                 [&, &body = body, &wheels = wheels](const std::unique_ptr<Vehicle>& v) {
            return v && v->matches(*body, chassis, wheels);
        });
        kept.push_back(same != vehicles_.end()
                           ? std::move(*same)
                           : std::make_unique<Vehicle>(backend_, *body, chassis, std::move(wheels)));
    }
    vehicles_ = std::move(kept);
}

void VehicleSystem::step(float seconds) {
    regroup();
    for (auto& vehicle : vehicles_)
        vehicle->drive(seconds);
}

} // namespace seaside
