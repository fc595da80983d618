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
    if (uOutline > 0.0) w.xyz += normalize(nm * sn) * uOutline;
    vNormal = normalize(nm * n);
    vWorld = w.xyz;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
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
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCamPos;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    if (uTextured == 1) base *= texture(uTex, vUv);
    vec3 c = base.rgb;
    if (uLit == 1) {
        float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c *= uAmbient + uLightColor * d;
    }
    c += uEmission;
    if (uFog == 1 && uFogOn == 1) {
        float dist = length(vWorld - uCamPos);
        float f = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    fragColor = vec4(c, base.a);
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

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCamPos);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.55))
                          : mix(uHorizon, uGround, pow(min(-dir.y * 5.0, 1.0), 0.7));
    fragColor = vec4(c, 1.0);
}
)";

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

inline constexpr const char* kQuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

}  // namespace engine
