// The OpenGL entry points of the window backend: desktop OpenGL 3.3 core, or OpenGL ES 3 (WebGL 2 in
// the browser). The drawers use the calls both have; shaders are written once and compiled after
// the prelude of the context they run in. The system's libGL (or the browser's WebGL) exports the
// entry points, so they are declared directly rather than loaded at run time.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define SEASIDE_GLES 1
#else
#include <GL/glcorearb.h>
#endif

namespace seaside {

// Put before every shader's own text: the language version, and for ES the default precisions.
#ifdef SEASIDE_GLES
inline constexpr const char* kShaderPrelude = "#version 300 es\n"
                                              "precision highp float;\n"
                                              "precision highp int;\n"
                                              "precision highp sampler2DShadow;\n";
#else
inline constexpr const char* kShaderPrelude = "#version 330 core\n";
#endif

} // namespace seaside
