#include "content/cars/car_model.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace content {
namespace {

using engine::Vec3;
using engine::Vec4;

// One cross-section of the body at length position z.
struct Station {
    float z;
    float sillHalfWidth, sillY;
    float shoulderHalfWidth, shoulderY;
    float roofHalfWidth, roofY;
    bool glassAbove;  // the band from this station to the next is glass above the shoulder
};

/// A flat face of three or four corners in order round it, turned to face away
/// from `inside`: its own corners (flat shading), a fan of triangles.
void AddFace(MeshData& m, std::initializer_list<Vec3> cornerList, const Vec4& color, const Vec3& inside) {
    std::vector<Vec3> corners(cornerList);
    const size_t n = corners.size();
    Vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (n == 4 && glm::dot(normal, normal) < 1e-12f) normal = glm::cross(corners[2] - corners[0], corners[3] - corners[0]);
    Vec3 middle(0);
    for (const Vec3& p : corners) middle += p;
    if (glm::dot(normal, middle / static_cast<float>(n) - inside) < 0) {
        std::swap(corners[1], corners[n - 1]);  // the other way round
        normal = -normal;
    }
    normal = engine::Normalized(normal);
    const int base = static_cast<int>(m.vertices.size());
    for (const Vec3& p : corners) {
        m.vertices.push_back(p);
        m.normals.push_back(normal);
        m.colors.push_back(color);
    }
    for (size_t i = 1; i + 1 < n; ++i)
        for (size_t k : {size_t{0}, i, i + 1}) m.triangles.push_back(base + static_cast<int>(k));
}

void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec4& color, const Vec3& inside) {
    AddFace(m, {a, b, c, d}, color, inside);
}

void AddTriangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c, const Vec4& color, const Vec3& inside) {
    AddFace(m, {a, b, c}, color, inside);
}

void AddTriangleFan(MeshData& m, const std::vector<Vec3>& ring, const Vec4& color, const Vec3& inside) {
    Vec3 center(0);
    for (auto& p : ring) center += p;
    center /= static_cast<float>(ring.size());
    for (size_t i = 0; i < ring.size(); ++i) AddTriangle(m, center, ring[i], ring[(i + 1) % ring.size()], color, inside);
}

// Axis-aligned box (for spoilers, bumpers, mirrors).
void AddBox(MeshData& m, Vec3 min, Vec3 max, const Vec4& color) {
    Vec3 c = (min + max) * 0.5f;
    Vec3 p[8];
    for (int i = 0; i < 8; ++i) p[i] = {i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (auto& f : faces) AddQuad(m, p[f[0]], p[f[1]], p[f[2]], p[f[3]], color, c);
}

std::vector<Station> StationsOf(BodyStyle style) {
    // z from the tail (negative) to the nose (positive), metres.
    switch (style) {
        case BodyStyle::Hatchback:
            return {{-1.85f, 0.80f, 0.20f, 0.84f, 0.85f, 0.70f, 1.30f, true},
                    {-1.60f, 0.84f, 0.18f, 0.86f, 0.88f, 0.72f, 1.42f, true},
                    {-0.20f, 0.86f, 0.18f, 0.88f, 0.90f, 0.72f, 1.45f, true},
                    {0.55f, 0.86f, 0.18f, 0.88f, 0.90f, 0.80f, 0.98f, false},
                    {1.75f, 0.80f, 0.22f, 0.82f, 0.78f, 0.76f, 0.82f, false},
                    {1.95f, 0.70f, 0.30f, 0.72f, 0.62f, 0.66f, 0.66f, false}};
        case BodyStyle::Coupe:
            return {{-2.20f, 0.82f, 0.24f, 0.86f, 0.80f, 0.80f, 0.88f, false},
                    {-1.90f, 0.88f, 0.20f, 0.92f, 0.84f, 0.80f, 1.00f, true},
                    {-0.60f, 0.90f, 0.18f, 0.93f, 0.86f, 0.70f, 1.30f, true},
                    {0.10f, 0.90f, 0.18f, 0.93f, 0.86f, 0.70f, 1.32f, true},
                    {0.80f, 0.90f, 0.18f, 0.92f, 0.82f, 0.84f, 0.90f, false},
                    {2.05f, 0.84f, 0.20f, 0.86f, 0.70f, 0.80f, 0.74f, false},
                    {2.25f, 0.74f, 0.28f, 0.76f, 0.56f, 0.70f, 0.58f, false}};
        case BodyStyle::Supercar:
            return {{-2.20f, 0.92f, 0.20f, 0.98f, 0.78f, 0.92f, 0.82f, false},
                    {-1.70f, 0.98f, 0.16f, 1.02f, 0.74f, 0.80f, 0.98f, true},
                    {-0.40f, 0.98f, 0.14f, 1.02f, 0.70f, 0.66f, 1.16f, true},
                    {0.30f, 0.98f, 0.14f, 1.00f, 0.66f, 0.80f, 0.80f, false},
                    {1.90f, 0.90f, 0.16f, 0.92f, 0.52f, 0.86f, 0.56f, false},
                    {2.25f, 0.74f, 0.20f, 0.76f, 0.36f, 0.70f, 0.38f, false}};
        case BodyStyle::Saloon:
            return {{-2.30f, 0.84f, 0.24f, 0.88f, 0.88f, 0.84f, 0.96f, false},
                    {-1.70f, 0.88f, 0.20f, 0.90f, 0.92f, 0.84f, 1.00f, true},
                    {-1.00f, 0.88f, 0.18f, 0.90f, 0.92f, 0.74f, 1.40f, true},
                    {0.40f, 0.88f, 0.18f, 0.90f, 0.92f, 0.74f, 1.42f, true},
                    {1.10f, 0.88f, 0.18f, 0.90f, 0.90f, 0.84f, 0.98f, false},
                    {2.10f, 0.84f, 0.22f, 0.86f, 0.78f, 0.80f, 0.82f, false},
                    {2.30f, 0.74f, 0.30f, 0.76f, 0.62f, 0.70f, 0.66f, false}};
    }
    return {};
}

}  // namespace

CarDimensions DimensionsOf(BodyStyle style) {
    CarDimensions d;
    switch (style) {
        case BodyStyle::Hatchback:
            d = {3.8f, 1.76f, 1.45f, 2.45f, 1.52f, 0.31f, 0.20f, 0.12f};
            break;
        case BodyStyle::Coupe:
            d = {4.45f, 1.86f, 1.32f, 2.65f, 1.60f, 0.33f, 0.24f, 0.12f};
            break;
        case BodyStyle::Supercar:
            d = {4.45f, 2.04f, 1.16f, 2.70f, 1.70f, 0.34f, 0.30f, 0.10f};
            break;
        case BodyStyle::Saloon:
            d = {4.6f, 1.80f, 1.42f, 2.75f, 1.56f, 0.32f, 0.22f, 0.12f};
            break;
    }
    return d;
}

namespace {

/// The stations with the sills drawn in behind the wheels' inner faces and up at the axles.
std::vector<Station> BodyStations(BodyStyle style) {
    std::vector<Station> st = StationsOf(style);
    const CarDimensions d = DimensionsOf(style);
    const float inner = d.track * 0.5f - d.wheelWidth * 0.5f - 0.02f;
    for (Station& s : st) {
        s.sillHalfWidth = std::min(s.sillHalfWidth, inner);
        // The floor at the axles' height: from behind and from the side the tyres show below it.
        s.sillY = std::max(s.sillY, d.wheelRadius * 0.9f);
    }
    return st;
}

/// The last station from the tail whose band forward is glass: the top of the windscreen.
size_t WindscreenTop(const std::vector<Station>& st) {
    size_t k = 0;
    for (size_t i = 0; i + 1 < st.size(); ++i)
        if (st[i].glassAbove) k = i;
    return k;
}

/// A wheel's arch: a mudguard in the body colour over the top of the tyre and a
/// dark lip round its edge, in `segments` round it. `side` -1 left, 1 right; `z` the axle.
void AddArch(MeshData& m, const CarDimensions& d, float side, float z, const Vec4& paint, const Vec4& lip,
             int segments) {
    const float r = d.wheelRadius;
    const float outer = d.track * 0.5f + d.wheelWidth * 0.5f + 0.035f;
    const float inner = d.track * 0.5f - d.wheelWidth * 0.5f - 0.03f;
    const Vec3 centre(0, r, z);
    auto at = [&](int i, float radius, float x) {
        const float a = engine::kPi * (0.08f + 0.84f * static_cast<float>(i) / segments);  // over the top
        return Vec3(side * x, centre.y + std::sin(a) * radius, z + std::cos(a) * radius);
    };
    const float guard = r + 0.09f, edge = r + 0.03f;
    for (int i = 0; i < segments; ++i) {
        const Vec3 axleSide(side * outer * 2.0f, centre.y, z);  // well outside: the lip faces out
        // Mudguard: the band over the tyre, facing up and out.
        AddQuad(m, at(i, guard, inner), at(i + 1, guard, inner), at(i + 1, guard, outer), at(i, guard, outer), paint,
                Vec3(side * (inner + outer) * 0.5f, centre.y, z));
        // Lip: the outer face from the tyre's edge up to the mudguard.
        AddQuad(m, at(i, edge, outer), at(i + 1, edge, outer), at(i + 1, guard, outer), at(i, guard, outer), lip,
                Vec3(side * (outer - 0.5f), centre.y, z));
        (void)axleSide;
    }
}

}  // namespace

MeshData BuildCarBody(const CarLook& look, BodyDetail detail) {
    const bool far = detail == BodyDetail::Far;
    MeshData m;
    std::vector<Station> st = BodyStations(look.style);
    auto ring = [](const Station& s) {
        // sill L, sill R, shoulder R, roof R, roof L, shoulder L
        return std::vector<Vec3>{{-s.sillHalfWidth, s.sillY, s.z},     {s.sillHalfWidth, s.sillY, s.z},
                                 {s.shoulderHalfWidth, s.shoulderY, s.z}, {s.roofHalfWidth, s.roofY, s.z},
                                 {-s.roofHalfWidth, s.roofY, s.z},     {-s.shoulderHalfWidth, s.shoulderY, s.z}};
    };
    for (size_t i = 0; i + 1 < st.size(); ++i) {
        auto a = ring(st[i]), b = ring(st[i + 1]);
        Vec3 inside(0, (st[i].sillY + st[i].roofY) * 0.5f, (st[i].z + st[i + 1].z) * 0.5f);
        bool glass = st[i].glassAbove;
        for (int e = 0; e < 6; ++e) {
            int f = (e + 1) % 6;
            // Edges 2-3 and 4-5 are the glass sides, 3-4 the roof panel.
            Vec4 c = look.body;
            if (glass && (e == 2 || e == 4)) c = look.glass;
            if (glass && e == 3 && st[i + 1].roofY < st[i].roofY - 0.15f) c = look.glass;  // windscreen slope
            if (glass && e == 3 && st[i].roofY < st[i + 1].roofY - 0.15f) c = look.glass;  // rear window slope
            if (e == 0) c = look.accent * 0.6f + Vec4(0, 0, 0, 0.4f);                  // underside
            AddQuad(m, a[e], a[f], b[f], b[e], c, inside);
        }
    }
    // Nose and tail caps.
    auto tail = ring(st.front()), nose = ring(st.back());
    AddTriangleFan(m, tail, look.body, {0, 0.5f, 0});
    AddTriangleFan(m, nose, look.body, {0, 0.5f, 0});

    const Station& front = st.back();
    const Station& back = st.front();
    // Bumpers.
    AddBox(m, {-front.sillHalfWidth, front.sillY - 0.04f, front.z - 0.05f},
           {front.sillHalfWidth, front.sillY + 0.14f, front.z + 0.08f}, look.accent);
    AddBox(m, {-back.sillHalfWidth, back.sillY - 0.04f, back.z - 0.08f},
           {back.sillHalfWidth, back.sillY + 0.16f, back.z + 0.05f}, look.accent);
    // Grille between the headlamps, number plate at the tail.
    const Vec4 dark{0.05f, 0.05f, 0.06f, 1};
    AddBox(m, {-front.shoulderHalfWidth * 0.42f, front.sillY + 0.16f, front.z - 0.02f},
           {front.shoulderHalfWidth * 0.42f, front.shoulderY - 0.14f, front.z + 0.025f}, dark);
    if (!far)
        AddBox(m, {-0.26f, back.sillY + 0.2f, back.z - 0.035f}, {0.26f, back.sillY + 0.33f, back.z + 0.01f},
               {0.93f, 0.92f, 0.86f, 1});
    // Wheel arches.
    const CarDimensions dims = DimensionsOf(look.style);
    for (float side : {-1.0f, 1.0f})
        for (float axle : {-1.0f, 1.0f})
            AddArch(m, dims, side, axle * dims.wheelBase * 0.5f, look.body, dark, far ? 4 : 8);
    // Style details: a bonnet stripe, a lip spoiler or a big wing.
    if (look.style == BodyStyle::Coupe) {
        const Station& s = st[1];
        AddBox(m, {-s.roofHalfWidth, s.roofY - 0.02f, s.z - 0.30f}, {s.roofHalfWidth, s.roofY + 0.05f, s.z - 0.05f},
               look.accent);
    } else if (look.style == BodyStyle::Supercar) {
        const Station& s = st[0];
        for (float side : {-0.6f, 0.6f})
            AddBox(m, {side - 0.04f, s.roofY, s.z + 0.10f}, {side + 0.04f, s.roofY + 0.28f, s.z + 0.22f}, look.accent);
        AddBox(m, {-s.shoulderHalfWidth, s.roofY + 0.28f, s.z}, {s.shoulderHalfWidth, s.roofY + 0.33f, s.z + 0.38f},
               look.accent);
        // Side intakes.
        for (float side : {-1.0f, 1.0f}) {
            float x = side * (st[2].shoulderHalfWidth + 0.005f);
            AddBox(m, {std::min(x, x - side * 0.02f), 0.36f, -0.9f}, {std::max(x, x - side * 0.02f), 0.56f, -0.2f},
                   {0.05f, 0.05f, 0.05f, 1});
        }
    } else if (look.style == BodyStyle::Hatchback) {
        const Station& s = st[1];
        AddBox(m, {-s.roofHalfWidth, s.roofY - 0.04f, s.z - 0.22f}, {s.roofHalfWidth, s.roofY + 0.02f, s.z + 0.05f},
               look.accent);
    }
    // Racing stripe over the bonnet for contrast.
    {
        const Station& a = st[st.size() - 3];
        const Station& b = st[st.size() - 2];
        float y = std::max(a.roofY, b.roofY);
        (void)y;
        AddQuad(m, {-0.12f, b.roofY + 0.012f, b.z}, {0.12f, b.roofY + 0.012f, b.z},
                {0.12f, a.roofY + 0.012f, a.z + 0.02f}, {-0.12f, a.roofY + 0.012f, a.z + 0.02f}, look.accent,
                {0, 0, (a.z + b.z) * 0.5f});
    }
    // Mirrors.
    const Station& mid = st[st.size() / 2];
    for (float side : {-1.0f, 1.0f}) {
        if (far) break;
        float x = side * (mid.shoulderHalfWidth + 0.08f);
        AddBox(m, {std::min(x, x - side * 0.12f), mid.shoulderY + 0.05f, mid.z - 0.05f},
               {std::max(x, x - side * 0.12f), mid.shoulderY + 0.16f, mid.z + 0.06f}, look.body * 0.85f);
    }
    // The paint apart from the rest.
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const bool painted = m.colors[m.triangles[t]] == look.body;
        std::vector<int>& list = painted ? m.paint : m.trim;
        list.insert(list.end(), {m.triangles[t], m.triangles[t + 1], m.triangles[t + 2]});
    }
    return m;
}

MeshData BuildHeadlights(const CarLook& look) {
    MeshData m;
    const std::vector<Station> st = StationsOf(look.style);
    const Station& front = st.back();
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side * front.shoulderHalfWidth * 0.5f;
        AddBox(m, {std::min(x0, x0 + side * 0.32f), front.shoulderY - 0.13f, front.z - 0.02f},
               {std::max(x0, x0 + side * 0.32f), front.shoulderY - 0.02f, front.z + 0.035f}, {1, 0.97f, 0.86f, 1});
    }
    return m;
}

MeshData BuildHeadlightBeams(const CarLook& look, float reach) {
    MeshData m;
    const std::vector<Station> st = StationsOf(look.style);
    const Station& front = st.back();
    const float y = 0.04f;
    const float near = front.z + 0.3f, far = front.z + reach;
    // Two pools, one ahead of each lamp, widening and fading; a little overlap in the middle.
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * front.shoulderHalfWidth * 0.66f;
        const Vec3 a(x - 0.45f, y, near), b(x + 0.45f, y, near), c(x * 1.6f + 1.9f, y, far), d(x * 1.6f - 1.9f, y, far);
        const int base = static_cast<int>(m.vertices.size());
        for (const Vec3& p : {a, b, c, d}) {
            m.vertices.push_back(p);
            m.normals.push_back({0, 1, 0});
        }
        const Vec4 warm{1.0f, 0.95f, 0.8f, 0.0f};
        m.colors.insert(m.colors.end(), {warm + Vec4(0, 0, 0, 0.45f), warm + Vec4(0, 0, 0, 0.45f), warm, warm});
        m.triangles.insert(m.triangles.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    }
    return m;
}

MeshData BuildInterior(const CarLook& look) {
    MeshData m;
    const std::vector<Station> st = StationsOf(look.style);
    const size_t k = WindscreenTop(st);
    const Station& top = st[k];          // the windscreen's top edge
    const Station& base = st[k + 1];     // its foot, on the bonnet
    const Vec4 trim{0.13f, 0.13f, 0.14f, 1}, soft{0.22f, 0.21f, 0.21f, 1};
    // Dashboard across the cabin, below the windscreen's foot.
    const float dashTop = base.shoulderY + 0.04f;
    AddBox(m, {-base.shoulderHalfWidth + 0.06f, dashTop - 0.22f, base.z - 0.55f},
           {base.shoulderHalfWidth - 0.06f, dashTop, base.z - 0.05f}, trim);
    // Instrument hood in front of the driver (left seat).
    const Vec3 eye = DriverEye(look);
    AddBox(m, {eye.x - 0.2f, dashTop, base.z - 0.5f}, {eye.x + 0.2f, dashTop + 0.07f, base.z - 0.32f}, soft);
    // Steering wheel: a ring of short bars facing the driver.
    const Vec3 hub(eye.x, dashTop - 0.08f, base.z - 0.68f);
    constexpr int kBars = 12;
    for (int i = 0; i < kBars; ++i) {
        const float a0 = engine::kPi * 2.0f * i / kBars, a1 = engine::kPi * 2.0f * (i + 1) / kBars;
        const float r = 0.18f;
        const Vec3 p0 = hub + Vec3(std::cos(a0) * r, std::sin(a0) * r * 0.8f, std::sin(a0) * r * 0.35f);
        const Vec3 p1 = hub + Vec3(std::cos(a1) * r, std::sin(a1) * r * 0.8f, std::sin(a1) * r * 0.35f);
        AddBox(m, glm::min(p0, p1) - Vec3(0.018f), glm::max(p0, p1) + Vec3(0.018f), trim);
    }
    AddBox(m, hub - Vec3(0.16f, 0.015f, 0.02f), hub + Vec3(0.16f, 0.015f, 0.02f), trim);
    // Windscreen pillars and the roof lining.
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 foot(side * base.shoulderHalfWidth * 0.86f, base.shoulderY, base.z - 0.04f);
        const Vec3 head(side * top.roofHalfWidth * 0.86f, top.roofY - 0.05f, top.z - 0.04f);
        constexpr int kSteps = 6;
        for (int i = 0; i < kSteps; ++i) {
            const Vec3 p0 = foot + (head - foot) * (static_cast<float>(i) / kSteps);
            const Vec3 p1 = foot + (head - foot) * (static_cast<float>(i + 1) / kSteps);
            AddBox(m, glm::min(p0, p1) - Vec3(0.03f), glm::max(p0, p1) + Vec3(0.03f), trim);
        }
    }
    // Door panels up to the belt line.
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * base.shoulderHalfWidth * 0.9f;
        AddBox(m, {std::min(x, x - side * 0.05f), base.sillY, eye.z - 0.9f},
               {std::max(x, x - side * 0.05f), base.shoulderY - 0.02f, base.z - 0.05f}, soft);
    }
    // The floor, so the road does not show under the dashboard.
    AddBox(m, {-base.shoulderHalfWidth + 0.1f, base.sillY + 0.02f, eye.z - 0.5f},
           {base.shoulderHalfWidth - 0.1f, base.sillY + 0.05f, base.z - 0.1f}, trim);
    AddBox(m, {-top.roofHalfWidth, top.roofY - 0.06f, top.z - 1.2f}, {top.roofHalfWidth, top.roofY - 0.03f, top.z},
           soft);
    return m;
}

engine::Vec3 DriverEye(const CarLook& look) {
    const std::vector<Station> st = StationsOf(look.style);
    const Station& top = st[WindscreenTop(st)];
    // Left seat, behind the windscreen's top, a hand below the roof.
    return {-top.roofHalfWidth * 0.5f, top.roofY - 0.2f, top.z - 0.45f};
}

engine::Vec3 BonnetEye(const CarLook& look) {
    const std::vector<Station> st = StationsOf(look.style);
    const Station& base = st[WindscreenTop(st) + 1];
    return {0.0f, base.roofY + 0.28f, base.z + 0.25f};
}

MeshData BuildBrakeLights(const CarLook& look) {
    MeshData m;
    std::vector<Station> st = StationsOf(look.style);
    const Station& back = st.front();
    for (float side : {-1.0f, 1.0f}) {
        float x0 = side * back.shoulderHalfWidth * 0.45f;
        float x1 = side * back.shoulderHalfWidth * 0.92f;
        AddBox(m, {std::min(x0, x1), back.shoulderY - 0.14f, back.z - 0.03f},
               {std::max(x0, x1), back.shoulderY - 0.02f, back.z + 0.01f}, {0.85f, 0.05f, 0.05f, 1});
    }
    return m;
}

MeshData BuildWheel(float radius, float width, int segments, const Vec4& rim) {
    MeshData m;
    segments = std::max(3, segments);
    const Vec4 tyre{0.07f, 0.07f, 0.075f, 1};
    const float hw = width * 0.5f;
    const float rimRadius = radius * 0.62f;
    auto at = [&](int i, float r, float x) {
        float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * engine::kPi;
        return Vec3(x, std::cos(a) * r, std::sin(a) * r);
    };
    for (int i = 0; i < segments; ++i) {
        int j = i + 1;
        // Tread.
        AddQuad(m, at(i, radius, -hw), at(j, radius, -hw), at(j, radius, hw), at(i, radius, hw), tyre, {0, 0, 0});
        // Sidewalls: outer (+x) with the rim, inner plain.
        AddQuad(m, at(i, radius, hw), at(j, radius, hw), at(j, rimRadius, hw), at(i, rimRadius, hw), tyre,
                {0, 0, 0});
        // The hub and the inner side: one triangle a segment each (every fourth hub spoke darker).
        AddTriangle(m, at(i, rimRadius, hw), at(j, rimRadius, hw), Vec3(hw, 0, 0),
                    (i % std::max(1, segments / 4) == 0) ? rim * 0.6f : rim, {-1, 0, 0});
        AddTriangle(m, at(i, radius, -hw), at(j, radius, -hw), Vec3(-hw, 0, 0), tyre, {1, 0, 0});
    }
    return m;
}

}  // namespace content
