#include "Platform/EchoFilter.h"

#include "Platform/Linux/Input/KeyTable.h"
#include "Platform/Linux/Input/PostedEventLog.h"
#include "Platform/Linux/Input/XEvents.h"

#include <X11/X.h>

namespace qel {
namespace {

unsigned wheelButton(const InputEvent& scroll) {
  if (scroll.scrollY != 0) return scroll.scrollY > 0 ? xButton::wheelUp : xButton::wheelDown;
  return scroll.scrollX > 0 ? xButton::wheelLeft : xButton::wheelRight;
}

}  // namespace

EchoFilter::EchoFilter() : posted_(std::make_unique<PostedEventLog>()) {}

EchoFilter::~EchoFilter() = default;

bool EchoFilter::isEcho(InputEvent event) {
  using enum InputEvent::Type;
  if (event.type == buttonDown || event.type == buttonUp) {
    posted_->annotate(event.type == buttonDown ? ButtonPress : ButtonRelease, toXButton(event.button), event);
  } else if (event.type == scroll) {
    posted_->annotate(ButtonPress, wheelButton(event), event);
  } else if (const auto xKey = toXKey(event.keyCode)) {
    posted_->annotate(event.type == keyDown || event.modifierDown ? KeyPress : KeyRelease, *xKey, event);
  }
  return event.marker != 0;
}

}  // namespace qel
