/*
 * Keeps the scene tree consistent: parent links, ordered child lists, the cached active state and
 * the version counter that layouts watch. An object without a parent sits in the engine's root
 * list, so the sibling functions pick that list or the parent's and treat both alike. Changes of
 * activity run down the tree through RefreshActive, while matrices are not cached but composed up
 * the parent chain on each call.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

Object::Object(Key, Engine* engine, uint64_t id, std::string n)
    : name(std::move(n)), engine_(engine), id_(id) {}

Object::~Object() = default;

void Object::Attach(std::unique_ptr<Component> c, bool updates, bool fixed) {
    // Owner and active state are set before the engine is told, so OnComponentAdded gets a
    // component that already has both.
    c->gameObject = this;
    c->activeInHierarchy_ = activeInHierarchy_;
    Component* raw = c.get();
    // Most objects carry a few components: one allocation for them rather than one per doubling.
    if (components_.empty()) components_.reserve(4);
    components_.push_back(std::move(c));
    engine_->OnComponentAdded(raw, updates, fixed);
}

void Object::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (parent_) parent_->ChildrenChanged();
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    RefreshActive(parentActive);
}

// Recomputes the cached state for this object, its components and its whole subtree. Under an
// inactive parent, switching a child on changes only active_; OnBecameActive comes later, when the
// parent goes on and this runs down to the child.
void Object::RefreshActive(bool parentActive) {
    bool now = parentActive && active_;
    bool was = activeInHierarchy_;
    activeInHierarchy_ = now;
    for (auto& c : components_)
        c->activeInHierarchy_ = now;
    if (now && !was) engine_->OnBecameActive(this);
    for (Object* c : children_)
        c->RefreshActive(now);
}

void Object::SetParent(Object* parent) {
    // A parent that is this object or lies below it would close a loop, and walks up the parents
    // would never end.
    if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
    auto& oldList = parent_ ? parent_->children_ : engine_->roots_;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    if (parent_) parent_->ChildrenChanged();
    parent_ = parent;
    auto& newList = parent_ ? parent_->children_ : engine_->roots_;
    newList.push_back(this);
    if (parent_) parent_->ChildrenChanged();
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Object* Object::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

int Object::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Object::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The index counts places with this object already taken out: in A B C, moving A to 1 gives B
    // A C.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (parent_) parent_->ChildrenChanged();
}

namespace {

// A hint is checked before use, so a stale one costs a search but never gives a wrong place.
int IndexIn(const std::vector<Object*>& list, const Object* o, int hint) {
    if (hint >= 0 && hint < static_cast<int>(list.size()) && list[static_cast<size_t>(hint)] == o)
        return hint;
    // A fresh child is usually the last one.
    if (!list.empty() && list.back() == o) return static_cast<int>(list.size()) - 1;
    auto it = std::find(list.begin(), list.end(), o);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

bool Object::SwapPlacesWith(Object* sibling, int hint, int siblingHint) {
    if (!sibling || sibling == this || sibling->parent_ != parent_) return false;
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    const int mine = IndexIn(list, this, hint), theirs = IndexIn(list, sibling, siblingHint);
    if (mine < 0 || theirs < 0) return false;
    std::swap(list[static_cast<size_t>(mine)], list[static_cast<size_t>(theirs)]);
    if (parent_) parent_->ChildrenChanged();
    return true;
}

void Object::SetAsLastSibling() {
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    SetSiblingIndex(static_cast<int>(list.size()));
}

Object* Object::FindChild(std::string_view childName) const {
    for (Object* c : children_) {
        if (c->name == childName) return c;
        if (Object* f = c->FindChild(childName)) return f;
    }
    return nullptr;
}

bool Object::IsDescendantOf(const Object* ancestor) const {
    for (const Object* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

Affine2 Object::LocalMatrix() const {
    const Transform& t = transform;
    // Most objects never turn: no sine and cosine for them.
    if (t.rotationZ == 0) return {t.localScale.x, 0, 0, t.localScale.y, t.localPosition.x, t.localPosition.y};
    // The rightmost applies first: scale, then turn, then move, so the position itself is neither
    // scaled nor turned.
    return Affine2::Translate(t.localPosition.x, t.localPosition.y) * Affine2::Rotate(t.rotationZ) *
           Affine2::Scale(t.localScale.x, t.localScale.y);
}

Affine2 Object::WorldMatrix() const {
    // Each parent goes on the left, so the object's own matrix applies first: x = 1 scaled by 2
    // under a parent at 10 lands at 12, not 22.
    Affine2 m = LocalMatrix();
    for (const Object* p = parent_; p; p = p->parent_)
        m = p->LocalMatrix() * m;
    return m;
}

}  // namespace engine
