/*
 * Emits, moves and ages particles on the CPU. Play clears the list and fires the burst; each frame
 * simulate ages and removes old pieces, moves the rest, then emits what the rate owes and ends or
 * restarts the cycle. Positions and velocities are kept in world or object space according to
 * simulationSpace, and emit, simulate, worldPosition and localBounds must agree on that. Stopping
 * ends emission only: simulate keeps moving the pieces already out.
 */
#include "platform/render/particle_system.h"

#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace seaside {
namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

float drawn(Random& random, const Vector2& range) {
    return random.range(range.x, range.y);
}

} // namespace

// The list is emptied before the burst, so the burst has the full maxParticles to fill, and no
// fraction owed from an earlier run carries over.
void ParticleSystem::Play() {
    particles_.clear();
    playing_ = true;
    cycleTime_ = 0;
    pending_ = 0;
    emit(burstCount);
}

void ParticleSystem::Stop() {
    playing_ = false;
    pending_ = 0;
}

// Local pieces are turned, then shifted, without the object's scale, just as emit places world
// pieces.
Vector3 ParticleSystem::worldPosition(const Particle& particle) const {
    if (simulationSpace == ParticleSpace::World) return particle.position;
    return transform().position() + transform().rotation() * particle.position;
}

// A lifetime of zero counts as fully spent, which avoids dividing by zero.
float ParticleSystem::lifeFraction(const Particle& particle) {
    return particle.lifetime > 0 ? clamp01(particle.age / particle.lifetime) : 1.0f;
}

float ParticleSystem::sizeOf(const Particle& particle) const {
    return std::max(0.0f, lerp(startSize, endSize, lifeFraction(particle)));
}

// Blends over life first, then multiplies channel by channel. Red from 1 to 0 at a quarter of its
// life is 0.75; a tint of 0.5 and a material of 1 make it 0.375.
Color ParticleSystem::colorOf(const Particle& particle) const {
    const float t = lifeFraction(particle);
    const Color& material = shownMaterial().color;
    const Color& tint = particle.tint;
    return {lerp(startColor.r, endColor.r, t) * tint.r * material.r,
            lerp(startColor.g, endColor.g, t) * tint.g * material.g,
            lerp(startColor.b, endColor.b, t) * tint.b * material.b,
            lerp(startColor.a, endColor.a, t) * tint.a * material.a};
}

// Emits no more than there is room for: with a limit of 200 and 190 alive, a request for 30 gives
// 10, and the other 20 are dropped rather than owed. If the limit was lowered below the live
// count, room is negative and nothing is emitted.
void ParticleSystem::emit(int count) {
    const int room = std::max(0, maxParticles) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    // The generator is shared, so the number and order of draws here affect everything drawn after
    // them. A zero radius or an empty palette skips its draws.
    Random& random = engine().random();
    const Transform& t = transform();
    const float cone = std::clamp(coneAngle, 0.0f, 180.0f) * kDegrees;
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Uniform over the cap of the sphere the cone cuts, so wide cones do not bunch at the pole.
        const float cosTheta = random.range(std::cos(cone), 1.0f);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random.range(0.0f, 360.0f) * kDegrees;
        const Vector3 along{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        Vector3 offset;
        if (emitRadius > 0) {
            // An even z and turn give an even direction on the sphere. The cube root then spreads
            // pieces evenly through the volume: a draw of 0.125 lands at half the radius, which
            // encloses an eighth of the ball.
            const float z = random.range(-1.0f, 1.0f), turn = random.range(0.0f, 360.0f) * kDegrees;
            const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
            offset = Vector3{ring * std::cos(turn), z, ring * std::sin(turn)} *
                     (emitRadius * std::cbrt(random.value()));
        }
        const float speed = drawn(random, startSpeed);
        p.lifetime = std::max(0.0f, drawn(random, startLifetime));
        if (!palette.empty())
            p.tint = palette[static_cast<size_t>(random.range(0, static_cast<int32_t>(palette.size())))];
        // World pieces take the object's pose once, now, and ignore its later moves; local ones
        // stay in object space.
        if (simulationSpace == ParticleSpace::World) {
            p.position = t.position() + t.rotation() * offset;
            p.velocity = t.rotation() * along * speed;
        } else {
            p.position = offset;
            p.velocity = along * speed;
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    // Written this way round so that NaN is refused too, as it would pass a test for dt <= 0.
    if (!(dt > 0)) return;
    // Age first: a piece lives exactly its lifetime, then goes (in emission order, so the
    // survivors keep their order and a run stays the same).
    for (Particle& p : particles_)
        p.age += dt;
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    Vector3 fall{0.0f, -gravity, 0.0f};
    // Gravity points down in the world, so for local pieces it is turned into the object's frame;
    // otherwise a tilted object would tilt the fall.
    if (simulationSpace == ParticleSpace::Local) fall = transform().rotation().inverse() * fall;
    // Drag 0.5 over 0.1 seconds keeps 0.95 of the speed. The floor at zero stops a large drag or
    // step from reversing the motion.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.velocity = (p.velocity + fall * dt) * keep;
        p.position += p.velocity * dt;
    }

    // Emission follows the movement, so new pieces are first aged and moved on the next step.
    if (!playing_) return;
    // Fractions carry over: 50 a second over 0.05 seconds owes 2.5, so 2 are emitted and 0.5
    // waits. Without this, low rates at short frames would emit nothing.
    pending_ += std::max(0.0f, rateOverTime) * dt;
    const int owed = static_cast<int>(pending_);
    pending_ -= static_cast<float>(owed);
    emit(owed);
    cycleTime_ += dt;
    if (cycleTime_ < duration) return;
    // The overshoot is kept so cycles do not drift: a time of 1.03 with duration 1 restarts at
    // 0.03. A step spanning several cycles fires one burst. A zero duration ends emission even
    // when looping, which keeps fmod from dividing by zero.
    if (looping && duration > 0) {
        cycleTime_ = std::fmod(cycleTime_, duration);
        emit(burstCount);
    } else {
        playing_ = false;
    }
}

void ParticleSystem::onActivate() {
    if (playOnAwake) Play();
}

void ParticleSystem::onFrame() {
    simulate(engine().time().deltaTime);
}

// World pieces are brought back into object space first. The box around their centres then grows
// by half the widest piece, so a width of 0.4 adds 0.2 on each side.
Bounds ParticleSystem::localBounds() const {
    if (particles_.empty()) return {};
    Vector3 low = particles_.front().position, high = low;
    float widest = 0;
    for (const Particle& p : particles_) {
        const Vector3 at = simulationSpace == ParticleSpace::World ? transform().inverseTransformPoint(p.position)
                                                                   : p.position;
        low = {std::min(low.x, at.x), std::min(low.y, at.y), std::min(low.z, at.z)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y), std::max(high.z, at.z)};
        widest = std::max(widest, sizeOf(p));
    }
    const Vector3 half{widest * 0.5f, widest * 0.5f, widest * 0.5f};
    return Bounds::fromMinMax(low - half, high + half);
}

// The fields are public, so code can set values outside these ranges; emit and simulate clamp the
// cone angle, rate and piece limit themselves.
void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& type) {
    type.name("Seaside.Rendering.ParticleSystem");
    reflectCommon(type);
    type.field("playOnAwake", &ParticleSystem::playOnAwake).hint("Starts emitting on every activation");
    type.field("looping", &ParticleSystem::looping).hint("Starts a new cycle when the duration is over");
    type.field("duration", &ParticleSystem::duration).range(0, 1000).hint("Seconds one emission cycle lasts");
    type.field("rateOverTime", &ParticleSystem::rateOverTime).range(0, 10000).hint("Pieces per second while a cycle runs");
    type.field("burstCount", &ParticleSystem::burstCount).range(0, 10000).hint("Pieces emitted at once when a cycle starts");
    type.field("startLifetime", &ParticleSystem::startLifetime).hint("Seconds a piece lives: from x to y");
    type.field("startSpeed", &ParticleSystem::startSpeed).hint("Starting speed of a piece: from x to y");
    type.field("coneAngle", &ParticleSystem::coneAngle).range(0, 180).hint("Half-angle around the up axis, in degrees");
    type.field("emitRadius", &ParticleSystem::emitRadius).range(0, 1000).hint("Pieces start within this distance");
    type.field("gravity", &ParticleSystem::gravity).range(-1000, 1000).hint("Downward acceleration");
    type.field("drag", &ParticleSystem::drag).range(0, 100).hint("Share of its speed a piece loses per second");
    type.field("startSize", &ParticleSystem::startSize).range(0, 1000).hint("Width of a new piece");
    type.field("endSize", &ParticleSystem::endSize).range(0, 1000).hint("Width at the end of its life");
    type.field("startColor", &ParticleSystem::startColor).hint("Colour of a new piece");
    type.field("endColor", &ParticleSystem::endColor).hint("Colour at the end of its life");
    type.field("palette", &ParticleSystem::palette).hint("Each piece takes one of these colours; empty: white");
    type.field("simulationSpace", &ParticleSystem::simulationSpace)
        .enumNames(kParticleSpaceNames)
        .hint("World: pieces stay where emitted; Local: they move with the object");
    type.field("maxParticles", &ParticleSystem::maxParticles).range(0, 100000).hint("No more pieces live at once");
    type.entry("Play", &ParticleSystem::Play);
    type.entry("Stop", &ParticleSystem::Stop);
}

} // namespace seaside
