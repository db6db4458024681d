#include "platform/render/gl/GlShaders.h"

namespace rb::gl::shaders {

std::string Header(bool es) {
  if (es) return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
  return "#version 330 core\n";
}

// Instanced meshes: the model matrix comes per instance in attributes 4 to 7.
// The detailed look's facades and water also read the vertex in the mesh's
// own frame and the instance's scale along its x and z (a shoreline keeps
// its width in metres on a sheet of any size); the plain look ignores them.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
out vec4 vLight;
out vec3 vLocal;
out vec2 vScale;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vUv = aUv * uUvScale + uUvOffset;
  vColor = aColor;
  vWorld = world.xyz;
  vLight = uLightViewProj * world;
  vLocal = aPosition;
  vScale = vec2(length(aModel0.xyz), length(aModel2.xyz));
  gl_Position = uViewProj * world;
}
)";

// What both looks' mesh fragment shaders read, and the fog they share.
const char* const kMeshFragmentInputs = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
in vec4 vLight;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
// How much of the fog lies between the camera and this fragment, 0 to 1.
float FogAmount() {
  float d = length(vWorld - uCameraPosition);
  return clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
}
)";

// Flat-shaded lighting: hemisphere ambient plus one sun with a 4-tap filtered shadow,
// emissive on top, then linear distance fog.
const char* const kMeshFragment = R"(
float Shadow(float ndl) {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = uShadowTexel * (1.0 + 2.0 * (1.0 - ndl));
  float z = p.z - bias;
  float o = uShadowTexel * 0.75;
  float s = texture(uShadowMap, vec3(p.xy + vec2(-o, -o), z));
  s += texture(uShadowMap, vec3(p.xy + vec2(o, -o), z));
  s += texture(uShadowMap, vec3(p.xy + vec2(-o, o), z));
  s += texture(uShadowMap, vec3(p.xy + vec2(o, o), z));
  return s * 0.25;
}
void main() {
  vec4 base = uColor * vColor * texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, -uSunDirection), 0.0);
  float lit = 1.0;
  if (uShadowOn == 1 && ndl > 0.0) lit = 1.0 - uShadowStrength * (1.0 - Shadow(ndl));
  // Sky-lit from above: faces turned down get less of the ambient light, so
  // walls and undersides read apart even out of the sun.
  vec3 ambient = uAmbient * mix(0.6, 1.0, n.y * 0.5 + 0.5);
  vec3 color = base.rgb * (ambient + uSunColor * ndl * lit) + uEmissive;
  if (uFogOn == 1) color = mix(color, uFogColor, FogAmount());
  fragColor = vec4(color, base.a);
}
)";

const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uLightViewProj * model * vec4(aPosition, 1.0);
}
)";

const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* const kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Unlit colour, optionally through a texture (the soft particle disc), fogged
// by uFogAmount of the scene's fog.
const char* const kColorFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogAmount;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTexture, vUv);
  if (uFogOn == 1) {
    float d = length(vWorld - uCameraPosition);
    float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) * uFogAmount;
    c.rgb = mix(c.rgb, uFogColor, f);
  }
  fragColor = c;
}
)";

// One triangle that covers the viewport; uv 0..1 across it.
const char* const kEffectVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kEffectFragment = R"(
in vec2 vUv;
uniform vec3 uTint;
uniform float uStrength;
uniform float uVignette;
out vec4 fragColor;
void main() {
  float d = length(vUv - 0.5) * 1.41421;
  float edge = smoothstep(0.25, 1.0, d);
  float a = uStrength * mix(1.0, edge, clamp(uVignette, 0.0, 1.0));
  fragColor = vec4(uTint, clamp(a, 0.0, 1.0));
}
)";

// The sky's full-viewport triangle, at the far plane: drawn after the
// opaque geometry with the depth test on, it shades only what they left.
const char* const kSkyVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky behind everything: the camera's background colour overhead, fading
// into the fog colour at the horizon so distant fogged geometry meets it
// without a seam.
const char* const kSkyFragment = R"(
in vec2 vUv;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  vec4 p = uInverseViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
  vec3 dir = normalize(p.xyz / p.w - uCameraPosition);
  float t = smoothstep(-0.02, 0.35, dir.y);
  fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

// UI: positions in window pixels, origin top-left.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// Coverage textures (the font atlas) keep only their red channel, as alpha.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uCoverage == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  fragColor = vColor * t;
}
)";

}  // namespace rb::gl::shaders
