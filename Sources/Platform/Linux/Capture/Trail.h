#pragma once

#include <optional>
#include <vector>

#include "Platform/Clock.h"
#include "Platform/Linux/Capture/Area.h"

namespace qel {

/// Where our windows have lately been. A compositing manager draws a move late and fades a closed window out,
/// so the screen goes on showing them there.
class Trail {
 public:
  /// Call with the places of our windows whenever those may have changed.
  void follow(const std::vector<Area>& places, Instant now) {
    for (const Area& old : places_) {
      if (std::ranges::find(places, old) != places.end()) continue;
      area_ = area_.joinedWith(old);
      // A window may have stopped anywhere on its way.
      for (const Area& place : places) area_ = area_.joinedWith(place);
      end_ = now + duration;
    }
    places_ = places;
  }

  const Area& area() const { return area_; }
  std::optional<Instant> end() const { return end_; }
  bool isOver(Instant now) const { return end_ && now >= *end_; }

  void clear() {
    area_ = {};
    end_.reset();
  }

 private:
  static constexpr Duration duration = 750ms;

  std::vector<Area> places_;
  Area area_;
  std::optional<Instant> end_;
};

}  // namespace qel
