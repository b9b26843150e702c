/*
 * Maps between world space and screen pixels, for points and rays and as matrices for drawing. The
 * point and ray mappings share the tangent of half the vertical field of view, and
 * ScreenToCameraDirection undoes the projection in WorldToScreenPoint, so a change to one needs
 * the matching change in the other and in the matrices. Screen size and pose are read on every
 * call; nothing is cached here.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace platform {

void Camera::CheckData(DataIssues& issues) const {
    // The negated comparisons here and below also catch NaN, which fails every comparison.
    if (!(fieldOfView > 0 && fieldOfView < 180)) issues.Error("fieldOfView", "expected degrees between 0 and 180");
    if (!(nearClipPlane > 0)) issues.Error("nearClipPlane", "expected a distance above 0");
    if (!(farClipPlane > nearClipPlane)) issues.Error("farClipPlane", "expected a distance beyond nearClipPlane");
}

Camera* Camera::Main() {
    const Scene* scene = Scene::Current();
    return scene ? Main(*scene) : nullptr;
}

Camera* Camera::Main(const Scene& scene) {
    for (const auto& object : scene.Objects()) {
        if (object->IsDestroyPending() || !object->ActiveInHierarchy()) continue;
        for (const auto& component : object->Components())
            if (auto* camera = dynamic_cast<Camera*>(component.get()); camera && camera->Enabled() && camera->isMain)
                return camera;
    }
    return nullptr;
}

int Camera::PixelWidth() const { return GetScene().GetScreen().width; }

int Camera::PixelHeight() const { return GetScene().GetScreen().height; }

float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

float Camera::TanHalfFieldOfView() const { return std::tan(glm::radians(fieldOfView) * 0.5f); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& transform = GetTransform();
    const Vec3 local = glm::inverse(transform.Rotation()) * (world - transform.Position());
    const float tanHalf = TanHalfFieldOfView();
    // Dividing by depth times the half extent puts the view's edges at -1 and 1.
    const float ndcX = local.x / (local.z * tanHalf * Aspect());
    const float ndcY = local.y / (local.z * tanHalf);
    // 1 - ndcY turns y downwards: with a 90 degree field of view on a 960 pixel high screen, a
    // point 5 up at depth 10 has ndcY 0.5 and lands at y 240.
    return {(ndcX + 1) * 0.5f * static_cast<float>(PixelWidth()), (1 - ndcY) * 0.5f * static_cast<float>(PixelHeight()),
            local.z};
}

Vec3 Camera::ScreenToCameraDirection(Vec2 screen) const {
    const float tanHalf = TanHalfFieldOfView();
    const float ndcX = screen.x / static_cast<float>(PixelWidth()) * 2 - 1;
    const float ndcY = 1 - screen.y / static_cast<float>(PixelHeight()) * 2;
    // Left unnormalised with z at 1, so that callers can multiply by a depth and land exactly on
    // the plane at that depth.
    return {ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * (ScreenToCameraDirection({screen.x, screen.y}) * screen.z);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Transform& transform = GetTransform();
    const Vec3 local = ScreenToCameraDirection(screen);
    // The origin lies on the near plane, so distances along the ray count from there, not from the
    // camera.
    return {transform.Position() + transform.Rotation() * (local * nearClipPlane),
            glm::normalize(transform.Rotation() * local)};
}

Mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // Position and rotation alone: the object's scale must not stretch the view.
    const Mat4 cameraToWorld = glm::translate(Mat4{1}, transform.Position()) * glm::mat4_cast(transform.Rotation());
    // The z flip comes after the inverse, turning the camera's +z forward into the -z that
    // glm::perspective expects.
    return glm::scale(Mat4{1}, Vec3{1, 1, -1}) * glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

REGISTER_COMPONENT(Camera);

}  // namespace platform
