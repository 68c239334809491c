/*
 * Emits one ground-aligned, soft dark quad per object as a draw item. The ground point and normal
 * come from a probe shared by the whole process, or from a fixed drop with an upward normal when
 * none is set.
 */
#include "engine/render/blob_shadow.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.hpp"
#include "engine/render/default_textures.hpp"

namespace engine {

namespace {
BlobShadow::GroundProbe& Probe() {
    static BlobShadow::GroundProbe probe;
    return probe;
}
}  // namespace

void BlobShadow::SetGroundProbe(GroundProbe probe) { Probe() = std::move(probe); }

void BlobShadow::CollectDrawItems(const Camera&, std::vector<DrawItem>& out) {
    const Vec3 from = transform().position();
    Vec3 point = from - Vec3(0, fallbackDrop, 0), normal = vec3::up;
    if (Probe() && !Probe()(from, maxDistance, point, normal)) return;
    // Created on first use and owned by this component, since opacity is per object; the alpha is
    // rewritten on each call so later changes show.
    if (!material_) {
        material_ = render::Material::Create(render::ShaderKind::VertexColorAlpha, Vec4(0, 0, 0, opacity));
        material_->mainTexture = render::SoftDiscTexture();
        material_->renderQueueOffset = -100;  // under other transparent things
        material_->name = "blob-shadow";
    }
    material_->color.a = opacity;
    // Lay the quad on the ground plane, turned with the object's heading.
    normal = Normalized(normal);
    Vec3 forward = ProjectOnPlane(transform().forward(), normal);
    // An object facing along the normal has no heading on the plane, so world forward stands in.
    if (SqrMagnitude(forward) < 1e-6f) forward = ProjectOnPlane(vec3::forward, normal);
    const Quat rotation = LookRotation(Normalized(forward), normal);
    // Applied right to left: scale, turn, then move to the lifted point.
    const Mat4 model = glm::translate(Mat4(1.0f), point + normal * lift) * glm::mat4_cast(rotation) *
                       glm::scale(Mat4(1.0f), Vec3(size.x, 1.0f, size.y));
    out.push_back(Item(*render::GroundQuad(), *material_, model));
}

}  // namespace engine
