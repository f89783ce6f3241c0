// ParticleSystem: many small short-lived pieces (confetti, sparks, splinters, splashes) emitted
// from its object, moved by their own speed, gravity and drag, and drawn as camera-facing squares
// whose size and colour change over their life. Runs in every frame, headless too, and draws from
// the engine's one random generator, so a run's pieces are the same for the same seed.
#pragma once

#include "platform/render/renderer.h"

#include <cstdint>
#include <vector>

namespace seaside {

enum class ParticleSpace { Local, World };
inline constexpr const char* kParticleSpaceNames[] = {"Local", "World"};

struct Particle {
    Vector3 position;  // in the system's space (`simulationSpace`)
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    Color tint;        // the palette colour it was given (white without a palette)
};

class ParticleSystem final : public Renderer {
public:
    // Starts emitting on every activation.
    bool playOnAwake = true;
    // Starts a new cycle, burst included, when `duration` is over; otherwise emission ends.
    bool looping = false;
    // Seconds one emission cycle lasts.
    float duration = 1.0f;
    // Pieces per second while a cycle runs.
    float rateOverTime = 0.0f;
    // Pieces emitted at once when a cycle starts.
    int32_t burstCount = 0;
    // Seconds a piece lives: drawn between x and y.
    Vector2 startLifetime{1.0f, 1.0f};
    // Speed a piece starts with: drawn between x and y.
    Vector2 startSpeed{5.0f, 5.0f};
    // Half-angle in degrees of the cone around the object's up axis the pieces leave along; 180:
    // every direction.
    float coneAngle = 25.0f;
    // Pieces start anywhere within this distance of the object.
    float emitRadius = 0.0f;
    // Downward acceleration in world units per second squared.
    float gravity = 9.81f;
    // Share of its speed a piece loses per second.
    float drag = 0.0f;
    // Width of a piece in world units at birth and at the end of its life.
    float startSize = 0.2f;
    float endSize = 0.2f;
    // Colour at birth and at the end of its life, times the piece's palette colour and the
    // material's.
    Color startColor;
    Color endColor;
    // Each piece takes one of these at random; empty: white.
    std::vector<Color> palette;
    // World: pieces stay where they were emitted when the object moves; Local: they move with it.
    ParticleSpace simulationSpace = ParticleSpace::World;
    // No more pieces live at once.
    int32_t maxParticles = 200;

    // Clears the live pieces and starts a cycle (with its burst).
    void Play();
    // Emission ends; live pieces finish their lives.
    void Stop();
    bool isPlaying() const { return playing_; }

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // A piece's position in world space.
    Vector3 worldPosition(const Particle& particle) const;
    // Its share of its life gone, 0..1.
    static float lifeFraction(const Particle& particle);
    // Its width and colour now (the material's colour included).
    float sizeOf(const Particle& particle) const;
    Color colorOf(const Particle& particle) const;

    // Steps the pieces by `dt` seconds: ageing, moving, emitting.
    void simulate(float dt);

    void onActivate() override;
    void onFrame() override;

    // Around the live pieces, in the object's space.
    Bounds localBounds() const override;

    static void reflect(TypeBuilder<ParticleSystem>& type);

private:
    void emit(int count);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float pending_ = 0;  // pieces owed by the rate, not yet emitted
};

} // namespace seaside
