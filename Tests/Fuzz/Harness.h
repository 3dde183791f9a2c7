#pragma once

#include <source_location>
#include <vector>

#include "RemoteCore/Wire/ByteIO.h"
#include "RemoteCore/Wire/Message.h"

namespace qel::fuzz {

// Each fuzzer defines these two.

/// Well-formed inputs, so that the search begins behind the checks that chance would never pass.
std::vector<Bytes> seeds();
void run(ByteSpan input);

/// Ends the run with a finding unless `holds`.
void require(bool holds, const char* invariant, std::source_location where = std::source_location::current());

bool isValidText(const std::string& text);

/// Messages as they travel on a connection, and back. Reading stops at an oversized frame.
Bytes streamOf(const std::vector<Message>& messages);
std::vector<Message> messagesOf(ByteSpan stream);

}  // namespace qel::fuzz
