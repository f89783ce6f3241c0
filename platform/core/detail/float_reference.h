// The float maths functions exactly as their full series work them out, with no shortcut: the
// process's own sinf, cosf, ... (platform/core/float_functions.cpp) return these bits for every
// input, taking a shorter way where it is sure to round to the same float and falling back on
// these where it is not. Callable under these names so that the checks can compare the two
// (tests/platform/float_functions_test.cpp, tests/tools/float_functions_check.cpp).
#pragma once

namespace seaside::float_reference {

float sinf(float x);
float cosf(float x);
void sincosf(float x, float* sine, float* cosine);
float tanf(float x);
float atanf(float x);
float atan2f(float y, float x);
float asinf(float x);
float acosf(float x);
float expf(float x);
float exp2f(float x);
float logf(float x);
float log2f(float x);
float powf(float x, float y);
float cbrtf(float x);

} // namespace seaside::float_reference
