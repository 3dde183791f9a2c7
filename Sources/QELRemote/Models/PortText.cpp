/*
 * Strips one sign and requires the rest to be read completely, so "-0" gives 0, while "-5",
 * "70000" and "80a" give the control port.
 */
#include "QELRemote/Models/PortText.h"

#include <charconv>

#include "RemoteCore/Wire/Ports.h"

namespace qel {

std::uint16_t parsePort(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);

  std::uint16_t port = 0;
  const char* const end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, port);
  const bool readable = error == std::errc() && rest == end && (!negative || port == 0);
  return readable ? port : Ports::control;
}

}  // namespace qel
