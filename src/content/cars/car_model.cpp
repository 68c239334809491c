#include "content/cars/car_model.hpp"

#include <cmath>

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

void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec4& color, const Vec3& inside) {
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) < 1e-12f) n = glm::cross(c - a, d - a);
    if (glm::dot(n, (a + b + c + d) * 0.25f - inside) < 0) {
        std::swap(b, d);
        n = -n;
    }
    n = engine::Normalized(n);
    int base = static_cast<int>(m.vertices.size());
    for (const Vec3& p : {a, b, c, d}) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(color);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + i);
}

void AddTriangleFan(MeshData& m, const std::vector<Vec3>& ring, const Vec4& color, const Vec3& inside) {
    Vec3 center(0);
    for (auto& p : ring) center += p;
    center /= static_cast<float>(ring.size());
    for (size_t i = 0; i < ring.size(); ++i)
        AddQuad(m, center, ring[i], ring[(i + 1) % ring.size()], ring[(i + 1) % ring.size()], color, inside);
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

MeshData BuildCarBody(const CarLook& look) {
    MeshData m;
    std::vector<Station> st = StationsOf(look.style);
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
    // Headlights.
    for (float side : {-1.0f, 1.0f}) {
        float x0 = side * front.shoulderHalfWidth * 0.55f;
        AddBox(m, {std::min(x0, x0 + side * 0.3f), front.shoulderY - 0.12f, front.z - 0.02f},
               {std::max(x0, x0 + side * 0.3f), front.shoulderY - 0.02f, front.z + 0.03f}, {1, 0.97f, 0.85f, 1});
    }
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
        float x = side * (mid.shoulderHalfWidth + 0.08f);
        AddBox(m, {std::min(x, x - side * 0.12f), mid.shoulderY + 0.05f, mid.z - 0.05f},
               {std::max(x, x - side * 0.12f), mid.shoulderY + 0.16f, mid.z + 0.06f}, look.body * 0.85f);
    }
    return m;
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

MeshData BuildWheel(float radius, float width, const Vec4& rim) {
    MeshData m;
    constexpr int kSegments = 16;
    const Vec4 tyre{0.07f, 0.07f, 0.075f, 1};
    const float hw = width * 0.5f;
    const float rimRadius = radius * 0.62f;
    auto at = [&](int i, float r, float x) {
        float a = static_cast<float>(i) / kSegments * 2.0f * engine::kPi;
        return Vec3(x, std::cos(a) * r, std::sin(a) * r);
    };
    for (int i = 0; i < kSegments; ++i) {
        int j = i + 1;
        // Tread.
        AddQuad(m, at(i, radius, -hw), at(j, radius, -hw), at(j, radius, hw), at(i, radius, hw), tyre, {0, 0, 0});
        // Sidewalls: outer (+x) with the rim, inner plain.
        AddQuad(m, at(i, radius, hw), at(j, radius, hw), at(j, rimRadius, hw), at(i, rimRadius, hw), tyre,
                {0, 0, 0});
        AddQuad(m, at(i, rimRadius, hw), at(j, rimRadius, hw), Vec3(hw, 0, 0), Vec3(hw, 0, 0),
                (i % 4 == 0) ? rim * 0.6f : rim, {-1, 0, 0});
        AddQuad(m, at(i, radius, -hw), at(j, radius, -hw), Vec3(-hw, 0, 0), Vec3(-hw, 0, 0), tyre, {1, 0, 0});
    }
    return m;
}

}  // namespace content
