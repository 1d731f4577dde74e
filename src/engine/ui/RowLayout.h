#pragma once
// Centres the active children of its object in a row, `spacing` apart, every frame: rows whose
// members come and go (the HUD's action buttons and production markers) stay laid out.
#include "engine/core/Component.h"

namespace engine {

class RowLayout : public Component {
  public:
    float spacing = 8;
    bool alignRight = false;  // the row's right end at x 0 instead of its centre

    void Update(float) override { Layout(); }
    void Layout();
};

}  // namespace engine
