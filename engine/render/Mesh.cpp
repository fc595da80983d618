/*
 * Builds triangle meshes for flat shading and derives the data that depends on their vertices. The
 * shape makers gather points and index triples in a Builder, the round ones by turning a profile
 * in MakeLathe, and hand them to Mesh::FromIndexed. That unpacks them to three vertices per
 * triangle and calls FinishSmoothNormals, which ends by calling FinishBounds. Joints, weights and
 * skin must be filled before the bounds are computed, since the joint spheres are read from them.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 12;  // around: a low-poly look on purpose

struct Builder {
    std::vector<vec3> v;
    std::vector<uint32_t> t;
    uint32_t Add(vec3 p) {
        v.push_back(p);
        return static_cast<uint32_t>(v.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { t.insert(t.end(), {a, b, c}); }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // counter-clockwise
        Tri(a, b, c);
        Tri(a, c, d);
    }
};

// The bits of a corner's number choose its signs: 1 for +X, 2 for +Y, 4 for +Z, so corner 5 is
// (0.5, -0.5, 0.5). The quads rely on this numbering to run counter-clockwise seen from outside.
Mesh MakeBox() {
    Builder b;
    for (int i = 0; i < 8; ++i)
        b.Add({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    b.Quad(4, 5, 7, 6);  // +Z
    b.Quad(1, 0, 2, 3);  // -Z
    b.Quad(5, 1, 3, 7);  // +X
    b.Quad(0, 4, 6, 2);  // -X
    b.Quad(6, 7, 3, 2);  // +Y
    b.Quad(0, 1, 5, 4);  // -Y
    return Mesh::FromIndexed(b.v, b.t);
}

// A surface of revolution around Y through the profile points (radius, y), bottom to top.
// Profile ends with radius 0 close the shape with a fan.
Mesh MakeLathe(const std::vector<vec2>& profile) {
    Builder b;
    std::vector<std::vector<uint32_t>> rings;
    for (vec2 p : profile) {
        std::vector<uint32_t> ring;
        // A point on the axis needs just one vertex. The comparison is exact, so a profile must
        // hold a true 0 there, and two neighbouring points must not both have radius 0, as a fan
        // indexes a full ring on its other side.
        int n = p.x == 0 ? 1 : kSegments;
        for (int s = 0; s < n; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / kSegments;
            // The minus on z makes the ring run counter-clockwise seen from above, which turns the
            // faces outward for a profile listed bottom to top.
            ring.push_back(b.Add({p.x * std::cos(a), p.y, -p.x * std::sin(a)}));
        }
        rings.push_back(ring);
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        auto& lo = rings[r];
        auto& hi = rings[r + 1];
        for (int s = 0; s < kSegments; ++s) {
            int s1 = (s + 1) % kSegments;
            if (lo.size() == 1)
                b.Tri(lo[0], hi[static_cast<size_t>(s1)], hi[static_cast<size_t>(s)]);
            else if (hi.size() == 1)
                b.Tri(lo[static_cast<size_t>(s)], lo[static_cast<size_t>(s1)], hi[0]);
            else
                b.Quad(lo[static_cast<size_t>(s)], lo[static_cast<size_t>(s1)], hi[static_cast<size_t>(s1)],
                       hi[static_cast<size_t>(s)]);
        }
    }
    return Mesh::FromIndexed(b.v, b.t);
}

Mesh MakeSphere() {
    std::vector<vec2> p;
    const int rings = 8;
    for (int i = 0; i <= rings; ++i) {
        float a = -kPi / 2 + kPi * static_cast<float>(i) / rings;
        // The poles get a literal 0 because the cosine of a rounded half pi is not exactly 0, and
        // MakeLathe would then build a tiny ring there instead of a fan.
        p.push_back({i == 0 || i == rings ? 0.0f : 0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    return MakeLathe(p);
}

Mesh MakeCapsule() {
    std::vector<vec2> p;
    const int cap = 3;
    for (int i = 0; i <= cap; ++i) {  // bottom hemisphere
        float a = -kPi / 2 + kPi / 2 * static_cast<float>(i) / cap;
        p.push_back({i == 0 ? 0.0f : 0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)});
    }
    // The bottom half ends at (0.5, -0.5) and this one starts at (0.5, 0.5), so the band between
    // them is the 1 m straight side.
    for (int i = 0; i <= cap; ++i) {  // top hemisphere
        float a = kPi / 2 * static_cast<float>(i) / cap;
        p.push_back({i == cap ? 0.0f : 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    return MakeLathe(p);
}

Mesh MakeCylinder() {
    return MakeLathe({{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}});
}

Mesh MakePlane() {
    Builder b;
    // C++ does not fix the order in which the four Add calls run, but each returns the index of
    // its own point, so Quad still gets the corners as written.
    b.Quad(b.Add({-5, 0, 5}), b.Add({5, 0, 5}), b.Add({5, 0, -5}), b.Add({-5, 0, -5}));
    return Mesh::FromIndexed(b.v, b.t);
}

Mesh MakeQuad() {
    Builder b;
    b.Quad(b.Add({-0.5f, -0.5f, 0}), b.Add({0.5f, -0.5f, 0}), b.Add({0.5f, 0.5f, 0}),
           b.Add({-0.5f, 0.5f, 0}));
    return Mesh::FromIndexed(b.v, b.t);
}

}  // namespace

Mesh Mesh::FromIndexed(const std::vector<vec3>& vertices, const std::vector<uint32_t>& triangles) {
    Mesh m;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        // A triangle with an index past the end is dropped whole, so the arrays stay multiples of
        // three.
        if (triangles[i] >= vertices.size() || triangles[i + 1] >= vertices.size() ||
            triangles[i + 2] >= vertices.size())
            continue;
        vec3 a = vertices[triangles[i]], b = vertices[triangles[i + 1]], c = vertices[triangles[i + 2]];
        vec3 cr = glm::cross(b - a, c - a);
        float len = glm::length(cr);
        // A triangle without area has no direction of its own; it gets up instead of a division by
        // zero.
        vec3 n = len > 0 ? cr / len : vec3(0, 1, 0);
        for (vec3 p : {a, b, c}) {
            m.positions.push_back(p);
            m.normals.push_back(n);
        }
    }
    m.FinishSmoothNormals();
    return m;
}

void Mesh::FinishSmoothNormals() {
    // Vertices at one place (to a tenth of a millimetre) share the area-weighted sum of their
    // triangles' normals. Sorted rather than looked up: every load pays for it, and a stable sort
    // adds each place's normals in the order of its vertices, as a lookup table would.
    const size_t n = positions.size();
    std::vector<std::array<int, 3>> keys(n);
    for (size_t i = 0; i < n; ++i)
        keys[i] = {static_cast<int>(std::lround(positions[i].x * 1e4f)),
                   static_cast<int>(std::lround(positions[i].y * 1e4f)),
                   static_cast<int>(std::lround(positions[i].z * 1e4f))};
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    // With 8 positions this is 6: vertices 6 and 7 add no normal, as their triangle's third corner
    // would lie past the end, but they still receive the sum of their place.
    const size_t whole = n - n % 3;  // vertices of whole triangles
    smoothNormals.assign(n, vec3(0, 1, 0));
    for (size_t g = 0; g < n;) {
        size_t end = g + 1;
        while (end < n && keys[order[end]] == keys[order[g]])
            ++end;
        vec3 s(0);
        for (size_t k = g; k < end; ++k) {
            const size_t i = order[k];
            if (i >= whole) continue;
            // The first vertex of the triangle that holds i: 6 for i = 7. The cross product below
            // is not normalized, since its length, twice the area, is the weight.
            const size_t t = i - i % 3;
            s += glm::cross(positions[t + 1] - positions[t], positions[t + 2] - positions[t]);
        }
        const float len = glm::length(s);
        if (len > 0)
            for (size_t k = g; k < end; ++k)
                smoothNormals[order[k]] = s / len;
        g = end;
    }
    FinishBounds();
    ++version;
}

void Mesh::FinishBounds() {
    if (!positions.empty()) {
        boundsMin = boundsMax = positions.front();
        for (vec3 p : positions) {
            boundsMin = glm::min(boundsMin, p);
            boundsMax = glm::max(boundsMax, p);
        }
    }
    jointSpheres.clear();
    if (!skinned() || weights.size() != positions.size()) return;
    // Each joint's box around the vertices it has a weight on, then the sphere around that box.
    const size_t n = skin.jointNames.size();
    // The boxes start inverted, so a joint without vertices keeps lo above hi, and the test at the
    // end leaves its radius at -1.
    std::vector<vec3> lo(n, vec3(std::numeric_limits<float>::max())),
        hi(n, vec3(-std::numeric_limits<float>::max()));
    for (size_t i = 0; i < positions.size(); ++i)
        for (int k = 0; k < 4; ++k)
            if (weights[i][k] > 0 && joints[i][k] < n) {
                lo[joints[i][k]] = glm::min(lo[joints[i][k]], positions[i]);
                hi[joints[i][k]] = glm::max(hi[joints[i][k]], positions[i]);
            }
    jointSpheres.resize(n, vec4(0, 0, 0, -1));  // radius -1: the joint moves no vertex
    // The radius is half the box's diagonal: a box of 0.6 by 0.8 by 0 gives 0.5.
    for (size_t j = 0; j < n; ++j)
        if (lo[j].x <= hi[j].x)
            jointSpheres[j] = vec4((lo[j] + hi[j]) * 0.5f, glm::length(hi[j] - lo[j]) * 0.5f);
}

const Mesh* Mesh::Primitive(PrimitiveType type) {
    // All six shapes are built on the first call, whichever type is asked for, and C++ runs this
    // initialization once even with several threads. Callers share the meshes and must not delete
    // them.
    static const Mesh box = MakeBox(), sphere = MakeSphere(), capsule = MakeCapsule(),
                      cylinder = MakeCylinder(), plane = MakePlane(), quad = MakeQuad();
    switch (type) {
        case PrimitiveType::Box:
            return &box;
        case PrimitiveType::Sphere:
            return &sphere;
        case PrimitiveType::Capsule:
            return &capsule;
        case PrimitiveType::Cylinder:
            return &cylinder;
        case PrimitiveType::Plane:
            return &plane;
        case PrimitiveType::Quad:
            return &quad;
        case PrimitiveType::None:
            break;
    }
    return nullptr;
}

}  // namespace engine
