// Checks the process's float maths functions (platform/core/float_functions.cpp) against the full
// series they must agree with bit for bit (seaside::float_reference): every one of the 2^32 float
// inputs of each one-argument function, and for the two-argument ones a grid of special and
// spread values in both arguments plus a seeded random sample. It takes minutes on all cores, so
// it is a program to run by hand after a change to those functions, not a test:
//
//   build/release/tests/float_functions_check                  sinf cosf sincosf turnsincos tanf, every thread
//   build/release/tests/float_functions_check -j 4 atan2f powf  the named ones on 4 threads
//
// Prints one line per function and exits 1 if any input differs.
#include "platform/core/detail/float_reference.h"
#include "platform/core/small_angles.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// One input's results as bits: the process's, then the series'. Returns whether they agree.
using OneInput = bool (*)(float x, uint32_t (&got)[2], uint32_t (&want)[2]);
using TwoInputs = bool (*)(float y, float x, uint32_t& got, uint32_t& want);

template <float (*Fast)(float), float (*Exact)(float)> bool compareOne(float x, uint32_t (&got)[2], uint32_t (&want)[2]) {
    got[0] = bitsOf(Fast(x));
    want[0] = bitsOf(Exact(x));
    got[1] = want[1] = 0;
    return got[0] == want[0];
}

// Also counts as a difference: a zero sine or cosine of a float other than zero below 2^20
// radians, where Quaternion::euler's one-axis turns rely on there being none.
bool compareSinCos(float x, uint32_t (&got)[2], uint32_t (&want)[2]) {
    float s, c, es, ec;
    sincosf(x, &s, &c);
    seaside::float_reference::sincosf(x, &es, &ec);
    got[0] = bitsOf(s), got[1] = bitsOf(c), want[0] = bitsOf(es), want[1] = bitsOf(ec);
    const bool zeroTurn = x != 0 && std::fabs(x) < 0x1p20f && (s == 0 || c == 0);
    return got[0] == want[0] && got[1] == want[1] && !zeroTurn;
}

// The sine and cosine Quaternion::euler works out inline for the half angle of a small turn,
// where they answer (the caller asks sincosf otherwise).
bool compareTurnSinCos(float x, uint32_t (&got)[2], uint32_t (&want)[2]) {
    float s, c, es, ec;
    got[0] = got[1] = want[0] = want[1] = 0;
    if (x == 0 || !(std::fabs(x) <= seaside::small_angles::kReach) || !seaside::small_angles::sineCosine(x, s, c))
        return true;
    seaside::float_reference::sincosf(x, &es, &ec);
    got[0] = bitsOf(s), got[1] = bitsOf(c), want[0] = bitsOf(es), want[1] = bitsOf(ec);
    return got[0] == want[0] && got[1] == want[1];
}

template <float (*Fast)(float, float), float (*Exact)(float, float)>
bool compareTwo(float y, float x, uint32_t& got, uint32_t& want) {
    got = bitsOf(Fast(y, x));
    want = bitsOf(Exact(y, x));
    return got == want;
}

// The process's own definitions, called by their C names.
float processSin(float x) { return ::sinf(x); }
float processCos(float x) { return ::cosf(x); }
float processTan(float x) { return ::tanf(x); }
float processAtan(float x) { return ::atanf(x); }
float processAsin(float x) { return ::asinf(x); }
float processAcos(float x) { return ::acosf(x); }
float processExp(float x) { return ::expf(x); }
float processExp2(float x) { return ::exp2f(x); }
float processLog(float x) { return ::logf(x); }
float processLog2(float x) { return ::log2f(x); }
float processCbrt(float x) { return ::cbrtf(x); }
float processAtan2(float y, float x) { return ::atan2f(y, x); }
float processPow(float x, float y) { return ::powf(x, y); }

namespace reference = seaside::float_reference;

struct OneArgument {
    const char* name;
    OneInput compare;
    bool byDefault;
};

const OneArgument kOneArgument[] = {
    {"sinf", compareOne<processSin, reference::sinf>, true},
    {"cosf", compareOne<processCos, reference::cosf>, true},
    {"sincosf", compareSinCos, true},
    {"turnsincos", compareTurnSinCos, true},
    {"tanf", compareOne<processTan, reference::tanf>, true},
    {"atanf", compareOne<processAtan, reference::atanf>, false},
    {"asinf", compareOne<processAsin, reference::asinf>, false},
    {"acosf", compareOne<processAcos, reference::acosf>, false},
    {"expf", compareOne<processExp, reference::expf>, false},
    {"exp2f", compareOne<processExp2, reference::exp2f>, false},
    {"logf", compareOne<processLog, reference::logf>, false},
    {"log2f", compareOne<processLog2, reference::log2f>, false},
    {"cbrtf", compareOne<processCbrt, reference::cbrtf>, false},
};

struct TwoArgument {
    const char* name;
    TwoInputs compare;
};

const TwoArgument kTwoArgument[] = {
    {"atan2f", compareTwo<processAtan2, reference::atan2f>},
    {"powf", compareTwo<processPow, reference::powf>},
};

constexpr int kShownDifferences = 10;

struct Differences {
    std::atomic<uint64_t> count{0};
    std::mutex shownLock;
    std::vector<std::string> shown;

    void add(const std::string& line) {
        if (count.fetch_add(1) < kShownDifferences) {
            std::lock_guard<std::mutex> lock(shownLock);
            shown.push_back(line);
        }
    }
};

// Runs work(begin, end) over [0, total) in chunks on the given number of threads.
template <class Work> void inParallel(uint64_t total, int threads, Work work) {
    constexpr uint64_t kChunk = 1 << 20;
    std::atomic<uint64_t> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (uint64_t begin; (begin = next.fetch_add(kChunk)) < total;) work(begin, std::min(total, begin + kChunk));
        });
    for (std::thread& thread : pool) thread.join();
}

uint64_t checkEveryFloat(const OneArgument& function, int threads, Differences& differences) {
    inParallel(uint64_t(1) << 32, threads, [&](uint64_t begin, uint64_t end) {
        for (uint64_t bits = begin; bits < end; ++bits) {
            uint32_t got[2], want[2];
            const float x = floatOf(static_cast<uint32_t>(bits));
            if (function.compare(x, got, want)) continue;
            char line[160];
            std::snprintf(line, sizeof line, "  x = %a (0x%08x): got 0x%08x 0x%08x, series 0x%08x 0x%08x", x,
                          static_cast<uint32_t>(bits), got[0], got[1], want[0], want[1]);
            differences.add(line);
        }
    });
    return uint64_t(1) << 32;
}

// Both arguments from the same list: signed zeros, subnormals, the extremes, infinities and NaN,
// small integers and halves (pow's odd and even exponents), and a value of every exponent with
// a few mantissas, each with both signs.
std::vector<float> structuredValues() {
    std::vector<float> values = {0.0f, 1.0f, 2.0f, 3.0f, 0.5f, 1.5f, 10.0f, 0.1f, 1e-45f, 1.1754942e-38f, 1.17549435e-38f,
                                 3.4028235e38f, INFINITY, NAN, 3.14159274f, 1.57079637f, 0.99999994f, 1.00000012f};
    for (uint32_t exponent = 0; exponent < 255; ++exponent)
        for (uint32_t mantissa : {0u, 1u, 0x2aaaabu, 0x400000u, 0x7fffffu})
            values.push_back(floatOf(exponent << 23 | mantissa));
    const size_t positive = values.size();
    for (size_t i = 0; i < positive; ++i) values.push_back(-values[i]);
    return values;
}

uint64_t checkSample(const TwoArgument& function, int threads, Differences& differences) {
    auto report = [&](float y, float x, uint32_t got, uint32_t want) {
        char line[160];
        std::snprintf(line, sizeof line, "  (%a, %a): got 0x%08x, series 0x%08x", y, x, got, want);
        differences.add(line);
    };
    const std::vector<float> values = structuredValues();
    const uint64_t grid = uint64_t(values.size()) * values.size();
    inParallel(grid, threads, [&](uint64_t begin, uint64_t end) {
        for (uint64_t i = begin; i < end; ++i) {
            const float y = values[i / values.size()], x = values[i % values.size()];
            uint32_t got, want;
            if (!function.compare(y, x, got, want)) report(y, x, got, want);
        }
    });
    // Random bit patterns (every exponent alike) and random values of games' sizes, seeded per chunk.
    constexpr uint64_t kRandom = uint64_t(1) << 30;
    inParallel(kRandom, threads, [&](uint64_t begin, uint64_t end) {
        std::mt19937_64 random(begin);
        std::uniform_real_distribution<float> moderate(-100.0f, 100.0f);
        for (uint64_t i = begin; i < end; ++i) {
            const bool patterns = i & 1;
            const uint64_t draw = random();
            const float y = patterns ? floatOf(static_cast<uint32_t>(draw)) : moderate(random);
            const float x = patterns ? floatOf(static_cast<uint32_t>(draw >> 32)) : moderate(random);
            uint32_t got, want;
            if (!function.compare(y, x, got, want)) report(y, x, got, want);
        }
    });
    return grid + kRandom;
}

} // namespace

int main(int argc, char** argv) {
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-j" && i + 1 < argc) {
            threads = std::max(1, std::atoi(argv[++i]));
        } else if (argument == "-h" || argument == "--help") {
            std::printf("usage: float_functions_check [-j THREADS] [FUNCTION...]\n"
                        "Compares the process's float functions with their full series; by default\n"
                        "every float input of sinf, cosf, sincosf, tanf and the inline sine and\n"
                        "cosine of small turns (turnsincos). Functions:");
            for (const OneArgument& f : kOneArgument) std::printf(" %s", f.name);
            for (const TwoArgument& f : kTwoArgument) std::printf(" %s", f.name);
            std::printf("\n");
            return 0;
        } else {
            names.push_back(argument);
        }
    }
    auto wanted = [&](const char* name, bool byDefault) {
        if (names.empty()) return byDefault;
        for (const std::string& n : names)
            if (n == name) return true;
        return false;
    };
    for (const std::string& n : names) {
        bool known = false;
        for (const OneArgument& f : kOneArgument) known = known || n == f.name;
        for (const TwoArgument& f : kTwoArgument) known = known || n == f.name;
        if (!known) {
            std::fprintf(stderr, "float_functions_check: unknown function '%s' (see --help)\n", n.c_str());
            return 2;
        }
    }
    // The process's definitions must be the ones called, or the comparison proves nothing: the C
    // library's sinf is one unit off the series for this input.
    volatile float probe = floatOf(0x3f026ec8);
    if (bitsOf(processSin(probe)) != 0x3ef9b97f) {
        std::fprintf(stderr, "float_functions_check: sinf is not the engine's (linked from the C library?)\n");
        return 2;
    }
    bool allAgree = true;
    auto finish = [&](const char* name, const char* what, uint64_t inputs, Differences& differences,
                      std::chrono::steady_clock::time_point start) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const uint64_t count = differences.count.load();
        std::printf("%-8s %s: %llu inputs, %llu differ (%.0f s, %d threads)\n", name, what,
                    static_cast<unsigned long long>(inputs), static_cast<unsigned long long>(count), seconds, threads);
        for (const std::string& line : differences.shown) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        allAgree = allAgree && count == 0;
    };
    for (const OneArgument& function : kOneArgument) {
        if (!wanted(function.name, function.byDefault)) continue;
        Differences differences;
        const auto start = std::chrono::steady_clock::now();
        const uint64_t inputs = checkEveryFloat(function, threads, differences);
        finish(function.name, "every float", inputs, differences, start);
    }
    for (const TwoArgument& function : kTwoArgument) {
        if (!wanted(function.name, false)) continue;
        Differences differences;
        const auto start = std::chrono::steady_clock::now();
        const uint64_t inputs = checkSample(function, threads, differences);
        finish(function.name, "grid and random pairs", inputs, differences, start);
    }
    return allAgree ? 0 : 1;
}
