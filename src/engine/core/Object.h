#pragma once
// A scene object: name, active flag, parent and ordered children, a transform and owned components.
// Objects are created and destroyed through the Engine, which owns them.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Transform {
    Vec3 localPosition{};
    float rotationZ = 0;  // degrees
    Vec3 localScale{1, 1, 1};
};

class Object {
  public:
    // Only the engine makes objects (it keeps them in place, in its map of objects).
    class Key {
        friend class Engine;
        Key() = default;
    };
    Object(Key, Engine* engine, uint64_t id, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    std::string name;
    Transform transform;
    // Survives scene loads (only meaningful on root objects; children go with their root).
    bool dontDestroyOnLoad = false;

    Engine& engine() const { return *engine_; }
    uint64_t id() const { return id_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Destroy() was called; the object goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    Object* parent() const { return parent_; }
    // Appends to the new parent's children (or to the roots when null), keeping nothing of the old order.
    void SetParent(Object* parent);
    const std::vector<Object*>& children() const { return children_; }
    // Raised whenever a child is added, removed, moved or switched on or off: layouts compare it
    // instead of laying out again every frame.
    uint64_t childrenVersion() const { return childrenVersion_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Object* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Exchanges this object's place among its siblings with `sibling`'s, in constant time when each
    // is where its hint says (-1: no hint); SetSiblingIndex shifts everything in between. False when
    // they are no siblings.
    bool SwapPlacesWith(Object* sibling, int hint = -1, int siblingHint = -1);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Depth-first search of the descendants (not this object) by name.
    Object* FindChild(std::string_view childName) const;
    bool IsDescendantOf(const Object* ancestor) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // Only components that override Update / FixedUpdate join those passes of the frame.
        constexpr bool kUpdates = !std::is_same_v<decltype(&T::Update), void (Component::*)(float)>;
        constexpr bool kFixed = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        Attach(std::move(c), kUpdates, kFixed);
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (Object* ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Object* ch : children_)
            ch->GetComponentsInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Local-to-canvas transform, composed through the parents (translation, rotation, scale).
    Affine2 LocalMatrix() const;
    Affine2 WorldMatrix() const;

  private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> c, bool updates, bool fixed);
    void RefreshActive(bool parentActive);
    void ChildrenChanged() { ++childrenVersion_; }

    Engine* engine_;
    uint64_t id_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    uint64_t childrenVersion_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
