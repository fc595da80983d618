/*
 * Holds the shader texts as string constants that the renderer links in pairs. The mesh vertex
 * shader serves both the lit pass and the shadow pass, and the sky vertex shader serves both the
 * sky and the vignette, so a change to either has to suit both partners. Attribute locations are
 * fixed in the text and must agree with the vertex layouts the renderer sets up. Uniforms are
 * looked up by name, so renaming one here needs the same change there.
 */
#pragma once
// GLSL ES 3.00 sources of the GLES 3 back end.

namespace engine {

// Skinned meshes blend up to four joint matrices per vertex; the joints are in world space,
// so uModel is the identity for them.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aSmooth;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aUv;
layout(location = 5) in vec4 aJoints;
layout(location = 6) in vec4 aWeights;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform float uOutline;
uniform int uSkinned;
uniform mat4 uJoints[48];
out vec3 vNormal;
out vec3 vSmooth;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 n = aNormal;
    vec3 sn = aSmooth;
    mat3 nm = uNormalMat;
    vec4 w;
    if (uSkinned == 1) {
        mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
                    aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
        w = skin * p;
        nm = mat3(skin);
    } else {
        w = uModel * p;
    }
    vSmooth = normalize(nm * sn);
    if (uOutline > 0.0) w.xyz += vSmooth * uOutline;
    vNormal = normalize(nm * n);
    vWorld = w.xyz;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * w;
}
)";

// The order of the steps matters: light scales the base colour, emission is added unshaded, fog
// covers both, then rim and grade follow. Lit returns 1 (full sun) outside the shadow map, and
// otherwise the mean of its taps; a mean of 0.5 leaves mix(0.42, 1.0, 0.5) = 0.71 of the sun. The
// 0.05 push along the normal and the 0.0015 taken off the depth keep a surface from shadowing
// itself. Fog is linear: with a range of 10 to 50, a distance of 30 gives 0.5, and the 0.001 floor
// avoids dividing by zero when both ends are equal.
inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vSmooth;
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform int uLit;
uniform int uFog;
uniform int uFogOn;
uniform int uTextured;
uniform sampler2D uTex;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform highp sampler2DShadow uShadow;
uniform mat4 uShadowMat;
uniform int uShadowOn;
uniform float uShadowTexel;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCamPos;
uniform vec3 uRim;
uniform float uRimPower;
out vec4 fragColor;
// Four hardware-compared taps (each already a 2 x 2 filter): soft enough edges at phone sizes.
float Lit(vec3 n) {
    if (uShadowOn == 0) return 1.0;
    vec4 p = uShadowMat * vec4(vWorld + n * 0.05, 1.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float t = uShadowTexel * 0.75;
    float z = s.z - 0.0015;
    float v = texture(uShadow, vec3(s.xy + vec2(-t, -t), z)) + texture(uShadow, vec3(s.xy + vec2(t, -t), z)) +
              texture(uShadow, vec3(s.xy + vec2(-t, t), z)) + texture(uShadow, vec3(s.xy + vec2(t, t), z));
    return v * 0.25;
}
// A gentle grade: a touch more contrast and saturation, warm highlights.
vec3 Grade(vec3 c) {
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(l), c, 1.12);
    c = (c - 0.5) * 1.06 + 0.5;
    return c * vec3(1.02, 1.0, 0.97);
}
void main() {
    vec4 base = uColor * vColor;
    if (uTextured == 1) base *= texture(uTex, vUv);
    vec3 c = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        float d = max(dot(n, -uLightDir), 0.0);
        // Sky from above, bounce from the ground below.
        vec3 amb = uAmbient * mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        // Shade keeps some sun: a bright, readable street even on the shadowed side.
        c *= amb + uLightColor * d * (d > 0.0 ? mix(0.42, 1.0, Lit(n)) : 1.0);
    }
    c += uEmission;
    if (uFog == 1 && uFogOn == 1) {
        float dist = length(vWorld - uCamPos);
        float f = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    // The rim follows the smooth normals, so a faceted body gets one clean edge, not lit facets;
    // added after fog so a figure still reads at battle distance.
    if (uRimPower > 0.0) {
        float facing = clamp(dot(normalize(vSmooth), normalize(uCamPos - vWorld)), 0.0, 1.0);
        c += uRim * pow(1.0 - facing, uRimPower);
    }
    fragColor = vec4(Grade(c), base.a);
}
)";

// Depth only, for the sun's shadow map (the mesh vertex shader places the vertices).
inline constexpr const char* kDepthFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Darkens the corners over the 3D views, under the interface.
inline constexpr const char* kVignetteFragment = R"(#version 300 es
precision mediump float;
in vec2 vNdc;
uniform float uAspect;
out vec4 fragColor;
void main() {
    vec2 p = vNdc * vec2(uAspect, 1.0);
    float r = length(p) / length(vec2(uAspect, 1.0));
    fragColor = vec4(0.02, 0.02, 0.05, smoothstep(0.55, 1.05, r) * 0.55);
}
)";

// One triangle that covers the screen; the fragment finds its view direction.
inline constexpr const char* kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.999, 1.0);
}
)";

// The view direction comes from carrying a far-plane point back to world space and subtracting the
// camera position. Below the horizon the ground colour is reached in full at dir.y = -0.2, where
// -dir.y * 5.0 is 1. The 0.12 added to dir.y keeps the cloud coordinates finite at the horizon.
// The three noise weights sum to 1, so n stays within 0 to 1 and the cloud thresholds keep their
// meaning. The sun's disc fades out between about 1.6 and 2.1 degrees from uSunDir, which must
// have unit length for that.
inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0)), f.x), f.y);
}
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCamPos);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.55))
                          : mix(uHorizon, uGround, pow(min(-dir.y * 5.0, 1.0), 0.7));
    if (dir.y > 0.0) {
        // Soft clouds on a plane overhead, thinning toward the horizon.
        vec2 uv = dir.xz / (dir.y + 0.12) * 1.4;
        float n = Noise(uv) * 0.55 + Noise(uv * 2.3 + 7.0) * 0.3 + Noise(uv * 5.1 + 3.0) * 0.15;
        float cloud = smoothstep(0.52, 0.78, n) * smoothstep(0.02, 0.3, dir.y);
        vec3 lit = mix(vec3(0.86, 0.89, 0.95), vec3(1.0, 0.99, 0.96), smoothstep(0.5, 0.9, n));
        c = mix(c, lit, cloud * 0.9);
    }
    float sd = max(dot(dir, uSunDir), 0.0);
    c += uSunColor * (smoothstep(0.9993, 0.9996, sd) * 1.5 + pow(sd, 60.0) * 0.35 + pow(sd, 6.0) * 0.08);
    fragColor = vec4(c, 1.0);
}
)";

// One shader serves quads in the world and in the interface, since uMvp carries either the
// camera's matrix or the overlay's pixel projection. Locations 0, 1 and 2 match the QuadVertex
// pointers set in Init.
inline constexpr const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Texture and vertex colour are multiplied, so the renderer's 1 x 1 white texture leaves a quad
// without an image in its plain vertex colour.
inline constexpr const char* kQuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uAlpha;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor * vec4(1.0, 1.0, 1.0, uAlpha); }
)";

}  // namespace engine
