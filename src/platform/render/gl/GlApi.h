#pragma once
// The OpenGL entry points. Mesa and the other desktop drivers export every core
// function from libGL, so the prototypes are enough; no loader is needed.
// Only the files of this folder include it.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
