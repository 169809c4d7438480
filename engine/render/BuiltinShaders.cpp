/*
 * Holds the GLSL sources as strings put together once at start-up and hands them out by reference.
 * The lit and depth vertex shaders begin with the same attribute block, and the lit and sky
 * fragment shaders with the same sky function, so a change to either piece reaches both users.
 * Within a vertex and fragment pair the outputs and inputs must agree in name and type. The
 * strings are built during static initialisation, so static initialisers elsewhere must not ask
 * for them.
 */
#include "engine/render/BuiltinShaders.h"

namespace engine {
namespace {

// Attribute slots shared with GpuMesh.
const char* const kInstanceInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvTransform;
layout(location = 9) in vec4 aParams;
)";

// The sky seen along a world direction; the lit shader fogs toward the same colour, so far
// objects fade into exactly what is behind them. Colours here are display (sRGB) values.
const char* const kSkyFunction = R"(
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform vec3 uSunDirection;  // toward the sun
uniform vec3 uSunColor;      // zero when the scene has no sky
uniform vec3 uFogColor;
uniform vec4 uFog;           // start, end, on (1/0), unused

vec3 SkyColor(vec3 dir) {
  float h = dir.y;
  vec3 sky = mix(uSkyBottom, uSkyTop, smoothstep(-0.02, 0.32, h));
  float sun = max(dot(dir, uSunDirection), 0.0);
  sky += uSunColor * (pow(sun, 6.0) * 0.10 + pow(sun, 48.0) * 0.22);
  if (uFog.z > 0.5) sky = mix(uFogColor, sky, smoothstep(0.0, 0.16, h));
  return sky;
}
)";

// aUvTransform holds the offset in xy and the scale in zw. A negative scale flips the texture,
// hence the min and max: offset 1 with scale -1 still gives the range 0 to 1. For the normals, a
// scale of (2, 1, 1) turns (1, 1, 0) into (0.25, 1, 0) and then (0.5, 1, 0) before normalising;
// the 1e-12 floor keeps a zero scale from dividing by zero. The shadow position is pushed out
// along the normal so that a surface does not shadow itself.
const std::string kLitVertex = std::string(kInstanceInputs) + R"(
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uShadowNormalOffset;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec2 vParams;
out vec4 vShadowPos;
flat out vec4 vUvRange;  // min xy, max zw

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Normals go through the inverse transpose; for rotation times scale that is the
  // matrix itself divided by each axis' squared length.
  mat3 m = mat3(model);
  vec3 inverseSquares = vec3(1.0 / max(dot(m[0], m[0]), 1e-12),
                             1.0 / max(dot(m[1], m[1]), 1e-12),
                             1.0 / max(dot(m[2], m[2]), 1e-12));
  vec3 n = normalize(m * (aNormal * inverseSquares));
  vWorldPos = world.xyz;
  vNormal = n;
  vUv = aUv * aUvTransform.zw + aUvTransform.xy;
  // Mesh coordinates lie in 0..1, so this is every value the surface itself can have.
  vec2 farCorner = aUvTransform.xy + aUvTransform.zw;
  vUvRange = vec4(min(aUvTransform.xy, farCorner), max(aUvTransform.xy, farCorner));
  vColor = aColor;
  vParams = aParams.xy;
  vShadowPos = uLightViewProjection * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
  gl_Position = uViewProjection * world;
}
)";

// Lighting is summed in linear values and encoded by ToDisplay before the fog is mixed in, because
// SkyColor returns display values. Only light 0 is shadowed, so the shadow map must be drawn for
// that one. Diffuse light wraps past the edge: a dot product of 0 still gives 0.2, and it reaches
// 0 at -0.25, while step cuts the highlight below 0. vParams.x blends toward the unlit albedo,
// with 1 meaning unlit, and vParams.y scales the highlight. Output alpha comes from vColor alone,
// as the texture's alpha is used up as the tint mask.
const std::string kLitFragment = std::string(kSkyFunction) + R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec2 vParams;
in vec4 vShadowPos;
flat in vec4 vUvRange;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;             // linear
uniform int uLightCount;
uniform vec3 uLightDirection[4];   // the way each light travels
uniform vec3 uLightColor[4];       // linear, times intensity
uniform vec4 uShadow;              // strength, texel size, fade start, fade end
uniform int uShadowTaps;           // taps along each side of the filter: 2 or 3

layout(location = 0) out vec4 fragColor;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToDisplay(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }

float Lightness(float distance) {
  // Past the fade's end no shadow shows, so its taps are not worth taking.
  if (uShadow.x <= 0.0 || distance >= uShadow.w) return 1.0;
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Taps spread evenly over the same square whatever their number; each one filtered.
  float lit = 0.0;
  float spread = 2.5 / float(uShadowTaps - 1);
  float first = -0.5 * float(uShadowTaps - 1);
  for (int y = 0; y < uShadowTaps; ++y)
    for (int x = 0; x < uShadowTaps; ++x)
      lit += texture(uShadowMap, vec3(p.xy + (vec2(float(x), float(y)) + first) * spread *
                                                 uShadow.y, p.z - 0.0015));
  lit /= float(uShadowTaps * uShadowTaps);
  float fade = 1.0 - smoothstep(uShadow.z, uShadow.w, distance);
  return 1.0 - (1.0 - lit) * uShadow.x * fade;
}

void main() {
  // Shading runs in blocks of pixels, some of them beside the triangle. Next to where a
  // surface seen edge-on meets the horizon, their interpolated coordinates run off toward
  // infinity, and a software anisotropic filter walks every texel between the block's
  // coordinates: seconds for one frame. Kept to the surface's own range they cost nothing,
  // and the pixels of the surface see no change.
  vec4 texel = texture(uTexture, clamp(vUv, vUvRange.xy, vUvRange.zw));
  // The texture's alpha says where the material colour tints; elsewhere it stays white.
  vec3 albedo = ToLinear(texel.rgb * mix(vec3(1.0), vColor.rgb, texel.a));
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = uCameraPosition - vWorldPos;
  float distance = length(toEye);
  vec3 v = toEye / max(distance, 1e-5);

  vec3 ambient = uAmbient * mix(0.72, 1.12, n.y * 0.5 + 0.5);
  vec3 diffuse = vec3(0.0);
  vec3 highlight = vec3(0.0);
  float lightness = Lightness(distance);
  for (int i = 0; i < 4; ++i) {
    if (i >= uLightCount) break;
    vec3 l = -uLightDirection[i];
    float ndl = dot(n, l);
    float shade = i == 0 ? lightness : 1.0;
    diffuse += uLightColor[i] * clamp((ndl + 0.25) / 1.25, 0.0, 1.0) * shade;
    vec3 h = normalize(l + v);
    highlight += uLightColor[i] * pow(max(dot(n, h), 0.0), 48.0) * vParams.y * shade *
                 step(0.0, ndl);
  }
  float rim = pow(1.0 - max(dot(n, v), 0.0), 4.0) * 0.22;
  vec3 lit = albedo * (ambient + diffuse) + highlight + rim * ToLinear(uSkyTop) * (0.4 + albedo);
  vec3 color = ToDisplay(mix(lit, albedo, clamp(vParams.x, 0.0, 1.0)));
  // Nearer than the fog's start the sky's colour would be mixed in by nothing.
  if (uFog.z > 0.5 && distance > uFog.x)
    color = mix(color, SkyColor(-v), smoothstep(uFog.x, uFog.y, distance));
  fragColor = vec4(color, vColor.a);
}
)";

// Needs no vertex attributes, just a draw of three vertices. IDs 0, 1 and 2 give the corners (-1,
// -1), (3, -1) and (-1, 3), whose triangle contains the whole -1 to 1 square. Each corner is
// carried back to the far plane in world space, and the division by w must come before
// interpolation for the fragment shader to get true positions.
const std::string kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vFar;

void main() {
  // One triangle that covers the screen.
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
  vFar = far.xyz / far.w;
  // On the far plane: drawn after the solid meshes, it shades only the pixels they left.
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The sun's disc is added here and not in SkyColor, so fogged objects take on the glow around the
// sun but not the disc. The limits are cosines: full brightness within about 1.8 degrees of the
// sun, fading out at about 2.6. This holds only while uSunDirection has unit length.
const std::string kSkyFragment = std::string(kSkyFunction) + R"(
in vec3 vFar;
uniform vec3 uCameraPosition;
layout(location = 0) out vec4 fragColor;

void main() {
  vec3 dir = normalize(vFar - uCameraPosition);
  vec3 color = SkyColor(dir);
  float sun = dot(dir, uSunDirection);
  color += uSunColor * smoothstep(0.9990, 0.9995, sun) * 0.6;
  fragColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
)";

// Must place vertices as the lit vertex shader does, with the same model and light matrices, or
// shadows shift away from their objects. The normal offset is left out here, since it belongs to
// the lookup only.
const std::string kDepthVertex = std::string(kInstanceInputs) + R"(
uniform mat4 uLightViewProjection;

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uLightViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// Depth is written without any shader output, so an empty main is enough.
const std::string kDepthFragment = R"(
void main() {}
)";

}  // namespace

const std::string& BuiltinShaders::LitVertex() {
  return kLitVertex;
}
// uShadowTaps must be at least 2, because the spacing divides by the count less one. With 2 taps
// the spacing is 2.5 texels and the offsets are -1.25 and 1.25; with 3 it is 1.25 and they are
// -1.25, 0 and 1.25. The 0.0015 taken off the depth keeps rounding from shading lit surfaces, and
// points outside the map count as lit.
const std::string& BuiltinShaders::LitFragment() {
  return kLitFragment;
}
// Depth comes out as exactly 1.0, so over a buffer cleared to 1 the depth test has to let equal
// values pass.
const std::string& BuiltinShaders::SkyVertex() {
  return kSkyVertex;
}
const std::string& BuiltinShaders::SkyFragment() {
  return kSkyFragment;
}
const std::string& BuiltinShaders::DepthVertex() {
  return kDepthVertex;
}
const std::string& BuiltinShaders::DepthFragment() {
  return kDepthFragment;
}

}  // namespace engine
