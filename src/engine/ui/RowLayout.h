#pragma once
// Centres the active children of its object in a row, `spacing` apart, every frame: rows whose
// members come and go (the HUD's action buttons and production markers) stay laid out.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Object;
class Widget;

class RowLayout : public Component {
  public:
    float spacing = 8;
    bool alignRight = false;  // the row's right end at x 0 instead of its centre

    void Update(float) override { Layout(); }
    void Layout();

  private:
    // The shown children and their widgets, looked up again only when the children change (added,
    // removed, moved, shown or hidden) or a child gains a component: this runs every frame.
    struct Member {
        Object* object;
        const Widget* widget;
        size_t components;
    };
    void Collect();

    std::vector<Member> members_;
    uint64_t version_ = UINT64_MAX;
};

}  // namespace engine
