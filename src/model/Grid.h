#pragma once
// A square-or-not two-dimensional array indexed (x, y); the map keeps its grids square.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kemet {

// An integer cell of the map.
struct GridCell {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(GridCell, GridCell) = default;
};

template <class T>
class Grid {
  public:
    // Every cell set to T{} (null, 0).
    void Create(int32_t width, int32_t height) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), T{});
    }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Cell (x, y) sits at x * height + y, the flat order of saves for a square grid.
    T& operator()(int32_t x, int32_t y) { return cells_[Index(x, y)]; }
    const T& operator()(int32_t x, int32_t y) const { return cells_[Index(x, y)]; }
    bool empty() const { return cells_.empty(); }

  private:
    std::size_t Index(int32_t x, int32_t y) const {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y);
    }
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<T> cells_;
};

}  // namespace kemet
