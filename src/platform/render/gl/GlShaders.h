#pragma once
// The GLSL of the renderer. Bodies stay inside what both GLSL 3.30 core and
// GLSL ES 3.00 accept; the header line picks the dialect.

#include <string>

namespace rb::gl::shaders {

// "#version 330 core" on desktop GL, "#version 300 es" plus precisions on GLES.
std::string Header(bool es);

extern const char* const kMeshVertex;          // both looks
extern const char* const kMeshFragmentInputs;  // both looks: put before either mesh fragment shader
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kColorVertex;  // lines, trails, particles
extern const char* const kColorFragment;
extern const char* const kEffectVertex;    // full-viewport triangle
extern const char* const kEffectFragment;  // tint and vignette
extern const char* const kSkyVertex;       // full-viewport triangle at the far plane
extern const char* const kSkyFragment;     // background fading into the fog at the horizon
// The detailed look (GlDetailedShaders.cpp). The mesh fragment shader is
// built once per surface kind (0 standard, 1 facade, 2 water) with the
// define this returns put after the header.
std::string DetailedSurfaceDefine(int surface);
extern const char* const kDetailedMeshFragment;  // soft shadows, sky light, facades, water
extern const char* const kDetailedSkyFragment;   // gradient, sun and clouds
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace rb::gl::shaders
