// The detailed look's shaders: meshes with soft shadows, sky-lit ambient
// light, facades and water, and a sky with a sun and clouds. The plain look
// keeps the shaders of GlShaders.cpp.

#include "platform/render/gl/GlShaders.h"

namespace rb::gl::shaders {

std::string DetailedSurfaceDefine(int surface) {
  switch (surface) {
    case 1: return "#define FACADE 1\n";
    case 2: return "#define WATER 1\n";
    default: return "";
  }
}

// Lighting as in the plain look (one sun, ambient, emissive, linear fog) with:
//  - a soft shadow from 4 taps on a rotated grid 1.7 texels out, each tap
//    itself blending 2x2 texels, so shadow edges fall off over a few texels
//    (eight taps looked little softer and cost a fifth of a software-drawn
//    frame);
//  - ambient light from a bluish sky above and a warm bounce from below.
// Built three times (DetailedMeshHeader): plain surfaces; with FACADE the
// wall texture mapped by world position, the ground floor at the foot, walls
// (alpha 1) tinted, trim (alpha 0.5) as drawn, glass (alpha 0) reflecting the
// sky; with WATER moving waves, sky reflection by fresnel, the sun's glint
// and a pale shoreline along the sheet's edges. Each fragment then runs only
// its own surface's work (a software rasteriser would run every branch).
const char* const kDetailedMeshFragment = R"(
in vec3 vLocal;
in vec2 vScale;
uniform vec3 uSkyTop;
uniform vec2 uBay;
uniform float uTime;

// A rotated grid: four taps spread over both axes with no two in a row.
const vec2 kTaps[4] = vec2[4](vec2(-0.94, -0.34), vec2(0.94, 0.34), vec2(-0.34, 0.94), vec2(0.34, -0.94));

float SoftShadow(float ndl) {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float z = p.z - uShadowTexel * (1.5 + 2.5 * (1.0 - ndl));
  float r = uShadowTexel * 1.7;
  float s = 0.0;
  for (int i = 0; i < 4; ++i) s += texture(uShadowMap, vec3(p.xy + kTaps[i] * r, z));
  return s * 0.25;
}

vec3 SkyIn(vec3 dir) { return mix(uFogColor, uSkyTop, smoothstep(-0.05, 0.45, dir.y)); }

// The facade texel of a wall point, alpha the wall mask.
vec4 FacadeTexel(vec3 n) {
  vec3 an = abs(n);
  float across = an.x > an.z ? vWorld.z * sign(n.x) : -vWorld.x * sign(n.z);
  float storeys = vWorld.y / uBay.y;
  vec2 flowing = vec2(across / uBay.x, storeys * 0.5);
  float up = fract(storeys);
  float row = storeys < 1.0 ? 0.5 : 0.0;  // the ground floor is the texture's lower half
  vec2 uv = vec2(flowing.x, row + (1.0 - up) * 0.5);
  return textureGrad(uTexture, uv, dFdx(flowing), dFdy(flowing));
}

vec3 Water(vec3 view, float lit, out vec3 n) {
  vec2 p = vWorld.xz;
  float t = uTime;
  vec2 d1 = vec2(0.8, 0.6), d2 = vec2(-0.45, 0.9), d3 = vec2(0.2, -0.98);
  vec2 g = d1 * cos(dot(d1, p) * 0.35 + t * 1.3) * 0.35 * 0.06 + d2 * cos(dot(d2, p) * 0.8 + t * 1.9) * 0.8 * 0.03 +
           d3 * cos(dot(d3, p) * 1.7 + t * 2.7) * 1.7 * 0.012;
  n = normalize(vec3(-g.x, 1.0, -g.y));
  vec3 r = reflect(-view, n);
  float fresnel = 0.03 + 0.97 * pow(1.0 - max(dot(n, view), 0.0), 5.0);
  // The material's colour is the water as the plain look shows it; deep
  // down it is half as bright.
  vec3 deepColor = uColor.rgb * 0.5;
  vec3 deep = deepColor * (uAmbient * 0.9 + uSunColor * max(dot(n, -uSunDirection), 0.0) * 0.35);
  vec3 color = mix(deep, SkyIn(r), clamp(fresnel * 1.4, 0.0, 1.0));
  color += uSunColor * pow(max(dot(r, -uSunDirection), 0.0), 180.0) * 1.6 * lit;
  // The shore: metres from the sheet's nearest edge, with the wash moving.
  vec2 edge = (0.5 - abs(vLocal.xz)) * vScale;
  float shore = min(edge.x, edge.y);
  float wash = 0.6 + 0.5 * sin(t * 1.1 + dot(p, vec2(0.23, 0.31)));
  color = mix(color, deepColor * 1.7 + vec3(0.05, 0.1, 0.08), (1.0 - smoothstep(0.0, 7.0, shore)) * 0.4);
  color = mix(color, vec3(0.92, 0.95, 0.96), (1.0 - smoothstep(0.2, 1.2 + wash, shore)) * 0.75);
  return color;
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 view = normalize(uCameraPosition - vWorld);
  float ndl = max(dot(n, -uSunDirection), 0.0);
  float lit = 1.0;
  if (uShadowOn == 1 && ndl > 0.0) lit = 1.0 - uShadowStrength * (1.0 - SoftShadow(ndl));
#if defined(WATER)
  vec3 color = Water(view, lit, n) + uEmissive;
  float alpha = uColor.a;
#else
#if defined(FACADE)
  vec4 base = uColor * vColor * 0.8;  // the roof under the parapet
  float glass = 0.0;
  if (abs(n.y) < 0.6) {
    vec4 t = FacadeTexel(n);
    base = vec4(mix(t.rgb, t.rgb * uColor.rgb, smoothstep(0.5, 1.0, t.a)), uColor.a) * vColor;
    glass = 1.0 - smoothstep(0.0, 0.5, t.a);
  }
#else
  vec4 base = uColor * vColor * texture(uTexture, vUv);
#endif
  float alpha = base.a;
  vec3 ambient = uAmbient * mix(vec3(0.62, 0.56, 0.5), vec3(1.0, 1.03, 1.1), n.y * 0.5 + 0.5);
  vec3 color = base.rgb * (ambient + uSunColor * ndl * lit) + uEmissive;
#if defined(FACADE)
  if (glass > 0.0) {
    float fresnel = 0.12 + 0.55 * pow(1.0 - max(dot(n, view), 0.0), 3.0);
    color = mix(color, SkyIn(reflect(-view, n)) * (0.6 + 0.4 * lit), glass * fresnel);
  }
#endif
#endif
  if (uFogOn == 1) {
    // Fog lit by the sun glows a little when looking towards it.
    vec3 fog = uFogColor + uSunColor * 0.12 * pow(max(dot(-view, -uSunDirection), 0.0), 8.0);
    color = mix(color, fog, FogAmount());
  }
  fragColor = vec4(color, alpha);
}
)";

// The sky behind everything: the gradient of the plain look, the sun's disc
// and glow, and clouds on a plane high above, drifting with the game clock,
// read from a tiling cloud texture (two scales of it) and thinning towards
// the horizon.
const char* const kDetailedSkyFragment = R"(
in vec2 vUv;
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform sampler2D uClouds;
uniform float uCloudCover;
uniform float uTime;
out vec4 fragColor;
void main() {
  vec4 p = uInverseViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
  vec3 dir = normalize(p.xyz / p.w - uCameraPosition);
  vec3 color = mix(uHorizon, uTop, smoothstep(-0.02, 0.35, dir.y));
  float toSun = max(dot(dir, -uSunDirection), 0.0);
  color += uSunColor * (pow(toSun, 12.0) * 0.18 + pow(toSun, 90.0) * 0.35);
  float cover = 0.0;
  if (dir.y > 0.01) {
    vec2 at = dir.xz / dir.y * 0.35 + vec2(uTime * 0.004, uTime * 0.0015);
    float c = texture(uClouds, at).r * 0.65 + texture(uClouds, at * 2.7 + vec2(0.31, 0.17)).r * 0.35;
    c = clamp((c - 0.5) * 2.4 + 0.5, 0.0, 1.0);  // fractal noise gathers round a half: spread it out
    cover = smoothstep(1.0 - uCloudCover, 1.0 - uCloudCover * 0.45, c) * smoothstep(0.02, 0.25, dir.y);
    vec3 cloud = mix(vec3(0.72, 0.75, 0.8), vec3(1.0, 0.99, 0.96), smoothstep(0.3, 1.0, c)) +
                 uSunColor * pow(toSun, 6.0) * 0.25;
    color = mix(color, cloud, cover * 0.9);
  }
  // The sun's disc, dimmed behind cloud.
  color += uSunColor * smoothstep(0.9993, 0.9997, toSun) * 2.0 * (1.0 - cover * 0.85);
  fragColor = vec4(color, 1.0);
}
)";

}  // namespace rb::gl::shaders
