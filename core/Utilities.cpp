#include "core/Utilities.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace D_Framework {

platform::Transform* Utilities::RecursiveFindChild(platform::Transform& parent, std::string_view childName) {
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        platform::Transform* child = parent.GetChild(i);
        if (child->GetGameObject().Name() == childName) return child;
        if (platform::Transform* found = RecursiveFindChild(*child, childName)) return found;
    }
    return nullptr;
}

std::vector<platform::Transform*> Utilities::GetChildren(const platform::Transform& parent) {
    std::vector<platform::Transform*> children;
    children.reserve(parent.ChildCount());
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) children.push_back(parent.GetChild(i));
    return children;
}

void Utilities::TODO() { throw NotImplementedError("The operation is not implemented."); }

void Utilities::TODO(const std::string& message) { throw NotImplementedError(message); }

}  // namespace D_Framework
