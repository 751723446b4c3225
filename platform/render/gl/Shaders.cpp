/*
 * Supplies the renderer's GLSL text: five vertex and fragment bodies, and one function that puts a
 * heading on a body so a driver can compile it. The lit body compares depths against the shadow
 * map and does no remapping, so uShadowMatrix must already land in 0..1; points past the map's
 * sides or far end count as sunlit. The sky body needs no attributes: vertex ids 0, 1 and 2 give
 * the corners (-1,-1), (3,-1) and (-1,3), at depth 1. The lit and sprite bodies repeat one fog
 * formula, so change both together or sprites and meshes will fade differently.
 */
#include "platform/render/gl/Shaders.h"

namespace purr::platform::gl {

// Builds the text by joining the heading to `body`, which must be a non-null, zero-terminated
// string without a version line of its own. `fragment` matters only when `es` is set; on desktop
// both stages get the same heading. Passing false for the lit fragment body on GLES would leave
// its sampler2DShadow without a precision, and the shader would not compile.
std::string StageSource(const char* body, bool fragment, bool es) {
    // The version line has to come before everything else, and GLSL ES 3.00 allows not even a
    // blank line ahead of it. The raw-string bodies open with a line break, so the directive could
    // not simply be written on their first visible line.
    std::string s = es ? "#version 300 es\n" : "#version 330 core\n";
    // Desktop GLSL needs no precision statements, so that heading stays one line long. GLES
    // fragment shaders have no default precision for float, and no stage has one for
    // sampler2DShadow, so these must be declared before the body uses them.
    if (es) {
        // Highp is needed for more than compiling: the lit body's shadow bias is only 0.0008 for a
        // face square to the sun (ndl = 1), while mediump guarantees steps of just about 0.001
        // near a depth of 1, so the bias could vanish in rounding. The vertex heading names no
        // samplers because the vertex bodies use none; one that sampled a shadow map would need
        // its precision added here.
        s += fragment ? "precision highp float;\nprecision highp sampler2D;\nprecision highp sampler2DShadow;\n"
                      : "precision highp float;\n";
    }
    s += body;
    // The caller owns the result. A c_str() pointer taken from it lasts only as long as the
    // string, so keep the string in a variable until the text has been handed to GL.
    return s;
}

// --- lit meshes ---------------------------------------------------------------------------------

const ShaderPair kLitShader{"lit", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProj * world;
}
)",
                            R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform float uShadowStrength;
uniform vec3 uLightDir;    // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uLit;
uniform float uGloss;
uniform vec4 uFog;         // start, end, on (0/1), unused
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;

float Sun(vec3 p, float ndl) {
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Steeper faces need more bias against acne.
    float bias = 0.0008 + 0.0025 * (1.0 - ndl);
    // Four filtered taps (each already a 2 x 2 comparison) give a soft edge for little work.
    float z = p.z - bias;
    vec2 d = uShadowTexel * 0.75;
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), z)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), z)) +
                texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), z)) + texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), z));
    return sum * 0.25;
}

void main() {
    vec4 base = uColor * vColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toLight = -uLightDir;
    float ndl = dot(n, toLight);
    // Wrapped diffuse: the shaded side stays soft, as toys in daylight do.
    float diffuse = clamp((ndl + 0.25) / 1.25, 0.0, 1.0);
    // Faces turned from the sun are in their own shade: no need to look the map up.
    float sun = ndl > 0.0 && uShadowStrength > 0.0 ? Sun(vShadow.xyz / vShadow.w, ndl) : 0.0;
    float shadow = mix(1.0, sun, uShadowStrength);
    vec3 view = normalize(uCameraPos - vWorld);
    vec3 halfway = normalize(view + toLight);
    float shine = pow(max(dot(n, halfway), 0.0), 8.0 + 72.0 * uGloss) * uGloss * step(0.0, ndl);
    // Light from the sky above, a little less from the ground.
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
    vec3 lit = base.rgb * (ambient + uLightColor * diffuse * shadow) + uLightColor * shine * shadow;
    vec3 color = mix(base.rgb, lit, uLit);
    float fog = uFog.z * clamp((length(vWorld - uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
)"};

// --- shadow map ---------------------------------------------------------------------------------

const ShaderPair kShadowShader{"shadow", R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)",
                               R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)"};

// --- sky ----------------------------------------------------------------------------------------

const ShaderPair kSkyShader{"sky", R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)",
                            R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uLightDir;
uniform vec3 uSunColor;
uniform float uSunGlow;
uniform float uStars;
uniform float uClouds;
uniform float uTime;
layout(location = 0) out vec4 fragColor;

float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float y = dir.y;
    vec3 color = y >= 0.0 ? mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), 0.6))
                          : mix(uHorizon, uBottom, pow(clamp(-y, 0.0, 1.0), 0.35));
    float sun = max(dot(dir, -uLightDir), 0.0);
    color += uSunColor * uSunGlow * (0.5 * pow(sun, 48.0) + 0.2 * pow(sun, 5.0));
    if (uClouds > 0.0 && y > 0.02) {
        // Soft puffs on a far plane, drifting with the time.
        vec2 uv = dir.xz / (y + 0.12) * 1.4 + vec2(uTime * 0.015, uTime * 0.004);
        float n = 0.55 * Noise(uv) + 0.3 * Noise(uv * 2.1 + 3.7) + 0.15 * Noise(uv * 4.3 + 7.1);
        float cover = smoothstep(1.0 - uClouds, 1.0 - uClouds + 0.25, n) * smoothstep(0.02, 0.25, y);
        // White by day, grey against a night sky.
        vec3 cloud = min(uHorizon * 1.15 + vec3(0.15), vec3(1.0));
        color = mix(color, cloud, cover * 0.85);
    }
    if (uStars > 0.0 && y > 0.0) {
        vec2 cell = dir.xz / (y + 1.0) * 180.0;
        vec2 id = floor(cell);
        float h = Hash(id);
        float d = length(fract(cell) - 0.5 - (vec2(Hash(id + 7.0), Hash(id + 13.0)) - 0.5) * 0.6);
        float star = step(1.0 - 0.035 * uStars, h) * smoothstep(0.2, 0.0, d);
        color += vec3(star) * smoothstep(0.0, 0.2, y);
    }
    fragColor = vec4(color, 1.0);
}
)"};

// --- sprites ------------------------------------------------------------------------------------

const ShaderPair kSpriteShader{"sprite", R"(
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
)",
                               R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    float fog = uFog.z * clamp((length(vWorld - uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(c.rgb, uFogColor, fog), c.a);
}
)"};

// --- widgets ------------------------------------------------------------------------------------

const ShaderPair kUiShader{"ui", R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)",
                           R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)"};

}  // namespace purr::platform::gl
