#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Quellhorn::Meta::Windows {

// A new list entry from `source` under `parent`, placed at the parent's origin with no rotation
// and unit scale (the list's layout places it), as its component T; null (logged) when the
// template makes no T.
template <class T> T* MakeListItem(const Engine::Template& source, Engine::RectTransform* parent) {
    Engine::GameObject* made = Engine::InstantiateLocal(source, parent ? &parent->transform() : nullptr);
    T* item = made ? made->GetComponent<T>() : nullptr;
    if (!item) {
        Engine::Log::Error("The list entry template '{}' makes no entry", source.name());
        if (made)
            Engine::Destroy(*made);
        return nullptr;
    }
    made->transform().SetLocalPosition({0, 0, 0});
    made->transform().SetLocalRotation(Engine::Quaternion::Identity());
    made->transform().SetLocalScale({1, 1, 1});
    return item;
}

} // namespace Quellhorn::Meta::Windows
