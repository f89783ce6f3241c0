// OpenGL 3.3 core entry points for the window backend. The system's libGL exports them, so they
// are declared directly rather than loaded at run time.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
