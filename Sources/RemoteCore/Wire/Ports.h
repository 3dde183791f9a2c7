#pragma once

#include <cstdint>

/// Where a host listens (control, file) and sends from (video, audio).
namespace qel::Ports {

constexpr std::uint16_t control = 17999;
constexpr std::uint16_t video = 18000;
constexpr std::uint16_t file = 18001;
constexpr std::uint16_t audio = 18002;

}  // namespace qel::Ports
